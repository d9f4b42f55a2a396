#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdlib>

#include <sys/stat.h>

#include "Folvane/src/grid_control.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/template_document.h"
#include "Folvane/src/template_json.h"
#include "tests/Folvane/record_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

const QString kGolden = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/golden_template.rptf");

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TemplateDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { app.InitInstance(); }
    ReportLibraryApp app;
};

TEST_F(TemplateDocumentTest, TheGoldenTemplateIsTheFixtureDocument) {
    const std::string text = TemplateText(ftest::GoldenDocument());
    if (std::getenv("VANTORIX_WRITE_GOLDEN") != nullptr) {
        QFile out(kGolden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    EXPECT_EQ(ReadAll(kGolden).toStdString(), text);
}

TEST_F(TemplateDocumentTest, TheGoldenTemplateReadsAndRewritesElementForElement) {
    TemplateDocument doc;
    const TemplateResult read = LoadTemplate(kGolden, doc);
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    EXPECT_EQ(doc.SkippedControls, 0);
    ASSERT_EQ(doc.Pages.size(), 2u);
    ASSERT_EQ(doc.Pages[0]->Controls.size(), 2u);
    EXPECT_EQ(doc.PageInfo, ftest::GoldenDocument().PageInfo);
    EXPECT_EQ(doc.Pages[1]->PageField.Base().Content.Data.Text, QStringLiteral("第二页"));
    vtest::TempDir dir;
    ASSERT_TRUE(SaveTemplate(dir.file("out.rptf"), doc).Ok);
    EXPECT_EQ(ReadAll(dir.file("out.rptf")), ReadAll(kGolden));
}

TEST_F(TemplateDocumentTest, PagesHoldChartsAndGridsOnly) {
    const std::string text =
        R"(<?xml version="1.0" encoding="utf-8" standalone="yes" ?>)"
        R"(<Report PageCount="3"><PageInfo PaperType="4"/>)"
        R"(<Page Count="4"><PageField/>)"
        R"(<Ctrl><FieldBase><ID ID="1" CtrlType="3"/></FieldBase></Ctrl>)"
        R"(<Ctrl><FieldBase><ID ID="2" CtrlType="1"/></FieldBase></Ctrl>)"
        R"(<Other><FieldBase><ID ID="3" CtrlType="3"/></FieldBase></Other>)"
        R"(<Ctrl><FieldBase><ID ID="4" CtrlType="2"/></FieldBase></Ctrl></Page>)"
        R"(<Page Count="0"/></Report>)";
    TemplateDocument doc;
    ASSERT_TRUE(ParseTemplate(text, doc).Ok);
    EXPECT_EQ(doc.PageInfo.PaperType, 4);
    ASSERT_EQ(doc.Pages.size(), 2u);  // PageCount says 3: reading stops when pages run out
    ASSERT_EQ(doc.Pages[0]->Controls.size(), 3u);  // the siblings count whatever their name
    EXPECT_EQ(doc.Pages[0]->Controls[1]->GetId(), 3);
    EXPECT_EQ(doc.Pages[0]->Controls[2]->GetCtrlType(), 2);
    EXPECT_EQ(doc.SkippedControls, 1);
}

TEST_F(TemplateDocumentTest, AFileThatIsNotATemplateLeavesTheDocument) {
    TemplateDocument doc = ftest::GoldenDocument();
    for (const char* text : {"<Report", "<Other/>", ""}) {
        const TemplateResult r = ParseTemplate(text, doc);
        EXPECT_FALSE(r.Ok) << text;
        EXPECT_FALSE(r.Error.isEmpty());
        EXPECT_EQ(doc.Pages.size(), 2u);
    }
    EXPECT_FALSE(LoadTemplate("/nonexistent/x.rptf", doc).Ok);
    // Found by fuzzing: broken UTF-8 after an entity made the parser read past
    // its buffer; a deep file is refused before parsing.
    for (const std::string& hostile : {std::string("<\n><\xff>\xff\xff<\xff>>\xc3\xc3\xc3"),
                                       std::string("<Report>&amp;\xc3\xc3\xc3</Report>").substr(0, 22),
                                       std::string("<Report>") + [] {
                                           std::string deep;
                                           for (int i = 0; i < 20000; ++i) deep += "<a>";
                                           return deep;
                                       }()}) {
        EXPECT_FALSE(ParseTemplate(hostile, doc).Ok);
        EXPECT_EQ(doc.Pages.size(), 2u);
    }
    // No "PageInfo": the page setup stays.
    ASSERT_TRUE(ParseTemplate(R"(<Report PageCount="0"/>)", doc).Ok);
    EXPECT_EQ(doc.PageInfo.PaperType, 9);
    EXPECT_TRUE(doc.Pages.empty());
    const TemplateResult unwritable = SaveTemplate("/nonexistent/folder/x.rptf", doc);
    EXPECT_FALSE(unwritable.Ok);
    EXPECT_FALSE(unwritable.Error.isEmpty());
}

// A grid of more lines than a page can hold made the parser's time grow with
// the square of the lines (21 s at 50,000); such a template is refused
// before parsing, one at the bound reads every line. A FIFO is no template.
TEST_F(TemplateDocumentTest, GridsPastWhatAPageHoldsAndFifosAreRefused) {
    const auto gridTemplate = [](int lines) {
        std::string t = R"(<Report PageCount="1"><Page Count="1"><Ctrl FdCount="0"><FieldBase><ID ID="1" CtrlType="2"/></FieldBase><HLine Count=")" +
                        std::to_string(lines) + "\"";
        for (int i = 0; i < lines; ++i) t += " Line" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return t + R"(/><VLine Count="2" Line0="0" Line1="10"/></Ctrl></Page></Report>)";
    };
    TemplateDocument doc = ftest::GoldenDocument();
    const TemplateResult refused = ParseTemplate(gridTemplate(50000), doc);
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains("more than 2048 attributes")) << refused.Error.toStdString();
    EXPECT_EQ(doc.Pages.size(), 2u);
    ASSERT_TRUE(ParseTemplate(gridTemplate(2047), doc).Ok);
    ASSERT_EQ(doc.Pages.size(), 1u);
    ASSERT_EQ(doc.Pages[0]->Controls.size(), 1u);
    const auto* grid = dynamic_cast<const GridControl*>(doc.Pages[0]->Controls[0].get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->HLines().size(), 2047u);
    EXPECT_EQ(grid->HLines().back(), 2046.0);

    vtest::TempDir dir;
    const QString fifo = dir.file("t.rptf");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TemplateResult notFile = LoadTemplate(fifo, doc);
    EXPECT_FALSE(notFile.Ok);
    EXPECT_TRUE(notFile.Error.contains("no regular file")) << notFile.Error.toStdString();
}

TEST_F(TemplateDocumentTest, JsonShowsControlsAndRecords) {
    const QJsonObject json = TemplateJson(ftest::GoldenDocument());
    EXPECT_EQ(json["PageCount"].toInt(), 2);
    const QJsonArray controls = json["Pages"].toArray()[0].toObject()["Controls"].toArray();
    ASSERT_EQ(controls.size(), 2);
    const QJsonObject chart = controls[0].toObject();
    EXPECT_EQ(chart["FdCount"].toInt(), 2);
    EXPECT_EQ(chart["Field"].toArray().size(), 2);
    const QJsonObject id = chart["FieldBase"].toObject()["ID"].toObject();
    EXPECT_EQ(id["CtrlType"].toInt(), 3);
    EXPECT_EQ(id["GUID"].toString(), "{CTRL-2}");
    const QJsonObject brush = chart["FieldBase"].toObject()["BK"].toObject()["BkBrush"].toObject();
    EXPECT_EQ(brush["ForeColor"].toInteger(), static_cast<qint32>(0xFF102032u));
    EXPECT_EQ(chart["FieldBase"].toObject()["Content"].toObject()["Font"].toObject()["FtName"].toString(), "宋体");
}

// The maintainer command, run as a user would.
int RunCli(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr) {
    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
    if (!p.waitForFinished(60000)) return -1;
    if (out != nullptr) *out = p.readAllStandardOutput();
    if (err != nullptr) *err = p.readAllStandardError();
    return p.exitCode();
}

TEST_F(TemplateDocumentTest, CommandLineRoundTripAndDump) {
    vtest::TempDir dir;
    const QString out = dir.file("copy.rptf");
    ASSERT_EQ(RunCli({"template", "roundtrip", kGolden, out}), 0);
    EXPECT_EQ(ReadAll(out), ReadAll(kGolden));
    QByteArray json;
    ASSERT_EQ(RunCli({"template", "dump", kGolden}, &json), 0);
    const QJsonObject dumped = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(dumped["Pages"].toArray().size(), 2);
    EXPECT_EQ(dumped["Pages"].toArray()[1].toObject()["PageField"].toObject()["FieldBase"].toObject()["Content"]
                  .toObject()["Data"].toObject()["Text"].toString(),
              QStringLiteral("第二页"));
    // Failures say what failed and write nothing.
    QByteArray err;
    EXPECT_EQ(RunCli({"template", "roundtrip", dir.file("missing.rptf"), dir.file("x.rptf")}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("cannot open"));
    EXPECT_FALSE(QFile::exists(dir.file("x.rptf")));
    QFile plain(dir.file("plain.rptf"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(R"(<Report PageCount="1"><Page Count="1"><Ctrl><FieldBase><ID CtrlType="1"/></FieldBase></Ctrl></Page></Report>)");
    plain.close();
    EXPECT_EQ(RunCli({"template", "roundtrip", plain.fileName(), dir.file("y.rptf")}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("neither charts nor grids"));
    EXPECT_FALSE(QFile::exists(dir.file("y.rptf")));
    EXPECT_EQ(RunCli({"template", "dump"}), 2);
}

}  // namespace
