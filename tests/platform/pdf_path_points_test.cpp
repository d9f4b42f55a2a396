// Path objects of the PDF layer: rectangles, ellipses and elliptical arcs as
// path points, and how a path object lands on a top-down page.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "platform/pdf/pdf_lib.h"
#include "tests/support/temp_dir.h"

namespace {

using pdf::PdfError;
using pdf::PdfLib;

bool Red(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

class PdfPathPoints : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(lib.BeginDocument(dir.file("paths.pdf"), QString()), 1);
        lib.SetOption("topdown=true");
        lib.BeginPage(200, 200, QString());
        lib.SetGraphicsOption("fillcolor={rgb 1 0 0}");
    }
    QImage Raster() {
        lib.EndPage(QString());
        lib.EndDocument(QString());
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return QImage();
        QProcess p;
        p.start("pdftoppm", {"-r", "72", "-png", "-singlefile", dir.file("paths.pdf"), dir.file("raster")});
        p.waitForFinished(60000);
        return QImage(dir.file("raster.png"));
    }
    vtest::TempDir dir;
    PdfLib lib;
};

TEST_F(PdfPathPoints, RectangleWithAnEllipticHoleClipsEvenOdd) {
    int path = lib.AddPathPoint(-1, 100, 100, "rect", "width=120.000000 height=120.000000");
    path = lib.AddPathPoint(path, 100, 100, "ellipse", "radius={30.000000 20.000000}");
    lib.Save();
    lib.DrawPath(path, 0, 0, "clip cliprule=evenodd scale={1 -1}");
    const int fill = lib.AddPathPoint(-1, 0, 0, "rect", "width=400 height=400");
    lib.DrawPath(fill, 0, 0, "fill fillrule=winding scale={1 -1}");
    lib.Restore();
    lib.DeletePath(path);
    lib.DeletePath(fill);
    const QImage r = Raster();
    if (r.isNull()) GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_TRUE(Red(r, 50, 100));     // the frame
    EXPECT_FALSE(Red(r, 100, 100));   // the hole
    EXPECT_TRUE(Red(r, 100, 125));    // below the hole (its vertical radius is 20)
    EXPECT_FALSE(Red(r, 20, 100));    // outside the clip
}

TEST_F(PdfPathPoints, PathObjectsKeepTheirPlaceOnATopDownPage) {
    // A triangle near the top of the page, drawn at an offset: "scale={1 -1}"
    // reads it the way the page does, y downwards.
    int path = lib.AddPathPoint(-1, 10, 10, "move", "");
    path = lib.AddPathPoint(path, 60, 10, "line", "");
    path = lib.AddPathPoint(path, 10, 40, "line", "");
    lib.DrawPath(path, 100, 0, "fill closepath=true scale={1 -1}");
    // A half disc: an elliptical arc from the left to the right end, clockwise on the page (through the top).
    int arc = lib.AddPathPoint(-1, 40, 150, "move", "");
    arc = lib.AddPathPoint(arc, 80, 150, "elliptical", "radius={20 20} clockwise=true");
    lib.DrawPath(arc, 0, 0, "fill scale={1 -1}");
    const QImage r = Raster();
    if (r.isNull()) GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_TRUE(Red(r, 115, 15));
    EXPECT_FALSE(Red(r, 15, 15));
    EXPECT_TRUE(Red(r, 60, 140));    // above the chord
    EXPECT_FALSE(Red(r, 60, 160));   // below it
}

TEST_F(PdfPathPoints, UnknownTypesAndOptionsAreRefused) {
    EXPECT_THROW(lib.AddPathPoint(-1, 0, 0, "spline", ""), PdfError);
    EXPECT_THROW(lib.AddPathPoint(-1, 0, 0, "rect", "radius={1 2}"), PdfError);
    EXPECT_THROW(lib.AddPathPoint(-1, 0, 0, "line", "width=3"), PdfError);
    EXPECT_NO_THROW(lib.AddPathPoint(-1, 0, 0, "elliptical", "radius={1 2} clockwise=false largearc=true"));
}

}  // namespace
