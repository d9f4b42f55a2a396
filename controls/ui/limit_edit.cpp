#include "controls/ui/limit_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "controls/limit_rule.h"

CLimitEdit::CLimitEdit(QWidget* parent) : QLineEdit(parent) {}

bool CLimitEdit::Accepts(const QString& typed) const {
    QString rest = text();
    if (hasSelectedText()) rest.remove(selectionStart(), selectedText().size());
    return LimitEditAccepts(rest, m_nLimit, typed);
}

void CLimitEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !Accepts(typed)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // A paste goes in only as far as whole characters fit.
        const QString clip = QGuiApplication::clipboard()->text();
        QString fits;
        for (qsizetype i = 0; i < clip.size();) {
            const qsizetype n = (clip.at(i).isHighSurrogate() && i + 1 < clip.size()) ? 2 : 1;
            if (!Accepts(fits + clip.mid(i, n))) break;
            fits += clip.mid(i, n);
            i += n;
        }
        insert(fits);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CLimitEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !Accepts(event->commitString())) {
        QInputMethodEvent dropped(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&dropped);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}
