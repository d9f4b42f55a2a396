#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "controls/color_palette.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/color_picker_button.h"
#include "platform/ui/control_id.h"
#include "platform/ui/scripted_ui.h"

namespace {
int Cell(int col, int row) { return col + row * kPaletteColumns; }
}  // namespace

TEST(PaletteTable, GreyColumnAndTheColourCube) {
    const int greys[12] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
    for (int row = 0; row < 12; ++row) EXPECT_EQ(PaletteCellColor(Cell(0, row)), RGB(greys[row], greys[row], greys[row]));
    struct Case { int col, row; COLORREF colour; } cases[] = {
        {1, 0, RGB(0, 0, 0)},          {1, 5, RGB(0, 0, 0xFF)},       {2, 0, RGB(0, 0x33, 0)},
        {6, 3, RGB(0, 0xFF, 0x99)},    {7, 0, RGB(0x33, 0, 0)},       {18, 5, RGB(0x66, 0xFF, 0xFF)},
        {1, 6, RGB(0x99, 0, 0)},       {13, 11, RGB(0xFF, 0, 0xFF)},  {18, 11, RGB(0xFF, 0xFF, 0xFF)},
    };
    for (const Case& c : cases) EXPECT_EQ(PaletteCellColor(Cell(c.col, c.row)), c.colour) << c.col << "," << c.row;
    // Each of the 216 colours appears exactly once in columns 1..18.
    std::set<COLORREF> cube;
    for (int row = 0; row < 12; ++row)
        for (int col = 1; col < 19; ++col) cube.insert(PaletteCellColor(Cell(col, row)));
    EXPECT_EQ(cube.size(), 216u);
    EXPECT_EQ(PaletteCellColor(-1), 0u);
    EXPECT_EQ(PaletteCellColor(kPaletteCellCount), 0u);
}

TEST(PaletteTable, CellIndexFromPoint) {
    struct Case { QPoint p; int cell; } cases[] = {
        {{5, 5}, 0},     {{15, 5}, 1},     {{15, 15}, 20},  {{189, 119}, Cell(18, 11)},
        {{10, 5}, -1},   {{5, 20}, -1},    {{0, 0}, -1},    {{5, 125}, -1},
        {{191, 5}, -1},  {{-3, 5}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PaletteCellAt(c.p), c.cell) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(PaletteCellRect(20), QRect(10, 10, 10, 10));
    EXPECT_EQ(PaletteCellOf(RGB(0xFF, 0, 0xFF)), Cell(13, 11));
    EXPECT_EQ(PaletteCellOf(RGB(1, 2, 3)), -1);
}

TEST(PaletteTable, ColourTexts) {
    EXPECT_EQ(ColorHexText(RGB(0x12, 0xAB, 0x0F)), "12AB0F");
    EXPECT_EQ(BuddyColorText(RGB(255, 255, 255)), "#FFFFFF");
    EXPECT_EQ(BuddyColorText(RGB(0, 0, 0)), "#000000");
}

TEST(PaletteTable, PlacementStaysOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(PalettePosition(QRect(100, 100, 60, 24), screen), QPoint(100, 123));
    // Near the right edge: pushed left so that 191 pixels fit.
    EXPECT_EQ(PalettePosition(QRect(1000, 100, 20, 24), screen), QPoint(1024 - 191, 123));
    EXPECT_EQ(PalettePosition(QRect(-20, 100, 60, 24), screen), QPoint(0, 123));
    // Near the bottom: above the control.
    EXPECT_EQ(PalettePosition(QRect(100, 700, 60, 24), screen), QPoint(100, 550));
}

namespace {
struct PickerWindow {
    PickerWindow() {
        host.resize(300, 200);
        button = new CColorPickerButton(&host);
        platform::setControlId(button, 1234);
        button->setGeometry(10, 10, 60, 24);
        buddy = new QLineEdit(&host);
        buddy->setGeometry(80, 10, 100, 24);
        button->SetBuddy(buddy);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // The screen point of a palette cell.
    QPoint CellPoint(int cell) const {
        const QRect r = PaletteCellRect(cell);
        return button->Palette()->mapToGlobal(QPoint(r.left() + 5 + 1, r.top() + 5 + 1));
    }
    QWidget host;
    CColorPickerButton* button;
    QLineEdit* buddy;
};
}  // namespace

TEST(ColorPickerButton, ClickOpensThenAClickOnACellPicks) {
    PickerWindow w;
    QSignalSpy spy(w.button, &CColorPickerButton::Command);
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(w.button->IsPaletteOpen());
    CColorPaletteWnd* palette = w.button->Palette();
    EXPECT_EQ(palette->size(), QSize(193, 152));
    EXPECT_EQ(palette->windowTitle(), "Palatte");
    // Below the button's bottom-left corner.
    EXPECT_EQ(palette->pos(), w.button->mapToGlobal(QPoint(0, 23)));
    const int cell = Cell(13, 11);  // magenta
    const QPoint at = w.CellPoint(cell);
    palette->OnMouseMove(at);
    EXPECT_EQ(palette->HotCell(), cell);
    EXPECT_EQ(palette->PreviewColor(), RGB(0xFF, 0, 0xFF));
    palette->OnLButtonDown(at);
    palette->OnLButtonUp(at);
    EXPECT_FALSE(w.button->IsPaletteOpen());
    EXPECT_EQ(w.button->GetColor(), RGB(0xFF, 0, 0xFF));
    EXPECT_EQ(w.buddy->text(), "#FF00FF");
    ASSERT_TRUE(spy.wait(1000));
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1234);
}

TEST(ColorPickerButton, DragOntoACellPicksItAtOnce) {
    PickerWindow w;
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(w.button->IsPaletteOpen());
    const QPoint cell = w.CellPoint(Cell(4, 2));
    QMouseEvent move(QEvent::MouseMove, w.button->mapFromGlobal(cell), cell, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w.button, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, w.button->mapFromGlobal(cell), cell, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w.button, &up);
    EXPECT_FALSE(w.button->IsPaletteOpen());
    EXPECT_EQ(w.button->GetColor(), PaletteCellColor(Cell(4, 2)));
}

TEST(ColorPickerButton, SameColourClosesWithoutACommand) {
    PickerWindow w;
    w.button->SetColor(RGB(0, 0, 0xFF));
    QTest::qWait(5);
    QSignalSpy spy(w.button, &CColorPickerButton::Command);
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    const QPoint at = w.CellPoint(PaletteCellOf(RGB(0, 0, 0xFF)));
    w.button->Palette()->OnMouseMove(at);
    w.button->Palette()->OnLButtonDown(at);
    w.button->Palette()->OnLButtonUp(at);
    EXPECT_FALSE(w.button->IsPaletteOpen());
    QTest::qWait(20);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ColorPickerButton, MoreColoursGoesThroughTheColourDialog) {
    PickerWindow w;
    platform::ScriptedUi ui;
    platform::ScopedUiService scoped(&ui);
    ui.QueueColor(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(w.button->IsPaletteOpen());
    QTest::mouseClick(w.button->Palette()->MoreButton(), Qt::LeftButton);
    EXPECT_FALSE(w.button->IsPaletteOpen());
    EXPECT_EQ(ui.CallsOf(platform::UiCall::Color).size(), 1u);
    EXPECT_EQ(w.button->GetColor(), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(w.buddy->text(), "#123456");
    // Cancelled: the colour stays.
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    QTest::mouseClick(w.button->Palette()->MoreButton(), Qt::LeftButton);
    EXPECT_EQ(w.button->GetColor(), RGB(0x12, 0x34, 0x56));
}

TEST(ColorPickerButton, LowerAreaShowsTheCurrentColour) {
    PickerWindow w;
    w.button->SetColor(RGB(10, 20, 30));
    QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    CColorPaletteWnd* palette = w.button->Palette();
    palette->OnMouseMove(w.CellPoint(Cell(5, 5)));
    EXPECT_NE(palette->PreviewColor(), RGB(10, 20, 30));
    palette->OnMouseMove(palette->mapToGlobal(QPoint(100, 140)));
    EXPECT_EQ(palette->PreviewColor(), RGB(10, 20, 30));
    EXPECT_EQ(palette->HotCell(), -1);
}

TEST(ColorPickerButton, DragOntoAnotherWindowPicksTheScreenColour) {
    if (!CColorPaletteWnd::CanReadScreen()) GTEST_SKIP() << "screen colours can't be read here";
    QWidget red;
    red.setAutoFillBackground(true);
    QPalette pal = red.palette();
    pal.setColor(QPalette::Window, QColor(200, 10, 20));
    red.setPalette(pal);
    red.setGeometry(600, 400, 100, 100);
    red.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&red));
    COLORREF screen = 0;
    if (!CColorPaletteWnd::ReadScreenPixel(red.mapToGlobal(QPoint(50, 50)), &screen))
        GTEST_SKIP() << "this platform gives no screen pixels";
    EXPECT_EQ(screen, RGB(200, 10, 20));
    PickerWindow w;
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 12));
    const QPoint at = red.mapToGlobal(QPoint(50, 50));
    w.button->Palette()->OnMouseMove(at);
    w.button->Palette()->OnLButtonUp(at);
    EXPECT_EQ(w.button->GetColor(), RGB(200, 10, 20));
}
