#include "shell/mark_set_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/mark_edit_dlg.h"
#include "controls/ui/edit_list_ctrl.h"
#include "controls/ui/limited_edit.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

CMarkSetDlg::CMarkSetDlg(QWidget* parent) : CConfigDlg(IDD, parent) {
    auto* outer = new QVBoxLayout(this);
    m_list = new CEditListCtrl(this);
    platform::setControlId(m_list, IDC_LIST);
    outer->addWidget(m_list);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    outer->addWidget(m_hint);
    AddReturnButton(outer);
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A click on the name of the row that was already selected edits it.
        if (column == kNameColumn && m_list->currentRow() == row && m_list->property("armed").toInt() == row)
            StartNameEdit(row);
        m_list->setProperty("armed", row);
    });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
    connect(m_list, &CEditListCtrl::EndLabelEdit, this, &CMarkSetDlg::OnEndLabelEdit);
}

void CMarkSetDlg::SetConfigFile(const QString& path) {
    m_strConfigPath = path;
    m_marks.Load(path);
}

QString CMarkSetDlg::ShownName(const MarkRecord& mark) const { return m_texts.FindText(mark.MarkName); }

void CMarkSetDlg::SetShownName(MarkRecord& mark, const QString& name) const {
    // A shipped name keeps its language key, so it follows the language.
    mark.MarkName = m_texts.FindKey(name);
}

void CMarkSetDlg::OnInitDialog() {
    m_texts.m_strLanguage = g_strLanguage;
    m_texts.Load();
    const QString section = QStringLiteral("Global Setting");
    m_hint->setText(UiText(section, QStringLiteral("IDS_MARK_HINT")));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->InsertColumn(0, UiText(section, QStringLiteral("IDS_MARK_TYPE")), 140);
    m_list->InsertColumn(1, UiText(section, QStringLiteral("IDS_MARK_NAME")), 200);
    m_list->InsertColumn(2, UiText(section, QStringLiteral("IDS_STATIC_COLOR")), 80);
    m_list->horizontalHeader()->setStretchLastSection(true);
    for (size_t i = 0; i < m_marks.GetMarks().size(); ++i) {
        const int row = m_list->InsertItem(static_cast<int>(i), m_marks.GetMarks()[i].NameType);
        FillRow(row);
    }
}

void CMarkSetDlg::FillRow(int row) {
    MarkRecord& mark = m_marks.GetMarks()[static_cast<size_t>(row)];
    m_list->SetItemText(row, 1, ShownName(mark));
    m_list->SetItemData(row, &mark.Color);
    m_list->viewport()->update();
}

bool CMarkSetDlg::EditRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_marks.GetMarks().size())) return false;
    MarkRecord& mark = m_marks.GetMarks()[static_cast<size_t>(row)];
    CMarkEditDlg dlg(ShownName(mark), mark.Color, mark.MarkNameReadOnly != 0, mark.ColorReadOnly != 0, this);
    if (platform::Ui().ExecDialog(dlg) != QDialog::Accepted) return false;
    if (!mark.MarkNameReadOnly) SetShownName(mark, dlg.Name());
    if (!mark.ColorReadOnly) mark.Color = dlg.Color();
    FillRow(row);
    return true;
}

QWidget* CMarkSetDlg::StartNameEdit(int row) {
    if (row < 0 || row >= static_cast<int>(m_marks.GetMarks().size())) return nullptr;
    if (m_marks.GetMarks()[static_cast<size_t>(row)].MarkNameReadOnly) return nullptr;
    CInPlaceEdit* edit = m_list->EditSubLabel(row, kNameColumn);
    if (edit) AttachLengthLimit(edit, CMarkEditDlg::kNameChars, CMarkEditDlg::kNameBytes);
    return edit;
}

void CMarkSetDlg::OnEndLabelEdit(const LvDispInfo& info) {
    if (info.iSubItem != kNameColumn || info.iItem < 0 || info.iItem >= static_cast<int>(m_marks.GetMarks().size()))
        return;
    MarkRecord& mark = m_marks.GetMarks()[static_cast<size_t>(info.iItem)];
    const QString name = info.text.trimmed();
    // A cancelled edit, or an empty name, keeps the name it had.
    if (info.hasText && !name.isEmpty() && !mark.MarkNameReadOnly) SetShownName(mark, name);
    FillRow(info.iItem);
}

bool CMarkSetDlg::OnOK() {
    // A file without event types gave nothing to write back.
    if (m_marks.GetMarks().empty()) return true;
    return m_marks.Save(m_marks.m_strPath) == 1;
}
