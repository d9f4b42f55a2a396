#include "Folvane/src/fig_pdf_paths.h"

#include "Folvane/src/fig_bezier.h"

namespace folvane {

namespace {

template <class T>
const T* FindMember(const std::vector<T>& list, const QString& guid) {
    for (const T& m : list)
        if (m.Base.CtrlID.GUID == guid) return &m;
    return nullptr;
}

// Adds points to the open entry; the first point of a member moves when the
// path is new and joins it with a straight line otherwise.
class PathWriter {
public:
    PathWriter(PdfPathEntry& entry, PdfPathTarget& target) : m_entry(entry), m_target(target) {}
    void First(QPointF p) { Add(p, m_entry.Path < 0 ? QStringLiteral("move") : QStringLiteral("line"), QString()); }
    void Add(QPointF p, const QString& type, const QString& options) {
        m_entry.Path = m_target.AddPathPoint(m_entry.Path, p.x(), p.y(), type, options);
    }
    void Polyline(const std::vector<QPointF>& points) {
        if (points.empty()) return;
        First(points[0]);
        for (size_t i = 1; i < points.size(); ++i) Add(points[i], QStringLiteral("line"), QString());
    }

private:
    PdfPathEntry& m_entry;
    PdfPathTarget& m_target;
};

QString RadiusOption(double rx, double ry) { return QString::asprintf("radius={%f %f}", rx, ry); }

}  // namespace

int BuildPdfPaths(std::vector<PdfPathEntry>* out, const ComplexData& data, PdfPathTarget& target,
                  std::vector<int>* dropped) {
    bool open = false;
    PdfPathEntry current;
    int groupFlag = -1;  // the last matched member's, for the whole walk
    for (const ActItem& action : data.Order) {
        if (!open) {
            current = PdfPathEntry{-1, action.ActType};
            open = true;
        }
        PathWriter w(current, target);
        const QString& guid = action.ID.GUID;
        switch (action.ID.CtrlType) {
            case 0:
            case 1: {
                const RectData* m = FindMember(action.ID.CtrlType == 0 ? data.DrawRectangle : data.DrawEllipse, guid);
                if (m == nullptr) break;
                groupFlag = m->Base.GroupFlag;
                const QRectF r = target.MapRect(m->Rect, m->Base);
                const QPointF centre(r.x() + 0.5 * r.width(), r.y() + 0.5 * r.height());
                if (action.ID.CtrlType == 0)
                    w.Add(centre, QStringLiteral("rect"), QString::asprintf("width=%f height=%f", r.width(), r.height()));
                else
                    w.Add(centre, QStringLiteral("ellipse"), RadiusOption(r.width() / 2, r.height() / 2));
                break;
            }
            case 2:
            case 4: {
                const PieData* m = FindMember(action.ID.CtrlType == 2 ? data.DrawPie : data.DrawArc, guid);
                if (m == nullptr) break;
                groupFlag = m->Base.GroupFlag;
                const QRectF r = target.MapRect(m->Rect, m->Base);
                const PdfPathTarget::Arc arc = target.ArcOf(r, m->StartAngle, m->SweepAngle);
                // The radii go with the direction: an elliptical point has no other way to know them.
                const QString options = RadiusOption(arc.RadiusX, arc.RadiusY) + ' ' + arc.Direction;
                if (action.ID.CtrlType == 2) {
                    w.First(arc.Centre);
                    w.Add(arc.Start, QStringLiteral("line"), QString());
                } else {
                    w.First(arc.Start);
                }
                w.Add(arc.End, QStringLiteral("elliptical"), options);
                break;
            }
            case 3: {
                const PolyData* m = FindMember(data.DrawPoly, guid);
                if (m == nullptr) break;
                groupFlag = m->Base.GroupFlag;
                w.Polyline(target.MapPoints(m->PtList, m->Base));
                break;
            }
            case 5:
            case 6: {
                const LineData* m = FindMember(action.ID.CtrlType == 5 ? data.DrawLine : data.DrawBezier, guid);
                if (m == nullptr) break;
                groupFlag = m->Base.GroupFlag;
                const std::vector<QPointF> pts = target.MapPoints(m->PtList, m->Base);
                if (action.ID.CtrlType == 5) {
                    w.Polyline(pts);
                } else {
                    const std::vector<const char*> types = BezierPathTypes(static_cast<int>(pts.size()));
                    for (size_t i = 0; i < types.size(); ++i) {
                        if (i == 0) w.First(pts[0]);
                        else w.Add(pts[i], QString::fromLatin1(types[i]), QString());
                    }
                }
                break;
            }
            case 7: {
                const CloseCurveData* m = FindMember(data.DrawCloseCurve, guid);
                if (m == nullptr) break;
                groupFlag = m->Base.GroupFlag;
                const std::vector<QPointF> pts = target.MapPoints(m->PtList, m->Base);
                if (!pts.empty()) w.Polyline(target.Smooth(pts, true));
                break;
            }
            case 8: {
                const CurveData* m = FindMember(data.DrawCurve, guid);
                if (m == nullptr) break;
                groupFlag = m->Base.GroupFlag;
                const std::vector<QPointF> pts = target.MapPoints(m->PtList, m->Base);
                if (!pts.empty()) w.Polyline(target.Smooth(pts, false));
                break;
            }
            default: break;
        }
        if (groupFlag == 1) {
            out->push_back(current);
            open = false;
        }
    }
    if (open && current.Path >= 0 && dropped != nullptr) dropped->push_back(current.Path);
    return 0;
}

}  // namespace folvane
