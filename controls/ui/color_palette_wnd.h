#pragma once

// The colour pop-up ("ColorPalette") that a colour control opens: a grid
// of cells, a preview of the colour under the pointer with its hex text,
// and the more-colours button. Away from the palette the preview shows the
// screen's colour under the pointer, where the desktop lets it be read.

#include <QPointer>
#include <QWidget>

#include "controls/colorref.h"

class QPushButton;

class CColorPaletteWnd : public QWidget {
    Q_OBJECT
public:
    // Opens a palette for the owner below anchor (a screen rectangle) with
    // the owner's colour, shown and taking the pointer.
    static CColorPaletteWnd* Open(QWidget* owner, const QRect& anchor, COLORREF colour);

    // Colour for preview and current (the control's colour on opening).
    void SetColor(COLORREF colour);
    COLORREF PreviewColor() const { return m_crPreview; }
    COLORREF CurrentColor() const { return m_crCurrent; }
    int HotCell() const { return m_nHotCell; }
    QPushButton* MoreButton() const { return m_more; }

    // Pointer events in screen coordinates, from the owner while its button
    // is held and from the palette itself afterwards.
    void OnLButtonDown(const QPoint& global);
    void OnMouseMove(const QPoint& global);
    void OnLButtonUp(const QPoint& global);

    // Whether the desktop lets the screen's colours be read.
    static bool CanReadScreen();
    // The colour of a screen pixel; false where the screen cannot be read.
    static bool ReadScreenPixel(const QPoint& global, COLORREF* colour);

    // Client area size; the window adds a one-pixel border.
    static QSize ClientSize();
    void PaintPalette(QPainter* painter);

signals:
    void Picked(COLORREF colour);
    void MoreColors();
    // Escape: the owner closes the palette and keeps its colour.
    void Cancelled();
    // 1 while the pointer is over the more-colours button, else 0.
    void CursorRequest(int overMoreButton);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit CColorPaletteWnd(QWidget* owner);
    QPoint ToClient(const QPoint& global) const;
    void Pick();

    QPointer<QWidget> m_owner;
    QPoint m_ptDown;
    bool m_bMoved = false;
    bool m_bOpening = true;
    COLORREF m_crPreview = 0;
    COLORREF m_crCurrent = 0;
    int m_nHotCell = -1;
    QFont m_font;
    QPushButton* m_more = nullptr;
};
