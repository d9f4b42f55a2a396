#include "shell/mark_edit_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/color_picker_button.h"
#include "controls/ui/limited_edit.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

namespace {
const QString kSection = QStringLiteral("Mark Edit");
}

CMarkEditDlg::CMarkEditDlg(const QString& name, COLORREF color, bool nameReadOnly, bool colorReadOnly,
                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(UiText(kSection, QStringLiteral("IDS_MARK_EDIT")));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(name, this);
    platform::setControlId(m_name, IDC_NAME);
    m_name->setReadOnly(nameReadOnly);
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QString(kNameChars, QChar(0x6C49))) + 16);
    m_color = new CColorPickerButton(this);
    platform::setControlId(m_color, IDC_COLOR);
    m_color->SetColor(color);
    m_color->setEnabled(!colorReadOnly);
    form->addRow(UiText(kSection, QStringLiteral("IDS_MARK_NAME")), m_name);
    form->addRow(UiText(kSection, QStringLiteral("IDS_MARK_COLOR")), m_color);
    outer->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(UiText(kSection, QStringLiteral("1")), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(UiText(kSection, QStringLiteral("IDS_IDCANCEL")), QDialogButtonBox::RejectRole);
    platform::setControlId(ok, 1);
    platform::setControlId(cancel, 2);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMarkEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMarkEditDlg::reject);
    outer->addWidget(buttons);
    connect(m_name, &QLineEdit::textChanged, this, [this] { OnChangeLimitedEdit(); });
    m_bInitialized = true;
}

void CMarkEditDlg::OnChangeLimitedEdit() {
    if (!m_bInitialized) return;
    ::OnChangeLimitedEdit(m_name, kNameChars, kNameBytes);
}

QString CMarkEditDlg::Name() const { return m_name->text().trimmed(); }
COLORREF CMarkEditDlg::Color() const { return m_color->GetColor(); }

void CMarkEditDlg::accept() {
    // An event type without a name could not be told apart in the lists.
    if (Name().isEmpty()) {
        UiMessage(UiText(kSection, QStringLiteral("IDS_NAME_EMPTY")));
        m_name->setFocus();
        return;
    }
    QDialog::accept();
}
