// The case library, import and case information dialogs on a staged program
// folder with its own case database.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <chrono>
#include <thread>

#include "app/hospital_info.h"
#include "app/ini_profile_file.h"
#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/db_recordset.h"
#include "cases/edf_file.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "cases/ui/case_info_dlg.h"
#include "cases/ui/case_list_ctrl.h"
#include "cases/ui/case_manage_dlg.h"
#include "controls/ui/painted_label.h"
#include "platform/fs/folder_lock.h"
#include "cases/ui/import_case_dlg.h"
#include "cases/ui/import_message_sink.h"
#include "cases/ui/patient_fields.h"
#include "controls/ui/percent_bar.h"
#include "platform/ui/control_id.h"
#include "tests/support/staged_home.h"

using platform::control;

namespace {

QString Msg(const char* key) { return vtest::StagedHome::Text("Message", QLatin1String(key)); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A staged program folder with an empty case database on a connection of its own.
class CaseDialogs : public ::testing::Test {
protected:
    CaseDialogs() {
        QString error;
        EXPECT_EQ(CreateCaseDatabase(CaseDatabasePath(home.dir.path()), &error), 1) << error.toStdString();
        EXPECT_EQ(connection.Open(CaseDatabaseConnectionText(home.dir.path())), 1);
        ResetPatientInfo();
    }
    ~CaseDialogs() override { ResetPatientInfo(); }

    QString CaseRoot() const { return home.dir.path() + QStringLiteral("/Case"); }
    CCaseLibrary Library() { return CCaseLibrary(connection, CaseRoot()); }

    int AddCase(const QString& name, int sex = 1, const QString& birth = QStringLiteral("1971-02-03")) {
        CCaseRecord r;
        r.m_strName = name;
        r.m_strPatientID = QStringLiteral("P-") + name;
        r.m_nSex = sex;
        r.m_nAge = 50;
        r.m_nHeight = 175;
        r.m_nWeight = 70;
        r.m_tBirthDate = ParseDateTimeText(birth);
        r.m_tRecordStart = QDateTime(QDate(2021, 3, 4), QTime(22, 15, 0));
        r.m_tRecordEnd = r.m_tRecordStart.addSecs(3599);
        int id = 0;
        EXPECT_EQ(InsertCaseRow(r, &id, connection), 1);
        return id;
    }

    // A small recording of one signal: enough for the patient header.
    void WriteRecording(int id) {
        EDF_HEAD h;
        h.SetField(edf::kVersion, QStringLiteral("0"));
        h.SetField(edf::kPatientId, QStringLiteral("OLD NAME"));
        h.SetField(edf::kStartDate, QStringLiteral("04.03.21"));
        h.SetField(edf::kStartTime, QStringLiteral("22.15.00"));
        h.SetField(edf::kHeaderBytes, QStringLiteral("512"));
        h.SetField(edf::kRecordCount, QStringLiteral("1"));
        h.SetField(edf::kRecordDuration, QStringLiteral("1"));
        h.SetField(edf::kSignalCount, QStringLiteral("1"));
        h.AllocSignals(1);
        h.SetSignalField(edf::kLabel, 0, QStringLiteral("Flow"));
        h.SetSignalField(edf::kSamplesPerRecord, 0, QStringLiteral("4"));
        QDir().mkpath(Library().CaseFolder(id));
        CEdfFile f;
        ASSERT_EQ(f.WriteHeader(Library().RecordingPath(id), &h), 1);
        ASSERT_TRUE(f.AppendRecords("ABCDEFGH", 8));
        f.Close();
    }

    int RowCount() {
        std::vector<CaseListRow> rows;
        Library().FillCaseList(0, -1, &rows);
        return int(rows.size());
    }

    std::unique_ptr<CCaseManageDlg> Dialog(std::vector<int>* opened) {
        auto open = [opened](int id) {
            if (opened) opened->push_back(id);
        };
        return std::make_unique<CCaseManageDlg>(nullptr, open, &connection, CaseRoot());
    }

    vtest::StagedHome home;
    CDbConnection connection;
};

const int kCaseButtons[] = {CCaseManageDlg::IDC_CHOOSE_PHOTO, CCaseManageDlg::IDC_OPEN, CCaseManageDlg::IDC_DELETE,
                            CCaseManageDlg::IDC_SAVE, CCaseManageDlg::IDC_EXPORT};

CCaseListCtrl* ListOf(QDialog& d) { return control<CCaseListCtrl>(&d, CCaseManageDlg::IDC_LIST); }

}  // namespace

TEST_F(CaseDialogs, AnEmptyTableDisablesTheCaseButtons) {
    auto dlg = Dialog(nullptr);
    EXPECT_EQ(ListOf(*dlg)->GetItemCount(), 0);
    EXPECT_FALSE(dlg->Timer1Active());
    for (int id : kCaseButtons) EXPECT_FALSE(control<QPushButton>(dlg.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(control<QPushButton>(dlg.get(), CCaseManageDlg::IDC_CANCEL)->isEnabled());
    // The commands still answer when reached another way.
    dlg->OnOpenSelectedCase();
    dlg->OnDeleteCase();
    EXPECT_EQ(home.ui.MessageTexts(), (std::vector<QString>{Msg("IDS_MESSAGE1"), Msg("IDS_MESSAGE3")}));
}

TEST_F(CaseDialogs, A101stCaseFollowsOnTheTimerNewestFirst) {
    std::vector<int> ids;
    for (int i = 0; i < 101; ++i) ids.push_back(AddCase(QStringLiteral("N%1").arg(i)));
    auto dlg = Dialog(nullptr);
    CCaseListCtrl* list = ListOf(*dlg);
    EXPECT_EQ(list->GetItemCount(), 100);
    EXPECT_TRUE(dlg->Timer1Active());
    // Row 0, the newest case, is selected and loaded.
    EXPECT_EQ(list->SelectedRows(), QList<int>{0});
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_NAME)->text(), QStringLiteral("N100"));
    for (int id : kCaseButtons) EXPECT_TRUE(control<QPushButton>(dlg.get(), id)->isEnabled()) << id;
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->GetItemCount() == 101; }, 3000));
    EXPECT_FALSE(dlg->Timer1Active());
    for (int row = 0; row < 101; ++row) EXPECT_EQ(list->CaseId(row), ids[size_t(100 - row)]) << row;
    EXPECT_TRUE(control<QLabel>(dlg.get(), CCaseManageDlg::IDC_WAIT_TEXT)->text().isEmpty());
}

TEST_F(CaseDialogs, SelectingARowLoadsItsCaseWithTheDerivedFields) {
    const int first = AddCase(QStringLiteral("Wang"), 7, QStringLiteral("NULL"));
    AddCase(QStringLiteral("Li"));
    auto dlg = Dialog(nullptr);
    ListOf(*dlg)->SelectOnly(1);
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_PID)->text(), QStringLiteral("P-Wang"));
    // An unknown sex code shows as female; a missing birth date is the recording day.
    EXPECT_EQ(control<QComboBox>(dlg.get(), CCaseManageDlg::IDC_SEX)->currentIndex(), 2);
    EXPECT_EQ(control<QDateEdit>(dlg.get(), CCaseManageDlg::IDC_BIRTH)->date(), QDate(2021, 3, 4));
    EXPECT_EQ(control<QSpinBox>(dlg.get(), CCaseManageDlg::IDC_AGE)->value(), QDate::currentDate().year() - 2021);
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_BMI)->text(), QStringLiteral("22.9"));
    EXPECT_EQ(g_patientInfo.m_strName, QStringLiteral("Wang"));
    // Height 0 has no index.
    auto* height = control<QSpinBox>(dlg.get(), CCaseManageDlg::IDC_HEIGHT);
    height->setValue(0);
    dlg->OnKillFocusHeight();
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_BMI)->text(), QStringLiteral("0.0"));
    EXPECT_EQ(ListOf(*dlg)->CaseId(1), first);
}

TEST_F(CaseDialogs, TheNameFieldKeepsWhatAFileNameCanHold) {
    AddCase(QStringLiteral("A"));
    auto dlg = Dialog(nullptr);
    auto* name = control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_NAME);
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("a/b"), QStringLiteral("a")},
        {QStringLiteral("x:y*z"), QStringLiteral("x")},
        {QString(30, QLatin1Char('n')), QString(30, QLatin1Char('n'))},
        {QString(21, QChar(0x738B)), QString(20, QChar(0x738B))},
    };
    for (const auto& c : cases) {
        name->clear();
        name->insert(c.typed);
        EXPECT_EQ(name->text(), c.kept) << c.typed.toStdString();
    }
}

TEST_F(CaseDialogs, SaveWritesTheRowTheRecordingHeaderAndThePhoto) {
    const int id = AddCase(QStringLiteral("Old"));
    WriteRecording(id);
    const QString photo = home.dir.path() + QStringLiteral("/face.jpg");
    QImage face(40, 50, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    ASSERT_TRUE(face.save(photo));
    auto dlg = Dialog(nullptr);
    control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_NAME)->setText(QString::fromUtf8("  王小明 "));
    control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_PID)->setText(QStringLiteral("HX-42"));
    control<QComboBox>(dlg.get(), CCaseManageDlg::IDC_SEX)->setCurrentIndex(0);
    control<QSpinBox>(dlg.get(), CCaseManageDlg::IDC_HEIGHT)->setValue(168);
    control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_BED_NO)->setText(QStringLiteral("12B"));
    home.ui.QueuePath(photo);
    dlg->OnChoosePhoto();
    dlg->OnSaveCase();
    EXPECT_TRUE(home.ui.MessageTexts().empty()) << home.ui.MessageTexts().front().toStdString();

    CCaseRecord r;
    ASSERT_EQ(Library().LoadCaseRecord(id, &r), 1);
    EXPECT_EQ(r.m_strName, QString::fromUtf8("王小明"));
    EXPECT_EQ(r.m_strPatientID, QStringLiteral("HX-42"));
    EXPECT_EQ(r.m_nSex, 0);
    EXPECT_EQ(r.m_nHeight, 168);
    EXPECT_EQ(r.m_strBedNo, QStringLiteral("12B"));
    EXPECT_EQ(ListOf(*dlg)->GetItemText(0, 1), QString::fromUtf8("王小明"));

    const QByteArray head = ReadAll(Library().RecordingPath(id));
    ASSERT_GE(head.size(), 256);
    // Name in the code page, padded to 40 bytes; no sex gives a blank.
    const QByteArray name = QByteArray("\xCD\xF5\xD0\xA1\xC3\xF7") + QByteArray(34, ' ');
    EXPECT_EQ(head.mid(8, 40), name);
    EXPECT_EQ(head.at(59), ' ');
    EXPECT_EQ(head.mid(60, 8), QByteArray("HX-42   "));
    EXPECT_EQ(head.mid(68, 3), QByteArray("168"));
    EXPECT_EQ(head.right(8), QByteArray("ABCDEFGH"));

    const QString stored = Library().CaseFolder(id) + QStringLiteral("/pic.jpg");
    EXPECT_TRUE(QFileInfo::exists(stored));
    EXPECT_EQ(ReadAll(stored), ReadAll(photo));

    // Male now: 'M' in the header.
    control<QComboBox>(dlg.get(), CCaseManageDlg::IDC_SEX)->setCurrentIndex(1);
    dlg->OnSaveCase();
    EXPECT_EQ(ReadAll(Library().RecordingPath(id)).at(59), 'M');
}

TEST_F(CaseDialogs, SaveRefusesAnEmptyNameAndSeveralRows) {
    AddCase(QStringLiteral("A"));
    AddCase(QStringLiteral("B"));
    auto dlg = Dialog(nullptr);
    control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_NAME)->setText(QStringLiteral("   "));
    dlg->OnSaveCase();
    ListOf(*dlg)->selectAll();
    dlg->OnSaveCase();
    dlg->OnOpenSelectedCase();
    dlg->OnChoosePhoto();
    EXPECT_EQ(home.ui.MessageTexts(),
              (std::vector<QString>{Msg("IDS_MESSAGE28"), Msg("IDS_MESSAGE8"), Msg("IDS_MESSAGE54"), Msg("IDS_MESSAGE54")}));
    CCaseRecord r;
    Library().LoadCaseRecord(ListOf(*dlg)->CaseId(0), &r);
    EXPECT_EQ(r.m_strName, QStringLiteral("B"));
}

TEST_F(CaseDialogs, AChosenPhotoIsNotCopiedWithoutSave) {
    const int id = AddCase(QStringLiteral("A"));
    const QString photo = home.dir.path() + QStringLiteral("/face.bmp");
    QImage(8, 8, QImage::Format_RGB32).save(photo);
    auto dlg = Dialog(nullptr);
    home.ui.QueuePath(photo);
    dlg->OnChoosePhoto();
    EXPECT_TRUE(control<CPaintedLabel>(dlg.get(), CCaseManageDlg::IDC_PHOTO)->ImagePath() == photo);
    dlg.reset();
    EXPECT_TRUE(Library().FindCasePhoto(id).isEmpty());
}

TEST_F(CaseDialogs, DeletingThreeRowsRemovesThemAndTheirFoldersBottomFirst) {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(AddCase(QStringLiteral("C%1").arg(i)));
        QDir().mkpath(Library().CaseFolder(ids.back()) + QStringLiteral("/flt/deep/er"));
        WriteRecording(ids.back());
    }
    // List rows 0..4 hold ids[4]..ids[0]; rows 0, 2 and 3 go.
    auto dlg = Dialog(nullptr);
    CCaseListCtrl* list = ListOf(*dlg);
    for (int row : {0, 2, 3}) list->SetItemState(row, true);

    home.ui.QueueAnswer(platform::IDCANCEL);
    dlg->OnDeleteCase();
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(RowCount(), 5);

    home.ui.QueueAnswer(platform::IDOK);
    dlg->OnDeleteCase();
    const auto confirm = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_EQ(confirm.size(), 2u);
    EXPECT_EQ(confirm[1].text, Msg("IDS_MESSAGE5"));
    EXPECT_EQ(confirm[1].caption, Msg("IDS_DELETE_CASES_TITLE"));
    EXPECT_EQ(confirm[1].buttons, unsigned(platform::MB_OKCANCEL));
    EXPECT_EQ(confirm[1].icon, unsigned(platform::MB_ICONWARNING));
    EXPECT_EQ(confirm[1].defaultButton, 1) << "Cancel on Enter";
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->CaseId(0), ids[3]);
    EXPECT_EQ(list->CaseId(1), ids[0]);
    EXPECT_EQ(RowCount(), 2);
    for (int gone : {ids[4], ids[2], ids[1]}) EXPECT_FALSE(QFileInfo::exists(Library().CaseFolder(gone))) << gone;
    for (int kept : {ids[3], ids[0]}) EXPECT_TRUE(QFileInfo::exists(Library().RecordingPath(kept))) << kept;
    // The new top row is selected and shows its own case.
    EXPECT_EQ(list->SelectedRows(), QList<int>{0});
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CCaseManageDlg::IDC_NAME)->text(), QStringLiteral("C3"));
}

TEST_F(CaseDialogs, TheDeleteKeyOnTheListDeletes) {
    AddCase(QStringLiteral("A"));
    auto dlg = Dialog(nullptr);
    home.ui.QueueAnswer(platform::IDOK);
    QTest::keyClick(ListOf(*dlg), Qt::Key_Delete);
    EXPECT_EQ(RowCount(), 0);
    for (int id : kCaseButtons) EXPECT_FALSE(control<QPushButton>(dlg.get(), id)->isEnabled()) << id;
}

TEST_F(CaseDialogs, OpenHandsTheCaseToTheMainWindowAndCloses) {
    const int id = AddCase(QStringLiteral("A"));
    AddCase(QStringLiteral("B"));
    std::vector<int> opened;
    auto dlg = Dialog(&opened);
    dlg->show();
    QWidget* rows = ListOf(*dlg)->viewport();
    const QPoint second = ListOf(*dlg)->visualItemRect(ListOf(*dlg)->item(1, 0)).center();
    QTest::mousePress(rows, Qt::LeftButton, {}, second);
    QTest::mouseRelease(rows, Qt::LeftButton, {}, second);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, second);
    EXPECT_EQ(opened, std::vector<int>{id});
    EXPECT_EQ(g_patientInfo.m_nOrderID, id);
    EXPECT_EQ(g_patientInfo.m_strName, QStringLiteral("A"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(CaseDialogs, ExportCopiesEachRecordingUnderItsOwnName) {
    const int a = AddCase(QStringLiteral("Same"));
    const int b = AddCase(QStringLiteral("Same"));
    const int missing = AddCase(QStringLiteral("NoFile"));
    WriteRecording(a);
    WriteRecording(b);
    const QString target = home.dir.path() + QStringLiteral("/export");
    QDir().mkpath(target);
    auto dlg = Dialog(nullptr);
    ListOf(*dlg)->selectAll();
    home.ui.QueuePath(target);
    dlg->OnExportRecordings();
    for (int id : {a, b}) {
        EXPECT_EQ(ReadAll(target + QStringLiteral("/Same_%1_GET_WAVE.dt").arg(id)), ReadAll(Library().RecordingPath(id)));
    }
    const auto messages = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(messages[0].text.endsWith(target + QStringLiteral("/NoFile_%1_GET_WAVE.dt").arg(missing)));
    EXPECT_EQ(messages[1].text, Msg("IDS_EVENT_DELETE") + QStringLiteral("\r\n\r\n") + Msg("IDS_MESSAGE_EXPORT_EDF"));
}

TEST(PatientFields, TheAgeKeepsTheBirthDateBeforeTheRecording) {
    const QDate today(2026, 12, 29);
    const struct {
        int age;
        QDate birth;
        QDate recording;
        int age2;
        QDate birth2;
    } cases[] = {
        {250, QDate(1970, 5, 6), QDate(2020, 1, 1), 200, QDate(1826, 5, 6)},
        {5, QDate(2015, 5, 6), QDate(2018, 1, 1), 8, QDate(2018, 1, 1)},  // raised to the years since, then the day
        {40, QDate(1980, 2, 29), QDate(2026, 1, 1), 40, QDate(1986, 2, 28)},
        {0, QDate(2026, 12, 1), QDate(2026, 12, 5), 0, QDate(2026, 12, 1)},
    };
    for (const auto& c : cases) {
        const AgeAndBirth r = AgeEdited(c.age, c.birth, c.recording, today);
        EXPECT_EQ(r.age, c.age2) << c.age;
        EXPECT_EQ(r.birth, c.birth2) << c.age;
    }
}

TEST(CaseInfoDlg, ShowsTheOpenCaseWithItsRecordingLength) {
    vtest::StagedHome home;
    const struct {
        QDateTime start;
        qint64 seconds;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 5), QTime(22, 0, 0)), 8 * 3600 + 30 * 60 + 15, "8H.30M.15S."},
        {QDateTime(QDate(2026, 12, 5), QTime(1, 0, 0)), 25 * 60, "25M.0S."},
        {QDateTime(QDate(2026, 12, 5), QTime(1, 0, 0)), 42, "42S."},
        {QDateTime(), 0, ""},
    };
    for (const auto& c : cases) {
        CCaseRecord r;
        r.m_strName = QString::fromUtf8("李明");
        r.m_nSex = 2;
        r.m_nHeight = 160;
        r.m_nWeight = 64;
        r.m_tRecordStart = c.start;
        r.m_tRecordEnd = c.start.addSecs(c.seconds);
        SetPatientInfo(r);
        CCaseInfoDlg dlg;
        EXPECT_EQ(control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_TOTAL_TIME)->text(), QLatin1String(c.text));
        EXPECT_EQ(control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_NAME)->text(), QString::fromUtf8("李明"));
        EXPECT_EQ(control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_SEX)->text(), home.Text("Case Manage", "IDS_FEMALE"));
        EXPECT_EQ(control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_BMI)->text(), QStringLiteral("25.0"));
        EXPECT_TRUE(control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_NAME)->isReadOnly());
        EXPECT_FALSE(control<QDateEdit>(&dlg, CCaseInfoDlg::IDC_START_DATE)->isEnabled());
        if (c.start.isValid()) {
            EXPECT_EQ(control<QTimeEdit>(&dlg, CCaseInfoDlg::IDC_END_TIME)->time(), r.m_tRecordEnd.time());
        }
    }
    ResetPatientInfo();
}

TEST(ImportMessageSink, ShowsTheLanguageTextWithItsDetail) {
    vtest::StagedHome home;
    InstallImportMessageSink();
    ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, QStringLiteral("/card/x.BIN")});
    ShowImportMessage({{}, {}, QStringLiteral("built-in"), {}});
    EXPECT_EQ(home.ui.MessageTexts(),
              (std::vector<QString>{Msg("IDS_MESSAGE2") + QStringLiteral("\r\n/card/x.BIN"), QStringLiteral("built-in")}));
    // From an import's worker the box waits for the interface thread.
    std::thread worker([] { ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE43"), {}, {}}); });
    worker.join();
    EXPECT_EQ(home.ui.MessageTexts().size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.ui.MessageTexts().size() == 3; }, 2000));
    EXPECT_EQ(home.ui.MessageTexts().back(), Msg("IDS_MESSAGE43"));
    SetImportMessageSink({});
}

namespace {

// Stands in for the importer: a few blocks with progress, stopping at the
// cancel flag; gate, when given, holds each block until it opens.
struct FakeImporter {
    std::atomic<bool> gate{true};
    std::atomic<bool> fail{false};
    int operator()(const QString&, const QString& output, const QByteArray& header, ProcessJob& job) {
        QFile f(output);
        if (header.size() != 256 || !f.open(QIODevice::WriteOnly)) return 0;
        f.write(header);
        for (int block = 1; block <= 4; ++block) {
            while (!gate.load() && !job.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (job.Cancelled()) return 0;
            job.SetProgress(block * 25);
        }
        if (fail.load()) return 0;
        job.SetProgress(kImportConverted);
        return 1;
    }
};

CCaseRecord CardRecord(const QString& name = QStringLiteral("Zhang/San")) {
    CCaseRecord r;
    r.m_strName = name;
    r.m_strPatientID = QStringLiteral("77");
    r.m_nSex = 1;
    r.m_nHeight = 170;
    r.m_nWeight = 80;
    r.m_tBirthDate = QDateTime(QDate(1960, 6, 1), QTime(0, 0, 0));
    r.m_tRecordStart = QDateTime(QDate(2026, 12, 5), QTime(22, 0, 0));
    r.m_tRecordEnd = QDateTime(QDate(2026, 12, 6), QTime(6, 30, 15));
    return r;
}

}  // namespace

class ImportDialog : public CaseDialogs {
protected:
    std::unique_ptr<CImportCaseDlg> Make(std::vector<int>* opened = nullptr, const QString& name = QStringLiteral("Zhang/San")) {
        auto dlg = std::make_unique<CImportCaseDlg>(
            QStringLiteral("/card/00000001.BIN"), CardRecord(name), nullptr,
            [opened](int id) {
                if (opened) opened->push_back(id);
            },
            &connection, CaseRoot());
        dlg->SetConverter([this](const QString& s, const QString& o, const QByteArray& h, ProcessJob& job) {
            return importer(s, o, h, job);
        });
        return dlg;
    }
    QString Staging() const { return ImportStagingFolder(CaseRoot()); }
    FakeImporter importer;
};

TEST_F(ImportDialog, FillsFromTheCardAndTheHospitalAndKeepsTheLengthWhenTheStartMoves) {
    HospitalInfo hospital;
    hospital.ReadHospitalInfo(home.file(QStringLiteral("config/sysconfig.xml")));
    hospital.Physician = QString::fromUtf8("赵医生");
    hospital.Operator = QStringLiteral("Tech Wu");
    hospital.SaveHospitalInfo();
    auto dlg = Make();
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_NAME)->text(), QStringLiteral("Zhang/San"));
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_DIAGNOSE_PHYSICIAN)->text(), QString::fromUtf8("赵医生"));
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_RECORD_PHYSICIAN)->text(), QStringLiteral("Tech Wu"));
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_FILE_PATH)->text(), QStringLiteral("/card/00000001.BIN"));
    EXPECT_EQ(control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_BMI)->text(), QStringLiteral("27.7"));
    EXPECT_EQ(control<QSpinBox>(dlg.get(), CImportCaseDlg::IDC_AGE)->value(), QDate::currentDate().year() - 1960);
    auto* total = control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_TOTAL_TIME);
    EXPECT_EQ(total->text(), QStringLiteral("8H.30M.15S."));
    EXPECT_TRUE(control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_IMPORT)->isEnabled());
    EXPECT_FALSE(control<QDateEdit>(dlg.get(), CImportCaseDlg::IDC_END_DATE)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(dlg.get(), CImportCaseDlg::IDC_DIRECT_OPEN)->isChecked());

    control<QDateEdit>(dlg.get(), CImportCaseDlg::IDC_START_DATE)->setDate(QDate(2026, 12, 6));
    EXPECT_EQ(control<QDateEdit>(dlg.get(), CImportCaseDlg::IDC_END_DATE)->date(), QDate(2026, 12, 7));
    EXPECT_EQ(control<QTimeEdit>(dlg.get(), CImportCaseDlg::IDC_END_TIME)->time(), QTime(6, 30, 15));
    control<QTimeEdit>(dlg.get(), CImportCaseDlg::IDC_START_TIME)->setTime(QTime(23, 0, 0));
    EXPECT_EQ(control<QDateEdit>(dlg.get(), CImportCaseDlg::IDC_END_DATE)->date(), QDate(2026, 12, 7));
    EXPECT_EQ(control<QTimeEdit>(dlg.get(), CImportCaseDlg::IDC_END_TIME)->time(), QTime(7, 30, 15));
    EXPECT_EQ(total->text(), QStringLiteral("8H.30M.15S."));
    EXPECT_EQ(dlg->Duration(), 8 * 3600 + 30 * 60 + 15);

    // A birth date after the new start moves back to it.
    auto* birth = control<QDateEdit>(dlg.get(), CImportCaseDlg::IDC_BIRTH);
    control<QDateEdit>(dlg.get(), CImportCaseDlg::IDC_START_DATE)->setDate(QDate(2020, 1, 1));
    EXPECT_LE(birth->date(), QDate(2020, 1, 1));
    EXPECT_EQ(birth->maximumDate(), QDate(2020, 1, 1));
}

TEST_F(ImportDialog, AFinishedImportAddsTheCaseAndOpensItWhenAsked) {
    for (bool directOpen : {true, false}) {
        SCOPED_TRACE(directOpen);
        std::vector<int> opened;
        auto dlg = Make(&opened);
        control<QCheckBox>(dlg.get(), CImportCaseDlg::IDC_DIRECT_OPEN)->setChecked(directOpen);
        control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_HOSPITAL_NO)->setText(QStringLiteral(" H-9 "));
        control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_BED_NO)->setText(QStringLiteral("3"));
        dlg->show();
        control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_IMPORT)->click();
        EXPECT_FALSE(control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_IMPORT)->isEnabled());
        EXPECT_TRUE(control<CPercentBar>(dlg.get(), CImportCaseDlg::IDC_PROGRESS)->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 8000));
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        const int id = dlg->Run().NewCaseId();
        ASSERT_GT(id, 0);
        EXPECT_EQ(g_patientInfo.m_nOrderID, id);
        EXPECT_EQ(g_patientInfo.m_strName, QStringLiteral("Zhang/San"));
        EXPECT_EQ(g_patientInfo.m_strHospitalNo, QStringLiteral("H-9"));
        EXPECT_EQ(opened, directOpen ? std::vector<int>{id} : std::vector<int>{});
        EXPECT_TRUE(QFileInfo::exists(CaseRoot() + QStringLiteral("/%1/GET_WAVE.dt").arg(id)));
        EXPECT_FALSE(QFileInfo::exists(Staging()));
        EXPECT_EQ(control<QLabel>(dlg.get(), CImportCaseDlg::IDC_PROGRESS_LABEL)->text(), Msg("IDS_MESSAGE59"));
        IniProfileFile ini(home.file(QStringLiteral("SysSetting.ini")));
        EXPECT_EQ(ini.GetString(QStringLiteral("hospitalinfo"), QStringLiteral("HospitalID"), QString()),
                  QStringLiteral("H-9"));
        EXPECT_EQ(ini.GetString(QStringLiteral("hospitalinfo"), QStringLiteral("BedID"), QString()), QStringLiteral("3"));
    }
    EXPECT_EQ(RowCount(), 2);
    EXPECT_TRUE(home.ui.MessageTexts().empty());
}

// A card's name with a colon is kept whole, through an edit and into the
// case row: it is a patient's name, not a file name.
TEST_F(ImportDialog, ACardNameWithAColonIsKeptWhole) {
    const QString card = QString::fromUtf8("Li: Wei 李*伟");
    auto dlg = Make(nullptr, card);
    auto* name = control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_NAME);
    EXPECT_EQ(name->text(), card);
    name->setCursorPosition(static_cast<int>(name->text().size()));
    name->insert(QStringLiteral("?"));
    EXPECT_EQ(name->text(), card + QStringLiteral("?"));
    name->backspace();
    dlg->show();
    control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_IMPORT)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 8000));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(g_patientInfo.m_strName, card);
}

TEST_F(ImportDialog, ExitDuringTheRunCancelsAndWaitsForTheWorker) {
    importer.gate = false;
    auto dlg = Make();
    dlg->show();
    dlg->OnImport();
    ASSERT_TRUE(dlg->Running());
    QTest::qWait(150);
    control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_EXIT)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 8000));
    EXPECT_TRUE(dlg->Run().Finished());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(Staging()));
    EXPECT_TRUE(home.ui.MessageTexts().empty());
}

TEST_F(ImportDialog, AFailedConversionIsToldAndLeavesNothing) {
    importer.fail = true;
    auto dlg = Make();
    dlg->show();
    dlg->OnImport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home.ui.MessageTexts().empty(); }, 8000));
    // The reason, not the step's internal name.
    EXPECT_TRUE(home.ui.MessageTexts().front().startsWith(Msg("IDS_MESSAGE58") + QStringLiteral("\r\n")))
        << home.ui.MessageTexts().front().toStdString();
    EXPECT_FALSE(home.ui.MessageTexts().front().contains(QStringLiteral("DoConvert2Edf")));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_IMPORT)->isEnabled());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(Staging()));
    // With no run going, Exit closes at once.
    control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_EXIT)->click();
    EXPECT_FALSE(dlg->isVisible());
}

// Another window (or the command line) is importing into the same program
// folder: this one says so and touches nothing of the other's staging.
TEST_F(ImportDialog, AnImportRunningElsewhereIsToldAndItsStagingKept) {
    ASSERT_TRUE(QDir().mkpath(Staging()));
    QFile other(Staging() + QStringLiteral("/GET_WAVE.dt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("the other import");
    other.close();
    platform::FolderLock elsewhere;
    ASSERT_TRUE(elsewhere.TryLock(CaseRoot()));
    auto dlg = Make();
    dlg->show();
    dlg->OnImport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home.ui.MessageTexts().empty(); }, 8000));
    EXPECT_EQ(home.ui.MessageTexts().front(), Msg("IDS_MESSAGE58") + QStringLiteral("\r\n") + Msg("IDS_MESSAGE_IMPORTBUSY"));
    control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_EXIT)->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(QFile::exists(Staging() + QStringLiteral("/GET_WAVE.dt")));
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(ImportDialog, AnEmptyNameStartsNothing) {
    auto dlg = Make();
    control<QLineEdit>(dlg.get(), CImportCaseDlg::IDC_NAME)->setText(QStringLiteral("  "));
    dlg->OnImport();
    EXPECT_FALSE(dlg->Running());
    EXPECT_EQ(home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_MESSAGE28")});
    EXPECT_TRUE(control<QPushButton>(dlg.get(), CImportCaseDlg::IDC_IMPORT)->isEnabled());
}
