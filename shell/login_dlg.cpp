#include "shell/login_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/password.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

using platform::setControlId;

namespace {

const QString kRegApp = QStringLiteral("Reg App");
const QString kSelRpt = QStringLiteral("SELRPT");

QLineEdit* PasswordEdit(QWidget* parent, int id) {
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(32);
    setControlId(e, id);
    return e;
}

// OK and Cancel with the language texts; OK does not close by itself.
QPushButton* OkCancel(QDialog* dlg, QBoxLayout* layout) {
    auto* box = new QDialogButtonBox(dlg);
    QPushButton* ok = box->addButton(UiText(kSelRpt, QStringLiteral("OK")), QDialogButtonBox::ActionRole);
    QPushButton* cancel =
        box->addButton(UiText(kSelRpt, QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    setControlId(ok, platform::IDOK);
    setControlId(cancel, platform::IDCANCEL);
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    layout->addWidget(box);
    return ok;
}

}  // namespace

LoginDlg::LoginDlg(const QString& iniPath, QWidget* parent) : QDialog(parent), m_strIniPath(iniPath) {
    setWindowTitle(UiText(kRegApp, QStringLiteral("loginpassword")));
    GetCurrentPassword().Load(m_strIniPath);

    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(UiText(kRegApp, QStringLiteral("loginpassword")), this);
    setControlId(m_prompt, IDC_PROMPT);
    m_edit = PasswordEdit(this, IDC_PASSWORD);
    m_change = new QPushButton(UiText(kRegApp, QStringLiteral("passwordchange")), this);
    setControlId(m_change, IDC_CHANGE);
    m_change->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(m_prompt);
    row->addWidget(m_edit, 1);
    layout->addLayout(row);
    layout->addWidget(m_change, 0, Qt::AlignLeft);
    m_ok = OkCancel(this, layout);
    m_cancel = platform::control<QPushButton>(this, platform::IDCANCEL);
    connect(m_ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(m_change, &QPushButton::clicked, this, [this]() { OnChangePassword(); });
    m_edit->setFocus();
}

void LoginDlg::OnOK() {
    const QString typed = m_edit->text();
    if (!HasPasswordLength(typed)) {
        UiMessage(UiText(kRegApp, QStringLiteral("logintips")), platform::MB_ICONINFORMATION);
    } else if (GetCurrentPassword().Matches(typed)) {
        accept();
        return;
    } else {
        UiMessage(UiText(kRegApp, QStringLiteral("passworderror")), platform::MB_ICONINFORMATION);
    }
    m_edit->clear();
    m_edit->setFocus();
}

void LoginDlg::OnChangePassword() {
    ChangePasswordDlg dlg(m_strIniPath, this);
    platform::Ui().ExecDialog(dlg);
}

ChangePasswordDlg::ChangePasswordDlg(const QString& iniPath, QWidget* parent)
    : QDialog(parent), m_strIniPath(iniPath) {
    setWindowTitle(UiText(kRegApp, QStringLiteral("passwordchange")));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* oldText = new QLabel(UiText(kRegApp, QStringLiteral("passwordold")), this);
    auto* newText = new QLabel(UiText(kRegApp, QStringLiteral("passwordnew")), this);
    setControlId(oldText, IDC_OLD_TEXT);
    setControlId(newText, IDC_NEW_TEXT);
    m_old = PasswordEdit(this, IDC_OLD);
    m_new = PasswordEdit(this, IDC_NEW);
    grid->addWidget(oldText, 0, 0);
    grid->addWidget(m_old, 0, 1);
    grid->addWidget(newText, 1, 0);
    grid->addWidget(m_new, 1, 1);
    layout->addLayout(grid);
    QPushButton* ok = OkCancel(this, layout);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    m_old->setFocus();
}

void ChangePasswordDlg::OnOK() {
    CurrentPassword& current = GetCurrentPassword();
    if (!current.Matches(m_old->text())) {
        UiMessage(UiText(kRegApp, QStringLiteral("passworderror")));
        m_old->clear();
        m_old->setFocus();
        return;
    }
    const QString fresh = m_new->text();
    if (!HasPasswordLength(fresh)) {
        UiMessage(UiText(kRegApp, QStringLiteral("logintips")));
        m_new->setFocus();
        return;
    }
    if (!current.Change(m_strIniPath, fresh)) {
        // Not stored: say so rather than report a change that did not happen.
        UiMessage(UiText(kRegApp, QStringLiteral("passwordsavefailed")), platform::MB_ICONWARNING);
        return;
    }
    UiMessage(UiText(kRegApp, QStringLiteral("passwordsuccess")));
    accept();
}
