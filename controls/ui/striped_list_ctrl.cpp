#include "controls/ui/striped_list_ctrl.h"

#include <QPainter>

#include "controls/colorref.h"
#include "controls/sys_colors.h"
#include "app/gdi_text.h"

CStripedListCtrl::CStripedListCtrl(QWidget* parent) : CListCtrl(parent) {}

QColor CStripedListCtrl::RowBackground(int row, bool selected) {
    if (selected) return SysColor(COLOR_HIGHLIGHT);
    return ColorFromRef(row % 2 ? 0xEBEBEB : 0xFFFFFF);
}

QColor CStripedListCtrl::RowText(bool selected) {
    return selected ? SysColor(COLOR_HIGHLIGHTTEXT) : SysColor(COLOR_WINDOWTEXT);
}

void CStripedListCtrl::PrePaintRow(QStyleOptionViewItem* option, int) {
    // The row's own colours replace the style's selection look; the
    // selection itself is left as it is.
    option->state &= ~QStyle::State_HasFocus;
}

bool CStripedListCtrl::DrawCell(QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
    const bool selected = IsItemSelected(row);
    p->fillRect(option.rect, RowBackground(row, selected));
    p->setPen(RowText(selected));
    DrawText(p, GetItemText(row, col), option.rect.adjusted(4, 0, -2, 0),
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return true;
}
