#pragma once

// One visible element of a control (background, text, border, ruler, a
// figure, a flow text) and how a render list drives it: SetSource gives the
// library's view record, SetContext the control's ruler record, SetRecord the
// property record it draws; SetRect places it (in device pixels) and
// prepares it; DrawGdiplus paints on a graphics object, DrawPdf writes PDF
// page content. Every kind has a screen item and a PDF twin derived from it
// that keeps the screen item's geometry and replaces PreparePdf and DrawPdf.
//
// Results: 0 done. A drawing failure on screen is kept as the graphics
// object's last status and drawing goes on; a PDF failure is caught by the
// item, which answers 1 (the PDF pass then stops).

#include <QRectF>

#include "Folvane/src/property_records.h"
#include "Folvane/src/view_params.h"

namespace gdiplus {
class Graphics;
}

namespace folvane {

class PdfContext;

class DrawItem {
public:
    DrawItem() = default;
    DrawItem(const DrawItem&) = delete;
    DrawItem& operator=(const DrawItem&) = delete;
    virtual ~DrawItem() = default;

    virtual const ViewParams* SetSource(const ViewParams* view);
    // Stores the rectangle, then answers Prepare.
    virtual int SetRect(int left, int top, int width, int height);
    virtual void SetContext(const RulerRecord* ruler);
    virtual int Prepare();
    virtual int DrawGdiplus(gdiplus::Graphics* graphics);
    // 1 when the ID record names this item's figure (the base: always 1).
    virtual int MatchName(const CtrlHeader& id) const;
    virtual int PreparePdf();
    virtual int DrawPdf(PdfContext* pdf);
    virtual void ReleaseCache();
    virtual QRectF GetRectF() const;

    void SetRecord(const void* record) { m_pRecord = record; }
    const void* GetRecord() const { return m_pRecord; }
    const ViewParams* View() const { return m_pView; }
    const RulerRecord* Ruler() const { return m_pRuler; }
    int X() const { return m_nX; }
    int Y() const { return m_nY; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // What the items read of the view record: the drawing mode, the scale
    // value (printing's real parameter), the vertical pixels per millimetre
    // (used on both axes) and the device-scale ratio.
    int ViewMode() const { return m_pView != nullptr ? m_pView->MeasureUnit : 0; }
    double ScaleValue() const { return m_pView != nullptr ? m_pView->RealParam : 0.0; }
    double PixelsPerMm() const { return m_pView != nullptr ? m_pView->PixelsPerMm : 0.0; }
    double DeviceScale() const { return m_pView != nullptr ? m_pView->PenWidthFactor : 1.0; }

protected:
    const ViewParams* m_pView = nullptr;
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
    const RulerRecord* m_pRuler = nullptr;
    const void* m_pRecord = nullptr;
};

// An item bound to a record of type R.
template <class R>
class RecordItem : public DrawItem {
public:
    const R* Record() const { return static_cast<const R*>(m_pRecord); }
};

// The common part of each figure kind (where its ID and dependence values live).
inline const FigureCommon& FigureBaseOf(const LineFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const RectFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const PieFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const ArcFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const PolyFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const CurveFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const CloseCurveFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const ComplexFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const UnionComplexFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const HistoFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const FPieFigure& f) { return f.Base; }
inline const FigureCommon& FigureBaseOf(const FlowStrFigure& f) { return f.Data.Base; }
inline const FigureCommon& FigureBaseOf(const AutoWaveFigure& f) { return f.Data.Base; }

// A figure item: it is the figure whose own ID carries the GUID asked for.
template <class Fig>
class FigureItem : public RecordItem<Fig> {
public:
    int MatchName(const CtrlHeader& id) const override {
        const Fig* fig = this->Record();
        return fig != nullptr && FigureBaseOf(*fig).CtrlID.GUID == id.GUID ? 1 : 0;
    }
};

}  // namespace folvane
