#include "controls/ui/limited_edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/utilities.h"

namespace {

// Set while a field's own correction runs, so the change it causes is ignored.
const char kBusyProperty[] = "vantorixLimitBusy";

template <typename Edit>
bool Enter(Edit* edit) {
    if (edit->property(kBusyProperty).toBool()) return false;
    edit->setProperty(kBusyProperty, true);
    return true;
}

template <typename Edit>
void Leave(Edit* edit) {
    edit->setProperty(kBusyProperty, false);
}

}  // namespace

void OnChangeLimitedEdit(QLineEdit* edit, int maxChars, int maxBytes) {
    if (edit == nullptr || !Enter(edit)) return;
    const int cursor = edit->cursorPosition();
    const QString text = edit->text();
    if (text.size() > maxChars) {
        QString kept;
        if (TruncateToByteLength(text, maxBytes, kept) == 1) {
            edit->setText(kept);
            edit->setCursorPosition(qMin(cursor, static_cast<int>(kept.size())));
        }
    }
    Leave(edit);
}

void OnChangeLimitedEdit(QPlainTextEdit* edit, int maxChars, int maxBytes) {
    if (edit == nullptr || !Enter(edit)) return;
    QTextCursor cursor = edit->textCursor();
    const int position = cursor.position();
    const QString text = edit->toPlainText();
    if (text.size() > maxChars) {
        QString kept;
        if (TruncateToByteLength(text, maxBytes, kept) == 1) {
            edit->setPlainText(kept);
            QTextCursor c = edit->textCursor();
            c.setPosition(qMin(position, static_cast<int>(kept.size())));
            edit->setTextCursor(c);
            edit->ensureCursorVisible();
        }
    }
    Leave(edit);
}

void AttachLengthLimit(QLineEdit* edit, int maxChars, int maxBytes) {
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, maxChars, maxBytes] { OnChangeLimitedEdit(edit, maxChars, maxBytes); });
}

void AttachLengthLimit(QPlainTextEdit* edit, int maxChars, int maxBytes) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                     [edit, maxChars, maxBytes] { OnChangeLimitedEdit(edit, maxChars, maxBytes); });
}
