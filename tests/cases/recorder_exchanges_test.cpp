#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include "app/ini_profile_file.h"
#include "cases/recorder_exchanges.h"
#include "platform/text/code_page.h"
#include "tests/cases/recorder_simulator.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

SerialLinkOptions PtyOptions(const vtest::PtyRecorder& sim, int timeoutMs = 60) {
    return vtest::PtyLinkOptions(sim, timeoutMs);
}

StartBlock SampleStart() {
    InitCardSchedule s;
    s.clock = QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9));
    s.startMonth = 12;
    s.startDay = 6;
    s.startHour = 22;
    s.durationHours = 8;
    return BuildStartBlock(s);
}

InitCardPatient SamplePatient() {
    InitCardPatient p;
    p.surname = QString::fromUtf8("张");
    p.givenName = "Wei";
    p.patientId = "0012345678";
    p.sex = 1;
    p.age = 46;
    p.birthDate = QDateTime(QDate(1980, 5, 3), QTime(0, 0, 0));
    p.heightCm = 250;
    p.weightKg = 999;
    return p;
}

}  // namespace

TEST(RecorderExchanges, StartFrameMatchesTheRecorderLayout) {
    const Bytes frame = MakeStartFrame(SampleStart());
    EXPECT_EQ(frame, (Bytes {0x40, 0x07, 0xEA, 0x0C, 0x05, 0x07, 0x0E, 0x03, 0x09, 0x0C, 0x06, 0x16, 0x00, 0x00,
                             0x08, 0xF3}));
}

TEST(RecorderExchanges, PatientBlockFieldsAndFrame) {
    const PatientBlock b = BuildPatientBlock(SamplePatient());
    const std::string surname = platform::ToCodePage(QString::fromUtf8("张"));
    ASSERT_EQ(surname.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0]), 2), surname);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[40]), 3), "Wei");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[80]), 10), "0012345678");  // full field, no terminator
    EXPECT_EQ(b[90], 1);
    EXPECT_EQ(b[91] | (b[92] << 8), 46);
    EXPECT_EQ(Bytes(&b[93], &b[101]), (Bytes {0x07, 0xBC, 5, 3, 7, 0, 0, 0}));  // 1980-05-03 was a Saturday
    EXPECT_EQ(Bytes(&b[101], &b[105]), (Bytes {250, 0, 0, 0}));  // the high 16 bits are always 0
    EXPECT_EQ(b[105] | (b[106] << 8), 999);
    EXPECT_EQ(Bytes(&b[107], &b[109]), (Bytes {1, 0}));

    const Bytes frame = MakePatientFrame(b);
    ASSERT_EQ(frame.size(), 112u);
    EXPECT_EQ(frame[0], 0x41);
    EXPECT_EQ(frame[1], 0x6D);
    uint8_t check = 0x6D;
    for (uint8_t x : b) check ^= x;
    EXPECT_EQ(frame[111], check);
}

TEST(RecorderExchanges, TextFieldsAreCutAtACharacterBoundaryAndBirthdayNoneIsZero) {
    InitCardPatient p;
    p.surname = QString(21, QChar(0x7761));  // 42 bytes in the code page: only 20 characters fit
    p.patientId = "123456789012";
    const PatientBlock b = BuildPatientBlock(p);
    EXPECT_EQ(platform::FromCodePage(reinterpret_cast<const char*>(&b[0]), 40), QString(20, QChar(0x7761)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[80]), 10), "1234567890");
    EXPECT_EQ(b[90], 0);
    EXPECT_EQ(Bytes(&b[93], &b[101]), Bytes(8, 0));
}

TEST(RecorderExchanges, InitCardSendsBothFramesWhenAcknowledged) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    sim.ReplyAfter(16, {0x40});
    sim.ReplyAfter(16 + 112, {0x41});
    int pause = 0;
    SerialLinkOptions o = PtyOptions(sim, 300);
    o.timing.sleepMs = [&](int ms) { pause = ms; };
    const PatientBlock patient = BuildPatientBlock(SamplePatient());
    const InitCardResult r = SendInitCard(SampleStart(), patient, o);
    EXPECT_EQ(r.status, InitCardStatus::Done);
    EXPECT_EQ(r.messageKeys, QStringList {"IDS_MESSAGE35"});
    EXPECT_EQ(pause, 500);
    Bytes expected = MakeStartFrame(SampleStart());
    const Bytes second = MakePatientFrame(patient);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(sim.Received(), expected);
}

TEST(RecorderExchanges, InitCardRefusalAndSilence) {
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, Bytes>> replies;
        InitCardStatus status;
        unsigned char frame;
        QStringList keys;
        size_t bytesSent;
    };
    const std::vector<Case> cases = {
        {"start refused", {{16, {0x42}}}, InitCardStatus::Refused, 0x40, {"IDS_MESSAGE33", "IDS_MESSAGE38"}, 16},
        {"start silent", {}, InitCardStatus::NoAnswer, 0x40, {"IDS_INITCARD_NOANSWER", "IDS_MESSAGE38"}, 16},
        {"start wrong echo", {{16, {0x41}}}, InitCardStatus::NoAnswer, 0x40, {"IDS_INITCARD_NOANSWER", "IDS_MESSAGE38"}, 16},
        {"patient refused", {{16, {0x40}}, {128, {0x42}}}, InitCardStatus::Refused, 0x41, {"IDS_MESSAGE33"}, 128},
        {"patient silent", {{16, {0x40}}}, InitCardStatus::NoAnswer, 0x41, {"IDS_INITCARD_NOANSWER"}, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vtest::PtyRecorder sim;
        ASSERT_TRUE(sim.Ok());
        for (const auto& [after, reply] : c.replies) sim.ReplyAfter(after, reply);
        const InitCardResult r = SendInitCard(SampleStart(), BuildPatientBlock(SamplePatient()), PtyOptions(sim));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.frame, c.frame);
        EXPECT_EQ(r.messageKeys, c.keys);
        EXPECT_EQ(sim.Received().size(), c.bytesSent);
    }
}

TEST(RecorderExchanges, InitCardWithoutPortAndWithStaleInput) {
    SerialLinkOptions none;
    none.device = "/nonexistent/tty";
    const InitCardResult r = SendInitCard(SampleStart(), BuildPatientBlock(SamplePatient()), none);
    EXPECT_EQ(r.status, InitCardStatus::PortNotOpened);
    EXPECT_EQ(r.messageKeys, QStringList {"IDS_SERIAL"});

    // An echo left over from an earlier exchange is not taken as this one's.
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    sim.SendNow({0x40});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const InitCardResult stale = SendInitCard(SampleStart(), BuildPatientBlock(SamplePatient()), PtyOptions(sim));
    EXPECT_EQ(stale.status, InitCardStatus::NoAnswer);
}

TEST(RecorderExchanges, InitCardFailsWhenTheRecorderIsUnplugged) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    // The line goes away once the start frame is in.
    sim.HangUpAfter(16);
    const InitCardResult r = SendInitCard(SampleStart(), BuildPatientBlock(SamplePatient()), PtyOptions(sim, 300));
    EXPECT_EQ(r.status, InitCardStatus::NoAnswer);
    EXPECT_EQ(r.frame, 0x40);
    EXPECT_EQ(r.messageKeys, (QStringList {"IDS_INITCARD_NOANSWER", "IDS_MESSAGE38"}));
}

TEST(RecorderExchanges, CalibrationDoneOnItsVerdictByte) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    sim.ReplyAfter(2, {0x47});  // 0xCC, then 0x46
    bool waited = false;
    const CalibrationResult r = RunCalibration(PtyOptions(sim, 200), nullptr, [&] { waited = true; });
    EXPECT_EQ(r.status, CalibrationStatus::Done);
    EXPECT_EQ(r.messageKey, QString("IDS_MESSAGE_68841"));
    EXPECT_TRUE(waited);
    EXPECT_EQ(sim.Received(), (Bytes {0xCC, 0x46}));
}

TEST(RecorderExchanges, CalibrationWithoutVerdictEndsWithCancelByte) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    int pause = 0;
    SerialLinkOptions o = PtyOptions(sim, 20);
    o.timing.sleepMs = [&](int ms) { pause = ms; };
    QElapsedTimer t;
    t.start();
    const CalibrationResult r = RunCalibration(o, nullptr, {}, CalibrationOptions {150});
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(r.status, CalibrationStatus::NoVerdict);
    EXPECT_EQ(r.messageKey, QString("IDS_MESSAGE_68842"));
    ASSERT_TRUE(sim.WaitForBytes(3));
    EXPECT_EQ(sim.Received(), (Bytes {0xCC, 0x46, 0x49}));
    EXPECT_EQ(pause, 100);
}

TEST(RecorderExchanges, CalibrationOtherAnswersAndFailures) {
    {
        vtest::PtyRecorder sim;
        ASSERT_TRUE(sim.Ok());
        sim.ReplyAfter(2, {0x48});
        const CalibrationResult r = RunCalibration(PtyOptions(sim));
        EXPECT_EQ(r.status, CalibrationStatus::Failed);
        EXPECT_EQ(r.messageKey, QString("IDS_MESSAGE_68842"));
        EXPECT_EQ(sim.Received(), (Bytes {0xCC, 0x46}));  // no cancel byte after an answer
    }
    {
        SerialLinkOptions none;
        none.device = "/nonexistent/tty";
        const CalibrationResult r = RunCalibration(none);
        EXPECT_EQ(r.status, CalibrationStatus::WakeFailed);
        EXPECT_EQ(r.messageKey, QString("IDS_MESSAGE56"));
    }
    {
        // The cancel flag stops the wait and the recorder is told to stop.
        vtest::PtyRecorder sim;
        ASSERT_TRUE(sim.Ok());
        std::atomic<int> cancel {0};
        std::thread user([&] {
            sim.WaitForBytes(2);
            cancel = 1;
        });
        const CalibrationResult r = RunCalibration(PtyOptions(sim, 20), &cancel, {}, CalibrationOptions {10000});
        user.join();
        EXPECT_EQ(r.status, CalibrationStatus::Cancelled);
        ASSERT_TRUE(sim.WaitForBytes(3));
        EXPECT_EQ(sim.Received().back(), 0x49);
    }
}

TEST(RecorderExchanges, TaskPostsItsResultToTheMainThread) {
    QObject context;
    RecorderTask task;
    std::atomic<int> sawCancel {0};
    int result = 0;
    bool onMain = false;
    ASSERT_TRUE(task.Start(
        [&](const std::atomic<int>& cancel) {
            while (cancel.load() != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel = 1;
            return 7;
        },
        &context,
        [&](int r) {
            result = r;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        }));
    EXPECT_TRUE(task.IsRunning());
    EXPECT_FALSE(task.Start([](const std::atomic<int>&) { return 0; }, &context, {}));
    task.Cancel();
    task.Join();
    EXPECT_EQ(sawCancel.load(), 1);
    EXPECT_EQ(result, 0);  // not yet: it arrives through the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(onMain);

    // A context that is gone by then gets nothing.
    int late = 0;
    {
        QObject gone;
        ASSERT_TRUE(task.Start([](const std::atomic<int>&) { return 3; }, &gone, [&](int r) { late = r; }));
        task.Join();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 0);
}

TEST(RecorderExchanges, EveryMessageKeyHasItsTexts) {
    const QStringList keys = {"IDS_SERIAL",    "IDS_MESSAGE29", "IDS_MESSAGE30", "IDS_MESSAGE31",
                              "IDS_MESSAGE32", "IDS_MESSAGE33", "IDS_INITCARD_NOANSWER", "IDS_MESSAGE35",
                              "IDS_MESSAGE36", "IDS_MESSAGE38", "IDS_MESSAGE56", "IDS_MESSAGE62",
                              "IDS_MESSAGE_68841", "IDS_MESSAGE_68842"};
    for (const char* file : {"English.lng", "Chinese.lng"}) {
        IniProfileFile lng(vtest::SourceHome() + "/language/" + file);
        for (const QString& key : keys)
            EXPECT_FALSE(lng.GetString("Message", key, QString()).isEmpty()) << file << " " << key.toStdString();
    }
}
