#pragma once

// The USB-to-serial bridges the kernel has bound to one usb-serial driver,
// read from sysfs: each bridge's tty, USB vendor and product id and serial
// text. The sysfs root is a parameter so that tests can lay out a fake tree.

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

struct UsbSerialBridge {
    QString ttyName;      // "ttyUSB3"
    int portNumber = -1;  // 3: the number of the tty, /dev/ttyUSB<n>
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString serial;       // empty when the device reports none
};

inline const char kDefaultSysfsRoot[] = "/sys";

// Every ttyUSB<n> bound to the driver (for example "cp210x"), in ascending
// port number. A tty whose USB device does not show a vendor and product id is
// left out. Other drivers' ttys never appear.
std::vector<UsbSerialBridge> ListUsbSerialBridges(const QString& driver,
                                                  const QString& sysfsRoot = QString::fromLatin1(kDefaultSysfsRoot));

// The device node of a ttyUSB port number.
QString UsbSerialDevicePath(int portNumber);

}  // namespace platform
