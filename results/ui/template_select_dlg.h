#pragma once

// The report template choice: the template combo box, the items of the current
// template with check boxes, Add and Delete; and the dialog that names a new
// template.

#include <QDialog>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "results/report_template_tree.h"

class QComboBox;
class QLineEdit;

// Item tree whose click on an item's label flips its check box, as a click on
// the box does.
class CCheckTreeCtrl : public QTreeWidget {
public:
    explicit CCheckTreeCtrl(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class CTemplateSelectDlg : public QDialog {
public:
    enum { IDD = 239, IDC_TEMPLATE = 1022, IDC_TEMPLATE_LABEL = 1115, IDC_ADD = 1024, IDC_DELETE = 1025, IDC_TREE = 1118 };

    // path: the choice file; empty means <program folder>/RptTemplate/RptTempSel.set.
    explicit CTemplateSelectDlg(QWidget* parent = nullptr, const QString& path = QString());

    void RefreshTemplates();
    void OnSelectTemplate(int index);
    void OnAdd();
    void OnDelete();
    void accept() override;

    CReportTemplateTree& Tree() { return m_tree; }
    const std::string& CurrentName() const { return m_strCurrent; }

private:
    void OnItemChanged(QTreeWidgetItem* item);

    CCheckTreeCtrl* m_treeCtrl;
    QComboBox* m_combo;
    CReportTemplateTree m_tree;
    std::vector<std::string> m_names;
    TemplateNode* m_pCurrent = nullptr;
    std::string m_strCurrent;
    bool m_bFilling = false;
};

class CTemplateNameDlg : public QDialog {
public:
    enum { IDD = 240, IDC_LABEL = 1119, IDC_NAME = 1011 };

    explicit CTemplateNameDlg(QWidget* parent = nullptr);
    void SetNames(const std::vector<std::string>* names) { m_pNames = names; }
    QString Name() const { return m_strName; }
    void accept() override;

private:
    QLineEdit* m_edit;
    QString m_strName;
    const std::vector<std::string>* m_pNames = nullptr;
};

QString TemplateSelectionPath();
