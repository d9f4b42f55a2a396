#pragma once

// A fake sysfs tree with USB-serial bridges laid out as the kernel does:
// devices/.../<usb device>/<interface>/ttyUSB<n> with a `driver` link, and
// bus/usb-serial/drivers/<driver>/ttyUSB<n> links to the port directories.

#include <QDir>
#include <QFile>
#include <QString>

namespace vtest {

class FakeSysfs {
public:
    explicit FakeSysfs(const QString& root) : m_root(root) {}

    QString Root() const { return m_root; }

    // Adds a bridge; an empty serial leaves the attribute out.
    void AddBridge(const QString& driver, int port, const QString& vendor, const QString& product,
                   const QString& serial, bool withIds = true) {
        const QString usbDev = QStringLiteral("%1/devices/pci0000:00/usb1/1-%2").arg(m_root).arg(port + 1);
        const QString iface = usbDev + QStringLiteral("/1-%1:1.0").arg(port + 1);
        const QString portDir = iface + QStringLiteral("/ttyUSB%1").arg(port);
        QDir().mkpath(portDir + QStringLiteral("/tty/ttyUSB%1").arg(port));
        if (withIds) {
            Write(usbDev + "/idVendor", vendor + "\n");
            Write(usbDev + "/idProduct", product + "\n");
        }
        if (!serial.isEmpty()) Write(usbDev + "/serial", serial + "\n");
        const QString driverDir = m_root + "/bus/usb-serial/drivers/" + driver;
        QDir().mkpath(driverDir);
        QFile::link(driverDir, portDir + "/driver");
        QFile::link(portDir, driverDir + QStringLiteral("/ttyUSB%1").arg(port));
        QDir().mkpath(m_root + "/class/tty");
        QFile::link(portDir + QStringLiteral("/tty/ttyUSB%1").arg(port),
                    m_root + QStringLiteral("/class/tty/ttyUSB%1").arg(port));
    }

private:
    static void Write(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }

    QString m_root;
};

}  // namespace vtest
