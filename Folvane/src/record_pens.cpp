#include "Folvane/src/record_pens.h"

#include <QList>

namespace folvane {

QColor ColourFromArgb(std::uint32_t argb) {
    return QColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                  static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

std::optional<QBrush> BrushFromRecord(const BrushRecord& record) {
    if (record.Type == 0) return QBrush(ColourFromArgb(record.ForeColor), Qt::SolidPattern);
    if (record.Type != 1) return std::nullopt;
    Qt::BrushStyle style = Qt::Dense4Pattern;
    switch (record.HatchStyle) {
        case 0: style = Qt::HorPattern; break;
        case 1: style = Qt::VerPattern; break;
        case 2: style = Qt::FDiagPattern; break;
        case 3: style = Qt::BDiagPattern; break;
        case 4: style = Qt::CrossPattern; break;
        case 5: style = Qt::DiagCrossPattern; break;
        default: break;
    }
    return QBrush(ColourFromArgb(record.ForeColor), style);
}

std::optional<QPen> PenFromRecord(const PenRecord& record, const ViewParams* view) {
    if (record.Type < 0 || record.Type > 2) return std::nullopt;
    double width = record.Width;
    if (view != nullptr && view->MeasureUnit >= 2 && view->MeasureUnit <= 5) width *= view->PenWidthFactor;
    const std::optional<QBrush> brush = BrushFromRecord(record.PenBrush);
    QPen pen(brush ? *brush : QBrush(ColourFromArgb(record.PenBrush.ForeColor)), width);
    static const Qt::PenStyle kDashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine, Qt::CustomDashLine};
    pen.setStyle(record.DashStyle >= 0 && record.DashStyle <= 5 ? kDashes[record.DashStyle] : Qt::SolidLine);
    static const Qt::PenCapStyle kCaps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    pen.setCapStyle(record.BgnCaps >= 0 && record.BgnCaps <= 2 ? kCaps[record.BgnCaps] : Qt::FlatCap);
    if (!record.DashPattern.empty()) {
        QList<qreal> pattern(record.DashPattern.begin(), record.DashPattern.end());
        // The drawing library wants pairs of positive lengths.
        for (qreal& v : pattern)
            if (!(v > 0.0)) v = 1.0;
        if (pattern.size() % 2 != 0) pattern.append(pattern.back());
        pen.setDashPattern(pattern);
    }
    return pen;
}

QPen OutlinePen() {
    QPen pen(ColourFromArgb(0xFF808080u), 1.0);
    pen.setStyle(Qt::DotLine);
    return pen;
}

}  // namespace folvane
