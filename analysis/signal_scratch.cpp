#include "analysis/signal_scratch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace vsig {

namespace {

thread_local std::string t_folder;

// Bytes of large blocks on the heap, over every thread: up to the budget a
// large block stays there (a mapped page costs several times a heap page to
// touch and to give back), beyond it it is mapped, so the heap the analyses
// hold is the same for a night of any length.
std::atomic<size_t> g_heapHeld{0};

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
    // A page the disk has no room for would fail when it is first written,
    // as a signal: only with room to spare. (Reserving the blocks up front
    // waits for the file system's journal, which on a busy disk costs more
    // than the analysis.)
    struct statvfs fs;
    const bool room = ::fstatvfs(fd, &fs) == 0 &&
                      static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= bytes + (256ull << 20);
    if (room && ::ftruncate(fd, static_cast<off_t>(bytes)) == 0)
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
    const bool large = bytes >= kMappedFrom;
    if (large && !t_folder.empty() && g_heapHeld.load(std::memory_order_relaxed) + bytes > kHeapBudget) {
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
    if (large) {
        m_counted = true;
        g_heapHeld += bytes;
    }
}

void ScratchBlock::Release() {
    if (!m_data) return;
    if (m_mapped)
        ::munmap(m_data, m_bytes);
    else
        std::free(m_data);
    if (m_counted) g_heapHeld -= m_bytes;
    m_data = nullptr;
    m_bytes = 0;
    m_mapped = false;
    m_counted = false;
}

}  // namespace vsig
