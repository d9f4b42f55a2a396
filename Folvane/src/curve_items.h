#pragma once

// Cardinal splines and ellipses. A closed curve is filled and outlined on
// screen and outlined in PDF; an open curve is outlined; both are written to
// PDF as the B-spline smoothing of their points. An ellipse is filled and
// outlined once or once per offset.

#include <QPointF>
#include <QRectF>

#include <vector>

#include "Folvane/src/draw_item.h"

namespace folvane {

class GdiCloseCurveItem : public FigureItem<CloseCurveFigure> {
public:
    ~GdiCloseCurveItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const std::vector<QPointF>& Points() const { return m_points; }

protected:
    std::vector<QPointF> m_points;
};

class PdfCloseCurveItem : public GdiCloseCurveItem {
public:
    ~PdfCloseCurveItem() override;
    int PreparePdf() override;
    int DrawPdf(PdfContext* pdf) override;
    const std::vector<QPointF>& Smoothed() const { return m_smoothed; }

private:
    std::vector<QPointF> m_smoothed;
};

class GdiCurveItem : public FigureItem<CurveFigure> {
public:
    ~GdiCurveItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const std::vector<QPointF>& Points() const { return m_points; }

protected:
    std::vector<QPointF> m_points;
};

class PdfCurveItem : public GdiCurveItem {
public:
    ~PdfCurveItem() override;
    int PreparePdf() override;
    int DrawPdf(PdfContext* pdf) override;
    const std::vector<QPointF>& Smoothed() const { return m_smoothed; }

private:
    std::vector<QPointF> m_smoothed;
};

class GdiEllipseItem : public FigureItem<RectFigure> {
public:
    ~GdiEllipseItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    QRectF GetRectF() const override { return m_rect; }
    const std::vector<QPointF>& Offsets() const { return m_offsets; }

protected:
    std::vector<QPointF> m_offsets;
    QRectF m_rect;
};

class PdfEllipseItem : public GdiEllipseItem {
public:
    ~PdfEllipseItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
