#include "Folvane/src/pdf_options.h"

#include <QTransform>

#include <agg_basics.h>
#include <agg_vcgen_bspline.h>

#include <cmath>
#include <new>

#include "Folvane/src/draw_resources.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

namespace {

QString F(double v) { return QString::asprintf("%f", v); }

QString Rgb(std::uint32_t argb) {
    double r, g, b, a;
    ArgbToRgba(&r, &g, &b, &a, argb);
    return QStringLiteral("{rgb %1 %2 %3}").arg(F(r), F(g), F(b));
}

double Opacity(std::uint32_t argb) {
    double r, g, b, a;
    ArgbToRgba(&r, &g, &b, &a, argb);
    return a;
}

void Append(QString& list, const QString& part) {
    if (part.isEmpty()) return;
    if (!list.isEmpty()) list += QLatin1Char(' ');
    list += part;
}

}  // namespace

int LoadPdfDefaultFonts(PdfContext* pdf) {
    if (pdf == nullptr || pdf->Lib() == nullptr) return 0;
    for (int i = 0; i < 2; ++i)
        pdf->SetDefaultFont(i, pdf->Lib()->LoadFont(WideText(DefaultPdfFontName(i)), QStringLiteral("unicode"), QString()));
    return 0;
}

int ArgbToRgba(double* red, double* green, double* blue, double* opacity, std::uint32_t argb) {
    constexpr double k = 0.00392156862745098;
    if (red != nullptr) *red = ((argb >> 16) & 0xFF) * k;
    if (green != nullptr) *green = ((argb >> 8) & 0xFF) * k;
    if (blue != nullptr) *blue = (argb & 0xFF) * k;
    if (opacity != nullptr) *opacity = ((argb >> 24) & 0xFF) * k;
    return 1;
}

double NormalizeAngle(double degrees) {
    if (!std::isfinite(degrees)) return 0.0;
    // Whole turns at once, so a huge angle cannot loop for long.
    if (degrees > 360.0) degrees -= 360.0 * std::floor((degrees - 360.0) / 360.0);
    while (degrees > 360.0) degrees -= 360.0;
    if (degrees < 0.0) degrees += 360.0 * std::floor(-degrees / 360.0);
    while (degrees < 0.0) degrees += 360.0;
    return degrees;
}

QString LineCapOption(int cap) {
    switch (cap) {
        case 0: return QStringLiteral("linecap=butt");
        case 1: return QStringLiteral("linecap=projecting");
        case 2: return QStringLiteral("linecap=round");
        default: return QString();
    }
}

QString LineJoinOption(int join) {
    switch (join) {
        case 0: return QStringLiteral("linejoin=miter");
        case 1: return QStringLiteral("linejoin=bevel");
        case 2: return QStringLiteral("linejoin=round");
        default: return QString();
    }
}

QString DashArrayOption(int dashStyle, double width) {
    const double w = width > 0.0 ? width : 0.01;
    switch (dashStyle) {
        case 0: return QStringLiteral("dasharray=none");
        case 1: return QStringLiteral("dasharray={%1 %2}").arg(F(3 * w), F(w));
        case 2: return QStringLiteral("dasharray={%1 %2}").arg(F(w), F(w));
        case 3: return QStringLiteral("dasharray={%1 %2 %3}").arg(F(3 * w), F(w), F(w));
        case 4: return QStringLiteral("dasharray={%1 %2 %3 %4 %5}").arg(F(3 * w), F(w), F(w), F(w), F(w));
        default: return QString();
    }
}

QString LineWidthOption(double width) { return QStringLiteral("linewidth=%1").arg(F(width > 0.0 ? width : 0.01)); }

int StrokeOptions(StrokeOptionRecord* record) {
    if (record == nullptr || record->Pen == nullptr) return 1;
    const PenRecord& pen = *record->Pen;
    if (pen.Type == -1 || pen.PenBrush.Type == -1) return 1;
    QString list = QStringLiteral("strokecolor=%1").arg(Rgb(pen.PenBrush.ForeColor));
    Append(list, DashArrayOption(pen.DashStyle, pen.Width));
    Append(list, LineWidthOption(pen.Width));
    Append(list, LineCapOption(pen.BgnCaps));
    Append(list, LineJoinOption(pen.LineJoin));
    record->Stroke = list;
    record->Opacity = QStringLiteral("opacitystroke=%1").arg(F(Opacity(pen.PenBrush.ForeColor)));
    return 0;
}

int FillOptions(FillOptionRecord* record) {
    if (record == nullptr || record->Brush == nullptr) return 1;
    const BrushRecord& brush = *record->Brush;
    if (brush.Type == -1) return 1;
    if (brush.Type == 0 || brush.Type == 3) {
        record->Fill = QStringLiteral("fillcolor=%1").arg(Rgb(brush.ForeColor));
        record->Opacity = QStringLiteral("opacityfill=%1").arg(F(Opacity(brush.ForeColor)));
        record->Gradient = brush.Type == 3 ? 1 : 0;
    }
    return 0;
}

int TextOptions(TextOptionRecord* record, const PdfContext* pdf) {
    if (record == nullptr || record->Font == nullptr) return 1;
    const FontRecord& font = *record->Font;
    if (font.PenBrush.Type == -1) return 1;
    const double size = font.Size * record->Zoom;
    QString fonts = QStringLiteral("fontname={%1} fontsize=%2 encoding=unicode fallbackfonts={")
                        .arg(WideText(font.FtName), F(size));
    for (int i = 0; i < 2; ++i) {
        const int handle = pdf != nullptr ? pdf->DefaultFont(i) : -1;
        if (handle >= 0) fonts += QStringLiteral("{font=%1 fontsize=%2} ").arg(handle).arg(F(size));
    }
    fonts += QLatin1Char('}');
    record->FontList = fonts;
    record->CharList = QStringLiteral("charref=true glyphcheck=replace");
    QString style = record->Mode == 0 ? QStringLiteral("charspacing={0%}") : QStringLiteral("charspacing={3.4%} leading={115%}");
    const bool bold = (font.Style & 1) != 0, italic = (font.Style & 2) != 0;
    if (bold && italic) Append(style, QStringLiteral("fontstyle=bolditalic italicangle=%1 fakebold=true").arg(F(-20.0)));
    else if (bold) Append(style, QStringLiteral("fontstyle=bold fakebold=true"));
    else if (italic) Append(style, QStringLiteral("fontstyle=italic italicangle=%1 fakebold=true").arg(F(-20.0)));
    const QString colour = Rgb(font.PenBrush.ForeColor);
    Append(style, QStringLiteral("fillcolor=%1").arg(colour));
    const bool underline = (font.Style & 4) != 0;
    if (underline) Append(style, QStringLiteral("underline=true strokecolor=%1").arg(colour));
    if ((font.Style & 8) != 0)
        Append(style, underline ? QStringLiteral("strikeout=true") : QStringLiteral("strikeout=true strokecolor=%1").arg(colour));
    record->StyleList = style;
    const TextFormat align = record->Align != nullptr ? *record->Align : TextFormat();
    record->RotateList.clear();
    record->HAlignList.clear();
    record->VAlignList.clear();
    for (QString& t : record->Table) t.clear();
    if (record->Mode == 0) {
        if (align.Rotate > 0) record->RotateList = QStringLiteral("rotate=%1").arg(F(-align.RotDegree));
        return 0;
    }
    record->HAlignList = align.AlignH == 1   ? QStringLiteral("alignment=center")
                         : align.AlignH == 2 ? QStringLiteral("alignment=right")
                                             : QStringLiteral("alignment=left");
    record->VAlignList = align.AlignV == 1 ? QStringLiteral("verticalalign=center firstlinedist=capheight lastlinedist=descender")
                         : align.AlignV == 2 ? QStringLiteral("verticalalign=bottom lastlinedist=descender")
                                             : QStringLiteral("verticalalign=top firstlinedist=capheight");
    if (align.Rotate > 0) {
        int quadrant = 1;
        TextOrientation(&quadrant, align.RotDegree);
        static const char* const names[] = {"orientate=east", "orientate=north", "orientate=west", "orientate=south"};
        record->VAlignList += QLatin1Char(' ') + QLatin1String(names[quadrant]);
    }
    if (record->Mode == 2) {
        record->Table[0] = QStringLiteral("colwidth=%f rowheight=%f");
        record->Table[1] = QStringLiteral("avoidwordsplitting colspan=1 rowspan=1 margin=%f");
        record->Table[3] = QStringLiteral("fittextflow={%s}");
    }
    return 0;
}

int TextOrientation(int* quadrant, double degrees) {
    const double a = NormalizeAngle(degrees);
    int q = 1;
    if (a < 45.0) q = 1;
    else if (a < 135.0) q = 0;
    else if (a < 225.0) q = 3;
    else if (a < 315.0) q = 2;
    if (quadrant != nullptr) *quadrant = q;
    return 1;
}

int GradientAxis(QPointF* start, QPointF* end, const QRectF& rect, double degrees) {
    const double a = NormalizeAngle(degrees);
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    QPointF s, e;
    if (a < 15.0 || a >= 345.0) s = {x, y + h / 2}, e = {x + w, y + h / 2};
    else if (a < 75.0) s = {x, y}, e = {x + w, y + h};
    else if (a < 105.0) s = {x + w / 2, y}, e = {x + w / 2, y + h};
    else if (a < 165.0) s = {x + w, y}, e = {x, y + h};
    else if (a < 195.0) s = {x + w, y + h / 2}, e = {x, y + h / 2};
    else if (a < 255.0) s = {x + w, y + h}, e = {x, y};
    else if (a < 285.0) s = {x + w / 2, y + h}, e = {x + w / 2, y};
    else s = {x, y + h}, e = {x + w, y};
    if (start != nullptr) *start = s;
    if (end != nullptr) *end = e;
    return 1;
}

int TextAnchor(QPointF* out, double anchorX, double anchorY, const TextFormat& align, double textWidth,
               double textHeight, double margin) {
    double dx = 0.0;
    if (align.AlignH == 1) dx = -textWidth / 2.0;
    else if (align.AlignH == 2) dx = -textWidth - margin;
    double dy = textHeight;
    if (align.AlignV == 1) dy = textHeight / 2.0;
    else if (align.AlignV == 2) dy = 0.0;
    QPointF offset(dx, dy);
    if (align.Rotate > 0 && NormalizeAngle(align.RotDegree) > 0.0) {
        gdiplus::Matrix m;
        m.Rotate(align.RotDegree);
        offset = m.Map(offset);
    }
    if (out != nullptr) *out = QPointF(anchorX, anchorY) + offset;
    return 0;
}

int SmoothPoints(std::vector<QPointF>* points, bool closed, double step) {
    if (points == nullptr) return 0;
    try {
        agg::vcgen_bspline spline;
        spline.interpolation_step(step);
        for (size_t i = 0; i < points->size(); ++i)
            spline.add_vertex((*points)[i].x(), (*points)[i].y(), i == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to);
        if (closed) spline.add_vertex(0.0, 0.0, static_cast<unsigned>(agg::path_cmd_end_poly) | static_cast<unsigned>(agg::path_flags_close));
        // One pass: the generator does not restart cleanly after a second rewind.
        double x = 0.0, y = 0.0;
        std::vector<QPointF> out;
        spline.rewind(0);
        while (!agg::is_stop(spline.vertex(&x, &y))) out.emplace_back(x, y);
        spline.remove_all();
        *points = std::move(out);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int InsetTextRect(QRectF* out, double x, double y, double width, double height, double fontSize, bool vertical) {
    const double e = fontSize / 9.0;
    if (vertical) {
        if (2 * e < height) {
            if (out != nullptr) *out = QRectF(x, y + e, width, height - 2 * e);
            return 1;
        }
    } else if (2 * e < width) {
        if (out != nullptr) *out = QRectF(x + e, y, width - 2 * e, height);
        return 1;
    }
    return 0;
}

int ArcPathOptions(ArcRecord* arc) {
    if (arc == nullptr) return 1;
    gdiplus::Path path;
    path.AddArc(QRectF(arc->X, arc->Y, arc->Width, arc->Height), arc->StartAngle, arc->SweepAngle);
    const std::vector<QPointF> pts = path.Points();
    if (!pts.empty()) {
        arc->Start = pts.front();
        arc->End = pts.back();
    }
    arc->RadiusX = arc->Width / 2.0;
    arc->RadiusY = arc->Height / 2.0;
    arc->Centre = QPointF(arc->X + arc->Width / 2.0, arc->Y + arc->Height / 2.0);
    Append(arc->Options, arc->SweepAngle > 0 ? QStringLiteral("clockwise=true") : QStringLiteral("clockwise=false"));
    return 1;
}

int SetStrokeState(const PenRecord& pen, PdfContext* pdf) {
    StrokeOptionRecord options;
    options.Pen = &pen;
    if (StrokeOptions(&options) == 1) return 1;
    pdf::PdfLib* lib = pdf->Lib();
    if (!options.Opacity.isEmpty()) {
        const int gstate = lib->CreateGState(options.Opacity);
        if (gstate >= 0) options.Stroke += QStringLiteral(" gstate=%1").arg(gstate);
    }
    lib->SetGraphicsOption(options.Stroke);
    return 0;
}

int SetFillState(FillOptionRecord* record, const QRectF& rect, const DrawItem& item, PdfContext* pdf) {
    if (record == nullptr || FillOptions(record) == 1) return 1;
    pdf::PdfLib* lib = pdf->Lib();
    if (record->Fill.isEmpty()) return 0;  // hatch brushes: nothing to set
    QString fill = record->Fill;
    if (!record->Opacity.isEmpty()) {
        const int gstate = lib->CreateGState(record->Opacity);
        if (gstate >= 0) fill += QStringLiteral(" gstate=%1").arg(gstate);
    }
    lib->SetGraphicsOption(fill);
    if (record->Gradient) {
        const BrushRecord& brush = *record->Brush;
        const GradientLine& g = brush.LineGBrushInfo;
        QPointF start, end;
        GradientGeom geo;
        GradientGeometry(&geo, g, item.X() + record->Placement.x(), item.Y() + record->Placement.y(), item);
        if (g.Type == 0) {
            start = geo.Begin;
            end = geo.End;
        } else {
            GradientAxis(&start, &end, g.Type == 1 ? geo.Rect : rect, g.Degree);
        }
        double r, gr, b, a;
        ArgbToRgba(&r, &gr, &b, &a, brush.BackColor);
        record->Shading = lib->Shading(QStringLiteral("axial"), start.x(), start.y(), end.x(), end.y(), r, gr, b, 0.0, QString());
    }
    return 0;
}

}  // namespace folvane
