#include "Folvane/src/draw_item.h"

namespace folvane {

const ViewParams* DrawItem::SetSource(const ViewParams* view) {
    m_pView = view;
    return m_pView;
}

int DrawItem::SetRect(int left, int top, int width, int height) {
    m_nX = left;
    m_nY = top;
    m_nWidth = width;
    m_nHeight = height;
    return Prepare();
}

void DrawItem::SetContext(const RulerRecord* ruler) { m_pRuler = ruler; }

int DrawItem::Prepare() { return 0; }

int DrawItem::DrawGdiplus(gdiplus::Graphics*) { return 0; }

int DrawItem::MatchName(const CtrlHeader&) const { return 1; }

int DrawItem::PreparePdf() { return 0; }

int DrawItem::DrawPdf(PdfContext*) { return 0; }

void DrawItem::ReleaseCache() {}

QRectF DrawItem::GetRectF() const { return QRectF(m_nX, m_nY, m_nWidth, m_nHeight); }

}  // namespace folvane
