#pragma once

// An owner-drawn tool-panel button with icons for its normal, hot and
// pressed states, text, a tooltip, a hot look while the pointer is over it,
// and an optional drop-down menu. A click and a drop-down pick are reported
// as the button's command; the pick also names the picked command.

#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class QMenu;

class CGuiToolButton : public QPushButton {
    Q_OBJECT
public:
    enum MenuSide { MenuBelow, MenuRight };

    explicit CGuiToolButton(QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon);
    void SetIcons(const QIcon& normal, const QIcon& hot, const QIcon& pressed);
    void SetToolTip(const QString& text);
    void ShowText(bool show) { m_bShowText = show; ReMeasure(); }
    void ShowIcon(bool show) { m_bShowIcon = show; ReMeasure(); }
    void SetIconShadow(bool shadow) { m_bIconShadow = shadow; update(); }
    void SetAutoSize(bool autoSize) { m_bAutoSize = autoSize; ReMeasure(); }
    void SetThemed(bool themed) { m_bThemed = themed; UpdateHotFace(); update(); }
    // The menu's actions carry their command ids as data.
    void SetMenu(QMenu* menu, MenuSide side = MenuBelow);

    bool IsHot() const { return m_bHot; }
    int ContentWidth() const { return m_nContentWidth; }
    int ContentHeight() const { return m_nContentHeight; }
    void ReMeasure();

    // The hover check of a timer tick with the pointer's screen position.
    void OnHoverTimer(const QPoint& global);

    static constexpr int kHoverTimerMs = 10;

signals:
    void Command(int controlId);
    // The command of the picked menu entry (after Command with the button's id).
    void MenuCommand(int commandId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    QSize sizeHint() const override;

    QColor HotFace() const { return m_clrHotFace; }
    void UpdateHotFace();

    bool m_bHot = false;

private:
    void ShowMenu();

    QString m_sToolTip;
    QPointer<QMenu> m_menu;
    bool m_bMenuShown = false;
    MenuSide m_menuSide = MenuBelow;
    QIcon m_iconNormal, m_iconHot, m_iconPressed;
    bool m_bShowIcon = false;
    bool m_bShowText = true;
    bool m_bIconShadow = false;
    bool m_bSizeToContent = false;
    bool m_bThemed = false;
    QColor m_clrHotFace;
    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
    bool m_bAutoSize = false;
    QTimer m_hoverTimer;
};
