#include <gtest/gtest.h>

#include <QPdfWriter>

#include "app/app_globals.h"
#include "print/print_job.h"
#include "print/print_view.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

// Records the pages it was asked for and the fonts it had on each.
class RecordingView : public CPrintView {
public:
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        pages.push_back(info->m_nCurPage);
        fontsWhilePrinting = fontsWhilePrinting && HasReportFonts();
        drawRect = info->m_rectDraw;
        CPrintView::OnPrint(dc, info);
    }
    std::vector<int> pages;
    bool fontsWhilePrinting = true;
    CRect drawRect;
};

struct ProjectWord {
    explicit ProjectWord(const QString& word) : old(g_strProject) { g_strProject = word; }
    ~ProjectWord() { g_strProject = old; }
    QString old;
};

}  // namespace

TEST(PrintView, FontHeightsAtSixHundredDpi) {
    CPrintView view;
    EXPECT_FALSE(view.HasReportFonts());
    view.CreateReportFonts(600, 600, 100, 0);
    EXPECT_EQ(view.m_fontVerdanaBold->lfHeight, 666);
    EXPECT_EQ(view.m_fontVerdana90->lfHeight, 870);
    EXPECT_EQ(view.m_fontArial70->lfHeight, 583);
    EXPECT_EQ(view.m_fontVerdanaDiagonal->lfHeight, 2000);
    EXPECT_EQ(view.m_fontVerdanaDiagonal->lfEscapement, 450);
    EXPECT_EQ(view.m_fontVerdanaDiagonal->lfQuality, PROOF_QUALITY);
    EXPECT_EQ(view.m_fontVerdanaVertical->lfEscapement, -900);
    EXPECT_EQ(view.m_fontTimes->lfHeight, 100);
    EXPECT_EQ(view.m_fontTimes->lfFaceName, "Times New Roman");
    EXPECT_EQ(view.m_fontArial45->lfPitchAndFamily, FF_ROMAN);
    EXPECT_FALSE(view.m_fontSpare.has_value());
    // Negative stock heights give negative (character) heights.
    CPrintView negative;
    negative.CreateReportFonts(600, 600, -100, 0);
    EXPECT_EQ(negative.m_fontVerdanaBold->lfHeight, -666);
}

TEST(PrintView, ExistingFontsAreKeptUntilDeleted) {
    CPrintView view;
    view.CreateReportFonts(300, 300, 16, 7);
    const int first = view.m_fontArial70->lfHeight;
    view.CreateReportFonts(600, 600, 16, 7);
    EXPECT_EQ(view.m_fontArial70->lfHeight, first);
    view.DeleteReportFonts();
    EXPECT_FALSE(view.HasReportFonts());
    view.CreateReportFonts(600, 600, 16, 7);
    EXPECT_EQ(view.m_fontArial70->lfHeight, 2 * first + 1);  // trunc of 93.33 against 46.67
}

TEST(PrintView, PageCountByModelWord) {
    const struct {
        const char* word;
        int pages;
    } cases[] = {{"TX46", 3}, {"tx46", 3}, {"TX41", 2}, {"QEL310", 2}, {"", 2}, {"PSG", 2}};
    for (const auto& c : cases) EXPECT_EQ(CPrintView::PageCountFor(c.word), c.pages) << c.word;
}

TEST(PrintView, JobRunsInTheFrameworkOrderOnAPdf) {
    vtest::TempDir dir;
    for (const char* word : {"tx46", "TX41"}) {
        ProjectWord project(word);
        RecordingView view;
        QPdfWriter pdf(dir.file(QStringLiteral("%1.pdf").arg(word)));
        pdf.setResolution(600);
        EXPECT_EQ(RunPrintJob(&view, &pdf), CPrintView::PageCountFor(word));
        const std::vector<int> expected = QString(word) == "tx46" ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2};
        EXPECT_EQ(view.pages, expected);
        EXPECT_TRUE(view.fontsWhilePrinting);
        EXPECT_FALSE(view.HasReportFonts());  // deleted at the end of the job
        EXPECT_EQ(view.drawRect.Width(), pdf.width());
    }
}

TEST(PrintView, DirectJobsAreMarkedAndEmptyRectanglesDrawNothing) {
    CPrintView view;
    CPrintInfo info;
    EXPECT_TRUE(view.OnPreparePrinting(&info));
    EXPECT_FALSE(info.m_bDirect);
    view.m_bDirectPrint = 1;
    EXPECT_TRUE(view.OnPreparePrinting(&info));
    EXPECT_TRUE(info.m_bDirect);
    EXPECT_EQ(view.DrawInRect(nullptr, CRect(10, 10, 10, 50)), 0);
    EXPECT_EQ(view.m_brushBlue.color, RGB(0, 0, 255));
    EXPECT_EQ(view.m_brushLightRed.color, RGB(230, 150, 150));
}
