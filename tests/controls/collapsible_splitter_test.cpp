#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "controls/splitter_zones.h"
#include "controls/ui/collapsible_splitter.h"

TEST(SplitterZones, ButtonSpansTheMiddleOfTheBar) {
    EXPECT_EQ(SplitterButtonRect(QRect(0, 0, 200, 8), true), QRect(76, 0, 48, 8));
    EXPECT_EQ(SplitterButtonRect(QRect(10, 5, 100, 6), true), QRect(48, 5, 24, 6));
    EXPECT_EQ(SplitterButtonRect(QRect(0, 0, 8, 300), false), QRect(0, 144, 8, 12));
}

TEST(SplitterZones, ThirdsGiveTheRequestCodes) {
    const QRect button(76, 0, 48, 8);  // thirds at 92 and 108
    struct Case { int x; int zone; int code; } cases[] = {
        {75, kZoneNone, 0}, {76, kZoneFirst, 3}, {91, kZoneFirst, 3},
        {92, kZoneMiddle, 2},  // the first third's right boundary
        {100, kZoneMiddle, 2}, {108, kZoneMiddle, 2}, {109, kZoneLast, 1},
        {123, kZoneLast, 1}, {124, kZoneNone, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitterZoneAt(button, c.x), c.zone) << c.x;
        EXPECT_EQ(SplitterRequestCode(SplitterZoneAt(button, c.x)), c.code) << c.x;
    }
    EXPECT_EQ(SplitterZoneAt(QRect(), 0), kZoneNone);
}

namespace {
struct SplitterWindow {
    SplitterWindow() : splitter(Qt::Vertical) {
        splitter.addWidget(new QLabel("top"));
        splitter.addWidget(new QLabel("bottom"));
        splitter.resize(200, 200);
        splitter.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    }
    QWidget* Bar() { return splitter.handle(1); }
    CCollapsibleSplitter splitter;
};
}  // namespace

TEST(CollapsibleSplitter, ClickOnAThirdSendsItsCode) {
    SplitterWindow w;
    QWidget* bar = w.Bar();
    ASSERT_EQ(bar->width(), 200);
    QSignalSpy spy(&w.splitter, &CCollapsibleSplitter::Request);
    const QRect button = SplitterButtonRect(bar->rect(), true);
    const int y = bar->height() / 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(button.left() + 2, y));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(SplitterFirstBoundary(button), y));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(button.right() - 1, y));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, y));  // bar, not button
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 1);
}

TEST(CollapsibleSplitter, HiddenButtonSendsNothingAndTracksNoHover) {
    SplitterWindow w;
    w.splitter.HideButton(true);
    QSignalSpy spy(&w.splitter, &CCollapsibleSplitter::Request);
    QWidget* bar = w.Bar();
    const QPoint mid(bar->width() / 2, bar->height() / 2);
    QTest::mouseMove(bar, mid);
    QTest::mouseClick(bar, Qt::LeftButton, {}, mid);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(w.splitter.HotZone(), -1);
    EXPECT_FALSE(w.splitter.HoverTimerRunning());
}

TEST(CollapsibleSplitter, HoverMarksTheZoneUntilThePointerLeaves) {
    SplitterWindow w;
    auto* bar = w.splitter.handle(1);
    const QRect button = SplitterButtonRect(bar->rect(), true);
    QTest::mouseMove(bar, QPoint(button.right() - 1, bar->height() / 2));
    EXPECT_EQ(w.splitter.HotZone(), kZoneLast);
    EXPECT_TRUE(w.splitter.HoverTimerRunning());
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
    // Still inside: the tick changes nothing.
    w.splitter.OnHoverCheck(bar, QPoint(button.left() + 1, 2));
    EXPECT_TRUE(w.splitter.HoverTimerRunning());
    // Outside: the hot zone and the timer end.
    w.splitter.OnHoverCheck(bar, QPoint(2, 2));
    EXPECT_EQ(w.splitter.HotZone(), -1);
    EXPECT_FALSE(w.splitter.HoverTimerRunning());
}

TEST(CollapsibleSplitter, BarShowsTheButtonWithItsFrameAndArrows) {
    SplitterWindow w;
    QWidget* bar = w.Bar();
    const QImage img = bar->grab().toImage();
    const QRect button = SplitterButtonRect(bar->rect(), true);
    EXPECT_EQ(img.pixelColor(button.left(), 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(SplitterFirstBoundary(button), bar->height() / 2), QColor(Qt::black));
    EXPECT_NE(img.pixelColor(button.left() - 3, bar->height() / 2), QColor(Qt::black));
    const QColor arrow(0x31, 0x6A, 0xC5);
    bool sawArrow = false;
    for (int x = button.left(); x < button.left() + button.width() / 3; ++x)
        for (int y = 0; y < img.height(); ++y) sawArrow |= img.pixelColor(x, y) == arrow;
    EXPECT_TRUE(sawArrow);
}
