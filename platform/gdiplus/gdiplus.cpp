#include "platform/gdiplus/gdiplus.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>

#include "platform/fs/regular_file.h"
#include <QLinearGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace gdiplus {

QColor ColorFromArgb(std::uint32_t argb) {
    return QColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                  static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}

namespace {

bool WrittenInHan(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) return true;
    return false;
}

QString ChineseFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const QString& f : families)
            if (f.contains(QStringLiteral("WenQuanYi"), Qt::CaseInsensitive)) return f;
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

}  // namespace

QStringList ResolveFontFamilies(const QString& face) {
    QStringList out;
    const QString name = face.isEmpty() ? QStringLiteral("Arial") : face;
    if (QFontDatabase::hasFamily(name)) {
        out << name;
    } else {
        const QString substitute = QFontInfo(QFont(name)).family();
        out << (substitute.isEmpty() ? name : substitute);
    }
    if (WrittenInHan(name) || !WrittenInHan(out.first())) {
        const QString cjk = ChineseFamily();
        if (!cjk.isEmpty() && !out.contains(cjk)) {
            // A Chinese face with no installed match takes the Chinese font first.
            if (WrittenInHan(name) && !QFontDatabase::hasFamily(name)) out.prepend(cjk);
            else out << cjk;
        }
    }
    return out;
}

// Brush.

Brush Brush::MakeSolid(std::uint32_t argb) {
    Brush b;
    b.m_kind = Solid;
    b.m_fore = ColorFromArgb(argb);
    return b;
}

Brush Brush::MakeHatch(int hatchStyle, std::uint32_t fore, std::uint32_t back) {
    Brush b;
    b.m_kind = Hatch;
    b.m_fore = ColorFromArgb(fore);
    b.m_back = ColorFromArgb(back);
    b.m_hatch = hatchStyle;
    if (hatchStyle < 0 || hatchStyle > 52) b.m_status = InvalidParameter;
    return b;
}

Brush Brush::MakeLinear(QPointF p1, QPointF p2, std::uint32_t c1, std::uint32_t c2) {
    Brush b;
    b.m_kind = Linear;
    b.m_fore = ColorFromArgb(c1);
    b.m_back = ColorFromArgb(c2);
    b.m_p1 = p1;
    b.m_p2 = p2;
    if (p1 == p2) b.m_status = OutOfMemory;  // what the drawing library answers for a point gradient
    return b;
}

Brush Brush::MakeLinearAngle(const QRectF& rect, std::uint32_t c1, std::uint32_t c2, double degrees) {
    // The gradient line passes through the centre at the angle; its ends are
    // where the perpendiculars through the rectangle's corners meet it.
    const double a = degrees * M_PI / 180.0;
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF c = rect.center();
    double lo = 0.0, hi = 0.0;
    for (const QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        const double t = (corner.x() - c.x()) * dir.x() + (corner.y() - c.y()) * dir.y();
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    Brush b = MakeLinear(c + dir * lo, c + dir * hi, c1, c2);
    if (rect.width() <= 0 || rect.height() <= 0) b.m_status = InvalidParameter;
    return b;
}

Status Brush::SetPresetBlend(const std::vector<std::uint32_t>& colours, const std::vector<double>& positions) {
    if (m_kind != Linear || colours.size() < 2 || colours.size() != positions.size()) return m_status = InvalidParameter;
    if (positions.front() != 0.0 || positions.back() != 1.0) return m_status = InvalidParameter;
    m_stops.clear();
    for (size_t i = 0; i < colours.size(); ++i) m_stops.append({positions[i], ColorFromArgb(colours[i])});
    return Ok;
}

namespace {

Qt::BrushStyle HatchPattern(int style) {
    switch (style) {
        case 0: return Qt::HorPattern;
        case 1: return Qt::VerPattern;
        case 2: return Qt::FDiagPattern;
        case 3: return Qt::BDiagPattern;
        case 4: return Qt::CrossPattern;
        case 5: return Qt::DiagCrossPattern;
        default: break;
    }
    // The finer hatches by how dense they look.
    if (style >= 6 && style <= 13) return style < 10 ? Qt::Dense6Pattern : Qt::Dense4Pattern;
    return Qt::Dense5Pattern;
}

}  // namespace

QBrush Brush::ToQBrush() const {
    switch (m_kind) {
        case Solid: return QBrush(m_fore);
        case Hatch: return QBrush(m_fore, HatchPattern(m_hatch));
        case Linear: {
            QLinearGradient g(m_p1, m_p2);
            g.setSpread(QGradient::RepeatSpread);
            if (!m_stops.isEmpty()) g.setStops(m_stops);
            else g.setStops({{0.0, m_fore}, {1.0, m_back}});
            return QBrush(g);
        }
        case None: break;
    }
    return QBrush();
}

// Pen.

Pen::Pen(const Brush& brush, double width) : m_brush(brush), m_width(width) {
    if (brush.GetKind() == Brush::None) m_status = InvalidParameter;
}

Status Pen::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 4) return m_status = InvalidParameter;
    m_align = alignment;
    return Ok;
}

Status Pen::SetStartCap(int cap) {
    if (cap < 0 || cap > 0xFF) return m_status = InvalidParameter;
    m_startCap = cap;
    return Ok;
}

Status Pen::SetEndCap(int cap) {
    if (cap < 0 || cap > 0xFF) return m_status = InvalidParameter;
    m_endCap = cap;
    return Ok;
}

Status Pen::SetDashStyle(int style) {
    if (style < 0 || style > DashCustom) return m_status = InvalidParameter;
    m_dash = style;
    return Ok;
}

Status Pen::SetDashPattern(const std::vector<float>& pattern) {
    if (pattern.empty()) return m_status = InvalidParameter;
    for (const float v : pattern)
        if (!(v > 0.0f)) return m_status = InvalidParameter;
    m_pattern = pattern;
    m_dash = DashCustom;
    return Ok;
}

QPen Pen::ToQPen() const {
    QPen pen(m_brush.ToQBrush(), m_width);
    pen.setCosmetic(false);
    switch (m_startCap) {
        case CapSquare: pen.setCapStyle(Qt::SquareCap); break;
        case CapRound: pen.setCapStyle(Qt::RoundCap); break;
        default: pen.setCapStyle(Qt::FlatCap); break;
    }
    pen.setJoinStyle(Qt::MiterJoin);
    switch (m_dash) {
        case DashDash: pen.setDashPattern({3, 1}); break;
        case DashDot: pen.setDashPattern({1, 1}); break;
        case DashDashDot: pen.setDashPattern({3, 1, 1, 1}); break;
        case DashDashDotDot: pen.setDashPattern({3, 1, 1, 1, 1, 1}); break;
        case DashCustom:
            if (!m_pattern.empty()) {
                QList<qreal> p;
                for (const float v : m_pattern) p.append(v);
                if (p.size() % 2 != 0) p.append(p.back());
                pen.setDashPattern(p);
            }
            break;
        default: break;
    }
    return pen;
}

// Font.

Font::Font(const QString& family, double size, int style, int unit)
    : m_family(family), m_size(size), m_style(style), m_unit(unit) {
    if (family.isEmpty()) m_status = FontFamilyNotFound;
    else if (!(size > 0.0) || unit < UnitWorld || unit > UnitMillimeter || unit == UnitDisplay) m_status = InvalidParameter;
}

double Font::EmPixels(double dpi) const {
    switch (m_unit) {
        case UnitPoint: return m_size * dpi / 72.0;
        case UnitInch: return m_size * dpi;
        case UnitDocument: return m_size * dpi / 300.0;
        case UnitMillimeter: return m_size * dpi / 25.4;
        default: return m_size;  // world and pixel units
    }
}

QFont Font::ToQFont(double dpi, double deviceDpi) const {
    QFont f;
    f.setFamilies(ResolveFontFamilies(m_family));
    const double px = EmPixels(dpi);
    f.setPointSizeF(std::max(0.01, px * 72.0 / (deviceDpi > 0 ? deviceDpi : 72.0)));
    f.setBold((m_style & StyleBold) != 0);
    f.setItalic((m_style & StyleItalic) != 0);
    f.setUnderline((m_style & StyleUnderline) != 0);
    f.setStrikeOut((m_style & StyleStrikeout) != 0);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Matrix.

void Matrix::Rotate(double degrees, int order) {
    QTransform r;
    r.rotate(degrees);
    m_t = order == OrderAppend ? m_t * r : r * m_t;
}

void Matrix::Translate(double dx, double dy, int order) {
    const QTransform t = QTransform::fromTranslate(dx, dy);
    m_t = order == OrderAppend ? m_t * t : t * m_t;
}

void Matrix::Scale(double sx, double sy, int order) {
    const QTransform s = QTransform::fromScale(sx, sy);
    m_t = order == OrderAppend ? m_t * s : s * m_t;
}

void Matrix::Multiply(const Matrix& other, int order) {
    m_t = order == OrderAppend ? m_t * other.m_t : other.m_t * m_t;
}

// Path.

Path::Path(int fillMode) { SetFillMode(fillMode); }

void Path::SetFillMode(int mode) {
    m_fillMode = mode == FillWinding ? FillWinding : FillAlternate;
    m_path.setFillRule(m_fillMode == FillWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void Path::Connect(QPointF p) {
    if (m_newFigure || m_path.elementCount() == 0) {
        m_path.moveTo(p);
        m_newFigure = false;
    } else {
        m_path.lineTo(p);
    }
}

void Path::CloseFigure() {
    if (m_path.elementCount() > 0) m_path.closeSubpath();
    m_newFigure = true;
}

void Path::AddLine(QPointF a, QPointF b) {
    Connect(a);
    m_path.lineTo(b);
}

void Path::AddLines(const std::vector<QPointF>& points) {
    if (points.empty()) return;
    Connect(points.front());
    for (size_t i = 1; i < points.size(); ++i) m_path.lineTo(points[i]);
}

void Path::AddRectangle(const QRectF& rect) {
    m_path.addRect(rect);
    m_newFigure = true;
}

void Path::AddEllipse(const QRectF& rect) {
    m_path.addEllipse(rect);
    m_newFigure = true;
}

void Path::AddArc(const QRectF& rect, double startAngle, double sweepAngle) {
    // Clockwise angles on a y-down device are Qt's negative ones.
    QPainterPath arc;
    arc.arcMoveTo(rect, -startAngle);
    arc.arcTo(rect, -startAngle, -sweepAngle);
    Connect(arc.elementAt(0));
    for (int i = 1; i < arc.elementCount(); ++i) {
        const QPainterPath::Element e = arc.elementAt(i);
        if (e.isCurveTo()) {
            const auto c2 = arc.elementAt(i + 1), end = arc.elementAt(i + 2);
            m_path.cubicTo(e, c2, end);
            i += 2;
        } else {
            m_path.lineTo(e);
        }
    }
}

void Path::AddPie(const QRectF& rect, double startAngle, double sweepAngle) {
    m_path.moveTo(rect.center());
    m_path.arcTo(rect, -startAngle, -sweepAngle);
    m_path.closeSubpath();
    m_newFigure = true;
}

void Path::AddPolygon(const std::vector<QPointF>& points) {
    if (points.empty()) return;
    m_path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) m_path.lineTo(points[i]);
    m_path.closeSubpath();
    m_newFigure = true;
}

void Path::AddBeziers(const std::vector<QPointF>& points) {
    if (points.empty()) return;
    Connect(points.front());
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        m_path.cubicTo(points[i], points[i + 1], points[i + 2]);
}

namespace {

// Cardinal-spline segment i -> i+1 as a cubic: the tangents are the
// neighbouring chords times tension/3 (the ends use their own point).
void CardinalSegment(QPainterPath& path, const std::vector<QPointF>& p, size_t i, double tension, bool closed) {
    const size_t n = p.size();
    const auto at = [&](long k) -> QPointF {
        if (closed) return p[static_cast<size_t>((k % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        return p[static_cast<size_t>(std::clamp<long>(k, 0, static_cast<long>(n) - 1))];
    };
    const long k = static_cast<long>(i);
    const QPointF p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const double t = tension / 3.0;
    path.cubicTo(p1 + (p2 - p0) * t, p2 - (p3 - p1) * t, p2);
}

}  // namespace

void Path::AddCurve(const std::vector<QPointF>& points, int offset, int segments, double tension) {
    if (points.size() < 2 || offset < 0 || segments <= 0) return;
    const size_t first = static_cast<size_t>(offset);
    if (first + static_cast<size_t>(segments) >= points.size()) return;
    Connect(points[first]);
    for (size_t i = first; i < first + static_cast<size_t>(segments); ++i) CardinalSegment(m_path, points, i, tension, false);
}

void Path::AddCurve(const std::vector<QPointF>& points, double tension) {
    if (points.size() < 2) return;
    AddCurve(points, 0, static_cast<int>(points.size()) - 1, tension);
}

void Path::AddClosedCurve(const std::vector<QPointF>& points, double tension) {
    if (points.size() < 3) return;
    m_path.moveTo(points.front());
    for (size_t i = 0; i < points.size(); ++i) CardinalSegment(m_path, points, i, tension, true);
    m_path.closeSubpath();
    m_newFigure = true;
}

Status Path::AddString(const QString& text, const QString& family, int style, double emSize, const QRectF& layout,
                       const StringFormat& format) {
    if (family.isEmpty()) return FontFamilyNotFound;
    if (!(emSize > 0.0)) return InvalidParameter;
    const Font font(family, emSize, style, UnitPixel);
    // Outlines are measured at 72 dpi so that the point size is the em in pixels.
    const QFont qf = font.ToQFont(72.0, 72.0);
    for (const StringLine& line : LayoutString(text, qf, layout, format)) m_path.addText(line.baseline, qf, line.text);
    m_newFigure = true;
    return Ok;
}

void Path::AddPath(const Path& other, bool connect) {
    if (connect && !m_newFigure && m_path.elementCount() > 0 && !other.m_path.isEmpty()) {
        m_path.connectPath(other.m_path);
    } else {
        m_path.addPath(other.m_path);
    }
    m_newFigure = true;
}

void Path::Transform(const Matrix& matrix) {
    const Qt::FillRule rule = m_path.fillRule();
    m_path = matrix.ToQTransform().map(m_path);
    m_path.setFillRule(rule);
}

std::vector<QPointF> Path::Points() const {
    std::vector<QPointF> out;
    out.reserve(static_cast<size_t>(m_path.elementCount()));
    for (int i = 0; i < m_path.elementCount(); ++i) out.push_back(m_path.elementAt(i));
    return out;
}

QPainterPath Path::ToQPainterPath() const { return m_path; }

// Region.

Region Region::FromRect(const QRectF& rect) {
    Region r;
    r.m_path.addRect(rect);
    return r;
}

Region Region::FromPath(const Path& path) {
    Region r;
    r.m_path = path.ToQPainterPath();
    return r;
}

Region Region::FromQPainterPath(const QPainterPath& path) {
    Region r;
    r.m_path = path;
    return r;
}

Region Region::Infinite() {
    Region r;
    r.m_infinite = true;
    return r;
}

Status Region::Combine(const Region& other, int mode) {
    // An infinite side stands for a very large rectangle in set operations.
    static const QRectF kHuge(-4194304.0, -4194304.0, 8388608.0, 8388608.0);
    const auto pathOf = [](const Region& r) {
        if (!r.m_infinite) return r.m_path;
        QPainterPath p;
        p.addRect(kHuge);
        return p;
    };
    const QPainterPath a = pathOf(*this), b = pathOf(other);
    switch (mode) {
        case CombineReplace:
            *this = other;
            return Ok;
        case CombineIntersect: m_path = a.intersected(b); break;
        case CombineUnion: m_path = a.united(b); break;
        case CombineXor: m_path = a.united(b).subtracted(a.intersected(b)); break;
        case CombineExclude: m_path = a.subtracted(b); break;
        case CombineComplement: m_path = b.subtracted(a); break;
        default: return InvalidParameter;
    }
    m_infinite = false;
    return Ok;
}

// Image.

Image Image::FromFile(const QString& path) {
    Image image;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!QFileInfo::exists(path)) {
        image.m_status = FileNotFound;
        return image;
    }
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf")) {
        image.m_status = UnknownImageFormat;
        return image;
    }
    // A regular file only: a FIFO would block the read for ever.
    image.m_image = platform::ReadImageFile(path);
    if (image.m_image.isNull()) image.m_status = UnknownImageFormat;
    return image;
}

// String layout.

std::vector<StringLine> LayoutString(const QString& text, const QFont& font, const QRectF& layout,
                                     const StringFormat& format) {
    std::vector<StringLine> lines;
    if (text.isEmpty()) return lines;
    const QFontMetricsF fm(font);
    const bool bounded = layout.width() > 0.0;
    const bool wrap = bounded && (format.flags & FlagNoWrap) == 0;
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QChar('\n'), QChar::LineSeparator);
    QTextLayout tl(body, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    tl.setTextOption(option);
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid()) break;
        if (wrap) line.setLineWidth(layout.width());
        else line.setNumColumns(body.size());
        StringLine out;
        out.text = body.mid(line.textStart(), line.textLength());
        while (!out.text.isEmpty() && (out.text.back() == QChar::LineSeparator || out.text.back().isSpace())) out.text.chop(1);
        out.width = fm.horizontalAdvance(out.text);
        lines.push_back(out);
    }
    tl.endLayout();
    const double step = fm.lineSpacing();
    const double total = step * static_cast<double>(lines.size());
    double top = layout.y();
    if (layout.height() > 0.0) {
        if (format.lineAlignment == AlignMiddle) top = layout.y() + (layout.height() - total) / 2.0;
        else if (format.lineAlignment == AlignFar) top = layout.y() + layout.height() - total;
    } else if (format.lineAlignment == AlignMiddle) {
        top = layout.y() - total / 2.0;
    } else if (format.lineAlignment == AlignFar) {
        top = layout.y() - total;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = layout.x();
        const double w = lines[i].width;
        if (bounded) {
            if (format.alignment == AlignMiddle) x = layout.x() + (layout.width() - w) / 2.0;
            else if (format.alignment == AlignFar) x = layout.x() + layout.width() - w;
        } else if (format.alignment == AlignMiddle) {
            x = layout.x() - w / 2.0;
        } else if (format.alignment == AlignFar) {
            x = layout.x() - w;
        }
        lines[i].baseline = QPointF(x, top + step * static_cast<double>(i) + fm.ascent());
    }
    return lines;
}

// Graphics.

namespace {

bool Active(QPainter* p) { return p != nullptr && p->isActive(); }

}  // namespace

// Whole coordinates name pixel centres here, as the report engine counts them
// (a one-pixel line on x = 57 covers pixel column 57); Qt puts pixel centres
// on halves, so the device side is shifted by half a pixel.
Graphics::Graphics(QPainter* painter, double dpi) : m_painter(painter), m_dpi(dpi > 0 ? dpi : 96.0) {
    if (m_painter == nullptr || !m_painter->isActive()) return;
    m_original = m_painter->worldTransform();
    m_device = m_original * QTransform::fromTranslate(0.5, 0.5);
    m_painter->setWorldTransform(m_device);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
}

Graphics::~Graphics() {
    if (Active(m_painter)) m_painter->setWorldTransform(m_original);
}

Status Graphics::Keep(Status status) {
    if (status != Ok) m_last = status;
    return status;
}

Status Graphics::SetSmoothingMode(int mode) {
    if (mode < SmoothingDefault || mode > SmoothingAntiAlias) return Keep(InvalidParameter);
    if (!Active(m_painter)) return Keep(WrongState);
    m_smoothing = mode;
    m_painter->setRenderHint(QPainter::Antialiasing, mode == SmoothingHighQuality || mode == SmoothingAntiAlias);
    return Ok;
}

Status Graphics::SetTextRenderingHint(int hint) {
    if (hint < TextSystemDefault || hint > TextClearTypeGridFit) return Keep(InvalidParameter);
    if (!Active(m_painter)) return Keep(WrongState);
    m_textHint = hint;
    m_painter->setRenderHint(QPainter::TextAntialiasing, hint != TextSingleBit && hint != TextSingleBitGridFit);
    return Ok;
}

Status Graphics::SetPageUnit(int unit) {
    // Only device pixels are drawn in; the other units are not needed here.
    if (unit != UnitPixel && unit != UnitDisplay) return Keep(NotImplemented);
    m_pageUnit = unit;
    return Ok;
}

Status Graphics::SetTransform(const Matrix& matrix) {
    if (!Active(m_painter)) return Keep(WrongState);
    m_painter->setWorldTransform(matrix.ToQTransform() * m_device);
    return Ok;
}

Matrix Graphics::GetTransform() const {
    return Matrix(Active(m_painter) ? m_painter->worldTransform() * m_device.inverted() : QTransform());
}

Status Graphics::ResetTransform() { return SetTransform(Matrix()); }

Status Graphics::TranslateTransform(double dx, double dy, int order) {
    Matrix m = GetTransform();
    m.Translate(dx, dy, order);
    return SetTransform(m);
}

Status Graphics::ScaleTransform(double sx, double sy, int order) {
    Matrix m = GetTransform();
    m.Scale(sx, sy, order);
    return SetTransform(m);
}

Status Graphics::RotateTransform(double degrees, int order) {
    Matrix m = GetTransform();
    m.Rotate(degrees, order);
    return SetTransform(m);
}

Status Graphics::SetClip(const Region& region, int mode) {
    if (!Active(m_painter)) return Keep(WrongState);
    if (region.IsInfinite() && mode == CombineReplace) {
        m_painter->setClipping(false);
        return Ok;
    }
    if (mode == CombineReplace) {
        m_painter->setClipPath(region.ToQPainterPath(), Qt::ReplaceClip);
    } else if (mode == CombineIntersect) {
        m_painter->setClipPath(region.ToQPainterPath(), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    } else {
        Region current = Region::Infinite();
        if (m_painter->hasClipping()) current = Region::FromQPainterPath(m_painter->clipPath());
        if (const Status s = current.Combine(region, mode); s != Ok) return Keep(s);
        m_painter->setClipPath(current.ToQPainterPath(), Qt::ReplaceClip);
    }
    return Ok;
}

Status Graphics::SetClip(const QRectF& rect, int mode) { return SetClip(Region::FromRect(rect), mode); }

Status Graphics::ResetClip() {
    if (!Active(m_painter)) return Keep(WrongState);
    m_painter->setClipping(false);
    return Ok;
}

unsigned Graphics::Save() {
    if (!Active(m_painter)) return 0;
    m_painter->save();
    return ++m_saves;
}

Status Graphics::Restore(unsigned state) {
    if (!Active(m_painter) || state == 0 || state > m_saves) return Keep(InvalidParameter);
    while (m_saves >= state) {
        m_painter->restore();
        --m_saves;
    }
    return Ok;
}

Status Graphics::FillQPath(const Brush& brush, const QPainterPath& path) {
    if (!Active(m_painter)) return Keep(WrongState);
    if (brush.GetKind() == Brush::None) return Keep(InvalidParameter);
    if (brush.GetLastStatus() != Ok) return Keep(brush.GetLastStatus());
    if (brush.GetKind() == Brush::Hatch) m_painter->fillPath(path, brush.BackColor());
    m_painter->fillPath(path, brush.ToQBrush());
    return Ok;
}

Status Graphics::StrokeQPath(const Pen& pen, const QPainterPath& path) {
    if (!Active(m_painter)) return Keep(WrongState);
    if (pen.GetLastStatus() != Ok) return Keep(pen.GetLastStatus());
    if (pen.GetBrush().GetLastStatus() != Ok) return Keep(pen.GetBrush().GetLastStatus());
    m_painter->strokePath(path, pen.ToQPen());
    return Ok;
}

Status Graphics::FillRectangle(const Brush& brush, const QRectF& rect) {
    QPainterPath p;
    p.addRect(rect.normalized());
    return FillQPath(brush, p);
}

Status Graphics::DrawRectangle(const Pen& pen, const QRectF& rect) {
    QPainterPath p;
    p.addRect(rect);
    return StrokeQPath(pen, p);
}

Status Graphics::DrawLine(const Pen& pen, QPointF a, QPointF b) {
    QPainterPath p(a);
    p.lineTo(b);
    return StrokeQPath(pen, p);
}

Status Graphics::DrawLines(const Pen& pen, const std::vector<QPointF>& points) {
    if (points.size() < 2) return Keep(InvalidParameter);
    Path p;
    p.AddLines(points);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::DrawPolygon(const Pen& pen, const std::vector<QPointF>& points) {
    if (points.size() < 2) return Keep(InvalidParameter);
    Path p;
    p.AddPolygon(points);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::FillPolygon(const Brush& brush, const std::vector<QPointF>& points, int fillMode) {
    if (points.size() < 2) return Keep(InvalidParameter);
    Path p(fillMode);
    p.AddPolygon(points);
    return FillQPath(brush, p.ToQPainterPath());
}

Status Graphics::DrawEllipse(const Pen& pen, const QRectF& rect) {
    Path p;
    p.AddEllipse(rect);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::FillEllipse(const Brush& brush, const QRectF& rect) {
    Path p;
    p.AddEllipse(rect);
    return FillQPath(brush, p.ToQPainterPath());
}

Status Graphics::DrawArc(const Pen& pen, const QRectF& rect, double startAngle, double sweepAngle) {
    if (rect.width() <= 0 || rect.height() <= 0) return Keep(InvalidParameter);
    Path p;
    p.AddArc(rect, startAngle, sweepAngle);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::DrawPie(const Pen& pen, const QRectF& rect, double startAngle, double sweepAngle) {
    if (rect.width() <= 0 || rect.height() <= 0) return Keep(InvalidParameter);
    Path p;
    p.AddPie(rect, startAngle, sweepAngle);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::FillPie(const Brush& brush, const QRectF& rect, double startAngle, double sweepAngle) {
    if (rect.width() <= 0 || rect.height() <= 0) return Keep(InvalidParameter);
    Path p;
    p.AddPie(rect, startAngle, sweepAngle);
    return FillQPath(brush, p.ToQPainterPath());
}

Status Graphics::DrawBeziers(const Pen& pen, const std::vector<QPointF>& points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return Keep(InvalidParameter);
    Path p;
    p.AddBeziers(points);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::DrawCurve(const Pen& pen, const std::vector<QPointF>& points, int offset, int segments, double tension) {
    if (points.size() < 2 || offset < 0 || segments <= 0 ||
        static_cast<size_t>(offset) + static_cast<size_t>(segments) >= points.size())
        return Keep(InvalidParameter);
    Path p;
    p.AddCurve(points, offset, segments, tension);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::DrawClosedCurve(const Pen& pen, const std::vector<QPointF>& points, double tension) {
    if (points.size() < 3) return Keep(InvalidParameter);
    Path p;
    p.AddClosedCurve(points, tension);
    return StrokeQPath(pen, p.ToQPainterPath());
}

Status Graphics::FillClosedCurve(const Brush& brush, const std::vector<QPointF>& points, int fillMode, double tension) {
    if (points.size() < 3) return Keep(InvalidParameter);
    Path p(fillMode);
    p.AddClosedCurve(points, tension);
    return FillQPath(brush, p.ToQPainterPath());
}

Status Graphics::DrawPath(const Pen& pen, const Path& path) { return StrokeQPath(pen, path.ToQPainterPath()); }

Status Graphics::FillPath(const Brush& brush, const Path& path) { return FillQPath(brush, path.ToQPainterPath()); }

Status Graphics::FillRegion(const Brush& brush, const Region& region) {
    if (region.IsInfinite()) {
        QPainterPath p;
        p.addRect(m_painter != nullptr && m_painter->device() != nullptr
                      ? QRectF(0, 0, m_painter->device()->width(), m_painter->device()->height())
                      : QRectF());
        return FillQPath(brush, m_painter != nullptr ? m_painter->worldTransform().inverted().map(p) : p);
    }
    return FillQPath(brush, region.ToQPainterPath());
}

Status Graphics::DrawImage(const Image& image, const QRectF& rect) {
    if (!Active(m_painter)) return Keep(WrongState);
    if (image.IsNull()) return Keep(image.GetLastStatus() != Ok ? image.GetLastStatus() : InvalidParameter);
    m_painter->drawImage(rect, image.ToQImage());
    return Ok;
}

Status Graphics::DrawString(const QString& text, const Font& font, const QRectF& layout, const StringFormat& format,
                            const Brush& brush) {
    if (!Active(m_painter)) return Keep(WrongState);
    if (font.GetLastStatus() != Ok) return Keep(font.GetLastStatus());
    if (brush.GetKind() == Brush::None) return Keep(InvalidParameter);
    const QFont qf = font.ToQFont(m_dpi, m_painter->device() != nullptr ? m_painter->device()->logicalDpiY() : 72.0);
    m_painter->save();
    m_painter->setFont(qf);
    m_painter->setPen(QPen(brush.ToQBrush(), 0));
    if (layout.width() > 0 && layout.height() > 0 && (format.flags & FlagNoClip) == 0)
        m_painter->setClipRect(layout, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QFont deviceFont(qf, m_painter->device());
    for (const StringLine& line : LayoutString(text, deviceFont, layout, format)) m_painter->drawText(line.baseline, line.text);
    m_painter->restore();
    return Ok;
}

Status Graphics::MeasureString(const QString& text, const Font& font, const QRectF& layout, const StringFormat& format,
                               QRectF* bounds) const {
    if (bounds == nullptr) return InvalidParameter;
    if (font.GetLastStatus() != Ok) return font.GetLastStatus();
    const double deviceDpi = Active(m_painter) && m_painter->device() != nullptr ? m_painter->device()->logicalDpiY() : 72.0;
    const QFont qf = Active(m_painter) ? QFont(font.ToQFont(m_dpi, deviceDpi), m_painter->device())
                                       : font.ToQFont(m_dpi, deviceDpi);
    const QFontMetricsF fm(qf);
    QRectF out;
    for (const StringLine& line : LayoutString(text, qf, layout, format))
        out = out.united(QRectF(line.baseline.x(), line.baseline.y() - fm.ascent(), line.width, fm.lineSpacing()));
    *bounds = out;
    return Ok;
}

}  // namespace gdiplus
