#pragma once

// A report list whose rows alternate white and light grey; a selected row
// shows the desktop's highlight colours.

#include "controls/ui/list_ctrl.h"

class CStripedListCtrl : public CListCtrl {
    Q_OBJECT
public:
    explicit CStripedListCtrl(QWidget* parent = nullptr);

    static QColor RowBackground(int row, bool selected);
    static QColor RowText(bool selected);

    void PrePaintRow(QStyleOptionViewItem* option, int item) override;
    bool DrawCell(QPainter* painter, const QStyleOptionViewItem& option, int item, int subItem) override;
};
