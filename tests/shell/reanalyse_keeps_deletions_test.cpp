// "Analyse again", keeping the user's events: the user's own marks stay and
// the analysis events the user deleted stay deleted, on the real processing
// of a generator night.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/settings_set.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "review/ui/wave_child_frame.h"
#include "review/ui/wave_parent_form.h"
#include "review/ui/wave_view.h"
#include "shell/main_frame.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

namespace {

std::vector<EventRecord> EventsOf(int type) {
    const EventTypeRecord* t = g_eventStore.FindType(type);
    return t ? t->events : std::vector<EventRecord>();
}

}  // namespace

TEST(Reanalyse, KeepingOwnEventsKeepsTheUsersDeletions) {
    shelltest::CaseApp s;
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("TX41");
    plan.hours = 0.6;
    plan.seed = 4904;
    QString error;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), s.home.path() + QStringLiteral("/card"), &error);
    ASSERT_FALSE(card.isEmpty()) << error.toStdString();
    g_strProject = QStringLiteral("TX41");
    ImportRunInput input;
    input.sourcePath = card;
    input.model = g_strProject;
    input.caseRoot = s.home.path() + QStringLiteral("/Case");
    input.connectionText = CaseDatabaseConnectionText(s.home.path());
    GetRecordingPatientInfo(card, &input.record);
    input.header = BuildPatientHeader(input.record);
    CImportRun run;
    {
        ScopedModelImportSettings settings(g_strConfigPath, g_strProject);
        ASSERT_EQ(run.Run(input), 0) << run.ErrorText().toStdString();
    }
    CCaseRecord record;
    ASSERT_EQ(run.AdoptNewCase(&record), 1);
    s.app.OpenStartDocument(1);
    g_patientInfo = record;
    s.OpenCase();
    auto* frame = dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
    ASSERT_NE(frame, nullptr);

    // Two desaturations the analysis found go; the user marks a hypopnea.
    const int desaturation = 6, hypopnea = 5;
    const std::vector<EventRecord> found = EventsOf(desaturation);
    ASSERT_GE(found.size(), 4u);
    CWaveView* view = frame->Form()->WaveView();
    for (const EventRecord& doomed : {found[1], found[3]}) {
        view->ShowEvent(doomed);
        QTest::keyClick(view, Qt::Key_Delete);
    }
    ASSERT_EQ(EventsOf(desaturation).size(), found.size() - 2);
    const EventRecord own{hypopnea, 0, 30000, 45000, 0};
    ASSERT_TRUE(g_eventStore.AddEvent(own));
    const size_t hypopneasBefore = EventsOf(hypopnea).size();

    // Analyse again, No: keep my events.
    s.home.ui.QueueAnswer(platform::IDNO);
    s.app.GetMainFrame()->OnCommand(ID_REANALYSE);
    const std::vector<EventRecord> after = EventsOf(desaturation);
    EXPECT_EQ(after.size(), found.size() - 2);
    EXPECT_EQ(std::count(after.begin(), after.end(), found[1]), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), found[3]), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), found[0]), 1);
    const std::vector<EventRecord> hypopneas = EventsOf(hypopnea);
    EXPECT_EQ(std::count(hypopneas.begin(), hypopneas.end(), own), 1);
    EXPECT_EQ(hypopneas.size(), hypopneasBefore);
    // What the report reads: the saved events are those of the window.
    EventStore saved;
    saved.SetFilePath(s.CaseFolder() + QStringLiteral("res/all.evt"));
    ASSERT_EQ(saved.Load(), 1);
    const EventTypeRecord* savedDesaturations = saved.FindType(desaturation);
    ASSERT_NE(savedDesaturations, nullptr);
    EXPECT_EQ(savedDesaturations->events.size(), found.size() - 2);

    // Yes: everything anew, the deleted events come back.
    s.home.ui.QueueAnswer(platform::IDYES);
    s.app.GetMainFrame()->OnCommand(ID_REANALYSE);
    EXPECT_EQ(EventsOf(desaturation).size(), found.size());
}
