#include <gtest/gtest.h>

#include "tests/controls/html_fake_measurer.h"
#include "tests/support/temp_dir.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace html;
using htmltest::FakeDrawer;
using htmltest::MeasureText;

namespace {

struct Recorder : CHtmlNotifyTarget {
    std::vector<int> hovers;
    void OnHtmlNotify(unsigned message, int wParam, intptr_t lParam) override {
        EXPECT_EQ(message, CHtmlDrawer::kLinkHoverMessage);
        EXPECT_EQ(lParam, 7);
        hovers.push_back(wParam);
    }
};

// A 64 x 16 strip of four frames: red, green, blue, yellow.
QString WriteStrip(const vtest::TempDir& dir) {
    QImage strip(64, 16, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) strip.setPixel(f * 16 + x, y, colours[f]);
    const QString path = dir.file("strip.png");
    strip.save(path);
    return path;
}

}  // namespace

TEST(HtmlLinks, HoverReportsOnlyChangesAndTheCursorNeedsATarget) {
    auto d = FakeDrawer();
    Recorder r;
    d->SetLinkNotify(&r, CHtmlDrawer::kLinkHoverMessage, 7);
    MeasureText(*d, QStringLiteral("<a href=one>ab</a> <a href=two>cd<b>ef</b></a>\n<a>none</a>"));
    htmltest::DrawText(*d, QRect(0, 0, 200, 60));
    // "ab" 0..16, "cd" 24..40 and "ef" 40..56 (one link in two pieces), "none" on line 2.
    ASSERT_EQ(d->LinkAreas().size(), 4u);
    EXPECT_EQ(d->LinkAreas()[1].number, 1);
    EXPECT_EQ(d->LinkAreas()[2].number, 1);
    EXPECT_EQ(d->LinkAreas()[3].kind, kLinkMsg);

    EXPECT_TRUE(d->TrackCursor(QPoint(5, 5)));
    EXPECT_TRUE(d->TrackCursor(QPoint(16, 16)));   // edges belong to the area
    EXPECT_TRUE(d->TrackCursor(QPoint(30, 5)));
    EXPECT_TRUE(d->TrackCursor(QPoint(50, 5)));    // same link, other piece
    EXPECT_FALSE(d->TrackCursor(QPoint(5, 20)));   // the link without a target
    EXPECT_EQ(d->HoveredLink(), 2);
    EXPECT_FALSE(d->TrackCursor(QPoint(150, 50)));
    EXPECT_FALSE(d->TrackCursor(QPoint(151, 50)));
    EXPECT_EQ(r.hovers, (std::vector<int>{0, 1, 2, -2}));

    // The hovered link is drawn in the hover style.
    std::vector<htmltest::Measured> log;
    d->SetMeasurer(std::make_unique<htmltest::FakeMeasurer>(&log));
    d->TrackCursor(QPoint(5, 5));
    htmltest::DrawText(*d, QRect(0, 0, 200, 60));
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(log[0].font.underline);   // "ab", hovered
    EXPECT_FALSE(log[1].font.underline);  // the blank between the links
}

TEST(HtmlLinks, MeasuringClearsTheAreasAndANullTargetSendsNothing) {
    auto d = FakeDrawer();
    Recorder r;
    d->SetLinkNotify(&r, CHtmlDrawer::kLinkHoverMessage, 7);
    d->SetLinkNotify(nullptr, 99, 5);
    MeasureText(*d, QStringLiteral("<a href=x>link</a>"));
    EXPECT_TRUE(d->LinkAreas().empty());
    htmltest::DrawText(*d, QRect(0, 0, 100, 30));
    EXPECT_TRUE(d->TrackCursor(QPoint(1, 1)));
    EXPECT_TRUE(r.hovers.empty());
}

TEST(HtmlImages, StripFramesScalesAndRefusedSources) {
    vtest::TempDir dir;
    const QString strip = WriteStrip(dir);
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.file("fifo.png")).constData(), 0600), 0);
    struct Case {
        QString markup;
        QSize measured;  // without the extra pixel; empty when nothing draws
        QPoint at;
        QRgb colour;     // at that point when drawn
    };
    const Case cases[] = {
        {QStringLiteral("<ilst file=\"%1\" cx=16 index=3>").arg(strip), QSize(16, 16), QPoint(8, 8), qRgb(255, 255, 0)},
        {QStringLiteral("<ilst file=\"%1\" cx=16 index=4>").arg(strip), QSize(), QPoint(), 0},
        {QStringLiteral("<ilst file=\"%1\" cy=16 index=1 width=200%>").arg(strip), QSize(32, 16), QPoint(16, 8), qRgb(0, 255, 0)},
        {QStringLiteral("<bmp file=\"%1\" width=50%>").arg(strip), QSize(32, 16), QPoint(20, 8), qRgb(0, 0, 255)},
        {QStringLiteral("<bmp file=\"%1\" width=8 height=4>").arg(strip), QSize(8, 4), QPoint(1, 2), qRgb(255, 0, 0)},
        {QStringLiteral("<bmp file=\"%1\" mask=255 width=16>").arg(strip), QSize(16, 16), QPoint(2, 8), qRgb(255, 255, 255)},
        {QStringLiteral("<bmp handle=12345>"), QSize(), QPoint(), 0},
        {QStringLiteral("<bmp srcdll=\"%1\" iddll=3>").arg(dir.file("evil.so")), QSize(), QPoint(), 0},
        {QStringLiteral("<icon iddll=1 srcdll=x.dll>"), QSize(), QPoint(), 0},
        {QStringLiteral("<bmp file=\"%1\">").arg(dir.file("missing.png")), QSize(), QPoint(), 0},
        // Relative to the markup's folder; nothing outside it, no FIFO.
        {QStringLiteral("<bmp file=\"%1\" width=8 height=4>").arg(QFileInfo(strip).fileName()), QSize(8, 4), QPoint(1, 2), qRgb(255, 0, 0)},
        {QStringLiteral("<bmp file=\"/etc/passwd\">"), QSize(), QPoint(), 0},
        {QStringLiteral("<bmp file=\"..\\..\\etc\\passwd\">"), QSize(), QPoint(), 0},
        {QStringLiteral("<bmp file=\"fifo.png\">"), QSize(), QPoint(), 0},
        {QStringLiteral("<ilst index=0>"), QSize(), QPoint(), 0},
    };
    for (const Case& c : cases) {
        auto d = FakeDrawer();
        d->SetBaseFolder(dir.path());
        const QSize s = MeasureText(*d, c.markup);
        if (c.measured.isEmpty()) {
            EXPECT_EQ(s, QSize(0, 0)) << qPrintable(c.markup);
            continue;
        }
        EXPECT_EQ(s, c.measured + QSize(1, 1)) << qPrintable(c.markup);
        const QImage image = htmltest::DrawText(*d, QRect(0, 0, s.width(), s.height()));
        EXPECT_EQ(image.pixel(c.at), c.colour) << qPrintable(c.markup);
    }
}

TEST(HtmlImages, AnimatedStripsStepTheirFrames) {
    vtest::TempDir dir;
    const QString strip = WriteStrip(dir);
    auto d = FakeDrawer();
    d->SetBaseFolder(dir.path());
    const QSize s = MeasureText(*d, QStringLiteral("<ilst file=\"%1\" cx=16 index=2 speed=2><ilst file=\"%1\" cx=16>")
                                        .arg(strip));
    ASSERT_EQ(d->Animations().size(), 1u);
    EXPECT_EQ(d->Animations()[0].frame, 2);
    EXPECT_EQ(d->Animations()[0].frames, 4);
    EXPECT_FALSE(d->StepAnimations());
    EXPECT_TRUE(d->StepAnimations());
    EXPECT_EQ(d->Animations()[0].frame, 3);
    d->StepAnimations();
    EXPECT_TRUE(d->StepAnimations());
    EXPECT_EQ(d->Animations()[0].frame, 0);  // wraps after the last frame
    const QImage image = htmltest::DrawText(*d, QRect(0, 0, s.width(), s.height()));
    EXPECT_EQ(image.pixel(8, 8), qRgb(255, 0, 0));   // the strip's current frame
    EXPECT_EQ(image.pixel(24, 8), qRgb(255, 0, 0));  // the still strip's index 0
}

TEST(HtmlImages, ImageListAndResourceLoader) {
    auto d = FakeDrawer();
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    d->SetImageList({blue}, 10, 10);
    d->SetResourceLoader([&](int id) { return id == 7 ? blue : QImage(); });
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<ilst index=0 width=50%>")), QSize(6, 11));
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<ilst index=1>")), QSize(0, 0));
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<bmp idres=7>")), QSize(11, 11));
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<bmp idres=8>")), QSize(0, 0));
    d->SetStringResources([](int id) { return id == 3 ? QStringLiteral("abc") : QString(); });
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<string idres=3>")), QSize(25, 17));
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<string idres=0>")), QSize(0, 0));
}
