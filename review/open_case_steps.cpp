#include "review/open_case_steps.h"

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
