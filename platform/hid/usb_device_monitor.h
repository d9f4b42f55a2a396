#pragma once

// Arrival and removal of USB HID devices, from libudev's monitor, on a thread
// of its own. The callback runs on that thread: it must only hand the news on
// (post it to the main thread), never show anything itself. Stop is
// cooperative: the thread is woken and joined, never killed.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

struct udev_monitor;

namespace platform {

struct UsbDeviceEvent {
    enum class Action { Arrived, Removed };
    Action action = Action::Arrived;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString devNode;  // "/dev/hidraw3"
};

class UsbDeviceMonitor {
public:
    using Callback = std::function<void(const UsbDeviceEvent&)>;

    UsbDeviceMonitor() = default;
    ~UsbDeviceMonitor();
    UsbDeviceMonitor(const UsbDeviceMonitor&) = delete;
    UsbDeviceMonitor& operator=(const UsbDeviceMonitor&) = delete;

    // Starts watching hidraw devices; false when udev cannot be reached (no
    // notifications then) or the monitor already runs.
    bool Start(Callback callback);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Run(::udev_monitor* monitor, Callback callback);

    std::thread m_thread;
    int m_wake = -1;  // eventfd that ends the thread's wait
};

}  // namespace platform
