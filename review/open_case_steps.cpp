#include "review/open_case_steps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "review/open_case_context.h"

namespace {

std::function<void()>& RefusedHandler() {
    static std::function<void()> handler;
    return handler;
}

// A refused step is dropped; without a word the press would seem to do nothing.
bool TellIfRefused(int result) {
    if (result == EditHistory::kStepRefused && RefusedHandler()) RefusedHandler()();
    return result == 1;
}

}  // namespace

void ClearEvents(int mode) { g_openCaseContext.Events().Clear(mode); }

namespace {

bool SameEvent(const EventRecord& a, const EventRecord& b) {
    if (a.TypeID != b.TypeID) return false;
    if (a.Begin == b.Begin && a.End == b.End) return true;
    const int64_t overlap = int64_t(std::min(a.End, b.End)) - std::max(a.Begin, b.Begin);
    const int64_t shorter = std::min(int64_t(a.End) - a.Begin, int64_t(b.End) - b.Begin);
    return overlap > 0 && 2 * overlap >= shorter;
}

bool Overlaps(const EventRecord& a, const EventRecord& b) {
    return a.TypeID == b.TypeID && std::max(a.Begin, b.Begin) <= std::min(a.End, b.End);
}

}  // namespace

std::vector<EventRecord> DeletedAnalysisEvents(const QString& resFolder) {
    std::vector<EventRecord> deleted;
    const EventStore& store = g_openCaseContext.Events();
    const QDir res(resFolder);
    for (const QFileInfo& info : res.entryInfoList({QStringLiteral("*.evt")}, QDir::Files)) {
        if (info.fileName().compare(QLatin1String("all.evt"), Qt::CaseInsensitive) == 0) continue;
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        for (qsizetype at = 0; at + qsizetype(sizeof(EventRecord)) <= bytes.size(); at += sizeof(EventRecord)) {
            int32_t v[5];
            for (int k = 0; k < 5; ++k) {
                uint32_t x = 0;
                for (int b = 0; b < 4; ++b) x |= uint32_t(uint8_t(bytes[at + 4 * k + b])) << (8 * b);
                v[k] = int32_t(x);
            }
            const EventRecord e{v[0], v[1], v[2], v[3], v[4]};
            if (e.Flag == 0 || e.End < e.Begin) continue;
            const EventTypeRecord* type = store.FindType(e.TypeID);
            // Still there when an analysis event of its type overlaps it (its
            // edges may have been moved); a user's own mark in its place
            // does not bring it back.
            const bool kept = type && std::any_of(type->events.begin(), type->events.end(),
                                                  [&e](const EventRecord& s) { return s.Flag != 0 && Overlaps(s, e); });
            if (!kept) deleted.push_back(e);
        }
    }
    return deleted;
}

int DropDeletedAnalysisEvents(const std::vector<EventRecord>& deleted) {
    if (deleted.empty()) return 0;
    EventStore& store = g_openCaseContext.Events();
    std::vector<EventTypeRecord> types = store.GetTypeRecords();
    int dropped = 0;
    for (EventTypeRecord& t : types) {
        dropped += static_cast<int>(std::erase_if(t.events, [&deleted](const EventRecord& e) {
            return e.Flag != 0 &&
                   std::any_of(deleted.begin(), deleted.end(), [&e](const EventRecord& d) { return SameEvent(d, e); });
        }));
    }
    if (dropped == 0) return 0;
    store.SetTypeRecords(std::move(types));
    store.Save();
    return dropped;
}
void ClearUndoHistory() { g_openCaseContext.History().Clear(); }

QList<CaseChannel> OpenCaseChannels() { return g_openCaseContext.Channels(); }

QList<QPair<QString, int>> EventTypeCounts() {
    QList<QPair<QString, int>> out;
    for (const EventTypeRecord& t : g_openCaseContext.Events().GetTypeRecords()) {
        const QString name = g_pSettingsSet ? g_pSettingsSet->m_LanguageTexts.FindText(t.mark.MarkName) : t.mark.MarkName;
        out.append({name, static_cast<int>(t.events.size())});
    }
    return out;
}

bool UndoEventEdit() { return TellIfRefused(g_openCaseContext.History().Undo()); }
bool RedoEventEdit() { return TellIfRefused(g_openCaseContext.History().Redo()); }
void SetEditRefusedHandler(std::function<void()> handler) { RefusedHandler() = std::move(handler); }

int CaseChannelFilesGeneration() { return g_openCaseContext.FilesGeneration(); }
void CloseCaseChannelFiles(int generation) { g_openCaseContext.CloseFiles(generation); }
