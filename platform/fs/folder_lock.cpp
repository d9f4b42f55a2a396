#include "platform/fs/folder_lock.h"

#include <QFile>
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
