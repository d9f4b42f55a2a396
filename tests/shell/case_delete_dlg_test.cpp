#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

#include "app/app_globals.h"
#include "cases/ui/case_delete_dlg.h"
#include "controls/ui/percent_bar.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "tests/shell/shell_test_case.h"
#include "tests/shell/shell_test_home.h"

using platform::control;

namespace {

// A processing that builds the three folders and then works until it is
// cancelled; after the cancel it still writes into flt for a while.
struct SlowProcessing {
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    CaseProcessing Make() {
        CaseProcessing p;
        p.process = [this](const QString& folder, std::atomic<int>* cancel) {
            for (const char* sub : {"flt", "raw", "res"}) QDir().mkpath(folder + QLatin1String(sub));
            started = true;
            while (*cancel == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QFile late(folder + QStringLiteral("flt/late.flt"));
            if (late.open(QIODevice::WriteOnly)) late.write("x");
            stopped = true;
            return 0;
        };
        return p;
    }
};

struct CaseFolder {
    CaseFolder() {
        SetCaseFolder(dir.path() + QStringLiteral("/7/"));
        QDir().mkpath(g_strCaseFolder);
        QFile rec(g_strCaseFolder + QStringLiteral("GET_WAVE.dt"));
        rec.open(QIODevice::WriteOnly);
        rec.write("recording");
    }
    bool Has(const char* sub) const { return QDir(g_strCaseFolder + QLatin1String(sub)).exists(); }
    vtest::TempDir dir;
};

void ClickCancelOnceStarted(platform::ScriptedUi& ui, SlowProcessing& slow) {
    ui.QueueDialog([&slow](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitFor([&]() { return slow.started.load(); }, 5000));
        control<QPushButton>(&d, CCaseDeleteDlg::IDC_CANCEL)->click();
    });
}

}  // namespace

TEST(CaseDeleteDlg, FinishedProcessingEndsWithOk) {
    shelltest::Home home;
    CaseFolder folder;
    std::atomic<int> runs{0};
    CaseProcessing p;
    p.process = [&](const QString&, std::atomic<int>*) {
        ++runs;
        return 0;
    };
    p.progress = []() { return 42; };
    p.step = []() { return QStringLiteral("Filtering"); };
    shelltest::ProcessingScope scope(p);
    CCaseDeleteDlg dlg;
    EXPECT_EQ(dlg.ProgressBar()->GetPos(), 0);
    EXPECT_EQ(control<QPushButton>(&dlg, CCaseDeleteDlg::IDC_CANCEL)->text(),
              UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_IDCANCEL")));
    EXPECT_EQ(platform::Ui().ExecDialog(dlg), QDialog::Accepted);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(home.ui.TimedOutDialogs(), 0);
}

// On the start screen (last document 1) a cancel removes flt, raw and res,
// also what the worker wrote after the cancel; in the case window (2) nothing.
TEST(CaseDeleteDlg, CancelRemovesTheFoldersOnlyOnTheStartScreenAndOnlyAfterTheWorkerStopped) {
    for (const int lastTemplate : {1, 2}) {
        shelltest::Home home;
        CaseFolder folder;
        SetLastTemplate(lastTemplate);
        SlowProcessing slow;
        shelltest::ProcessingScope scope(slow.Make());
        CCaseDeleteDlg dlg;
        ClickCancelOnceStarted(home.ui, slow);
        EXPECT_EQ(platform::Ui().ExecDialog(dlg), QDialog::Rejected);
        EXPECT_TRUE(slow.stopped.load());
        EXPECT_EQ(g_nCancelProcess.load(), 1);
        // The start screen comes back through the caller, not from the dialog.
        EXPECT_EQ(dlg.ReopenStartScreen(), lastTemplate == 1);
        const bool kept = lastTemplate == 2;
        for (const char* sub : {"flt", "raw", "res"}) EXPECT_EQ(folder.Has(sub), kept) << lastTemplate << sub;
        EXPECT_EQ(QFile::exists(g_strCaseFolder + QStringLiteral("flt/late.flt")), kept);
        EXPECT_TRUE(QFile::exists(g_strCaseFolder + QStringLiteral("GET_WAVE.dt")));
    }
}

TEST(CaseDeleteDlg, CancelBeforeTheWorkerStartedRemovesTheFoldersAtOnce) {
    shelltest::Home home;
    CaseFolder folder;
    SetLastTemplate(1);
    for (const char* sub : {"flt", "raw", "res"}) QDir().mkpath(g_strCaseFolder + QLatin1String(sub));
    // Links inside the folders (and one in place of raw) point at files the
    // clean-up must leave alone.
    vtest::TempDir outside;
    QDir().mkpath(outside.path() + "/keep");
    QFile keep(outside.path() + "/keep/precious.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    ASSERT_TRUE(QFile::link(outside.path() + "/keep", g_strCaseFolder + "flt/linked"));
    ASSERT_TRUE(QFile::link(outside.path() + "/keep/precious.txt", g_strCaseFolder + "res/linked.evt"));
    ASSERT_TRUE(QDir(g_strCaseFolder).rmdir("raw"));
    ASSERT_TRUE(QFile::link(outside.path() + "/keep", g_strCaseFolder + "raw"));
    std::atomic<int> runs{0};
    CaseProcessing p;
    p.process = [&](const QString&, std::atomic<int>*) {
        ++runs;
        return 0;
    };
    shelltest::ProcessingScope scope(p);
    CCaseDeleteDlg dlg;
    home.ui.QueueDialog([](QDialog& d) { d.reject(); });
    EXPECT_EQ(platform::Ui().ExecDialog(dlg), QDialog::Rejected);
    EXPECT_FALSE(dlg.WorkerStarted());
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(folder.Has("flt"));
    EXPECT_FALSE(folder.Has("res"));
    EXPECT_FALSE(QFileInfo(g_strCaseFolder + "raw").exists() || QFileInfo(g_strCaseFolder + "raw").isSymLink());
    EXPECT_TRUE(QFile::exists(outside.path() + "/keep/precious.txt"));
}

// A cancel given the moment the worker was started must reach the processing,
// not be wiped by the worker's own start.
TEST(CaseDeleteDlg, CancelRightAfterTheWorkerStartedReachesTheProcessing) {
    shelltest::Home home;
    CaseFolder folder;
    SetLastTemplate(2);
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> sawCancel{false};
        CaseProcessing p;
        p.process = [&](const QString&, std::atomic<int>* cancel) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (*cancel == 0 && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawCancel = *cancel != 0;
            return 0;
        };
        shelltest::ProcessingScope scope(p);
        CCaseDeleteDlg dlg;
        home.ui.QueueDialog([&dlg](QDialog& d) {
            while (!dlg.WorkerStarted()) QCoreApplication::processEvents();
            control<QPushButton>(&d, CCaseDeleteDlg::IDC_CANCEL)->click();
        });
        EXPECT_EQ(platform::Ui().ExecDialog(dlg), QDialog::Rejected);
        EXPECT_TRUE(sawCancel.load()) << round;
    }
    EXPECT_EQ(home.ui.TimedOutDialogs(), 0);
}

TEST(PercentBar, TextIsTheShareOfTheRange) {
    CPercentBar bar;
    bar.SetRange(0, 100);
    bar.SetPos(37);
    EXPECT_EQ(bar.PercentText(), QStringLiteral("37%"));
    bar.SetRange(50, 150);
    bar.SetPos(100);
    EXPECT_EQ(bar.PercentText(), QStringLiteral("50%"));
    bar.SetRange(10, 10);
    EXPECT_TRUE(bar.PercentText().isEmpty());
}
