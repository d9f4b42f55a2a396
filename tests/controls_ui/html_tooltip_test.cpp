#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "controls/ui/html_tooltip.h"
#include "controls/ui/html_tooltip_placement.h"

using namespace html_tip;

namespace {

const int kBalloon[kSizeCount] = {16, 16, 12, 12, 12, 16, 16, 0, 0};
const QRect kScreen(0, 0, 1000, 800);

struct PlaceCase {
    QPoint point;
    QSize size;
    int direction;
    int finalDirection;
    QPoint origin;
};

}  // namespace

TEST(HtmlTipPlacement, FlipsAndCentresToStayOnTheScreen) {
    const PlaceCase cases[] = {
        {{500, 400}, {100, 50}, 16, 16, {484, 334}},   // above, anchor near the left end
        {{950, 400}, {100, 50}, 16, 17, {866, 334}},   // near the right edge: anchor near the right end
        {{500, 30}, {100, 50}, 16, 0, {484, 30}},      // no room above: below
        {{500, 790}, {100, 50}, 0, 16, {484, 724}},    // no room below: above
        {{500, 400}, {900, 50}, 16, 18, {50, 334}},    // too wide for either end: centred
        {{100, 400}, {990, 50}, 16, 18, {0, 334}},     // centred, then kept inside the left edge
        {{950, 400}, {100, 50}, 32, 48, {834, 384}},   // right of the point has no room: left of it
        {{10, 400}, {100, 50}, 50, 34, {10, 375}},     // left of it has no room: right of it
    };
    for (const PlaceCase& c : cases) {
        const Placement p = PlaceTip(c.point, c.size, c.direction, kBalloon, kScreen);
        ASSERT_TRUE(p.placed);
        EXPECT_EQ(p.direction, c.finalDirection) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(p.origin, c.origin) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(p.origin + p.anchor, c.point);
    }
    EXPECT_FALSE(PlaceTip({5, 5}, {10, 10}, 19, kBalloon, kScreen).placed);
    EXPECT_FALSE(PlaceTip({5, 5}, {10, 10}, 64, kBalloon, kScreen).placed);
}

TEST(HtmlTipPlacement, EveryPointOfTheScreenKeepsTheTipInside) {
    for (int direction : {0, 1, 2, 16, 17, 18, 32, 33, 34, 48, 49, 50}) {
        for (int x = 0; x < 1000; x += 37) {
            for (int y = 0; y < 800; y += 41) {
                const Placement p = PlaceTip({x, y}, {180, 60}, direction, kBalloon, kScreen);
                const QRect window(p.origin, p.size);
                ASSERT_TRUE(kScreen.contains(window)) << direction << " at " << x << "," << y;
            }
        }
    }
}

class HtmlTip : public ::testing::Test {
protected:
    void SetUp() override {
        tip.Create(nullptr, true);
        tip.SetScreenBounds(QRect(0, 0, 1200, 900));
        tip.SetCursorSource([this] { return cursor; });
        tip.m_rcHot = QRect(300, 300, 60, 20);
    }
    void ShowAtInside() {
        cursor = QPoint(310, 305);
        tip.ShowAt(QStringLiteral("<b>SpO2</b> 94 %"), cursor);
    }
    QPoint cursor;
    CHtmlToolTip tip;
};

TEST_F(HtmlTip, WithoutFadingItShowsAndHidesAtOnce) {
    tip.SetTransparency(20);
    ShowAtInside();
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerShow), 500);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.Transparency(), 20);
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerHide), 5000);
    EXPECT_FALSE(tip.IsTimerActive(CHtmlToolTip::kTimerShow));

    // Anchored at the middle of the hot rectangle's top edge.
    const Placement& p = tip.LastPlacement();
    EXPECT_EQ(p.origin + p.anchor, QPoint(330, 300));
    EXPECT_EQ(tip.pos(), p.origin);

    tip.ShowAt(QString(), QPoint(311, 305));  // one pixel inside the hot rectangle
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    tip.ShowAt(QString(), QPoint(100, 100));  // out of it: hiding, without fading at once
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(tip.isVisible());
    for (int id = CHtmlToolTip::kTimerShow; id <= CHtmlToolTip::kTimerFadeOut; ++id) EXPECT_FALSE(tip.IsTimerActive(id));
}

TEST_F(HtmlTip, FadesInToItsTransparencyAndOutToNothing) {
    tip.SetTransparency(30);
    tip.SetDelayTime(CHtmlToolTip::kDelayFadeIn, 40);
    tip.SetDelayTime(CHtmlToolTip::kDelayFadeOut, 25);
    ShowAtInside();
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kFadingIn);
    EXPECT_EQ(tip.Transparency(), 100);
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerFadeIn), 40);
    std::vector<int> seen;
    while (tip.IsTimerActive(CHtmlToolTip::kTimerFadeIn)) {
        tip.OnTimer(CHtmlToolTip::kTimerFadeIn);
        seen.push_back(tip.Transparency());
    }
    EXPECT_EQ(seen, (std::vector<int>{80, 60, 40, 30}));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_TRUE(tip.IsTimerActive(CHtmlToolTip::kTimerHide));

    tip.OnTimer(CHtmlToolTip::kTimerHide);  // auto-hide
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kFadingOut);
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerFadeOut), 25);
    seen.clear();
    while (tip.IsTimerActive(CHtmlToolTip::kTimerFadeOut)) {
        tip.OnTimer(CHtmlToolTip::kTimerFadeOut);
        seen.push_back(tip.Transparency());
    }
    EXPECT_EQ(seen, (std::vector<int>{50, 70, 90, 100}));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(HtmlTip, APointerThatMovedBeforeTheDelayShowsNothing) {
    ShowAtInside();
    cursor = QPoint(320, 305);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(HtmlTip, AnEmptyTextShowsNothing) {
    cursor = QPoint(310, 305);
    tip.ShowAt(QString(), cursor);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    tip.ShowAt(QStringLiteral("<b></b>"), QPoint(311, 305));
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    cursor = QPoint(311, 305);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(HtmlTip, ValueTipsStayUntilThePointerLeavesTheValue) {
    tip.ApplyValueTipSettings();
    ShowAtInside();
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerShow), 50);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_EQ(tip.Transparency(), 20);
    EXPECT_FALSE(tip.IsTimerActive(CHtmlToolTip::kTimerHide));  // no auto-hide
    EXPECT_EQ(tip.GetSize(kMarginX), 5);
    EXPECT_EQ(tip.GetSize(kAnchorHeight), 16);
    tip.ShowTip(QStringLiteral("x"), tip.m_rcHot, QPoint(340, 310));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    tip.ShowTip(QStringLiteral("x"), QRect(), QPoint(340, 311));  // after a scroll: no value rectangle
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
}

// A value tip that is up takes a new value at once, at the same pointer
// position (the view paged) or a new one inside the value's area.
TEST_F(HtmlTip, AShownValueTipTakesTheNewValue) {
    tip.ApplyValueTipSettings();
    ShowAtInside();
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    tip.ShowAt(QStringLiteral("<b>SpO2</b> 88 %"), cursor);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_EQ(tip.NextTool().text, QStringLiteral("<b>SpO2</b> 88 %"));
    tip.ShowAt(QStringLiteral("<b>SpO2</b> 90 %"), cursor + QPoint(1, 0));
    EXPECT_EQ(tip.NextTool().text, QStringLiteral("<b>SpO2</b> 90 %"));
    EXPECT_TRUE(tip.isVisible());
}

TEST_F(HtmlTip, HideAndDestroyStopTheTimers) {
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerRepaint), 100);
    ShowAtInside();
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    tip.HideTip();
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(tip.IsTimerActive(CHtmlToolTip::kTimerRepaint));
    tip.SetDelayTime(CHtmlToolTip::kDelayRepaint, 0);
    EXPECT_FALSE(tip.IsTimerActive(CHtmlToolTip::kTimerRepaint));
    tip.SetDelayTime(CHtmlToolTip::kDelayRepaint, 80);
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerRepaint), 80);
    tip.DestroyTip();
    EXPECT_FALSE(tip.IsTimerActive(CHtmlToolTip::kTimerRepaint));
}

TEST_F(HtmlTip, RendersTextBodyAnchorAndShadowOverTheBackground) {
    tip.ApplyValueTipSettings();
    tip.m_rcHot = QRect(200, 200, 80, 20);
    cursor = QPoint(240, 210);
    tip.ShowTip(QString::fromUtf8("<b>SpO2</b> <font color=#cc0000>91 %</font>\n脉率 <b>64</b> bpm\n"
                                  "<table border=1 cellpadding=2><tr><td>AHI</td><td>18.9</td></tr></table>"),
                tip.m_rcHot, cursor);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    QImage background(tip.size(), QImage::Format_RGB32);
    background.fill(qRgb(90, 140, 200));
    const QImage shot = tip.RenderOver(background);
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral(VANTORIX_BINARY_DIR "/html_tooltip.png"));

    const Placement& p = tip.LastPlacement();
    // Below the anchor the body is light; the desktop shows around the corners.
    const QPoint inBody = p.anchor + QPoint(0, p.anchor.y() == 0 ? 24 : -24);
    const QRgb body = shot.pixel(inBody);
    EXPECT_GT(qRed(body), 180);
    EXPECT_EQ(shot.pixel(shot.width() - 1, 0), background.pixel(0, 0));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 60) ++dark;
    EXPECT_GT(dark, 20);  // the text

    // The window paints the same body (the compositor puts it over the desktop).
    const QImage window = tip.grab().toImage();
    ASSERT_EQ(window.size(), tip.size());
    EXPECT_GT(qAlpha(window.pixel(inBody)), 150);  // 20 % transparent
    EXPECT_EQ(qAlpha(window.pixel(window.width() - 1, 0)), 0);
}

TEST_F(HtmlTip, AShowAskedForWhileFadingOutWaitsForTheFade) {
    tip.SetDelayTime(CHtmlToolTip::kDelayFadeOut, 25);
    ShowAtInside();
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    tip.OnTimer(CHtmlToolTip::kTimerHide);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kFadingOut);
    HtmlToolInfo next;
    next.mask = HtmlToolInfo::kTransparency;
    next.transparency = 40;
    tip.ScheduleShow(next, true, 1);
    EXPECT_TRUE(tip.IsShowPending());
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kFadingOut);
    while (tip.IsTimerActive(CHtmlToolTip::kTimerFadeOut)) tip.OnTimer(CHtmlToolTip::kTimerFadeOut);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
    EXPECT_FALSE(tip.IsShowPending());
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerShow), 500);  // the delayed show starts now
    cursor = QPoint(0, 0);  // mode 1 uses the last position, not the pointer
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    EXPECT_EQ(tip.Transparency(), 40);
}

TEST_F(HtmlTip, AnOwnersRectangleIsTakenToTheScreen) {
    QWidget owner;
    owner.setGeometry(250, 260, 200, 100);
    owner.show();
    const QRect inOwner(10, 20, 60, 20);
    const QPoint pointer = owner.mapToGlobal(QPoint(15, 25));
    tip.ShowTip(&owner, QStringLiteral("v"), inOwner, pointer);
    EXPECT_EQ(tip.m_rcHot, QRect(owner.mapToGlobal(inOwner.topLeft()), inOwner.size()));
    EXPECT_EQ(tip.TimerInterval(CHtmlToolTip::kTimerShow), 500);
}

// The hand cursor appears over the link itself, wherever the body sits in
// the window, and not beside it.
TEST_F(HtmlTip, TheHandCursorIsOverTheLink) {
    tip.m_rcHot = QRect(400, 400, 80, 20);
    cursor = QPoint(440, 410);
    tip.ShowTip(QStringLiteral("<a href=\"https://example.org/\">linklinklinklink</a>"), tip.m_rcHot, cursor);
    tip.OnTimer(CHtmlToolTip::kTimerShow);
    ASSERT_EQ(tip.GetState(), CHtmlToolTip::kShown);
    QImage background(tip.size(), QImage::Format_RGB32);
    background.fill(Qt::white);
    const QImage shot = tip.RenderOver(background);
    // The link's ink: its text is the only dark or saturated blue there is.
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() - c.red() > 80 && c.blue() - c.green() > 40) ink |= QRect(x, y, 1, 1);
        }
    ASSERT_GT(ink.width(), 30);
    ASSERT_GT(ink.height(), 4);
    auto shapeAt = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, tip.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&tip, &move);
        return tip.cursor().shape();
    };
    const Qt::CursorShape hand = tip.Drawer().HandCursor().shape();
    ASSERT_NE(hand, Qt::ArrowCursor);
    for (const QPoint at : {ink.topLeft() + QPoint(1, 1), ink.center(), ink.bottomRight() - QPoint(1, 1)})
        EXPECT_EQ(shapeAt(at), hand) << at.x() << "," << at.y();
    EXPECT_EQ(shapeAt(QPoint(ink.right() + 12, ink.center().y())), Qt::ArrowCursor);
    EXPECT_EQ(shapeAt(QPoint(ink.center().x(), ink.bottom() + 12)), Qt::ArrowCursor);
}
