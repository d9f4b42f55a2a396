#include "platform/fs/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct View {
    void* base;       // page-aligned address mmap returned
    size_t mapped;    // bytes mmap mapped
    uint64_t length;  // bytes the caller asked for
    MappingHandle mapping;
};

std::mutex g_mutex;
std::map<const void*, View> g_views;                 // by the address handed out
std::map<QString, std::weak_ptr<FileMapping>> g_named;

QString Reason(const char* what) { return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno))); }

}  // namespace

FileMapping::~FileMapping() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_name.isEmpty()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_named.find(m_name);
        if (it != g_named.end() && it->second.expired()) g_named.erase(it);
    }
}

MappingHandle CreateFileMapping(const QString& path, int openMode, int protection, uint64_t size,
                                const QString& name, bool* alreadyExisted, QString* error) {
    if (alreadyExisted) *alreadyExisted = false;
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return MappingHandle();
    };
    if (!name.isEmpty()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_named.find(name);
        if (it != g_named.end()) {
            if (MappingHandle live = it->second.lock()) {
                if (alreadyExisted) *alreadyExisted = true;
                return live;
            }
        }
    }
    if (protection != PAGE_READONLY && protection != PAGE_READWRITE && protection != PAGE_WRITECOPY)
        return fail(QStringLiteral("unknown page protection"));
    const bool writable = (openMode & 0x2) != 0;
    if (protection == PAGE_READWRITE && !writable)
        return fail(QStringLiteral("a read-write mapping needs a file opened for writing"));

    const QByteArray native = QFile::encodeName(path);
    int flags = writable ? O_RDWR : O_RDONLY;
    if (openMode == kCreateAlways) {
        // A new file under the name: a file that is still mapped elsewhere keeps
        // its contents, nothing is truncated under a live view.
        ::unlink(native.constData());
        flags |= O_CREAT | O_EXCL;
    }
    const int fd = ::open(native.constData(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Reason("open"));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const QString why = Reason("fstat");
        ::close(fd);
        return fail(why);
    }
    uint64_t mapSize = size == 0 ? static_cast<uint64_t>(st.st_size) : size;
    if (size > static_cast<uint64_t>(st.st_size)) {
        if (protection != PAGE_READWRITE) {
            ::close(fd);
            return fail(QStringLiteral("the mapping is larger than the file"));
        }
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            const QString why = Reason("ftruncate");
            ::close(fd);
            return fail(why);
        }
    }
    if (mapSize == 0) {
        ::close(fd);
        return fail(QStringLiteral("an empty file cannot be mapped"));
    }
    MappingHandle m(new FileMapping());
    m->m_fd = fd;
    m->m_size = mapSize;
    m->m_protection = protection;
    m->m_path = path;
    m->m_name = name;
    if (!name.isEmpty()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_named[name] = m;
    }
    return m;
}

MappingHandle OpenFileMapping(const QString& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_named.find(name);
    return it == g_named.end() ? MappingHandle() : it->second.lock();
}

void* MapViewOfFile(const MappingHandle& mapping, int access, uint64_t offset, uint64_t length) {
    if (!mapping || mapping->m_fd < 0) return nullptr;
    if (offset >= mapping->Size()) return nullptr;
    if (length == 0) length = mapping->Size() - offset;
    if (length > mapping->Size() - offset) return nullptr;

    int prot = PROT_READ;
    int flags = MAP_SHARED;
    switch (access) {
        case FILE_MAP_READ:
            break;
        case FILE_MAP_WRITE:
        case FILE_MAP_WRITE | FILE_MAP_READ:
            if (mapping->Protection() != PAGE_READWRITE) return nullptr;
            prot |= PROT_WRITE;
            break;
        case FILE_MAP_COPY:
            prot |= PROT_WRITE;
            flags = MAP_PRIVATE;
            break;
        default:
            return nullptr;
    }
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const uint64_t alignedOffset = offset - offset % page;
    const size_t mapped = static_cast<size_t>(length + (offset - alignedOffset));
    void* base = ::mmap(nullptr, mapped, prot, flags, mapping->m_fd, static_cast<off_t>(alignedOffset));
    if (base == MAP_FAILED) return nullptr;
    void* view = static_cast<char*>(base) + (offset - alignedOffset);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_views[view] = View{base, mapped, length, mapping};
    return view;
}

bool UnmapViewOfFile(const void* view) {
    if (view == nullptr) return false;
    View v;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_views.find(view);
        if (it == g_views.end()) return false;
        v = std::move(it->second);
        g_views.erase(it);
    }
    ::munmap(v.base, v.mapped);
    return true;  // v.mapping drops its reference here
}

uint64_t ViewSize(const void* view) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_views.find(view);
    return it == g_views.end() ? 0 : it->second.length;
}

int LiveViewCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_views.size());
}

}  // namespace platform
