#pragma once

// A flat button that shows a raised look only while the pointer is over it
// (and its window is active and enabled). A 50 ms watch ends the hover when
// the pointer leaves; leaving and releasing repaint what lies under it.

#include <QPushButton>
#include <QTimer>

class CFlatHoverButton : public QPushButton {
    Q_OBJECT
public:
    explicit CFlatHoverButton(QWidget* parent = nullptr);

    static constexpr int kWatchMs = 50;
    bool IsHovering() const { return m_bHover; }
    // The watch tick with the pointer's screen position.
    virtual void OnWatchTimer(const QPoint& global);

signals:
    void Command(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void EndHover();
    void RepaintUnder();

    bool m_bHover = false;
    QTimer m_watchTimer;
};
