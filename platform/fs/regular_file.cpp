#include "platform/fs/regular_file.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

bool OpenRegularFile(QFile& file, const QString& path, QString* why) {
    const auto fail = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("no file was named"));
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("%1 is no regular file").arg(path));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    }
    return true;
}

QByteArray ReadAtMost(QFile& file, qint64 limit) {
    const qint64 left = std::max<qint64>(file.size() - file.pos(), 0);
    return file.read(std::min(limit, left + 1));
}

bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, QString* why) {
    QFile file;
    if (!OpenRegularFile(file, path, why)) return false;
    if (file.size() > limit) {
        if (why) *why = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(limit);
        return false;
    }
    QByteArray data = ReadAtMost(file, limit + 1);
    if (data.size() > limit) {
        if (why) *why = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(limit);
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        if (why) *why = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *bytes = std::move(data);
    return true;
}

QString ResolveInsideFolder(const QString& base, const QString& name, QString* why) {
    const auto fail = [&](const QString& text) {
        if (why) *why = text;
        return QString();
    };
    if (name.isEmpty()) return fail(QStringLiteral("no file was named"));
    if (base.isEmpty()) return fail(QStringLiteral("%1: there is no folder to find it in").arg(name));
    QString wanted = name;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString root = QDir::cleanPath(QDir(base).absolutePath());
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(wanted) ? wanted : root + QLatin1Char('/') + wanted);
    const auto inside = [](const QString& folder, const QString& p) {
        return p.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    };
    if (!inside(root, path)) return fail(QStringLiteral("%1 lies outside %2; only pictures inside it are read").arg(name, root));
    const QFileInfo info(path);
    if (!info.exists()) return fail(QStringLiteral("%1 does not exist").arg(path));
    const QString real = info.canonicalFilePath();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (real.isEmpty() || realRoot.isEmpty() || !inside(realRoot, real))
        return fail(QStringLiteral("%1 leads outside %2; only pictures inside it are read").arg(name, root));
    if (!QFileInfo(real).isFile()) return fail(QStringLiteral("%1 is no regular file").arg(path));
    return path;
}

}  // namespace platform
