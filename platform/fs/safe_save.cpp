#include "platform/fs/safe_save.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/folder_lock.h"

namespace platform {

namespace {

std::atomic<qint64> g_faultAfter{-1};
std::atomic<int> g_faultErrno{ENOSPC};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Syncs the folder that holds path, so a rename survives a power cut.
void SyncFolderOf(const QString& path) {
    const int fd = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Six random letters and digits, as older saves named their temporaries; a
// word such as "backup" is not taken for one.
bool RandomSix(const QString& s) {
    if (s.size() != 6) return false;
    bool mixed = false;
    for (const QChar c : s) {
        if (c.unicode() >= 128 || !c.isLetterOrNumber()) return false;
        if (c.isDigit() || c.isUpper()) mixed = true;
    }
    return mixed;
}

}  // namespace

QString ErrnoText(int error) {
    switch (error) {
        case 0: return QStringLiteral("unknown reason");
        case ENOSPC: return QStringLiteral("no space left on the device");
        case EDQUOT: return QStringLiteral("the disk quota is used up");
        case EFBIG: return QStringLiteral("the file is larger than the device or the limit allows");
        case EROFS: return QStringLiteral("the device is read-only");
        case EACCES:
        case EPERM: return QStringLiteral("permission denied");
        case ENOENT: return QStringLiteral("the folder does not exist");
        case ENOTDIR: return QStringLiteral("a part of the path is not a folder");
        case EISDIR: return QStringLiteral("a folder has that name");
        case EEXIST: return QStringLiteral("a file of that name exists already");
        case ELOOP: return QStringLiteral("the name is a symbolic link");
        case EIO: return QStringLiteral("the device reported an input/output error");
        case EMFILE:
        case ENFILE: return QStringLiteral("too many open files");
        case ENAMETOOLONG: return QStringLiteral("the name is too long");
        default: break;
    }
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

QString TemporaryFor(const QString& target) { return target + UniquePartSuffix(); }

SafeSave::SafeSave(const QString& target) : SafeSave(target, Options()) {}

SafeSave::SafeSave(const QString& target, Options options) : m_target(target), m_options(options) {}

SafeSave::~SafeSave() {
    if (!m_committed) Cancel();
}

bool SafeSave::Fail(const QString& what, int error) {
    if (m_error.isEmpty()) {
        m_reason = ErrnoText(error);
        m_error = QStringLiteral("%1 %2: %3; %4")
                      .arg(what, m_target, m_reason,
                           m_options.exclusive ? QStringLiteral("nothing was written")
                                               : QStringLiteral("the old file is kept"));
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) ::unlink(Native(m_temp).constData());
    m_pending.clear();
    return false;
}

bool SafeSave::Open() {
    if (m_target.isEmpty()) return Fail(QStringLiteral("cannot write"), ENOENT);
    if (m_options.exclusive) {
        struct stat st;
        if (::lstat(Native(m_target).constData(), &st) == 0) return Fail(QStringLiteral("cannot create"), EEXIST);
    }
    // The old file's permissions carry over; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat old;
    if (::stat(Native(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    m_temp = TemporaryFor(m_target);
    m_fd = ::open(Native(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_fd < 0) {
        const int e = errno;
        m_temp.clear();  // not ours: never removed
        return Fail(QStringLiteral("cannot write"), e);
    }
    if (mode != 0666) ::fchmod(m_fd, mode);
    return true;
}

bool SafeSave::Drain() {
    const char* p = m_pending.constData();
    qint64 left = m_pending.size();
    while (left > 0) {
        const qint64 done = m_size - left;  // bytes of the file written before this one
        const qint64 faultAt = g_faultAfter.load();
        ssize_t n;
        if (faultAt >= 0 && done >= faultAt) {
            n = -1;
            errno = g_faultErrno.load();
        } else {
            qint64 chunk = left;
            if (faultAt >= 0) chunk = std::min(chunk, faultAt - done);
            n = ::write(m_fd, p, static_cast<size_t>(chunk));
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(QStringLiteral("cannot write"), errno);
        }
        if (n == 0) return Fail(QStringLiteral("cannot write"), ENOSPC);
        p += n;
        left -= n;
    }
    m_pending.clear();
    return true;
}

bool SafeSave::Write(const char* data, qint64 size) {
    if (Failed()) return false;
    if (m_fd < 0) return Fail(QStringLiteral("cannot write"), EBADF);
    if (size <= 0) return true;
    m_size += size;
    if (m_options.buffer > 0 && m_pending.size() + size < m_options.buffer) {
        m_pending.append(data, size);
        return true;
    }
    if (!m_pending.isEmpty() || m_options.buffer <= 0) {
        m_pending.append(data, size);
        return Drain();
    }
    // A large write goes straight through.
    m_pending = QByteArray::fromRawData(data, size);
    const bool ok = Drain();
    m_pending = QByteArray();
    return ok;
}

bool SafeSave::Commit() {
    if (Failed()) return false;
    if (m_fd < 0) return Fail(QStringLiteral("cannot write"), EBADF);
    if (!m_pending.isEmpty() && !Drain()) return false;
    if (m_options.sync && ::fsync(m_fd) != 0 && errno != EINVAL) return Fail(QStringLiteral("cannot write"), errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        return Fail(QStringLiteral("cannot write"), e);
    }
    if (m_options.exclusive) {
        // link() refuses an existing name, so a file planted meanwhile stays.
        if (::link(Native(m_temp).constData(), Native(m_target).constData()) != 0)
            return Fail(QStringLiteral("cannot create"), errno);
        ::unlink(Native(m_temp).constData());
    } else if (::rename(Native(m_temp).constData(), Native(m_target).constData()) != 0) {
        return Fail(QStringLiteral("cannot put in place"), errno);
    }
    m_committed = true;
    m_temp.clear();
    if (m_options.sync) SyncFolderOf(m_target);
    return true;
}

void SafeSave::Cancel() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) ::unlink(Native(m_temp).constData());
    m_temp.clear();
    m_pending.clear();
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    return SaveWholeFile(path, bytes, SafeSave::Options(), error);
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, const SafeSave::Options& options, QString* error) {
    SafeSave save(path, options);
    const bool ok = save.Open() && save.Write(bytes) && save.Commit();
    if (!ok && error) *error = save.Error();
    return ok;
}

bool CopyFileSafely(const QString& from, const QString& target, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(from, ErrnoText(errno));
        return false;
    }
    SafeSave out(target);
    if (!out.Open()) {
        if (error) *error = out.Error();
        return false;
    }
    QByteArray block;
    while (!source.atEnd()) {
        block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            if (error) *error = QStringLiteral("cannot read %1: %2").arg(from, source.errorString());
            return false;
        }
        if (!out.Write(block)) break;
    }
    if (out.Commit()) return true;
    if (error) *error = out.Error();
    return false;
}

bool ResolvesInside(const QString& path, const QString& folder) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (resolved.isEmpty() || base.isEmpty()) return false;
    return resolved.startsWith(base + QLatin1Char('/'));
}

bool ReplaceWithTemporary(const QString& temporary, const QString& target, QString* error) {
    const int fd = ::open(Native(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int e = 0;
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) e = errno;
    if (fd >= 0) ::close(fd);
    if (e == 0 && ::rename(Native(temporary).constData(), Native(target).constData()) != 0) e = errno;
    if (e != 0) {
        ::unlink(Native(temporary).constData());
        if (error) *error = QStringLiteral("cannot put in place %1: %2; the old file is kept").arg(target, ErrnoText(e));
        return false;
    }
    SyncFolderOf(target);
    return true;
}

bool IsSaveTemporary(const QString& folder, const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".part"))) {
        // "<name>.<pid>.<n>.part" of a save that may still run: only when its
        // process is gone.
        static const QRegularExpression kOwned(QStringLiteral("\\.(\\d+)\\.\\d+\\.part$"));
        const QRegularExpressionMatch m = kOwned.match(fileName);
        if (!m.hasMatch()) return true;
        bool ok = false;
        const qint64 pid = m.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return true;
        if (pid == ::getpid()) return false;
        return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    // An older save's "<name>.XXXXXX" beside the file it was for.
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot <= 0 || !RandomSix(fileName.mid(dot + 1))) return false;
    return QFileInfo(QDir(folder).filePath(fileName.left(dot))).isFile();
}

QStringList RemoveSaveTemporaries(const QString& folder, bool recursive, const QString& onlyFor) {
    QStringList removed;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !IsSaveTemporary(info.absolutePath(), info.fileName())) continue;
        if (!onlyFor.isEmpty() && !info.fileName().startsWith(onlyFor + QLatin1Char('.'), Qt::CaseInsensitive)) continue;
        if (::unlink(Native(path).constData()) == 0) removed << path;
    }
    return removed;
}

void SetSaveFaultForTests(qint64 afterBytes, int error) {
    g_faultErrno = error;
    g_faultAfter = afterBytes;
}

}  // namespace platform
