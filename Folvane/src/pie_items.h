#pragma once

// Pies: one elliptical sector filled and outlined, once or once per offset;
// and pie charts, a list of values divided into sectors over one rectangle,
// each with its own brush and pen and an optional label halfway to the rim
// (labels on screen when DrawComm is set, always in PDF).

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

#include "Folvane/src/draw_item.h"
#include "Folvane/src/fig_pie.h"

namespace pdf {
class PdfLib;
}

namespace folvane {

class GdiPieItem : public FigureItem<PieFigure> {
public:
    ~GdiPieItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const std::vector<QPointF>& Offsets() const { return m_offsets; }
    QRectF PieRect() const { return m_rect; }

protected:
    std::vector<QPointF> m_offsets;
    QRectF m_rect;
};

// The sector path in PDF: centre, line to the arc start, elliptical arc to
// its end, closed; everything moved by the offset.
struct PdfSector {
    QPointF Centre, Start, End;
    double RadiusX = 0.0, RadiusY = 0.0;
    QString Options;
    static PdfSector Of(const QRectF& rect, double start, double sweep);
    void Add(pdf::PdfLib& lib, QPointF offset = QPointF()) const;
};

class PdfPieItem : public GdiPieItem {
public:
    ~PdfPieItem() override;
    int PreparePdf() override;
    int DrawPdf(PdfContext* pdf) override;
    const PdfSector& Sector() const { return m_sector; }

private:
    PdfSector m_sector;
};

class GdiLabelledPieItem : public FigureItem<FPieFigure> {
public:
    ~GdiLabelledPieItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const std::vector<PieSlice>& Slices() const { return m_slices; }

protected:
    // The label points and texts of the sectors that sweep.
    void SweepingLabels(std::vector<QPointF>* points, std::vector<QString>* texts) const;

    QRectF m_rect;
    std::vector<PieSlice> m_slices;
};

class PdfLabelledPieItem : public GdiLabelledPieItem {
public:
    ~PdfLabelledPieItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
