#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QAbstractButton>
#include <cstdio>
#include <thread>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/mark_settings.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "cases/edf_to_raw_converter.h"
#include "controls/ui/mdi_frame_host.h"
#include "platform/ui/control_id.h"
#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "review/open_case_context.h"
#include "review/ui/wave_child_frame.h"
#include "review/ui/wave_parent_form.h"
#include "review/ui/wave_view.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

using platform::control;

namespace {

void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (QFileInfo(src).isDir()) {
            QDir().mkpath(dst);
        } else {
            QFile::copy(src, dst);
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

// The event type of a generator event in the shipped mark list.
int MarkOf(fixtures::EventType t) {
    switch (t) {
        case fixtures::EventType::ObstructiveApnea: return 10;
        case fixtures::EventType::CentralApnea: return 11;
        case fixtures::EventType::MixedApnea: return 12;
        case fixtures::EventType::Hypopnea: return 5;
        case fixtures::EventType::Desaturation: return 6;
        case fixtures::EventType::Snore: return 9;
        default: return 0;
    }
}

// One case of each model for all tests, in a program folder with the shipped
// settings: the generator's recording, its channels split into the channel
// files as processing leaves them, and the night's true events in
// res/all.evt (so the strips can be checked against known times).
class ReviewCases {
public:
    static ReviewCases& Get() {
        static ReviewCases cases;
        return cases;
    }
    // The case folder of a model word, empty when it could not be made.
    QString Folder(const QString& model) {
        if (!m_folders.contains(model)) m_folders.insert(model, Make(model));
        return m_folders.value(model);
    }
    QString Home() const { return m_dir.file(QStringLiteral("home")); }
    QString Log() const { return m_log; }

private:
    ReviewCases() { CopyTree(vtest::SourceHome(), Home()); }

    QString Make(const QString& model) {
        fixtures::NightPlan plan;
        plan.model = model;
        plan.kind = model == QLatin1String("PSG") ? fixtures::SourceKind::Dt : fixtures::SourceKind::Bin;
        plan.hours = 0.25;
        plan.seed = 5;
        plan.eventsPerHour = 30;
        if (model == QLatin1String("QEL310")) {
            // The recorder's six signals and the snore channel its import adds.
            plan.layout = fixtures::DefaultLayout(model, plan.kind);
            for (fixtures::ChannelPlan c : fixtures::DefaultLayout(QStringLiteral("PSG"), fixtures::SourceKind::Dt)) {
                if (c.kind != fixtures::SignalKind::Snore) continue;
                c.rate = 200;
                plan.layout.push_back(c);
            }
        }
        const fixtures::Night night = fixtures::Generate(plan);
        const QString folder = Home() + QStringLiteral("/Case/%1/").arg(m_folders.size() + 1);
        for (const char* sub : {"raw", "flt", "res"}) QDir().mkpath(folder + QLatin1String(sub));
        QString error;
        if (!fixtures::WriteDt(night, folder + QStringLiteral("GET_WAVE.dt"), &error)) {
            m_log += error + QLatin1Char('\n');
            return QString();
        }
        CEdfToRawConverter converter;
        if (converter.Convert(folder + QStringLiteral("GET_WAVE.dt"), folder + QStringLiteral("flt"),
                              QStringLiteral("flt")) != 1) {
            m_log += QStringLiteral("%1: the recording could not be split\n").arg(model);
            return QString();
        }
        MarkSettings marks;
        marks.Load(Home() + QStringLiteral("/config/sysconfig.xml"));
        EventStore store;
        store.SyncTypes(marks);
        for (const fixtures::Event& e : night.events) {
            if (const int mark = MarkOf(e.type))
                store.AddAnalysisEvent({mark, 1, static_cast<int32_t>(e.beginMs), static_cast<int32_t>(e.endMs), e.value});
        }
        if (!store.Save(folder + QStringLiteral("res/all.evt"))) {
            m_log += QStringLiteral("%1: the events could not be saved\n").arg(model);
            return QString();
        }
        m_nights.insert(model, night);
        return QDir(folder).absolutePath();
    }

public:
    const fixtures::Night& NightOf(const QString& model) { return m_nights[model]; }

private:
    vtest::TempDir m_dir;
    QMap<QString, QString> m_folders;
    QMap<QString, fixtures::Night> m_nights;
    QString m_log;
};

class TestHost : public CMDIFrameHost {
public:
    QAction* MakeCommandAction(int id, const QString& text, QObject* parent) override {
        auto* a = new QAction(text, parent);
        a->setData(id);
        return a;
    }
    void InstallMenu(CMDIChildFrame*) override {}
    void SetToolbarButtons(const QList<QPair<int, int>>&) override {}
};

class RecordingTip : public IWaveToolTip {
public:
    explicit RecordingTip(QString* last) : m_last(last) {}
    void Show(QWidget*, const QString& text, const QRect&, const QPoint&) override { *m_last = text; }
    void Hide() override { m_last->clear(); }

private:
    QString* m_last;
};

// The process-wide state of one opened case, put back afterwards.
class CaseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hadHome = qEnvironmentVariableIsSet("VANTORIX_HOME");
        m_oldHome = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", ReviewCases::Get().Home().toUtf8());
    }
    void TearDown() override {
        frame.reset();
        Close();
        ResetPatientInfo();
        g_strProject.clear();
        g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
        if (m_hadHome) {
            qputenv("VANTORIX_HOME", m_oldHome);
        } else {
            qunsetenv("VANTORIX_HOME");
        }
    }
    void Close() {
        g_openCaseContext.Reset();
        g_eventStore.Clear(0);
        g_eventStore.SetMarkSettings(nullptr);
        DeleteSettingsSet();
    }
    // Opens the case of the model in a case window, as the program does.
    bool Open(const QString& model) {
        const QString folder = ReviewCases::Get().Folder(model);
        if (folder.isEmpty()) {
            ADD_FAILURE() << "no " << model.toStdString() << " case:\n" << ReviewCases::Get().Log().toStdString();
            return false;
        }
        g_strProject.clear();
        const QString global = ReviewCases::Get().Home() + QStringLiteral("/config/sysconfig.xml");
        LoadLanguageChoice(global);
        CSettingsSet* settings = SetupSettingsSet(global);
        LoadEventMarkCodes();
        g_editHistory.SetEventStore(&g_eventStore);
        g_eventStore.SetEditHistory(&g_editHistory);
        g_eventStore.SetMarkSettings(&settings->m_MarkSettings);
        const fixtures::Night& night = ReviewCases::Get().NightOf(model);
        OpenCaseRequest request;
        request.caseFolder = folder + QLatin1Char('/');
        request.recordStart = night.start;
        request.recordEnd = night.start.addSecs(night.seconds);
        OpenCaseHooks hooks;
        hooks.process = [](const QString&) { return kCaseProcessCancelled; };  // the cases have their events
        const OpenCaseResult r = g_openCaseContext.Open(request, hooks);
        if (!r.Opened()) {
            ADD_FAILURE() << model.toStdString() << " did not open: step " << static_cast<int>(r.status) << " "
                          << r.channel.toStdString() << " " << r.file.toStdString();
            return false;
        }
        caseFolder = request.caseFolder;
        g_patientInfo.m_nOrderID = QDir(folder).dirName().toInt();
        g_patientInfo.m_strName = QStringLiteral("TEST PATIENT");
        g_patientInfo.m_tRecordStart = request.recordStart;
        g_patientInfo.m_tRecordEnd = request.recordEnd;
        frame = std::make_unique<CWaveChildFrame>(&host);
        if (!frame->OnCreate()) return false;
        frame->GetActiveView()->OnInitialUpdate();
        frame->resize(1400, 860);
        frame->show();
        QCoreApplication::processEvents();
        return true;
    }
    CWaveView* View() const { return frame->Form()->WaveView(); }

    TestHost host;
    QString caseFolder;
    std::unique_ptr<CWaveChildFrame> frame;
    bool m_hadHome = false;
    QByteArray m_oldHome;
};

QStringList StripNames(CWaveView* view) {
    QStringList names;
    for (int i = 0; i < view->Strips().Count(); ++i) names << view->Strips().Strip(i).name;
    return names;
}

}  // namespace

// Every model's case opens with a strip per recorded channel, in
// display-style order.
TEST_F(CaseWindowTest, EveryModelsCaseShowsItsChannels) {
    struct Case {
        const char* model;
        QStringList strips;
    };
    const Case cases[] = {
        {"QEL320", {"Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Snore", "ECG", "Pleth"}},
        {"TX41", {"Flow", "SpO2", "Pulse", "Pos"}},
        // Seven signals open as TX46 (the signal-count rule), whose channel
        // list names them by their aliases.
        {"QEL310", {"Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Snore"}},
        {"PSG", {"Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Snore", "ECG", "EOG", "EMG", "Pleth"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(QLatin1String(c.model)));
        EXPECT_EQ(StripNames(View()).join(' ').toStdString(), c.strips.join(' ').toStdString()) << c.model;
        EXPECT_EQ(View()->RecordMs(), 900000) << c.model;
        for (int i = 0; i < View()->Strips().Count(); ++i) EXPECT_GT(View()->Strips().Strip(i).count, 0);
        frame.reset();
        Close();
    }
}

TEST_F(CaseWindowTest, ScreenTimeScrollingAndPaging) {
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    CWaveView* view = View();
    auto* combo = control<QComboBox>(frame.get(), CWaveParentForm::IDC_SCREEN_TIME);
    auto* scroll = control<QScrollBar>(frame.get(), CWaveParentForm::IDC_SCROLL);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(scroll, nullptr);
    // A case opens on the default screen time (the stored index was -1).
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_EQ(combo->currentText(), QStringLiteral("2 min"));
    EXPECT_EQ(view->Length(), 120000);
    EXPECT_EQ(scroll->maximum(), 900 - 120);
    EXPECT_EQ(scroll->pageStep(), 120);

    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->Begin(), 120000);
    EXPECT_EQ(scroll->value(), 120);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->Begin(), 132000);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->Begin(), 780000);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->Begin(), 780000) << "the last screen ends at the recording's end";
    scroll->setValue(300);
    EXPECT_EQ(view->Begin(), 300000);
    QTest::mouseClick(control<QAbstractButton>(frame.get(), CWaveParentForm::IDC_PAGE_BACK), Qt::LeftButton);
    EXPECT_EQ(view->Begin(), 180000);

    // 30 s keeps the middle of the window where it was.
    combo->setCurrentIndex(2);
    EXPECT_EQ(view->Length(), 30000);
    EXPECT_EQ(view->Begin(), 225000);
    EXPECT_EQ(g_pSettingsSet->m_ShowChanStyle.m_nScreenTimeIndex, 2);
    EXPECT_EQ(scroll->maximum(), 870);
    combo->setCurrentIndex(combo->count() - 1);
    EXPECT_EQ(view->Length(), 900000);
    EXPECT_EQ(view->Begin(), 0);

    QWheelEvent wheel(QPointF(600, 100), view->mapToGlobal(QPointF(600, 100)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    combo->setCurrentIndex(2);
    const int64_t before = view->Begin();
    QCoreApplication::sendEvent(view, &wheel);
    EXPECT_EQ(view->Begin(), before + 3000);
}

TEST_F(CaseWindowTest, ZoomAndShiftActOnTheChosenChannel) {
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    CWaveView* view = View();
    const QRect thorax = view->Strips().LastLayout().strips[1].plot;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, thorax.center());
    EXPECT_EQ(view->CurrentStrip(), 1);
    QTest::mouseClick(control<QAbstractButton>(frame.get(), CWaveParentForm::IDC_ZOOM_IN), Qt::LeftButton);
    double dmin = 0, dmax = 0;
    g_pSettingsSet->m_ShowChanStyle.GetDispRange(dmin, dmax, 2);
    EXPECT_DOUBLE_EQ(dmin, -500);
    EXPECT_DOUBLE_EQ(dmax, 500);
    QTest::mouseClick(control<QAbstractButton>(frame.get(), CWaveParentForm::IDC_SHIFT_UP), Qt::LeftButton);
    g_pSettingsSet->m_ShowChanStyle.GetDispRange(dmin, dmax, 2);
    EXPECT_DOUBLE_EQ(dmin, -600) << "the wave moves up: the range moves down";
    g_pSettingsSet->m_ShowChanStyle.GetDispRange(dmin, dmax, 1);
    EXPECT_DOUBLE_EQ(dmax, 1000) << "Flow is untouched";
    QTest::mouseClick(control<QAbstractButton>(frame.get(), CWaveParentForm::IDC_RESET_CHANNEL), Qt::LeftButton);
    g_pSettingsSet->m_ShowChanStyle.GetDispRange(dmin, dmax, 2);
    EXPECT_DOUBLE_EQ(dmax, 1000);
}

TEST_F(CaseWindowTest, ThePointerShowsValueAndTime) {
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    CWaveView* view = View();
    QString tip;
    view->SetToolTip(std::make_unique<RecordingTip>(&tip));
    const QRect spo2 = view->Strips().LastLayout().strips[3].plot;
    QMouseEvent move(QEvent::MouseMove, QPointF(spo2.left() + 10, spo2.center().y()),
                     view->mapToGlobal(QPointF(spo2.left() + 10, spo2.center().y())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("SpO2: "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" % at 22:30:"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QLatin1Char('.'))) << "whole percent";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_TRUE(tip.isEmpty());
}

// After reprocessing the strips show the new channel files, not the old mapping.
TEST_F(CaseWindowTest, RefreshPanesShowsNewChannelFiles) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    const int spo2 = static_cast<int>(StripNames(View()).indexOf(QStringLiteral("SpO2")));
    ASSERT_GE(spo2, 0);
    const QString path = caseFolder + QStringLiteral("flt/SpO2.flt");
    const qint64 samples = QFileInfo(path).size() / 2;
    {
        QFile f(caseFolder + QStringLiteral("flt/SpO2.new"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<int16_t> v(static_cast<size_t>(samples), 71);
        f.write(reinterpret_cast<const char*>(v.data()), samples * 2);
    }
    const QByteArray old = QFile::encodeName(caseFolder + QStringLiteral("flt/SpO2.new"));
    ASSERT_EQ(std::rename(old.constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_NE(View()->Strips().Strip(spo2).samples[0], 71);
    frame->RefreshPanes();
    EXPECT_EQ(View()->Strips().Strip(spo2).samples[0], 71);
    EXPECT_EQ(View()->Strips().Strip(spo2).samples[samples - 1], 71);
}

int EventCount(const std::vector<EventTypeRecord>& types) {
    int n = 0;
    for (const EventTypeRecord& t : types) n += static_cast<int>(t.events.size());
    return n;
}

// An edit redraws the strips at once; what a processing worker adds is not
// read while it works, only when the panes are refreshed after it.
TEST_F(CaseWindowTest, EditsRedrawAndTheWorkersEventsWaitForTheRefresh) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    const int before = EventCount(View()->Strips().Events());
    ASSERT_EQ(before, EventCount(g_eventStore.GetTypeRecords()));
    ASSERT_TRUE(g_eventStore.AddEvent({4, 0, 1000, 12000, 0}));
    EXPECT_EQ(EventCount(View()->Strips().Events()), before + 1);
    std::thread worker([]() { g_eventStore.AddAnalysisEvent({4, 1, 20000, 30000, 0}); });
    worker.join();
    EXPECT_EQ(EventCount(View()->Strips().Events()), before + 1);
    frame->RefreshPanes();
    EXPECT_EQ(EventCount(View()->Strips().Events()), before + 2);
}

// A settings set made anew while the window is open (a reload of the whole
// set) is taken up at the next paint, not read through old pointers.
TEST_F(CaseWindowTest, ANewSettingsSetIsTakenUpBeforeDrawing) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    const QString config = g_strConfigPath;
    SetupSettingsSet(config);
    g_eventStore.SetMarkSettings(&g_pSettingsSet->m_MarkSettings);
    const QImage shot = frame->grab().toImage();  // paints the strips
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(StripNames(View()).join(' ').toStdString(), "Flow SpO2 Pulse Pos");
}

// Pictures of the case window for a person to look at, in both languages;
// kept under the build folder.
TEST_F(CaseWindowTest, ScreenshotsInEnglishAndChinese) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const char* language : {"English", "Chinese"}) {
        ASSERT_TRUE(Open(QStringLiteral("QEL320")));
        g_strLanguage = g_strAppliedLanguage = QLatin1String(language);
        g_pSettingsSet->m_LanguageTexts.m_strLanguage = g_strLanguage;
        g_pSettingsSet->m_LanguageTexts.Load();
        frame->SetMenuTexts();
        frame->UpdateCaptionText();
        View()->SetBegin(60000);
        QCoreApplication::processEvents();
        const QImage shot = frame->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString name = folder + QStringLiteral("/case_window_strips_%1.png").arg(QString::fromLatin1(language).toLower());
        EXPECT_TRUE(shot.save(name));
        auto* combo = control<QComboBox>(frame.get(), CWaveParentForm::IDC_SCREEN_TIME);
        EXPECT_EQ(combo->currentText(), QLatin1String(language) == QLatin1String("Chinese") ? QStringLiteral("2 分钟")
                                                                                           : QStringLiteral("2 min"));
        frame.reset();
        Close();
    }
}
