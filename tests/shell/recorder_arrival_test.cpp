// A recorder plugged in while the start screen shows: its clock is set on the
// detection's thread, and the import is offered on the interface thread.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "app/ini_profile_file.h"
#include "shell/logo_form_view.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "tests/shell/shell_test_home.h"
#include "tests/cases/fake_hid_recorder.h"

namespace {

HidLinkOptions Link(vtest::FakeTransport* t, int pauseMs) {
    HidLinkOptions o;
    o.transport = t;
    o.timing.sleepMs = [pauseMs](int) {
        if (pauseMs > 0) QThread::msleep(static_cast<unsigned long>(pauseMs));
    };
    o.readTimeoutMs = 1;
    return o;
}

// Notes the thread the file request of the import comes on.
class ThreadNotingUi : public platform::ScriptedUi {
public:
    QString GetOpenFileName(QWidget* parent, const platform::FileDialogRequest& request) override {
        onInterfaceThread = QThread::currentThread() == qApp->thread();
        return platform::ScriptedUi::GetOpenFileName(parent, request);
    }
    bool onInterfaceThread = false;
};

}  // namespace

TEST(RecorderArrival, SetsTheClockAndOffersTheImportOnTheInterfaceThread) {
    shelltest::Home home;
    IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
    vtest::FakeRecorder rec;
    rec.Standard();
    vtest::FakeTransport transport;
    transport.recorder = &rec;
    CQelPsgApp::SetRecorderLinkOptions(Link(&transport, 0));
    CLogoFormView::EnableDeviceDetection(true);
    ThreadNotingUi ui;
    platform::ScopedUiService scope(&ui);
    CQelPsgApp app;
    ASSERT_TRUE(app.InitInstance());
    // The interface keeps processing events while the pass runs; the import's
    // file request comes through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.CallsOf(platform::UiCall::OpenFile).empty(); }, 10000));
    EXPECT_TRUE(ui.onInterfaceThread);
    EXPECT_GE(rec.Commands().size(), 2u);  // the clock report and the mode report went out
    app.ExitInstance();
    CQelPsgApp::SetRecorderLinkOptions(HidLinkOptions());
    CLogoFormView::EnableDeviceDetection(false);
}

TEST(RecorderArrival, ClosingTheStartScreenDuringAPassReturnsAtOnce) {
    shelltest::Home home;
    IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
    vtest::FakeRecorder rec;
    rec.Standard();
    vtest::FakeTransport transport;
    transport.recorder = &rec;
    // Each pause of the exchange takes 1 s: a pass lasts well over 3 s, so
    // waiting for it would show against the bound below even on a loaded
    // machine, where building the start view alone can take most of a second.
    CQelPsgApp::SetRecorderLinkOptions(Link(&transport, 1000));
    CLogoFormView::EnableDeviceDetection(true);
    CQelPsgApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetRecorderDetection(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.GetRecorderDetection()->IsBusy(); }, 5000));
    QElapsedTimer t;
    t.start();
    app.OpenStartDocument(1);  // the start view is replaced while the pass runs
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_TRUE(app.GetRecorderDetection()->IsBusy()) << "the pass goes on, owned by the application";
    app.ExitInstance();
    CQelPsgApp::SetRecorderLinkOptions(HidLinkOptions());
    CLogoFormView::EnableDeviceDetection(false);
}
