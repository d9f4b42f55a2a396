#include "platform/serial/usb_serial_bridges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

bool ReadAttribute(const QString& dir, const char* name, QString* value) {
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return false;
    *value = QString::fromUtf8(f.read(256)).trimmed();
    return true;
}

bool ReadHexId(const QString& dir, const char* name, uint16_t* id) {
    QString text;
    if (!ReadAttribute(dir, name, &text)) return false;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value > 0xFFFF) return false;
    *id = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

std::vector<UsbSerialBridge> ListUsbSerialBridges(const QString& driver, const QString& sysfsRoot) {
    std::vector<UsbSerialBridge> bridges;
    static const QRegularExpression ttyName(QStringLiteral("^ttyUSB(\\d+)$"));
    if (driver.isEmpty() || driver.contains(QLatin1Char('/'))) return bridges;
    const QString rootPath = QFileInfo(sysfsRoot).canonicalFilePath();
    if (rootPath.isEmpty()) return bridges;
    QDir driverDir(sysfsRoot + QStringLiteral("/bus/usb-serial/drivers/") + driver);
    const QStringList entries = driverDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& entry : entries) {
        const auto match = ttyName.match(entry);
        if (!match.hasMatch()) continue;
        // The port's directory sits below the USB interface, which sits below
        // the USB device that carries the ids.
        QString dir = QFileInfo(driverDir.filePath(entry)).canonicalFilePath();
        UsbSerialBridge bridge;
        bridge.ttyName = entry;
        bridge.portNumber = match.captured(1).toInt();
        bool found = false;
        for (int level = 0; level < 4 && !dir.isEmpty() && dir.startsWith(rootPath + QLatin1Char('/')); ++level) {
            dir = QFileInfo(dir).path();
            if (ReadHexId(dir, "idVendor", &bridge.vendorId) && ReadHexId(dir, "idProduct", &bridge.productId)) {
                if (!ReadAttribute(dir, "serial", &bridge.serial)) bridge.serial.clear();
                found = true;
                break;
            }
        }
        if (found) bridges.push_back(bridge);
    }
    std::sort(bridges.begin(), bridges.end(),
              [](const UsbSerialBridge& a, const UsbSerialBridge& b) { return a.portNumber < b.portNumber; });
    return bridges;
}

QString UsbSerialDevicePath(int portNumber) { return QStringLiteral("/dev/ttyUSB%1").arg(portNumber); }

}  // namespace platform
