#pragma once

// An elliptical arc in the figure's pen, once in its rectangle or once per
// offset of its point list.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

#include "Folvane/src/draw_item.h"

namespace folvane {

class GdiArcItem : public FigureItem<ArcFigure> {
public:
    ~GdiArcItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;

    const std::vector<QPointF>& Offsets() const { return m_offsets; }
    QRectF ArcRect() const { return m_rect; }

protected:
    std::vector<QPointF> m_offsets;
    QRectF m_rect;
};

class PdfArcItem : public GdiArcItem {
public:
    ~PdfArcItem() override;
    int PreparePdf() override;
    int DrawPdf(PdfContext* pdf) override;

    QPointF StartPoint() const { return m_start; }
    QPointF EndPoint() const { return m_end; }
    const QString& ArcOptions() const { return m_options; }

private:
    double m_radiusX = 0.0, m_radiusY = 0.0;
    QPointF m_start, m_end;
    QString m_options;
};

}  // namespace folvane
