#include "platform/fs/folder_lock.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <thread>
#include <atomic>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FolderLock::~FolderLock() { Unlock(); }

bool FolderLock::TryLock(const QString& folder) {
    Unlock();
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // flock belongs to the open file description, so a second open in this
    // process conflicts as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool FolderLock::Lock(const QString& folder, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        if (TryLock(folder)) return true;
        if (!QFileInfo(folder).isDir() || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void FolderLock::Unlock() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

QString UniquePartSuffix() {
    static std::atomic<unsigned> counter{0};
    return QStringLiteral(".%1.%2.part").arg(::getpid()).arg(counter.fetch_add(1) + 1);
}

}  // namespace platform
