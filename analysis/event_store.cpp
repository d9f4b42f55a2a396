#include "analysis/event_store.h"

#include "platform/fs/folder_lock.h"
#include "platform/fs/safe_save.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "analysis/add_event_command.h"
#include "analysis/change_event_command.h"
#include "analysis/delete_event_command.h"
#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "app/error_log.h"
#include "cases/case_files.h"

EventStore g_eventStore;

namespace {

// Fixed part of a type record in the file: colour, ten channel ids, MarkID,
// three read-only flags, ten conflicting ids, then the two string counts and
// the two event counts.
constexpr qsizetype kMinTypeBytes = 4 + 40 + 4 + 12 + 40 + 4 + 4 + 4 + 4;

void PutInt(QByteArray& out, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out.append(b, 4);
}

void PutString(QByteArray& out, const QString& s) {
    PutInt(out, static_cast<int32_t>(s.size() * 2));
    for (const QChar c : s) {
        const char b[2] = {static_cast<char>(c.unicode() & 0xFF), static_cast<char>(c.unicode() >> 8)};
        out.append(b, 2);
    }
}

void PutEvents(QByteArray& out, const std::vector<EventRecord>& events) {
    PutInt(out, static_cast<int32_t>(events.size()));
    for (const EventRecord& e : events) {
        PutInt(out, e.TypeID);
        PutInt(out, e.Flag);
        PutInt(out, e.Begin);
        PutInt(out, e.End);
        PutInt(out, e.Param);
    }
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_p(bytes.constData()), m_left(bytes.size()) {}
    qsizetype Left() const { return m_left; }
    bool Int(int32_t* v) {
        if (m_left < 4) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(m_p);
        *v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        m_p += 4;
        m_left -= 4;
        return true;
    }
    bool String(QString* s, QString* error) {
        int32_t bytes = 0;
        if (!Int(&bytes)) return Fail(error, "a string count is cut off");
        if (bytes < 0 || bytes % 2 != 0 || bytes > m_left) return Fail(error, "a string count does not fit the file");
        s->resize(bytes / 2);
        for (int32_t i = 0; i < bytes / 2; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(m_p + 2 * i);
            (*s)[i] = QChar(static_cast<char16_t>(b[0] | b[1] << 8));
        }
        m_p += bytes;
        m_left -= bytes;
        return true;
    }
    bool Events(std::vector<EventRecord>* out, QString* error) {
        int32_t count = 0;
        if (!Int(&count)) return Fail(error, "an event count is cut off");
        if (count < 0 || static_cast<qint64>(count) * 20 > m_left) return Fail(error, "an event count does not fit the file");
        out->resize(static_cast<size_t>(count));
        for (EventRecord& e : *out) {
            Int(&e.TypeID);
            Int(&e.Flag);
            Int(&e.Begin);
            Int(&e.End);
            Int(&e.Param);
        }
        return true;
    }
    static bool Fail(QString* error, const char* why) {
        if (error) *error = QString::fromLatin1(why);
        return false;
    }

private:
    const char* m_p;
    qsizetype m_left;
};

bool BeginsEarlier(const EventRecord& a, const EventRecord& b) { return a.Begin < b.Begin; }

// Keeps the events ordered by begin: after the last one that begins no later.
int InsertPosition(const std::vector<EventRecord>& events, const EventRecord& e) {
    auto it = std::upper_bound(events.begin(), events.end(), e, BeginsEarlier);
    return static_cast<int>(it - events.begin());
}

void OrderByBegin(std::vector<EventTypeRecord>& types) {
    for (EventTypeRecord& t : types) std::stable_sort(t.events.begin(), t.events.end(), BeginsEarlier);
}

}  // namespace

bool EventStoreChange::Touches(int typeId) const {
    return allTypes || std::find(types.begin(), types.end(), typeId) != types.end();
}

EventStore::NotificationHold::~NotificationHold() {
    if (--m_store.m_nHold > 0) return;
    const bool pending = m_store.m_bPending;
    EventStoreChange change = std::move(m_store.m_pending);
    m_store.m_pending = EventStoreChange{};
    m_store.m_bPending = false;
    if (pending && m_bSend) m_store.m_observers.Notify(change);
}

void EventStore::Touched(int typeId) {
    if (m_nHold > 0) {
        m_bPending = true;
        if (!m_pending.Touches(typeId)) m_pending.types.push_back(typeId);
        return;
    }
    if (m_observers.Empty()) return;
    EventStoreChange change;
    change.types.push_back(typeId);
    m_observers.Notify(change);
}

void EventStore::TouchedAll() {
    if (m_nHold > 0) {
        m_bPending = true;
        m_pending.allTypes = true;
        m_pending.types.clear();
        return;
    }
    EventStoreChange change;
    change.allTypes = true;
    m_observers.Notify(change);
}

void EventStore::Record(std::unique_ptr<EditCommand> command) {
    if (m_pHistory) m_pHistory->Record(std::move(command));
}

int64_t EventStore::GetRecordLengthMs() const {
    return m_pCaseFiles ? static_cast<int64_t>(m_pCaseFiles->GetRecordLength()) * 1000 : 0;
}

void EventStore::ForgetHistory() {
    if (m_pHistory) m_pHistory->Clear();
}

void EventStore::Clear(int mode) {
    switch (mode) {
        case 0:
            m_types.clear();
            break;
        case 1:
            for (EventTypeRecord& t : m_types) {
                std::erase_if(t.events, [](const EventRecord& e) { return e.Flag != 0; });
                t.second.clear();
            }
            break;
        case 2:
            for (EventTypeRecord& t : m_types) std::erase_if(t.events, [](const EventRecord& e) { return e.Flag == 0; });
            break;
        case 3:
            for (EventTypeRecord& t : m_types) {
                t.events.clear();
                t.second.clear();
            }
            break;
        default:
            return;
    }
    ForgetHistory();
    TouchedAll();
}

QByteArray EventStore::Serialize() const {
    QByteArray out;
    PutInt(out, static_cast<int32_t>(m_types.size()));
    for (const EventTypeRecord& t : m_types) {
        const MarkRecord& m = t.mark;
        PutInt(out, static_cast<int32_t>(m.Color));
        for (int32_t id : m.ChanID) PutInt(out, id);
        PutInt(out, m.MarkID);
        PutInt(out, m.ColorReadOnly);
        PutInt(out, m.MarkNameReadOnly);
        PutInt(out, m.NameTypeReadOnly);
        for (int32_t id : m.ConflictID) PutInt(out, id);
        PutString(out, m.NameType);
        PutString(out, m.MarkName);
        PutEvents(out, t.events);
        PutEvents(out, t.second);
    }
    return out;
}

bool EventStore::Deserialize(const QByteArray& bytes, QString* error) {
    Reader r(bytes);
    int32_t count = 0;
    if (!r.Int(&count)) return Reader::Fail(error, "the type count is cut off");
    if (count < 0 || static_cast<qint64>(count) * kMinTypeBytes > r.Left())
        return Reader::Fail(error, "the type count does not fit the file");
    std::vector<EventTypeRecord> types(static_cast<size_t>(count));
    for (EventTypeRecord& t : types) {
        MarkRecord& m = t.mark;
        int32_t color = 0;
        bool ok = r.Int(&color);
        for (int32_t& id : m.ChanID) ok = ok && r.Int(&id);
        ok = ok && r.Int(&m.MarkID) && r.Int(&m.ColorReadOnly) && r.Int(&m.MarkNameReadOnly) &&
             r.Int(&m.NameTypeReadOnly);
        for (int32_t& id : m.ConflictID) ok = ok && r.Int(&id);
        if (!ok) return Reader::Fail(error, "a type record is cut off");
        m.Color = static_cast<uint32_t>(color);
        if (!r.String(&m.NameType, error) || !r.String(&m.MarkName, error)) return false;
        if (!r.Events(&t.events, error) || !r.Events(&t.second, error)) return false;
    }
    if (r.Left() != 0) return Reader::Fail(error, "bytes follow the last type record");
    OrderByBegin(types);
    m_types = std::move(types);
    ForgetHistory();
    TouchedAll();
    return true;
}

int EventStore::Load() { return Load(m_strFilePath); }

int EventStore::Load(const QString& path) {
    NotificationHold hold(*this);
    ForgetHistory();
    m_types.clear();
    TouchedAll();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        WriteErrorLog(QStringLiteral("The event file %1 cannot be opened: %2").arg(path, f.errorString()));
        return 0;
    }
    const QByteArray bytes = f.readAll();
    QString error;
    m_bHaveBase = false;
    if (!Deserialize(bytes, &error)) {
        WriteErrorLog(QStringLiteral("The event file %1 is damaged (%2); the case opens without events.").arg(path, error));
        return 0;
    }
    if (path == m_strFilePath) {
        m_baseBytes = bytes;
        m_bHaveBase = true;
    }
    return 1;
}

int EventStore::Save() const { return Save(m_strFilePath); }

int EventStore::Save(const QString& path) const { return SaveTo(path, true); }

int EventStore::SaveUnsynced() const { return SaveTo(m_strFilePath, false); }

int EventStore::SaveTo(const QString& path, bool sync) const {
    if (path.isEmpty()) return 0;
    QString error;
    const QByteArray bytes = Serialize();
    platform::SafeSave::Options options;
    options.sync = sync;
    if (!platform::SaveWholeFile(path, bytes, options, &error)) {
        m_strLastSaveError = error;
        WriteErrorLog(QStringLiteral("The event file was not saved: %1").arg(error));
        return 0;
    }
    m_strLastSaveError.clear();
    if (path == m_strFilePath) {
        m_baseBytes = bytes;
        m_bHaveBase = true;
    }
    return 1;
}

namespace {

// Removes one event equal to e from list; false when there is none.
bool EraseOne(std::vector<EventRecord>& list, const EventRecord& e) {
    auto it = std::find(list.begin(), list.end(), e);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// The events of mine that base has not (each as often as it is missing).
std::vector<EventRecord> Missing(const std::vector<EventRecord>& mine, std::vector<EventRecord> base) {
    std::vector<EventRecord> out;
    for (const EventRecord& e : mine)
        if (!EraseOne(base, e)) out.push_back(e);
    return out;
}

const EventTypeRecord* FindIn(const std::vector<EventTypeRecord>& types, int typeId) {
    for (const EventTypeRecord& t : types)
        if (t.TypeID() == typeId) return &t;
    return nullptr;
}

}  // namespace

int EventStore::SaveUnlessStale(const QString& caseFolder, int waitMs) const {
    if (m_strFilePath.isEmpty()) return 0;
    platform::FolderLock lock;
    if (!lock.Lock(caseFolder, waitMs)) {
        m_strLastSaveError = QStringLiteral("the case %1 is being processed or edited by another program; the events "
                                            "were not saved, try again when it has finished")
                                 .arg(caseFolder);
        WriteErrorLog(QStringLiteral("The event file was not saved: %1").arg(m_strLastSaveError));
        return 0;
    }
    if (m_bHaveBase && Serialize() == m_baseBytes) {
        QFile f(m_strFilePath);
        if (f.open(QIODevice::ReadOnly) && f.readAll() != m_baseBytes) return 1;  // newer events there
    }
    return Save();
}

int EventStore::SaveEdits(const QString& caseFolder, int waitMs, bool lockHeld) {
    if (m_strFilePath.isEmpty()) return 0;
    if (caseFolder.isEmpty()) return Save();
    platform::FolderLock lock;
    if (!lockHeld && !lock.Lock(caseFolder, waitMs)) {
        m_strLastSaveError = QStringLiteral("the case %1 is being processed or edited by another program; the events "
                                            "were not saved, try again when it has finished")
                                 .arg(caseFolder);
        WriteErrorLog(QStringLiteral("The event file was not saved: %1").arg(m_strLastSaveError));
        return 0;
    }
    QFile f(m_strFilePath);
    QByteArray disk;
    const bool exists = f.exists();
    if (exists && f.open(QIODevice::ReadOnly)) disk = f.readAll();
    f.close();
    const bool changed = m_bHaveBase && (!exists || disk != m_baseBytes);
    EventStore theirs;
    if (changed && exists && theirs.Deserialize(disk)) {
        EventStore base;
        if (m_bHaveBase && !base.Deserialize(m_baseBytes)) base.m_types.clear();
        // Each type: the file's events, less what was deleted here, plus what
        // was added here, since this store last read or saved the file.
        std::vector<EventTypeRecord> merged = theirs.m_types;
        for (const EventTypeRecord& mine : m_types) {
            const EventTypeRecord* was = FindIn(base.m_types, mine.TypeID());
            static const std::vector<EventRecord> kNone;
            const std::vector<EventRecord>& before = was ? was->events : kNone;
            EventTypeRecord* into = nullptr;
            for (EventTypeRecord& t : merged)
                if (t.TypeID() == mine.TypeID()) into = &t;
            if (into == nullptr) {
                EventTypeRecord fresh = mine;
                fresh.events.clear();
                if (was == nullptr) fresh.events = mine.events;  // a type new here
                else fresh.second.clear();
                merged.push_back(std::move(fresh));
                if (was == nullptr) continue;
                into = &merged.back();
            }
            into->mark = mine.mark;
            for (const EventRecord& e : Missing(before, mine.events)) EraseOne(into->events, e);
            for (const EventRecord& e : Missing(mine.events, before)) {
                const int at = InsertPosition(into->events, e);
                into->events.insert(into->events.begin() + at, e);
            }
        }
        // The undo steps work by value, so they still apply to the result.
        NotificationHold hold(*this);
        m_types = std::move(merged);
        TouchedAll();
    }
    return Save();
}

void EventStore::SyncTypes(const MarkSettings& marks) {
    std::vector<EventTypeRecord> synced;
    std::vector<bool> used(m_types.size(), false);
    for (const MarkRecord& mark : marks.GetMarks()) {
        EventTypeRecord t;
        for (size_t i = 0; i < m_types.size(); ++i) {
            if (!used[i] && m_types[i].TypeID() == mark.MarkID) {
                t = std::move(m_types[i]);
                used[i] = true;
                break;
            }
        }
        t.mark = mark;
        synced.push_back(std::move(t));
    }
    for (size_t i = 0; i < m_types.size(); ++i) {
        if (!used[i]) synced.push_back(std::move(m_types[i]));
    }
    m_types = std::move(synced);
    TouchedAll();
}

void EventStore::SetTypeRecords(std::vector<EventTypeRecord> types) {
    OrderByBegin(types);
    m_types = std::move(types);
    ForgetHistory();
    TouchedAll();
}

void EventStore::SyncTypes() {
    if (m_pMarks) SyncTypes(*m_pMarks);
}

const EventTypeRecord* EventStore::FindType(int typeId) const {
    for (const EventTypeRecord& t : m_types) {
        if (t.TypeID() == typeId) return &t;
    }
    return nullptr;
}

EventTypeRecord* EventStore::Type(int typeId) {
    return const_cast<EventTypeRecord*>(static_cast<const EventStore*>(this)->FindType(typeId));
}

void EventStore::GetEventsOfType(std::vector<EventRecord>& out, int typeId) const {
    if (const EventTypeRecord* t = FindType(typeId)) out.insert(out.end(), t->events.begin(), t->events.end());
}

int EventStore::GetEventCount(int typeId) const {
    const EventTypeRecord* t = FindType(typeId);
    return t ? static_cast<int>(t->events.size()) : 0;
}

int EventStore::GetNextEvent(int typeId, const EventRecord* previous, const EventRecord** out) const {
    const EventTypeRecord* t = FindType(typeId);
    if (t == nullptr || t->events.empty()) return 0;
    size_t next = 0;
    if (previous != nullptr) {
        const EventRecord* first = t->events.data();
        if (previous >= first && previous < first + t->events.size()) {
            next = static_cast<size_t>(previous - first) + 1;
        } else {
            auto it = std::find(t->events.begin(), t->events.end(), *previous);
            if (it == t->events.end()) return 0;
            next = static_cast<size_t>(it - t->events.begin()) + 1;
        }
    }
    if (next >= t->events.size()) return 0;
    if (out) *out = &t->events[next];
    return 1;
}

void EventStore::GetAnalysisPeriod(std::vector<std::pair<int, int>>& out, int /*reserved*/, int recordLengthMs) const {
    out.clear();
    int begin = 0;
    int end = recordLengthMs;
    const EventRecord* e = nullptr;
    if (GetNextEvent(g_EventMarkCodes.SleepBegin, nullptr, &e)) begin = e->End;
    if (GetNextEvent(g_EventMarkCodes.SleepEnd, nullptr, &e)) end = e->Begin;
    if (begin >= end) return;

    std::vector<EventRecord> excluded;
    GetEventsOfType(excluded, g_EventMarkCodes.ExceptionSeg);
    std::sort(excluded.begin(), excluded.end(),
              [](const EventRecord& a, const EventRecord& b) { return a.Begin < b.Begin; });
    int from = begin;
    for (const EventRecord& x : excluded) {
        if (x.End <= from || x.Begin >= end) continue;
        if (x.Begin > from) out.emplace_back(from, x.Begin);
        from = std::max(from, x.End);
        if (from >= end) break;
    }
    if (from < end) out.emplace_back(from, end);
}

bool EventStore::AddAnalysisEvent(const EventRecord& e) {
    if (e.Begin > e.End) return false;
    if (Type(e.TypeID) == nullptr) {
        EventTypeRecord fresh;
        fresh.mark.MarkID = e.TypeID;
        m_types.push_back(std::move(fresh));
    }
    return InsertOrdered(e, nullptr);
}

bool EventStore::InsertOrdered(const EventRecord& e, int* index) {
    EventTypeRecord* t = Type(e.TypeID);
    if (t == nullptr) return false;
    const int at = InsertPosition(t->events, e);
    t->events.insert(t->events.begin() + at, e);
    if (index) *index = at;
    Touched(e.TypeID);
    return true;
}

bool EventStore::EraseEqual(const EventRecord& e) {
    EventTypeRecord* t = Type(e.TypeID);
    if (t == nullptr) return false;
    auto it = std::find(t->events.begin(), t->events.end(), e);
    if (it == t->events.end()) return false;
    t->events.erase(it);
    Touched(e.TypeID);
    return true;
}

bool EventStore::ReplaceEqual(const EventRecord& from, const EventRecord& to, int* index) {
    if (from.TypeID != to.TypeID) return false;
    NotificationHold hold(*this);
    return EraseEqual(from) && InsertOrdered(to, index);
}

bool EventStore::AddEvent(const EventRecord& e, int* index) {
    if (e.Begin > e.End || !InsertOrdered(e, index)) return false;
    Record(std::make_unique<AddEventCommand>(e));
    return true;
}

bool EventStore::DeleteEvent(int typeId, int index) {
    EventTypeRecord* t = Type(typeId);
    if (t == nullptr || index < 0 || index >= static_cast<int>(t->events.size())) return false;
    const EventRecord erased = t->events[static_cast<size_t>(index)];
    t->events.erase(t->events.begin() + index);
    Touched(typeId);
    Record(std::make_unique<DeleteEventCommand>(erased));
    return true;
}

bool EventStore::ChangeEvent(int typeId, int index, const EventRecord& e, int* newIndex) {
    if (e.Begin > e.End || e.TypeID != typeId) return false;
    EventTypeRecord* t = Type(typeId);
    if (t == nullptr || index < 0 || index >= static_cast<int>(t->events.size())) return false;
    const EventRecord old = t->events[static_cast<size_t>(index)];
    if (old == e) {  // nothing to change, nothing to undo
        if (newIndex) *newIndex = index;
        return true;
    }
    {
        NotificationHold hold(*this);
        t->events.erase(t->events.begin() + index);
        InsertOrdered(e, newIndex);
    }
    Record(std::make_unique<ChangeEventCommand>(old, e));
    return true;
}
