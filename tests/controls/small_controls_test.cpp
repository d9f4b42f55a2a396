#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include "controls/color_key.h"
#include "controls/limit_rule.h"
#include "controls/memory_dc.h"
#include "controls/percent_bar_bands.h"
#include "controls/sys_colors.h"
#include "controls/time_texts.h"
#include "controls/ui/folder_dialog.h"
#include "controls/ui/layered_dialog.h"
#include "controls/ui/limit_edit.h"
#include "controls/ui/painted_label.h"
#include "controls/ui/percent_bar.h"
#include "platform/ui/control_id.h"
#include "platform/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

TEST(TimeTexts, SplitsAndFormats) {
    const HmsParts p = SplitSecondsHms(3661);
    EXPECT_EQ(p.hours, 1);
    EXPECT_EQ(p.minutes, 1);
    EXPECT_EQ(p.seconds, 1);
    struct Case { int s; const char* text; } cases[] = {
        {3661, "01:01:01"}, {0, "00:00:00"}, {59, "00:00:59"}, {86399, "23:59:59"},
        {90000, "25:00:00"}, {-61, "-00:01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSecondsHms(c.s), c.text) << c.s;
    struct Ms { int ms; const char* text; } ms[] = {{1500, "1.5s"}, {0, "0.0s"}, {240, "0.2s"}, {12340, "12.3s"}};
    for (const Ms& c : ms) EXPECT_EQ(FormatMillisecondsText(c.ms), c.text) << c.ms;
}

TEST(LimitRule, TheLastPlaceTakesOnlyANarrowCharacter) {
    const QString cjk = QString::fromUtf8("张");
    const QString face = QString::fromUtf8("\U0001F600");
    struct Case { QString current; int limit; QString typed; bool accepted; } cases[] = {
        {"abcd", 5, "e", true},                  // one place below the limit: Latin fits
        {"abcd", 5, cjk, false},                 // ... a character from code 129 up does not
        {"abcd", 5, QString(QChar(128)), true},
        {"abcd", 5, QString(QChar(129)), false},
        {"abc", 5, cjk, true},
        {"abcde", 5, "f", false},                // full
        {"abcdef", 5, "g", false},               // already over
        {QString::fromUtf8("张三"), 5, cjk, true},  // characters are counted, not places
        {QString::fromUtf8("张三"), 3, cjk, false},
        {QString::fromUtf8("张三"), 3, "a", true},
        {"abcdef", 5, "\b", true},              // Backspace always
        {"abc", 6, face, true},
        {"abcde", 6, face, false},
        {"", 0, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitEditAccepts(c.current, c.limit, c.typed), c.accepted) << qPrintable(c.current) << " + " << qPrintable(c.typed);
}

TEST(LimitEdit, TypedCjkStopsAtTheLastPlace) {
    CLimitEdit edit;
    edit.SetLimitText(5);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, "abcd");
    // CJK text can't go through keyClicks on this platform: send the key event.
    QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString::fromUtf8("张"), Qt::NoModifier);
    EXPECT_EQ(edit.text(), "abcd");
    QTest::keyClick(&edit, Qt::Key_E);
    EXPECT_EQ(edit.text(), "abcde");
    QTest::keyClick(&edit, Qt::Key_F);
    EXPECT_EQ(edit.text(), "abcde");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString::fromUtf8("张"), Qt::NoModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8("abc张"));
    // A selection that is replaced frees its places.
    edit.selectAll();
    QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key_unknown, QString::fromUtf8("张"), Qt::NoModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8("张"));
}

TEST(PercentBarBands, StepsAndTheEqualColourCase) {
    // Equal colours: one solid band over the done share, no division by zero.
    const auto solid = PercentBarBands(RGB(10, 20, 30), RGB(10, 20, 30), 200, 50);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].left, 0);
    EXPECT_EQ(solid[0].right, 50);
    EXPECT_EQ(solid[0].colour, RGB(10, 20, 30));
    // Four steps over 200 pixels: bands of 50 from the start colour up.
    const auto four = PercentBarBands(RGB(0, 0, 0), RGB(4, 2, 0), 200, 120);
    ASSERT_EQ(four.size(), 3u);
    EXPECT_EQ(four[0].right, 50);
    EXPECT_EQ(four[1].colour, RGB(1, 0, 0));
    EXPECT_EQ(four[2].colour, RGB(2, 1, 0));
    EXPECT_EQ(four[2].left, 100);
    EXPECT_EQ(four[2].right, 150);  // the band reaching the done share is whole
    EXPECT_TRUE(PercentBarBands(RGB(0, 0, 0), RGB(255, 0, 0), 200, 0).empty());
    // A falling channel counts by its size.
    const auto down = PercentBarBands(RGB(255, 0, 0), RGB(0, 0, 0), 255, 254);
    EXPECT_EQ(down.size(), 254u);
    EXPECT_EQ(down[1].colour, RGB(254, 0, 0));
}

TEST(PercentBar, EndsShowTheFaceColourAndTheMiddleTheBands) {
    CPercentBar bar;
    bar.resize(200, 20);
    bar.SetGradientColors(QColor(0, 128, 0), QColor(0, 128, 0));
    bar.SetBkColor(Qt::white);
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.GetPos(), 0);
    const QColor face = SysColor(COLOR_BTNFACE);
    for (int pos : {0, 100, 120, -5}) {
        bar.SetPos(pos);
        const QImage img = bar.grab().toImage();
        EXPECT_EQ(img.pixelColor(5, 5), face) << pos;
        EXPECT_EQ(img.pixelColor(195, 5), face) << pos;
    }
    bar.SetPos(50);
    const QImage half = bar.grab().toImage();
    EXPECT_EQ(half.pixelColor(5, 5), QColor(0, 128, 0));
    EXPECT_EQ(half.pixelColor(99, 5), QColor(0, 128, 0));
    EXPECT_EQ(half.pixelColor(101, 5), QColor(Qt::white));
}

TEST(MemoryDC, DrawsOffScreenAndCopiesOnceAtTheEnd) {
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    platform::CDC dc(&p);
    {
        CMemoryDC mem(&dc, QRect(10, 10, 20, 10));
        EXPECT_TRUE(mem.IsOffScreen());
        mem.FillSolidRect(0, 0, 40, 30, Qt::red);  // only the box reaches the target
        EXPECT_EQ(target.pixelColor(15, 15), QColor(Qt::white));
    }
    p.end();
    EXPECT_EQ(target.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white));
    vtest::TempDir dir;
    QPdfWriter pdf(dir.path() + "/out.pdf");
    QPainter pp(&pdf);
    platform::CDC pdc(&pp);
    CMemoryDC printing(&pdc);
    EXPECT_FALSE(printing.IsOffScreen());
    EXPECT_EQ(printing.Painter(), &pp);
}

TEST(FolderDialog, AnswersThroughTheDialogService) {
    platform::ScriptedUi ui;
    platform::ScopedUiService scoped(&ui);
    ui.QueuePath("/data/export");
    CFolderDialog dlg(QString(), "/home/start");
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    EXPECT_EQ(dlg.GetFolderPath(), "/data/export");
    CFolderDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(cancelled.GetFolderPath().isEmpty());
    ASSERT_EQ(ui.CallsOf(platform::UiCall::Folder).size(), 2u);
}

TEST(PaintedLabel, ShowsThePictureStretchedOnItsGround) {
    vtest::TempDir dir;
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(QColor(0, 0, 200));
    const QString path = dir.path() + "/photo.png";
    ASSERT_TRUE(pic.save(path));
    CPaintedLabel label;
    label.resize(120, 90);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.ShowImage(path);
    const QImage shown = label.Picture();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(0, 0, 200));
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(0, 0, 200));
    for (const QString& none : {QString(), dir.path() + "/missing.png"}) {
        label.ShowImage(none);
        EXPECT_EQ(label.Picture().pixelColor(5, 5), CPaintedLabel::GroundColor());
    }
}

TEST(ColorKey, RegionLeavesOutTheKeyColour) {
    QImage img(10, 4, QImage::Format_RGB32);
    img.fill(QColor(1, 2, 3));
    for (int x = 2; x < 5; ++x) img.setPixelColor(x, 1, Qt::red);
    const QRegion r = RegionWithoutColor(img, qRgb(1, 2, 3));
    EXPECT_EQ(r, QRegion(QRect(2, 1, 3, 1)));
    CLayeredDialog dlg;
    EXPECT_EQ(platform::controlId(dlg.Child()), 1107);
    dlg.resize(100, 80);
    // A dialog of nothing but face colour has nothing left to show.
    EXPECT_FALSE(dlg.OnInitDialog());
    auto* mark = new QWidget(dlg.Child());
    mark->setGeometry(10, 10, 30, 20);
    mark->setAutoFillBackground(true);
    QPalette pal = mark->palette();
    pal.setColor(QPalette::Window, Qt::red);
    mark->setPalette(pal);
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.mask(), QRegion(QRect(10, 10, 30, 20)));
}
