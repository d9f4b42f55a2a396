#pragma once

// A push button that shows its colour and opens the colour pop-up. Press
// and release opens the palette for a click; press, drag and release picks
// the colour under the pointer at once. A new colour is reported to the
// parent as a command with the button's id, and written to the buddy edit
// as "#RRGGBB".

#include <QPointer>
#include <QPushButton>
#include <functional>

#include "controls/colorref.h"

class CColorPaletteWnd;
class QLineEdit;

class CColorPickerButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorPickerButton(QWidget* parent = nullptr);
    ~CColorPickerButton() override;

    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF colour);
    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    bool IsPaletteOpen() const { return m_palette != nullptr; }
    CColorPaletteWnd* Palette() const { return m_palette; }

    // The pick the palette reports.
    void OnPicked(COLORREF colour);
    // The more-colours request: closes the palette and asks through the colour dialog.
    void OnMoreColors();

signals:
    // The new colour, as a command with the control id (posted).
    void Command(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OpenPalette();
    void ClosePalette();
    void OnCursorRequest(int overMoreButton);

    QPointer<QLineEdit> m_buddy;
    COLORREF m_crColor;
    QPointer<CColorPaletteWnd> m_palette;
};

// Posts a colour control's command to its listeners and writes the buddy text.
void PostColorCommand(QObject* control, QLineEdit* buddy, COLORREF colour, const std::function<void()>& emitCommand);
