#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/ini_profile_file.h"
#include "app/settings_set.h"
#include "shell/child_frame.h"
#include "shell/login_dlg.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "print/ui/print_frame.h"
#include "tests/shell/shell_test_home.h"

using platform::control;

namespace {

void SetFreeLogin(const shelltest::Home& home, int value) {
    IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), value);
}

}  // namespace

TEST(Startup, FreeLoginOpensTheStartScreenTitledByTheApplicationName) {
    shelltest::Home home;
    SetFreeLogin(home, 1);
    CQelPsgApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(home.ui.CallsOf(platform::UiCall::Dialog).empty());
    EXPECT_EQ(app.GetAppName(), QStringLiteral("VantorixV3(3.0.0.0)"));
    EXPECT_TRUE(app.GetMainFrame()->windowTitle().startsWith(QStringLiteral("VantorixV3(3.0.0.0)")));
    EXPECT_TRUE(app.GetMainFrame()->isMaximized());
    EXPECT_NE(dynamic_cast<CChildFrame*>(app.GetMainFrame()->GetActiveFrame()), nullptr);
    EXPECT_EQ(app.GetMainFrame()->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(g_nLastTemplate, 1);
    EXPECT_TRUE(g_strProject.isEmpty());
    EXPECT_NE(dynamic_cast<CGlobalTX41Set*>(g_pSettingsSet), nullptr);
    // Menu texts come from the language file.
    const QList<QAction*> menus = app.GetMainFrame()->menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), UiText(QStringLiteral("Menu"), QStringLiteral("IDS_FILE")));
    // 805 x 610 is the least room below the menu bar; the toolbar's images are 16 x 16.
    CMainFrame* frame = app.GetMainFrame();
    EXPECT_EQ(frame->minimumWidth(), 805);
    EXPECT_EQ(frame->minimumHeight(), 610 + frame->menuBar()->sizeHint().height());
    EXPECT_GT(frame->menuBar()->sizeHint().height(), 0);
    EXPECT_EQ(frame->findChild<QToolBar*>(QStringLiteral("toolbar"))->iconSize(), QSize(16, 16));
    // The print window exists, hidden, named after the product.
    ASSERT_NE(app.GetMainFrame()->GetPrintFrame(), nullptr);
    EXPECT_FALSE(app.GetMainFrame()->GetPrintFrame()->isVisible());
    EXPECT_EQ(app.GetMainFrame()->GetPrintFrame()->windowTitle(), QStringLiteral("Vantorix - [Report]"));
    app.ExitInstance();
    EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST(Startup, LoginRunsUnlessFreeLoginIsOneAndCancelLeavesNoWindow) {
    for (const int value : {0, 2, -1}) {
        shelltest::Home home;
        SetFreeLogin(home, value);
        home.ui.QueueDialog([](QDialog& d) { d.reject(); });
        CQelPsgApp app;
        ASSERT_TRUE(app.InitInstance());
        const auto dialogs = home.ui.CallsOf(platform::UiCall::Dialog);
        ASSERT_EQ(dialogs.size(), 1u) << value;
        EXPECT_EQ(dialogs[0].text, QStringLiteral("LoginDlg"));
        EXPECT_EQ(app.GetMainFrame(), nullptr);
        app.ExitInstance();
    }
}

TEST(Startup, LoginWithTheInitialPasswordFromTheSettingOpensTheProgram) {
    shelltest::Home home;
    SetFreeLogin(home, 0);
    IniProfileFile(home.ini()).WriteString(QStringLiteral("Globalset"), QStringLiteral("initialPassword"),
                                           QStringLiteral("246810"));
    home.ui.QueueDialog([](QDialog& d) {
        control<QLineEdit>(&d, LoginDlg::IDC_PASSWORD)->setText(QStringLiteral("246810"));
        control<QPushButton>(&d, platform::IDOK)->click();
    });
    CQelPsgApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(home.ui.MessageTexts().empty());
    app.ExitInstance();
}

TEST(Startup, MissingOrBrokenDatabaseShowsTheMessageAndStops) {
    for (const bool broken : {false, true}) {
        shelltest::Home home;
        SetFreeLogin(home, 1);
        QFile::remove(home.file(QStringLiteral("PSG.db")));
        if (broken) {
            QFile f(home.file(QStringLiteral("PSG.db")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        CQelPsgApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.GetMainFrame(), nullptr);
        const auto texts = home.ui.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        const QString lead = UiText(QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE34"));
        EXPECT_FALSE(lead.isEmpty());
        EXPECT_TRUE(texts[0].startsWith(lead));
        EXPECT_GT(texts[0].size(), lead.size()) << "the database's own error text follows";
        app.ExitInstance();
    }
}

TEST(MainFrame, PromptsAndTooltipsComeFromTheLanguageTexts) {
    shelltest::Home home;
    SetFreeLogin(home, 1);
    CQelPsgApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    QString text;
    EXPECT_TRUE(frame->GetMessageString(ID_SYS_CASEMANAGE, text));
    EXPECT_EQ(text, UiText(QStringLiteral("Menu"), QStringLiteral("ID_SYS_CASEMANAGE")));
    EXPECT_FALSE(frame->GetMessageString(ID_FILE_NEW, text));
    EXPECT_FALSE(frame->GetToolTipText(ID_APP_ABOUT, text));
    ASSERT_TRUE(frame->GetToolTipText(ID_GLOBAL_SET, text));
    EXPECT_EQ(text, UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_GLOBAL_SETTING_DLG")));
    CCaseRecord chosen = g_patientInfo;
    chosen.m_nOrderID = 3;
    SetPatientInfo(chosen);
    ASSERT_TRUE(frame->GetToolTipText(ID_GLOBAL_SET, text));
    EXPECT_EQ(text, UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_CURRENT_SET")));
    // The toolbar's buttons carry them.
    for (QAction* a : frame->ToolBar()->actions()) {
        EXPECT_FALSE(a->toolTip().isEmpty()) << a->data().toInt();
        EXPECT_FALSE(a->statusTip().isEmpty()) << a->data().toInt();
    }
    app.ExitInstance();
}

TEST(PrintFrame, ViewByModelWord) {
    EXPECT_EQ(CPrintFrame::ViewClassFor(QStringLiteral("tx41")), QStringLiteral("CTx41PrintView"));
    EXPECT_EQ(CPrintFrame::ViewClassFor(QStringLiteral("Psg")), QStringLiteral("CQel320PrintView"));
    EXPECT_EQ(CPrintFrame::ViewClassFor(QString()), QStringLiteral("CTx41PrintView"));
    EXPECT_EQ(CPrintFrame::ViewClassFor(QStringLiteral("QEL310")), QStringLiteral("CQelPrintView"));
    EXPECT_EQ(CPrintFrame::ViewClassFor(QStringLiteral("tx46")), QStringLiteral("CTX46PrintView"));
}
