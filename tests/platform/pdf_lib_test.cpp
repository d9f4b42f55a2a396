#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/pdf/option_list.h"
#include "platform/pdf/pdf_lib.h"
#include "tests/support/temp_dir.h"

namespace {

using pdf::OptionList;
using pdf::PdfError;
using pdf::PdfLib;

TEST(PdfOptionList, ReadsTokensGroupsAndBareKeys) {
    const OptionList list = OptionList::Parse(
        "fontname={Times New Roman} fontsize=16.000000 encoding=unicode "
        "fallbackfonts={{font=0 fontsize=16.000000} {font=1 fontsize=16.000000} } "
        "charspacing={3.4%} leading={115%} strokecolor={rgb 1.000000 0.000000 0.501961} avoidwordsplitting",
        "test");
    EXPECT_EQ(list.Text("fontname"), "Times New Roman");
    EXPECT_DOUBLE_EQ(list.Number("fontsize", 0), 16.0);
    ASSERT_NE(list.Get("fallbackfonts"), nullptr);
    ASSERT_EQ(list.Get("fallbackfonts")->items.size(), 2u);
    EXPECT_EQ(list.Get("fallbackfonts")->items[1].token, "font=1 fontsize=16.000000");
    EXPECT_DOUBLE_EQ(*list.Percent("charspacing"), 3.4);
    EXPECT_DOUBLE_EQ(*list.Percent("leading"), 115.0);
    const QColor c = *list.Colour("strokecolor");
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.blue(), 128);
    EXPECT_TRUE(list.Bool("avoidwordsplitting", false));
    EXPECT_FALSE(list.Has("margin"));
    EXPECT_TRUE(OptionList::Parse("", "test").Keys().empty());
}

TEST(PdfOptionList, RefusesMalformedLists) {
    struct Case {
        const char* text;
        int error;
    };
    for (const Case& c : {Case{"fontname={Times", pdf::kErrOptionSyntax}, Case{"a=b}", pdf::kErrOptionSyntax},
                          Case{"={x}", pdf::kErrOptionSyntax}, Case{"linewidth=", pdf::kErrOptionValue},
                          Case{"dasharray={1 {2}", pdf::kErrOptionSyntax}}) {
        try {
            OptionList::Parse(QString::fromUtf8(c.text), "test");
            ADD_FAILURE() << c.text;
        } catch (const PdfError& e) {
            EXPECT_EQ(e.Number(), c.error) << c.text;
            EXPECT_EQ(e.Api(), "test");
        }
    }
    const OptionList list = OptionList::Parse("linewidth=abc strokecolor={rgb 2 0 0} topdown=maybe", "test");
    EXPECT_THROW(list.Number("linewidth", 1), PdfError);
    EXPECT_THROW(list.Colour("strokecolor"), PdfError);
    EXPECT_THROW(list.Bool("topdown", false), PdfError);
    EXPECT_THROW(list.CheckKeys({"linewidth", "strokecolor"}, "test"), PdfError);
}

class PdfLibTest : public ::testing::Test {
protected:
    vtest::TempDir dir;
    PdfLib lib;
};

TEST_F(PdfLibTest, CallsOutsideTheirScopeFailWithTheCallName) {
    EXPECT_THROW(lib.BeginPage(100, 100, ""), PdfError);
    EXPECT_EQ(lib.GetApiName(), "begin_page_ext");
    ASSERT_EQ(lib.BeginDocument(dir.file("a.pdf"), ""), 1);
    EXPECT_THROW(lib.Save(), PdfError);
    EXPECT_EQ(lib.GetErrNum(), pdf::kErrScope);
    lib.BeginPage(100, 100, "");
    EXPECT_THROW(lib.Restore(), PdfError);  // nothing saved
    EXPECT_THROW(lib.SetGraphicsOption("linewidth=1 colour=red"), PdfError);
    EXPECT_THROW(lib.SetGraphicsOption("gstate=7"), PdfError);  // no such state
    EXPECT_THROW(lib.FitImage(3, 0, 0, ""), PdfError);
    EXPECT_THROW(lib.Stroke(), PdfError);  // no path to paint
    lib.MoveTo(1, 1);
    EXPECT_THROW(lib.Save(), PdfError);  // inside a path
    EXPECT_THROW(lib.Translate(1, 1), PdfError);
    lib.EndPath();
    EXPECT_THROW(lib.Scale(0, 1), PdfError);
    lib.EndPage("");
    lib.EndDocument("");
    EXPECT_TRUE(QFile::exists(dir.file("a.pdf")));
}

TEST_F(PdfLibTest, ADocumentThatDoesNotEndLeavesTheOldFile) {
    const QString path = dir.file("report.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        PdfLib failing;
        ASSERT_EQ(failing.BeginDocument(path, ""), 1);
        failing.BeginPage(100, 100, "");
        EXPECT_THROW(failing.FitTextLine("x", 0, 0, "fontsize=10"), PdfError);  // no font
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // A folder that does not exist, and a document without pages.
    EXPECT_EQ(lib.BeginDocument(dir.file("missing/x.pdf"), ""), -1);
    EXPECT_FALSE(lib.GetErrMsg().isEmpty());
    ASSERT_EQ(lib.BeginDocument(dir.file("empty.pdf"), ""), 1);
    EXPECT_THROW(lib.EndDocument(""), PdfError);
    EXPECT_EQ(lib.GetErrNum(), pdf::kErrNoPages);
}

TEST_F(PdfLibTest, PagesTakeTheirSizeInPointsAndEmbedTheirFonts) {
    const QString path = dir.file("fonts.pdf");
    ASSERT_EQ(lib.BeginDocument(path, ""), 1);
    const int serif = lib.LoadFont("Times New Roman", "unicode", "");
    const int cjk = lib.LoadFont(QString::fromUtf8("宋体"), "unicode", "");
    EXPECT_EQ(serif, 0);
    EXPECT_EQ(cjk, 1);
    EXPECT_THROW(lib.LoadFont("Arial", "winansi", ""), PdfError);
    lib.SetInfo("Creator", "test");
    lib.SetOption("topdown=true");
    lib.BeginPage(300, 200, "");
    const QString font = QStringLiteral("fontname={Times New Roman} fontsize=12 encoding=unicode "
                                        "fallbackfonts={{font=0 fontsize=12} {font=1 fontsize=12} }");
    const int flow = lib.CreateTextflow(QString::fromUtf8("Report 睡眠呼吸报告"), font + " alignment=center");
    EXPECT_EQ(lib.FitTextflow(flow, 10, 100, 290, 10, "verticalalign=top firstlinedist=capheight"), "_stop");
    // A box too small for any line keeps the text.
    EXPECT_EQ(lib.FitTextflow(lib.CreateTextflow("more", font), 0, 0, 0, 0, ""), "_boxfull");
    EXPECT_GT(lib.InfoTextLine("Report", "textwidth", font), 20.0);
    lib.EndPage("");
    lib.BeginPage(100, 400, "");
    lib.EndPage("");
    lib.EndDocument("");

    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
    if (pdfinfo.isEmpty() || pdffonts.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    QProcess info;
    info.start(pdfinfo, {"-f", "1", "-l", "2", path});
    ASSERT_TRUE(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(infoText.contains(QRegularExpression("Page +1 size: +300 x 200 pts"))) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains(QRegularExpression("Page +2 size: +100 x 400 pts"))) << infoText.toStdString();
    QProcess fonts;
    fonts.start(pdffonts, {path});
    ASSERT_TRUE(fonts.waitForFinished());
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n');
    bool serifEmbedded = false, cjkEmbedded = false;
    for (const QString& line : lines) {
        const bool embedded = line.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"));
        if (line.contains("Liberation", Qt::CaseInsensitive) || line.contains("Serif")) serifEmbedded |= embedded;
        if (line.contains("WenQuanYi", Qt::CaseInsensitive) || line.contains("MicroHei", Qt::CaseInsensitive)) cjkEmbedded |= embedded;
    }
    EXPECT_TRUE(serifEmbedded) << lines.join('\n').toStdString();
    EXPECT_TRUE(cjkEmbedded) << lines.join('\n').toStdString();
}

}  // namespace
