#pragma once

// The PDF layer of the report engine: one object per exported document, with
// a document, page and path scope, option lists for every setting, and ints
// as handles (0 or more when valid) for fonts, graphics states, shadings,
// images, text flows and path objects. It draws through QPdfWriter and
// QPainter at 72 units per inch, so a page of w x h units is w x h points and
// fonts are embedded the way the image output draws them. The document is
// written to a temporary file beside the target and renamed over it only when
// the document ends without error.
//
// Every failing call throws PdfError; the last error is also kept (number,
// message, call name) for callers that ask after catching it.
//
// Coordinates: y grows upwards from the page's bottom left unless the option
// "topdown=true" was set before the page began; then y grows downwards from
// the top left. Placed objects (text lines, text flows, images) stand upright
// either way, their reference point at their visual bottom left.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/pdf/option_list.h"
#include "platform/pdf/pdf_error.h"

class QPainter;
class QPdfWriter;
class QBuffer;
namespace platform {
class SafeSave;
}

namespace pdf {

class PdfLib {
public:
    PdfLib();
    ~PdfLib();
    PdfLib(const PdfLib&) = delete;
    PdfLib& operator=(const PdfLib&) = delete;

    // Document scope. BeginDocument answers -1 (and keeps the error) when the
    // file cannot be created, 1 otherwise.
    int BeginDocument(const QString& path, const QString& options);
    void EndDocument(const QString& options);
    void SetInfo(const QString& key, const QString& value);
    // Global options: "topdown=true|false".
    void SetOption(const QString& options);
    void BeginPage(double width, double height, const QString& options);
    void EndPage(const QString& options);

    // Fonts: a family and the encoding "unicode".
    int LoadFont(const QString& name, const QString& encoding, const QString& options);
    QString FontFamily(int font) const;

    // Graphics state.
    void Save();
    void Restore();
    // strokecolor, fillcolor, linewidth, dasharray, linecap, linejoin, gstate, fillrule, cliprule.
    void SetGraphicsOption(const QString& options);
    // An extended graphics state: opacityfill, opacitystroke.
    int CreateGState(const QString& options);
    // "axial" from (x0, y0) to (x1, y1): from the current fill colour to the
    // colour c1..c3 (RGB, 0..1); c4 is not used.
    int Shading(const QString& type, double x0, double y0, double x1, double y1, double c1, double c2, double c3,
                double c4, const QString& options);
    // Paints the shading over the current clipping area.
    void ShFill(int shading);

    // The coordinate system, saved and restored with the graphics state (on
    // top-down pages angles turn clockwise on the page).
    void Translate(double tx, double ty);
    void Scale(double sx, double sy);
    void Rotate(double degrees);

    // Path construction and painting (page scope).
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void Rect(double x, double y, double width, double height);
    void Circle(double x, double y, double r);
    void Ellipse(double x, double y, double rx, double ry);
    // A circle arc around (x, y) from alpha to beta degrees, counter-clockwise
    // on the page (Arc) or clockwise (ArcN), joined to the current point.
    void Arc(double x, double y, double r, double alpha, double beta);
    void ArcN(double x, double y, double r, double alpha, double beta);
    // An elliptical arc from the current point to (x, y): "clockwise=true|false".
    void EllipticalArc(double x, double y, double rx, double ry, const QString& options);
    void ClosePath();
    void Stroke();
    void Fill();
    void FillStroke();
    void Clip();
    void EndPath();

    // Path objects: points of type move, line, control or curve; -1 starts a new one.
    int AddPathPoint(int path, double x, double y, const QString& type, const QString& options);
    // Draws the path object with its origin at (x, y): stroke, fill, clip,
    // fillrule, cliprule, scale, closepath and the graphics options.
    void DrawPath(int path, double x, double y, const QString& options);
    void DeletePath(int path);

    // Images: -1 when the file cannot be read (nothing is kept).
    int LoadImage(const QString& type, const QString& path, const QString& options);
    // boxsize, position, fitmethod (entire, meet, auto, clip, slice, nofit).
    void FitImage(int image, double x, double y, const QString& options);
    void CloseImage(int image);

    // Text lines.
    void FitTextLine(const QString& text, double x, double y, const QString& options);
    // "textwidth", "textheight" (cap height), "ascender", "descender".
    double InfoTextLine(const QString& text, const QString& key, const QString& options);

    // Text flows: created with a text and its options, fitted into boxes.
    // FitTextflow answers "_stop" when all text was placed, "_boxfull" otherwise.
    int CreateTextflow(const QString& text, const QString& options);
    QString FitTextflow(int flow, double llx, double lly, double urx, double ury, const QString& options);
    void DeleteTextflow(int flow);
    double InfoTextflow(int flow, const QString& key);

    // The last error (0 when none).
    int GetErrNum() const { return m_errNum; }
    QString GetErrMsg() const { return m_errMsg; }
    QString GetApiName() const { return m_errApi; }

    // A listener told the name of every call and its option list, in order.
    using Trace = std::function<void(const QString& api, const QString& options)>;
    void SetTrace(Trace trace) { m_trace = std::move(trace); }

    // Scope words.
    enum Scope { kObject, kDocument, kPage };
    Scope CurrentScope() const { return m_scope; }
    int SaveDepth() const { return static_cast<int>(m_states.size()); }

private:
    struct State {
        QColor fill = Qt::black, stroke = Qt::black;
        double lineWidth = 1.0;
        std::vector<double> dash;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        double opacityFill = 1.0, opacityStroke = 1.0;
        Qt::FillRule fillRule = Qt::WindingFill, clipRule = Qt::WindingFill;
    };
    struct TextStyle;
    struct Flow;
    struct PathObject;

    [[noreturn]] void Fail(int number, const QString& message, const char* api);
    void Enter(const char* api, const QString& options = QString());
    void NeedScope(Scope scope, const char* api);
    void NeedNoPath(const char* api);
    void ApplyGraphicsOptions(const OptionList& list, State& state, const char* api);
    QPointF Pt(double x, double y) const;
    QPen StrokePen() const;
    void PaintPath(const char* api, bool fill, bool stroke, bool clip);
    // "position": percentages of the free space left and below, {0 0} when absent.
    std::vector<double> Position(const OptionList& list, const char* api);
    QBrush FillBrush() const;
    TextStyle ParseTextStyle(const OptionList& list, const char* api);
    QFont MakeFont(const TextStyle& style) const;
    void DrawTextRun(const QString& text, const QFont& font, const TextStyle& style, QPointF upright, double width);
    void Cleanup();

    // The document is made in memory and saved whole at its end.
    std::unique_ptr<platform::SafeSave> m_file;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    Scope m_scope = kObject;
    bool m_topDown = false, m_pageTopDown = false;
    bool m_anyPage = false;
    double m_pageHeight = 0.0;
    QString m_creator, m_title;
    State m_state;
    std::vector<State> m_states;
    QPainterPath m_path;
    bool m_inPath = false;
    std::vector<QString> m_fonts;            // handle -> requested name
    std::map<int, State> m_gstates;
    int m_nextGState = 0;
    struct AxialShading {
        QPointF p0, p1;
        QColor c0, c1;
    };
    std::map<int, AxialShading> m_shadings;
    int m_nextShading = 0;
    std::map<int, QImage> m_images;
    int m_nextImage = 0;
    std::map<int, std::unique_ptr<Flow>> m_flows;
    int m_nextFlow = 0;
    std::map<int, std::unique_ptr<PathObject>> m_paths;
    int m_nextPath = 0;
    int m_errNum = 0;
    QString m_errMsg, m_errApi;
    Trace m_trace;
};

}  // namespace pdf
