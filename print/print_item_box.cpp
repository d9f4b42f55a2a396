#include "print/print_item_box.h"

#include "print/report_chart_records.h"
#include "app/draw_text_spo2_dc.h"

using namespace platform;

CPrintItemBox::CPrintItemBox(QString text, CRect reference, CRect inner, int innerPenStyle, int innerPenWidth,
                             COLORREF innerPenColor, int cornerWidth, int cornerHeight, QString faceName,
                             int fontHeight, int italic, int underline, int bold, int strikeOut, COLORREF textColor,
                             CRect band, int bandPenStyle, int bandPenWidth, COLORREF bandPenColor,
                             COLORREF fillColor)
    : m_reference(reference), m_inner(inner), m_cornerWidth(cornerWidth), m_cornerHeight(cornerHeight),
      m_innerPenStyle(innerPenStyle), m_innerPenWidth(innerPenWidth), m_innerPenColor(innerPenColor), m_band(band),
      m_bandPenStyle(bandPenStyle), m_bandPenWidth(bandPenWidth), m_bandPenColor(bandPenColor),
      m_fillColor(fillColor), m_text(std::move(text)), m_faceName(std::move(faceName)), m_fontHeight(fontHeight),
      m_italic(italic), m_underline(underline), m_bold(bold), m_strikeOut(strikeOut), m_textColor(textColor) {}

CPrintItemBox::~CPrintItemBox() = default;

bool CPrintItemBox::Layout(const CRect& target, ItemBoxLayout* layout) const {
    const ChartMapping m(m_reference, target);
    if (!m.valid || target.Width() == 0 || target.Height() == 0 || !layout) return false;
    layout->band = m.Map(m_band);
    layout->inner = m.Map(m_inner);
    layout->cornerWidth = static_cast<int>(m_cornerWidth * m.sx);
    layout->cornerHeight = static_cast<int>(m_cornerHeight * m.sy);
    LOGFONT lf;
    lf.lfHeight = static_cast<int>(m_fontHeight * m.sy);
    lf.lfWeight = m_bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<uint8_t>(m_italic);
    lf.lfUnderline = static_cast<uint8_t>(m_underline);
    lf.lfStrikeOut = static_cast<uint8_t>(m_strikeOut);
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfFaceName = m_faceName;
    layout->font = lf;
    return true;
}

int CPrintItemBox::Paint(CDC* dc, CRect target, bool rounded) const {
    ItemBoxLayout l;
    if (!dc || !Layout(target, &l)) return 0;
    LOGPEN oldPen = dc->SelectPen(MakePen(m_bandPenStyle, m_bandPenWidth, m_bandPenColor));
    LOGBRUSH oldBrush = dc->SelectBrush(SolidBrush(m_fillColor));
    dc->Rectangle(l.band);
    dc->SelectPen(MakePen(m_innerPenStyle, m_innerPenWidth, m_innerPenColor));
    if (rounded) dc->RoundRect(l.inner.left, l.inner.top, l.inner.right, l.inner.bottom, l.cornerWidth, l.cornerHeight);
    else dc->Rectangle(l.inner);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawTextSpO2InBox(dc, m_text, l.inner.ToQRect(), l.font, DT_CENTER, m_textColor, false);
    dc->SetBkMode(oldMode);
    return 1;
}
