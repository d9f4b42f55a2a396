#include "results/ui/glossary_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/ui/limited_edit.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"
#include "results/glossary.h"

namespace {

constexpr int kPhraseChars = 127, kPhraseBytes = 256, kPhraseMax = 256;

QIcon Icon(int id) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Stored phrases break lines with CR LF; the edit control with LF.
QString ForEdit(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QString FromEdit(QString text) { return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

// The menu text carries its accelerator mark; a window title does not.
QString WithoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

CGlossaryDlg::CGlossaryDlg(QWidget* parent) : QDialog(parent) {
    using platform::setControlId;
    m_strCaption = UiText(QStringLiteral("Mark Manage"), QStringLiteral("IDS_GLOSSARY_MANA"));
    setWindowTitle(m_strCaption);
    m_list = new QListWidget(this);
    setControlId(m_list, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setMinimumSize(420, 260);
    auto* buttons = new QHBoxLayout;
    const struct {
        int id, icon;
        const char* key;
        void (CGlossaryDlg::*handler)();
    } kButtons[] = {{IDC_ADD, 26004, "IDS_GLOSSARY_ADD", &CGlossaryDlg::OnAdd},
                    {IDC_DELETE, 26009, "IDS_GLOSSARY_DELETE", &CGlossaryDlg::OnDelete},
                    {IDC_MODIFY, 26006, "IDS_GLOSSARY_MODIFY", &CGlossaryDlg::OnModify},
                    {IDC_INSERT, 26008, "IDS_GLOSSARY_INSERT", &CGlossaryDlg::OnInsert}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(Icon(b.icon), UiText(QStringLiteral("Report"), QLatin1String(b.key)), this);
        setControlId(button, b.id);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler]() { (this->*handler)(); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    LoadGlossary();
}

void CGlossaryDlg::LoadGlossary() {
    m_list->clear();
    m_list->addItems(::LoadGlossary(GlossaryPath()));
}

bool CGlossaryDlg::SaveGlossary() {
    QStringList phrases;
    for (int i = 0; i < m_list->count(); ++i) phrases.append(m_list->item(i)->text());
    if (::SaveGlossary(GlossaryPath(), phrases)) return true;
    UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_GLOSSARY_SAVE_FAILED")) + QStringLiteral("\n") +
                  GlossaryPath(),
              platform::MB_ICONERROR);
    return false;
}

QList<int> CGlossaryDlg::SelectedRows() const {
    QList<int> rows;
    for (const QListWidgetItem* item : m_list->selectedItems()) rows.append(m_list->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CGlossaryDlg::OnAdd() {
    CGlossaryEditDlg dlg(this);
    if (platform::Ui().ExecDialog(dlg) != QDialog::Accepted) return;
    // The whole phrase is kept, line breaks included: the file keeps them.
    const QString text = dlg.GetText();
    if (text.isEmpty()) return;
    m_list->addItem(text);
    SaveGlossary();
}

void CGlossaryDlg::OnDelete() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) return;
    const int answer = platform::Ui().MessageBox(this, UiText(QStringLiteral("Message"), QStringLiteral("IDS_SURE_DELETE")),
                                                 UiText(QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE4")),
                                                 platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    if (answer != platform::IDOK) return;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) delete m_list->takeItem(*it);
    SaveGlossary();
}

void CGlossaryDlg::OnModify() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) return;
    for (int row : rows) {
        CGlossaryEditDlg dlg(this);
        dlg.SetText(m_list->item(row)->text());
        if (platform::Ui().ExecDialog(dlg) == QDialog::Accepted) m_list->item(row)->setText(dlg.GetText());
    }
    SaveGlossary();
}

void CGlossaryDlg::OnInsert() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) return;
    QStringList phrases;
    for (int row : rows) phrases.append(m_list->item(row)->text());
    m_strResult = JoinGlossaryPhrases(phrases);
    accept();
}

CGlossaryEditDlg::CGlossaryEditDlg(QWidget* parent) : QDialog(parent) {
    m_edit = new QPlainTextEdit(this);
    platform::setControlId(m_edit, IDC_TEXT);
    m_edit->setMinimumSize(360, 120);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    platform::setControlId(ok, platform::IDOK);
    platform::setControlId(cancel, platform::IDCANCEL);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGlossaryEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(buttons);
    setWindowTitle(WithoutMnemonic(UiText(QStringLiteral("Menu"), QStringLiteral("IDS_EDIT"))));
    ok->setText(UiText(QStringLiteral("Case Manage"), QStringLiteral("IDOK")));
    cancel->setText(UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_IDCANCEL")));
    m_bInitialised = true;
    AttachLengthLimit(m_edit, kPhraseChars, kPhraseBytes);
}

void CGlossaryEditDlg::SetText(const QString& text) {
    m_strText = text.left(kPhraseMax);
    m_edit->setPlainText(ForEdit(m_strText));
}

void CGlossaryEditDlg::accept() {
    m_strText = FromEdit(m_edit->toPlainText()).left(kPhraseMax);
    QDialog::accept();
}

void CGlossaryEditDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape do not close the dialog: only its buttons do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
