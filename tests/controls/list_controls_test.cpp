#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <QPushButton>

#include "controls/color_palette.h"
#include "controls/list_extents.h"
#include "controls/sys_colors.h"
#include "controls/ui/auto_width_list_box.h"
#include "controls/ui/color_list_ctrl.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/edit_list_ctrl.h"
#include "controls/ui/striped_list_ctrl.h"
#include "platform/ui/scripted_ui.h"

TEST(AutoWidthListBox, ExtentFollowsTheWidestText) {
    CAutoWidthListBox box;
    const QFontMetrics fm(box.font());
    EXPECT_EQ(box.AddString("ab"), 0);
    EXPECT_EQ(box.GetHorizontalExtent(), ListTextExtent(fm.horizontalAdvance("ab")));
    const QString longest = "a much longer glossary entry";
    EXPECT_EQ(box.AddString(longest), 1);
    EXPECT_EQ(box.InsertString(0, "middle one"), 0);
    EXPECT_EQ(box.GetHorizontalExtent(), fm.horizontalAdvance(longest) + 3);
    EXPECT_EQ(box.InsertString(9, "x"), -1);
    // Deleting the longest shrinks the extent to the longest that remains.
    EXPECT_EQ(box.DeleteString(2), 2);
    EXPECT_EQ(box.GetHorizontalExtent(), fm.horizontalAdvance("middle one") + 3);
    EXPECT_EQ(box.DeleteString(7), -1);
    box.DeleteString(0);
    box.DeleteString(0);
    EXPECT_EQ(box.GetHorizontalExtent(), 0);
    box.AddString("again");
    box.ResetContent();
    EXPECT_EQ(box.GetHorizontalExtent(), 0);
    EXPECT_EQ(box.GetCount(), 0);
}

namespace {
struct Row {
    COLORREF Color;
    int Flag;
};

struct EditListWindow {
    EditListWindow() {
        list.resize(400, 200);
        list.InsertColumn(0, "Mark", 120);
        list.InsertColumn(1, "Key", 80);
        list.InsertColumn(2, "Colour", 80);
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, QStringLiteral("row %1").arg(i));
            list.SetItemText(i, 1, "F1");
            list.SetItemData(i, &rows[i]);
        }
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    Row rows[3] = {{RGB(255, 0, 0), 0}, {RGB(0, 255, 0), 1}, {RGB(0, 0, 255), 0}};
    CEditListCtrl list;
};

}  // namespace

TEST(InPlaceEdit, EscapeKeepsTheOldTextEnterTakesTheNew) {
    EditListWindow w;
    std::vector<LvDispInfo> seen;
    QObject::connect(&w.list, &CEditListCtrl::EndLabelEdit, &w.list, [&](const LvDispInfo& i) { seen.push_back(i); });
    QPointer<CInPlaceEdit> edit = w.list.EditSubLabel(1, 0);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "row 1");
    EXPECT_EQ(edit->selectedText(), "row 1");
    QTest::keyClicks(edit, "changed");
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].hasText);
    EXPECT_TRUE(seen[0].text.isEmpty());
    EXPECT_EQ(seen[0].code, LVN_ENDLABELEDIT);
    EXPECT_EQ(seen[0].iItem, 1);
    EXPECT_EQ(seen[0].iSubItem, 0);
    EXPECT_EQ(seen[0].hwndFrom, &w.list);
    EXPECT_EQ(w.list.GetItemText(1, 0), "row 1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(edit);

    edit = w.list.EditSubLabel(2, 1);
    QTest::keyClicks(edit, "F9");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].hasText);
    EXPECT_EQ(w.list.GetItemText(2, 1), "F9");
}

TEST(InPlaceEdit, LosingTheFocusEndsTheEditWithItsText) {
    EditListWindow w;
    int ends = 0;
    QObject::connect(&w.list, &CEditListCtrl::EndLabelEdit, &w.list, [&](const LvDispInfo&) { ++ends; });
    CInPlaceEdit* edit = w.list.EditSubLabel(0, 0);
    edit->setText("renamed");
    // Scrolling takes the focus first, which ends the edit.
    w.list.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(w.list.GetItemText(0, 0), "renamed");
    // Typing past the edit's width widens it, up to the list's edge.
    CInPlaceEdit* wide = w.list.EditSubLabel(0, 1);
    const int before = wide->width();
    QTest::keyClicks(wide, "a rather long key name that needs room");
    EXPECT_GT(wide->width(), before);
    EXPECT_LE(wide->geometry().right(), w.list.viewport()->width());
}

TEST(EditListCtrl, ColumnTwoShowsTheRowsColour) {
    EditListWindow w;
    const QImage img = w.list.viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(w.list.GetSubItemRect(0, 2).center()), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(w.list.GetSubItemRect(2, 2).center()), QColor(0, 0, 255));
}

TEST(StripedListCtrl, RowsAlternateAndSelectionUsesTheHighlight) {
    CStripedListCtrl list;
    list.resize(300, 200);
    list.InsertColumn(0, "ID", 100);
    list.InsertColumn(1, "Name", 150);
    for (int i = 0; i < 4; ++i) {
        list.InsertItem(i, QString::number(i + 1));
        list.SetItemText(i, 1, QStringLiteral("Patient %1").arg(i));
    }
    list.SetItemState(2, true);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage img = list.viewport()->grab().toImage();
    const auto ground = [&](int row) { return img.pixelColor(list.GetSubItemRect(row, 1).topRight() + QPoint(-2, 1)); };
    EXPECT_EQ(ground(0), QColor(255, 255, 255));
    EXPECT_EQ(ground(1), QColor(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(ground(2), SysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ground(3), QColor(0xEB, 0xEB, 0xEB));
    // Still selected after drawing.
    EXPECT_EQ(list.GetNextSelectedItem(), 2);
    EXPECT_EQ(list.GetNextSelectedItem(2), -1);
    int data = 7;
    list.SetItemData(3, &data);
    EXPECT_EQ(list.GetItemData(3), &data);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemData(2), &data);
}

namespace {
struct ColorListWindow {
    ColorListWindow() {
        list.resize(360, 200);
        list.InsertColumn(0, "Channel", 120);
        list.InsertColumn(1, "Colour", 120);
        list.InsertColumn(2, "Hide", 120);
        for (int i = 0; i < 2; ++i) {
            list.InsertItem(i, i ? "Pulse" : "SpO2");
            list.SetItemData(i, &rows[i]);
        }
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QPoint CellPoint(int cell) const {
        const QRect r = PaletteCellRect(cell);
        return list.Palette()->mapToGlobal(QPoint(r.left() + 6, r.top() + 6));
    }
    void ClickCell(int cell) {
        const QPoint at = CellPoint(cell);
        list.Palette()->OnMouseMove(at);
        list.Palette()->OnLButtonDown(at);
        list.Palette()->OnLButtonUp(at);
    }
    ColorListRecord rows[2] = {{RGB(255, 0, 0), 0}, {RGB(0, 0, 255), 1}};
    CColorListCtrl list;
};
}  // namespace

TEST(ColorListCtrl, ClickInTheColourColumnPicksForThatRow) {
    ColorListWindow w;
    QSignalSpy spy(&w.list, &CColorListCtrl::Command);
    QTest::mouseClick(w.list.viewport(), Qt::LeftButton, {}, w.list.GetSubItemRect(1, 1).center());
    ASSERT_TRUE(w.list.IsPaletteOpen());
    EXPECT_EQ(w.list.ActiveItem(), 1);
    // Releasing on the row's own colour leaves the palette open.
    w.ClickCell(PaletteCellOf(RGB(0, 0, 255)));
    EXPECT_TRUE(w.list.IsPaletteOpen());
    w.ClickCell(PaletteCellOf(RGB(0, 0xFF, 0)));
    EXPECT_FALSE(w.list.IsPaletteOpen());
    EXPECT_EQ(w.rows[1].Color, RGB(0, 0xFF, 0));
    EXPECT_EQ(w.rows[0].Color, RGB(255, 0, 0));
    EXPECT_EQ(w.list.ActiveItem(), -1);
    ASSERT_TRUE(spy.wait(1000));
    // Escape leaves an open palette without a pick.
    QTest::mouseClick(w.list.viewport(), Qt::LeftButton, {}, w.list.GetSubItemRect(0, 1).center());
    ASSERT_TRUE(w.list.IsPaletteOpen());
    QTest::keyClick(w.list.Palette(), Qt::Key_Escape);
    EXPECT_FALSE(w.list.IsPaletteOpen());
    EXPECT_EQ(w.rows[0].Color, RGB(255, 0, 0));
    EXPECT_EQ(w.list.ActiveItem(), -1);
}

TEST(ColorListCtrl, OtherColumnsOpenNothingAndCellsDrawTheRecord) {
    ColorListWindow w;
    QTest::mouseClick(w.list.viewport(), Qt::LeftButton, {}, w.list.GetSubItemRect(0, 0).center());
    QTest::mouseClick(w.list.viewport(), Qt::LeftButton, {}, w.list.GetSubItemRect(0, 2).center());
    EXPECT_FALSE(w.list.IsPaletteOpen());
    const QImage img = w.list.viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(w.list.GetSubItemRect(0, 1).center()), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(w.list.GetSubItemRect(1, 1).center()), QColor(0, 0, 255));
    // Flag 0 shows a ticked box (dark ink inside it); flag 1 an empty one.
    const auto inkIn = [&](const QRect& cell) {
        int ink = 0;
        for (int x = cell.center().x() - 4; x <= cell.center().x() + 4; ++x)
            for (int y = cell.center().y() - 4; y <= cell.center().y() + 4; ++y) ink += qGray(img.pixel(x, y)) < 80;
        return ink;
    };
    EXPECT_GT(inkIn(w.list.GetSubItemRect(0, 2)), 3);
    EXPECT_EQ(inkIn(w.list.GetSubItemRect(1, 2)), 0);
}

TEST(ColorListCtrl, MoreColoursStoresIntoTheActiveRow) {
    ColorListWindow w;
    platform::ScriptedUi ui;
    platform::ScopedUiService scoped(&ui);
    ui.QueueColor(QColor(1, 2, 3));
    QTest::mouseClick(w.list.viewport(), Qt::LeftButton, {}, w.list.GetSubItemRect(0, 1).center());
    ASSERT_TRUE(w.list.IsPaletteOpen());
    QTest::mouseClick(w.list.Palette()->MoreButton(), Qt::LeftButton);
    EXPECT_FALSE(w.list.IsPaletteOpen());
    EXPECT_EQ(w.rows[0].Color, RGB(1, 2, 3));
    EXPECT_EQ(ui.CallsOf(platform::UiCall::Color).size(), 1u);
}
