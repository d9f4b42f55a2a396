#pragma once

// A report-view list with the plain list operations the dialogs were written
// with (columns, items, sub-item texts, item data, states). Subclasses draw
// cells of their own through DrawCell and colour rows through PrePaintRow.

#include <QStyleOptionViewItem>
#include <QTableWidget>

class CListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CListCtrl(QWidget* parent = nullptr);

    int InsertColumn(int column, const QString& heading, int width = 100);
    int InsertItem(int item, const QString& text);
    bool SetItemText(int item, int subItem, const QString& text);
    QString GetItemText(int item, int subItem) const;
    bool SetItemData(int item, void* data);
    void* GetItemData(int item) const;
    // Only the selected state is kept.
    bool SetItemState(int item, bool selected);
    bool IsItemSelected(int item) const;
    // The first selected item after the given one (-1 starts at the top); -1 when none.
    int GetNextSelectedItem(int after = -1) const;
    bool DeleteItem(int item);
    void DeleteAllItems();
    int GetItemCount() const { return rowCount(); }
    int GetColumnWidth(int column) const { return columnWidth(column); }
    // Row and column under a point of the viewport; -1, -1 when none.
    QPair<int, int> SubItemHitTest(const QPoint& point) const;
    QRect GetSubItemRect(int item, int subItem) const;

    // Custom drawing hooks: return true to skip the default drawing.
    virtual bool DrawCell(QPainter* painter, const QStyleOptionViewItem& option, int item, int subItem);
    virtual void PrePaintRow(QStyleOptionViewItem* option, int item);
};
