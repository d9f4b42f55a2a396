#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <deque>
#include <map>

#include "cases/recorder_hid_link.h"
#include "tests/cases/fake_hid_recorder.h"

namespace {

using vtest::Bytes;
using vtest::FakeRecorder;
using vtest::FakeTransport;

HidLinkOptions Options(FakeTransport* t) {
    HidLinkOptions o;
    o.transport = t;
    o.timing.now = [] { return QDateTime(QDate(2026, 12, 7), QTime(23, 15, 2)); };
    o.timing.sleepMs = [](int) {};
    o.readTimeoutMs = 1;
    return o;
}

}  // namespace

TEST(RecorderHidLink, SevenBitPacking) {
    // 8 bytes are a full group (8) and a group of one (2): 10, which is what
    // the packing produces.
    const std::vector<std::pair<int, int>> lengths = {{0, 0}, {1, 2}, {6, 7}, {7, 8}, {8, 10}, {14, 16}, {15, 18}, {21, 24}};
    for (const auto& [n, len] : lengths) EXPECT_EQ(PackedLength(n), len) << n;

    unsigned char out[32];
    const unsigned char clock[7] = {0x1A, 0x0C, 0x07, 0x0E, 0x1E, 0x00, 0x00};
    ASSERT_EQ(PackSevenBit(clock, 7, out, sizeof(out)), 1);
    EXPECT_EQ(Bytes(out, out + 8), (Bytes {0x00, 0x1A, 0x0C, 0x07, 0x0E, 0x1E, 0x00, 0x00}));
    const unsigned char two[2] = {0x81, 0x02};
    ASSERT_EQ(PackSevenBit(two, 2, out, sizeof(out)), 1);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes {0x01, 0x01, 0x02}));

    // Two groups: 7 bytes, then the 2 left over; every byte on the wire below 0x80.
    unsigned char nine[9] = {0x80, 1, 0xFF, 3, 4, 5, 0x86, 0x90, 0x11};
    FillBytes(out, 0xEE, sizeof(out));
    ASSERT_EQ(PackSevenBit(nine, 9, out, sizeof(out)), 1);
    EXPECT_EQ(Bytes(out, out + 11), (Bytes {0x45, 0x00, 1, 0x7F, 3, 4, 5, 0x06, 0x01, 0x10, 0x11}));
    EXPECT_EQ(out[11], 0xEE);  // nothing beyond the packed length

    // Nothing to pack, or too small a destination.
    EXPECT_EQ(PackSevenBit(nullptr, 3, out, sizeof(out)), 1);
    FillBytes(out, 0xEE, 4);
    EXPECT_EQ(PackSevenBit(two, 2, out, 2), 2);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(RecorderHidLink, ReportLayouts) {
    unsigned char r[kHidReportSize];
    BuildStandardClockReport(r, QDateTime(QDate(2026, 12, 7), QTime(23, 15, 2)));
    EXPECT_EQ(r[0], 0x00);
    EXPECT_EQ(Bytes(r + 1, r + 11), (Bytes {0x83, 0x1A, 0x0C, 0x07, 0x17, 0x0F, 0x02, 0x00, 0x00, 0x58}));
    EXPECT_EQ(Bytes(r + 11, r + kHidReportSize), Bytes(kHidReportSize - 11, 0));

    BuildModeReport(r, 1);
    EXPECT_EQ(Bytes(r, r + 10), (Bytes {0x00, 0x84, 0x01, 0, 0, 0, 0, 0, 0x05, 0}));

    BuildQueryReport(r);
    EXPECT_EQ(Bytes(r, r + 4), (Bytes {0x00, 0x81, 0x01, 0x00}));

    ASSERT_TRUE(BuildSecondClockReport(r, QDateTime(QDate(2026, 12, 7), QTime(14, 30, 0))));
    EXPECT_EQ(Bytes(r, r + 11), (Bytes {0x00, 0x84, 0x00, 0x1A, 0x0C, 0x07, 0x0E, 0x1E, 0x00, 0x00, 0x00}));
}

TEST(RecorderHidLink, StandardProtocolSetsClockThenSwitchesMode) {
    FakeRecorder rec;
    rec.Standard();
    FakeTransport t;
    t.recorder = &rec;
    EXPECT_EQ(UpdateDeviceTime(Options(&t)), 1);
    EXPECT_EQ(t.openedVendor, 0x28E9);
    EXPECT_EQ(t.openedProduct, 0x01F3);
    EXPECT_EQ(rec.Commands(), (std::vector<uint8_t> {0x81, 0x83, 0x84}));
    for (const auto& w : rec.written) EXPECT_EQ(w.size(), kHidReportSize);
    EXPECT_EQ(rec.written[1][10], 0x58);
    EXPECT_EQ(rec.written[2][2], 0x01);  // mode 1
}

TEST(RecorderHidLink, SecondProtocolNeverGetsTheStandardClockReport) {
    FakeRecorder rec;
    rec.Second();
    FakeTransport t;
    t.recorder = &rec;
    EXPECT_EQ(UpdateDeviceTime(Options(&t)), 1);
    ASSERT_EQ(rec.Commands(), (std::vector<uint8_t> {0x81, 0x84, 0x83}));
    EXPECT_EQ(Bytes(rec.written[1].begin() + 2, rec.written[1].begin() + 11),
              (Bytes {0x00, 0x1A, 0x0C, 0x07, 0x17, 0x0F, 0x02, 0x00, 0x00}));  // packed 26-12-07 23:15:02
    EXPECT_EQ(rec.written[2][2], 0x01);  // 0x83 0x01: take the clock
}

TEST(RecorderHidLink, WrongRepliesFail) {
    struct Case {
        const char* name;
        std::map<uint8_t, Bytes> answers;
        int result;
        std::vector<uint8_t> commands;
    };
    const std::vector<Case> cases = {
        // "S" instead of "s": the clock is refused but the mode switch still decides.
        {"clock refused", {{0x81, {0xF1}}, {0x83, {0xF3, 0x00, 0x53}}, {0x84, {0xF4, 0x00, 0x74}}}, 1, {0x81, 0x83, 0x84}},
        {"mode refused", {{0x81, {0xF1}}, {0x83, {0xF3, 0x00, 0x73}}, {0x84, {0xF4, 0x00, 0x54}}}, 0, {0x81, 0x83, 0x84}},
        // An unknown answer to the query falls back to the standard protocol.
        {"unknown protocol", {{0x81, {0x55}}, {0x83, {0xF3, 0x00, 0x73}}, {0x84, {0xF4, 0x00, 0x74}}}, 1, {0x81, 0x83, 0x84}},
        {"silent recorder", {}, 0, {0x81, 0x83, 0x84}},
        {"second protocol refused", {{0x81, {0x82}}, {0x84, {0x00}}, {0x83, {0x8A, 0x83, 0x00}}}, 0, {0x81, 0x84, 0x83}},
        {"second protocol silent", {{0x81, {0x82}}}, 0, {0x81, 0x84, 0x83}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRecorder rec;
        rec.answers = c.answers;
        FakeTransport t;
        t.recorder = &rec;
        EXPECT_EQ(UpdateDeviceTime(Options(&t)), c.result);
        EXPECT_EQ(rec.Commands(), c.commands);
    }
}

TEST(RecorderHidLink, FailedWritesAndMissingRecorder) {
    FakeTransport none;
    EXPECT_EQ(UpdateDeviceTime(Options(&none)), 0);
    EXPECT_EQ(SwitchDeviceMode(nullptr, 1, Options(&none)), 0);
    int protocol = 5;
    EXPECT_EQ(QueryProtocol(nullptr, &protocol), 0);
    EXPECT_EQ(protocol, kProtocolUnknown);

    // The mode switch report does not go out: failure although every reply would be right.
    FakeRecorder rec;
    rec.Standard();
    rec.failWriteAt = 2;
    FakeTransport t;
    t.recorder = &rec;
    EXPECT_EQ(UpdateDeviceTime(Options(&t)), 0);

    FakeRecorder second;
    second.Second();
    second.failWriteAt = 2;
    t.recorder = &second;
    EXPECT_EQ(UpdateDeviceTime(Options(&t)), 0);
}

TEST(RecorderHidLink, DetectionPostsToTheMainThreadAndQueuesArrivals) {
    FakeRecorder rec;
    rec.Standard();
    FakeTransport t;
    t.recorder = &rec;
    QObject context;
    int offered = 0;
    bool onMain = false;
    {
        RecorderDetection detection(Options(&t));
        detection.SetClockSetHandler(&context, [&] {
            ++offered;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        detection.Detect();
        // A removal starts nothing; any HID arrival (the recorder's or another
        // device's) queues a pass, and passes asked for while one runs merge.
        detection.OnDeviceEvent({platform::UsbDeviceEvent::Action::Removed, 0x28E9, 0x01F3, {}});
        detection.WaitIdle();
        EXPECT_EQ(t.opens.load(), 1);
        detection.OnDeviceEvent({platform::UsbDeviceEvent::Action::Arrived, 0x1234, 0x0001, {}});
        detection.WaitIdle();
        EXPECT_EQ(t.opens.load(), 2);
        detection.OnDeviceEvent({platform::UsbDeviceEvent::Action::Arrived, 0x28E9, 0x01F3, {}});
        detection.WaitIdle();
        EXPECT_FALSE(detection.IsBusy());
        const int passes = t.opens.load();
        EXPECT_EQ(passes, 3);
        EXPECT_EQ(offered, 0);  // nothing runs on the detection thread
        QCoreApplication::processEvents();
        EXPECT_EQ(offered, passes);
        EXPECT_TRUE(onMain);
    }

    // A recorder that is not set offers nothing.
    FakeTransport none;
    RecorderDetection idle(Options(&none));
    idle.SetClockSetHandler(&context, [&] { ++offered; });
    const int before = offered;
    idle.Detect();
    idle.WaitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(offered, before);
    EXPECT_EQ(none.opens.load(), 1);
}
