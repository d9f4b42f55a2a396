#include "controls/ui/list_ctrl.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kItemDataRole = Qt::UserRole + 1;

// Routes cell painting through the list's hooks.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        m_list->PrePaintRow(&opt, index.row());
        if (m_list->DrawCell(painter, opt, index.row(), index.column())) return;
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    CListCtrl* m_list;
};

}  // namespace

CListCtrl::CListCtrl(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new CellDelegate(this));
}

int CListCtrl::InsertColumn(int column, const QString& heading, int width) {
    column = qBound(0, column, columnCount());
    insertColumn(column);
    setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
    setColumnWidth(column, width);
    return column;
}

int CListCtrl::InsertItem(int item, const QString& text) {
    item = qBound(0, item, rowCount());
    insertRow(item);
    for (int c = 0; c < qMax(1, columnCount()); ++c) setItem(item, c, new QTableWidgetItem());
    if (columnCount() > 0) this->item(item, 0)->setText(text);
    return item;
}

bool CListCtrl::SetItemText(int row, int col, const QString& text) {
    QTableWidgetItem* it = item(row, col);
    if (!it) return false;
    it->setText(text);
    return true;
}

QString CListCtrl::GetItemText(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

bool CListCtrl::SetItemData(int row, void* data) {
    QTableWidgetItem* it = item(row, 0);
    if (!it) return false;
    it->setData(kItemDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    return true;
}

void* CListCtrl::GetItemData(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it ? reinterpret_cast<void*>(it->data(kItemDataRole).value<quintptr>()) : nullptr;
}

bool CListCtrl::SetItemState(int row, bool selected) {
    if (row < 0 || row >= rowCount()) return false;
    const QItemSelectionModel::SelectionFlags flags =
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    selectionModel()->select(model()->index(row, 0), flags);
    return true;
}

bool CListCtrl::IsItemSelected(int row) const {
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

int CListCtrl::GetNextSelectedItem(int after) const {
    for (int r = qMax(0, after + 1); r < rowCount(); ++r) {
        if (IsItemSelected(r)) return r;
    }
    return -1;
}

bool CListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= rowCount()) return false;
    removeRow(row);
    return true;
}

void CListCtrl::DeleteAllItems() { setRowCount(0); }

QPair<int, int> CListCtrl::SubItemHitTest(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return {-1, -1};
    return {index.row(), index.column()};
}

QRect CListCtrl::GetSubItemRect(int row, int col) const { return visualRect(model()->index(row, col)); }

bool CListCtrl::DrawCell(QPainter*, const QStyleOptionViewItem&, int, int) { return false; }

void CListCtrl::PrePaintRow(QStyleOptionViewItem*, int) {}
