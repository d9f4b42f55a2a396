#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "results/glossary.h"
#include "results/report_header.h"
#include "results/report_template_tree.h"
#include "tests/support/temp_dir.h"

namespace {

// The program folder of one test, as VANTORIX_HOME.
class Home {
public:
    Home() {
        m_old = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", dir.path().toUtf8());
    }
    ~Home() { qputenv("VANTORIX_HOME", m_old); }
    vtest::TempDir dir;

private:
    QByteArray m_old;
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ReportHeader, RoundTripKeepsATwoLineDiagnosisAsOneValue) {
    Home home;
    QDir().mkpath(home.dir.path() + "/Case/7");
    ReportHeader h;
    h.strTitle = QString::fromUtf8("睡眠呼吸监测报告");
    h.strDiagnose = QStringLiteral("Moderate OSA.\r\nRecommend CPAP titration.");
    h.strPhysician = QStringLiteral("Dr. A");
    h.strAudit = QStringLiteral("Dr. B");
    h.bAudit = 1;
    h.dtReportDate = QDateTime(QDate(2026, 12, 28), QTime(13, 5));
    const QString path = ReportHeaderPath(7);
    EXPECT_EQ(path, home.dir.path() + "/Case/7/DiagnoseResult.ini");
    ASSERT_TRUE(SaveReportHeader(path, h));
    EXPECT_TRUE(ReadAll(path).contains("Diagnose=Moderate OSA.++Recommend CPAP titration."));
    ReportHeader back;
    LoadReportHeader(path, &back);
    EXPECT_EQ(back.strTitle, h.strTitle);
    EXPECT_EQ(back.strDiagnose, h.strDiagnose);
    EXPECT_EQ(back.strPhysician, h.strPhysician);
    EXPECT_EQ(back.strAudit, h.strAudit);
    EXPECT_EQ(back.bAudit, 1);
    EXPECT_EQ(back.dtReportDate, QDateTime(QDate(2026, 12, 28), QTime(0, 0)));
}

TEST(ReportHeader, ACaseWithoutItsFileGetsTheDefaultsAndNoDiagnosis) {
    Home home;
    IniProfileFile ini(home.dir.file("SysSetting.ini"));
    ini.WriteString("Report Title", "title", "Sleep study");
    ini.WriteString("Report Title", "Physician", "Dr. Default");
    ini.WriteInt("Report Title", "bAudit", 1);
    QDir().mkpath(home.dir.path() + "/Case/1");
    ReportHeader first;
    first.strDiagnose = "Case one's diagnosis";
    first.dtReportDate = QDateTime(QDate(2026, 1, 2), QTime());
    ASSERT_TRUE(SaveReportHeader(ReportHeaderPath(1), first));
    EXPECT_EQ(LoadCaseReportHeader(1).strDiagnose, "Case one's diagnosis");
    // The next case has no file: nothing of case one leaks into it.
    const ReportHeader second = LoadCaseReportHeader(2);
    EXPECT_TRUE(second.strDiagnose.isEmpty());
    EXPECT_EQ(second.strTitle, "Sleep study");
    EXPECT_EQ(second.strPhysician, "Dr. Default");
    EXPECT_EQ(second.bAudit, 1);
    EXPECT_EQ(second.dtReportDate.date(), QDate::currentDate());
    EXPECT_FALSE(QFile::exists(ReportHeaderPath(2))) << "reading creates no case file";
    // Stored parts that form no date give an invalid date, never 1899-12-30.
    IniProfileFile(ReportHeaderPath(1)).WriteInt("Report Title", "ReportMonth", 13);
    EXPECT_FALSE(LoadCaseReportHeader(1).dtReportDate.isValid());
}

TEST(ReportHeader, TheShippedTitleFollowsTheReportLanguageAndAnOwnTitleStaysAsTyped) {
    Home home;
    QDir().mkpath(home.dir.file("language"));
    for (const char* name : {"English.lng", "Chinese.lng"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORIX_SOURCE_DIR "/data/home/language/") + name,
                                home.dir.file(QStringLiteral("language/") + name)));
    const QString english = QStringLiteral("Sleep Respiration Monitoring Report");
    const QString chinese = QString::fromUtf8("睡眠呼吸监测报告");
    const QString own = QStringLiteral("City Hospital Sleep Centre");
    const struct {
        const char* language;
        bool stored;
        QString title, printed;
    } cases[] = {
        {"Chinese", false, QString(), chinese}, {"English", false, QString(), english},
        {"Chinese", true, english, chinese},    {"English", true, chinese, english},
        {"Chinese", true, own, own},            {"English", true, own, own},
        {"Chinese", true, QString(), QString()},  // emptied by the user
    };
    const QString saved = g_strLanguage;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.title.toStdString());
        SetLanguageNames(c.language, c.language);
        QFile::remove(home.dir.file("SysSetting.ini"));
        QDir(home.dir.file("Case")).removeRecursively();
        if (c.stored) IniProfileFile(home.dir.file("SysSetting.ini")).WriteString("Report Title", "title", c.title);
        EXPECT_EQ(DefaultReportTitle(), c.printed);
        EXPECT_EQ(LoadCaseReportHeader(3).strTitle, c.printed);
        // The case's own file reads the same way.
        QDir().mkpath(home.dir.file("Case/3"));
        ReportHeader h;
        h.strTitle = c.title;
        ASSERT_TRUE(SaveReportHeader(ReportHeaderPath(3), h));
        ReportHeader back;
        LoadReportHeader(ReportHeaderPath(3), &back);
        EXPECT_EQ(back.strTitle, c.title.isEmpty() ? QString() : c.printed);
    }
    SetLanguageNames(saved, saved);
}

TEST(ReportHeader, AutomaticDiagnosisSentences) {
    const struct {
        int ahiClass, spo2Class;
        const char* text;
    } cases[] = {
        {2, 0, "监测显示整夜睡眠期间，呼吸暂停低通气指数23.46次/小时，提示中度呼吸症状；\r\n氧减指数18.20次/小时；血氧情况良好；\r\n"},
        {0, 3, "监测显示整夜睡眠期间，呼吸情况良好；\r\n氧减指数18.20次/小时；最低血氧值78%，提示重度低氧血症状；\r\n"},
        {1, 1, "监测显示整夜睡眠期间，呼吸暂停低通气指数23.46次/小时，提示轻度呼吸症状；\r\n氧减指数18.20次/小时；最低血氧值78%，提示轻度低氧血症状；\r\n"},
        {4, -1, "氧减指数18.20次/小时；"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoDiagnosisText(c.ahiClass, 23.456, 18.2, c.spo2Class, 78), QString::fromUtf8(c.text))
            << c.ahiClass << "/" << c.spo2Class;
}

TEST(Glossary, RenumbersAfterDeleteAndInsert) {
    vtest::TempDir dir;
    const QString path = dir.file("Glos.ini");
    EXPECT_TRUE(LoadGlossary(path).isEmpty());
    QStringList phrases{"Normal night.", "Two\r\nlines", "Severe OSA."};
    ASSERT_TRUE(SaveGlossary(path, phrases));
    EXPECT_EQ(LoadGlossary(path), phrases);
    phrases.removeAt(1);
    phrases.removeAt(0);
    ASSERT_TRUE(SaveGlossary(path, phrases));
    const IniProfileFile ini(path);
    EXPECT_EQ(ini.GetInt("GlosList", "count", -1), 1);
    EXPECT_EQ(ini.GetString("GlosList", "0", ""), "Severe OSA.");
    EXPECT_EQ(ini.GetString("GlosList", "1", "gone"), "gone");
    EXPECT_EQ(JoinGlossaryPhrases({"a", "b"}), "a\r\nb\r\n");
    // A count far beyond the lines that exist reads what is there.
    IniProfileFile(path).WriteInt("GlosList", "count", 2147483647);
    EXPECT_EQ(LoadGlossary(path).first(), "Severe OSA.");
}

namespace {

const char kTemplates[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
    "<Item IDName=\"526F6F74\" SelState=\"0\" CanDel=\"0\" Count=\"3\">\n"
    "  <Item IDName=\"54656D706C617465\" SelState=\"0\" CanDel=\"0\" Count=\"2\">\n"
    "    <Item IDName=\"41\" SelState=\"1\" CanDel=\"0\" Count=\"0\" />\n"
    "    <Item IDName=\"42\" SelState=\"0\" CanDel=\"0\" />\n"
    "  </Item>\n"
    "  <Item IDName=\"5374616E64617264\" SelState=\"1\" CanDel=\"0\" Count=\"1\">\n"
    "    <Item IDName=\"41\" SelState=\"1\" CanDel=\"0\" Count=\"0\" />\n"
    "  </Item>\n"
    "  <Item IDName=\"4162\" SelState=\"0\" CanDel=\"1\" Count=\"5\" />\n"
    "</Item>\n";

}  // namespace

TEST(ReportTemplateTree, HexNamesCountsPrototypeAndSelection) {
    vtest::TempDir dir;
    const QString path = dir.file("RptTempSel.set");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTemplates);
    }
    CReportTemplateTree tree;
    tree.SetPath(path);
    ASSERT_TRUE(tree.Load());
    std::vector<std::string> names;
    tree.GetTemplateNames(&names);
    EXPECT_EQ(names, (std::vector<std::string>{"Standard", "Ab"}));  // the prototype is never listed
    // Count 5 over no children: no children; a missing Count: none read.
    EXPECT_TRUE(tree.Root()->Children[2]->Children.empty());
    EXPECT_EQ(tree.Root()->Children[0]->Children.size(), 2u);
    TemplateNode* current = nullptr;
    tree.SelectTemplate(&current, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IDName, "Standard");

    // Adding copies the prototype's items and states; only the new one is selected.
    ASSERT_TRUE(tree.AddTemplate("Mine"));
    const TemplateNode* added = tree.Root()->Children.back().get();
    EXPECT_EQ(added->IDName, "Mine");
    EXPECT_EQ(added->CanDel, 1);
    EXPECT_EQ(added->SelState, 1);
    ASSERT_EQ(added->Children.size(), 2u);
    EXPECT_EQ(added->Children[0]->SelState, 1);
    EXPECT_EQ(tree.Root()->Children[1]->SelState, 0);
    // The copy is independent of the prototype.
    tree.Root()->Children.back()->Children[0]->SelState = 0;
    EXPECT_EQ(tree.Root()->Children[0]->Children[0]->SelState, 1);

    ASSERT_TRUE(tree.Save());
    const QByteArray saved = ReadAll(path);
    EXPECT_TRUE(saved.contains("IDName=\"4D696E65\" SelState=\"1\" CanDel=\"1\" Count=\"2\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("IDName=\"4162\" SelState=\"0\" CanDel=\"1\" Count=\"0\""));
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>"));

    CReportTemplateTree again;
    ASSERT_TRUE(again.Load(path));
    again.SelectTemplate(&current, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IDName, "Mine");
    again.DeleteTemplate("Mine");
    names.clear();
    again.GetTemplateNames(&names);
    EXPECT_EQ(names, (std::vector<std::string>{"Standard", "Ab"}));
}

TEST(ReportTemplateTree, AFailedLoadSavesNothing) {
    vtest::TempDir dir;
    const QString path = dir.file("RptTempSel.set");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Item IDName=\"41\" <broken");
    }
    CReportTemplateTree tree;
    EXPECT_FALSE(tree.Load(path));
    EXPECT_FALSE(tree.Save(path));
    EXPECT_EQ(ReadAll(path), QByteArray("<Item IDName=\"41\" <broken"));
    EXPECT_FALSE(tree.AddTemplate("X"));
    // A tree without a prototype adds nothing.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<Item IDName=\"\" Count=\"1\"><Item IDName=\"41\" SelState=\"1\" /></Item>");
    }
    ASSERT_TRUE(tree.Load(path));
    EXPECT_FALSE(tree.AddTemplate("X"));
    EXPECT_EQ(tree.Root()->Children.size(), 1u);
}
