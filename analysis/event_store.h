#pragma once

// The one event store of the open case: one record per event type (the mark's
// fields and its events), read from and saved to the case's res/all.evt.
//
// Events change only through the store's own entry points, and every one of
// them keeps a type's events ordered by begin. The user's edits (AddEvent,
// DeleteEvent, ChangeEvent) are recorded in the linked EditHistory for undo
// and redo; analyses add through AddAnalysisEvent, which is never recorded.
// Observers are told which types changed. The store takes no lock: the
// interface thread and the processing worker use it in turn, and observers
// are called on the thread that made the change.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/change_observers.h"
#include "analysis/event_record.h"
#include "app/mark_settings.h"

class CCaseFiles;
class EditCommand;
class EditHistory;

struct EventTypeRecord {
    MarkRecord mark;
    std::vector<EventRecord> events;  // the type's events, in store order
    std::vector<EventRecord> second;  // the second list of the stored layout

    int TypeID() const { return mark.MarkID; }
};

// What changed: some types, or the whole store (records added, removed,
// reread).
struct EventStoreChange {
    bool allTypes = false;
    std::vector<int> types;  // each touched type once
    bool Touches(int typeId) const;
};

class EventStore {
public:
    EventStore() = default;
    virtual ~EventStore() = default;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Links. The mark list is followed from then on (SyncTypes without an argument).
    void SetMarkSettings(MarkSettings* marks) { m_pMarks = marks; }
    MarkSettings* GetMarkSettings() const { return m_pMarks; }
    void SetEditHistory(EditHistory* history) { m_pHistory = history; }
    EditHistory* GetEditHistory() const { return m_pHistory; }
    void SetCaseFiles(const CCaseFiles* files) { m_pCaseFiles = files; }
    // The recording length of the linked case files in ms (0 without them).
    int64_t GetRecordLengthMs() const;

    void SetFilePath(const QString& path) { m_strFilePath = path; }
    const QString& GetFilePath() const { return m_strFilePath; }

    // 0: every type record; 1: in every record the events an analysis made and
    // the second list; 2: the events not made by an analysis; 3: every event and
    // every second list. Other modes do nothing. Clearing also forgets the
    // undo history, whose positions no longer hold.
    void Clear(int mode);

    // Reads the stored file (the path set before, or the one given). A file that
    // is damaged anywhere leaves the store empty and says so in the error log.
    // 1 when read, 0 otherwise. The undo history is forgotten.
    int Load();
    int Load(const QString& path);
    // Writes every type record to the stored path (or the one given), whole or
    // not at all. 1 when written.
    int Save() const;
    int Save(const QString& path) const;
    // The same without waiting for the disk, for the events a processing
    // makes: like its other results they can be made again from the
    // recording, and a file a power cut left cut short is told on opening.
    int SaveUnsynced() const;
    // Saves the user's edits where another program may edit the same case:
    // under the case folder's lock (waiting up to waitMs) the file is read
    // again, and when someone saved it since this store read or saved it, the
    // events added and deleted here since then are applied to the file's
    // events, which the store then holds. 1 when written; 0 with the reason
    // in LastSaveError. With lockHeld the caller holds the lock already.
    int SaveEdits(const QString& caseFolder, int waitMs = kEditLockWaitMs, bool lockHeld = false);
    static constexpr int kEditLockWaitMs = 120000;
    // Under the case folder's lock: saves the store unless its events are
    // still what it read and someone saved the file since (then the file is
    // left as it is). 1 when the file holds the events.
    int SaveUnlessStale(const QString& caseFolder, int waitMs = kEditLockWaitMs) const;
    // Why the last failed save failed (file, reason, old file kept); empty after a save.
    const QString& LastSaveError() const { return m_strLastSaveError; }
    // The stored layout as bytes, and back (false: damaged, store unchanged;
    // read: the undo history is forgotten).
    QByteArray Serialize() const;
    bool Deserialize(const QByteArray& bytes, QString* error = nullptr);

    // Brings the type records in line with the mark list: known MarkIDs take
    // the mark's fields, new ones get an empty record; types the list no longer
    // has keep their events. The order follows the list.
    void SyncTypes(const MarkSettings& marks);
    void SyncTypes();

    // Appends copies of every event of the type, in store order.
    void GetEventsOfType(std::vector<EventRecord>& out, int typeId) const;
    int GetEventCount(int typeId) const;
    // With previous null: the first event of the type; else the one after it
    // (previous either points into the store or equals one of its events).
    // 1 when found.
    int GetNextEvent(int typeId, const EventRecord* previous, const EventRecord** out) const;
    // The analysis segments: from the end of the SleepBegin event (0 without
    // one) to the begin of the SleepEnd event (recordLengthMs without one), with
    // the ExceptionSeg events cut out. Empty segments are left out.
    void GetAnalysisPeriod(std::vector<std::pair<int, int>>& out, int reserved, int recordLengthMs) const;

    const std::vector<EventTypeRecord>& GetTypeRecords() const { return m_types; }
    const EventTypeRecord* FindType(int typeId) const;
    // Puts these records in place of all (a copy of another store); each
    // type's events are put in order by begin. The undo history is forgotten.
    void SetTypeRecords(std::vector<EventTypeRecord> types);

    // Analyses: placed in order by begin after the events that begin no later
    // (a type record is made when the store has none), never recorded for
    // undo. false when Begin > End.
    bool AddAnalysisEvent(const EventRecord& e);

    // The user's edits, recorded as one undo step each unless a group is open
    // in the history. Events keep their order by begin: index gives the place
    // the event took. false (nothing done) for an unknown type, an index out of
    // range, Begin > End or a change of type.
    bool AddEvent(const EventRecord& e, int* index = nullptr);
    bool DeleteEvent(int typeId, int index);
    bool ChangeEvent(int typeId, int index, const EventRecord& e, int* newIndex = nullptr);

    // Told of every change, with the types it touched.
    int AddObserver(std::function<void(const EventStoreChange&)> observer) { return m_observers.Add(std::move(observer)); }
    void RemoveObserver(int id) { m_observers.Remove(id); }

    // While one lives, the observers are told nothing; then once of all the
    // changes made meanwhile (unless discarded: the changes were taken back).
    class NotificationHold {
    public:
        explicit NotificationHold(EventStore& store) : m_store(store) { ++m_store.m_nHold; }
        ~NotificationHold();
        NotificationHold(const NotificationHold&) = delete;
        NotificationHold& operator=(const NotificationHold&) = delete;
        void Discard() { m_bSend = false; }

    private:
        EventStore& m_store;
        bool m_bSend = true;
    };

private:
    friend class EditCommand;
    int SaveTo(const QString& path, bool sync) const;
    EventTypeRecord* Type(int typeId);
    // The ways in the undo commands take: by value, keeping the order.
    bool InsertOrdered(const EventRecord& e, int* index);
    bool EraseEqual(const EventRecord& e);
    bool ReplaceEqual(const EventRecord& from, const EventRecord& to, int* index);
    void ForgetHistory();
    void Record(std::unique_ptr<EditCommand> command);
    void Touched(int typeId);
    void TouchedAll();

    std::vector<EventTypeRecord> m_types;
    ChangeObservers<const EventStoreChange&> m_observers;
    EventStoreChange m_pending;
    bool m_bPending = false;
    int m_nHold = 0;
    QString m_strFilePath;
    mutable QString m_strLastSaveError;
    // The file's bytes as this store last read or saved them.
    mutable QByteArray m_baseBytes;
    mutable bool m_bHaveBase = false;
    MarkSettings* m_pMarks = nullptr;
    EditHistory* m_pHistory = nullptr;
    const CCaseFiles* m_pCaseFiles = nullptr;
};

// The event store of the process.
extern EventStore g_eventStore;
