#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/image_encoders.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace gdiplus;

QImage White(int w = 100, int h = 100) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(Gdiplus, FailuresAreKeptAsTheLastStatusAndDrawingGoesOn) {
    QImage image = White();
    QPainter painter(&image);
    Graphics g(&painter);
    EXPECT_EQ(g.DrawImage(Image::FromFile("/no/such/file.png"), QRectF(0, 0, 10, 10)), FileNotFound);
    EXPECT_EQ(g.GetLastStatus(), FileNotFound);
    EXPECT_EQ(g.FillRectangle(Brush::MakeSolid(0xFFFF0000), QRectF(10, 10, 20, 20)), Ok);
    EXPECT_EQ(g.GetLastStatus(), FileNotFound);  // a success does not clear it
    EXPECT_EQ(g.DrawLines(Pen(Brush::MakeSolid(0xFF000000), 1), {QPointF(1, 1)}), InvalidParameter);
    EXPECT_EQ(g.FillRectangle(Brush(), QRectF(0, 0, 5, 5)), InvalidParameter);
    EXPECT_EQ(Pen(Brush(), 1).GetLastStatus(), InvalidParameter);
    EXPECT_EQ(Image::FromFile(QStringLiteral(VANTORIX_SOURCE_DIR "/CMakeLists.txt")).GetLastStatus(), UnknownImageFormat);
    painter.end();
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
}

TEST(Gdiplus, BrushesPaintWhatTheyAreMadeOf) {
    QImage image = White(200, 100);
    {
        QPainter painter(&image);
        Graphics g(&painter);
        // Hatch: the back colour under the fore colour's lines.
        g.FillRectangle(Brush::MakeHatch(0, 0xFF000000, 0xFF00FF00), QRectF(0, 0, 50, 50));
        // A gradient across 100 px at 0 degrees, with a preset blend: red, blue, red.
        Brush gradient = Brush::MakeLinearAngle(QRectF(100, 0, 100, 50), 0xFFFF0000, 0xFF0000FF, 0.0);
        EXPECT_EQ(gradient.SetPresetBlend({0xFFFF0000, 0xFF0000FF, 0xFFFF0000}, {0.0, 0.5, 1.0}), Ok);
        EXPECT_EQ(gradient.SetPresetBlend({0xFFFF0000}, {0.0}), InvalidParameter);
        g.FillRectangle(gradient, QRectF(100, 0, 100, 50));
        EXPECT_EQ(Brush::MakeLinear(QPointF(1, 1), QPointF(1, 1), 0, 0).GetLastStatus(), OutOfMemory);
    }
    int green = 0, black = 0;
    for (int y = 0; y < 50; ++y) {
        green += image.pixel(25, y) == qRgb(0, 255, 0) ? 1 : 0;
        black += image.pixel(25, y) == qRgb(0, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(green, 20);
    EXPECT_GT(black, 3);
    const QColor middle = image.pixelColor(150, 25), edge = image.pixelColor(101, 25);
    EXPECT_GT(middle.blue(), 200);
    EXPECT_GT(edge.red(), 200);
}

TEST(Gdiplus, StringsAlignInTheirLayoutRectangle) {
    const Font font("Arial", 12, StyleRegular, UnitPoint);
    QImage image = White(300, 100);
    QPainter painter(&image);
    Graphics g(&painter);
    struct Case {
        int align, lineAlign;
        bool right, bottom;
    };
    for (const Case& c : {Case{AlignNear, AlignNear, false, false}, Case{AlignFar, AlignFar, true, true}}) {
        StringFormat format;
        format.alignment = c.align;
        format.lineAlignment = c.lineAlign;
        QRectF bounds;
        ASSERT_EQ(g.MeasureString("Text", font, QRectF(0, 0, 300, 100), format, &bounds), Ok);
        EXPECT_EQ(bounds.right() > 250, c.right);
        EXPECT_EQ(bounds.bottom() > 90, c.bottom);
        EXPECT_GT(bounds.height(), 12.0);  // 12 pt at 96 dpi is 16 px
    }
    // Without wrapping a long text stays on one line.
    StringFormat noWrap;
    noWrap.flags = FlagNoWrap;
    QRectF one, wrapped;
    g.MeasureString("one two three four five six", font, QRectF(0, 0, 40, 100), noWrap, &one);
    g.MeasureString("one two three four five six", font, QRectF(0, 0, 40, 100), StringFormat(), &wrapped);
    EXPECT_GT(wrapped.height(), one.height() * 2);
}

TEST(Gdiplus, RegionsCombineByMode) {
    const Region a = Region::FromRect(QRectF(0, 0, 10, 10));
    const Region b = Region::FromRect(QRectF(5, 0, 10, 10));
    struct Case {
        int mode;
        bool left, middle, right;
    };
    for (const Case& c : {Case{CombineUnion, true, true, true}, Case{CombineIntersect, false, true, false},
                          Case{CombineExclude, true, false, false}, Case{CombineComplement, false, false, true},
                          Case{CombineXor, true, false, true}}) {
        Region r = a;
        ASSERT_EQ(r.Combine(b, c.mode), Ok);
        EXPECT_EQ(r.Contains(QPointF(2, 5)), c.left) << c.mode;
        EXPECT_EQ(r.Contains(QPointF(7, 5)), c.middle) << c.mode;
        EXPECT_EQ(r.Contains(QPointF(12, 5)), c.right) << c.mode;
    }
    Region empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Combine(a, 99), InvalidParameter);
}

TEST(Gdiplus, ArcsRunClockwiseFromTheXAxis) {
    Path path;
    path.AddArc(QRectF(0, 0, 100, 100), 0, 90);
    const auto points = path.Points();
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().x(), 100, 0.01);
    EXPECT_NEAR(points.front().y(), 50, 0.01);
    EXPECT_NEAR(points.back().x(), 50, 0.01);  // a quarter turn clockwise on a y-down page: the bottom
    EXPECT_NEAR(points.back().y(), 100, 0.01);
}

TEST(ImageEncoders, EveryPageImageFormatIsWrittenAndReadsBack) {
    vtest::TempDir dir;
    QImage image = White(64, 32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) image.setPixel(x, y, qRgb(200, 0, 0));
    for (const char* mime : {"image/jpeg", "image/gif", "image/tiff", "image/png", "image/bmp"}) {
        ASSERT_TRUE(HasImageEncoder(mime)) << mime;
        const QString path = dir.file(QStringLiteral("page.%1").arg(QString::fromLatin1(mime).mid(6)));
        QString error;
        ASSERT_EQ(SaveImage(image, path, mime, &error), Ok) << mime << " " << error.toStdString();
        QImageReader reader(path);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << mime << " " << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), QSize(64, 32)) << mime;
        EXPECT_GT(qRed(back.pixel(5, 5)), 150) << mime;
        EXPECT_LT(qGreen(back.pixel(5, 5)), 80) << mime;
    }
    EXPECT_FALSE(HasImageEncoder("image/PNG"));  // MIME types compare exactly
    EXPECT_EQ(SaveImage(image, dir.file("x"), "image/webp"), InvalidParameter);
    EXPECT_EQ(SaveImage(image, dir.file("no/such/dir/x.png"), "image/png"), Win32Error);
}

}  // namespace
