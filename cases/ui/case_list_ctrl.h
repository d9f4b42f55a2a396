#pragma once

// The case list: report-style rows with full-row, multiple selection, grid
// lines, odd rows on RGB(235, 235, 235) and even rows white. Each row carries
// its case ID.

#include <QTreeWidget>

class CCaseListCtrl : public QTreeWidget {
public:
    explicit CCaseListCtrl(QWidget* parent = nullptr);

    int GetItemCount() const { return topLevelItemCount(); }
    // Appends a row with the texts by column and the case ID as its data.
    void AppendRow(const QStringList& texts, int id);
    int GetItemData(int row) const;
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    void DeleteItem(int row);
    // The selected rows in list order.
    QList<int> SelectedRows() const;
    // Makes the row the only selected one and the current one.
    void SelectOnly(int row);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
