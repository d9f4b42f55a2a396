#pragma once

// A flow text: one text drawn at every point of its list, with the same font,
// colour and alignment at each anchor.

#include <QPointF>
#include <QString>

#include <vector>

#include "Folvane/src/draw_item.h"

namespace folvane {

class GdiFlowTextItem : public FigureItem<FlowStrFigure> {
public:
    ~GdiFlowTextItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const std::vector<QPointF>& Anchors() const { return m_anchors; }
    const QString& Text() const { return m_text; }

protected:
    // One text per anchor, as the label helpers take them.
    std::vector<QString> Texts() const { return std::vector<QString>(m_anchors.size(), m_text); }

    std::vector<QPointF> m_anchors;
    QString m_text;
};

class PdfFlowTextItem : public GdiFlowTextItem {
public:
    ~PdfFlowTextItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
