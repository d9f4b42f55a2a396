#pragma once

// A small tmpfs mounted for one test, to meet a full disk for real. Mounting
// needs root (the CI container runs as root); without it Mounted() is false
// and the tests fall back to the save helper's fault hook.

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vtest {

class SmallDevice {
public:
    SmallDevice(const QString& mountPoint, qint64 bytes) : m_path(mountPoint) {
        QDir().mkpath(m_path);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDevice() {
        if (m_mounted) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDevice(const SmallDevice&) = delete;
    SmallDevice& operator=(const SmallDevice&) = delete;

    bool Mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    qint64 Free() const {
        struct statvfs st;
        if (::statvfs(QFile::encodeName(m_path).constData(), &st) != 0) return -1;
        return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
    }

    // Fills the device with a filler file until at most `leave` bytes are
    // free (the filler is replaced on each call).
    void Fill(qint64 leave) {
        const QByteArray filler = QFile::encodeName(file(QStringLiteral("filler")));
        ::unlink(filler.constData());
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        static const QByteArray block(4096, 'x');
        while (Free() > leave) {
            const qint64 want = std::min<qint64>(block.size(), std::max<qint64>(1, Free() - leave));
            if (::write(fd, block.constData(), static_cast<size_t>(want)) <= 0) break;
        }
        ::close(fd);
    }
    void Unfill() { ::unlink(QFile::encodeName(file(QStringLiteral("filler"))).constData()); }

private:
    QString m_path;
    bool m_mounted = false;
};

}  // namespace vtest
