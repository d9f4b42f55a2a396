#include <gtest/gtest.h>

#include <termios.h>

#include <chrono>

#include "platform/serial/serial_device.h"
#include "platform/serial/usb_serial_bridges.h"
#include "tests/platform/pty_recorder.h"
#include "tests/platform/serial_fake_sysfs.h"
#include "tests/support/temp_dir.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

SerialTimeouts Short(int ms) { return SerialTimeouts {ms, ms, ms, ms, ms}; }

// Opens the simulator's line at the recorder's settings.
bool OpenSimLine(SerialDevice& dev, const vtest::PtyRecorder& sim) {
    return dev.Open(sim.SlavePath()) && dev.Configure(19200, kParityOdd, 8, kOneStopBit);
}

}  // namespace

TEST(SerialDevice, RawEightOddOneAt19200) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialDevice dev;
    ASSERT_TRUE(dev.Open(sim.SlavePath()));
    ASSERT_TRUE(dev.Configure(19200, kParityOdd, 8, kOneStopBit));
    // What the line was asked for: 8 data bits, odd parity, one stop bit.
    termios asked {};
    ASSERT_TRUE(dev.AppliedSettings(&asked));
    EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(asked.c_cflag & (PARENB | PARODD), static_cast<tcflag_t>(PARENB | PARODD));
    EXPECT_TRUE(asked.c_iflag & INPCK);
    // What the line reports (a pseudo-terminal drops the parity-enable bit).
    termios tio {};
    ASSERT_EQ(tcgetattr(dev.Handle(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & PARODD);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_iflag & (IXON | ICRNL));
    EXPECT_FALSE(tio.c_oflag & OPOST);
}

TEST(SerialDevice, RefusesSettingsItCannotHonour) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialDevice dev;
    ASSERT_TRUE(dev.Open(sim.SlavePath()));
    EXPECT_FALSE(dev.Configure(12345, kParityOdd, 8, kOneStopBit));
    EXPECT_FALSE(dev.Configure(19200, 9, 8, kOneStopBit));
    EXPECT_FALSE(dev.Configure(19200, kParityOdd, 9, kOneStopBit));
    EXPECT_FALSE(dev.Configure(19200, kParityOdd, 8, kOne5StopBits));
}

TEST(SerialDevice, OpenIsExclusiveAndMissingDeviceFails) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialDevice first, second;
    ASSERT_TRUE(first.Open(sim.SlavePath()));
    EXPECT_FALSE(second.Open(sim.SlavePath()));
    first.Close();
    EXPECT_TRUE(second.Open(sim.SlavePath()));

    vtest::TempDir tmp;
    SerialDevice none;
    EXPECT_FALSE(none.Open(tmp.file("ttyUSB99")));
    QFile plain(tmp.file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(none.Open(tmp.file("plain")));  // not a tty
}

TEST(SerialDevice, ReadTimesOutWithZeroAndHonoursTheTotalLimit) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialDevice dev;
    ASSERT_TRUE(OpenSimLine(dev, sim));
    dev.SetTimeouts(Short(40));
    unsigned char b[4];
    const auto start = Clock::now();
    EXPECT_EQ(dev.Read(b, 1), 0);
    const auto took = MsSince(start);
    EXPECT_GE(took, 70);   // 40 + 40 x 1
    EXPECT_LT(took, 1000);
}

TEST(SerialDevice, AGapAfterTheFirstBytesEndsTheRead) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialDevice dev;
    ASSERT_TRUE(OpenSimLine(dev, sim));
    dev.SetTimeouts({30, 500, 500, 500, 500});  // 500 + 500 x 8 in all, but 30 between bytes
    sim.SendNow({0x01, 0x02});
    unsigned char b[8];
    const auto start = Clock::now();
    EXPECT_EQ(dev.Read(b, 8), 2);
    EXPECT_LT(MsSince(start), 400);
}

TEST(SerialDevice, WritesReachTheFarEndAndAnswersAreRead) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    sim.ReplyAfter(3, {0x10, 0x20});
    SerialDevice dev;
    ASSERT_TRUE(OpenSimLine(dev, sim));
    dev.SetTimeouts(Short(200));
    const unsigned char out[3] = {0x01, 0xFF, 0x80};
    ASSERT_EQ(dev.Write(out, 3), 3);
    unsigned char in[2] = {};
    EXPECT_EQ(dev.Read(in, 2), 2);
    EXPECT_EQ(in[0], 0x10);
    EXPECT_EQ(in[1], 0x20);
    EXPECT_EQ(sim.Received(), (std::vector<uint8_t> {0x01, 0xFF, 0x80}));
}

TEST(SerialDevice, ClearErrorsDropsStaleInput) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialDevice dev;
    ASSERT_TRUE(OpenSimLine(dev, sim));
    dev.SetTimeouts(Short(30));
    sim.SendNow({0x42, 0x42});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(dev.ClearErrors());
    unsigned char b;
    EXPECT_EQ(dev.Read(&b, 1), 0);
}

TEST(SerialDevice, ClosedDeviceFailsEveryCall) {
    SerialDevice dev;
    unsigned char b = 0;
    EXPECT_EQ(dev.Write(&b, 1), -1);
    EXPECT_EQ(dev.Read(&b, 1), -1);
    EXPECT_FALSE(dev.Configure(19200, kParityOdd, 8, kOneStopBit));
    EXPECT_FALSE(dev.Purge());
}

TEST(UsbSerialBridges, ListsOnlyTheDriversTtysInPortOrder) {
    vtest::TempDir tmp;
    vtest::FakeSysfs sys(tmp.path());
    sys.AddBridge("cp210x", 10, "10c4", "ea60", "REC 0001");
    sys.AddBridge("cp210x", 2, "10C4", "EA61", "");
    sys.AddBridge("ftdi_sio", 0, "0403", "6001", "FT123");
    sys.AddBridge("cp210x", 4, "10c4", "ea60", "X", false);  // no ids: left out

    const auto bridges = ListUsbSerialBridges("cp210x", sys.Root());
    ASSERT_EQ(bridges.size(), 2u);
    EXPECT_EQ(bridges[0].portNumber, 2);
    EXPECT_EQ(bridges[0].productId, 0xEA61);
    EXPECT_TRUE(bridges[0].serial.isEmpty());
    EXPECT_EQ(bridges[1].ttyName, QString("ttyUSB10"));
    EXPECT_EQ(bridges[1].vendorId, 0x10C4);
    EXPECT_EQ(bridges[1].productId, 0xEA60);
    EXPECT_EQ(bridges[1].serial, QString("REC 0001"));

    EXPECT_EQ(ListUsbSerialBridges("ftdi_sio", sys.Root()).size(), 1u);
    EXPECT_TRUE(ListUsbSerialBridges("cp210x", tmp.file("missing")).empty());
    EXPECT_TRUE(ListUsbSerialBridges("../ftdi_sio", sys.Root() + "/bus/usb-serial/drivers/cp210x").empty());
    EXPECT_EQ(UsbSerialDevicePath(10), QString("/dev/ttyUSB10"));
}
