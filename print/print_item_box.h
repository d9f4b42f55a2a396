#pragma once

// The framed caption box of the report pages: a filled outer band, an inner
// box on it (square or rounded) and one text centred in the inner box, laid
// out in a reference frame of its own.

#include "platform/gdi/dc.h"

struct ItemBoxLayout {
    platform::CRect band;
    platform::CRect inner;
    int cornerWidth = 0, cornerHeight = 0;
    platform::LOGFONT font;  // a point font (height in tenths of a point)
};

class CPrintItemBox {
public:
    CPrintItemBox(QString text, platform::CRect reference, platform::CRect inner, int innerPenStyle,
                  int innerPenWidth, platform::COLORREF innerPenColor, int cornerWidth, int cornerHeight,
                  QString faceName, int fontHeight, int italic, int underline, int bold, int strikeOut,
                  platform::COLORREF textColor, platform::CRect band, int bandPenStyle, int bandPenWidth,
                  platform::COLORREF bandPenColor, platform::COLORREF fillColor);
    virtual ~CPrintItemBox();

    platform::CRect GetReferenceRect() const { return m_reference; }
    int GetInnerPenStyle() const { return m_innerPenStyle; }
    QString GetFaceName() const { return m_faceName; }
    int GetFontHeight() const { return m_fontHeight; }
    int GetItalic() const { return m_italic; }
    int GetUnderline() const { return m_underline; }
    int GetBold() const { return m_bold; }
    int GetStrikeOut() const { return m_strikeOut; }

    // False (nothing to draw) when the reference frame or the target has no size.
    bool Layout(const platform::CRect& target, ItemBoxLayout* layout) const;
    // 1 when drawn, 0 when there was nothing to draw into.
    int Paint(platform::CDC* dc, platform::CRect target, bool rounded) const;

private:
    platform::CRect m_reference;
    platform::CRect m_inner;
    int m_cornerWidth, m_cornerHeight;
    int m_innerPenStyle, m_innerPenWidth;
    platform::COLORREF m_innerPenColor;
    platform::CRect m_band;
    int m_bandPenStyle, m_bandPenWidth;
    platform::COLORREF m_bandPenColor;
    platform::COLORREF m_fillColor;
    QString m_text;
    QString m_faceName;
    int m_fontHeight, m_italic, m_underline, m_bold, m_strikeOut;
    platform::COLORREF m_textColor;
};
