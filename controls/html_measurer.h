#pragma once

// How the HTML drawer measures text: a font is selected, then extents and
// metrics are asked for. The program measures with the real font metrics of
// the device; tests give a measurer with fixed figures.

#include <QSize>
#include <QString>

#include "controls/html_style.h"

class QPaintDevice;

namespace html {

struct TextMetric {
    int height = 0;
    int ascent = 0;
    int descent = 0;
};

class CHtmlMeasurer {
public:
    virtual ~CHtmlMeasurer() = default;
    virtual void SelectFont(const HtmlFont& font) = 0;
    virtual QSize TextExtent(const QString& text) = 0;
    virtual TextMetric Metrics() = 0;
    virtual int LogPixelsY() = 0;
};

// Font metrics of Qt on the device (its resolution decides the point sizes).
class CHtmlFontMeasurer : public CHtmlMeasurer {
public:
    explicit CHtmlFontMeasurer(QPaintDevice* device = nullptr) : m_device(device) {}
    void SetDevice(QPaintDevice* device) { m_device = device; }
    void SelectFont(const HtmlFont& font) override;
    QSize TextExtent(const QString& text) override;
    TextMetric Metrics() override;
    int LogPixelsY() override;

private:
    QPaintDevice* m_device;
    HtmlFont m_font;
};

}  // namespace html
