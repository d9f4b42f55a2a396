#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "platform/gdi/dc.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

struct Page {
    QImage image;
    QPainter painter;
    CDC dc{nullptr};
    Page(int w, int h) : image(w, h, QImage::Format_RGB32) {
        image.fill(Qt::white);
        painter.begin(&image);
        dc = CDC(&painter);
    }
    QRect Ink() {
        painter.end();
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160) r |= QRect(x, y, 1, 1);
        return r;
    }
};

LOGFONT Font(int height, const char* face = "Arial", int escapement = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfFaceName = QString::fromUtf8(face);
    return lf;
}

}  // namespace

TEST(GdiCanvas, SelectionReturnsThePreviousObjects) {
    Page page(10, 10);
    const LOGFONT stock = page.dc.GetCurrentFont();
    EXPECT_GT(stock.lfHeight, 0);
    const LOGFONT old = page.dc.SelectFont(Font(-20));
    EXPECT_EQ(old, stock);
    EXPECT_EQ(page.dc.SelectFont(old).lfHeight, -20);
    const LOGPEN pen = MakePen(PS_DOT, 1, RGB(1, 2, 3));
    page.dc.SelectPen(pen);
    EXPECT_EQ(page.dc.SelectPen(MakePen(PS_SOLID, 1, 0)), pen);
    EXPECT_EQ(page.dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(page.dc.SetTextAlign(TA_BASELINE), static_cast<unsigned>(TA_LEFT | TA_TOP));
}

TEST(GdiCanvas, MetricsFollowTheFontHeight) {
    Page page(10, 10);
    page.dc.SelectFont(Font(-40));
    const TEXTMETRIC em = page.dc.GetTextMetrics();
    page.dc.SelectFont(Font(40));
    const TEXTMETRIC cell = page.dc.GetTextMetrics();
    // A negative height is the character height, so the cell is taller; a positive one is the cell.
    EXPECT_GT(em.tmHeight, 40);
    EXPECT_NEAR(cell.tmHeight, 40, 2);
    EXPECT_EQ(cell.tmAscent + cell.tmDescent, cell.tmHeight);
    page.dc.SelectFont(Font(-40));
    const int narrow = page.dc.GetTextExtent("Wide text").width();
    page.dc.SelectFont(Font(-80));
    EXPECT_NEAR(page.dc.GetTextExtent("Wide text").width(), 2 * narrow, 3);
}

TEST(GdiCanvas, DrawTextPlacesSingleLinesByFlags) {
    Page page(400, 100);
    page.dc.SelectFont(Font(-20));
    const QRect box(0, 0, 400, 100);
    const int w = page.dc.GetTextExtent("Sleep").width();
    const TEXTMETRIC tm = page.dc.GetTextMetrics();
    const struct {
        unsigned format;
        int x, top;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, 0, 0},
        {DT_CENTER | DT_SINGLELINE, (400 - w) / 2, 0},
        {DT_RIGHT | DT_SINGLELINE | DT_BOTTOM, 400 - w, 100 - tm.tmHeight},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, (400 - w) / 2, (100 - tm.tmHeight) / 2},
        // Vertical centring needs a single line.
        {DT_CENTER | DT_VCENTER, (400 - w) / 2, 0},
    };
    for (const auto& c : cases) {
        const DrawTextLayout l = page.dc.LayoutDrawText("Sleep", box, c.format);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].x, c.x) << std::hex << c.format;
        EXPECT_EQ(l.lines[0].baseline, c.top + tm.tmAscent) << c.format;
    }
}

TEST(GdiCanvas, DrawTextWrapsElidesAndStripsPrefixes) {
    Page page(200, 200);
    page.dc.SelectFont(Font(-16));
    const QRect narrow(0, 0, page.dc.GetTextExtent("apnea index").width() + 2, 200);
    DrawTextLayout l = page.dc.LayoutDrawText("apnea index apnea index", narrow, DT_WORDBREAK);
    EXPECT_EQ(l.lines.size(), 2u);
    l = page.dc.LayoutDrawText("first\r\nsecond", narrow, 0);
    EXPECT_EQ(l.lines.size(), 2u);
    l = page.dc.LayoutDrawText("first\r\nsecond", narrow, DT_SINGLELINE);
    EXPECT_EQ(l.lines.size(), 1u);
    l = page.dc.LayoutDrawText("averyveryverylongwordwithoutspaces", QRect(0, 0, 60, 200), DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_GT(l.lines.size(), 1u);
    for (const DrawTextLine& line : l.lines) EXPECT_LE(line.width, 60);
    l = page.dc.LayoutDrawText("a long caption that does not fit", QRect(0, 0, 60, 20), DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_TRUE(l.lines[0].text.endsWith(QStringLiteral("…")));
    EXPECT_LE(l.lines[0].width, 60);
    EXPECT_EQ(page.dc.LayoutDrawText("&File && more", narrow, DT_SINGLELINE).lines[0].text, "File & more");
    EXPECT_EQ(page.dc.LayoutDrawText("&File", narrow, DT_SINGLELINE | DT_NOPREFIX).lines[0].text, "&File");
    QRect calc(10, 10, 500, 10);
    const int h = page.dc.DrawText("two\nlines", &calc, DT_CALCRECT);
    EXPECT_EQ(calc.height(), h);
    EXPECT_EQ(h, 2 * page.dc.GetTextMetrics().tmHeight);
}

TEST(GdiCanvas, DrawTextClipsUnlessNoClip) {
    for (unsigned extra : {0u, static_cast<unsigned>(DT_NOCLIP)}) {
        Page page(300, 60);
        page.dc.SelectFont(Font(-30));
        page.dc.SetBkMode(TRANSPARENT);
        QRect box(0, 0, 40, 60);
        page.dc.DrawText("WWWWWW", &box, DT_LEFT | DT_SINGLELINE | extra);
        const QRect ink = page.Ink();
        EXPECT_EQ(ink.right() < 40, extra == 0) << extra;
    }
}

TEST(GdiCanvas, TextOutAlignmentAndEscapement) {
    Page base(300, 300);
    base.dc.SelectFont(Font(-30));
    base.dc.SetBkMode(TRANSPARENT);
    base.dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    base.dc.TextOut(150, 100, "Hb");
    const QRect ink = base.Ink();
    EXPECT_LE(ink.bottom(), 101);  // above the baseline ("H" and "b" have no descender)
    EXPECT_NEAR(ink.center().x(), 150, 3);
    Page down(300, 300);
    down.dc.SelectFont(Font(-30, "Arial", -900));
    down.dc.SetBkMode(TRANSPARENT);
    down.dc.TextOut(150, 20, "Respiration");
    const QRect v = down.Ink();
    // Running down the page from the point, to its left.
    EXPECT_GT(v.height(), 3 * v.width());
    EXPECT_GE(v.top(), 18);
    EXPECT_LE(v.right(), 151);
}

TEST(GdiCanvas, ChineseTextHasGlyphs) {
    Page page(200, 60);
    page.dc.SelectFont(Font(-30, "宋体"));
    page.dc.SetBkMode(TRANSPARENT);
    const int width = page.dc.GetTextExtent(QStringLiteral("病人信息")).width();
    EXPECT_GT(width, 60);
    page.dc.TextOut(0, 0, QStringLiteral("病人信息"));
    EXPECT_FALSE(page.Ink().isEmpty());
}

TEST(GdiCanvas, ShapesPensAndBrushes) {
    Page page(100, 100);
    page.dc.SelectPen(MakePen(PS_NULL, 1, 0));
    page.dc.SelectBrush(SolidBrush(RGB(255, 0, 0)));
    page.dc.Rectangle(10, 10, 30, 30);
    page.dc.SelectBrush(HollowBrush());
    page.dc.SelectPen(MakePen(PS_SOLID, 1, RGB(0, 0, 255)));
    page.dc.Rectangle(40, 40, 60, 60);
    page.dc.SelectBrush(LOGBRUSH{BS_HATCHED, RGB(0, 0, 0), HS_CROSS});
    page.dc.Rectangle(70, 70, 90, 90);
    page.painter.end();
    EXPECT_EQ(page.image.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(page.image.pixelColor(29, 29), QColor(255, 0, 0));
    EXPECT_EQ(page.image.pixelColor(30, 30), QColor(Qt::white));  // right and bottom exclusive
    EXPECT_EQ(page.image.pixelColor(40, 50), QColor(0, 0, 255));
    EXPECT_EQ(page.image.pixelColor(50, 50), QColor(Qt::white));  // hollow
    int dark = 0;
    for (int x = 72; x < 88; ++x) dark += qGray(page.image.pixel(x, 80)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_LT(dark, 16);
}

TEST(GdiCanvas, PieRunsCounterClockwiseFromTheFirstRadial) {
    Page page(100, 100);
    page.dc.SelectPen(MakePen(PS_NULL, 1, 0));
    page.dc.SelectBrush(SolidBrush(RGB(0, 0, 0)));
    // From twelve o'clock to nine o'clock: the top-left quarter.
    page.dc.Pie(0, 0, 100, 100, 50, 0, 0, 50);
    page.painter.end();
    EXPECT_EQ(page.image.pixelColor(25, 25), QColor(Qt::black));
    EXPECT_EQ(page.image.pixelColor(75, 25), QColor(Qt::white));
    EXPECT_EQ(page.image.pixelColor(25, 75), QColor(Qt::white));
}

TEST(GdiCanvas, PathsStrokeOnlyTheOutline) {
    Page page(60, 60);
    page.dc.SelectPen(MakePen(PS_SOLID, 3, RGB(0, 0, 0)));
    page.dc.SelectBrush(SolidBrush(RGB(255, 0, 0)));
    page.dc.BeginPath();
    page.dc.Rectangle(10, 10, 50, 50);
    page.dc.EndPath();
    page.dc.StrokePath();
    page.painter.end();
    EXPECT_EQ(page.image.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_EQ(page.image.pixelColor(10, 30), QColor(Qt::black));
}

TEST(GdiCanvas, GradientStringsAndTransforms) {
    Page page(200, 100);
    page.dc.FillPresetBlend(QRectF(0, 0, 200, 20), {QColor(0, 0, 0), QColor(255, 255, 255)}, {0.0, 1.0}, false);
    page.dc.TranslateTransform(100, 0);
    page.dc.ResetTransform();
    StringFormat f;
    f.alignment = StringFormat::Center;
    f.flags = StringFormat::DirectionVertical;
    QFont font = FontFromLogFont(Font(-14));
    const QSizeF s = page.dc.MeasureString("Event", font, QRectF(0, 0, 30, 80), f);
    EXPECT_GT(s.height(), s.width());  // vertical text is taller than wide
    page.dc.DrawString("Event", font, QRectF(150, 20, 30, 80), f, Qt::black);
    f.flags = StringFormat::NoWrap;
    f.trimming = StringFormat::TrimEllipsisWord;
    page.dc.DrawString("obstructive sleep apnea", font, QRectF(0, 40, 60, 20), f, Qt::black);
    page.painter.end();
    EXPECT_LT(qGray(page.image.pixel(2, 10)), 40);
    EXPECT_GT(qGray(page.image.pixel(197, 10)), 215);
    bool inkInVertical = false;
    for (int y = 20; y < 100; ++y)
        for (int x = 150; x < 180; ++x) inkInVertical |= qGray(page.image.pixel(x, y)) < 128;
    EXPECT_TRUE(inkInVertical);
}

TEST(GdiCanvas, SameCallsDrawOnAPdf) {
    vtest::TempDir dir;
    QPdfWriter pdf(dir.file("canvas.pdf"));
    pdf.setResolution(600);
    QPainter painter(&pdf);
    CDC dc(&painter);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    dc.SelectFont(Font(-100, "Times New Roman"));
    QRect box(0, 0, 2000, 300);
    EXPECT_GT(dc.DrawText("Sleep report", &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER), 0);
    dc.Rectangle(0, 400, 2000, 800);
    painter.end();
    EXPECT_GT(QFileInfo(dir.file("canvas.pdf")).size(), 500);
}
