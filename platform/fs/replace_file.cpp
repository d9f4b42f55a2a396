#include "platform/fs/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/fs/folder_lock.h"

namespace platform {

namespace {

// One thread closes the old files in turn; it starts with the first one.
class Releaser {
public:
    ~Releaser() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    void Release(int fd) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fds.push_back(fd);
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        }
        m_wake.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_fds.empty() && m_closing == 0; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_fds.empty(); });
            if (m_fds.empty()) return;  // stopping, nothing left
            const int fd = m_fds.front();
            m_fds.pop_front();
            ++m_closing;
            lock.unlock();
            ::close(fd);
            lock.lock();
            --m_closing;
            if (m_fds.empty()) m_idle.notify_all();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<int> m_fds;
    int m_closing = 0;
    bool m_stop = false;
    std::thread m_thread;
};

Releaser& TheReleaser() {
    static Releaser releaser;
    return releaser;
}

}  // namespace

bool ReplaceFile(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int old = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    const bool oldFile = old >= 0 && ::fstat(old, &st) == 0 && S_ISREG(st.st_mode);
    // Swapping the two names keeps `to` there throughout and, unlike a rename
    // over it, does not make ext4 write the new file's data at once (which
    // the next fsync anywhere on the disk would then wait for). Only a file
    // is swapped out: anything else at `to` fails the rename as before.
    if (oldFile && ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        ::unlink(source.constData());  // now the old file's name
        TheReleaser().Release(old);
        return true;
    }
    if (std::rename(source.constData(), target.constData()) != 0) {
        const int error = errno;
        if (old >= 0) ::close(old);
        errno = error;
        return false;
    }
    if (old >= 0) TheReleaser().Release(old);
    return true;
}

bool WriteFileReplacing(const QString& path, const char* data, qint64 size, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QString part = path + UniquePartSuffix();
    const QByteArray name = QFile::encodeName(part);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(QStringLiteral("cannot create %1: %2").arg(part, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    const char* p = data;
    qint64 left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            ::close(fd);
            ::unlink(name.constData());
            return fail(QStringLiteral("cannot write %1: %2").arg(part, why));
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(name.constData());
        return fail(QStringLiteral("cannot write %1: %2").arg(part, why));
    }
    if (!ReplaceFile(part, path)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(name.constData());
        return fail(QStringLiteral("cannot rename %1 to %2: %3").arg(part, path, why));
    }
    return true;
}

void WaitForReplacedFiles() { TheReleaser().Wait(); }

}  // namespace platform
