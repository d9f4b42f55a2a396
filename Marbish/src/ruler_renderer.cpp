#include "Marbish/src/ruler_renderer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstdint>
#include <utility>

#include "Folvane/src/paper_size.h"
#include "Folvane/src/record_merge.h"
#include "Marbish/src/marbish_globals.h"
#include "engine/i_conversion.h"
#include "platform/gdi/dc.h"

namespace marbish {

namespace {

constexpr int kUnitPixels = 4;

QString Number(int value) { return QString::number(value); }

}  // namespace

RulerRenderer::RulerRenderer()
    : m_tickPen(QColor(0, 0, 0, 255), 1.0),
      m_markerPen(QColor(255, 0, 0, 255), 1.0),
      m_labelFont(QStringLiteral("Times New Roman")),
      m_textColour(0, 0, 0, 255) {
    m_labelFont.setPointSizeF(7.0);
    m_tickPen.setCapStyle(Qt::FlatCap);
    m_markerPen.setCapStyle(Qt::FlatCap);
}

void RulerRenderer::SetPaper(const folvane::PageInfoRecord* info) {
    if (info != nullptr) folvane::MergePageInfo(m_pageInfo, *info);
    const folvane::PaperSize size = folvane::PaperSizeOf(m_pageInfo.PaperType, 0);
    double width = size.Width;
    double height = size.Height;
    if (m_pageInfo.PaperDirect == 1) {
        if (IConversion* conv = Conversion()) conv->SwapDoubles(&width, &height);
        else std::swap(width, height);
    }
    m_paperWidth = width;
    m_paperHeight = height;
}

// Ticks need the conversion service's mapping; without it only the marker is
// drawn (the library is never loaded without one).
RulerDrawing RulerRenderer::HorzDrawing() const {
    RulerDrawing d;
    const int x = m_horzStart, y = m_horzRect.Y, width = m_horzLength, height = m_horzRect.Height;
    const int bottom = y + height;
    IConversion* conv = Conversion();
    const int unit = m_pageInfo.Unit;
    if (conv != nullptr && m_horzLength > 0) {
        if (unit >= 0 && unit < kUnitPixels) {
            const int n = static_cast<int>(m_paperWidth + 0.5);
            for (int i = 0; i <= n; ++i) {
                const int tx = static_cast<int>(conv->MapLinear(x, x + width, 0.0, m_paperWidth, i));
                d.Lines.push_back({QLine(tx, bottom, tx, bottom - height / 6)});
                if (i % 10 == 0) {
                    d.Lines.push_back({QLine(tx, bottom, tx, bottom - height / 3)});
                    d.Labels.push_back({Number(i), QPoint(tx, bottom - height / 3), 1, 2});
                }
            }
        } else if (unit == kUnitPixels) {
            for (int i = 0; i < width; i += 10) {
                d.Lines.push_back({QLine(x + i, bottom, x + i, bottom - height / 4)});
                if (i % 100 == 0) {
                    d.Lines.push_back({QLine(x + i, bottom, x + i, bottom - height / 3)});
                    d.Labels.push_back({Number(i), QPoint(x + i, bottom - height / 3), 1, 2});
                }
            }
        }
    }
    d.Lines.push_back({QLine(m_horzShiftX, m_horzRect.Y, m_horzShiftX, m_horzRect.Y + m_horzRect.Height), true});
    return d;
}

RulerDrawing RulerRenderer::VertDrawing() const {
    RulerDrawing d;
    const int y = m_vertStart, width = m_vertRect.Width, height = m_vertLength;
    const int right = m_vertRect.X + m_vertRect.Width;
    IConversion* conv = Conversion();
    const int unit = m_pageInfo.Unit;
    if (conv != nullptr && m_vertLength > 0) {
        if (unit >= 0 && unit < kUnitPixels) {
            const int n = static_cast<int>(m_paperHeight + 0.5);
            for (int i = 0; i <= n; ++i) {
                const int ty = static_cast<int>(
                    static_cast<std::int32_t>(conv->RoundToInt64(conv->MapLinear(y, y + height, 0.0, m_paperHeight, i))));
                d.Lines.push_back({QLine(right, ty, right - width / 6, ty)});
                if (i % 10 == 0) {
                    d.Lines.push_back({QLine(right, ty, right - width / 3, ty)});
                    d.Labels.push_back({Number(i), QPoint(right - width / 3, ty), 2, 1});
                }
            }
        } else if (unit == kUnitPixels) {
            for (int i = 0; i < height; i += 10) {
                d.Lines.push_back({QLine(right, y + i, right - width / 4, y + i)});
                if (i % 100 == 0) {
                    d.Lines.push_back({QLine(right, y + i, right - width / 3, y + i)});
                    d.Labels.push_back({Number(i), QPoint(right - width / 3, y + i), 2, 1});
                }
            }
        }
    }
    d.Lines.push_back({QLine(m_vertRect.X, m_vertShiftY, m_vertRect.X + m_vertRect.Width, m_vertShiftY), true});
    return d;
}

int RulerRenderer::DrawHorzRuler(platform::CDC* dc) {
    Paint(dc, HorzDrawing());
    return 0;
}

int RulerRenderer::DrawVertRuler(platform::CDC* dc) {
    Paint(dc, VertDrawing());
    return 0;
}

void RulerRenderer::Paint(platform::CDC* dc, const RulerDrawing& drawing) const {
    QPainter* p = dc != nullptr ? dc->Painter() : nullptr;
    if (p == nullptr) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    {
        // Pixel centres sit on whole coordinates, so one-pixel ticks stay sharp.
        p->save();
        p->translate(0.5, 0.5);
        for (const RulerLine& line : drawing.Lines) {
            p->setPen(line.Marker ? m_markerPen : m_tickPen);
            p->drawLine(line.Line);
        }
        p->restore();
    }
    p->setFont(m_labelFont);
    p->setPen(m_textColour);
    const QFontMetricsF metrics(m_labelFont, p->device());
    for (const RulerLabel& label : drawing.Labels) {
        IConversion* conv = Conversion();
        const QString text = conv != nullptr ? QString::fromStdU16String(conv->CStringToWide(label.Text)) : label.Text;
        // A string format at a point: near, centre or far of it on each axis.
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        const double x = label.At.x() - (label.Alignment == 1 ? size.width() / 2 : label.Alignment == 2 ? size.width() : 0);
        const double y = label.At.y() - (label.LineAlignment == 1 ? size.height() / 2 : label.LineAlignment == 2 ? size.height() : 0);
        p->drawText(QPointF(x, y + metrics.ascent()), text);
    }
    p->restore();
}

}  // namespace marbish
