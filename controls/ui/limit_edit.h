#pragma once

// An edit that keeps its text within its limit when double-width
// characters are typed: a character from code 129 up takes two places, so
// it is refused at the last place, and no character is ever split.

#include <QLineEdit>

class CLimitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CLimitEdit(QWidget* parent = nullptr);

    void SetLimitText(int places) { m_nLimit = places; }
    int GetLimitText() const { return m_nLimit; }

    // Whether the typed text goes in, with the selection it would replace.
    bool Accepts(const QString& typed) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int m_nLimit = 30000;
};
