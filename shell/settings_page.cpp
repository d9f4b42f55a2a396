#include "shell/settings_page.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/control_id.h"

CSettingsPage::CSettingsPage(int templateId, QWidget* parent) : QDialog(parent), m_nTemplateId(templateId) {
    // A child area of the settings dialog, not a window of its own.
    setWindowFlags(Qt::Widget);
    platform::setControlId(this, templateId);
}

void CSettingsPage::OnReturn() {
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(host); dialog && dialog != this) dialog->accept();
}

void CSettingsPage::AddReturnButton(QLayout* layout) {
    auto* button = new QPushButton(QStringLiteral("Return"), this);
    platform::setControlId(button, IDC_RETURN);
    button->setVisible(false);
    connect(button, &QPushButton::clicked, this, &CSettingsPage::OnReturn);
    layout->addWidget(button);
}

void CSettingsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the address edit makes a new line there; anywhere else it is the default button.
        if (qobject_cast<QPlainTextEdit*>(focusWidget()) == nullptr) {
            event->accept();
            OnReturn();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
