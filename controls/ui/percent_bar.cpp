#include "controls/ui/percent_bar.h"

#include <QPainter>
#include <QPalette>

#include "app/gdi_text.h"
#include "controls/memory_dc.h"
#include "controls/percent_bar_bands.h"
#include "controls/sys_colors.h"

CPercentBar::CPercentBar(QWidget* parent)
    : QProgressBar(parent),
      m_clrStart(ColorFromRef(0x0000FF)),
      m_clrEnd(ColorFromRef(0xFF0000)),
      m_clrBk(SysColor(COLOR_BTNFACE)),
      m_clrText(ColorFromRef(0xFFFFFF)) {
    QProgressBar::setRange(0, 100);
    setTextVisible(false);
}

void CPercentBar::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = lower;
    if (lower <= upper) QProgressBar::setRange(lower, upper);
    update();
}

void CPercentBar::SetPos(int position) {
    m_nPos = position;
    if (position >= minimum() && position <= maximum()) setValue(position);
    update();
}

void CPercentBar::SetGradientColors(const QColor& start, const QColor& end) {
    m_clrStart = start;
    m_clrEnd = end;
    update();
}

QString CPercentBar::PercentText() const {
    const int span = m_nUpper - m_nLower;
    if (span <= 0) return {};
    const long long share = static_cast<long long>(m_nPos - m_nLower) * 100 / span;
    return QStringLiteral("%1%").arg(share);
}

int CPercentBar::FilledWidth(int clientWidth) const {
    const int span = m_nUpper - m_nLower;
    if (span <= 0 || m_nPos <= m_nLower || m_nPos >= m_nUpper) return 0;
    return static_cast<int>(static_cast<long long>(clientWidth) * (m_nPos - m_nLower) / span);
}

void CPercentBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::CDC target(&painter);
    CMemoryDC dc(&target, rect());
    QPainter* p = dc.Painter();
    const QRect r = rect();
    if (m_nPos > m_nLower && m_nPos < m_nUpper) {
        p->fillRect(r, m_clrBk);
        for (const PercentBarBand& band :
             PercentBarBands(RefFromColor(m_clrStart), RefFromColor(m_clrEnd), r.width(), FilledWidth(r.width())))
            p->fillRect(QRect(r.left() + band.left, r.top(), band.right - band.left, r.height() + 1),
                        ColorFromRef(band.colour));
        if (m_bShowText) {
            p->setPen(m_clrText);
            DrawText(p, PercentText(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    } else {
        p->fillRect(r, SysColor(COLOR_BTNFACE));
    }
}
