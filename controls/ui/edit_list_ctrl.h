#pragma once

// A report list with a colour swatch in column 2 (the colour is the first
// field of the row's record) that hosts in-place edits of its cells.

#include "controls/ui/in_place_edit.h"
#include "controls/ui/list_ctrl.h"

class CEditListCtrl : public CListCtrl {
    Q_OBJECT
public:
    explicit CEditListCtrl(QWidget* parent = nullptr);
    ~CEditListCtrl() override;

    // Starts an in-place edit over the cell; the owning dialog decides which
    // cells may be edited.
    CInPlaceEdit* EditSubLabel(int item, int subItem);

    bool DrawCell(QPainter* painter, const QStyleOptionViewItem& option, int item, int subItem) override;

    // A given text becomes the cell's text; a cancelled edit changes nothing.
    void OnEndLabelEdit(const LvDispInfo& info);

signals:
    // The end of every in-place edit, after the cell took its text.
    void EndLabelEdit(const LvDispInfo& info);

protected:
    void scrollContentsBy(int dx, int dy) override;
};

// Draws a one-pixel frame (left edge one in, bottom one up) filled, one
// pixel further in, with the colour: the swatch cell of the colour lists.
void DrawColorSwatchCell(QPainter* painter, const QRect& cell, const QColor& colour);
