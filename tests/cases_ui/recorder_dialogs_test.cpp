// The recorder dialogs against a simulated recorder on a pseudo-terminal.

#include <gtest/gtest.h>

#include <QToolButton>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include "cases/ui/calibration_dlg.h"
#include "cases/ui/device_time_dlg.h"
#include "cases/ui/init_card_dlg.h"
#include "platform/ui/control_id.h"
#include "tests/cases/recorder_simulator.h"
#include "tests/support/staged_home.h"

using platform::control;

namespace {

QString Msg(const char* key) { return vtest::StagedHome::Text("Message", QLatin1String(key)); }

SerialLinkOptions Link(const vtest::PtyRecorder& rec, int timeoutMs = 300) {
    SerialLinkOptions o;
    o.device = rec.SlavePath();
    o.timeouts.readInterval = timeoutMs;
    o.timeouts.readTotalMultiplier = 0;
    o.timeouts.readTotalConstant = timeoutMs;
    o.timing.sleepMs = [](int) {};
    return o;
}

void FillPatient(QDialog& d) {
    control<QLineEdit>(&d, CInitCardDlg::IDC_SURNAME)->setText(QString::fromUtf8("王"));
    control<QLineEdit>(&d, CInitCardDlg::IDC_GIVEN_NAME)->setText(QString::fromUtf8("小明"));
    control<QLineEdit>(&d, CInitCardDlg::IDC_PATIENT_ID)->setText("12345");
}

constexpr size_t kStartFrameSize = 16, kPatientFrameSize = 112;

// Runs OK and waits until the dialog has closed (the frames go out on a worker).
bool PressOkAndWait(CInitCardDlg& dlg) {
    dlg.show();
    control<QPushButton>(&dlg, platform::IDOK)->click();
    return QTest::qWaitFor([&] { return !dlg.isVisible(); }, 8000);
}

}  // namespace

TEST(InitCardDlg, SendsBothFramesAndReportsEachAnswer) {
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, std::vector<uint8_t>>> replies;
        std::vector<const char*> messages;
        size_t bytesSent;
    } cases[] = {
        {"acknowledged", {{kStartFrameSize, {0x40}}, {kStartFrameSize + kPatientFrameSize, {0x41}}}, {"IDS_MESSAGE35"},
         kStartFrameSize + kPatientFrameSize},
        {"start refused", {{kStartFrameSize, {0x42}}}, {"IDS_MESSAGE33", "IDS_MESSAGE38"}, kStartFrameSize},
        {"patient refused", {{kStartFrameSize, {0x40}}, {kStartFrameSize + kPatientFrameSize, {0x42}}}, {"IDS_MESSAGE33"},
         kStartFrameSize + kPatientFrameSize},
        {"silence", {}, {"IDS_INITCARD_NOANSWER", "IDS_MESSAGE38"}, kStartFrameSize},
    };
    for (const Case& c : cases) {
        vtest::StagedHome home;
        vtest::PtyRecorder rec;
        ASSERT_TRUE(rec.Ok());
        for (const auto& r : c.replies) rec.ReplyAfter(r.first, r.second);
        CInitCardDlg dlg(nullptr, Link(rec));
        FillPatient(dlg);
        control<QLineEdit>(&dlg, CInitCardDlg::IDC_AGE)->setText("51");
        control<QSpinBox>(&dlg, CInitCardDlg::IDC_HEIGHT)->setValue(172);
        control<QSpinBox>(&dlg, CInitCardDlg::IDC_DURATION)->setValue(8);
        control<QTimeEdit>(&dlg, CInitCardDlg::IDC_START_TIME)->setTime(QTime(22, 0, 0));
        ASSERT_TRUE(PressOkAndWait(dlg)) << c.name;
        std::vector<QString> expected;
        for (const char* m : c.messages) expected.push_back(Msg(m));
        EXPECT_EQ(home.ui.MessageTexts(), expected) << c.name;
        const std::vector<uint8_t> got = rec.Received();
        ASSERT_EQ(got.size(), c.bytesSent) << c.name;
        // The start frame: command, 14 bytes, their XOR; start 22:00:00 for 8 hours.
        EXPECT_EQ(got[0], 0x40);
        EXPECT_EQ(got[8 + 1 + 2], 22);
        EXPECT_EQ(got[13 + 1], 8);
        uint8_t check = 0;
        for (size_t i = 1; i <= 14; ++i) check ^= got[i];
        EXPECT_EQ(got[15], check);
        if (got.size() > kStartFrameSize) {
            EXPECT_EQ(got[16], 0x41);
            EXPECT_EQ(got[17], 0x6D);
            EXPECT_EQ(got[18 + 91], 51);   // age
            EXPECT_EQ(got[18 + 101], 172);  // height, low byte
        }
    }
}

TEST(InitCardDlg, NamesAreRequiredAndTheAgeIsChecked) {
    vtest::StagedHome home;
    vtest::PtyRecorder rec;
    CInitCardDlg dlg(nullptr, Link(rec));
    dlg.show();
    control<QLineEdit>(&dlg, CInitCardDlg::IDC_SURNAME)->setText(QString::fromUtf8("王"));
    control<QPushButton>(&dlg, platform::IDOK)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_MESSAGE28")});
    EXPECT_EQ(dlg.focusWidget(), control<QLineEdit>(&dlg, CInitCardDlg::IDC_GIVEN_NAME));
    EXPECT_TRUE(rec.Received().empty());

    // Age 201: the box empties, the birthday shows none, the message says why.
    auto* age = control<QLineEdit>(&dlg, CInitCardDlg::IDC_AGE);
    auto* birthdaySet = control<QCheckBox>(&dlg, CInitCardDlg::IDC_BIRTHDAY_SET);
    age->setText("45");
    EXPECT_TRUE(birthdaySet->isChecked());
    EXPECT_EQ(control<QDateEdit>(&dlg, CInitCardDlg::IDC_BIRTHDAY)->date().year(), QDate::currentDate().year() - 45);
    age->setText("201");
    EXPECT_TRUE(age->text().isEmpty());
    EXPECT_FALSE(birthdaySet->isChecked());
    EXPECT_EQ(home.ui.MessageTexts().back(), Msg("IDS_MESSAGE39"));

    // A birthday gives the age; an empty age at OK falls back to it.
    birthdaySet->setChecked(true);
    control<QDateEdit>(&dlg, CInitCardDlg::IDC_BIRTHDAY)->setDate(QDate(1980, 5, 3));
    EXPECT_EQ(age->text(), QString::number(QDate::currentDate().year() - 1980));

    // The age box's up-down steps it within 0..200.
    auto* up = control<QToolButton>(&dlg, CInitCardDlg::IDC_AGE_SPIN);
    auto* down = control<QToolButton>(&dlg, CInitCardDlg::IDC_AGE_SPIN_DOWN);
    ASSERT_TRUE(up != nullptr && down != nullptr);
    age->clear();
    up->click();
    EXPECT_EQ(age->text(), QStringLiteral("1"));
    down->click();
    down->click();
    EXPECT_EQ(age->text(), QStringLiteral("0"));
    age->setText("200");
    up->click();
    EXPECT_EQ(age->text(), QStringLiteral("200"));
}

TEST(CalibrationDlg, CompletesAndCanBeCancelled) {
    vtest::StagedHome home;
    {
        vtest::PtyRecorder rec;
        // The wake byte, then the start byte 0x46: the recorder reports it is done.
        rec.ReplyAfter(2, {0x47});
        CCalibrationDlg dlg(nullptr, Link(rec));
        dlg.show();
        auto* status = control<QLabel>(&dlg, CCalibrationDlg::IDC_STATUS);
        EXPECT_TRUE(status->isHidden());
        control<QPushButton>(&dlg, CCalibrationDlg::IDC_START)->click();
        EXPECT_FALSE(control<QPushButton>(&dlg, CCalibrationDlg::IDC_START)->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsCalibrating(); }, 8000));
        EXPECT_EQ(status->text(), Msg("IDS_MESSAGE_68841"));
        EXPECT_TRUE(control<QPushButton>(&dlg, platform::IDOK)->isVisible());
    }
    {
        vtest::PtyRecorder rec;  // never answers
        CalibrationOptions wait;
        wait.verdictWaitMs = 30000;
        CCalibrationDlg dlg(nullptr, Link(rec), wait);
        dlg.show();
        control<QPushButton>(&dlg, CCalibrationDlg::IDC_START)->click();
        ASSERT_TRUE(rec.WaitForBytes(2, 15000));
        // The interface keeps working meanwhile; Cancel stops the wait at once.
        QTest::qWait(50);
        EXPECT_TRUE(dlg.IsCalibrating());
        const auto t0 = std::chrono::steady_clock::now();
        dlg.reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsCalibrating(); }, 12000));
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));  // well short of the 30 s wait
        EXPECT_TRUE(dlg.isVisible()) << "the result is shown before the dialog closes";
        ASSERT_TRUE(rec.WaitForBytes(3, 5000));
        EXPECT_EQ(rec.Received().back(), 0x49);  // the recorder was told to stop
        dlg.reject();
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST(DeviceTimeDlg, NoRecorderSaysTheClockWasNotSet) {
    vtest::StagedHome home;
    struct NoRecorder : platform::HidTransport {
        std::unique_ptr<platform::HidDevice> Open(uint16_t, uint16_t) override { return nullptr; }
    } none;
    HidLinkOptions link;
    link.transport = &none;
    link.timing.sleepMs = [](int) {};
    CDeviceTimeDlg dlg(nullptr, link);
    dlg.show();
    control<QPushButton>(&dlg, CDeviceTimeDlg::IDC_UPDATE)->click();
    EXPECT_EQ(home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_MESSAGE27")});
    EXPECT_TRUE(dlg.isVisible());
}
