#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "app/draw_text_spo2.h"
#include "platform/gdi/dc.h"

namespace {

// The columns and rows that hold ink (a pixel darker than the white paper).
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool Any() const { return left >= 0; }
};
Ink InkIn(const QImage& img, const QRect& area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(img.pixel(x, y)) > 128) continue;
            if (!ink.Any()) ink = {x, x, y, y};
            ink.left = qMin(ink.left, x);
            ink.right = qMax(ink.right, x);
            ink.top = qMin(ink.top, y);
            ink.bottom = qMax(ink.bottom, y);
        }
    return ink;
}

LOGFONT Font(int tenths) {
    LOGFONT lf;
    lf.lfHeight = tenths;
    lf.lfFaceName = QStringLiteral("Liberation Sans");
    return lf;
}

struct Paper {
    Paper() : img(400, 120, QImage::Format_RGB32) {
        img.fill(Qt::white);
        painter.begin(&img);
    }
    QImage& Done() {
        painter.end();
        return img;
    }
    QImage img;
    QPainter painter;
    platform::CDC dc{&painter};
};

}  // namespace

TEST(SubscriptText, HeightRule) {
    EXPECT_EQ(SubscriptHeight(120, false), 84);
    EXPECT_EQ(SubscriptHeight(120, true), 75);
    EXPECT_EQ(SubscriptHeight(-16, false), -11);
    EXPECT_EQ(SubscriptPosition(10, 20, 5, 30, 18, false, false), QPoint(45, 26));
    EXPECT_EQ(SubscriptPosition(10, 20, 5, 30, 18, false, true), QPoint(45, 12));
    EXPECT_EQ(SubscriptPosition(10, 20, 5, 30, 18, true, false), QPoint(12, 50));
    LOGFONT v;
    v.lfEscapement = v.lfOrientation = -900;
    EXPECT_TRUE(IsVerticalLogFont(v));
    v.lfOrientation = 0;
    EXPECT_FALSE(IsVerticalLogFont(v));
}

TEST(SubscriptText, AloneTheTwoFollowsSpOLowered) {
    for (int tenths : {100, 240}) {
        Paper paper;
        const QFont main = PointFontFromLogFont(Font(tenths), &paper.img);
        const QFontMetrics fm(main, &paper.img);
        const QSize r = DrawTextSpO2(&paper.dc, "SpO2", 10, 10, Font(tenths), Qt::black, false);
        const QImage& img = paper.Done();
        const int wS = fm.horizontalAdvance("SpO");
        const int hS = fm.height();
        LOGFONT sub = Font(SubscriptHeight(tenths, false));
        const QFontMetrics fs(PointFontFromLogFont(sub, &img), &img);
        EXPECT_EQ(r.width(), 10 + wS + fs.horizontalAdvance("2")) << tenths;
        EXPECT_EQ(r.height(), hS / 2 + fs.height() - 3) << tenths;
        // "S" has no descender: its bottom is the main baseline.
        const Ink s = InkIn(img, QRect(0, 0, 10 + fm.horizontalAdvance("S"), img.height()));
        const Ink two = InkIn(img, QRect(10 + wS, 0, 100, img.height()));
        ASSERT_TRUE(s.Any() && two.Any()) << tenths;
        EXPECT_LT(s.left, 10 + 3);
        // Lowered by a third of the main height and smaller than the main letters.
        EXPECT_NEAR(two.bottom - s.bottom, hS / 3 - (fm.ascent() - fs.ascent()), 2) << tenths;
        EXPECT_LT(two.bottom - two.top, s.bottom - s.top) << tenths;
    }
}

TEST(SubscriptText, WordsBeforeAndAfterUseTheMainFont) {
    Paper withWords;
    const QSize r = DrawTextSpO2(&withWords.dc, "Mean SpO2 low", 10, 10, Font(120), Qt::black, false);
    const QFontMetrics fm(PointFontFromLogFont(Font(120), &withWords.img), &withWords.img);
    const QImage& img = withWords.Done();
    const int w0 = fm.horizontalAdvance("Mean ");
    // The result is where the rest starts: past the head, "SpO" and the "2".
    EXPECT_GT(r.width(), 10 + w0 + fm.horizontalAdvance("SpO"));
    const Ink head = InkIn(img, QRect(10, 0, w0 - 2, img.height()));
    const Ink rest = InkIn(img, QRect(r.width(), 0, img.width() - r.width(), img.height()));
    ASSERT_TRUE(head.Any() && rest.Any());
    // "low" sits on the same line as "Mean".
    EXPECT_EQ(rest.bottom, head.bottom);
    EXPECT_LE(rest.right - r.width(), fm.horizontalAdvance(" low") + 1);
}

TEST(SubscriptText, OnlyTheFirstSpO2GetsTheSubscript) {
    Paper twice, plain;
    const QSize r = DrawTextSpO2(&twice.dc, "SpO2/SpO2", 10, 10, Font(120), Qt::black, false);
    const QImage& a = twice.Done();
    // The rest "/SpO2" is drawn in one piece, as plain text would be.
    platform::CDC dc(&plain.painter);
    plain.painter.setFont(PointFontFromLogFont(Font(120), &plain.img));
    plain.painter.setPen(Qt::black);
    TextOut(&plain.painter, r.width(), 10, "/SpO2");
    const QImage& b = plain.Done();
    const QRect restArea(r.width(), 0, a.width() - r.width(), a.height());
    EXPECT_EQ(a.copy(restArea), b.copy(restArea));
}

TEST(SubscriptText, TextWithoutSpO2IsOnePiece) {
    Paper paper;
    const QFontMetrics fm(PointFontFromLogFont(Font(120), &paper.img), &paper.img);
    const QSize r = DrawTextSpO2(&paper.dc, "Pulse", 5, 5, Font(120), Qt::black, false);
    EXPECT_EQ(r, QSize(fm.horizontalAdvance("Pulse"), fm.height()));
    Paper box;
    const QSize rb = DrawTextSpO2InBox(&box.dc, "Pulse", QRect(0, 0, 200, 40), Font(120),
                                       DT_CENTER | DT_SINGLELINE | DT_VCENTER, Qt::black, false);
    EXPECT_EQ(rb, r);
    const Ink ink = InkIn(box.Done(), QRect(0, 0, 200, 40));
    ASSERT_TRUE(ink.Any());
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 4);
}

TEST(SubscriptText, WithFontUsesTheFontsOwnHeight) {
    Paper paper;
    QFont font("Liberation Sans");
    font.setPixelSize(30);
    const QSize r = DrawTextSpO2WithFont(&paper.dc, "SpO2", 0, 0, font, Qt::black, false);
    QFont sub("Liberation Sans");
    sub.setPixelSize(21);
    const QFontMetrics fm(font, &paper.img), fs(sub, &paper.img);
    EXPECT_EQ(r.width(), fm.horizontalAdvance("SpO") + fs.horizontalAdvance("2"));
    EXPECT_EQ(r.height(), fm.height() / 2 + fs.height() - 3);
}

TEST(SubscriptText, InBoxCentredPiecesJoinUp) {
    Paper paper;
    const QRect box(0, 0, 300, 60);
    const QSize r = DrawTextSpO2InBox(&paper.dc, "Min SpO2 %", box, Font(120),
                                      DT_CENTER | DT_SINGLELINE | DT_VCENTER, Qt::black, false);
    const QImage& img = paper.Done();
    const Ink all = InkIn(img, box);
    ASSERT_TRUE(all.Any());
    // Centred as a whole, and the rest starts at the returned x.
    EXPECT_NEAR((all.left + all.right) / 2, 150, 6);
    EXPECT_GT(r.width(), 150);
    EXPECT_LT(r.width(), all.right);
    // A head wider than the box draws nothing more.
    Paper narrow;
    EXPECT_EQ(DrawTextSpO2InBox(&narrow.dc, "A very long heading SpO2", QRect(0, 0, 30, 20), Font(120),
                                DT_SINGLELINE, Qt::black, false),
              QSize(0, 0));
}

TEST(SubscriptText, PainterVariantLowersTheTwo) {
    Paper paper;
    QFont font("Liberation Sans");
    font.setPixelSize(24);
    DrawTextSpO2Gdiplus(&paper.painter, "SpO2", font, QRectF(10, 10, 300, 60), Qt::AlignLeft, Qt::black);
    const QImage& img = paper.Done();
    const QFontMetrics fm(font, &img);
    const int wh = fm.horizontalAdvance("SpO");
    const Ink spo = InkIn(img, QRect(0, 0, 10 + fm.horizontalAdvance("S"), img.height()));
    const Ink two = InkIn(img, QRect(10 + wh, 0, 100, img.height()));
    ASSERT_TRUE(spo.Any() && two.Any());
    EXPECT_GT(two.bottom, spo.bottom);
    EXPECT_GE(two.top, spo.top + fm.height() / 2 - fm.ascent() / 3);
}

// A font turned a quarter turn clockwise reads downward from its point: the
// "2" follows "SpO" down the line, and the text stays on its line.
TEST(SubscriptText, WithFontTurnedReadsDownward) {
    QImage img(120, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    platform::CDC dc(&painter);
    QFont font("Liberation Sans");
    font.setPixelSize(30);
    const QSize r = DrawTextSpO2WithFont(&dc, "SpO2", 60, 20, font, Qt::black, false, -900);
    painter.end();
    const QFontMetrics fm(font, &img);
    const Ink all = InkIn(img, img.rect());
    ASSERT_TRUE(all.Any());
    EXPECT_GT(all.bottom - all.top, 2 * (all.right - all.left));
    EXPECT_LE(all.right, 61);                     // the glyphs' tops face right, at the point
    EXPECT_GE(all.top, 19);
    const int spo = fm.horizontalAdvance("SpO");
    const Ink two = InkIn(img, QRect(0, 20 + spo + 1, 120, 300 - 21 - spo));
    ASSERT_TRUE(two.Any());                       // the "2" below "SpO"
    EXPECT_LT(two.right, all.right);              // lowered: toward the foot of the turned line
    EXPECT_GT(r.width(), 0);
}
