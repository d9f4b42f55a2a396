#pragma once

// The case list: the striped report list with grid lines and full-row,
// multiple selection; each row carries its case ID.

#include "controls/ui/striped_list_ctrl.h"

class CCaseListCtrl : public CStripedListCtrl {
public:
    explicit CCaseListCtrl(QWidget* parent = nullptr);

    // Appends a row with the texts by column and the case ID as its data.
    void AppendRow(const QStringList& texts, int id);
    int CaseId(int row) const;
    // The selected rows in list order.
    QList<int> SelectedRows() const;
    // Makes the row the only selected one and the current one.
    void SelectOnly(int row);
};
