#pragma once

// The bar of a CCollapsibleSplitter: paints and mouse events go to the
// splitter, which owns the button's state.

#include <QSplitterHandle>

class CCollapsibleSplitter;

class CCollapsibleSplitterBar : public QSplitterHandle {
public:
    CCollapsibleSplitterBar(Qt::Orientation orientation, CCollapsibleSplitter* parent);

    QCursor SplitCursor() const { return m_splitCursor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CCollapsibleSplitter* m_owner;
    QCursor m_splitCursor;
};
