#include "analysis/signal_scratch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace vsig {

namespace {

thread_local std::string t_folder;

// A nameless file in the folder: O_TMPFILE where the file system has it,
// else a named one unlinked at once. -1 when neither can be made.
int NamelessFile(const std::string& folder) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = folder + "/.scratch-XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named < 0) return -1;
    ::unlink(path.data());
    return named;
}

void* MapScratch(const std::string& folder, size_t bytes) {
    const int fd = NamelessFile(folder);
    if (fd < 0) return nullptr;
    void* p = MAP_FAILED;
    // Blocks reserved up front, so a full disk fails here, not at a page fault.
    if (::posix_fallocate(fd, 0, static_cast<off_t>(bytes)) == 0)
        p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping keeps the file until it is unmapped.
    ::close(fd);
    return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

ScratchFolder::ScratchFolder(std::string folder) : m_previous(std::move(t_folder)) { t_folder = std::move(folder); }

ScratchFolder::~ScratchFolder() { t_folder = std::move(m_previous); }

const std::string& ScratchFolder::Current() { return t_folder; }

ScratchBlock::ScratchBlock(size_t bytes) {
    if (bytes == 0) return;
    if (bytes >= kMappedFrom && !t_folder.empty()) {
        if (void* p = MapScratch(t_folder, bytes)) {
            m_data = p;
            m_bytes = bytes;
            m_mapped = true;
            return;
        }
    }
    m_data = std::calloc(bytes, 1);
    if (!m_data) throw std::bad_alloc();
    m_bytes = bytes;
}

void ScratchBlock::Release() {
    if (!m_data) return;
    if (m_mapped)
        ::munmap(m_data, m_bytes);
    else
        std::free(m_data);
    m_data = nullptr;
    m_bytes = 0;
    m_mapped = false;
}

}  // namespace vsig
