#include "analysis/event_store.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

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

// Keeps the events ordered by begin: after the last one that begins no later.
int InsertPosition(const std::vector<EventRecord>& events, const EventRecord& e) {
    auto it = std::upper_bound(events.begin(), events.end(), e,
                               [](const EventRecord& a, const EventRecord& b) { return a.Begin < b.Begin; });
    return static_cast<int>(it - events.begin());
}

}  // namespace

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
    m_types = std::move(types);
    return true;
}

int EventStore::Load() { return Load(m_strFilePath); }

int EventStore::Load(const QString& path) {
    ForgetHistory();
    m_types.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        WriteErrorLog(QStringLiteral("The event file %1 cannot be opened: %2").arg(path, f.errorString()));
        return 0;
    }
    const QByteArray bytes = f.readAll();
    QString error;
    if (!Deserialize(bytes, &error)) {
        WriteErrorLog(QStringLiteral("The event file %1 is damaged (%2); the case opens without events.").arg(path, error));
        return 0;
    }
    return 1;
}

int EventStore::Save() const { return Save(m_strFilePath); }

int EventStore::Save(const QString& path) const {
    if (path.isEmpty()) return 0;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        WriteErrorLog(QStringLiteral("The event file %1 cannot be written: %2").arg(path, f.errorString()));
        return 0;
    }
    const QByteArray bytes = Serialize();
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        WriteErrorLog(QStringLiteral("The event file %1 cannot be written: %2").arg(path, f.errorString()));
        return 0;
    }
    return 1;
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
    EventTypeRecord* t = Type(e.TypeID);
    if (t == nullptr) {
        EventTypeRecord fresh;
        fresh.mark.MarkID = e.TypeID;
        m_types.push_back(std::move(fresh));
        t = &m_types.back();
    }
    t->events.push_back(e);
    return true;
}

const EventRecord* EventStore::At(int typeId, int index) const {
    const EventTypeRecord* t = FindType(typeId);
    if (t == nullptr || index < 0 || index >= static_cast<int>(t->events.size())) return nullptr;
    return &t->events[static_cast<size_t>(index)];
}

bool EventStore::InsertAt(int typeId, int index, const EventRecord& e) {
    EventTypeRecord* t = Type(typeId);
    if (t == nullptr || index < 0 || index > static_cast<int>(t->events.size())) return false;
    t->events.insert(t->events.begin() + index, e);
    return true;
}

bool EventStore::EraseAt(int typeId, int index, EventRecord* erased) {
    EventTypeRecord* t = Type(typeId);
    if (t == nullptr || index < 0 || index >= static_cast<int>(t->events.size())) return false;
    if (erased) *erased = t->events[static_cast<size_t>(index)];
    t->events.erase(t->events.begin() + index);
    return true;
}

bool EventStore::ReplaceAt(int typeId, int index, const EventRecord& e, EventRecord* old) {
    EventTypeRecord* t = Type(typeId);
    if (t == nullptr || index < 0 || index >= static_cast<int>(t->events.size())) return false;
    if (old) *old = t->events[static_cast<size_t>(index)];
    t->events[static_cast<size_t>(index)] = e;
    return true;
}

bool EventStore::AddEvent(const EventRecord& e, int* index) {
    const EventTypeRecord* t = FindType(e.TypeID);
    if (t == nullptr || e.Begin > e.End) return false;
    const int at = InsertPosition(t->events, e);
    InsertAt(e.TypeID, at, e);
    if (index) *index = at;
    if (m_pHistory) m_pHistory->Record({EditHistory::Edit::Insert, e.TypeID, at, EventRecord{}, e});
    return true;
}

bool EventStore::DeleteEvent(int typeId, int index) {
    EventRecord erased;
    if (!EraseAt(typeId, index, &erased)) return false;
    if (m_pHistory) m_pHistory->Record({EditHistory::Edit::Erase, typeId, index, erased, EventRecord{}});
    return true;
}

bool EventStore::ChangeEvent(int typeId, int index, const EventRecord& e) {
    if (e.Begin > e.End || e.TypeID != typeId) return false;
    EventRecord old;
    if (!ReplaceAt(typeId, index, e, &old)) return false;
    if (m_pHistory) m_pHistory->Record({EditHistory::Edit::Replace, typeId, index, old, e});
    return true;
}
