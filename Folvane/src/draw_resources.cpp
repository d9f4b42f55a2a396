#include "Folvane/src/draw_resources.h"

#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#include <cmath>

#include "Folvane/src/folvane_globals.h"
#include "engine/i_conversion.h"

namespace folvane {

double MapLinear(double a, double b, double c, double d, double e) {
    if (IConversion* conv = Conversion()) return conv->MapLinear(a, b, c, d, e);
    return c == d ? 0.0 : a + (b - a) * (e - c) / (d - c);
}

QString WideText(const QString& text) {
    if (IConversion* conv = Conversion()) {
        const std::u16string wide = conv->CStringToWide(text);
        return QString::fromStdU16String(wide);
    }
    return text;
}

namespace {

const RulerSide* SideOf(const RulerRecord* ruler, int n) {
    if (ruler == nullptr) return nullptr;
    switch (n) {
        case 1: return &ruler->RulerL;
        case 2: return &ruler->RulerR;
        case 3: return &ruler->RulerT;
        case 4: return &ruler->RulerB;
        default: return nullptr;
    }
}

// The horizontal and vertical ruler sides a dependence value chooses; false for other values.
bool SidesFor(int ruler, int* xSide, int* ySide) {
    switch (ruler) {
        case 0: *xSide = 4, *ySide = 1; return true;
        case 1: *xSide = 4, *ySide = 2; return true;
        case 2: *xSide = 3, *ySide = 1; return true;
        case 3: *xSide = 3, *ySide = 2; return true;
        default: return false;
    }
}

double Round(double v) { return static_cast<double>(static_cast<std::int32_t>(RoundToInt64(v))); }

}  // namespace

int MapPoints(std::vector<QPointF>* out, const PointList& points, const FigureCommon& base, int kind,
              const DrawItem& item) {
    if (out == nullptr) return 0;
    out->clear();
    if (points.empty()) return 0;
    const int s = kind == 0 ? base.ScaleDependLT : base.ScaleDependOffset;
    const int r = kind == 0 ? base.RulerDependLT : base.RulerDependOffset;
    const double p = item.PixelsPerMm();
    const double left = item.X(), top = item.Y(), width = item.Width(), height = item.Height();
    out->assign(points.size(), QPointF());
    int xs = 0, ys = 0;
    const bool sides = SidesFor(r, &xs, &ys);
    const RulerSide* hx = SideOf(item.Ruler(), xs);
    const RulerSide* vy = SideOf(item.Ruler(), ys);
    const auto mapRuler = [&](double x, double y) {
        return QPointF(MapLinear(left, left + width, hx->SmallVal, hx->LargeVal, x),
                       MapLinear(top, top + height, vy->SmallVal, vy->LargeVal, y));
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const PointF& pt = points[i];
        if (s == 0) {
            (*out)[i] = QPointF(left + Round(p * pt.X), top + Round(p * pt.Y));
        } else if (s == 1) {
            if (sides && hx != nullptr && vy != nullptr) (*out)[i] = mapRuler(pt.X, pt.Y);
        } else {
            (*out)[i] = QPointF(left + pt.X, top + pt.Y);
        }
    }
    if (kind == 2) {
        QPointF origin(left, top);
        if (s == 1) origin = sides && hx != nullptr && vy != nullptr ? mapRuler(0.0, 0.0) : QPointF();
        for (QPointF& pt : *out) pt -= origin;
    }
    return 0;
}

int MapRect(QRectF* out, double x, double y, double width, double height, const FigureCommon& base,
            const DrawItem& item) {
    if (out == nullptr) return 0;
    const double p = item.PixelsPerMm();
    const double left = item.X(), top = item.Y(), w = item.Width(), h = item.Height();
    QPointF origin(left, top);
    switch (base.RulerDependLT) {
        case 0: origin = QPointF(left, top + h); break;
        case 1: origin = QPointF(left + w, top + h); break;
        case 3: origin = QPointF(left + w, top); break;
        default: break;
    }
    int xs = 3, ys = 1;
    SidesFor(base.RulerDependLT, &xs, &ys);
    QPointF pos;
    if (base.ScaleDependLT == 1) {
        const RulerSide* hx = SideOf(item.Ruler(), xs);
        const RulerSide* vy = SideOf(item.Ruler(), ys);
        if (hx != nullptr && vy != nullptr)
            pos = QPointF(MapLinear(left, left + w, hx->SmallVal, hx->LargeVal, x),
                          MapLinear(top, top + h, vy->SmallVal, vy->LargeVal, y));
    } else {
        pos = origin + QPointF(p * x, p * y);
    }
    double sw = std::abs(width), sh = std::abs(height);
    if (base.ScaleDependSize == 0) {
        sw = std::abs(p * width);
        sh = std::abs(p * height);
    } else if (base.ScaleDependSize == 1) {
        int sx = 3, sy = 1;
        SidesFor(base.RulerDependSize, &sx, &sy);
        const RulerSide* hx = SideOf(item.Ruler(), sx);
        const RulerSide* vy = SideOf(item.Ruler(), sy);
        sw = hx != nullptr ? std::abs(MapLinear(0.0, w, 0.0, hx->LargeVal - hx->SmallVal, width)) : 0.0;
        sh = vy != nullptr ? std::abs(MapLinear(0.0, h, 0.0, vy->LargeVal - vy->SmallVal, height)) : 0.0;
    }
    *out = QRectF(pos.x(), pos.y(), sw, sh);
    return 0;
}

int BoundingRect(QRectF* out, const std::vector<QPointF>& points) {
    if (out == nullptr) return 1;
    if (points.empty()) {
        *out = QRectF();
        return 1;
    }
    double l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPointF& pt : points) {
        l = std::min(l, pt.x());
        t = std::min(t, pt.y());
        r = std::max(r, pt.x());
        b = std::max(b, pt.y());
    }
    *out = QRectF(l, t, r - l, b - t);
    return 1;
}

int GradientGeometry(GradientGeom* out, const GradientLine& gradient, double dx, double dy, const DrawItem& item) {
    if (out == nullptr) return 1;
    const double p = item.PixelsPerMm();
    out->Begin = QPointF(dx + Round(p * gradient.BgnPtX), dy + Round(p * gradient.BgnPtY));
    out->End = QPointF(dx + Round(p * gradient.EndPtX), dy + Round(p * gradient.EndPtY));
    if (gradient.Type == 1) out->Rect = QRectF(out->Begin.x(), out->Begin.y(), out->End.x(), out->End.y());
    else out->Rect = item.GetRectF();
    return 0;
}

std::unique_ptr<gdiplus::Brush> CreateBrush(const BrushRecord& record, const DrawItem& item, const GradientGeom* geometry) {
    std::unique_ptr<gdiplus::Brush> brush;
    switch (record.Type) {
        case 0: brush = std::make_unique<gdiplus::Brush>(gdiplus::Brush::MakeSolid(record.ForeColor)); break;
        case 1:
            brush = std::make_unique<gdiplus::Brush>(
                gdiplus::Brush::MakeHatch(record.HatchStyle, record.ForeColor, record.BackColor));
            break;
        case 3: {
            const GradientLine& g = record.LineGBrushInfo;
            GradientGeom geo;
            if (geometry != nullptr) geo = *geometry;
            else GradientGeometry(&geo, g, item.X(), item.Y(), item);
            if (g.Type == 0) {
                brush = std::make_unique<gdiplus::Brush>(
                    gdiplus::Brush::MakeLinear(geo.Begin, geo.End, record.ForeColor, record.BackColor));
            } else {
                const QRectF rect = g.Type == 2 && geometry == nullptr ? item.GetRectF() : geo.Rect;
                brush = std::make_unique<gdiplus::Brush>(
                    gdiplus::Brush::MakeLinearAngle(rect, record.ForeColor, record.BackColor, g.Degree));
            }
            break;
        }
        default: return nullptr;
    }
    if (brush->GetLastStatus() != gdiplus::Ok) return nullptr;
    return brush;
}

std::unique_ptr<gdiplus::Pen> CreatePen(const PenRecord& record, const DrawItem& item) {
    if (record.Type < 0 || record.Type > 2) return nullptr;
    double width = record.Width;
    if (item.ViewMode() >= 2 && item.ViewMode() <= 5) width *= item.ScaleValue();
    const auto brush = CreateBrush(record.PenBrush, item);
    if (!brush) return nullptr;
    auto pen = std::make_unique<gdiplus::Pen>(*brush, width);
    pen->SetAlignment(record.Align);
    pen->SetStartCap(record.BgnCaps);
    pen->SetEndCap(record.EndCaps);
    pen->SetDashStyle(record.DashStyle);
    if (!record.DashPattern.empty()) {
        std::vector<float> dashes;
        for (const double d : record.DashPattern) dashes.push_back(static_cast<float>(d));
        pen->SetDashPattern(dashes);
    }
    if (pen->GetLastStatus() != gdiplus::Ok) return nullptr;
    return pen;
}

std::unique_ptr<gdiplus::Font> CreateFont(const FontRecord& record, const DrawItem& item) {
    double size = record.Size;
    if (item.ViewMode() == 4 || item.ViewMode() == 5) size *= item.DeviceScale() >= 1.0 ? item.DeviceScale() : 1.0;
    auto font = std::make_unique<gdiplus::Font>(WideText(record.FtName), size, record.Style, record.Unit);
    if (font->GetLastStatus() != gdiplus::Ok) return nullptr;
    return font;
}

bool CreateStringFormat(const TextFormat& record, std::unique_ptr<gdiplus::StringFormat>* format,
                        std::unique_ptr<gdiplus::Matrix>* rotation) {
    if (format == nullptr) return false;
    auto f = std::make_unique<gdiplus::StringFormat>();
    f->flags = record.Format;
    f->alignment = record.AlignH;
    f->lineAlignment = record.AlignV;
    *format = std::move(f);
    if (rotation != nullptr) {
        rotation->reset();
        if (record.Rotate != 0) {
            auto m = std::make_unique<gdiplus::Matrix>();
            m->Rotate(record.RotDegree, gdiplus::OrderPrepend);
            *rotation = std::move(m);
        }
    }
    return true;
}

namespace {

template <class List>
const auto* FindSub(const List& list, const QString& guid) {
    for (const auto& entry : list)
        if (entry.Base.CtrlID.GUID == guid) return &entry;
    return static_cast<const typename List::value_type*>(nullptr);
}

std::vector<QPointF> Mapped(const PointList& points, const FigureCommon& base, const DrawItem& item) {
    std::vector<QPointF> out;
    MapPoints(&out, points, base, 0, item);
    return out;
}

QRectF MappedRect(const RectF& r, const FigureCommon& base, const DrawItem& item) {
    QRectF out;
    MapRect(&out, r.RcL, r.RcT, r.RcWidth, r.RcHeight, base, item);
    return out;
}

// Adds the sub-figure an action names to the path. Null when none matches;
// else the sub-figure's common part (its GroupFlag ends the path).
const FigureCommon* AddSubFigure(gdiplus::Path& path, const ComplexData& data, const ActItem& act, const DrawItem& item) {
    const QString& guid = act.ID.GUID;
    switch (act.ID.CtrlType) {
        case 0:
            if (const auto* r = FindSub(data.DrawRectangle, guid)) {
                path.AddRectangle(MappedRect(r->Rect, r->Base, item));
                return &r->Base;
            }
            break;
        case 1:
            if (const auto* r = FindSub(data.DrawEllipse, guid)) {
                path.AddEllipse(MappedRect(r->Rect, r->Base, item));
                return &r->Base;
            }
            break;
        case 2:
            if (const auto* p = FindSub(data.DrawPie, guid)) {
                path.AddPie(MappedRect(p->Rect, p->Base, item), p->StartAngle, p->SweepAngle);
                return &p->Base;
            }
            break;
        case 3:
            if (const auto* p = FindSub(data.DrawPoly, guid)) {
                path.AddPolygon(Mapped(p->PtList, p->Base, item));
                return &p->Base;
            }
            break;
        case 4:
            if (const auto* a = FindSub(data.DrawArc, guid)) {
                path.AddArc(MappedRect(a->Rect, a->Base, item), a->StartAngle, a->SweepAngle);
                return &a->Base;
            }
            break;
        case 5:
            if (const auto* l = FindSub(data.DrawLine, guid)) {
                path.AddLines(Mapped(l->PtList, l->Base, item));
                return &l->Base;
            }
            break;
        case 6:
            if (const auto* b = FindSub(data.DrawBezier, guid)) {
                path.AddBeziers(Mapped(b->PtList, b->Base, item));
                return &b->Base;
            }
            break;
        case 7:
            if (const auto* c = FindSub(data.DrawCloseCurve, guid)) {
                path.AddClosedCurve(Mapped(c->PtList, c->Base, item), c->Tension);
                return &c->Base;
            }
            break;
        case 8:
            if (const auto* c = FindSub(data.DrawCurve, guid)) {
                path.AddCurve(Mapped(c->PtList, c->Base, item), c->Offset, c->Segment, c->Tension);
                return &c->Base;
            }
            break;
        default: break;
    }
    return nullptr;
}

// The combine mode an ActType names; -1 for none.
int CombineFor(int actType) {
    switch (actType) {
        case 1: return gdiplus::CombineUnion;
        case 2: return gdiplus::CombineIntersect;
        case 3: return gdiplus::CombineExclude;
        case 4: return gdiplus::CombineComplement;
        case 5: return gdiplus::CombineXor;
        default: return -1;
    }
}

}  // namespace

int BuildComplexPaths(std::vector<TaggedPath>* out, const ComplexData& data, const DrawItem& item) {
    if (out == nullptr) return 1;
    out->clear();
    std::unique_ptr<TaggedPath> open;
    for (const ActItem& act : data.Order) {
        if (!open) {
            open = std::make_unique<TaggedPath>();
            open->Path.SetFillMode(gdiplus::FillAlternate);
            open->ActType = act.ActType;
        }
        const FigureCommon* sub = AddSubFigure(open->Path, data, act, item);
        if (sub != nullptr && sub->GroupFlag == 1) {
            out->push_back(std::move(*open));
            open.reset();
        }
    }
    // A path no sub-figure finished is not part of the output.
    return 0;
}

int BuildComplexRegions(std::vector<gdiplus::Region>* out, const ComplexData& data, const DrawItem& item) {
    if (out == nullptr) return 1;
    out->clear();
    std::vector<TaggedPath> paths;
    BuildComplexPaths(&paths, data, item);
    std::unique_ptr<gdiplus::Region> open;
    for (TaggedPath& p : paths) {
        const int mode = CombineFor(p.ActType);
        if (p.ActType == 0) {
            // ActType 0 closes the open region; with none open it starts one.
            if (open) {
                out->push_back(*open);
                open.reset();
            } else {
                open = std::make_unique<gdiplus::Region>(gdiplus::Region::FromPath(p.Path));
            }
        } else if (mode >= 0) {
            if (!open) open = std::make_unique<gdiplus::Region>(gdiplus::Region::FromPath(p.Path));
            else open->Combine(gdiplus::Region::FromPath(p.Path), mode);
        }
    }
    if (open) out->push_back(*open);
    return 0;
}

int BuildFigureRegion(gdiplus::Region* region, const ComplexData& data, const DrawItem& item) {
    if (region == nullptr) return 1;
    for (const ActItem& act : data.Order) {
        gdiplus::Path path;
        AddSubFigure(path, data, act, item);
        const gdiplus::Region shape = gdiplus::Region::FromPath(path);
        if (act.ActType == 0) *region = shape;
        else if (const int mode = CombineFor(act.ActType); mode >= 0) region->Combine(shape, mode);
    }
    return 0;
}

int CombineUnionRegion(gdiplus::Region* region, const UnionData& data, const DrawItem& item) {
    gdiplus::Region own;
    gdiplus::Region& result = region != nullptr ? *region : own;
    for (const ActItem& act : data.ActList) {
        const ComplexData* figure = nullptr;
        for (const ComplexData& c : data.DataList) {
            if (c.Base.CtrlID.ID == act.ID.ID && c.Base.CtrlID.CtrlType == act.ID.CtrlType &&
                c.Base.CtrlID.GUID == act.ID.GUID) {
                figure = &c;
                break;
            }
        }
        if (figure == nullptr) continue;
        gdiplus::Region shape;
        BuildFigureRegion(&shape, *figure, item);
        if (act.ActType == 0) result = gdiplus::Region();
        else if (const int mode = CombineFor(act.ActType); mode >= 0) result.Combine(shape, mode);
    }
    return 0;
}

int LoadImageFile(std::unique_ptr<gdiplus::Image>* holder, const QString& path) {
    if (holder == nullptr) return 1;
    holder->reset();
    if (path.isEmpty()) return 0;
    const QString file = WideText(ResolveImagePath(path));
    auto image = std::make_unique<gdiplus::Image>(gdiplus::Image::FromFile(file));
    // Each unreadable picture is reported once, not at every redraw.
    static QSet<QString> reported;
    if (image->GetLastStatus() != gdiplus::Ok && !reported.contains(file)) {
        reported.insert(file);
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf"))
            qWarning("report image %s: vector metafiles are not drawn", qPrintable(file));
        else
            qWarning("report image %s could not be read (status %d)", qPrintable(file), image->GetLastStatus());
    }
    *holder = std::move(image);
    return 0;
}

}  // namespace folvane
