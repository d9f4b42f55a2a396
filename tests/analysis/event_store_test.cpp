#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "platform/fs/folder_lock.h"
#include "tests/support/temp_dir.h"

namespace {

MarkRecord Mark(int id, const QString& nameType, const QString& markName) {
    MarkRecord m;
    m.MarkID = id;
    m.NameType = nameType;
    m.MarkName = markName;
    m.Color = MarkRecord::MakeColor(200, 10, 30);
    m.ChanID[0] = 1;
    m.ConflictID[0] = 5;
    return m;
}

EventRecord Ev(int type, int begin, int end, int flag = 0, int param = 0) { return {type, flag, begin, end, param}; }

MarkSettings SampleMarks() {
    MarkSettings marks;
    marks.GetMarks() = {Mark(1, "SleepBegin", "IDS_MARK_SLEEPBEGIN"), Mark(2, "SleepEnd", "IDS_MARK_SLEEPEND"),
                        Mark(3, "ExceptionSeg", "IDS_MARK_EXCEPTIONSEG"), Mark(4, "Apnea", QString::fromUtf8("呼吸暂停")),
                        Mark(5, "Hypopnea", "IDS_MARK_HYPOPNEA")};
    return marks;
}

void Fill(EventStore& store) {
    store.SyncTypes(SampleMarks());
    store.AddAnalysisEvent(Ev(4, 61000, 83500, 1, 97));
    store.AddAnalysisEvent(Ev(4, 120000, 135000, 1, 95));
    store.AddAnalysisEvent(Ev(5, 200000, 215000, 1, 50));
    store.AddEvent(Ev(4, 300000, 312000));
    std::vector<EventTypeRecord> types = store.GetTypeRecords();
    types[3].second.push_back(Ev(4, 1, 2, 1, 3));
    store.SetTypeRecords(std::move(types));
}

// One type record in the stored layout, with the events in the order given.
QByteArray OneTypeFile(int type, const std::vector<EventRecord>& events) {
    QByteArray out;
    auto put = [&out](int32_t v) {
        for (int i = 0; i < 4; ++i) out.append(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    put(1);
    put(0);                              // colour
    for (int i = 0; i < 10; ++i) put(0);  // channel ids
    put(type);
    for (int i = 0; i < 3 + 10; ++i) put(0);  // read-only flags, conflicting ids
    put(0);
    put(0);  // empty names
    put(static_cast<int32_t>(events.size()));
    for (const EventRecord& e : events) {
        put(e.TypeID);
        put(e.Flag);
        put(e.Begin);
        put(e.End);
        put(e.Param);
    }
    put(0);  // second list
    return out;
}

std::vector<int> Begins(const EventStore& store, int type) {
    std::vector<EventRecord> events;
    store.GetEventsOfType(events, type);
    std::vector<int> begins;
    for (const EventRecord& e : events) begins.push_back(e.Begin);
    return begins;
}

class EventStoreTest : public ::testing::Test {
protected:
    void SetUp() override { g_EventMarkCodes.SetDefaults(); }
    vtest::TempDir dir;
};

}  // namespace

TEST_F(EventStoreTest, AllEvtRoundTripsByteForByte) {
    EventStore store;
    Fill(store);
    const QString path = dir.file("all.evt");
    store.SetFilePath(path);
    ASSERT_EQ(store.Save(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();

    // Layout: type count, then the first record's colour, ten channel ids, MarkID ...
    ASSERT_GE(first.size(), 4 + 116);
    EXPECT_EQ(first.left(4), QByteArray("\x05\x00\x00\x00", 4));
    EXPECT_EQ(first.mid(4 + 4, 4), QByteArray("\x01\x00\x00\x00", 4));   // ChanID[0]
    EXPECT_EQ(first.mid(4 + 44, 4), QByteArray("\x01\x00\x00\x00", 4));  // MarkID
    // NameType "SleepBegin": 20 bytes of UTF-16LE after the fixed fields.
    EXPECT_EQ(first.mid(4 + 100, 4), QByteArray("\x14\x00\x00\x00", 4));
    EXPECT_EQ(first.mid(4 + 104, 4), QByteArray("S\0l\0", 4));

    EventStore back;
    ASSERT_EQ(back.Load(path), 1);
    ASSERT_EQ(back.GetTypeRecords().size(), 5u);
    EXPECT_EQ(back.GetTypeRecords()[3].mark, store.GetTypeRecords()[3].mark);
    EXPECT_EQ(back.GetTypeRecords()[3].mark.MarkName, QString::fromUtf8("呼吸暂停"));
    EXPECT_EQ(back.GetTypeRecords()[3].events, store.GetTypeRecords()[3].events);
    EXPECT_EQ(back.GetTypeRecords()[3].second.size(), 1u);
    ASSERT_EQ(back.Save(dir.file("again.evt")), 1);
    QFile g(dir.file("again.evt"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), first);
}

TEST_F(EventStoreTest, DamagedFilesLoadEmpty) {
    EventStore store;
    Fill(store);
    const QByteArray good = store.Serialize();
    auto withInt = [&good](int offset, uint32_t v) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the count", good.left(3)},
        {"cut in a record", good.left(60)},
        {"cut in the events", good.left(good.size() - 7)},
        {"huge type count", withInt(0, 0x7fffffff)},
        {"negative type count", withInt(0, 0xffffffff)},
        {"huge string", withInt(4 + 100, 0x7ffffff0)},
        {"odd string", withInt(4 + 100, 19)},
        {"negative string", withInt(4 + 100, 0x80000000)},
        {"trailing bytes", good + QByteArray("xx")},
    };
    for (const auto& c : cases) {
        const QString path = dir.file("bad.evt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EventStore target;
        Fill(target);
        EXPECT_EQ(target.Load(path), 0) << c.name;
        EXPECT_TRUE(target.GetTypeRecords().empty()) << c.name;
    }
    EventStore none;
    EXPECT_EQ(none.Load(dir.file("missing.evt")), 0);
}

TEST_F(EventStoreTest, ClearModes) {
    struct Case {
        int mode;
        size_t types;
        int apneas;      // of the 3 apneas: 2 by analysis, 1 by the user
        size_t second;
    } cases[] = {{0, 0, 0, 0}, {1, 5, 1, 0}, {2, 5, 2, 1}, {3, 5, 0, 0}, {7, 5, 3, 1}, {-1, 5, 3, 1}};
    for (const auto& c : cases) {
        EventStore store;
        Fill(store);
        store.Clear(c.mode);
        EXPECT_EQ(store.GetTypeRecords().size(), c.types) << c.mode;
        EXPECT_EQ(store.GetEventCount(4), c.apneas) << c.mode;
        if (c.types > 0) {
            EXPECT_EQ(store.GetTypeRecords()[3].second.size(), c.second) << c.mode;
        }
    }
}

TEST_F(EventStoreTest, LookupsByType) {
    EventStore store;
    Fill(store);
    std::vector<EventRecord> out{Ev(9, 0, 0)};
    store.GetEventsOfType(out, 4);
    ASSERT_EQ(out.size(), 4u);  // appended after what was there
    EXPECT_EQ(out[1].Begin, 61000);
    EXPECT_EQ(store.GetEventCount(4), 3);
    EXPECT_EQ(store.GetEventCount(99), 0);

    const EventRecord* e = nullptr;
    ASSERT_EQ(store.GetNextEvent(4, nullptr, &e), 1);
    EXPECT_EQ(e->Begin, 61000);
    ASSERT_EQ(store.GetNextEvent(4, e, &e), 1);
    EXPECT_EQ(e->Begin, 120000);
    const EventRecord copy = *e;
    ASSERT_EQ(store.GetNextEvent(4, &copy, &e), 1);  // a copy finds its place too
    EXPECT_EQ(e->Begin, 300000);
    EXPECT_EQ(store.GetNextEvent(4, e, &e), 0);
    EXPECT_EQ(store.GetNextEvent(99, nullptr, &e), 0);
}

TEST_F(EventStoreTest, AnalysisPeriodCutsOutExcludedStretches) {
    EventStore store;
    store.SyncTypes(SampleMarks());
    std::vector<std::pair<int, int>> out{{1, 1}};
    store.GetAnalysisPeriod(out, 0, 3600000);
    EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{0, 3600000}}));

    store.AddEvent(Ev(1, 60000, 90000));      // lights off; analysis from its end
    store.AddEvent(Ev(2, 3000000, 3001000));  // lights on; analysis to its begin
    store.AddEvent(Ev(3, 500000, 600000));
    store.AddEvent(Ev(3, 550000, 700000));    // overlaps the one before
    store.AddEvent(Ev(3, 0, 100000));         // straddles the start
    store.AddEvent(Ev(3, 2900000, 3500000));  // straddles the end
    store.GetAnalysisPeriod(out, 0, 3600000);
    EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{100000, 500000}, {700000, 2900000}}));

    EventStore inverted;
    inverted.SyncTypes(SampleMarks());
    inverted.AddEvent(Ev(1, 0, 5000));
    inverted.AddEvent(Ev(2, 4000, 4000));
    inverted.GetAnalysisPeriod(out, 0, 3600000);
    EXPECT_TRUE(out.empty());
}

TEST_F(EventStoreTest, SyncTypesFollowsTheMarkList) {
    EventStore store;
    Fill(store);
    MarkSettings marks = SampleMarks();
    marks.GetMarks().erase(marks.GetMarks().begin() + 4);  // Hypopnea gone from the list
    marks.GetMarks()[3].Color = 0x123456;
    marks.GetMarks().push_back(Mark(30, "Custom", "My mark"));
    store.SetMarkSettings(&marks);
    store.SyncTypes();
    const auto& types = store.GetTypeRecords();
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[3].mark.Color, 0x123456u);
    EXPECT_EQ(types[3].events.size(), 3u);  // events kept
    EXPECT_EQ(types[4].TypeID(), 30);
    EXPECT_TRUE(types[4].events.empty());
    EXPECT_EQ(types[5].TypeID(), 5);  // not in the list any more: its events stay
    EXPECT_EQ(types[5].events.size(), 1u);
}

TEST_F(EventStoreTest, EditsAreCheckedAndKeepOrder) {
    EventStore store;
    Fill(store);
    int index = -1;
    EXPECT_FALSE(store.AddEvent(Ev(99, 0, 10)));           // unknown type
    EXPECT_FALSE(store.AddEvent(Ev(4, 20, 10)));           // begin after end
    EXPECT_FALSE(store.AddAnalysisEvent(Ev(4, 20, 10)));
    ASSERT_TRUE(store.AddEvent(Ev(4, 100000, 110000), &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(store.DeleteEvent(4, 9));
    EXPECT_FALSE(store.ChangeEvent(4, 0, Ev(5, 0, 1)));    // may not change its type
    EXPECT_TRUE(store.ChangeEvent(4, 0, Ev(4, 60000, 84000)));
    EXPECT_TRUE(store.AddAnalysisEvent(Ev(40, 1, 2, 1)));  // an analysis' own type gets a record
    EXPECT_EQ(store.GetEventCount(40), 1);
}

// Every road into the store keeps a type's events ordered by begin, as the
// case window and the reports walk them.
TEST_F(EventStoreTest, EveryRoadInKeepsEventsOrderedByBegin) {
    EventStore store;
    store.SyncTypes(SampleMarks());
    for (int begin : {50000, 10000, 30000, 10000}) ASSERT_TRUE(store.AddAnalysisEvent(Ev(4, begin, begin + 5000, 1)));
    EXPECT_EQ(Begins(store, 4), std::vector<int>({10000, 10000, 30000, 50000}));

    ASSERT_TRUE(store.ChangeEvent(4, 0, Ev(4, 40000, 41000)));  // moved past two others
    EXPECT_EQ(Begins(store, 4), std::vector<int>({10000, 30000, 40000, 50000}));

    const QString path = dir.file("unordered.evt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(OneTypeFile(4, {Ev(4, 9000, 9100), Ev(4, 2000, 2100), Ev(4, 5000, 5100)}));
    f.close();
    ASSERT_EQ(store.Load(path), 1);
    EXPECT_EQ(Begins(store, 4), std::vector<int>({2000, 5000, 9000}));
}

TEST_F(EventStoreTest, ObserversAreToldWhichTypesChanged) {
    EventStore store;
    EditHistory history;
    store.SetEditHistory(&history);
    history.SetEventStore(&store);
    store.SyncTypes(SampleMarks());
    std::vector<EventStoreChange> seen;
    const int id = store.AddObserver([&seen](const EventStoreChange& c) { seen.push_back(c); });
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<int> types;  // empty: the whole store
    };
    const std::vector<Step> steps = {
        {"user adds", [&] { store.AddEvent(Ev(4, 1000, 2000)); }, {4}},
        {"analysis adds", [&] { store.AddAnalysisEvent(Ev(5, 3000, 4000, 1)); }, {5}},
        {"user moves", [&] { store.ChangeEvent(4, 0, Ev(4, 5000, 6000)); }, {4}},
        {"user deletes", [&] { store.DeleteEvent(5, 0); }, {5}},
        {"undo", [&] { history.Undo(); }, {5}},
        {"group undone at once",
         [&] {
             history.BeginGroup();
             store.AddEvent(Ev(1, 0, 10));
             store.AddEvent(Ev(2, 20, 30));
             history.EndGroup();
             seen.clear();
             history.Undo();
         },
         {2, 1}},
        {"clear", [&] { store.Clear(3); }, {}},
        {"synced", [&] { store.SyncTypes(SampleMarks()); }, {}},
    };
    for (const Step& s : steps) {
        seen.clear();
        s.run();
        ASSERT_EQ(seen.size(), 1u) << s.what;
        EXPECT_EQ(seen[0].allTypes, s.types.empty()) << s.what;
        EXPECT_EQ(seen[0].types, s.types) << s.what;
    }
    // Refused edits and a refused undo change nothing and tell nothing.
    seen.clear();
    EXPECT_FALSE(store.AddEvent(Ev(4, 9, 1)));
    EXPECT_FALSE(store.DeleteEvent(4, 7));
    store.AddEvent(Ev(4, 100, 200));
    store.SetEditHistory(nullptr);
    store.DeleteEvent(4, 0);
    store.SetEditHistory(&history);
    seen.clear();
    EXPECT_EQ(history.Undo(), EditHistory::kStepRefused);
    EXPECT_TRUE(seen.empty());
    store.RemoveObserver(id);
    store.AddEvent(Ev(4, 1, 2));
    EXPECT_TRUE(seen.empty());
}

// The window's save under the case's lock: what another program saved since
// the window read the file stays, and the window's own adds and deletes go on
// top of it; undo still works on the result.
TEST_F(EventStoreTest, SaveEditsKeepsWhatAnotherProgramSavedMeanwhile) {
    QDir().mkpath(dir.file("case/res"));
    const QString path = dir.file("case/res/all.evt");
    {
        EventStore first;
        Fill(first);
        first.SetFilePath(path);
        ASSERT_EQ(first.Save(), 1);
    }
    EditHistory history;
    EventStore window;
    window.SetEditHistory(&history);
    history.SetEventStore(&window);
    window.SetFilePath(path);
    ASSERT_EQ(window.Load(), 1);

    // Meanwhile a command-line edit adds one event and deletes another.
    {
        EventStore other;
        other.SetFilePath(path);
        ASSERT_EQ(other.Load(), 1);
        ASSERT_TRUE(other.AddEvent(Ev(5, 500000, 510000)));
        ASSERT_TRUE(other.DeleteEvent(4, 0));  // 61000
        ASSERT_EQ(other.Save(), 1);
    }
    // The window adds one and deletes one of its own.
    ASSERT_TRUE(window.AddEvent(Ev(4, 400000, 410000)));
    ASSERT_TRUE(window.DeleteEvent(4, 1));  // 120000
    ASSERT_EQ(window.SaveEdits(dir.file("case"), 1000), 1) << window.LastSaveError().toStdString();
    EXPECT_EQ(Begins(window, 4), (std::vector<int>{300000, 400000}));
    EXPECT_EQ(Begins(window, 5), (std::vector<int>{200000, 500000}));
    EventStore stored;
    stored.SetFilePath(path);
    ASSERT_EQ(stored.Load(), 1);
    EXPECT_EQ(stored.Serialize(), window.Serialize());
    history.Undo();  // the window's delete
    EXPECT_EQ(Begins(window, 4), (std::vector<int>{120000, 300000, 400000}));

    // Saved again with nothing new elsewhere: just the store.
    ASSERT_EQ(window.SaveEdits(dir.file("case"), 1000), 1);
    ASSERT_EQ(stored.Load(), 1);
    EXPECT_EQ(Begins(stored, 4), (std::vector<int>{120000, 300000, 400000}));

    // While someone else holds the case, the save waits, then says why it did not save.
    platform::FolderLock busy;
    ASSERT_TRUE(busy.TryLock(dir.file("case")));
    EXPECT_EQ(window.SaveEdits(dir.file("case"), 50), 0);
    EXPECT_TRUE(window.LastSaveError().contains("being processed or edited")) << window.LastSaveError().toStdString();
}
