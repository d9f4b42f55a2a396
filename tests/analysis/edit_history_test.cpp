#include <gtest/gtest.h>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"

namespace {

class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MarkSettings marks;
        MarkRecord apnea;
        apnea.MarkID = 4;
        marks.GetMarks().push_back(apnea);
        store.SyncTypes(marks);
        store.SetEditHistory(&history);
        history.SetEventStore(&store);
    }
    std::vector<int> Begins() const {
        std::vector<EventRecord> out;
        store.GetEventsOfType(out, 4);
        std::vector<int> begins;
        for (const auto& e : out) begins.push_back(e.Begin);
        return begins;
    }
    EventStore store;
    EditHistory history;
};

EventRecord Ev(int begin, int end) { return {4, 0, begin, end, 0}; }

}  // namespace

TEST_F(EditHistoryTest, UndoAndRedoEachKindOfEdit) {
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    ASSERT_TRUE(store.AddEvent(Ev(5000, 6000)));
    ASSERT_TRUE(store.ChangeEvent(4, 0, Ev(1500, 2500)));  // moved
    ASSERT_TRUE(store.DeleteEvent(4, 1));
    EXPECT_EQ(Begins(), std::vector<int>({1500}));
    EXPECT_EQ(history.GetUndoCount(), 4);

    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({1500, 5000}));
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({1000, 5000}));
    EXPECT_EQ(history.GetRedoCount(), 2);
    EXPECT_EQ(history.Redo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({1500, 5000}));

    // A new edit drops what could be redone.
    ASSERT_TRUE(store.AddEvent(Ev(9000, 9500)));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Redo(), 0);
}

TEST_F(EditHistoryTest, AGroupUndoesAtOnce) {
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    history.BeginGroup();
    ASSERT_TRUE(store.AddEvent(Ev(3000, 4000)));
    history.BeginGroup();  // nested: still the same group
    ASSERT_TRUE(store.AddEvent(Ev(5000, 6000)));
    history.EndGroup();
    ASSERT_TRUE(store.DeleteEvent(4, 0));
    history.EndGroup();
    EXPECT_EQ(history.GetUndoCount(), 2);
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({1000}));
    EXPECT_EQ(history.Redo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({3000, 5000}));
}

TEST_F(EditHistoryTest, FiveHundredAndOneGroupsDropTheOldest) {
    for (int i = 0; i < 501; ++i) ASSERT_TRUE(store.AddEvent(Ev(i * 1000, i * 1000 + 500)));
    EXPECT_EQ(history.GetUndoCount(), EditHistory::kMaxGroups);
    int undone = 0;
    while (history.Undo()) ++undone;
    EXPECT_EQ(undone, 500);
    EXPECT_EQ(Begins(), std::vector<int>({0}));  // the first edit can no longer be undone
    EXPECT_EQ(history.GetRedoCount(), 500);
    int redone = 0;
    while (history.Redo()) ++redone;
    EXPECT_EQ(redone, 500);
    EXPECT_EQ(store.GetEventCount(4), 501);
}

TEST_F(EditHistoryTest, AnalysesAndClearingNeverLeaveStaleSteps) {
    ASSERT_TRUE(store.AddAnalysisEvent({4, 1, 100, 200, 0}));
    EXPECT_EQ(history.GetUndoCount(), 0);  // analyses never record
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    ASSERT_TRUE(store.AddEvent(Ev(3000, 4000)));
    history.Undo();
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    ASSERT_TRUE(store.AddEvent(Ev(5000, 6000)));
    store.Clear(1);  // positions change under the history: it is forgotten
    EXPECT_FALSE(history.CanUndo());

    // A store changed behind the history's back refuses the replay.
    ASSERT_TRUE(store.AddEvent(Ev(7000, 8000)));
    store.GetTypeRecords()[0].events.clear();
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(store.GetTypeRecords()[0].events.empty());
}
