#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "app/ini_profile_file.h"
#include "shell/child_frame.h"
#include "shell/logo_form_view.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "platform/ui/control_id.h"
#include "tests/shell/shell_test_home.h"

using platform::control;

TEST(LogoFormView, LayoutKeepsThePictureCentredAt340By280) {
    for (const QRect client : {QRect(0, 0, 1000, 700), QRect(0, 0, 1601, 901), QRect(0, 0, 805, 610)}) {
        const LogoLayout l = ComputeLogoLayout(client);
        EXPECT_EQ(l.picture.width(), 340);
        EXPECT_EQ(l.picture.height(), 280);
        EXPECT_EQ(l.picture.left(), client.width() / 2 - 170);
        EXPECT_EQ(l.picture.top(), client.height() / 2 - 80);
        EXPECT_TRUE(l.title.isEmpty());
    }
    const LogoLayout l = ComputeLogoLayout(QRect(0, 0, 1000, 700));
    // P = (330, 270, 670, 550); W = 340, H = 280.
    EXPECT_EQ(l.heading, QRect(340, 310, 320, 70));      // (340, 310, 660, 380)
    EXPECT_EQ(l.button1, QRect(378, 390, 50, 40));       // (378, 390, 428, 430)
    EXPECT_EQ(l.caption1, QRect(453, 403, 205, 27));     // (453, 403, 658, 430)
    EXPECT_EQ(l.button2, QRect(378, 470, 50, 40));       // (378, 470, 428, 510)
    EXPECT_EQ(l.caption2, QRect(453, 483, 205, 27));
}

TEST(LogoFormView, ResizingTheWindowLaysTheControlsOutAgain) {
    shelltest::Home home;
    IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
    CQelPsgApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* view = dynamic_cast<CLogoFormView*>(app.GetMainFrame()->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->resize(900, 640);
    QWidget* picture = control<QWidget>(view, CLogoFormView::IDC_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), ComputeLogoLayout(view->rect()).picture);
    EXPECT_FALSE(view->Logo().isNull()) << "START_LOGO.bmp of the program folder";
    app.ExitInstance();
}

TEST(LogoFormView, KeySequenceOpensTheCopyrightDialog) {
    shelltest::Home home;
    struct Case {
        const char* keys;
        bool opens;
    };
    const Case cases[] = {{"vadrum", true}, {"VADRUM", true}, {"VaDrUm", true}, {"xvadrum", false},
                          {"vadxrum", false}, {"vadru", false}, {"", false}, {"vadrumm", false},
                          {"vad\x1brum", false}, {"\x1bvadrum", false}};
    for (const Case& c : cases) {
        CLogoFormView view;
        view.show();
        view.setFocus();
        home.ui.ClearCalls();
        home.ui.QueueDialog([](QDialog& d) { d.accept(); });
        // Escape is a key like any other: it counts in the sequence.
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\x1b')
                QTest::keyClick(&view, Qt::Key_Escape);
            else
                QTest::keyClicks(&view, QString(QLatin1Char(*k)));
        }
        QTest::keyClick(&view, Qt::Key_Return);
        const bool opened = !home.ui.CallsOf(platform::UiCall::Dialog).empty();
        EXPECT_EQ(opened, c.opens) << c.keys;
        if (opened) {
            EXPECT_EQ(home.ui.CallsOf(platform::UiCall::Dialog)[0].text, QStringLiteral("CopyrightDlg"));
        }
        EXPECT_TRUE(view.TypedKeys().isEmpty()) << "Enter clears the typed keys";
        if (!c.opens) home.ui = platform::ScriptedUi();  // drop the unused script
    }
}

TEST(LogoFormView, FullBufferTakesNoMoreKeys) {
    CLogoFormView view;
    view.show();
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("abcdefghij"));
    EXPECT_EQ(view.TypedKeys(), QStringLiteral("ABCDEFG"));
}

TEST(LogoFormView, OnlyTheTitleIsDarkBlueAndFontsHaveTheirWidths) {
    shelltest::Home home;
    CLogoFormView view;
    view.resize(1000, 700);
    view.show();
    view.ApplyLanguageTexts();
    const QColor blue(0x10, 0x09, 0x71);
    EXPECT_EQ(control<QWidget>(&view, CLogoFormView::IDC_TITLE)->palette().color(QPalette::WindowText), blue);
    for (int id : {CLogoFormView::IDC_HEADING, CLogoFormView::IDC_CAPTION1, CLogoFormView::IDC_CAPTION2})
        EXPECT_NE(control<QWidget>(&view, id)->palette().color(QPalette::WindowText), blue) << id;
    const struct {
        int id, height, width;
        bool underline;
    } fonts[] = {{CLogoFormView::IDC_TITLE, 80, 60, false},
                 {CLogoFormView::IDC_HEADING, 40, 25, true},
                 {CLogoFormView::IDC_CAPTION1, 20, 10, false},
                 {CLogoFormView::IDC_CAPTION2, 20, 10, false}};
    for (const auto& f : fonts) {
        const QFont font = control<QWidget>(&view, f.id)->font();
        EXPECT_EQ(font.pixelSize(), f.height) << f.id;
        EXPECT_EQ(font.underline(), f.underline) << f.id;
        EXPECT_NEAR(QFontMetrics(font).averageCharWidth(), f.width, f.width * 0.15 + 1) << f.id;
    }
}
