#pragma once

// The page rulers: a horizontal ruler whose ticks rise from its bottom edge
// and a vertical ruler whose ticks grow from its right edge, in millimetres
// of the paper (units 0 to 3) or in pixels (unit 4), with a red marker line.
// What a ruler draws is worked out first (HorzDrawing, VertDrawing) and then
// painted, so the tables can be checked without pixels.

#include <QColor>
#include <QFont>
#include <QLine>
#include <QPen>
#include <QString>

#include <vector>

#include "Folvane/src/property_records.h"
#include "Marbish/src/i_ruler.h"
#include "engine/object_base.h"

namespace marbish {

struct RulerLine {
    QLine Line;
    bool Marker = false;  // the red marker, else a black tick
};

// A label drawn at a point; the alignments say on which side of it the text
// lies (0 near, 1 centre, 2 far), as a string format's do.
struct RulerLabel {
    QString Text;
    QPoint At;
    int Alignment = 0;
    int LineAlignment = 0;
};

struct RulerDrawing {
    std::vector<RulerLine> Lines;  // ticks in drawing order, the marker last
    std::vector<RulerLabel> Labels;
};

class RulerRenderer final : public engine::ObjectBase<IRuler, kIidRuler> {
public:
    RulerRenderer();

    void SetPaper(const folvane::PageInfoRecord* info) override;
    void SetHorzRect(RulerRect rect) override { m_horzRect = rect; }
    void SetVertRect(RulerRect rect) override { m_vertRect = rect; }
    void SetHorzOrigin(int start, int length) override {
        m_horzStart = start;
        m_horzLength = length;
    }
    void SetVertOrigin(int start, int length) override {
        m_vertStart = start;
        m_vertLength = length;
    }
    void SetHorzShift(int x, int y) override {
        m_horzShiftX = x;
        m_horzShiftY = y;
    }
    void SetVertShift(int x, int y) override {
        m_vertShiftX = x;
        m_vertShiftY = y;
    }
    int DrawHorzRuler(platform::CDC* dc) override;
    int DrawVertRuler(platform::CDC* dc) override;

    RulerDrawing HorzDrawing() const;
    RulerDrawing VertDrawing() const;
    double PaperWidthMm() const { return m_paperWidth; }
    double PaperHeightMm() const { return m_paperHeight; }
    const folvane::PageInfoRecord& PageInfo() const { return m_pageInfo; }

private:
    void Paint(platform::CDC* dc, const RulerDrawing& drawing) const;

    folvane::PageInfoRecord m_pageInfo;
    RulerRect m_horzRect;
    int m_horzStart = 0, m_horzLength = 0;
    int m_horzShiftX = 0, m_horzShiftY = 0;
    RulerRect m_vertRect;
    int m_vertStart = 0, m_vertLength = 0;
    int m_vertShiftX = 0, m_vertShiftY = 0;
    double m_paperWidth = 0.0, m_paperHeight = 0.0;
    QPen m_tickPen;
    QPen m_markerPen;
    QFont m_labelFont;
    QColor m_textColour;
};

}  // namespace marbish
