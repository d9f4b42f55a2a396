#include "review/ui/html_wave_tool_tip.h"

void CHtmlWaveToolTip::Show(QWidget* owner, const QString& text, const QRect& hot, const QPoint& globalPos) {
    if (!m_bCreated) {
        m_tip.Create(owner, true);
        m_tip.ApplyValueTipSettings();
        m_bCreated = true;
    }
    // The value texts are plain: a "<" in them must not be read as markup.
    m_tip.ShowTip(owner, text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")), hot, globalPos);
}

void CHtmlWaveToolTip::Hide() {
    if (m_bCreated) m_tip.HideTip();
}
