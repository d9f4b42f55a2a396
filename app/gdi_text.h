#pragma once

// Text calls of the device-context model over QPainter: a font described as
// a LOGFONT, TextOut at a top-left point, DrawText into a rectangle with the
// DT_ format flags, and text extents. Drawing code that was written against
// these calls keeps its arithmetic unchanged.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPaintDevice;

struct LOGFONT {
    int lfHeight = 0;  // tenths of a point or logical units, as the caller says
    int lfWidth = 0;
    int lfEscapement = 0;  // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = 400;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    int lfCharSet = 1;
    QString lfFaceName;
};

enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_NOPREFIX = 0x800,
};

// The logical height of a point font on the device: tenths of a point x dpi
// / 720, truncated (at least 1 for a non-zero height).
int PointHeightToLogical(int tenthsOfPoint, const QPaintDevice* device);

// A font whose LOGFONT height is in tenths of a point.
QFont PointFontFromLogFont(const LOGFONT& lf, const QPaintDevice* device);
// A font whose LOGFONT height is in logical units (negative: character height).
QFont FontFromLogFont(const LOGFONT& lf);
// The LOGFONT of a font, its height in logical units of the device.
LOGFONT LogFontFromFont(const QFont& font, const QPaintDevice* device);

// Width and height of the text in the painter's font (one line).
QSize GetTextExtent(QPainter* painter, const QString& text);
// Draws the text with its top-left corner at (x, y) in the painter's pen,
// turned by the font's escapement when it has one.
void TextOut(QPainter* painter, int x, int y, const QString& text, int escapement = 0);
// Draws the text into the rectangle with DT_ format flags.
void DrawText(QPainter* painter, const QString& text, const QRect& rect, unsigned format);
// The Qt alignment and text flags of a DT_ format.
int QtTextFlags(unsigned format);
