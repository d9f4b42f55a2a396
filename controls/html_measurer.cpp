#include "controls/html_measurer.h"

#include <QFontMetrics>
#include <QPaintDevice>

namespace html {

void CHtmlFontMeasurer::SelectFont(const HtmlFont& font) { m_font = font; }

QSize CHtmlFontMeasurer::TextExtent(const QString& text) {
    const QFontMetrics fm(ToQFont(m_font), m_device);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

TextMetric CHtmlFontMeasurer::Metrics() {
    const QFontMetrics fm(ToQFont(m_font), m_device);
    return TextMetric{fm.height(), fm.ascent(), fm.descent()};
}

int CHtmlFontMeasurer::LogPixelsY() { return m_device ? m_device->logicalDpiY() : 96; }

}  // namespace html
