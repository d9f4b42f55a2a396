#include "app/read_once.h"

#include <sys/stat.h>

#include <QFile>
#include <atomic>
#include <mutex>

namespace {
std::mutex g_mutex;
int g_depth = 0;
uint64_t g_next = 0;
std::atomic<uint64_t> g_generation{0};
}  // namespace

ReadOnceScope::ReadOnceScope() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_depth++ == 0) g_generation = ++g_next;
}

ReadOnceScope::~ReadOnceScope() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_depth == 0) g_generation = 0;
}

namespace read_once {

uint64_t Generation() { return g_generation.load(); }

bool IdentityOf(const QString& path, FileIdentity* out) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out->device = static_cast<uint64_t>(st.st_dev);
    out->inode = static_cast<uint64_t>(st.st_ino);
    out->size = static_cast<int64_t>(st.st_size);
    out->mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    out->mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return true;
}

}  // namespace read_once
