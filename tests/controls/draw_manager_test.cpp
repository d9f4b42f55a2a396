#include <gtest/gtest.h>

#include <QPainter>

#include "controls/draw_manager.h"

TEST(DrawManagerColours, Arithmetic) {
    const COLORREF c = RGB(100, 150, 200);
    EXPECT_EQ(CDrawManager::GrayColor(c), RGB(140, 140, 140));  // 29.9 + 88.05 + 22.8
    EXPECT_EQ(CDrawManager::InvertColor(c), RGB(155, 105, 55));
    EXPECT_EQ(CDrawManager::DarkenColor(c, 0.5), RGB(50, 75, 100));
    EXPECT_EQ(CDrawManager::LightenColor(c, 0.5), RGB(150, 225, 255));
    EXPECT_EQ(CDrawManager::MixColors(RGB(200, 0, 100), 0.5, RGB(0, 200, 100), 0.25), RGB(100, 50, 75));
    // Factors outside their ranges leave the colour alone.
    for (double f : {1.0, 1.5, -0.1}) EXPECT_EQ(CDrawManager::DarkenColor(c, f), c) << f;
    for (double f : {0.0, 1.0, -0.5}) EXPECT_EQ(CDrawManager::LightenColor(c, f), c) << f;
}

TEST(DibImage, LayoutPixelsAndPalette) {
    CDibImage dib;
    EXPECT_EQ(dib.GetBits(), nullptr);
    ASSERT_NE(dib.Create(5, 3, 8), nullptr);
    EXPECT_EQ(dib.Stride(), 8);
    EXPECT_EQ(dib.PaletteCount(), 256);
    EXPECT_EQ(dib.Header().biSizeImage, 24u);
    EXPECT_EQ(dib.Header().biSize, 40u);
    dib.SetPixelIndex(1, 0, 7);   // top row, stored last
    dib.SetPixelIndex(5, 0, 9);   // outside: ignored
    dib.SetPixelIndex(-1, 2, 9);
    EXPECT_EQ(dib.GetBits()[2 * 8 + 1], 7);
    EXPECT_EQ(dib.PixelIndex(1, 0), 7);
    dib.SetPaletteEntry(0, 200, 100, 0);
    dib.SetPaletteEntry(300, 1, 1, 1);  // no such entry
    dib.BlendPalette(RGB(0, 0, 100), 150);  // acts as 100
    EXPECT_EQ(dib.PaletteEntry(0), RGB(0, 0, 100));
    dib.SetPaletteEntry(0, 200, 100, 0);
    dib.BlendPalette(RGB(0, 0, 100), 50);
    EXPECT_EQ(dib.PaletteEntry(0), RGB(100, 50, 50));
    CDibImage other;
    ASSERT_NE(other.Create(33, 2, 1), nullptr);
    EXPECT_EQ(other.Stride(), 8);
    EXPECT_EQ(other.PaletteCount(), 2);
    ASSERT_NE(other.Create(3, 2, 24), nullptr);
    EXPECT_EQ(other.Stride(), 12);
    EXPECT_EQ(other.PaletteCount(), 0);
    other.SetPixelIndex(0, 0, 1);  // no palette: ignored
    EXPECT_EQ(other.GetBits()[12], 0);
    EXPECT_EQ(other.Create(3, 2, 16), nullptr);
}

TEST(DrawManager, AlphaCopies) {
    CDrawManager dm;
    QImage dest(4, 1, QImage::Format_RGB32);
    dest.fill(QColor(0, 0, 0));
    QImage src(4, 1, QImage::Format_ARGB32);
    src.fill(QColor(200, 100, 50, 255));
    dm.AlphaBitBlt(&dest, 0, 0, 2, 1, src, 0, 0, 100);
    EXPECT_EQ(dest.pixel(0, 0) & 0xFFFFFF, 0xC86432u);
    EXPECT_EQ(dest.pixel(2, 0) & 0xFFFFFF, 0u);
    dm.AlphaBitBlt(&dest, 2, 0, 2, 1, src, 0, 0, 50);
    EXPECT_EQ(QColor(dest.pixel(2, 0)), QColor(100, 50, 25));
    src.setPixelColor(1, 0, QColor(0, 0, 255, 0));
    QImage d2(2, 1, QImage::Format_RGB32);
    d2.fill(Qt::white);
    dm.AlphaChannelBitBlt(&d2, 0, 0, 2, 1, src, 0, 0);
    EXPECT_EQ(QColor(d2.pixel(0, 0)), QColor(200, 100, 50));
    EXPECT_EQ(QColor(d2.pixel(1, 0)), QColor(Qt::white));
    // Areas partly off the image are cut, not written out of bounds.
    dm.AlphaBitBlt(&d2, -1, 0, 4, 3, src, 0, 0, 100);
    EXPECT_EQ(QColor(d2.pixel(0, 0)), QColor(0, 0, 255));
}

TEST(DrawManager, EffectBitmapKeyAndFlags) {
    CDrawManager dm;
    QImage bmp(3, 1, QImage::Format_RGB32);
    bmp.setPixelColor(0, 0, QColor(255, 0, 255));  // key
    bmp.setPixelColor(1, 0, QColor(100, 150, 200));
    bmp.setPixelColor(2, 0, QColor(10, 20, 30));
    const COLORREF key = RGB(255, 0, 255);
    QImage grey = dm.CreateImageEffect(bmp, 3, 1, kEffectGrey, true, key, 0);
    EXPECT_FALSE(dm.HasAlpha());
    EXPECT_EQ(grey.pixel(0, 0), 0u);
    EXPECT_EQ(QColor(grey.pixel(1, 0)), QColor(140, 140, 140));
    const QImage dark = dm.CreateImageEffect(bmp, 3, 1, kEffectDarken, false, key, 0);
    EXPECT_EQ(QColor(dark.pixel(1, 0)), QColor(75, 112, 150));
    const QImage mask = dm.CreateImageEffect(bmp, 3, 1, kEffectFill | kEffectInvert, true, key, RGB(255, 255, 255));
    EXPECT_EQ(mask.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(mask.pixel(1, 0) & 0xFFFFFF, 0u);
    QImage alpha(1, 1, QImage::Format_ARGB32);
    alpha.fill(QColor(1, 2, 3, 100));
    dm.CreateImageEffect(alpha, 1, 1, 0, false, 0, 0);
    EXPECT_TRUE(dm.HasAlpha());
}

TEST(DrawManager, FillEffectsOutsideTheRangeFillWithTheBeginColour) {
    CDrawManager dm;
    for (int effect : {0, 16, 99, -1}) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        dm.FillEffect(&p, effect, img.rect(), RGB(10, 200, 30), 0, RGB(255, 255, 255), 10, 5);
        p.end();
        EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(10, 200, 30)) << effect;
        EXPECT_EQ(QColor(img.pixel(19, 9)), QColor(10, 200, 30)) << effect;
    }
}

TEST(DrawManager, GradientsRunFromBeginToEnd) {
    CDrawManager dm;
    QImage img(128, 64, QImage::Format_RGB32);
    QPainter p(&img);
    dm.FillEffect(&p, 1, img.rect(), RGB(0, 0, 0), 0, RGB(252, 0, 0), 0, 0);
    EXPECT_EQ(QColor(img.pixel(0, 5)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(img.pixel(127, 5)), QColor(252, 0, 0));
    EXPECT_LT(qRed(img.pixel(40, 5)), qRed(img.pixel(90, 5)));
    dm.FillEffect(&p, 4, img.rect(), RGB(0, 0, 0), 0, RGB(0, 252, 0), 0, 0);
    // 64 bands over each 32-pixel half: a row shows the second band it holds.
    EXPECT_EQ(QColor(img.pixel(5, 0)), QColor(0, 4, 0));
    EXPECT_GT(qGreen(img.pixel(5, 31)), 240);
    EXPECT_EQ(QColor(img.pixel(5, 63)), QColor(0, 0, 0));
    dm.FillEffect(&p, 5, img.rect(), RGB(0, 0, 0), RGB(0, 0, 252), RGB(252, 0, 0), 0, 0);
    EXPECT_GT(qBlue(img.pixel(63, 5)), 240);
    EXPECT_EQ(QColor(img.pixel(127, 5)), QColor(252, 0, 0));
    // A narrow area still takes the 64 bands: a pixel shows the last band it holds.
    QImage narrow(16, 4, QImage::Format_RGB32);
    QPainter n(&narrow);
    dm.FillEffect(&n, 1, narrow.rect(), RGB(0, 0, 0), 0, RGB(252, 0, 0), 0, 0);
    n.end();
    EXPECT_EQ(qRed(narrow.pixel(0, 1)), 12);  // band 3 of 0..63
    EXPECT_EQ(qRed(narrow.pixel(15, 1)), 252);
}

TEST(DrawManager, PatternsAreReproducibleAndFollowTheirRamps) {
    CDrawManager a, b;
    a.MakePattern(QRect(0, 0, 40, 30), 14, 10, 5, RGB(255, 255, 255), RGB(128, 128, 255), RGB(0, 0, 128));
    b.MakePattern(QRect(0, 0, 40, 30), 14, 10, 5, RGB(255, 255, 255), RGB(128, 128, 255), RGB(0, 0, 128));
    EXPECT_EQ(a.Dib().ToImage(), b.Dib().ToImage());
    // Without noise, the vertical ramp rises from g at the bottom to 255 - g at the top.
    a.MakePattern(QRect(0, 0, 10, 100), 9, 0, 0, RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0));
    EXPECT_EQ(a.Dib().PixelIndex(0, 99), 0);
    EXPECT_GE(a.Dib().PixelIndex(0, 0), 250);
    a.MakePattern(QRect(0, 0, 100, 10), 10, 0, 0, RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0));
    EXPECT_EQ(a.Dib().PixelIndex(0, 0), 255);
    EXPECT_LE(a.Dib().PixelIndex(99, 0), 5);
    // The palette: index 0 the end colour, 255 near the begin colour.
    EXPECT_EQ(a.Dib().PaletteEntry(0), RGB(0, 0, 0));
    EXPECT_EQ(a.Dib().PaletteEntry(128), RGB(128, 128, 128));
    EXPECT_GE(GetRValue(a.Dib().PaletteEntry(255)), 250);
}

TEST(DrawManager, BitmapWithKeyKeepsTheBackgroundAndCastsAShadow) {
    CDrawManager dm;
    QImage bmp(10, 10, QImage::Format_RGB32);
    bmp.fill(QColor(255, 0, 255));
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x) bmp.setPixelColor(x, y, QColor(0, 0, 200));
    QImage dest(30, 30, QImage::Format_RGB32);
    dest.fill(QColor(200, 200, 200));
    dm.DrawBitmap(&dest, 5, 5, 10, 10, bmp, true, RGB(255, 0, 255), kEffectShadow, true, 3, 3, 4, 4, 0);
    EXPECT_EQ(QColor(dest.pixel(6, 6)), QColor(200, 200, 200));   // key pixel: background
    EXPECT_EQ(QColor(dest.pixel(10, 10)), QColor(0, 0, 200));     // picture
    EXPECT_EQ(QColor(dest.pixel(14, 14)), QColor(0, 0, 0));       // shadow under the shape
    EXPECT_EQ(QColor(dest.pixel(25, 25)), QColor(200, 200, 200));
    // Double-size stretch and a grey effect.
    QImage d2(30, 30, QImage::Format_RGB32);
    d2.fill(Qt::white);
    dm.DrawBitmap(&d2, 0, 0, 20, 20, bmp, true, RGB(255, 0, 255), kEffectGrey, false, 0, 0, 0, 0, 0);
    const int g = GetRValue(CDrawManager::GrayColor(RGB(0, 0, 200)));
    EXPECT_EQ(QColor(d2.pixel(10, 10)), QColor(g, g, g));
    EXPECT_EQ(QColor(d2.pixel(1, 1)), QColor(Qt::white));
}

TEST(DrawManager, FramesAndLinesByStyle) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    CDrawManager::DrawFrame(&p, QRect(0, 0, 40, 40), RGB(255, 0, 0), RGB(0, 0, 255), kPenSolid, 2);
    CDrawManager::DrawLine(&p, 10, 20, 30, 20, RGB(0, 0, 0), kPenNone, 1);
    CDrawManager::DrawLine(&p, 10, 20, 30, 20, RGB(0, 0, 0), kPenSolid, 0);
    CDrawManager::DrawLine(&p, 10, 10, 30, 10, RGB(0, 128, 0), kPenDouble, 1);
    p.end();
    EXPECT_EQ(QColor(img.pixel(0, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(1, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(20, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(39, 20)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(20, 39)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(20, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(20, 10)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(img.pixel(20, 12)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(img.pixel(20, 11)), QColor(Qt::white));
}

TEST(DrawManager, TilesAreCutToTheArea) {
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    tile.setPixelColor(0, 0, Qt::blue);
    QImage img(10, 6, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    CDrawManager::TileBlt(&p, 1, 1, 9, 5, tile, 0, 0, 4, 4);
    p.end();
    for (int x : {1, 5, 9}) EXPECT_EQ(QColor(img.pixel(x, 1)), QColor(Qt::blue)) << x;
    EXPECT_EQ(QColor(img.pixel(1, 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::white));
}

TEST(DrawManager, IconKeepsItsTransparentPixels) {
    CDrawManager dm;
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) icon.setPixelColor(x, y, QColor(0, 120, 0));
    QImage dest(20, 20, QImage::Format_RGB32);
    dest.fill(Qt::white);
    dm.DrawIcon(&dest, 0, 0, 16, 16, icon, kEffectShadow, true, 2, 2, 2, 2, 0);  // stretched twice
    EXPECT_EQ(QColor(dest.pixel(8, 8)), QColor(0, 120, 0));
    EXPECT_EQ(QColor(dest.pixel(1, 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(dest.pixel(13, 13)), QColor(Qt::black));  // shadow past the shape's corner
    EXPECT_EQ(CDrawManager::GetBitmapSize(icon), QSize(8, 8));
    EXPECT_EQ(CDrawManager::GetBitmapSize(QImage()), QSize(0, 0));
    EXPECT_EQ(CDrawManager::GetIconSize(QIcon()), QSize(0, 0));
}
