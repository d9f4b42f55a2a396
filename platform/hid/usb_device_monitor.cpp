#include "platform/hid/usb_device_monitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

uint16_t HexAttribute(udev_device* device, const char* name) {
    const char* text = udev_device_get_sysattr_value(device, name);
    if (!text) return 0;
    return static_cast<uint16_t>(std::strtoul(text, nullptr, 16) & 0xFFFF);
}

}  // namespace

UsbDeviceMonitor::~UsbDeviceMonitor() { Stop(); }

bool UsbDeviceMonitor::Start(Callback callback) {
    if (m_thread.joinable() || !callback) return false;
    udev* context = udev_new();
    if (!context) return false;
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    udev_unref(context);  // the monitor keeps its own reference
    if (!monitor) return false;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        return false;
    }
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        udev_monitor_unref(monitor);
        return false;
    }
    m_thread = std::thread([this, monitor, cb = std::move(callback)] { Run(monitor, cb); });
    return true;
}

void UsbDeviceMonitor::Stop() {
    if (!m_thread.joinable()) return;
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof(one));
    m_thread.join();
    ::close(m_wake);
    m_wake = -1;
}

void UsbDeviceMonitor::Run(udev_monitor* monitor, Callback callback) {
    const int fd = udev_monitor_get_fd(monitor);
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (p[1].revents) break;
        if (!(p[0].revents & POLLIN)) continue;
        udev_device* device = udev_monitor_receive_device(monitor);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        UsbDeviceEvent event;
        bool wanted = false;
        if (action && std::strcmp(action, "add") == 0) {
            event.action = UsbDeviceEvent::Action::Arrived;
            wanted = true;
        } else if (action && std::strcmp(action, "remove") == 0) {
            event.action = UsbDeviceEvent::Action::Removed;
            wanted = true;
        }
        if (wanted) {
            if (const char* node = udev_device_get_devnode(device)) event.devNode = QString::fromLocal8Bit(node);
            // The ids sit on the USB device above the hidraw node (gone on removal).
            if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
                event.vendorId = HexAttribute(usb, "idVendor");
                event.productId = HexAttribute(usb, "idProduct");
            }
            callback(event);
        }
        udev_device_unref(device);
    }
    udev_monitor_unref(monitor);
}

}  // namespace platform
