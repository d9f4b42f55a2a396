#include "controls/ui/in_place_edit.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/ui/control_id.h"

CInPlaceEdit::CInPlaceEdit(QAbstractItemView* list, int item, int subItem, const QString& initialText)
    : QLineEdit(list ? list->viewport() : nullptr), m_iItem(item), m_iSubItem(subItem), m_sInitText(initialText),
      m_list(list) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrame(false);
    if (list) {
        setFont(list->font());
        setGeometry(list->visualRect(list->model()->index(item, subItem)));
    }
    setText(initialText);
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_bESC = true;
        if (m_list) m_list->setFocus();
        Finish();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_list) m_list->setFocus();
        Finish();
        return;
    }
    if (!event->text().isEmpty() && m_list) {
        // Widen to the text, up to the list's right edge.
        const int wanted = fontMetrics().horizontalAdvance(text() + event->text()) + 5;
        if (wanted > width()) {
            const int limit = parentWidget() ? parentWidget()->width() - x() : wanted;
            resize(qMax(width(), qMin(wanted, limit)), height());
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Finish();
}

void CInPlaceEdit::Finish() {
    if (m_bFinished) return;
    m_bFinished = true;
    LvDispInfo info;
    info.hwndFrom = m_list;
    info.idFrom = platform::controlId(this);
    info.iItem = m_iItem;
    info.iSubItem = m_iSubItem;
    info.hasText = !m_bESC;
    if (!m_bESC) info.text = text();
    info.cchTextMax = static_cast<int>(info.text.size());
    emit EndLabelEdit(info);
    hide();
    deleteLater();
}
