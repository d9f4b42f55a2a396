#pragma once

// A small retained-mode 2-D drawing layer over QPainter for the report engine:
// a graphics object that keeps the last failure status, pens, brushes (solid,
// hatch, linear gradients with preset blends), paths, regions, matrices,
// string formats, fonts and images. Resource objects are plain values that
// remember the status of their own creation; every drawing call answers a
// status and the graphics object keeps the last one that was not Ok.
// Enumerated values (dash styles, caps, hatch styles, font styles and units,
// string alignments and flags) keep the numbers the report templates store.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace gdiplus {

enum Status : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
};

enum DashStyle : int { DashSolid = 0, DashDash = 1, DashDot = 2, DashDashDot = 3, DashDashDotDot = 4, DashCustom = 5 };
enum LineCap : int { CapFlat = 0, CapSquare = 1, CapRound = 2, CapTriangle = 3 };
enum PenAlignment : int { AlignCenter = 0, AlignInset = 1 };
enum FillMode : int { FillAlternate = 0, FillWinding = 1 };
enum CombineMode : int { CombineReplace = 0, CombineIntersect = 1, CombineUnion = 2, CombineXor = 3, CombineExclude = 4, CombineComplement = 5 };
enum FontStyle : int { StyleRegular = 0, StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeout = 8 };
enum Unit : int { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
enum StringAlignment : int { AlignNear = 0, AlignMiddle = 1, AlignFar = 2 };
enum StringFormatFlags : int { FlagDirectionVertical = 0x2, FlagNoWrap = 0x1000, FlagNoClip = 0x4000 };
enum MatrixOrder : int { OrderPrepend = 0, OrderAppend = 1 };
enum SmoothingMode : int { SmoothingDefault = 0, SmoothingHighSpeed = 1, SmoothingHighQuality = 2, SmoothingNone = 3, SmoothingAntiAlias = 4 };
enum TextRenderingHint : int { TextSystemDefault = 0, TextSingleBitGridFit = 1, TextSingleBit = 2, TextAntiAliasGridFit = 3, TextAntiAlias = 4, TextClearTypeGridFit = 5 };

// A 32-bit ARGB word as a colour.
QColor ColorFromArgb(std::uint32_t argb);

// The installed families to ask for a face name with: the face itself when it
// is installed, else what fontconfig puts in its place; a face written in
// Chinese characters is followed by an installed Chinese font, so that such
// text never draws as boxes.
QStringList ResolveFontFamilies(const QString& face);

class Brush {
public:
    enum Kind { None, Solid, Hatch, Linear };
    Brush() = default;
    static Brush MakeSolid(std::uint32_t argb);
    static Brush MakeHatch(int hatchStyle, std::uint32_t fore, std::uint32_t back);
    // A gradient along the line p1 to p2 (tiled beyond it).
    static Brush MakeLinear(QPointF p1, QPointF p2, std::uint32_t c1, std::uint32_t c2);
    // A gradient across a rectangle at an angle in degrees (0 runs left to
    // right, 90 top to bottom), the angle not scaled by the rectangle's shape.
    static Brush MakeLinearAngle(const QRectF& rect, std::uint32_t c1, std::uint32_t c2, double degrees);

    // Colours at positions 0..1 replacing the two end colours.
    Status SetPresetBlend(const std::vector<std::uint32_t>& colours, const std::vector<double>& positions);

    Kind GetKind() const { return m_kind; }
    Status GetLastStatus() const { return m_status; }
    int HatchStyle() const { return m_hatch; }
    QColor ForeColor() const { return m_fore; }
    QColor BackColor() const { return m_back; }
    QPointF Start() const { return m_p1; }
    QPointF End() const { return m_p2; }
    // What QPainter fills with (a hatch's back colour is laid under it by the graphics object).
    QBrush ToQBrush() const;

private:
    Kind m_kind = None;
    Status m_status = Ok;
    QColor m_fore, m_back;
    int m_hatch = 0;
    QPointF m_p1, m_p2;
    QGradientStops m_stops;
};

class Pen {
public:
    Pen() = default;
    Pen(const Brush& brush, double width);

    Status SetAlignment(int alignment);
    Status SetStartCap(int cap);
    Status SetEndCap(int cap);
    Status SetDashStyle(int style);
    // Dash and gap lengths in multiples of the width; an empty list is refused.
    Status SetDashPattern(const std::vector<float>& pattern);

    double Width() const { return m_width; }
    int GetDashStyle() const { return m_dash; }
    int StartCap() const { return m_startCap; }
    int EndCap() const { return m_endCap; }
    int Alignment() const { return m_align; }
    const Brush& GetBrush() const { return m_brush; }
    Status GetLastStatus() const { return m_status; }
    QPen ToQPen() const;

private:
    Brush m_brush;
    double m_width = 1.0;
    int m_dash = DashSolid, m_startCap = CapFlat, m_endCap = CapFlat, m_align = AlignCenter;
    std::vector<float> m_pattern;
    Status m_status = Ok;
};

class Font {
public:
    Font() = default;
    // Size in `unit`; styles are FontStyle bits.
    Font(const QString& family, double size, int style, int unit);
    QString Family() const { return m_family; }
    double Size() const { return m_size; }
    int Style() const { return m_style; }
    int GetUnit() const { return m_unit; }
    Status GetLastStatus() const { return m_status; }
    // The em height in pixels on a device of `dpi` dots per inch.
    double EmPixels(double dpi) const;
    // The Qt font for a device of `dpi`, whose painter counts `deviceDpi`.
    QFont ToQFont(double dpi, double deviceDpi) const;

private:
    QString m_family;
    double m_size = 0.0;
    int m_style = 0, m_unit = UnitPoint;
    Status m_status = Ok;
};

struct StringFormat {
    int flags = 0;
    int alignment = AlignNear;
    int lineAlignment = AlignNear;
};

class Matrix {
public:
    Matrix() = default;
    explicit Matrix(const QTransform& t) : m_t(t) {}
    // Maps points as `order` puts the new step before (prepend) or after (append) the present ones.
    void Rotate(double degrees, int order = OrderPrepend);
    void Translate(double dx, double dy, int order = OrderPrepend);
    void Scale(double sx, double sy, int order = OrderPrepend);
    void Multiply(const Matrix& other, int order = OrderPrepend);
    QPointF Map(QPointF p) const { return m_t.map(p); }
    const QTransform& ToQTransform() const { return m_t; }

private:
    QTransform m_t;
};

class Path {
public:
    explicit Path(int fillMode = FillAlternate);
    void SetFillMode(int mode);
    int GetFillMode() const { return m_fillMode; }

    void StartFigure() { m_newFigure = true; }
    void CloseFigure();
    void AddLine(QPointF a, QPointF b);
    void AddLines(const std::vector<QPointF>& points);
    void AddRectangle(const QRectF& rect);
    void AddEllipse(const QRectF& rect);
    // Angles in degrees, clockwise from the x axis (y grows downwards).
    void AddArc(const QRectF& rect, double startAngle, double sweepAngle);
    void AddPie(const QRectF& rect, double startAngle, double sweepAngle);
    void AddPolygon(const std::vector<QPointF>& points);
    // Cubic segments: the first point, then three points per segment.
    void AddBeziers(const std::vector<QPointF>& points);
    // A cardinal spline through the points (segments from `offset`, `segments` of them).
    void AddCurve(const std::vector<QPointF>& points, int offset, int segments, double tension);
    void AddCurve(const std::vector<QPointF>& points, double tension = 0.5);
    void AddClosedCurve(const std::vector<QPointF>& points, double tension = 0.5);
    // Text outlines laid out in the rectangle like Graphics::DrawString.
    Status AddString(const QString& text, const QString& family, int style, double emSize, const QRectF& layout,
                     const StringFormat& format);
    void AddPath(const Path& other, bool connect);
    void Transform(const Matrix& matrix);

    bool IsEmpty() const { return m_path.isEmpty(); }
    QRectF Bounds() const { return m_path.boundingRect(); }
    // The points that define the path (curve control points included), in order.
    std::vector<QPointF> Points() const;
    QPainterPath ToQPainterPath() const;

private:
    void Connect(QPointF p);
    QPainterPath m_path;
    int m_fillMode = FillAlternate;
    bool m_newFigure = true;
};

class Region {
public:
    Region() = default;  // empty
    static Region FromRect(const QRectF& rect);
    static Region FromPath(const Path& path);
    static Region FromQPainterPath(const QPainterPath& path);
    static Region Infinite();
    Status Combine(const Region& other, int mode);
    bool IsEmpty() const { return !m_infinite && m_path.isEmpty(); }
    bool IsInfinite() const { return m_infinite; }
    bool Contains(QPointF p) const { return m_infinite || m_path.contains(p); }
    QPainterPath ToQPainterPath() const { return m_path; }

private:
    QPainterPath m_path;
    bool m_infinite = false;
};

class Image {
public:
    Image() = default;
    explicit Image(QImage image) : m_image(std::move(image)) {}
    // Reads the file; vector metafiles are not read here (UnknownImageFormat).
    static Image FromFile(const QString& path);
    Status GetLastStatus() const { return m_status; }
    bool IsNull() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& ToQImage() const { return m_image; }

private:
    QImage m_image;
    Status m_status = Ok;
};

// Drawing on a painter the caller owns. Rectangles are x, y, width, height.
class Graphics {
public:
    // `dpi` is what font units count against (96 for images and the screen).
    explicit Graphics(QPainter* painter, double dpi = 96.0);
    ~Graphics();  // gives the painter its own transform back
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    QPainter* Painter() const { return m_painter; }
    double Dpi() const { return m_dpi; }
    Status GetLastStatus() const { return m_last; }
    // Keeps a failure as the last status; answers the status.
    Status Keep(Status status);
    void ClearLastStatus() { m_last = Ok; }

    Status SetSmoothingMode(int mode);
    int GetSmoothingMode() const { return m_smoothing; }
    Status SetTextRenderingHint(int hint);
    int GetTextRenderingHint() const { return m_textHint; }
    Status SetPageUnit(int unit);
    int GetPageUnit() const { return m_pageUnit; }

    Status SetTransform(const Matrix& matrix);
    Matrix GetTransform() const;
    Status ResetTransform();
    Status TranslateTransform(double dx, double dy, int order = OrderPrepend);
    Status ScaleTransform(double sx, double sy, int order = OrderPrepend);
    Status RotateTransform(double degrees, int order = OrderPrepend);

    Status SetClip(const Region& region, int mode = CombineReplace);
    Status SetClip(const QRectF& rect, int mode = CombineReplace);
    Status ResetClip();
    // Nested save points, as save and restore of the whole state.
    unsigned Save();
    Status Restore(unsigned state);

    Status FillRectangle(const Brush& brush, const QRectF& rect);
    Status DrawRectangle(const Pen& pen, const QRectF& rect);
    Status DrawLine(const Pen& pen, QPointF a, QPointF b);
    Status DrawLines(const Pen& pen, const std::vector<QPointF>& points);
    Status DrawPolygon(const Pen& pen, const std::vector<QPointF>& points);
    Status FillPolygon(const Brush& brush, const std::vector<QPointF>& points, int fillMode = FillAlternate);
    Status DrawEllipse(const Pen& pen, const QRectF& rect);
    Status FillEllipse(const Brush& brush, const QRectF& rect);
    Status DrawArc(const Pen& pen, const QRectF& rect, double startAngle, double sweepAngle);
    Status DrawPie(const Pen& pen, const QRectF& rect, double startAngle, double sweepAngle);
    Status FillPie(const Brush& brush, const QRectF& rect, double startAngle, double sweepAngle);
    Status DrawBeziers(const Pen& pen, const std::vector<QPointF>& points);
    Status DrawCurve(const Pen& pen, const std::vector<QPointF>& points, int offset, int segments, double tension);
    Status DrawClosedCurve(const Pen& pen, const std::vector<QPointF>& points, double tension);
    Status FillClosedCurve(const Brush& brush, const std::vector<QPointF>& points, int fillMode, double tension);
    Status DrawPath(const Pen& pen, const Path& path);
    Status FillPath(const Brush& brush, const Path& path);
    Status FillRegion(const Brush& brush, const Region& region);
    // The image stretched into the rectangle; a null image fails with InvalidParameter.
    Status DrawImage(const Image& image, const QRectF& rect);
    Status DrawString(const QString& text, const Font& font, const QRectF& layout, const StringFormat& format,
                      const Brush& brush);
    Status MeasureString(const QString& text, const Font& font, const QRectF& layout, const StringFormat& format,
                         QRectF* bounds) const;

private:
    Status FillQPath(const Brush& brush, const QPainterPath& path);
    Status StrokeQPath(const Pen& pen, const QPainterPath& path);

    QPainter* m_painter;
    double m_dpi;
    QTransform m_original, m_device;
    Status m_last = Ok;
    int m_smoothing = SmoothingDefault, m_textHint = TextSystemDefault, m_pageUnit = UnitDisplay;
    unsigned m_saves = 0;
};

// Where each line of a string lands in a layout rectangle (shared by
// DrawString, MeasureString and Path::AddString).
struct StringLine {
    QString text;
    QPointF baseline;  // start of the baseline
    double width = 0.0;
};
std::vector<StringLine> LayoutString(const QString& text, const QFont& font, const QRectF& layout,
                                     const StringFormat& format);

}  // namespace gdiplus
