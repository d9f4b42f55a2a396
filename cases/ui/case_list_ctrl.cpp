#include "cases/ui/case_list_ctrl.h"

#include <QHeaderView>
#include <algorithm>

CCaseListCtrl::CCaseListCtrl(QWidget* parent) : CStripedListCtrl(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
}

void CCaseListCtrl::AppendRow(const QStringList& texts, int id) {
    const int row = InsertItem(GetItemCount(), texts.value(0));
    for (int c = 1; c < texts.size(); ++c) SetItemText(row, c, texts[c]);
    SetItemData(row, reinterpret_cast<void*>(static_cast<quintptr>(static_cast<unsigned>(id))));
}

int CCaseListCtrl::CaseId(int row) const {
    return static_cast<int>(static_cast<unsigned>(reinterpret_cast<quintptr>(GetItemData(row))));
}

QList<int> CCaseListCtrl::SelectedRows() const {
    QList<int> rows;
    for (int item = GetNextSelectedItem(-1); item >= 0; item = GetNextSelectedItem(item)) rows.append(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CCaseListCtrl::SelectOnly(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
