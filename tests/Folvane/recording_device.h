#pragma once

// A paint device that records what a painter draws on it, in order: fills
// (with the brush colour), strokes (with the pen colour), text and images,
// each with its bounding rectangle in the drawing layer's pixels (whole
// coordinates at pixel centres: the half pixel it adds for Qt is taken off).

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <string>
#include <vector>

namespace ftest {

struct PaintOp {
    std::string kind;  // "fill", "stroke", "text", "image"
    QColor colour;
    QRectF bounds;
    QString text;
};

class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) m_pen = state.pen();
        if (state.state() & DirtyBrush) m_brush = state.brush();
        if (state.state() & DirtyTransform) m_transform = state.transform() * QTransform::fromTranslate(-0.5, -0.5);
    }
    void drawPath(const QPainterPath& path) override {
        const QRectF b = m_transform.map(path).boundingRect();
        if (m_brush.style() != Qt::NoBrush) ops.push_back({"fill", m_brush.color(), b, {}});
        if (m_pen.style() != Qt::NoPen) ops.push_back({"stroke", m_pen.color(), b, {}});
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath p;
            p.addRect(rects[i]);
            drawPath(p);
        }
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            ops.push_back({"stroke", m_pen.color(), m_transform.map(QPolygonF({lines[i].p1(), lines[i].p2()})).boundingRect(), {}});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        QPainterPath p;
        p.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(p);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        ops.push_back({"text", m_pen.color(), QRectF(m_transform.map(p), QSizeF(item.width(), item.ascent())), item.text()});
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        ops.push_back({"image", QColor(), m_transform.mapRect(r), {}});
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        ops.push_back({"image", QColor(), m_transform.mapRect(r), {}});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintOp> ops;

private:
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform = QTransform::fromTranslate(-0.5, -0.5);
};

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(int width = 800, int height = 1000) : m_width(width), m_height(height) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<PaintOp>& Ops() const { return m_engine.ops; }
    void Clear() { m_engine.ops.clear(); }
    // The kinds in order, e.g. "fill stroke text".
    std::string Kinds() const {
        std::string out;
        for (const PaintOp& op : m_engine.ops) out += (out.empty() ? "" : " ") + op.kind;
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return m_width;
            case PdmHeight: return m_height;
            case PdmWidthMM: return m_width * 254 / 960;
            case PdmHeightMM: return m_height * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmNumColors: return 1 << 24;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    mutable RecordingEngine m_engine;
    int m_width, m_height;
};

}  // namespace ftest
