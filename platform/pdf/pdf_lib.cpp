#include "platform/pdf/pdf_lib.h"

#include "platform/fs/safe_save.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>

#include "platform/fs/regular_file.h"
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QTextLayout>
#include <QTransform>

#include <array>
#include <cmath>

#include "platform/gdiplus/gdiplus.h"

namespace pdf {

struct PdfLib::TextStyle {
    QStringList families;
    double size = 0.0;
    bool bold = false, italic = false, underline = false, strikeout = false;
    double charSpacing = 0.0;  // absolute, in units
    double leading = 0.0;      // absolute line distance; 0 = the font size
    QColor fill = Qt::black;
    double rotate = 0.0;       // degrees, counter-clockwise on the page
    int alignment = 0;         // 0 left, 1 center, 2 right, 3 justify
};

struct PdfLib::Flow {
    QString text;
    TextStyle style;
    qsizetype next = 0;  // first character not yet placed
    int lines = 0;
    double height = 0.0;
};

struct PdfLib::PathObject {
    struct Point {
        QPointF p;
        QString type;
        double width = 0.0, height = 0.0;  // rect: its size; ellipse and elliptical: the radii
        bool clockwise = false, large = false;
    };
    std::vector<Point> points;
};

namespace {

const char* const kTextKeys[] = {"fontname", "font", "fontsize", "encoding", "fallbackfonts", "charref", "glyphcheck",
                                 "charspacing", "leading", "fontstyle", "italicangle", "fakebold", "fillcolor",
                                 "strokecolor", "underline", "strikeout", "alignment", "rotate", "embedding",
                                 "position", "boxsize", "fitmethod", "orientate", "margin", "verticalalign",
                                 "firstlinedist", "lastlinedist", "avoidwordsplitting", "colspan", "rowspan",
                                 "colwidth", "rowheight", "fittextflow"};

bool IsTextKey(const QString& key) {
    for (const char* k : kTextKeys)
        if (key == QLatin1String(k)) return true;
    return false;
}

QColor WithAlpha(QColor c, double opacity) {
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

}  // namespace

PdfLib::PdfLib() = default;

PdfLib::~PdfLib() { Cleanup(); }

void PdfLib::Cleanup() {
    // A document that did not end leaves no file: the temporary one is dropped.
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file) m_file->Cancel();
    m_file.reset();
    m_buffer.reset();
    m_scope = kObject;
    m_states.clear();
    m_inPath = false;
    m_path = QPainterPath();
}

void PdfLib::Fail(int number, const QString& message, const char* api) {
    m_errNum = number;
    m_errMsg = message;
    m_errApi = QString::fromLatin1(api);
    throw PdfError(number, message, m_errApi);
}

void PdfLib::Enter(const char* api, const QString& options) {
    if (m_trace) m_trace(QString::fromLatin1(api), options);
}

void PdfLib::NeedScope(Scope scope, const char* api) {
    if (m_scope == scope) return;
    static const char* const names[] = {"object", "document", "page"};
    Fail(kErrScope, QStringLiteral("Function must not be called in '%1' scope").arg(QLatin1String(names[m_scope])), api);
}

void PdfLib::NeedNoPath(const char* api) {
    if (m_inPath) Fail(kErrScope, QStringLiteral("Function must not be called in 'path' scope"), api);
}

QPointF PdfLib::Pt(double x, double y) const { return m_pageTopDown ? QPointF(x, y) : QPointF(x, m_pageHeight - y); }

// Document.

int PdfLib::BeginDocument(const QString& path, const QString& options) {
    Enter("begin_document", options);
    if (m_scope != kObject) Fail(kErrScope, QStringLiteral("Function must not be called in 'document' scope"), "begin_document");
    OptionList::Parse(options, "begin_document").CheckKeys({}, "begin_document");
    if (path.isEmpty()) {
        m_errNum = kErrIo;
        m_errMsg = QStringLiteral("Empty file name");
        m_errApi = QStringLiteral("begin_document");
        return -1;
    }
    auto file = std::make_unique<platform::SafeSave>(path);
    if (!file->Open()) {
        m_errNum = kErrIo;
        m_errMsg = QStringLiteral("Couldn't open PDF file '%1' for writing (%2)").arg(path, file->Reason());
        m_errApi = QStringLiteral("begin_document");
        return -1;
    }
    m_file = std::move(file);
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setResolution(72);
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    m_scope = kDocument;
    m_anyPage = false;
    return 1;
}

void PdfLib::EndDocument(const QString& options) {
    Enter("end_document", options);
    NeedScope(kDocument, "end_document");
    OptionList::Parse(options, "end_document").CheckKeys({}, "end_document");
    if (!m_anyPage) Fail(kErrNoPages, QStringLiteral("Document doesn't have any pages"), "end_document");
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    const bool ok = m_file->Write(m_buffer->data()) && m_file->Commit();
    const QString reason = m_file->Error();
    m_file.reset();
    m_buffer.reset();
    m_scope = kObject;
    if (!ok) Fail(kErrIo, QStringLiteral("Couldn't write PDF file (%1)").arg(reason), "end_document");
}

void PdfLib::SetInfo(const QString& key, const QString& value) {
    Enter("set_info", key);
    if (m_scope == kObject) NeedScope(kDocument, "set_info");
    if (key == QLatin1String("Creator")) m_creator = value;
    else if (key == QLatin1String("Title")) m_title = value;
    else if (key.isEmpty()) Fail(kErrParameter, QStringLiteral("Empty info key"), "set_info");
    if (m_writer) {
        m_writer->setCreator(m_creator);
        m_writer->setTitle(m_title);
    }
}

void PdfLib::SetOption(const QString& options) {
    Enter("set_option", options);
    const OptionList list = OptionList::Parse(options, "set_option");
    list.CheckKeys({"topdown"}, "set_option");
    m_topDown = list.Bool(QStringLiteral("topdown"), m_topDown);
}

void PdfLib::BeginPage(double width, double height, const QString& options) {
    Enter("begin_page_ext", options);
    NeedScope(kDocument, "begin_page_ext");
    OptionList::Parse(options, "begin_page_ext").CheckKeys({}, "begin_page_ext");
    if (!(width >= 1.0) || !(height >= 1.0) || width > 14400.0 || height > 14400.0)
        Fail(kErrParameter, QStringLiteral("Page size %1 x %2 out of range").arg(width).arg(height), "begin_page_ext");
    const QPageSize size(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch);
    m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    if (!m_anyPage) {
        m_writer->setCreator(m_creator);
        m_writer->setTitle(m_title);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) Fail(kErrIo, QStringLiteral("Couldn't start the PDF page"), "begin_page_ext");
    } else if (!m_writer->newPage()) {
        Fail(kErrIo, QStringLiteral("Couldn't start a new PDF page"), "begin_page_ext");
    }
    m_anyPage = true;
    m_pageTopDown = m_topDown;
    m_pageHeight = height;
    m_state = State();
    m_states.clear();
    m_painter->resetTransform();
    m_painter->setClipping(false);
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_scope = kPage;
}

void PdfLib::EndPage(const QString& options) {
    Enter("end_page_ext", options);
    NeedScope(kPage, "end_page_ext");
    NeedNoPath("end_page_ext");
    OptionList::Parse(options, "end_page_ext").CheckKeys({}, "end_page_ext");
    // Unbalanced saves end with the page.
    while (!m_states.empty()) {
        m_painter->restore();
        m_states.pop_back();
    }
    m_scope = kDocument;
}

// Fonts.

int PdfLib::LoadFont(const QString& name, const QString& encoding, const QString& options) {
    Enter("load_font", options);
    if (m_scope == kObject) NeedScope(kDocument, "load_font");
    OptionList::Parse(options, "load_font").CheckKeys({"embedding"}, "load_font");
    if (name.trimmed().isEmpty()) Fail(kErrFont, QStringLiteral("Font name is empty"), "load_font");
    if (encoding != QLatin1String("unicode"))
        Fail(kErrFont, QStringLiteral("Encoding '%1' is not supported").arg(encoding), "load_font");
    m_fonts.push_back(name);
    return static_cast<int>(m_fonts.size()) - 1;
}

QString PdfLib::FontFamily(int font) const {
    if (font < 0 || static_cast<size_t>(font) >= m_fonts.size()) return QString();
    return gdiplus::ResolveFontFamilies(m_fonts[static_cast<size_t>(font)]).first();
}

// Graphics state.

void PdfLib::Save() {
    Enter("save");
    NeedScope(kPage, "save");
    NeedNoPath("save");
    m_states.push_back(m_state);
    m_painter->save();
}

void PdfLib::Restore() {
    Enter("restore");
    NeedScope(kPage, "restore");
    NeedNoPath("restore");
    if (m_states.empty()) Fail(kErrScope, QStringLiteral("Unmatched restore: no saved graphics state"), "restore");
    m_state = m_states.back();
    m_states.pop_back();
    m_painter->restore();
}

void PdfLib::ApplyGraphicsOptions(const OptionList& list, State& s, const char* api) {
    if (auto c = list.Colour(QStringLiteral("strokecolor"))) s.stroke = *c;
    if (auto c = list.Colour(QStringLiteral("fillcolor"))) s.fill = *c;
    if (list.Has(QStringLiteral("linewidth"))) {
        const double w = list.Number(QStringLiteral("linewidth"), 1.0);
        if (!(w > 0.0)) Fail(kErrOptionValue, QStringLiteral("Option 'linewidth' must be above 0"), api);
        s.lineWidth = w;
    }
    if (const OptionValue* d = list.Get(QStringLiteral("dasharray"))) {
        if (!d->group && d->token == QLatin1String("none")) {
            s.dash.clear();
        } else {
            const std::vector<double> dash = list.Numbers(QStringLiteral("dasharray"));
            for (const double v : dash)
                if (v < 0.0) Fail(kErrOptionValue, QStringLiteral("Option 'dasharray' has a negative length"), api);
            s.dash = dash;
        }
    }
    if (list.Has(QStringLiteral("linecap"))) {
        const QString cap = list.Text(QStringLiteral("linecap"));
        if (cap == QLatin1String("butt") || cap == QLatin1String("0")) s.cap = Qt::FlatCap;
        else if (cap == QLatin1String("round") || cap == QLatin1String("1")) s.cap = Qt::RoundCap;
        else if (cap == QLatin1String("projecting") || cap == QLatin1String("2")) s.cap = Qt::SquareCap;
        else Fail(kErrOptionValue, QStringLiteral("Option 'linecap' has bad value '%1'").arg(cap), api);
    }
    if (list.Has(QStringLiteral("linejoin"))) {
        const QString join = list.Text(QStringLiteral("linejoin"));
        if (join == QLatin1String("miter") || join == QLatin1String("0")) s.join = Qt::MiterJoin;
        else if (join == QLatin1String("round") || join == QLatin1String("1")) s.join = Qt::RoundJoin;
        else if (join == QLatin1String("bevel") || join == QLatin1String("2")) s.join = Qt::BevelJoin;
        else Fail(kErrOptionValue, QStringLiteral("Option 'linejoin' has bad value '%1'").arg(join), api);
    }
    const auto rule = [&](const char* key, Qt::FillRule& out) {
        if (!list.Has(QLatin1String(key))) return;
        const QString r = list.Text(QLatin1String(key));
        if (r == QLatin1String("winding")) out = Qt::WindingFill;
        else if (r == QLatin1String("evenodd")) out = Qt::OddEvenFill;
        else Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad value '%2'").arg(QLatin1String(key), r), api);
    };
    rule("fillrule", s.fillRule);
    rule("cliprule", s.clipRule);
    if (list.Has(QStringLiteral("gstate"))) {
        const int h = static_cast<int>(list.Number(QStringLiteral("gstate"), -1));
        const auto it = m_gstates.find(h);
        if (it == m_gstates.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for 'gstate' is not valid").arg(h), api);
        s.opacityFill = it->second.opacityFill;
        s.opacityStroke = it->second.opacityStroke;
    }
}

void PdfLib::SetGraphicsOption(const QString& options) {
    Enter("set_graphics_option", options);
    NeedScope(kPage, "set_graphics_option");
    const OptionList list = OptionList::Parse(options, "set_graphics_option");
    list.CheckKeys({"strokecolor", "fillcolor", "linewidth", "dasharray", "linecap", "linejoin", "gstate", "fillrule",
                    "cliprule"},
                   "set_graphics_option");
    State s = m_state;
    ApplyGraphicsOptions(list, s, "set_graphics_option");
    m_state = s;
}

int PdfLib::CreateGState(const QString& options) {
    Enter("create_gstate", options);
    if (m_scope == kObject) NeedScope(kDocument, "create_gstate");
    const OptionList list = OptionList::Parse(options, "create_gstate");
    list.CheckKeys({"opacityfill", "opacitystroke"}, "create_gstate");
    State s;
    s.opacityFill = list.Number(QStringLiteral("opacityfill"), 1.0);
    s.opacityStroke = list.Number(QStringLiteral("opacitystroke"), 1.0);
    if (s.opacityFill < 0 || s.opacityFill > 1 || s.opacityStroke < 0 || s.opacityStroke > 1)
        Fail(kErrOptionValue, QStringLiteral("Opacity must lie between 0 and 1"), "create_gstate");
    m_gstates[m_nextGState] = s;
    return m_nextGState++;
}

int PdfLib::Shading(const QString& type, double x0, double y0, double x1, double y1, double c1, double c2, double c3,
                    double c4, const QString& options) {
    (void)c4;
    Enter("shading", options);
    if (m_scope == kObject) NeedScope(kDocument, "shading");
    OptionList::Parse(options, "shading").CheckKeys({"extend0", "extend1", "antialias"}, "shading");
    if (type != QLatin1String("axial")) Fail(kErrParameter, QStringLiteral("Shading type '%1' is not supported").arg(type), "shading");
    for (const double c : {c1, c2, c3})
        if (c < 0.0 || c > 1.0) Fail(kErrParameter, QStringLiteral("Colour value out of range"), "shading");
    AxialShading sh;
    sh.p0 = QPointF(x0, y0);
    sh.p1 = QPointF(x1, y1);
    sh.c0 = m_state.fill;
    sh.c1 = QColor::fromRgbF(float(c1), float(c2), float(c3));
    m_shadings[m_nextShading] = sh;
    return m_nextShading++;
}

void PdfLib::ShFill(int shading) {
    Enter("shfill");
    NeedScope(kPage, "shfill");
    NeedNoPath("shfill");
    const auto it = m_shadings.find(shading);
    if (it == m_shadings.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for shading is not valid").arg(shading), "shfill");
    QLinearGradient g(Pt(it->second.p0.x(), it->second.p0.y()), Pt(it->second.p1.x(), it->second.p1.y()));
    g.setColorAt(0.0, WithAlpha(it->second.c0, m_state.opacityFill));
    g.setColorAt(1.0, WithAlpha(it->second.c1, m_state.opacityFill));
    g.setSpread(QGradient::PadSpread);
    const QRectF page(0, 0, m_writer->width(), m_writer->height());
    const QRectF area = m_painter->hasClipping() ? m_painter->clipBoundingRect().intersected(page) : page;
    m_painter->fillRect(area, QBrush(g));
}

void PdfLib::Translate(double tx, double ty) {
    Enter("translate");
    NeedScope(kPage, "translate");
    NeedNoPath("translate");
    m_painter->translate(tx, m_pageTopDown ? ty : -ty);
}

void PdfLib::Scale(double sx, double sy) {
    Enter("scale");
    NeedScope(kPage, "scale");
    NeedNoPath("scale");
    if (sx == 0.0 || sy == 0.0) Fail(kErrParameter, QStringLiteral("Scaling factor 0"), "scale");
    m_painter->scale(sx, sy);
}

void PdfLib::Rotate(double degrees) {
    Enter("rotate");
    NeedScope(kPage, "rotate");
    NeedNoPath("rotate");
    m_painter->rotate(m_pageTopDown ? degrees : -degrees);
}

// Paths.

void PdfLib::MoveTo(double x, double y) {
    Enter("moveto");
    NeedScope(kPage, "moveto");
    m_path.moveTo(Pt(x, y));
    m_inPath = true;
}

void PdfLib::LineTo(double x, double y) {
    Enter("lineto");
    NeedScope(kPage, "lineto");
    if (!m_inPath) Fail(kErrScope, QStringLiteral("Function must not be called in 'page' scope"), "lineto");
    m_path.lineTo(Pt(x, y));
}

void PdfLib::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    Enter("curveto");
    NeedScope(kPage, "curveto");
    if (!m_inPath) Fail(kErrScope, QStringLiteral("Function must not be called in 'page' scope"), "curveto");
    m_path.cubicTo(Pt(x1, y1), Pt(x2, y2), Pt(x3, y3));
}

void PdfLib::Rect(double x, double y, double width, double height) {
    Enter("rect");
    NeedScope(kPage, "rect");
    // (x, y) is the rectangle's visual bottom left on either kind of page.
    const QPointF a = Pt(x, y), b = m_pageTopDown ? Pt(x + width, y - height) : Pt(x + width, y + height);
    m_path.addRect(QRectF(a, b).normalized());
    m_inPath = true;
}

void PdfLib::Circle(double x, double y, double r) {
    Enter("circle");
    NeedScope(kPage, "circle");
    if (r < 0) Fail(kErrParameter, QStringLiteral("Negative radius"), "circle");
    m_path.addEllipse(Pt(x, y), r, r);
    m_inPath = true;
}

void PdfLib::Ellipse(double x, double y, double rx, double ry) {
    Enter("ellipse");
    NeedScope(kPage, "ellipse");
    if (rx < 0 || ry < 0) Fail(kErrParameter, QStringLiteral("Negative radius"), "ellipse");
    m_path.addEllipse(Pt(x, y), rx, ry);
    m_inPath = true;
}

namespace {

// Appends a circle arc in page units (y up) as cubic segments, mapped by `map`.
template <class Map>
void AppendArc(QPainterPath& path, bool started, double cx, double cy, double r, double a0, double a1, Map map) {
    const double sweep = a1 - a0;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 90.0)));
    const double step = sweep / steps * M_PI / 180.0;
    double a = a0 * M_PI / 180.0;
    const QPointF first(cx + r * std::cos(a), cy + r * std::sin(a));
    if (started) path.lineTo(map(first));
    else path.moveTo(map(first));
    for (int i = 0; i < steps; ++i) {
        const double b = a + step;
        const double k = 4.0 / 3.0 * std::tan(step / 4.0);
        const QPointF p0(cx + r * std::cos(a), cy + r * std::sin(a));
        const QPointF p3(cx + r * std::cos(b), cy + r * std::sin(b));
        const QPointF c1 = p0 + QPointF(-std::sin(a), std::cos(a)) * (k * r);
        const QPointF c2 = p3 - QPointF(-std::sin(b), std::cos(b)) * (k * r);
        path.cubicTo(map(c1), map(c2), map(p3));
        a = b;
    }
}

}  // namespace

void PdfLib::Arc(double x, double y, double r, double alpha, double beta) {
    Enter("arc");
    NeedScope(kPage, "arc");
    if (r < 0) Fail(kErrParameter, QStringLiteral("Negative radius"), "arc");
    while (beta < alpha) beta += 360.0;
    // Counter-clockwise in the page's own coordinates.
    AppendArc(m_path, m_inPath, 0, 0, r, alpha, beta, [&](QPointF p) { return Pt(x + p.x(), y + p.y()); });
    m_inPath = true;
}

void PdfLib::ArcN(double x, double y, double r, double alpha, double beta) {
    Enter("arcn");
    NeedScope(kPage, "arcn");
    if (r < 0) Fail(kErrParameter, QStringLiteral("Negative radius"), "arcn");
    while (beta > alpha) beta -= 360.0;
    AppendArc(m_path, m_inPath, 0, 0, r, alpha, beta, [&](QPointF p) { return Pt(x + p.x(), y + p.y()); });
    m_inPath = true;
}

namespace {

// The cubic segments (control, control, end) of an elliptical arc from p1 to
// p2 in one coordinate system; `sweepPositive` runs towards growing angles.
std::vector<std::array<QPointF, 3>> EllipticalArcCubics(QPointF p1, QPointF p2, double rx, double ry, bool sweepPositive,
                                                        bool large) {
    const double dx = (p1.x() - p2.x()) / 2.0, dy = (p1.y() - p2.y()) / 2.0;
    double a = rx, b = ry;
    const double lambda = (dx * dx) / (a * a) + (dy * dy) / (b * b);
    if (lambda > 1.0) {
        a *= std::sqrt(lambda);
        b *= std::sqrt(lambda);
    }
    const double num = a * a * b * b - a * a * dy * dy - b * b * dx * dx;
    const double den = a * a * dy * dy + b * b * dx * dx;
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    if (large == sweepPositive) coef = -coef;
    const double cxp = coef * a * dy / b, cyp = -coef * b * dx / a;
    const QPointF c((p1.x() + p2.x()) / 2.0 + cxp, (p1.y() + p2.y()) / 2.0 + cyp);
    const auto angle = [](double ux, double uy) { return std::atan2(uy, ux); };
    const double t1 = angle((dx - cxp) / a, (dy - cyp) / b);
    double dt = angle((-dx - cxp) / a, (-dy - cyp) / b) - t1;
    if (sweepPositive && dt < 0) dt += 2 * M_PI;
    if (!sweepPositive && dt > 0) dt -= 2 * M_PI;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(dt) / (M_PI / 2))));
    const double step = dt / steps;
    std::vector<std::array<QPointF, 3>> out;
    double t = t1;
    for (int i = 0; i < steps; ++i) {
        const double u = t + step, k = 4.0 / 3.0 * std::tan(step / 4.0);
        const QPointF e0(c.x() + a * std::cos(t), c.y() + b * std::sin(t));
        const QPointF e1(c.x() + a * std::cos(u), c.y() + b * std::sin(u));
        const QPointF c1 = e0 + QPointF(-a * std::sin(t), b * std::cos(t)) * k;
        const QPointF c2 = e1 - QPointF(-a * std::sin(u), b * std::cos(u)) * k;
        out.push_back({c1, c2, e1});
        t = u;
    }
    return out;
}

}  // namespace

void PdfLib::EllipticalArc(double x, double y, double rx, double ry, const QString& options) {
    Enter("elliptical_arc", options);
    NeedScope(kPage, "elliptical_arc");
    const OptionList list = OptionList::Parse(options, "elliptical_arc");
    list.CheckKeys({"clockwise", "largearc", "xrotate"}, "elliptical_arc");
    if (!m_inPath) Fail(kErrScope, QStringLiteral("Function must not be called in 'page' scope"), "elliptical_arc");
    if (!(rx > 0) || !(ry > 0)) {
        m_path.lineTo(Pt(x, y));
        return;
    }
    const bool clockwise = list.Bool(QStringLiteral("clockwise"), false);
    const bool large = list.Bool(QStringLiteral("largearc"), false);
    // Endpoint-to-centre conversion in the page's own coordinates (no x rotation).
    const QPointF cur = m_path.currentPosition();
    const QPointF p1 = m_pageTopDown ? cur : QPointF(cur.x(), m_pageHeight - cur.y());
    // In the page's own sense, "clockwise" on a top-down page is clockwise on screen.
    const bool sweepPositive = m_pageTopDown ? clockwise : !clockwise;
    for (const auto& seg : EllipticalArcCubics(p1, QPointF(x, y), rx, ry, sweepPositive, large))
        m_path.cubicTo(Pt(seg[0].x(), seg[0].y()), Pt(seg[1].x(), seg[1].y()), Pt(seg[2].x(), seg[2].y()));
}

void PdfLib::ClosePath() {
    Enter("closepath");
    NeedScope(kPage, "closepath");
    m_path.closeSubpath();
}

QPen PdfLib::StrokePen() const {
    QPen pen(WithAlpha(m_state.stroke, m_state.opacityStroke), m_state.lineWidth);
    pen.setCapStyle(m_state.cap);
    pen.setJoinStyle(m_state.join);
    if (!m_state.dash.empty()) {
        QList<qreal> pattern;
        double sum = 0.0;
        for (const double d : m_state.dash) {
            pattern.append(std::max(1e-3, d / m_state.lineWidth));
            sum += d;
        }
        if (pattern.size() % 2 != 0) pattern.append(pattern);
        if (sum > 0.0) pen.setDashPattern(pattern);
    }
    return pen;
}

QBrush PdfLib::FillBrush() const { return QBrush(WithAlpha(m_state.fill, m_state.opacityFill)); }

// Paints the current path and ends it; a call without a path is out of scope.
void PdfLib::PaintPath(const char* api, bool fill, bool stroke, bool clip) {
    Enter(api);
    NeedScope(kPage, api);
    if (!m_inPath) Fail(kErrScope, QStringLiteral("Function must not be called in 'page' scope"), api);
    if (fill) {
        m_path.setFillRule(m_state.fillRule);
        m_painter->fillPath(m_path, FillBrush());
    }
    if (stroke) m_painter->strokePath(m_path, StrokePen());
    if (clip) {
        m_path.setFillRule(m_state.clipRule);
        m_painter->setClipPath(m_path, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    m_path = QPainterPath();
    m_inPath = false;
}

void PdfLib::Stroke() { PaintPath("stroke", false, true, false); }
void PdfLib::Fill() { PaintPath("fill", true, false, false); }
void PdfLib::FillStroke() { PaintPath("fill_stroke", true, true, false); }
void PdfLib::Clip() { PaintPath("clip", false, false, true); }

void PdfLib::EndPath() {
    Enter("endpath");
    NeedScope(kPage, "endpath");
    m_path = QPainterPath();
    m_inPath = false;
}

// Path objects.

int PdfLib::AddPathPoint(int path, double x, double y, const QString& type, const QString& options) {
    Enter("add_path_point", options);
    if (m_scope == kObject) NeedScope(kDocument, "add_path_point");
    const OptionList list = OptionList::Parse(options, "add_path_point");
    PathObject::Point point{QPointF(x, y), type};
    // A rectangle or an ellipse is its own closed subpath around the point;
    // an elliptical point ends an arc from the point before it.
    if (type == QLatin1String("rect")) {
        list.CheckKeys({"width", "height"}, "add_path_point");
        point.width = list.Number(QStringLiteral("width"), 0.0);
        point.height = list.Number(QStringLiteral("height"), 0.0);
    } else if (type == QLatin1String("ellipse") || type == QLatin1String("elliptical")) {
        list.CheckKeys({"radius", "clockwise", "largearc"}, "add_path_point");
        const std::vector<double> r = list.Numbers(QStringLiteral("radius"));
        if (r.size() == 1) point.width = point.height = r[0];
        else if (r.size() == 2) point.width = r[0], point.height = r[1];
        point.clockwise = list.Bool(QStringLiteral("clockwise"), false);
        point.large = list.Bool(QStringLiteral("largearc"), false);
    } else {
        list.CheckKeys({}, "add_path_point");
        if (type != QLatin1String("move") && type != QLatin1String("line") && type != QLatin1String("control") &&
            type != QLatin1String("curve"))
            Fail(kErrParameter, QStringLiteral("Point type '%1' is not known").arg(type), "add_path_point");
    }
    if (path == -1) {
        path = m_nextPath++;
        m_paths[path] = std::make_unique<PathObject>();
    }
    const auto it = m_paths.find(path);
    if (it == m_paths.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for path is not valid").arg(path), "add_path_point");
    it->second->points.push_back(point);
    return path;
}

void PdfLib::DrawPath(int path, double x, double y, const QString& options) {
    Enter("draw_path", options);
    NeedScope(kPage, "draw_path");
    NeedNoPath("draw_path");
    const auto it = m_paths.find(path);
    if (it == m_paths.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for path is not valid").arg(path), "draw_path");
    const OptionList list = OptionList::Parse(options, "draw_path");
    list.CheckKeys({"stroke", "fill", "clip", "fillrule", "cliprule", "scale", "close", "closepath", "strokecolor",
                    "fillcolor", "linewidth", "dasharray", "linecap", "linejoin", "gstate"},
                   "draw_path");
    State s = m_state;
    ApplyGraphicsOptions(list, s, "draw_path");
    const std::vector<double> scale = list.Numbers(QStringLiteral("scale"));
    double sx = 1.0, sy = 1.0;
    if (scale.size() == 1) sx = sy = scale[0];
    else if (scale.size() == 2) sx = scale[0], sy = scale[1];
    else if (!scale.empty()) Fail(kErrOptionValue, QStringLiteral("Option 'scale' needs one or two numbers"), "draw_path");
    // Points are relative to (x, y) and scaled, then placed like any
    // coordinate. A path object keeps y growing upwards on a top-down page
    // too, so "scale={1 -1}" draws it the way the page reads.
    if (m_pageTopDown) sy = -sy;
    const QTransform place = m_pageTopDown ? QTransform(sx, 0, 0, sy, x, y) : QTransform(sx, 0, 0, -sy, x, m_pageHeight - y);
    // Elliptical arcs turn in the page's sense, whatever the placing does.
    const bool mirrored = sx * sy < 0;
    QPainterPath qp;
    const auto& pts = it->second->points;
    std::vector<QPointF> pending;
    for (const auto& pt : pts) {
        if (pt.type == QLatin1String("move")) {
            qp.moveTo(pt.p);
            pending.clear();
        } else if (pt.type == QLatin1String("control")) {
            pending.push_back(pt.p);
        } else if (pt.type == QLatin1String("curve")) {
            if (pending.size() >= 2) qp.cubicTo(pending[0], pending[1], pt.p);
            else if (pending.size() == 1) qp.quadTo(pending[0], pt.p);
            else qp.lineTo(pt.p);
            pending.clear();
        } else if (pt.type == QLatin1String("rect")) {
            qp.addRect(QRectF(pt.p.x() - pt.width / 2, pt.p.y() - pt.height / 2, pt.width, pt.height));
            pending.clear();
        } else if (pt.type == QLatin1String("ellipse")) {
            qp.addEllipse(pt.p, pt.width, pt.height);
            pending.clear();
        } else if (pt.type == QLatin1String("elliptical") && pt.width > 0 && pt.height > 0 && qp.elementCount() > 0) {
            const bool positive = (m_pageTopDown ? pt.clockwise : !pt.clockwise) != mirrored;
            for (const auto& seg : EllipticalArcCubics(qp.currentPosition(), pt.p, pt.width, pt.height, positive, pt.large))
                qp.cubicTo(seg[0], seg[1], seg[2]);
            pending.clear();
        } else {
            qp.lineTo(pt.p);
            pending.clear();
        }
    }
    qp = place.map(qp);
    if (list.Bool(QStringLiteral("close"), false) || list.Bool(QStringLiteral("closepath"), false)) qp.closeSubpath();
    const bool fill = list.Bool(QStringLiteral("fill"), false);
    const bool stroke = list.Bool(QStringLiteral("stroke"), false);
    const bool clip = list.Bool(QStringLiteral("clip"), false);
    const State saved = m_state;
    m_state = s;
    if (fill) {
        qp.setFillRule(s.fillRule);
        m_painter->fillPath(qp, FillBrush());
    }
    if (stroke) m_painter->strokePath(qp, StrokePen());
    m_state = saved;
    if (clip) {
        qp.setFillRule(s.clipRule);
        m_painter->setClipPath(qp, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
}

void PdfLib::DeletePath(int path) {
    Enter("delete_path");
    if (m_paths.erase(path) == 0) Fail(kErrHandle, QStringLiteral("Handle %1 for path is not valid").arg(path), "delete_path");
}

// Images.

std::vector<double> PdfLib::Position(const OptionList& list, const char* api) {
    const OptionValue* p = list.Get(QStringLiteral("position"));
    if (p == nullptr) return {0, 0};
    std::vector<double> pos = !p->group && p->token == QLatin1String("center") ? std::vector<double>{50, 50}
                                                                               : list.Numbers(QStringLiteral("position"));
    if (pos.size() == 1) pos.push_back(pos[0]);
    if (pos.size() != 2) Fail(kErrOptionValue, QStringLiteral("Option 'position' has a bad value"), api);
    return pos;
}

int PdfLib::LoadImage(const QString& type, const QString& path, const QString& options) {
    Enter("load_image", options);
    if (m_scope == kObject) NeedScope(kDocument, "load_image");
    OptionList::Parse(options, "load_image").CheckKeys({}, "load_image");
    if (type != QLatin1String("auto") && type != QLatin1String("png") && type != QLatin1String("jpeg") &&
        type != QLatin1String("gif") && type != QLatin1String("tiff") && type != QLatin1String("bmp"))
        Fail(kErrParameter, QStringLiteral("Image type '%1' is not supported").arg(type), "load_image");
    const QString suffix = QFileInfo(path).suffix().toLower();
    QImage image;
    if (suffix != QLatin1String("emf") && suffix != QLatin1String("wmf")) {
        image = platform::ReadImageFile(path);  // a regular file only: a FIFO would block
    }
    if (image.isNull()) {
        m_errNum = kErrIo;
        m_errMsg = QStringLiteral("Couldn't load image '%1'").arg(path);
        m_errApi = QStringLiteral("load_image");
        return -1;
    }
    m_images[m_nextImage] = image;
    return m_nextImage++;
}

void PdfLib::FitImage(int image, double x, double y, const QString& options) {
    Enter("fit_image", options);
    NeedScope(kPage, "fit_image");
    NeedNoPath("fit_image");
    const auto it = m_images.find(image);
    if (it == m_images.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for image is not valid").arg(image), "fit_image");
    const OptionList list = OptionList::Parse(options, "fit_image");
    list.CheckKeys({"boxsize", "position", "fitmethod"}, "fit_image");
    const QImage& img = it->second;
    const QPointF ref = Pt(x, y);  // the visual bottom left of the box
    const std::vector<double> box = list.Numbers(QStringLiteral("boxsize"));
    if (!box.empty() && box.size() != 2) Fail(kErrOptionValue, QStringLiteral("Option 'boxsize' needs two numbers"), "fit_image");
    const double bw = box.empty() ? 0.0 : box[0], bh = box.empty() ? 0.0 : box[1];
    const QString method = list.Text(QStringLiteral("fitmethod"), QStringLiteral("nofit"));
    const std::vector<double> pos = Position(list, "fit_image");
    double w = img.width(), h = img.height();
    if (bw > 0 && bh > 0) {
        if (method == QLatin1String("entire")) {
            w = bw, h = bh;
        } else if (method == QLatin1String("meet") || method == QLatin1String("auto")) {
            const double k = std::min(bw / w, bh / h);
            w *= k, h *= k;
        } else if (method == QLatin1String("slice")) {
            const double k = std::max(bw / w, bh / h);
            w *= k, h *= k;
        } else if (method != QLatin1String("nofit") && method != QLatin1String("clip")) {
            Fail(kErrOptionValue, QStringLiteral("Option 'fitmethod' has bad value '%1'").arg(method), "fit_image");
        }
    }
    // "entire" keeps the proportions when the box is given with position center.
    if (method == QLatin1String("entire") && bw > 0 && bh > 0) {
        const double k = std::min(bw / img.width(), bh / img.height());
        w = img.width() * k, h = img.height() * k;
    }
    const double left = ref.x() + (bw - w) * pos[0] / 100.0;
    const double bottom = ref.y() - (bh - h) * pos[1] / 100.0;
    m_painter->save();
    if (method == QLatin1String("clip") || method == QLatin1String("slice"))
        m_painter->setClipRect(QRectF(ref.x(), ref.y() - bh, bw, bh), Qt::IntersectClip);
    m_painter->drawImage(QRectF(left, bottom - h, w, h), img);
    m_painter->restore();
}

void PdfLib::CloseImage(int image) {
    Enter("close_image");
    if (m_images.erase(image) == 0) Fail(kErrHandle, QStringLiteral("Handle %1 for image is not valid").arg(image), "close_image");
}

// Text.

PdfLib::TextStyle PdfLib::ParseTextStyle(const OptionList& list, const char* api) {
    TextStyle t;
    QStringList families;
    if (list.Has(QStringLiteral("font"))) {
        const int f = static_cast<int>(list.Number(QStringLiteral("font"), -1));
        if (f < 0 || static_cast<size_t>(f) >= m_fonts.size())
            Fail(kErrHandle, QStringLiteral("Handle %1 for font is not valid").arg(f), api);
        families << gdiplus::ResolveFontFamilies(m_fonts[static_cast<size_t>(f)]);
    } else if (list.Has(QStringLiteral("fontname"))) {
        const QString name = list.Text(QStringLiteral("fontname")).trimmed();
        if (name.isEmpty()) Fail(kErrFont, QStringLiteral("Font name is empty"), api);
        if (list.Has(QStringLiteral("encoding")) && list.Text(QStringLiteral("encoding")) != QLatin1String("unicode"))
            Fail(kErrFont, QStringLiteral("Encoding '%1' is not supported").arg(list.Text(QStringLiteral("encoding"))), api);
        families << gdiplus::ResolveFontFamilies(name);
    } else {
        Fail(kErrFont, QStringLiteral("No font given"), api);
    }
    if (const OptionValue* fb = list.Get(QStringLiteral("fallbackfonts"))) {
        for (const OptionValue& item : fb->items) {
            const OptionList sub = OptionList::Parse(item.token, api);
            sub.CheckKeys({"font", "fontname", "encoding", "fontsize", "forcechars", "textrise"}, api);
            QStringList f;
            if (sub.Has(QStringLiteral("font"))) {
                const int h = static_cast<int>(sub.Number(QStringLiteral("font"), -1));
                if (h < 0 || static_cast<size_t>(h) >= m_fonts.size())
                    Fail(kErrHandle, QStringLiteral("Handle %1 for font is not valid").arg(h), api);
                f = gdiplus::ResolveFontFamilies(m_fonts[static_cast<size_t>(h)]);
            } else if (sub.Has(QStringLiteral("fontname"))) {
                f = gdiplus::ResolveFontFamilies(sub.Text(QStringLiteral("fontname")));
            }
            for (const QString& name : f)
                if (!families.contains(name)) families << name;
        }
    }
    t.families = families;
    if (!list.Has(QStringLiteral("fontsize"))) Fail(kErrFont, QStringLiteral("No font size given"), api);
    t.size = list.Number(QStringLiteral("fontsize"), 0.0);
    if (!(t.size > 0.0)) Fail(kErrOptionValue, QStringLiteral("Option 'fontsize' must be above 0"), api);
    const QString style = list.Text(QStringLiteral("fontstyle"), QStringLiteral("normal"));
    if (style == QLatin1String("bold")) t.bold = true;
    else if (style == QLatin1String("italic")) t.italic = true;
    else if (style == QLatin1String("bolditalic")) t.bold = t.italic = true;
    else if (style != QLatin1String("normal"))
        Fail(kErrOptionValue, QStringLiteral("Option 'fontstyle' has bad value '%1'").arg(style), api);
    if (list.Bool(QStringLiteral("fakebold"), false) && style == QLatin1String("normal")) t.bold = true;
    t.underline = list.Bool(QStringLiteral("underline"), false);
    t.strikeout = list.Bool(QStringLiteral("strikeout"), false);
    list.Bool(QStringLiteral("charref"), false);
    if (auto p = list.Percent(QStringLiteral("charspacing"))) {
        const OptionValue* v = list.Get(QStringLiteral("charspacing"));
        const bool percent = v->token.contains('%');
        t.charSpacing = percent ? t.size * *p / 100.0 : *p;
    }
    if (auto p = list.Percent(QStringLiteral("leading"))) {
        const OptionValue* v = list.Get(QStringLiteral("leading"));
        t.leading = v->token.contains('%') ? t.size * *p / 100.0 : *p;
    }
    if (auto c = list.Colour(QStringLiteral("fillcolor"))) t.fill = *c;
    if (auto c = list.Colour(QStringLiteral("strokecolor"))) (void)c;
    t.rotate = list.Number(QStringLiteral("rotate"), 0.0);
    const QString align = list.Text(QStringLiteral("alignment"), QStringLiteral("left"));
    if (align == QLatin1String("left")) t.alignment = 0;
    else if (align == QLatin1String("center")) t.alignment = 1;
    else if (align == QLatin1String("right")) t.alignment = 2;
    else if (align == QLatin1String("justify")) t.alignment = 3;
    else Fail(kErrOptionValue, QStringLiteral("Option 'alignment' has bad value '%1'").arg(align), api);
    return t;
}

QFont PdfLib::MakeFont(const TextStyle& style) const {
    QFont f;
    f.setFamilies(style.families);
    f.setPointSizeF(style.size);  // 72 units per inch: points are units
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeout);
    if (style.charSpacing != 0.0) f.setLetterSpacing(QFont::AbsoluteSpacing, style.charSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFont(f, m_writer.get());
}

void PdfLib::DrawTextRun(const QString& text, const QFont& font, const TextStyle& style, QPointF upright, double width) {
    (void)width;
    m_painter->save();
    m_painter->setFont(font);
    m_painter->setPen(QPen(WithAlpha(style.fill, m_state.opacityFill), 0));
    m_painter->drawText(upright, text);
    m_painter->restore();
}

void PdfLib::FitTextLine(const QString& text, double x, double y, const QString& options) {
    Enter("fit_textline", options);
    NeedScope(kPage, "fit_textline");
    NeedNoPath("fit_textline");
    const OptionList list = OptionList::Parse(options, "fit_textline");
    for (const QString& key : list.Keys())
        if (!IsTextKey(key)) Fail(kErrUnknownOption, QStringLiteral("Unknown option '%1'").arg(key), "fit_textline");
    const TextStyle style = ParseTextStyle(list, "fit_textline");
    const QFont font = MakeFont(style);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const std::vector<double> pos = Position(list, "fit_textline");
    const QPointF ref = Pt(x, y);
    m_painter->save();
    m_painter->translate(ref);
    m_painter->rotate(-style.rotate);
    // The text box runs from the baseline up to the cap height.
    const double capHeight = fm.capHeight();
    DrawTextRun(text, font, style, QPointF(-w * pos[0] / 100.0, capHeight * pos[1] / 100.0), w);
    m_painter->restore();
}

double PdfLib::InfoTextLine(const QString& text, const QString& key, const QString& options) {
    Enter("info_textline", options);
    if (m_scope == kObject) NeedScope(kDocument, "info_textline");
    const OptionList list = OptionList::Parse(options, "info_textline");
    for (const QString& k : list.Keys())
        if (!IsTextKey(k)) Fail(kErrUnknownOption, QStringLiteral("Unknown option '%1'").arg(k), "info_textline");
    const TextStyle style = ParseTextStyle(list, "info_textline");
    const QFontMetricsF fm(MakeFont(style));
    if (key == QLatin1String("textwidth")) return fm.horizontalAdvance(text);
    if (key == QLatin1String("textheight")) return fm.capHeight();
    if (key == QLatin1String("ascender")) return fm.ascent();
    if (key == QLatin1String("descender")) return -fm.descent();
    Fail(kErrParameter, QStringLiteral("Unknown key '%1'").arg(key), "info_textline");
}

int PdfLib::CreateTextflow(const QString& text, const QString& options) {
    Enter("create_textflow", options);
    if (m_scope == kObject) NeedScope(kDocument, "create_textflow");
    const OptionList list = OptionList::Parse(options, "create_textflow");
    for (const QString& key : list.Keys())
        if (!IsTextKey(key)) Fail(kErrUnknownOption, QStringLiteral("Unknown option '%1'").arg(key), "create_textflow");
    auto flow = std::make_unique<Flow>();
    flow->text = text;
    flow->text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    flow->text.replace(QChar('\n'), QChar::LineSeparator);
    flow->style = ParseTextStyle(list, "create_textflow");
    m_flows[m_nextFlow] = std::move(flow);
    return m_nextFlow++;
}

QString PdfLib::FitTextflow(int flowHandle, double llx, double lly, double urx, double ury, const QString& options) {
    Enter("fit_textflow", options);
    NeedScope(kPage, "fit_textflow");
    NeedNoPath("fit_textflow");
    const auto it = m_flows.find(flowHandle);
    if (it == m_flows.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for text flow is not valid").arg(flowHandle), "fit_textflow");
    Flow& flow = *it->second;
    const OptionList list = OptionList::Parse(options, "fit_textflow");
    list.CheckKeys({"verticalalign", "firstlinedist", "lastlinedist", "orientate", "fitmethod", "rewind"}, "fit_textflow");
    const QRectF box = QRectF(Pt(llx, lly), Pt(urx, ury)).normalized();
    const QString orient = list.Text(QStringLiteral("orientate"), QStringLiteral("north"));
    double W = box.width(), H = box.height();
    QTransform place;
    if (orient == QLatin1String("north")) {
        place.translate(box.left(), box.top());
    } else if (orient == QLatin1String("east")) {
        place.translate(box.right(), box.top());
        place.rotate(90);
        std::swap(W, H);
    } else if (orient == QLatin1String("west")) {
        place.translate(box.left(), box.bottom());
        place.rotate(-90);
        std::swap(W, H);
    } else if (orient == QLatin1String("south")) {
        place.translate(box.right(), box.bottom());
        place.rotate(180);
    } else {
        Fail(kErrOptionValue, QStringLiteral("Option 'orientate' has bad value '%1'").arg(orient), "fit_textflow");
    }
    const QFont font = MakeFont(flow.style);
    const QFontMetricsF fm(font);
    const double leading = flow.style.leading > 0.0 ? flow.style.leading : flow.style.size;
    const QString first = list.Text(QStringLiteral("firstlinedist"), QStringLiteral("leading"));
    const QString last = list.Text(QStringLiteral("lastlinedist"), QStringLiteral("0"));
    const auto dist = [&](const QString& v, const char* key) -> double {
        if (v == QLatin1String("leading")) return leading;
        if (v == QLatin1String("ascender")) return fm.ascent();
        if (v == QLatin1String("capheight")) return fm.capHeight();
        if (v == QLatin1String("xheight")) return fm.xHeight();
        if (v == QLatin1String("descender")) return fm.descent();
        bool ok = false;
        const double d = ParseOptionNumber(v, &ok);
        if (!ok) Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad value '%2'").arg(QLatin1String(key), v), "fit_textflow");
        return d;
    };
    const double firstDist = dist(first, "firstlinedist"), lastDist = dist(last, "lastlinedist");
    const QString valign = list.Text(QStringLiteral("verticalalign"), QStringLiteral("top"));
    if (valign != QLatin1String("top") && valign != QLatin1String("center") && valign != QLatin1String("bottom") &&
        valign != QLatin1String("justify"))
        Fail(kErrOptionValue, QStringLiteral("Option 'verticalalign' has bad value '%1'").arg(valign), "fit_textflow");

    // Lay the rest of the text out in lines of the box width; keep the lines that fit.
    struct Line {
        qsizetype start, length;
        double width;
    };
    std::vector<Line> lines;
    const QString rest = flow.text.mid(flow.next);
    qsizetype consumed = 0;
    if (W > 0.0 && H > 0.0 && !rest.isEmpty()) {
        QTextLayout layout(rest, font, m_writer.get());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double baseline = firstDist;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(W);
            if (baseline + lastDist > H + 1e-6) break;
            QString t = rest.mid(line.textStart(), line.textLength());
            while (!t.isEmpty() && (t.back() == QChar::LineSeparator || t.back().isSpace())) t.chop(1);
            lines.push_back({line.textStart(), t.size(), fm.horizontalAdvance(t)});
            consumed = line.textStart() + line.textLength();
            baseline += leading;
        }
        layout.endLayout();
    }
    const double used = lines.empty() ? 0.0 : firstDist + leading * double(lines.size() - 1) + lastDist;
    double top = 0.0;
    if (valign == QLatin1String("center")) top = (H - used) / 2.0;
    else if (valign == QLatin1String("bottom")) top = H - used;
    m_painter->save();
    m_painter->setTransform(place, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        double x = 0.0;
        if (flow.style.alignment == 1) x = (W - l.width) / 2.0;
        else if (flow.style.alignment == 2) x = W - l.width;
        const double y = top + firstDist + leading * double(i);
        DrawTextRun(rest.mid(l.start, l.length), font, flow.style, QPointF(x, y), l.width);
    }
    m_painter->restore();
    flow.next += consumed;
    flow.lines += static_cast<int>(lines.size());
    flow.height = used;
    return flow.next >= flow.text.size() ? QStringLiteral("_stop") : QStringLiteral("_boxfull");
}

void PdfLib::DeleteTextflow(int flow) {
    Enter("delete_textflow");
    if (m_flows.erase(flow) == 0) Fail(kErrHandle, QStringLiteral("Handle %1 for text flow is not valid").arg(flow), "delete_textflow");
}

double PdfLib::InfoTextflow(int flow, const QString& key) {
    Enter("info_textflow", key);
    const auto it = m_flows.find(flow);
    if (it == m_flows.end()) Fail(kErrHandle, QStringLiteral("Handle %1 for text flow is not valid").arg(flow), "info_textflow");
    if (key == QLatin1String("textheight")) return it->second->height;
    if (key == QLatin1String("linesplaced")) return it->second->lines;
    if (key == QLatin1String("returnreason")) return it->second->next >= it->second->text.size() ? 0 : 1;
    Fail(kErrParameter, QStringLiteral("Unknown key '%1'").arg(key), "info_textflow");
}

}  // namespace pdf
