#include "controls/ui/percent_bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

CPercentBar::CPercentBar(QWidget* parent)
    : QProgressBar(parent),
      m_clrStart(Qt::white),
      m_clrEnd(Qt::blue),
      m_clrBk(palette().color(QPalette::Button)),
      m_clrText(Qt::black) {
    QProgressBar::setRange(0, 100);
    setTextVisible(false);
}

void CPercentBar::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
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

void CPercentBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    if (m_nPos > m_nLower && m_nPos < m_nUpper && m_nUpper > 0) {
        p.fillRect(r, m_clrBk);
        const int filled = static_cast<int>(static_cast<long long>(r.width()) * m_nPos / m_nUpper);
        QLinearGradient g(r.left(), 0, r.left() + filled, 0);
        g.setColorAt(0, m_clrStart);
        g.setColorAt(1, m_clrEnd);
        p.fillRect(QRect(r.left(), r.top(), filled, r.height()), g);
    } else {
        p.fillRect(r, palette().color(QPalette::Button));
    }
    if (m_bShowText) {
        p.setPen(m_clrText);
        p.drawText(r, Qt::AlignCenter, PercentText());
    }
}
