#include "analysis/signal_scratch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace vsig {

namespace {

thread_local std::string t_folder;

// Bytes of large blocks in memory, over every thread: up to the budget a
// large block stays there (a mapped page costs several times a memory page
// to touch and to give back), beyond it it is mapped from a scratch file, so
// the memory the analyses hold is the same for a night of any length. Large
// blocks in memory are mapped from the system directly, so they go back to
// it whole when freed, not to the allocator's free lists.
std::atomic<size_t> g_heapHeld{0};

// Scratch-file blocks the thread freed, kept for its next ones while its
// scratch folder lasts: their pages are in place already.
struct Freed {
    void* data;
    size_t bytes;
};
constexpr size_t kKeptBlocks = 8;
thread_local std::vector<Freed> t_freed;

void DropFreed() {
    for (const Freed& f : t_freed) ::munmap(f.data, f.bytes);
    t_freed.clear();
}

// A kept block of at least `bytes` and at most twice that, zero-filled;
// null when there is none.
void* TakeFreed(size_t bytes, size_t* size) {
    for (size_t k = 0; k < t_freed.size(); ++k) {
        if (t_freed[k].bytes < bytes || t_freed[k].bytes > 2 * bytes) continue;
        void* p = t_freed[k].data;
        *size = t_freed[k].bytes;
        t_freed.erase(t_freed.begin() + static_cast<std::ptrdiff_t>(k));
        std::memset(p, 0, bytes);
        return p;
    }
    return nullptr;
}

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

ScratchFolder::ScratchFolder(std::string folder) : m_previous(std::move(t_folder)) {
    if (folder != m_previous) DropFreed();
    t_folder = std::move(folder);
}

ScratchFolder::~ScratchFolder() {
    if (t_folder != m_previous) DropFreed();
    t_folder = std::move(m_previous);
}

const std::string& ScratchFolder::Current() { return t_folder; }

ScratchBlock::ScratchBlock(size_t bytes) {
    if (bytes == 0) return;
    if (bytes < kMappedFrom) {
        m_data = std::calloc(bytes, 1);
        if (!m_data) throw std::bad_alloc();
        m_bytes = bytes;
        return;
    }
    const bool within = g_heapHeld.fetch_add(bytes) + bytes <= kHeapBudget;
    if (!within && !t_folder.empty()) {
        g_heapHeld -= bytes;
        size_t size = 0;
        void* p = TakeFreed(bytes, &size);
        if (!p) p = MapScratch(t_folder, size = bytes);
        if (p) {
            m_data = p;
            m_bytes = size;
            m_mapped = true;
            return;
        }
        g_heapHeld += bytes;
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        g_heapHeld -= bytes;
        throw std::bad_alloc();
    }
    m_data = p;
    m_bytes = bytes;
    m_counted = true;
}

void ScratchBlock::Release() {
    if (!m_data) return;
    if (m_mapped && !t_folder.empty() && t_freed.size() < kKeptBlocks) {
        t_freed.push_back({m_data, m_bytes});
    } else if (m_mapped || m_counted) {
        ::munmap(m_data, m_bytes);
    } else {
        std::free(m_data);
    }
    if (m_counted) g_heapHeld -= m_bytes;
    m_data = nullptr;
    m_bytes = 0;
    m_mapped = false;
    m_counted = false;
}

}  // namespace vsig
