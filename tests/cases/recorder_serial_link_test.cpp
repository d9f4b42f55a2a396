#include <gtest/gtest.h>

#include <termios.h>

#include "cases/recorder_serial_link.h"
#include "tests/cases/recorder_simulator.h"
#include "tests/platform/serial_fake_sysfs.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

SerialLinkOptions PtyOptions(const vtest::PtyRecorder& sim, int timeoutMs = 100) {
    return vtest::PtyLinkOptions(sim, timeoutMs);
}

void ExpectRecorderLine(const vtest::PtyRecorder& sim) {
    termios tio {};
    ASSERT_TRUE(sim.FirstByteSettings(&tio));
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & PARODD);  // a pseudo-terminal reports no PARENB
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
}

}  // namespace

TEST(RecorderSerialLink, ClockBytesCarryTheWeekdayFromSunday) {
    unsigned char b[8];
    MakeClockBytes(b, QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9)));  // a Saturday
    EXPECT_EQ(Bytes(b, b + 8), (Bytes {0x07, 0xEA, 0x0C, 0x05, 0x07, 0x0E, 0x03, 0x09}));
    MakeClockBytes(b, QDateTime(QDate(2026, 12, 6), QTime(0, 0, 0)));  // a Sunday
    EXPECT_EQ(b[4], 1);
    MakeClockBytes(b, QDateTime(QDate(2026, 12, 7), QTime(23, 59, 58)));  // a Monday
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[7], 58);
}

TEST(RecorderSerialLink, SetClockSendsCommandClockAndCheckAfterThePause) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialLinkOptions o = PtyOptions(sim);
    size_t beforePause = 0;
    int pause = 0;
    o.timing.sleepMs = [&](int ms) {
        sim.WaitForBytes(9, 1000);
        beforePause = sim.Received().size();
        pause = ms;
    };
    ASSERT_EQ(SetRecorderClock(o), kRecorderOk);
    ASSERT_TRUE(sim.WaitForBytes(10));
    EXPECT_EQ(sim.Received(), (Bytes {0x82, 0x07, 0xEA, 0x0C, 0x05, 0x07, 0x0E, 0x03, 0x09, 0xE7}));
    EXPECT_EQ(beforePause, 9u);
    EXPECT_EQ(pause, 100);
    ExpectRecorderLine(sim);
}

TEST(RecorderSerialLink, SingleByteCommands) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    EXPECT_EQ(SendRecorderCommandCC(PtyOptions(sim)), kRecorderOk);
    EXPECT_EQ(SendRecorderCommandBB(PtyOptions(sim)), kRecorderOk);
    ASSERT_TRUE(sim.WaitForBytes(2));
    EXPECT_EQ(sim.Received(), (Bytes {0xCC, 0xBB}));
    ExpectRecorderLine(sim);
}

TEST(RecorderSerialLink, NoPortOrBusyPortIsNotOpened) {
    vtest::TempDir tmp;
    SerialLinkOptions none;
    none.sysfsRoot = tmp.path();  // no bridge at all
    EXPECT_EQ(SetRecorderClock(none), kRecorderPortNotOpened);
    EXPECT_EQ(SendRecorderCommandCC(none), kRecorderPortNotOpened);
    EXPECT_EQ(SendRecorderCommandBB(none), kRecorderPortNotOpened);

    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    CSerialPort holder;
    ASSERT_EQ(holder.Open(sim.SlavePath(), kRecorderBaud, kRecorderParity, kRecorderDataBits, kRecorderStopBits), 1);
    EXPECT_EQ(SendRecorderCommandBB(PtyOptions(sim)), kRecorderPortNotOpened);
    holder.Close();
    EXPECT_EQ(SendRecorderCommandBB(PtyOptions(sim)), kRecorderOk);
}

TEST(RecorderSerialLink, AWriteThatFailsIsReportedNotSwallowed) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialLinkOptions o = PtyOptions(sim);
    // The recorder goes away during the pause before the check byte.
    o.timing.sleepMs = [&](int) {
        sim.WaitForBytes(9, 1000);
        sim.HangUp();
    };
    EXPECT_EQ(SetRecorderClock(o), kRecorderWriteFailed);
}

TEST(RecorderSerialLink, RecorderPortWriteFailureClosesThePort) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    auto inUse = AcquireRecorderPort();
    ASSERT_EQ(OpenRecorderPort(PtyOptions(sim)), 1);
    const unsigned char b = 0x40;
    int count = 1;
    EXPECT_EQ(WriteRecorderPort(&b, &count), 1);
    sim.HangUp();
    EXPECT_EQ(WriteRecorderPort(&b, &count), 0);
    unsigned char in = 0;
    EXPECT_EQ(ReadRecorderPort(&in, &count), -1);  // closed
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CloseRecorderPort(), 1);
}

TEST(RecorderSerialLink, BridgeLookupFindsOnlyCp210xDevices) {
    vtest::TempDir tmp;
    vtest::FakeSysfs sys(tmp.path());
    sys.AddBridge("ftdi_sio", 0, "0403", "6001", "FT123");
    EXPECT_EQ(FindRecorderPort(sys.Root()), -1);  // a foreign bridge is never used
    EXPECT_EQ(LookUpPortNumber(0x0403, 0x6001, "FT123", sys.Root()), -1);

    sys.AddBridge("cp210x", 3, "10c4", "ea60", "AB 12");
    EXPECT_EQ(FindRecorderPort(sys.Root()), 3);
    EXPECT_EQ(LookUpPortNumber(0x10C4, 0xEA60, "AB 12", sys.Root()), 3);
    EXPECT_EQ(LookUpPortNumber(0x10C4, 0xEA60, "AB_12", sys.Root()), 3);
    EXPECT_EQ(LookUpPortNumber(0x10C4, 0xEA60, "AB 13", sys.Root()), -1);
    EXPECT_EQ(LookUpPortNumber(0x10C4, 0xEA61, "AB 12", sys.Root()), -1);

    // With two bridges the later one is used.
    sys.AddBridge("cp210x", 10, "10c4", "ea60", "0002");
    EXPECT_EQ(FindRecorderPort(sys.Root()), 10);

    SerialLinkOptions o;
    o.sysfsRoot = sys.Root();
    EXPECT_EQ(RecorderPortDevice(o), QString("/dev/ttyUSB10"));
    o.device = "/dev/pts/77";
    EXPECT_EQ(RecorderPortDevice(o), QString("/dev/pts/77"));
}

TEST(RecorderSerialLink, ImporterCommandsGoOverTheLink) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    SerialRecorderCommands commands(PtyOptions(sim));
    RecorderCommands* previous = SetRecorderCommands(&commands);
    EXPECT_EQ(GetRecorderCommands()->SetRecorderClock(), 0);
    EXPECT_EQ(GetRecorderCommands()->SendRecorderCommandBB(), 0);
    SetRecorderCommands(previous);
    ASSERT_TRUE(sim.WaitForBytes(11));
    EXPECT_EQ(sim.Received(), (Bytes {0x82, 0x07, 0xEA, 0x0C, 0x05, 0x07, 0x0E, 0x03, 0x09, 0xE7, 0xBB}));

    SerialLinkOptions none;
    none.device = "/nonexistent/tty";
    SerialRecorderCommands absent(none);
    EXPECT_EQ(absent.SetRecorderClock(), kRecorderPortNotOpened);
    EXPECT_EQ(absent.SendRecorderCommandBB(), kRecorderPortNotOpened);
}
