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
#include "platform/ui/scripted_ui.h"
#include "controls/ui/ui_text.h"
#include "app/command_ids.h"
#include "review/event_editing.h"
#include "review/ui/event_list_form.h"
#include <QTableWidget>
#include <QTreeWidget>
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
        uiScope = std::make_unique<platform::ScopedUiService>(&ui);
    }
    void TearDown() override {
        // The shared cases keep their events: edits of a test are discarded.
        if (frame && frame->HasUnsavedEdits()) {
            ui.QueueAnswer(platform::IDNO);
            frame->ConfirmClose();
        }
        frame.reset();
        uiScope.reset();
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

    platform::ScriptedUi ui;
    std::unique_ptr<platform::ScopedUiService> uiScope;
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

namespace {

void SendMouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A left-button drag from one point to another, with a move on the way.
void Drag(QWidget* w, const QPoint& from, const QPoint& to) {
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The time under x of the view's plot column, and back (as the view maps them).
int64_t MsAt(CWaveView* v, int x) {
    const QRect c = v->Strips().LastLayout().plotColumn;
    return v->Begin() + (static_cast<int64_t>(x - c.left()) * v->Length()) / c.width();
}
int XAt(CWaveView* v, int64_t ms) {
    const QRect c = v->Strips().LastLayout().plotColumn;
    return c.left() + static_cast<int>(((ms - v->Begin()) * c.width()) / v->Length());
}

std::vector<EventRecord> UserEvents(int type) {
    std::vector<EventRecord> out;
    if (const EventTypeRecord* t = g_eventStore.FindType(type)) {
        for (const EventRecord& e : t->events)
            if (e.Flag == 0) out.push_back(e);
    }
    return out;
}

void ChooseMark(CWaveChildFrame* frame, int markId) {
    auto* combo = control<QComboBox>(frame, CWaveParentForm::IDC_MARK_TYPE);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findData(markId);
    ASSERT_GT(index, 0) << markId;
    combo->setCurrentIndex(index);
}

// Rows of the event list that a user made.
int UserRows(CEventListForm* list) {
    int n = 0;
    for (const CEventListForm::Row& r : list->Rows()) n += r.event.Flag == 0 ? 1 : 0;
    return n;
}

}  // namespace

// A mark dragged right to left on the Flow strip becomes one user event from
// the smaller to the larger time; it shows in the list, the Delete key removes
// it, and undo and redo replay each as one step.
TEST_F(CaseWindowTest, MarkOnFlowListDeleteUndoRedo) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    CWaveView* view = View();
    ASSERT_EQ(view->Strips().Strip(0).name, QStringLiteral("Flow"));
    ChooseMark(frame.get(), 5);  // Hypopnea
    frame->OnCommand(ID_EVENTLIST_VIEW);
    CEventListForm* list = frame->Form()->EventList();
    ASSERT_TRUE(list->isVisible());
    QTRY_VERIFY(list->Filled());
    const int rowsBefore = static_cast<int>(list->Rows().size());
    ASSERT_GT(rowsBefore, 0);

    const QRect plot = view->Strips().LastLayout().strips[0].plot;
    const QPoint from(plot.left() + plot.width() * 6 / 10, plot.center().y());
    const QPoint to(plot.left() + plot.width() * 3 / 10, plot.center().y());
    Drag(view, from, to);
    std::vector<EventRecord> made = UserEvents(5);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Begin, MsAt(view, to.x()));
    EXPECT_EQ(made[0].End, MsAt(view, from.x()));
    EXPECT_EQ(g_openCaseContext.History().GetUndoCount(), 1);
    EXPECT_TRUE(frame->HasUnsavedEdits());
    ASSERT_EQ(view->Selection().size(), 1u);
    EXPECT_EQ(view->Selection()[0], made[0]);
    QTRY_VERIFY(list->Filled() && static_cast<int>(list->Rows().size()) == rowsBefore + 1);
    EXPECT_EQ(UserRows(list), 1);
    for (const CEventListForm::Row& r : list->Rows()) {
        if (r.event.Flag != 0) continue;
        EXPECT_EQ(r.source, QStringLiteral("User"));
        EXPECT_EQ(r.duration, QString::number((made[0].End - made[0].Begin) / 1000.0, 'f', 1) + QStringLiteral(" s"));
    }

    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(UserEvents(5).empty());
    EXPECT_TRUE(view->Selection().empty());
    QTRY_VERIFY(list->Filled() && UserRows(list) == 0);
    EXPECT_EQ(g_openCaseContext.History().GetUndoCount(), 2);

    frame->OnCommand(ID_UNDO);  // the delete
    EXPECT_EQ(UserEvents(5), made);
    frame->OnCommand(ID_UNDO);  // the mark
    EXPECT_TRUE(UserEvents(5).empty());
    EXPECT_FALSE(g_openCaseContext.History().CanUndo());
    frame->OnCommand(ID_REDO);
    EXPECT_EQ(UserEvents(5), made);
    EXPECT_TRUE(g_openCaseContext.History().CanRedo());
    QTRY_VERIFY(list->Filled() && UserRows(list) == 1);
    // A click beside every event selects nothing; a click on one selects it.
    SendMouse(view, QEvent::MouseButtonPress, QPoint(plot.left() + 2, plot.top() + 2), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, QPoint(plot.left() + 2, plot.top() + 2), Qt::NoButton);
    const QPoint inside((XAt(view, made[0].Begin) + XAt(view, made[0].End)) / 2, plot.center().y());
    SendMouse(view, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    ASSERT_FALSE(view->Selection().empty());
}

// SleepBegin marks every strip; a drag that leaves the plot is kept inside
// the recording; without a mark type a drag makes nothing.
TEST_F(CaseWindowTest, GlobalMarkStaysInsideTheRecording) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    CWaveView* view = View();
    view->SetBegin(0);
    const int last = view->Strips().Count() - 1;
    const QRect plot = view->Strips().LastLayout().strips[static_cast<size_t>(last)].plot;
    const QPoint from(plot.left() + plot.width() / 4, plot.center().y());
    Drag(view, from, QPoint(plot.left() - 60, plot.center().y()));
    EXPECT_TRUE(UserEvents(g_EventMarkCodes.SleepBegin).empty());

    ChooseMark(frame.get(), g_EventMarkCodes.SleepBegin);
    Drag(view, from, QPoint(plot.left() - 60, plot.center().y()));
    const std::vector<EventRecord> made = UserEvents(g_EventMarkCodes.SleepBegin);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Begin, 0);
    EXPECT_EQ(made[0].End, MsAt(view, from.x()));
    for (int i = 0; i < view->Strips().Count(); ++i) {
        const review::EventAt at =
            review::FindEventAt(view->Strips().Events(), view->Strips().Strip(i).id, made[0].End / 2, 1);
        EXPECT_EQ(at.typeId, g_EventMarkCodes.SleepBegin) << view->Strips().Strip(i).name.toStdString();
    }
    // At the end of the recording.
    view->SetBegin(view->RecordMs());
    const QPoint late(plot.right() - 20, plot.center().y());
    Drag(view, late, QPoint(plot.right() + 80, plot.center().y()));
    const std::vector<EventRecord> both = UserEvents(g_EventMarkCodes.SleepBegin);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].End, view->RecordMs());
}

// Dragging an edge moves it, as one undo step however many moves it took; an
// edge dragged past the other one turns into it (begin stays before end).
TEST_F(CaseWindowTest, DraggingAnEdgeMovesItAsOneStep) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    CWaveView* view = View();
    view->SetBegin(0);
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 30000, 50000, 0}));
    const int steps = g_openCaseContext.History().GetUndoCount();
    const int y = view->Strips().LastLayout().strips[0].plot.center().y();
    Drag(view, QPoint(XAt(view, 50000), y), QPoint(XAt(view, 80000), y));
    std::vector<EventRecord> now = UserEvents(5);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].Begin, 30000);
    EXPECT_NEAR(now[0].End, 80000, view->Length() / 200);
    EXPECT_EQ(g_openCaseContext.History().GetUndoCount(), steps + 1);

    Drag(view, QPoint(XAt(view, now[0].Begin), y), QPoint(XAt(view, now[0].End + 10000), y));
    now = UserEvents(5);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_LT(now[0].Begin, now[0].End);
    EXPECT_NEAR(now[0].Begin, 80000, view->Length() / 200);
    frame->OnCommand(ID_UNDO);
    frame->OnCommand(ID_UNDO);
    EXPECT_EQ(UserEvents(5), (std::vector<EventRecord>{{5, 0, 30000, 50000, 0}}));
}

// Picking an event in the list scrolls the strips to it and selects it.
TEST_F(CaseWindowTest, PickingAnEventInTheListShowsIt) {
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    CWaveView* view = View();
    view->SetBegin(0);
    frame->OnCommand(ID_EVENTLIST_VIEW);
    CEventListForm* list = frame->Form()->EventList();
    QTRY_VERIFY(list->Filled());
    ASSERT_GT(list->Rows().size(), 2u);
    const int row = static_cast<int>(list->Rows().size()) - 1;
    const EventRecord target = list->Rows()[static_cast<size_t>(row)].event;
    ASSERT_GT(target.Begin, view->Length());
    list->List()->setCurrentCell(row, 0);
    EXPECT_LE(view->Begin(), target.Begin);
    EXPECT_GT(view->Begin() + view->Length(), target.Begin);
    ASSERT_EQ(view->Selection().size(), 1u);
    EXPECT_EQ(view->Selection()[0], target);
    // The tree counts every type's events.
    int counted = 0;
    for (int i = 0; i < list->Tree()->topLevelItemCount(); ++i) counted += list->Tree()->topLevelItem(i)->text(1).toInt();
    EXPECT_EQ(counted, static_cast<int>(list->Rows().size()));
}

// Closing with unsaved edits asks: cancel keeps the case open, yes writes
// res/all.evt, a failed save says so and keeps the case open; a report
// command saves first.
TEST_F(CaseWindowTest, UnsavedEditsAreAskedForAndSaved) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    const QString evt = g_eventStore.GetFilePath();
    QFile f(evt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    EXPECT_TRUE(frame->OnCommand(ID_APP_EXIT) == false);  // nothing to ask
    EXPECT_TRUE(ui.MessageTexts().empty());
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 1000, 9000, 0}));

    ui.QueueAnswer(platform::IDCANCEL);
    EXPECT_TRUE(frame->OnCommand(ID_APP_EXIT));
    EXPECT_TRUE(frame->HasUnsavedEdits());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_SAVE_EDITS_QUESTION")));

    g_eventStore.SetFilePath(QDir::tempPath() + QStringLiteral("/no/such/folder/all.evt"));
    ui.QueueAnswer(platform::IDYES);
    EXPECT_TRUE(frame->OnCommand(ID_APP_EXIT));  // stays open
    EXPECT_TRUE(frame->HasUnsavedEdits());
    ASSERT_EQ(ui.MessageTexts().size(), 3u);
    EXPECT_TRUE(ui.MessageTexts()[2].startsWith(UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_SAVE_EDITS_FAILED"))));
    g_eventStore.SetFilePath(evt);

    ui.QueueAnswer(platform::IDYES);
    EXPECT_FALSE(frame->OnCommand(ID_APP_EXIT));  // closes
    EXPECT_FALSE(frame->HasUnsavedEdits());
    EventStore stored;
    ASSERT_EQ(stored.Load(evt), 1);
    const EventTypeRecord* hyp = stored.FindType(5);
    ASSERT_NE(hyp, nullptr);
    EXPECT_NE(std::find(hyp->events.begin(), hyp->events.end(), EventRecord{5, 0, 1000, 9000, 0}), hyp->events.end());

    // A report command writes pending edits before it runs.
    ASSERT_TRUE(g_eventStore.DeleteEvent(5, 0 + static_cast<int>(std::find(g_eventStore.FindType(5)->events.begin(),
                                                                            g_eventStore.FindType(5)->events.end(),
                                                                            EventRecord{5, 0, 1000, 9000, 0}) -
                                                                  g_eventStore.FindType(5)->events.begin())));
    EXPECT_TRUE(frame->HasUnsavedEdits());
    frame->OnCommand(ID_REPORT_VIEW);
    EXPECT_FALSE(frame->HasUnsavedEdits());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
}

// The history belongs to the open case: reopening starts with nothing to
// undo, and undo then changes nothing.
TEST_F(CaseWindowTest, ReopeningClearsTheHistory) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 1000, 9000, 0}));
    EXPECT_TRUE(g_openCaseContext.History().CanUndo());
    ui.QueueAnswer(platform::IDNO);
    EXPECT_TRUE(frame->ConfirmClose());
    frame.reset();
    EXPECT_FALSE(g_openCaseContext.History().CanUndo());
    Close();
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    EXPECT_FALSE(g_openCaseContext.History().CanUndo());
    EXPECT_FALSE(g_openCaseContext.History().CanRedo());
    const QByteArray before = g_eventStore.Serialize();
    frame->OnCommand(ID_UNDO);
    EXPECT_EQ(g_eventStore.Serialize(), before);
    EXPECT_TRUE(UserEvents(5).empty());  // the discarded edit is not on disk
}

// The case window with a user mark and the event list, for a person to look at.
TEST_F(CaseWindowTest, ScreenshotWithAUserMarkAndTheEventList) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    View()->SetBegin(60000);
    frame->OnCommand(ID_EVENTLIST_VIEW);
    ChooseMark(frame.get(), 5);
    QCoreApplication::processEvents();
    const QRect plot = View()->Strips().LastLayout().strips[0].plot;
    Drag(View(), QPoint(plot.left() + plot.width() / 3, plot.center().y()),
         QPoint(plot.left() + plot.width() / 2, plot.center().y()));
    QTRY_VERIFY(frame->Form()->EventList()->Filled() && UserRows(frame->Form()->EventList()) == 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().toImage().save(folder + QStringLiteral("/case_window_user_mark.png")));
}

// One apnea is two records (the generic Apnea and its typed one): a click
// selects both, Delete removes both as one step and Undo brings both back;
// dragging its edge moves both.
TEST_F(CaseWindowTest, AnApneaIsOneThingOnScreen) {
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    CWaveView* view = View();
    view->SetBegin(0);
    g_eventStore.Clear(3);
    const EventRecord generic{g_EventMarkCodes.Apnea, 1, 40000, 60000, 0};
    const EventRecord typed{g_EventMarkCodes.OSA, 1, 40000, 60000, 0};
    ASSERT_TRUE(g_eventStore.AddAnalysisEvent(generic));
    ASSERT_TRUE(g_eventStore.AddAnalysisEvent(typed));
    frame->RefreshPanes();
    QCoreApplication::processEvents();
    const QRect flow = view->Strips().LastLayout().strips[0].plot;
    const QPoint inside(XAt(view, 50000), flow.center().y());
    SendMouse(view, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    ASSERT_EQ(view->Selection().size(), 2u);

    const int steps = g_openCaseContext.History().GetUndoCount();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(g_eventStore.GetEventCount(generic.TypeID), 0);
    EXPECT_EQ(g_eventStore.GetEventCount(typed.TypeID), 0);
    EXPECT_EQ(g_openCaseContext.History().GetUndoCount(), steps + 1);
    frame->OnCommand(ID_UNDO);
    EXPECT_EQ(g_eventStore.GetEventCount(generic.TypeID), 1);
    EXPECT_EQ(g_eventStore.GetEventCount(typed.TypeID), 1);
    EXPECT_FALSE(g_openCaseContext.History().CanUndo());

    // Its end edge dragged later: both records end there, in one step.
    Drag(view, QPoint(XAt(view, 60000), flow.center().y()), QPoint(XAt(view, 70000), flow.center().y()));
    std::vector<EventRecord> a, t;
    g_eventStore.GetEventsOfType(a, generic.TypeID);
    g_eventStore.GetEventsOfType(t, typed.TypeID);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(a[0].End, 70000, view->Length() / 200);
    EXPECT_EQ(a[0].End, t[0].End);
    EXPECT_EQ(a[0].Begin, t[0].Begin);
    EXPECT_EQ(g_openCaseContext.History().GetUndoCount(), 1);
    frame->OnCommand(ID_UNDO);
    g_eventStore.GetEventsOfType(a = {}, generic.TypeID);
    g_eventStore.GetEventsOfType(t = {}, typed.TypeID);
    EXPECT_EQ(a, std::vector<EventRecord>{generic});
    EXPECT_EQ(t, std::vector<EventRecord>{typed});
}

// A report with unsaved edits asks first: Cancel keeps everything, No drops
// the edits (the file and the window both show the saved events).
TEST_F(CaseWindowTest, AReportAsksBeforeSavingEdits) {
    ASSERT_TRUE(Open(QStringLiteral("TX41")));
    const QString evt = g_eventStore.GetFilePath();
    QFile f(evt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 1000, 9000, 0}));
    ui.QueueAnswer(platform::IDCANCEL);
    EXPECT_TRUE(frame->OnCommand(ID_REPORT_VIEW));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_REPORT_UNSAVED_EDITS")));
    EXPECT_EQ(ui.Calls()[0].buttons, platform::MB_YESNOCANCEL);
    EXPECT_TRUE(frame->HasUnsavedEdits());
    EXPECT_EQ(UserEvents(5).size(), 1u);

    ui.QueueAnswer(platform::IDNO);
    frame->OnCommand(ID_REPORT_VIEW);
    EXPECT_FALSE(frame->HasUnsavedEdits());
    EXPECT_TRUE(UserEvents(5).empty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
}

// The value under the pointer follows the pointer inside a strip and the
// strips paging under a still pointer.
TEST_F(CaseWindowTest, TheValueTipFollowsMovesAndPaging) {
    ASSERT_TRUE(Open(QStringLiteral("QEL320")));
    CWaveView* view = View();
    view->SetBegin(0);
    view->repaint();
    QString tip;
    view->SetToolTip(std::make_unique<RecordingTip>(&tip));
    const QRect spo2 = view->Strips().LastLayout().strips[3].plot;
    const auto move = [&](int x) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, spo2.center().y()), view->mapToGlobal(QPointF(x, spo2.center().y())),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    move(spo2.left() + 10);
    const QString first = tip;
    ASSERT_TRUE(first.startsWith(QStringLiteral("SpO2: "))) << first.toStdString();
    move(spo2.left() + spo2.width() / 2);
    const QString second = tip;
    EXPECT_NE(second, first) << "a later time under the pointer";
    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown);
    view->repaint();
    EXPECT_NE(tip, second) << tip.toStdString();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("SpO2: "))) << tip.toStdString();
}
