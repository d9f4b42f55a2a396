#include <gtest/gtest.h>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"

namespace {

class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MarkSettings marks;
        for (int id : {4, 5}) {
            MarkRecord mark;
            mark.MarkID = id;
            marks.GetMarks().push_back(mark);
        }
        store.SyncTypes(marks);
        store.SetEditHistory(&history);
        history.SetEventStore(&store);
    }
    std::vector<int> Begins(int type = 4) const {
        std::vector<EventRecord> out;
        store.GetEventsOfType(out, type);
        std::vector<int> begins;
        for (const auto& e : out) begins.push_back(e.Begin);
        return begins;
    }
    EventStore store;
    EditHistory history;
};

EventRecord Ev(int begin, int end, int type = 4) { return {type, 0, begin, end, 0}; }

// A change the history does not see (another road into the store).
void ChangeBehindTheHistory(EventStore& store, EditHistory& history, int type, int index, const EventRecord& e) {
    store.SetEditHistory(nullptr);
    ASSERT_TRUE(store.ChangeEvent(type, index, e));
    store.SetEditHistory(&history);
}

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
    store.SetEditHistory(nullptr);
    ASSERT_TRUE(store.DeleteEvent(4, 2));
    store.SetEditHistory(&history);
    EXPECT_EQ(history.Undo(), EditHistory::kStepRefused);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(Begins(), std::vector<int>({1000, 5000}));
}

// A group is undone and redone whole or not at all: when one of its edits no
// longer fits the store, the store keeps every event and the older steps stay.
TEST_F(EditHistoryTest, AGroupThatNoLongerFitsChangesNothing) {
    ASSERT_TRUE(store.AddEvent(Ev(100, 200)));  // an older step
    history.BeginGroup();
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    ASSERT_TRUE(store.AddEvent(Ev(3000, 4000, 5)));
    history.EndGroup();
    ChangeBehindTheHistory(store, history, 4, 1, Ev(1200, 2000));

    EXPECT_NE(history.Undo(), 1);
    EXPECT_EQ(Begins(4), std::vector<int>({100, 1200}));
    EXPECT_EQ(Begins(5), std::vector<int>({3000}));
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.CanUndo()) << "the older step is still there";
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(4), std::vector<int>({1200}));

    // The same on the way forward: a redo whose second edit no longer fits.
    history.Clear();
    history.BeginGroup();
    ASSERT_TRUE(store.AddEvent(Ev(5000, 6000)));
    ASSERT_TRUE(store.DeleteEvent(5, 0));
    history.EndGroup();
    ASSERT_EQ(history.Undo(), 1);
    ChangeBehindTheHistory(store, history, 5, 0, Ev(3500, 4000, 5));
    EXPECT_NE(history.Redo(), 1);
    EXPECT_EQ(Begins(4), std::vector<int>({1200}));
    EXPECT_EQ(Begins(5), std::vector<int>({3500}));
}

TEST_F(EditHistoryTest, ADragIsOneStepFromItsFirstPlaceToItsLast) {
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    ASSERT_TRUE(store.AddEvent(Ev(8000, 9000)));
    history.BeginDrag();
    int at = 0;
    for (int step = 1; step <= 10; ++step)  // passes the other event on the way
        ASSERT_TRUE(store.ChangeEvent(4, at, Ev(1000 + step * 1000, 2000 + step * 1000), &at));
    history.EndDrag();
    EXPECT_EQ(at, 1);
    EXPECT_EQ(Begins(), std::vector<int>({8000, 11000}));
    EXPECT_EQ(history.GetUndoCount(), 3);
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({1000, 8000}));
    EXPECT_EQ(history.Redo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({8000, 11000}));

    // A drag that ends where it began leaves no step; two drags are two steps.
    history.BeginDrag();
    ASSERT_TRUE(store.ChangeEvent(4, 1, Ev(12000, 13000), &at));
    ASSERT_TRUE(store.ChangeEvent(4, at, Ev(11000, 12000), &at));
    history.EndDrag();
    EXPECT_EQ(history.GetUndoCount(), 3);
    for (int begin : {500, 600}) {
        history.BeginDrag();
        ASSERT_TRUE(store.ChangeEvent(4, 0, Ev(begin, begin + 100)));
        history.EndDrag();
    }
    EXPECT_EQ(history.GetUndoCount(), 5);
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({500, 11000}));

    // Only changes fold: an event added during a drag stays its own edit.
    history.BeginDrag();
    ASSERT_TRUE(store.ChangeEvent(4, 0, Ev(700, 800)));
    ASSERT_TRUE(store.AddEvent(Ev(20000, 21000)));
    history.EndDrag();
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(Begins(), std::vector<int>({500, 11000}));

    // A change to what the event already is makes no step.
    const int steps = history.GetUndoCount();
    ASSERT_TRUE(store.ChangeEvent(4, 0, Ev(500, 600)));
    EXPECT_EQ(history.GetUndoCount(), steps);
}

TEST_F(EditHistoryTest, ObserversHearOfEveryChangeOfWhatCanBeUndone) {
    int told = 0;
    const int id = history.AddObserver([&told] { ++told; });
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    EXPECT_EQ(told, 1);
    history.BeginGroup();
    ASSERT_TRUE(store.AddEvent(Ev(3000, 4000)));
    EXPECT_EQ(told, 1) << "an open group is not a step yet";
    history.EndGroup();
    EXPECT_EQ(told, 2);
    history.Undo();
    history.Redo();
    EXPECT_EQ(told, 4);
    store.Clear(3);  // the history is forgotten
    EXPECT_EQ(told, 5);
    EXPECT_FALSE(history.CanUndo());
    history.Clear();  // nothing left to forget
    EXPECT_EQ(told, 5);
    history.RemoveObserver(id);
    ASSERT_TRUE(store.AddEvent(Ev(1000, 2000)));
    EXPECT_EQ(told, 5);
}
