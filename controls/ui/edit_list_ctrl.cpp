#include "controls/ui/edit_list_ctrl.h"

#include <QPainter>

#include "controls/colorref.h"

void DrawColorSwatchCell(QPainter* p, const QRect& cell, const QColor& colour) {
    const QRect frame = cell.adjusted(1, 0, 0, -1);
    p->save();
    p->setPen(Qt::black);
    p->setBrush(Qt::NoBrush);
    p->drawRect(frame.adjusted(0, 0, -1, -1));
    p->fillRect(frame.adjusted(1, 1, -1, -1), colour);
    p->restore();
}

CEditListCtrl::CEditListCtrl(QWidget* parent) : CListCtrl(parent) {}

CEditListCtrl::~CEditListCtrl() {
    // An edit still open goes first, while the list can still take its report.
    for (CInPlaceEdit* edit : findChildren<CInPlaceEdit*>()) {
        edit->disconnect(this);
        delete edit;
    }
}

CInPlaceEdit* CEditListCtrl::EditSubLabel(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return nullptr;
    scrollTo(model()->index(row, col));
    auto* edit = new CInPlaceEdit(this, row, col, GetItemText(row, col));
    connect(edit, &CInPlaceEdit::EndLabelEdit, this, &CEditListCtrl::OnEndLabelEdit);
    return edit;
}

void CEditListCtrl::OnEndLabelEdit(const LvDispInfo& info) {
    if (info.hasText) SetItemText(info.iItem, info.iSubItem, info.text);
    emit EndLabelEdit(info);
}

bool CEditListCtrl::DrawCell(QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
    if (col != 2) return false;
    const void* data = GetItemData(row);
    if (data) DrawColorSwatchCell(p, option.rect, ColorFromRef(*static_cast<const COLORREF*>(data)));
    return true;
}

void CEditListCtrl::scrollContentsBy(int dx, int dy) {
    // Scrolling ends an open in-place edit first.
    setFocus();
    CListCtrl::scrollContentsBy(dx, dy);
}
