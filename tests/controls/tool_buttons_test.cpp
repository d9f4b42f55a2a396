#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "controls/tool_button_colors.h"
#include "controls/ui/auto_repeat_flat_button.h"
#include "controls/ui/auto_repeat_tool_button.h"
#include "controls/ui/gui_tool_button.h"
#include "platform/ui/control_id.h"

TEST(ToolButtonColours, Formulas) {
    EXPECT_EQ(HotFaceColor(RGB(0xF0, 0xF0, 0xF0)), RGB(241, 241, 241));  // (240 + 80) * 3 / 4 + 1
    EXPECT_EQ(HotFaceColor(RGB(0, 100, 255)), RGB(61, 136, 252));
    EXPECT_EQ(RaisedHighlight(RGB(250, 0, 100)), RGB(255, 10, 110));
    struct Case { COLORREF raised; COLORREF face; } themed[] = {
        {0xCF743B, 0xF3C9AD}, {0x7AAA9D, 0xB9DEDC}, {0xC9BEBC, 0xF1E3E7}, {0x123456, 0xECE9D8},
    };
    for (const Case& c : themed) EXPECT_EQ(ThemedFaceColor(true, c.raised, 0xECE9D8), c.face) << std::hex << c.raised;
    EXPECT_EQ(ThemedFaceColor(false, 0xCF743B, 0xECE9D8), 0xECE9D8u);
    EXPECT_EQ(FrameShadowColor(false, 0xC9BEBC, 0x808080), 0x8D787Cu);
    EXPECT_EQ(FrameShadowColor(true, 0x123456, 0x808080), 0x123456u);
    EXPECT_EQ(FrameShadowColor(false, 0x123456, 0x808080), 0x808080u);
    // h = (0x33, 0x99, 0xFF): m = 255 - 63 = 192, v = 192 - 26.88 -> 165.
    EXPECT_EQ(LightHighlightColor(RGB(0x33, 0x99, 0xFF)), RGB(12 + 165, 38 + 165, 63 + 165));
}

namespace {
struct ButtonHost {
    template <typename T>
    T* Add(const QRect& geometry, int id) {
        auto* b = new T(&host);
        b->setGeometry(geometry);
        platform::setControlId(b, id);
        return b;
    }
    void Show() {
        host.resize(300, 120);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    QWidget host;
};
}  // namespace

TEST(GuiToolButton, HotWhileThePointerIsOverIt) {
    ButtonHost h;
    auto* b = h.Add<CGuiToolButton>(QRect(10, 10, 80, 30), 2001);
    b->setText("Zoom");
    h.Show();
    QSignalSpy spy(b, &CGuiToolButton::Command);
    QTest::mouseMove(b, QPoint(20, 15));
    EXPECT_TRUE(b->IsHot());
    // Still inside at the tick: stays hot; outside: ends.
    b->OnHoverTimer(b->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(b->IsHot());
    b->OnHoverTimer(b->mapToGlobal(QPoint(200, 5)));
    EXPECT_FALSE(b->IsHot());
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2001);
}

TEST(GuiToolButton, LeavingEndsTheHotLookWithinATick) {
    ButtonHost h;
    auto* b = h.Add<CGuiToolButton>(QRect(10, 10, 80, 30), 2002);
    h.Show();
    QCursor::setPos(b->mapToGlobal(QPoint(20, 15)));
    if (QCursor::pos() != b->mapToGlobal(QPoint(20, 15))) GTEST_SKIP() << "pointer can't be moved here";
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 15), b->mapToGlobal(QPointF(20, 15)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(b, &move);
    ASSERT_TRUE(b->IsHot());
    QTest::qWait(3 * CGuiToolButton::kHoverTimerMs);
    EXPECT_TRUE(b->IsHot());
    QCursor::setPos(h.host.mapToGlobal(QPoint(250, 100)));
    QTRY_VERIFY_WITH_TIMEOUT(!b->IsHot(), 5 * CGuiToolButton::kHoverTimerMs + 100);
}

TEST(GuiToolButton, MeasuresIconAndText) {
    ButtonHost h;
    auto* b = h.Add<CGuiToolButton>(QRect(10, 10, 40, 30), 2003);
    QPixmap px(16, 16);
    px.fill(Qt::red);
    b->setText("Filter");
    b->SetIcon(QIcon(px));
    const QFontMetrics fm(b->font());
    EXPECT_EQ(b->ContentWidth(), 16 + fm.horizontalAdvance("Filter"));  // icon and text widths only
    EXPECT_EQ(b->ContentHeight(), std::max({16, fm.height(), b->height()}));
    b->ShowText(false);
    EXPECT_EQ(b->ContentWidth(), 16 + 7);
    b->ShowText(true);
    b->SetAutoSize(true);
    EXPECT_EQ(b->width(), b->ContentWidth() + 3);
}

TEST(GuiToolButton, DropDownPassesThePickedCommandOn) {
    ButtonHost h;
    auto* b = h.Add<CGuiToolButton>(QRect(10, 10, 80, 30), 2004);
    QMenu menu;
    menu.addAction("One")->setData(32801);
    QAction* two = menu.addAction("Two");
    two->setData(32802);
    b->SetMenu(&menu);
    h.Show();
    QSignalSpy commands(b, &CGuiToolButton::Command);
    QSignalSpy picks(b, &CGuiToolButton::MenuCommand);
    QTimer::singleShot(50, &menu, [&] {
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.pos().y(), b->mapToGlobal(QPoint(0, b->height())).y());
        two->trigger();
        menu.close();
    });
    QTest::mousePress(b, Qt::LeftButton);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 32802);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 2004);
}

TEST(AutoRepeatToolButton, RepeatsWhileHeldAndStopsOnRelease) {
    ButtonHost h;
    auto* b = h.Add<CAutoRepeatToolButton>(QRect(10, 10, 80, 30), 2005);
    h.Show();
    QSignalSpy spy(b, &CGuiToolButton::Command);
    QTest::mousePress(b, Qt::LeftButton);
    EXPECT_TRUE(b->IsRepeating());
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, 2000);
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_FALSE(b->IsRepeating());
    const int afterRelease = spy.count();
    QTest::qWait(CAutoRepeatToolButton::kRepeatMs + 100);
    // Nothing more than the click of the release itself.
    EXPECT_LE(spy.count(), afterRelease + 1);
    for (const auto& args : spy) EXPECT_EQ(args.at(0).toInt(), 2005);
}

TEST(AutoRepeatFlatButton, DraggingOutStopsAndComingBackDoesNotRestart) {
    ButtonHost h;
    auto* b = h.Add<CAutoRepeatFlatButton>(QRect(10, 10, 80, 30), 2006);
    b->SetRepeatPeriod(20);
    h.Show();
    QSignalSpy spy(b, &CFlatHoverButton::Command);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 15));
    ASSERT_TRUE(b->IsRepeating());
    b->OnRepeatTimer(b->mapToGlobal(QPoint(20, 15)));
    b->OnRepeatTimer(b->mapToGlobal(QPoint(21, 15)));
    EXPECT_EQ(spy.count(), 2);
    // Leaving: the tick with the pointer outside ends the repeat.
    b->OnRepeatTimer(b->mapToGlobal(QPoint(150, 15)));
    EXPECT_FALSE(b->IsRepeating());
    QMouseEvent back(QEvent::MouseMove, QPointF(20, 15), b->mapToGlobal(QPointF(20, 15)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(b, &back);
    EXPECT_FALSE(b->IsRepeating());
    EXPECT_EQ(spy.count(), 2);
    // A disabled button doesn't repeat.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, 15));
    b->setEnabled(false);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(b->IsRepeating());
}

TEST(AutoRepeatFlatButton, MovingOutWhileHeldStops) {
    ButtonHost h;
    auto* b = h.Add<CAutoRepeatFlatButton>(QRect(10, 10, 80, 30), 2007);
    h.Show();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 15));
    ASSERT_TRUE(b->IsRepeating());
    QMouseEvent out(QEvent::MouseMove, QPointF(150, 15), b->mapToGlobal(QPointF(150, 15)), Qt::NoButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(b, &out);
    EXPECT_FALSE(b->IsRepeating());
}
