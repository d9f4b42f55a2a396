#pragma once

// A device context over QPainter: drawing code written against device
// contexts draws on a widget, an image, a printer or a PDF alike. Only what
// the callers need is here; the painter stays owned by the caller.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QStringList>
#include <QTransform>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform {

// Right and bottom are exclusive, as the callers count them.
inline QRect RectFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The Qt font a LOGFONT stands for (face through fontconfig substitutes,
// height, weight, italic, underline, strike-out). The width, when given, is the
// average character width and becomes a stretch.
QFont FontFromLogFont(const LOGFONT& font);

// How a string is laid out in a box, in the manner of a GDI+ string format.
struct StringFormat {
    enum Align { Near = 0, Center = 1, Far = 2 };
    enum Flags { DirectionRightToLeft = 0x1, DirectionVertical = 0x2, NoClip = 0x4000, NoWrap = 0x1000 };
    enum Trimming { TrimNone = 0, TrimCharacter = 1, TrimWord = 2, TrimEllipsisCharacter = 3, TrimEllipsisWord = 4 };
    int alignment = Near;
    int lineAlignment = Near;
    int flags = 0;
    int trimming = TrimNone;
};

// The lines DrawText places in a rectangle, worked out without drawing.
struct DrawTextLine {
    QString text;
    int x = 0;         // left edge of the line
    int baseline = 0;  // y of its baseline
    int width = 0;
};
struct DrawTextLayout {
    std::vector<DrawTextLine> lines;
    QRect bounds;  // what DT_CALCRECT reports
    int height = 0;
};

class CDC {
public:
    explicit CDC(QPainter* painter);

    QPainter* Painter() const { return m_painter; }

    // LOGPIXELSX/Y, HORZRES/VERTRES, BITSPIXEL, PLANES of the device painted on.
    int GetDeviceCaps(int index) const;

    // Selection returns what was selected before, so a painter can put it back.
    LOGFONT SelectFont(const LOGFONT& font);
    LOGPEN SelectPen(const LOGPEN& pen);
    LOGBRUSH SelectBrush(const LOGBRUSH& brush);
    const LOGFONT& GetCurrentFont() const { return m_font; }
    const LOGPEN& GetCurrentPen() const { return m_pen; }
    const LOGBRUSH& GetCurrentBrush() const { return m_brush; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_textAlign; }

    // Measuring, always with the font that is selected.
    QSize GetTextExtent(const QString& text) const;
    TEXTMETRIC GetTextMetrics() const;

    // Lines and shapes, drawn in the selected pen and brush. Right and
    // bottom are exclusive, as in the calls they stand for.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_current; }
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const CRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void Rectangle(const QRect& rect) { Rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1); }
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const QPoint* points, int count);
    // The wedge counter-clockwise from the radial through (x1, y1) to the
    // radial through (x2, y2); both on the same radial draw the whole ellipse.
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);

    // Lines and rectangles between BeginPath and EndPath go into the path
    // instead of onto the device; StrokePath draws its outline.
    void BeginPath();
    void EndPath();
    void FlattenPath() {}
    void StrokePath();

    // Text at a point by the text alignment (with escapement of the font).
    void TextOut(int x, int y, const QString& text);
    // Text into a rectangle by DT_ flags; returns the text height. With
    // DT_CALCRECT the rectangle is set to the text's bounds and nothing drawn.
    int DrawText(const QString& text, QRect* rect, unsigned format);
    int DrawText(const QString& text, CRect* rect, unsigned format);
    DrawTextLayout LayoutDrawText(const QString& text, const QRect& rect, unsigned format) const;

    // GDI+-like strings: measured and drawn in a layout box by a string format.
    QSizeF MeasureString(const QString& text, const QFont& font, const QRectF& layout,
                         const StringFormat& format) const;
    void DrawString(const QString& text, const QFont& font, const QRectF& layout,
                    const StringFormat& format, const QColor& colour);

    // Gradient whose colours sit at the given positions (0..1) from left to
    // right, or from top to bottom when vertical.
    void FillPresetBlend(const QRectF& rect, const std::vector<QColor>& colours,
                         const std::vector<qreal>& positions, bool vertical);

    // World transform (GDI+ style), applied to everything drawn after it.
    void TranslateTransform(qreal dx, qreal dy);
    void RotateTransform(qreal degrees);
    void ScaleTransform(qreal sx, qreal sy);
    void ResetTransform();

    // Copies the source rectangle of the image stretched into the target
    // rectangle (a plain copy; negative sizes mirror as the old calls did).
    void StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                    int sw, int sh);
    void FillSolidRect(int left, int top, int right, int bottom, const QColor& colour);
    void FillSolidRect(const CRect& r, COLORREF colour) {
        FillSolidRect(r.left, r.top, r.right, r.bottom, ColorFromRef(colour));
    }

private:
    QPen QtPen() const;
    QBrush QtBrush() const;
    QFont QtFont() const { return FontFromLogFont(m_font); }
    void DrawLineText(const QString& text, int x, int baseline, int width, const QFont& font);

    QPainter* m_painter;
    LOGFONT m_font;
    LOGPEN m_pen;
    LOGBRUSH m_brush;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    QPoint m_current;
    bool m_inPath = false;
    QPainterPath m_path;
    QTransform m_baseTransform;
};

}  // namespace platform

// Draws the image file stretched into the rectangle; a file that cannot be
// read draws nothing.
void DrawImageFile(platform::CDC* dc, int left, int top, int right, int bottom, const QString& path);
void DrawImageFile(platform::CDC* dc, const QRect& rect, const QString& path);
