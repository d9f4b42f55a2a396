#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/ini_profile_file.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "controls/ui/lang_inter_form_view.h"
#include "controls/ui/ui_text.h"
#include "tests/shell/shell_test_home.h"

namespace {

std::vector<int> ToolbarCommands(CMainFrame* frame) {
    std::vector<int> ids;
    for (QAction* a : frame->ToolBar()->actions()) ids.push_back(a->data().toInt());
    return ids;
}

QAction* MenuItem(CMainFrame* frame, int id) {
    for (QAction* top : frame->menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->data().toInt() == id) return a;
        }
    }
    return nullptr;
}

struct StartApp {
    StartApp() {
        IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
        app.InitInstance();
    }
    ~StartApp() { app.ExitInstance(); }
    shelltest::Home home;
    CQelPsgApp app;
};

// The start frame made anew with a model word in place (as a language refresh
// or a new frame sees it; the start screen itself clears the word).
CChildFrame* NewStartFrame(CMainFrame* main, const QString& project) {
    auto* frame = new CChildFrame(main);
    main->MdiArea()->addSubWindow(frame);
    SetProjectWord(project);
    frame->OnCreate();
    return frame;
}

}  // namespace

TEST(ChildFrame, ToolbarAndMenuFollowTheModelWord) {
    StartApp s;
    CMainFrame* main = s.app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    for (QMdiSubWindow* w : main->MdiArea()->subWindowList()) {
        main->MdiArea()->removeSubWindow(w);
        delete w;
    }
    struct Case {
        const char* project;
        std::vector<int> toolbar;
        bool hasInit;
        bool hasCalibrate;
    };
    const std::vector<int> four = {ID_FILE_IMPORT_DATA, ID_SYS_CASEMANAGE, ID_GLOBAL_SET, ID_APP_HELP};
    const std::vector<int> five = {ID_INIT_SD, ID_FILE_IMPORT_DATA, ID_SYS_CASEMANAGE, ID_GLOBAL_SET, ID_APP_HELP};
    const Case cases[] = {
        {"QEL310", five, true, true}, {"qel310", five, true, true}, {"QEL320", four, false, true},
        // The start screen (no model word) offers both: any recorder may be attached there.
        {"", four, true, true},       {"TX41", four, false, false},  {"PSG", four, false, false},
    };
    for (const Case& c : cases) {
        CChildFrame* frame = NewStartFrame(main, QLatin1String(c.project));
        EXPECT_EQ(ToolbarCommands(main), c.toolbar) << c.project;
        EXPECT_EQ(MenuItem(main, ID_INIT_SD) != nullptr, c.hasInit) << c.project;
        QAction* calibrate = MenuItem(main, ID_CALIBRATE_POSITION);
        EXPECT_EQ(calibrate != nullptr, c.hasCalibrate) << c.project;
        if (c.hasInit) {
            EXPECT_EQ(MenuItem(main, ID_INIT_SD)->text(), UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_INIT_SD")));
        }
        if (calibrate && QString(QLatin1String(c.project)).compare(QLatin1String("QEL320"), Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(calibrate->text(), UiText(QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE_68843")));
        }
        EXPECT_EQ(MenuItem(main, ID_SYS_CASEMANAGE)->text(),
                  UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_CASEMAGE_DIALOG")));
        main->MdiArea()->removeSubWindow(frame);
        delete frame;
    }
}

TEST(ChildFrame, ViewWithoutOwnTextsKeepsThemAndReportsTrue) {
    CLangInterFormView view;
    EXPECT_EQ(view.GetTemplateId(), CLangInterFormView::IDD_EMPTY_FORM);
    EXPECT_TRUE(view.ApplyLanguageTexts());
}

TEST(ChildFrame, StartScreenClearsTheModelWord) {
    StartApp s;
    SetProjectWord(QStringLiteral("QEL310"));
    s.app.OpenStartDocument(1);
    EXPECT_TRUE(g_strProject.isEmpty());
    EXPECT_EQ(ToolbarCommands(s.app.GetMainFrame()).size(), 4u);
    EXPECT_EQ(s.app.GetMainFrame()->MdiArea()->subWindowList().size(), 1);
}
