#include "results/ui/template_select_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/utilities.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

const QString kSel = QStringLiteral("SELRPT");
const QString kConfirm = QStringLiteral("CONFIRM");

QString DisplayName(const std::string& name) {
    for (const char* builtIn : {"Standard", "Express", "Custom"})
        if (name == builtIn) return UiText(kSel, QLatin1String(builtIn));
    // Legacy names are code-page bytes: decoded for display only.
    return NarrowToWide(name);
}

void AddOkCancel(QDialog* dlg, QVBoxLayout* layout) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    platform::setControlId(ok, platform::IDOK);
    platform::setControlId(cancel, platform::IDCANCEL);
    ok->setText(UiText(kConfirm, QStringLiteral("OK")));
    cancel->setText(UiText(kConfirm, QStringLiteral("Cancel")));
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    layout->addWidget(box);
}

}  // namespace

QString TemplateSelectionPath() { return GetAppDir() + QStringLiteral("/RptTemplate/RptTempSel.set"); }

CCheckTreeCtrl::CCheckTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
}

void CCheckTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    const Qt::CheckState before = item ? item->checkState(0) : Qt::Unchecked;
    QTreeWidget::mouseReleaseEvent(event);
    // The view flips the box when the box was hit; a click on the label flips it here.
    if (item && event->button() == Qt::LeftButton && item->checkState(0) == before)
        item->setCheckState(0, before == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

CTemplateSelectDlg::CTemplateSelectDlg(QWidget* parent, const QString& path) : QDialog(parent) {
    using platform::setControlId;
    setWindowTitle(UiText(kSel, QStringLiteral("Title")));
    auto* label = new QLabel(UiText(kSel, QStringLiteral("Template")), this);
    setControlId(label, IDC_TEMPLATE_LABEL);
    m_combo = new QComboBox(this);
    setControlId(m_combo, IDC_TEMPLATE);
    m_combo->setMinimumContentsLength(16);
    auto* add = new QPushButton(UiText(kSel, QStringLiteral("Add")), this);
    setControlId(add, IDC_ADD);
    auto* del = new QPushButton(UiText(kSel, QStringLiteral("Delete")), this);
    setControlId(del, IDC_DELETE);
    for (QPushButton* b : {add, del}) b->setAutoDefault(false);
    m_treeCtrl = new CCheckTreeCtrl(this);
    setControlId(m_treeCtrl, IDC_TREE);
    m_treeCtrl->setMinimumSize(360, 300);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_combo, 1);
    top->addWidget(add);
    top->addWidget(del);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_treeCtrl, 1);
    AddOkCancel(this, layout);

    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSelectTemplate(i); });
    connect(add, &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this]() { OnDelete(); });
    connect(m_treeCtrl, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });

    m_tree.SetPath(path.isEmpty() ? TemplateSelectionPath() : path);
    if (!m_tree.Load())
        UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_TEMPLATE_READ_FAILED")) + QStringLiteral("\n") +
                      m_tree.Path(),
                  platform::MB_ICONWARNING);
    TemplateNode* selected = nullptr;
    m_tree.SelectTemplate(&selected, nullptr);
    if (selected) m_strCurrent = selected->IDName;
    RefreshTemplates();
}

void CTemplateSelectDlg::RefreshTemplates() {
    m_bFilling = true;
    m_names.clear();
    m_tree.GetTemplateNames(&m_names);
    m_combo->clear();
    int current = -1;
    for (size_t i = 0; i < m_names.size(); ++i) {
        m_combo->addItem(DisplayName(m_names[i]));
        if (m_names[i] == m_strCurrent) current = int(i);
    }
    m_combo->setCurrentIndex(current);
    m_tree.SelectTemplate(&m_pCurrent, &m_strCurrent);
    m_treeCtrl->clear();
    if (m_pCurrent) {
        for (const auto& child : m_pCurrent->Children) {
            auto* item = new QTreeWidgetItem(m_treeCtrl);
            item->setText(0, UiText(kSel, NarrowToWide(child->IDName)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, child->SelState == 1 ? Qt::Checked : Qt::Unchecked);
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(child.get())));
        }
    }
    m_treeCtrl->expandAll();
    m_bFilling = false;
}

void CTemplateSelectDlg::OnItemChanged(QTreeWidgetItem* item) {
    if (m_bFilling || !item) return;
    auto* node = static_cast<TemplateNode*>(item->data(0, Qt::UserRole).value<void*>());
    if (node) node->SelState = item->checkState(0) == Qt::Checked ? 1 : 0;
}

void CTemplateSelectDlg::OnSelectTemplate(int index) {
    m_strCurrent = index >= 0 && index < int(m_names.size()) ? m_names[size_t(index)] : std::string("Standard");
    RefreshTemplates();
}

void CTemplateSelectDlg::OnAdd() {
    CTemplateNameDlg dlg(this);
    dlg.SetNames(&m_names);
    if (platform::Ui().ExecDialog(dlg) != QDialog::Accepted) return;
    const std::string name = WideToNarrow(dlg.Name());
    if (!m_tree.AddTemplate(name)) {
        UiMessage(UiText(kSel, QStringLiteral("NoPrototype")), platform::MB_ICONWARNING);
        return;
    }
    m_strCurrent = name;
    RefreshTemplates();
}

void CTemplateSelectDlg::OnDelete() {
    if (platform::Ui().MessageBox(this, UiText(kSel, QStringLiteral("DelConfirm")), QString(),
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // No current template: nothing to delete.
    if (!m_pCurrent) return;
    if (m_pCurrent->CanDel == 0) {
        UiMessage(UiText(kSel, QStringLiteral("CannotDel")), platform::MB_ICONINFORMATION);
        return;
    }
    m_tree.DeleteTemplate(m_pCurrent->IDName);
    m_pCurrent = nullptr;
    m_strCurrent = "Standard";
    RefreshTemplates();
}

void CTemplateSelectDlg::accept() {
    if (!m_tree.IsLoaded()) {
        QDialog::accept();
        return;
    }
    if (!m_tree.Save()) {
        UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_TEMPLATE_SAVE_FAILED")) + QStringLiteral("\n") +
                      m_tree.Path(),
                  platform::MB_ICONERROR);
        return;
    }
    QDialog::accept();
}

CTemplateNameDlg::CTemplateNameDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText(kSel, QStringLiteral("TemplateName")));
    auto* label = new QLabel(UiText(kSel, QStringLiteral("TemplateName")), this);
    platform::setControlId(label, IDC_LABEL);
    m_edit = new QLineEdit(this);
    platform::setControlId(m_edit, IDC_NAME);
    m_edit->setMinimumWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    AddOkCancel(this, layout);
}

void CTemplateNameDlg::accept() {
    m_strName = m_edit->text().trimmed();
    const std::string bytes = WideToNarrow(m_strName);
    // An empty name or the prototype's would make a template nobody can tell apart.
    bool refused = bytes.empty() || bytes == "Template";
    if (m_pNames && std::find(m_pNames->begin(), m_pNames->end(), bytes) != m_pNames->end()) refused = true;
    if (refused) {
        UiMessage(UiText(kSel, bytes.empty() ? QStringLiteral("EmptyName") : QStringLiteral("AddRepeat")),
                  platform::MB_ICONINFORMATION);
        m_edit->setFocus();
        return;
    }
    QDialog::accept();
}
