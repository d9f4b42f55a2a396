// The spreadsheet export: the library's cell map and pictures on the shipped
// template, the export worker's statuses and cells, and the command on a
// processed generator night.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "Sheltra/export_excel_func.h"
#include "app/language_texts.h"
#include "results/report_export.h"
#include "tests/results/report_cli.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_part.h"
#include "tools/fixtures/fixtures.h"

namespace {

const QString kTemplate = QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx");
const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");

// The text of a cell in the sheet XML, and its style attribute.
struct CellFound {
    bool found = false;
    QString text;
    QString style;
};

CellFound Cell(const QByteArray& sheet, const QString& ref) {
    const QString xml = QString::fromUtf8(sheet);
    const auto open = QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*?)(/?)>").arg(ref)).match(xml);
    CellFound c;
    if (!open.hasMatch()) return c;
    c.found = true;
    const auto s = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(open.captured(1));
    if (s.hasMatch()) c.style = s.captured(1);
    if (open.captured(2) == QLatin1String("/")) return c;  // an empty cell
    const int end = xml.indexOf(QLatin1String("</c>"), open.capturedEnd());
    const auto t = QRegularExpression(QStringLiteral("<t[^>]*>(.*)</t>"), QRegularExpression::DotMatchesEverythingOption)
                       .match(xml.mid(open.capturedEnd(), end - open.capturedEnd()));
    if (t.hasMatch()) c.text = t.captured(1);
    return c;
}

QString CopyTemplate(const vtest::TempDir& dir, const QString& name = QStringLiteral("out.xlsx")) {
    const QString target = dir.file(name);
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(kTemplate, target));
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QString Picture(const vtest::TempDir& dir, const QString& name, const char* format) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.file(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

tPRINT_REPORT_INFO_TX41 SampleRecord() {
    tPRINT_REPORT_INFO_TX41 r;
    r.Diagnosis.strTitle = QString::fromUtf8("睡眠呼吸监测报告");
    r.PatientInfo.strName = QString::fromUtf8("王小明");
    r.PatientInfo.nHeight = 170;
    r.PatientInfo.nWeight = 65;
    r.PatientInfo.nAge = 51;
    r.Breath.fAHI = 23.456f;
    r.Breath.nMaxApneaMs = 3725999;
    r.Breath.nMaxApneaMinSpO2 = 101;
    r.Breath.nMaxHypopneaMinSpO2 = 100;
    r.Breath.fApneaPercent = 0.01f;
    r.Breath.fHypopneaPercent = 0.02f;
    r.SpO2.fODI = 18.2f;
    r.SpO2.nMaxDesatMs = 42999;
    r.Diagnosis.strDiagnosis = "Moderate OSA <with> & \x01 control";
    return r;
}

}  // namespace

TEST(SpreadsheetCellMap, TextForms) {
    using namespace sheltra;
    EXPECT_EQ(PercentIntText(0), "--");
    EXPECT_EQ(PercentIntText(101), "--");
    EXPECT_EQ(PercentIntText(100), "100%");
    EXPECT_EQ(PercentFloatText(0.0f), "<0.01%");
    EXPECT_EQ(PercentFloatText(0.01f), "<0.01%");  // just below 0.01 as a float
    EXPECT_EQ(PercentFloatText(0.02f), "0.02%");
    EXPECT_EQ(HmsText(3725999), "01:02:05");
    EXPECT_EQ(HmsText(360000000), "100:00:00");
    EXPECT_EQ(BmiText(170, 65), "22.5");
    EXPECT_EQ(BmiText(0, 65), "");
    EXPECT_EQ(BmiText(170, 0), "");
    EXPECT_EQ(CellName(3, 13), "M3");
    EXPECT_EQ(CellName(1, 27), "AA1");
    int r = 0, c = 0;
    EXPECT_TRUE(ParseCell("I25", &r, &c));
    EXPECT_EQ(r, 25);
    EXPECT_EQ(c, 9);
    EXPECT_FALSE(ParseCell("25I", &r, &c));
}

TEST(SpreadsheetExport, CellsKeepTheirStylesAndPicturesFillTheirRanges) {
    vtest::TempDir dir;
    const QString target = CopyTemplate(dir);
    const QByteArray before = vtest::ZipPart(target, kSheet);
    const QString styleOfD3 = Cell(before, "D3").style;
    CExportExcelFunc excel;
    ASSERT_EQ(excel.InitExcel(target), 1);
    EXPECT_EQ(excel.FillRowColInfo(2, 1, QStringLiteral("Patient")), 1);
    const QString photo = Picture(dir, "pic.png", "PNG");
    const QString spo2 = Picture(dir, "spo2.bmp", "BMP");
    // No breathing trend file: that picture is skipped, the SpO2 trend still placed.
    EXPECT_EQ(excel.SetExcelInfo(SampleRecord(), photo, dir.file("breath.bmp"), spo2), 1);
    // The closing write lands in the last picture's range (I25), not in A1.
    EXPECT_EQ(excel.FillRowColInfo(1, 1, QStringLiteral(" ")), 1);
    EXPECT_EQ(excel.DistroyExcel(), 1);

    const QByteArray sheet = vtest::ZipPart(target, kSheet);
    EXPECT_EQ(Cell(sheet, "A1").text, QString::fromUtf8("睡眠呼吸监测报告"));
    EXPECT_EQ(Cell(sheet, "A2").text, "Patient");
    EXPECT_EQ(Cell(sheet, "D3").text, QString::fromUtf8("王小明"));
    EXPECT_EQ(Cell(sheet, "D3").style, styleOfD3) << "the template's style stays";
    EXPECT_EQ(Cell(sheet, "L5").text, "22.5");
    EXPECT_EQ(Cell(sheet, "H14").text, "23.46");
    EXPECT_EQ(Cell(sheet, "D16").text, "01:02:05");
    EXPECT_EQ(Cell(sheet, "H16").text, "--");
    EXPECT_EQ(Cell(sheet, "H17").text, "100%");
    EXPECT_EQ(Cell(sheet, "G19").text, "&lt;0.01%");
    EXPECT_EQ(Cell(sheet, "G20").text, "0.02%");
    EXPECT_EQ(Cell(sheet, "E34").text, "42");
    EXPECT_EQ(Cell(sheet, "G26").text, "---");
    EXPECT_EQ(Cell(sheet, "I25").text, " ");
    EXPECT_EQ(Cell(sheet, "B42").text, "Moderate OSA &lt;with&gt; &amp;  control");  // control characters dropped
    EXPECT_TRUE(sheet.contains("<drawing r:id="));

    bool found = false;
    const QByteArray drawing = vtest::ZipPart(target, "xl/drawings/drawing1.xml", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(drawing.count("<xdr:twoCellAnchor>"), 2);
    // M3:N6 and I25:N36, as zero-based corners of the cells they cover.
    EXPECT_TRUE(drawing.contains("<xdr:from><xdr:col>12</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>"));
    EXPECT_TRUE(drawing.contains("<xdr:to><xdr:col>14</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>6</xdr:row>"));
    EXPECT_TRUE(drawing.contains("<xdr:from><xdr:col>8</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>24</xdr:row>"));
    const QStringList names = vtest::ZipNames(target);
    EXPECT_TRUE(names.contains("xl/media/image1.png"));
    EXPECT_TRUE(names.contains("xl/media/image2.png"));
    EXPECT_TRUE(names.contains("xl/drawings/_rels/drawing1.xml.rels"));
    EXPECT_TRUE(names.contains("xl/worksheets/_rels/sheet1.xml.rels"));
    EXPECT_TRUE(vtest::ZipPart(target, "[Content_Types].xml").contains("/xl/drawings/drawing1.xml"));
    EXPECT_FALSE(QFile::exists(target + ".part"));
    // Every XML part of the package is well-formed.
    for (const QString& name : names) {
        if (!name.endsWith(".xml") && !name.endsWith(".rels")) continue;
        QXmlStreamReader xml(vtest::ZipPart(target, name));
        while (!xml.atEnd()) xml.readNext();
        EXPECT_FALSE(xml.hasError()) << name.toStdString() << ": " << xml.errorString().toStdString();
    }
}

TEST(SpreadsheetExport, OnlyThePatientPictureMovesTheCurrentRangeToM3) {
    vtest::TempDir dir;
    const QString target = CopyTemplate(dir);
    CExportExcelFunc excel;
    ASSERT_EQ(excel.InitExcel(target), 1);
    EXPECT_EQ(excel.SetExcelInfo(SampleRecord(), Picture(dir, "pic.jpg", "JPG"), QString(), QString()), 1);
    EXPECT_EQ(excel.FillRowColInfo(1, 1, QStringLiteral("x")), 1);
    EXPECT_EQ(excel.DistroyExcel(), 1);
    const QByteArray sheet = vtest::ZipPart(target, kSheet);
    EXPECT_EQ(Cell(sheet, "M3").text, "x");
    EXPECT_NE(Cell(sheet, "A1").text, "x");
}

TEST(SpreadsheetExport, RefusalsAndFailures) {
    vtest::TempDir dir;
    CExportExcelFunc excel;
    // Not a workbook; a workbook without a sheet named sheet1.
    QFile junk(dir.file("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a zip");
    junk.close();
    EXPECT_EQ(excel.InitExcel(dir.file("junk.xlsx")), -1);
    EXPECT_EQ(excel.FillRowColInfo(1, 1, "x"), 0);
    EXPECT_EQ(excel.DistroyExcel(), 0);
    // A patient picture that names no file: the cells stay, the result is -1.
    const QString target = CopyTemplate(dir);
    ASSERT_EQ(excel.InitExcel(target), 1);
    EXPECT_EQ(excel.SetExcelInfo(SampleRecord(), dir.file("missing.png"), QString(), QString()), -1);
    EXPECT_EQ(excel.DistroyExcel(), 1);
    EXPECT_EQ(Cell(vtest::ZipPart(target, kSheet), "D3").text, QString::fromUtf8("王小明"));
}

// A template whose parts go past what a workbook needs is refused with the
// reason, not parsed (a deep part ran the parser's stack out).
TEST(SpreadsheetExport, TemplatesPastTheBoundsAreRefused) {
    vtest::TempDir dir;
    QByteArray deep = "<?xml version=\"1.0\"?><worksheet>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const QByteArray big(qsizetype(17) << 20, ' ');
    const struct {
        const char* what;
        QString part;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"a sheet nested 100,000 deep", kSheet, deep, "deeper than 256"},
        {"a workbook part of 17 MiB", "xl/workbook.xml", big, "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.file("t.xlsx");
        ASSERT_TRUE(vtest::ZipWithPart(kTemplate, path, c.part, c.data));
        CExportExcelFunc excel;
        EXPECT_EQ(excel.InitExcel(path), -1);
        EXPECT_TRUE(excel.LastError().contains(c.reason)) << excel.LastError().toStdString();
    }
    // More parts than any template has.
    const QString path = dir.file("many.xlsx");
    std::vector<std::pair<QString, QByteArray>> extra;
    for (int i = 0; i < 300; ++i) extra.push_back({QString("x/%1").arg(i), "x"});
    ASSERT_TRUE(vtest::ZipWithParts(kTemplate, path, extra));
    CExportExcelFunc excel;
    EXPECT_EQ(excel.InitExcel(path), -1);
    EXPECT_TRUE(excel.LastError().contains("more than 256")) << excel.LastError().toStdString();
}

class ExportWorker : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHome = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", vtest::SourceHome().toUtf8());
        g_strLanguage = QStringLiteral("English");
    }
    void TearDown() override { qputenv("VANTORIX_HOME", m_oldHome); }
    QByteArray m_oldHome;
};

TEST_F(ExportWorker, StatusCaptionsAndTheWorkersCells) {
    vtest::TempDir dir;
    tPRINT_REPORT_INFO_TX41 record = SampleRecord();
    record.SpO2.nLowestSpO2 = 84;
    record.SpO2.nDesatTotalMs = 3600 * 1000;  // exactly one hour
    ExportRequest request = MakeExportRequest(dir.file("report.xlsx"), record, dir.path());
    request.templatePath = kTemplate;
    EXPECT_EQ(ExportSpreadsheet(request), 0);
    EXPECT_EQ(g_nExportStatus.load(), 1);
    const QByteArray sheet = vtest::ZipPart(dir.file("report.xlsx"), kSheet);
    EXPECT_EQ(Cell(sheet, "A2").text, LoadLangString("IDS_STATIC_PATIENT_INFO", "Case Manage"));
    EXPECT_EQ(Cell(sheet, "K3").text, LoadLangString("IDS_STATIC_HEIGHT", "Case Manage") + "(cm)");
    EXPECT_EQ(Cell(sheet, "B14").text, "AHI=23.46");
    EXPECT_EQ(Cell(sheet, "B24").text, LoadLangString("IDS_STRING61725", "Report") + "=84%");
    const QString h = LoadLangString("IDS_HOUR", "Report"), m = LoadLangString("IDS_MINUTE", "Report"),
                  s = LoadLangString("IDS_SECOND", "Report");
    EXPECT_EQ(Cell(sheet, "G27").text, "1" + h + "0" + m + "0" + s);
    EXPECT_EQ(Cell(sheet, "G30").text, "---");
    EXPECT_EQ(Cell(sheet, "G31").text, "---");
    EXPECT_EQ(Cell(sheet, "G36").text, "0" + m + "0" + s);
    // Auditing off: both auditor cells empty. No picture: A1 keeps the title.
    EXPECT_EQ(Cell(sheet, "B43").text, "");
    EXPECT_EQ(Cell(sheet, "C43").text, "");
    EXPECT_EQ(Cell(sheet, "A1").text, QString::fromUtf8("睡眠呼吸监测报告"));

    // A template that cannot be copied: status 3 and no file.
    request.target = dir.file("other.xlsx");
    request.templatePath = dir.file("no-template.xlsx");
    EXPECT_EQ(ExportSpreadsheet(request), -1);
    EXPECT_EQ(g_nExportStatus.load(), 3);
    EXPECT_FALSE(QFile::exists(dir.file("other.xlsx")));
    // A copy that is no workbook: status 2.
    QFile bad(dir.file("bad.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("x");
    bad.close();
    request.templatePath = dir.file("bad.xlsx");
    EXPECT_EQ(ExportSpreadsheet(request), 0);
    EXPECT_EQ(g_nExportStatus.load(), 2);
}

TEST_F(ExportWorker, DurationForms) {
    const QString h = LoadLangString("IDS_HOUR", "Report"), m = LoadLangString("IDS_MINUTE", "Report"),
                  s = LoadLangString("IDS_SECOND", "Report");
    EXPECT_EQ(ExportLongDuration(0), "0" + s);
    EXPECT_EQ(ExportLongDuration(61500), "1" + m + "1" + s);
    EXPECT_EQ(ExportLongDuration(3600000), "1" + h + "0" + m + "0" + s);
    EXPECT_EQ(ExportDashedDuration(999), "---");
    EXPECT_EQ(ExportDashedDuration(2000), "2" + s);
    EXPECT_EQ(ExportMinuteDuration(0), "0" + m + "0" + s);
    EXPECT_EQ(ExportMinuteDuration(7322000), "2" + h + "2" + m + "2" + s);
}

TEST(ReportExportCli, Tx41NightExportsItsReportValues) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    ASSERT_TRUE(QFile::copy(kTemplate, home + "/Report.xlsx"));
    decltype(fixtures::Night::plan) plan;
    plan.model = "TX41";
    plan.hours = 2.0;
    plan.seed = 2303;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = fixtures::WriteCard(night, dir.file("card"));
    const QString folder = ProcessedCase(home, card, "TX41");
    ASSERT_FALSE(folder.isEmpty());
    const Result r = Cli({"report", "export", folder, dir.file("out.xlsx"), "--home", home});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const Result dump = Cli({"report", "dump", folder + "/res/Flow.res"});
    const double ahi = QJsonDocument::fromJson(dump.out.toUtf8()).object()["fields"].toObject()["fAHI"].toDouble();
    const QByteArray sheet = vtest::ZipPart(dir.file("out.xlsx"), kSheet);
    EXPECT_EQ(Cell(sheet, "H14").text, QString::asprintf("%.2f", ahi));
    EXPECT_EQ(Cell(sheet, "B14").text, QString::asprintf("AHI=%.2f", ahi));
    EXPECT_FALSE(Cell(sheet, "D3").text.isEmpty());
    // A missing template is said so, with its code.
    QFile::remove(home + "/Report.xlsx");
    const Result failed = Cli({"report", "export", folder, dir.file("out2.xlsx"), "--home", home});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains("102")) << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("out2.xlsx")));
    // A template with a part nested 100,000 deep ends with the reason and status 1.
    QByteArray deep = "<?xml version=\"1.0\"?><worksheet>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    ASSERT_TRUE(vtest::ZipWithPart(kTemplate, home + "/Report.xlsx", kSheet, deep));
    const Result refused = Cli({"report", "export", folder, dir.file("out3.xlsx"), "--home", home});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("101") && refused.err.contains("deeper than 256")) << refused.err.toStdString();
}
