#pragma once

// An edit laid over one list cell. When it loses the focus it reports the
// end of the edit with the cell and its text (no text after Escape, so the
// cell keeps what it had) and then goes away.

#include <QLineEdit>
#include <QPointer>

class QAbstractItemView;

constexpr unsigned LVN_ENDLABELEDIT = static_cast<unsigned>(-176);  // LVN_FIRST - 76
constexpr unsigned LVIF_TEXT = 0x1;

// The list-view display record of an end-of-edit report.
struct LvDispInfo {
    QWidget* hwndFrom = nullptr;  // the list
    int idFrom = 0;               // the edit's control id
    unsigned code = LVN_ENDLABELEDIT;
    unsigned mask = LVIF_TEXT;
    int iItem = -1;
    int iSubItem = -1;
    bool hasText = false;  // false: the edit was cancelled
    QString text;
    int cchTextMax = 0;
};

class CInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    // Placed over the cell of the list, with the list's font, the text
    // selected and the focus taken.
    CInPlaceEdit(QAbstractItemView* list, int item, int subItem, const QString& initialText);

    int Item() const { return m_iItem; }
    int SubItem() const { return m_iSubItem; }

signals:
    void EndLabelEdit(const LvDispInfo& info);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish();

    int m_iItem;
    int m_iSubItem;
    QString m_sInitText;
    bool m_bESC = false;
    bool m_bFinished = false;
    QPointer<QWidget> m_list;
};
