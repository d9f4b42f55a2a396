#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_recordset.h"
#include "cases/edf_file.h"
#include "platform/text/code_page.h"
#include "tests/cases/case_library_fixture.h"
#include "tests/cases/db_test_home.h"

namespace {

using caselibtest::CaseLibraryTest;
using caselibtest::ReadFile;
using caselibtest::WriteFile;

TEST_F(CaseLibraryTest, ListIsNewestFirstInWindows) {
    std::vector<CaseListRow> rows;
    EXPECT_EQ(lib.FillCaseList(0, 100, &rows), -1);  // empty table
    EXPECT_TRUE(rows.empty());
    const int a = AddCase("a");
    const int b = AddCase("b");
    const int c = AddCase("c");
    EXPECT_EQ(lib.FillCaseList(0, 2, &rows), 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, c);
    EXPECT_EQ(rows[1].id, b);
    EXPECT_EQ(rows[0].pid, QStringLiteral("PID-c"));
    EXPECT_EQ(rows[0].sex, QStringLiteral("1"));
    EXPECT_EQ(rows[0].age, QStringLiteral("50"));
    EXPECT_EQ(rows[0].beginRecord, QStringLiteral("2021-03-04 22:15:00"));
    EXPECT_EQ(rows[0].duration, QStringLiteral("59M.59S."));
    EXPECT_EQ(lib.FillCaseList(2, -1, &rows), 3);  // the rest, appended
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].id, a);
    EXPECT_EQ(lib.FillCaseList(10, -1, &rows), 3);
    EXPECT_EQ(rows.size(), 3u);
}

// Columns without a value show as "NULL" in the list; the record reads them empty.
TEST_F(CaseLibraryTest, EmptyColumnsShowAsNullInTheList) {
    const int id = AddCase("n");
    ASSERT_GE(db.connection.Execute(QStringLiteral("update QELPSG set PID=NULL, AGE=NULL where ID=?"), {id}), 0);
    std::vector<CaseListRow> rows;
    lib.FillCaseList(0, 10, &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].pid, QStringLiteral("NULL"));
    EXPECT_EQ(rows[0].age, QStringLiteral("NULL"));
    EXPECT_EQ(rows[0].name, QStringLiteral("n"));
    CCaseRecord r;
    ASSERT_EQ(lib.LoadCaseRecord(id, &r), 1);
    EXPECT_TRUE(r.m_strPatientID.isEmpty());
}

TEST_F(CaseLibraryTest, LoadingReadsTheRowAndKeepsTheRecordsNumber) {
    const int id = AddCase(QStringLiteral("张三 \"Q\""));
    CCaseRecord r;
    r.m_nOrderID = 777;
    ASSERT_EQ(lib.LoadCaseRecord(id, &r), 1);
    EXPECT_EQ(r.m_nOrderID, 777);
    EXPECT_EQ(r.m_strName, QStringLiteral("张三 \"Q\""));
    EXPECT_EQ(r.m_strPatientID, QStringLiteral("PID-张三 \"Q\""));
    EXPECT_EQ(r.m_nSex, 1);
    EXPECT_EQ(r.m_nAge, 50);
    EXPECT_EQ(r.m_nHeight, 175);
    EXPECT_EQ(r.m_nWeight, 70);
    EXPECT_EQ(r.m_tBirthDate, QDateTime(QDate(1971, 2, 3), QTime(0, 0, 0)));
    EXPECT_EQ(r.m_tRecordStart, QDateTime(QDate(2021, 3, 4), QTime(22, 15, 0)));
    EXPECT_EQ(r.m_tRecordEnd, QDateTime(QDate(2021, 3, 4), QTime(23, 14, 59)));
    EXPECT_EQ(r.m_strHospitalNo, QStringLiteral("H1"));
    EXPECT_EQ(r.m_strBedNo, QStringLiteral("B2"));
    EXPECT_EQ(lib.LoadCaseRecord(id + 100, &r), 0);

    // For editing: no birth date (or a bad sex code) as the dialog shows them.
    ASSERT_EQ(db.connection.Execute(QStringLiteral("update QELPSG set BIRTHDAY=NULL, SEX='x' where ID=?"), {id}), 1);
    ASSERT_EQ(lib.LoadCaseForEditing(id, &r, QDate(2024, 6, 1)), 1);
    EXPECT_EQ(r.m_tBirthDate, QDateTime(QDate(2021, 3, 4), QTime(0, 0, 0)));
    EXPECT_EQ(r.m_nAge, 3);
    EXPECT_EQ(r.m_nSex, 2);
}

TEST_F(CaseLibraryTest, SavingWritesRowHeaderAndPhoto) {
    const int id = AddCase("before");
    WriteRecording(id);
    const QByteArray oldFile = ReadFile(lib.RecordingPath(id));
    WriteFile(lib.CaseFolder(id) + "/pic.bmp", "old");
    vtest::TempDir src;
    WriteFile(src.file("face.v2.jpg"), "new photo");

    CaseEdits e;
    e.pid = QStringLiteral("  12345678901 ");
    e.name = QStringLiteral(" 李四'O ");
    e.sexCode = 0;
    e.age = QStringLiteral("33");
    e.weight = QStringLiteral("81");
    e.height = QStringLiteral("180");
    e.birthDate = QDate(1988, 7, 9);
    e.remark = QStringLiteral("line1\r\nline2");
    e.hospitalNo = QStringLiteral("HX");
    e.bedNo = QStringLiteral("BX");
    e.photoPath = src.file("face.v2.jpg");
    e.photoChanged = true;
    const SaveCaseOutcome out = lib.SaveCase(id, e);
    ASSERT_EQ(out.result, SaveCaseResult::Saved) << db.connection.GetErrorText().toStdString();
    EXPECT_TRUE(out.headerWritten);
    EXPECT_FALSE(out.photoDeleteFailed);
    EXPECT_FALSE(out.photoCopyFailed);

    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QString::fromLatin1(kSelectCaseById), {id}), 1);
    const struct {
        int column;
        const char* text;
    } expected[] = {{kCaseColPid, "12345678901"}, {kCaseColFirstName, "李四'O"}, {kCaseColSecondName, ""},
                    {kCaseColSex, "0"},           {kCaseColAge, "33"},         {kCaseColWeight, "81"},
                    {kCaseColHeight, "180"},      {kCaseColBirthday, "1988-07-09 00:00:00"},
                    {kCaseColRemark, "line1\r\nline2"}, {kCaseColHospitalNo, "HX"}, {kCaseColBedNo, "BX"},
                    {kCaseColDuration, "59M.59S."}};
    for (const auto& x : expected) {
        QString s;
        rs.GetValueString(s, x.column);
        EXPECT_EQ(s, QString::fromUtf8(x.text)) << x.column;
    }

    // Patient block rewritten; everything else of the file as it was.
    const QByteArray now = ReadFile(lib.RecordingPath(id));
    ASSERT_EQ(now.size(), oldFile.size());
    QByteArray name = QByteArray::fromStdString(platform::ToCodePage(QStringLiteral("李四'O")));
    name += QByteArray(40 - name.size(), ' ');
    EXPECT_EQ(now.mid(8, 40), name);
    EXPECT_EQ(now.mid(48, 26), QByteArray("19880709033 12345678180081"));
    EXPECT_EQ(now.left(8), oldFile.left(8));
    EXPECT_EQ(now.mid(74), oldFile.mid(74));

    EXPECT_FALSE(QFile::exists(lib.CaseFolder(id) + "/pic.bmp"));
    EXPECT_EQ(ReadFile(lib.CaseFolder(id) + "/pic.jpg"), QByteArray("new photo"));
    EXPECT_EQ(lib.FindCasePhoto(id), lib.CaseFolder(id) + "/pic.jpg");
}

TEST_F(CaseLibraryTest, SavingRefusesAnEmptyNameAndAMissingRow) {
    const int id = AddCase("keep");
    CaseEdits e;
    e.name = QStringLiteral("   ");
    EXPECT_EQ(lib.SaveCase(id, e).result, SaveCaseResult::EmptyName);
    CCaseRecord r;
    lib.LoadCaseRecord(id, &r);
    EXPECT_EQ(r.m_strName, QStringLiteral("keep"));
    e.name = QStringLiteral("x");
    EXPECT_EQ(lib.SaveCase(id + 1, e).result, SaveCaseResult::RowNotFound);
    // No recording: the row is saved, the header step is skipped.
    const SaveCaseOutcome out = lib.SaveCase(id, e);
    EXPECT_EQ(out.result, SaveCaseResult::Saved);
    EXPECT_FALSE(out.headerWritten);
}

TEST_F(CaseLibraryTest, PhotoExtensionIsOneSafeComponent) {
    const int id = AddCase("p");
    QDir().mkpath(lib.CaseFolder(id));
    vtest::TempDir src;
    WriteFile(src.file("dir.x/photo"), "p1");  // no extension: the folder's dot does not count
    CaseEdits e;
    e.name = QStringLiteral("p");
    e.photoPath = src.file("dir.x/photo");
    e.photoChanged = true;
    EXPECT_FALSE(lib.SaveCase(id, e).photoCopyFailed);
    EXPECT_EQ(ReadFile(lib.CaseFolder(id) + "/pic."), QByteArray("p1"));
    EXPECT_EQ(QDir(lib.CaseFolder(id)).entryList(QDir::Files).size(), 1);
}

TEST_F(CaseLibraryTest, DeleteRemovesRowThenFolderAndNeverFollowsLinks) {
    const int id = AddCase("gone");
    const int other = AddCase("stays");
    const QString folder = lib.CaseFolder(id);
    WriteFile(folder + "/GET_WAVE.dt", "rec");
    WriteFile(folder + "/res/a/b/c/deep.evt", "deep");
    WriteFile(folder + "/.hidden", "h");
    vtest::TempDir outside;
    WriteFile(outside.file("precious/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(outside.file("precious"), folder + "/flt"));
    ASSERT_TRUE(QFile::link(outside.file("precious/keep.txt"), folder + "/file-link"));
    ASSERT_TRUE(QFile::link(outside.file("nothing"), folder + "/dangling"));

    EXPECT_EQ(lib.DeleteCase(id), DeleteCaseResult::Deleted);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ReadFile(outside.file("precious/keep.txt")), QByteArray("keep"));
    std::vector<CaseListRow> rows;
    EXPECT_EQ(lib.FillCaseList(0, -1, &rows), 1);
    EXPECT_EQ(rows[0].id, other);

    // A case folder that is itself a link: only the link goes.
    ASSERT_TRUE(QFile::link(outside.file("precious"), lib.CaseFolder(other)));
    EXPECT_EQ(lib.DeleteCase(other), DeleteCaseResult::Deleted);
    EXPECT_FALSE(QFileInfo(lib.CaseFolder(other)).isSymLink());
    EXPECT_EQ(ReadFile(outside.file("precious/keep.txt")), QByteArray("keep"));
}

TEST_F(CaseLibraryTest, FailedRowDeleteKeepsTheFolder) {
    const int id = AddCase("x");
    WriteFile(lib.CaseFolder(id) + "/GET_WAVE.dt", "rec");
    db.connection.Close();
    EXPECT_EQ(lib.DeleteCase(id), DeleteCaseResult::RowNotDeleted);
    EXPECT_TRUE(QFile::exists(lib.CaseFolder(id) + "/GET_WAVE.dt"));
}

TEST(CaseFolders, IsDirectoryAndDeleteFolderTreeEdges) {
    vtest::TempDir d;
    WriteFile(d.file("f"), "x");
    EXPECT_EQ(IsDirectory(QString()), 0);
    EXPECT_EQ(IsDirectory(QStringLiteral("/")), 0);
    EXPECT_EQ(IsDirectory(d.path()), 1);
    EXPECT_EQ(IsDirectory(d.path() + "/"), 1);
    EXPECT_EQ(IsDirectory(d.file("f")), 0);
    EXPECT_EQ(IsDirectory(d.file("none")), 0);
    DeleteFolderTree(d.file("f"));  // a file is not a folder: left alone
    EXPECT_TRUE(QFile::exists(d.file("f")));
    QDir().mkpath(d.file("t/u"));
    DeleteFolderTree(d.file("t/"));
    EXPECT_FALSE(QFileInfo::exists(d.file("t")));
}

TEST(CaseFolders, SafeFileNameComponents) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ann", "Ann"},           {"../../etc/passwd", "_.._etc_passwd"}, {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..", ""},               {" . name . ", "name"},                   {"张三", "张三"},
        {"tab\there", "tab_here"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileNameComponent(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_LE(SafeFileNameComponent(QString(300, QChar(0x4E2D))).toUtf8().size(), 200);
}

TEST_F(CaseLibraryTest, ExportNamesFilesByNameAndNumber) {
    const int a = AddCase("Same");
    const int b = AddCase("Same");
    WriteFile(lib.RecordingPath(a), "rec-a");
    WriteFile(lib.RecordingPath(b), "rec-b");
    vtest::TempDir target;
    QString path, error;
    ASSERT_EQ(lib.ExportRecording(a, "Same", target.path(), &path, &error), 1) << error.toStdString();
    EXPECT_EQ(path, target.path() + QStringLiteral("/Same_%1_GET_WAVE.dt").arg(a));
    ASSERT_EQ(lib.ExportRecording(b, "Same", target.path() + "/", &path, &error), 1);
    EXPECT_EQ(ReadFile(target.file(QStringLiteral("Same_%1_GET_WAVE.dt").arg(b))), QByteArray("rec-b"));
    // Replaced when it is there already.
    WriteFile(lib.RecordingPath(a), "rec-a2");
    ASSERT_EQ(lib.ExportRecording(a, "Same", target.path(), &path, &error), 1);
    EXPECT_EQ(ReadFile(path), QByteArray("rec-a2"));

    // A name that would lead out of the folder stays inside it.
    ASSERT_EQ(lib.ExportRecording(a, "../../evil", target.path(), &path, &error), 1);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(target.path()).absoluteFilePath());

    // Failures: no recording, a folder that is not there.
    EXPECT_EQ(lib.ExportRecording(a + b + 10, "x", target.path(), &path, &error), 0);
    EXPECT_TRUE(error.endsWith(QStringLiteral("\r\n") + path)) << error.toStdString();
    EXPECT_EQ(lib.ExportRecording(a, "x", target.file("missing"), &path, &error), 0);
    EXPECT_FALSE(QFileInfo::exists(target.file("missing")));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 3);
}

}  // namespace

TEST_F(CaseLibraryTest, PhotoIsReplacedOnlyOnceTheNewOneIsCopied) {
    const int id = AddCase("p");
    QDir().mkpath(lib.CaseFolder(id));
    WriteFile(lib.CaseFolder(id) + "/pic.bmp", "old");
    CaseEdits e;
    e.name = QStringLiteral("p");
    e.photoChanged = true;
    // A new photo that can't be read: the old one stays.
    e.photoPath = lib.CaseFolder(id) + "/gone.jpg";
    EXPECT_TRUE(lib.SaveCase(id, e).photoCopyFailed);
    EXPECT_EQ(ReadFile(lib.CaseFolder(id) + "/pic.bmp"), QByteArray("old"));
    // The case's own photo chosen again is kept, not deleted before its copy.
    e.photoPath = lib.CaseFolder(id) + "/pic.bmp";
    const SaveCaseOutcome same = lib.SaveCase(id, e);
    EXPECT_FALSE(same.photoCopyFailed);
    EXPECT_EQ(ReadFile(lib.CaseFolder(id) + "/pic.bmp"), QByteArray("old"));
    EXPECT_EQ(QDir(lib.CaseFolder(id)).entryList(QDir::Files).size(), 1);
}
