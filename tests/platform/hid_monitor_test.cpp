#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/hid/usb_device_monitor.h"

TEST(UsbDeviceMonitor, StartsAndStopsCooperatively) {
    platform::UsbDeviceMonitor monitor;
    if (!monitor.Start([](const platform::UsbDeviceEvent&) {})) GTEST_SKIP() << "udev not reachable here";
    EXPECT_TRUE(monitor.IsRunning());
    EXPECT_FALSE(monitor.Start([](const platform::UsbDeviceEvent&) {}));
    QElapsedTimer t;
    t.start();
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    EXPECT_LT(t.elapsed(), 1000);
}
