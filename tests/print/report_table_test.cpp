#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "print/print_section.h"
#include "print/report_table.h"

using namespace platform;

namespace {

// Four columns (30, 40, 40, 40) and three rows of 20 in a 150 x 60 design.
void BuildRecordingTimeShape(CReportTable& t) {
    SetSectionFrame(t, 150, 60);
    for (int w : {30, 40, 40, 40}) AddSectionColumn(t, QString(), w, 0);
    for (int r = 0; r < 3; ++r) AddSectionRow(t, QString(), 0);
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace

TEST(ReportTable, CellRectScalesTheDesignGridAndTheLastCellsReachTheEdge) {
    CReportTable t;
    BuildRecordingTimeShape(t);
    const CRect outer(100, 200, 400, 320);
    CRect cell;
    ASSERT_TRUE(t.GetCellRect(&cell, 1, 2, outer));
    EXPECT_EQ(cell, CRect(240, 240, 320, 280));
    ASSERT_TRUE(t.GetCellRect(&cell, 2, 3, outer));
    EXPECT_EQ(cell.right, 400);
    EXPECT_EQ(cell.bottom, 320);
}

TEST(ReportTable, WidthsThatDoNotAddUpStillEndAtTheOutputEdge) {
    const struct {
        std::vector<int> widths;
        CRect lastColumn;
    } cases[] = {
        // 100 of 150: the last column is widened to the edge.
        {{25, 25, 25, 25}, CRect(150, 0, 300, 60)},
        // 200 of 150: earlier edges pass the last column's start, which still ends at the edge.
        {{50, 50, 50, 50}, CRect(300, 0, 300, 60)},
    };
    for (const auto& c : cases) {
        CReportTable t;
        t.SetRect(CRect(0, 0, 150, 60));
        for (int w : c.widths) AddSectionColumn(t, QString(), w, 0);
        AddSectionRow(t, QString(), 0, 60);
        CRect cell;
        ASSERT_TRUE(t.GetCellRect(&cell, 0, 3, CRect(0, 0, 300, 60)));
        EXPECT_EQ(cell, c.lastColumn);
    }
}

TEST(ReportTable, CellRectRefusesZeroDesignAndOutsideIndexes) {
    CReportTable t;
    BuildRecordingTimeShape(t);
    CRect cell(1, 2, 3, 4);
    for (auto [row, col] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 4}}) {
        EXPECT_FALSE(t.GetCellRect(&cell, row, col, CRect(0, 0, 300, 120)));
        EXPECT_EQ(cell, CRect(1, 2, 3, 4));
    }
    t.SetRect(CRect(0, 0, 0, 60));
    EXPECT_FALSE(t.GetCellRect(&cell, 0, 0, CRect(0, 0, 300, 120)));
    t.SetRect(CRect(0, 0, 150, 0));
    EXPECT_FALSE(t.GetCellRect(&cell, 0, 0, CRect(0, 0, 300, 120)));
    EXPECT_EQ(t.GetColumn(4), nullptr);
    EXPECT_EQ(t.GetRow(-1), nullptr);
}

TEST(ReportTable, PrecedenceRule) {
    using S = CellStyleSource;
    const struct {
        int rowFirst, columnFirst, mode;
        S expected;
    } cases[] = {
        {1, 0, 7, S::Row},    {0, 1, 7, S::Column}, {5, 0, 1, S::Row},    {0, 0, 0, S::Row},
        {0, 0, 1, S::Column}, {1, 1, 0, S::Row},    {1, 1, 1, S::Column}, {0, 0, 2, S::Stop},
        {1, 1, -1, S::Stop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseCellStyle(c.rowFirst, c.columnFirst, c.mode), c.expected)
            << c.rowFirst << c.columnFirst << c.mode;
}

TEST(ReportTable, CellFontScalesFontSizeAndTakesTheChosenRecord) {
    CReportTable t;
    t.SetRect(CRect(0, 0, 100, 60));
    // Column bold Arial 90; row Times 110; Bold of 7 counts as bold.
    t.AddColumn("c", 100, 0, "Arial", 90, 0, 0, 7, 0, 123, -5, PS_DOT, 1, 0, 99, 0xFF0000);
    t.AddRow("r", 60, 0, "Times New Roman", 110, 1, 0, 0, 1, 42, 42, PS_DOT, 1, 0, 42, 0x00FF00);
    LOGFONT lf;
    ASSERT_TRUE(t.GetCellFont(&lf, 0, 0, CRect(0, 0, 200, 120), 0));
    EXPECT_EQ(lf.lfHeight, 220);
    EXPECT_EQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
    ASSERT_TRUE(t.GetCellFont(&lf, 0, 0, CRect(0, 0, 200, 120), 1));
    EXPECT_EQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, 180);
    EXPECT_FALSE(t.GetCellFont(&lf, 0, 0, CRect(0, 0, 200, 120), 2));
    // A point font of 22 points is about 29 screen pixels.
    LOGFONT twentyTwo;
    twentyTwo.lfHeight = 220;
    EXPECT_EQ(PointFontIndirect(twentyTwo).lfHeight, -29);
}

TEST(ReportTable, GridFillsByPrecedenceAndStopsOnAnUnknownMode) {
    CReportTable t;
    t.SetRect(CRect(0, 0, 100, 40));
    t.AddColumn("", 50, 0, "Arial", 90, 0, 0, 0, 0, 0, 0, PS_NULL, 1, 0, 0, RGB(255, 0, 0));
    t.AddColumn("", 50, 0, "Arial", 90, 0, 0, 0, 0, 0, 0, PS_NULL, 1, 0, 0, RGB(0, 0, 255));
    t.AddRow("", 20, 0, "Arial", 90, 0, 0, 0, 0, 0, 0, PS_NULL, 1, 0, 0, RGB(0, 255, 0));
    t.AddRow("", 20, 1, "Arial", 90, 0, 0, 0, 0, 0, 0, PS_NULL, 1, 0, 0, RGB(255, 255, 0));
    t.SetFramePenStyle(PS_NULL);
    for (int mode : {0, 1, 2}) {
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        CDC dc(&p);
        const bool ok = t.DrawGrid(&dc, CRect(0, 0, 100, 40), mode);
        p.end();
        // Row 1 is style-first in every mode.
        if (mode != 2) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(At(image, 75, 30), QColor(255, 255, 0));
        }
        if (mode == 0) {
            EXPECT_EQ(At(image, 75, 10), QColor(0, 255, 0));
        }
        if (mode == 1) {
            EXPECT_EQ(At(image, 75, 10), QColor(0, 0, 255));
        }
        if (mode == 2) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(At(image, 25, 10), QColor(Qt::white));
        }
    }
}

TEST(ReportTable, FrameIsDrawnUnlessItsPenIsNull) {
    for (int style : {PS_SOLID, PS_NULL}) {
        CReportTable t;
        t.SetRect(CRect(0, 0, 10, 10));
        t.AddColumn("", 10, 0, "Arial", 90, 0, 0, 0, 0, 0, 0, PS_SOLID, 1, 0, 0, RGB(255, 255, 255));
        t.AddRow("", 10, 0, "Arial", 90, 0, 0, 0, 0, 0, 0, PS_SOLID, 1, 0, 0, RGB(255, 255, 255));
        t.SetFramePenStyle(style);
        t.SetFramePenWidth(3);
        t.SetFramePenColor(RGB(0, 0, 0));
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        CDC dc(&p);
        ASSERT_TRUE(t.DrawGrid(&dc, CRect(10, 10, 50, 50), 1));
        p.end();
        EXPECT_EQ(At(image, 11, 30) == QColor(Qt::black), style == PS_SOLID);
        // One row and one column: no separators inside.
        EXPECT_EQ(At(image, 30, 30), QColor(Qt::white));
    }
}

TEST(ReportTable, CellTextIsDrawnInItsCellAndLongTextEndsInAnEllipsis) {
    CReportTable t;
    t.SetRect(CRect(0, 0, 100, 20));
    t.AddColumn("", 100, 0, "Arial", 110, 0, 0, 0, 0, 0, 0, PS_SOLID, 1, 0, 0, RGB(255, 255, 255));
    t.AddRow("", 20, 0, "Arial", 110, 0, 0, 0, 0, 0, 0, PS_SOLID, 1, 0, 0, RGB(255, 255, 255));
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    CDC dc(&p);
    const CRect outer(0, 0, 200, 80);
    ASSERT_TRUE(t.DrawCellText(&dc, 0, 0, QString(60, QLatin1Char('W')), outer, 1, 0, false));
    EXPECT_FALSE(t.DrawCellText(&dc, 0, 1, "x", outer, 1, 0, false));
    EXPECT_FALSE(t.DrawCellText(&dc, 0, 0, "x", outer, 2, 0, false));
    p.end();
    // The ellipsis keeps the text inside the cell, well short of the image's right part.
    int inkRight = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) inkRight = std::max(inkRight, x);
    EXPECT_GT(inkRight, 100);
    EXPECT_LE(inkRight, 200);
}

// A label a little wider than its cell is drawn whole in a smaller font:
// its ink stays in the cell and is shorter than at the full size.
TEST(ReportTable, SlightlyTooWideTextShrinksToItsCell) {
    struct Ink {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    };
    auto draw = [](int cellWidth, Ink* ink) {
        CReportTable t;
        t.SetRect(CRect(0, 0, cellWidth, 40));
        t.AddColumn("", cellWidth, 0, "Arial", 110, 0, 0, 0, 0, 0, 0, PS_SOLID, 1, 0, 0, RGB(255, 255, 255));
        t.AddRow("", 40, 0, "Arial", 110, 0, 0, 0, 0, 0, 0, PS_SOLID, 1, 0, 0, RGB(255, 255, 255));
        QImage image(800, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        CDC dc(&p);
        EXPECT_TRUE(t.DrawCellText(&dc, 0, 0, QStringLiteral("Share of analysis period"), CRect(0, 0, cellWidth, 40), 1, 0, false));
        p.end();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    ink->left = std::min(ink->left, x);
                    ink->right = std::max(ink->right, x);
                    ink->top = std::min(ink->top, y);
                    ink->bottom = std::max(ink->bottom, y);
                }
    };
    Ink full, narrow;
    draw(700, &full);
    const int fullWidth = full.right - full.left + 1;
    ASSERT_GT(fullWidth, 50);
    const int cellWidth = fullWidth * 85 / 100 + 10;  // 5 px inset on either side
    draw(cellWidth, &narrow);
    EXPECT_LE(narrow.right, cellWidth - 5);
    EXPECT_LT(narrow.bottom - narrow.top, full.bottom - full.top);
    EXPECT_GT(narrow.right - narrow.left + 1, fullWidth * 7 / 10);
}

TEST(ReportTable, CellFormats) {
    EXPECT_EQ(CellTextFormat(0), 0x8904u);
    EXPECT_EQ(CellTextFormat(1), 0x8905u);
    EXPECT_EQ(CellTextFormat(2), 0x8906u);
    EXPECT_EQ(CellTextFormat(9), 0x8904u);
}
