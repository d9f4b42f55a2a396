#pragma once

// A measurer with fixed figures: every character 8 pixels wide, text 16
// high with an ascent of 12, whatever the font. It logs what it measured in
// which font, so tests can tell bold from plain runs.

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "controls/html_drawer.h"
#include "platform/gdi/dc.h"

namespace htmltest {

struct Measured {
    QString text;
    html::HtmlFont font;
};

class FakeMeasurer : public html::CHtmlMeasurer {
public:
    explicit FakeMeasurer(std::vector<Measured>* log = nullptr, int dpi = 96) : m_log(log), m_dpi(dpi) {}
    void SelectFont(const html::HtmlFont& font) override { m_font = font; }
    QSize TextExtent(const QString& text) override {
        if (m_log) m_log->push_back({text, m_font});
        return QSize(8 * static_cast<int>(text.size()), 16);
    }
    html::TextMetric Metrics() override { return {16, 12, 4}; }
    int LogPixelsY() override { return m_dpi; }

private:
    std::vector<Measured>* m_log;
    int m_dpi;
    html::HtmlFont m_font;
};

// A drawer measuring with the fake measurer.
inline std::unique_ptr<CHtmlDrawer> FakeDrawer(std::vector<Measured>* log = nullptr) {
    auto d = std::make_unique<CHtmlDrawer>();
    d->SetMeasurer(std::make_unique<FakeMeasurer>(log));
    return d;
}

inline QSize MeasureText(CHtmlDrawer& d, const QString& text) {
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    platform::CDC dc(&p);
    return d.Measure(&dc, text);
}

// Draws the measured text into a white picture of the rectangle's size.
inline QImage DrawText(CHtmlDrawer& d, const QRect& rect) {
    QImage image(rect.right() + 1, rect.bottom() + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    platform::CDC dc(&p);
    d.Draw(&dc, rect);
    return image;
}

}  // namespace htmltest
