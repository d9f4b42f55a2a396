#include "cases/ui/case_list_ctrl.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

CCaseListCtrl::CCaseListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CCaseListCtrl::AppendRow(const QStringList& texts, int id) {
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, Qt::UserRole, id);
    addTopLevelItem(item);
}

int CCaseListCtrl::GetItemData(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QString CCaseListCtrl::GetItemText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CCaseListCtrl::SetItemText(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
}

void CCaseListCtrl::DeleteItem(int row) { delete takeTopLevelItem(row); }

QList<int> CCaseListCtrl::SelectedRows() const {
    QList<int> rows;
    for (QTreeWidgetItem* item : selectedItems()) rows.append(indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CCaseListCtrl::SelectOnly(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CCaseListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->fillRect(option.rect, index.row() % 2 == 1 ? QColor(235, 235, 235) : QColor(Qt::white));
    QTreeWidget::drawRow(painter, option, index);
    // Grid lines between the cells.
    painter->save();
    painter->setPen(QColor(208, 208, 208));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    for (int c = 0; c < columnCount(); ++c) {
        const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
        painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
    }
    painter->restore();
}
