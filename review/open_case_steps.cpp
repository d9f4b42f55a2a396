#include "review/open_case_steps.h"

#include <QDateTime>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"

namespace {

// The open case's recording channels, for the case window.
QList<CaseChannel>& ChannelStore() {
    static QList<CaseChannel> channels;
    return channels;
}

int g_nFilesGeneration = 0;

}  // namespace

void SetScreenTimeIndex(int index) {
    if (g_pSettingsSet) g_pSettingsSet->m_ShowChanStyle.m_nScreenTimeIndex = index;
}

void SetCaseRecordingTime(const QDateTime& start, long long seconds) {
    g_caseFiles.SetRecordStartTime(start);
    g_caseFiles.SetRecordLength(static_cast<int32_t>(seconds));
    g_eventStore.SetCaseFiles(&g_caseFiles);
}

bool LoadSettingsFrom(const QString& configPath, bool reloadTexts) {
    if (!g_pSettingsSet) return false;
    g_pSettingsSet->load(configPath);
    if (reloadTexts) {
        g_pSettingsSet->m_LanguageTexts.m_strLanguage = g_strAppliedLanguage;
        g_pSettingsSet->m_LanguageTexts.Load();
    }
    return true;
}

bool UpdateCaseChannels(const QString& caseConfigPath, const QList<CaseChannel>& channels) {
    ChannelStore() = channels;
    if (!g_pSettingsSet) return false;
    std::vector<ChannelInfo> records;
    for (const CaseChannel& c : channels) {
        ChannelInfo info;
        info.Name = c.Name;
        info.Samples = c.Samples;
        records.push_back(info);
    }
    ChannelList& list = g_pSettingsSet->m_ChannelList;
    list.UpdateChannelSettings(records, caseConfigPath);
    list.ReadChannelSettings(caseConfigPath);
    return true;
}

void KeepCaseChannels(const QList<CaseChannel>& channels) { ChannelStore() = channels; }

QList<CaseChannel> OpenCaseChannels() { return ChannelStore(); }

void SetEventFile(const QString& path) { g_eventStore.SetFilePath(path); }
bool LoadEvents() { return g_eventStore.Load() != 0; }
void ClearEvents(int mode) { g_eventStore.Clear(mode); }
void ClearUndoHistory() { g_editHistory.Clear(); }

void SyncEventTypes() {
    if (g_pSettingsSet) g_eventStore.SyncTypes(g_pSettingsSet->m_MarkSettings);
}

bool OpenCaseChannelFiles(const QString& fltFolder) {
    ++g_nFilesGeneration;
    g_caseFiles.CloseMappings();
    std::vector<CaseChannel> channels;
    if (g_pSettingsSet) {
        for (const ChannelInfo& info : g_pSettingsSet->m_ChannelList.m_vecChannels) {
            channels.push_back(CaseChannel{info.ID, info.Name, info.Samples});
        }
    }
    g_caseFiles.SetChannels(channels);
    g_caseFiles.SetFolder(fltFolder);
    if (!g_caseFiles.BuildFilterFileList()) return false;
    if (!g_caseFiles.AllFilesExist()) return false;
    return g_caseFiles.OpenMappings(0, 0) == 0;
}

QList<QPair<QString, int>> EventTypeCounts() {
    QList<QPair<QString, int>> out;
    for (const EventTypeRecord& t : g_eventStore.GetTypeRecords()) {
        const QString name = g_pSettingsSet ? g_pSettingsSet->m_LanguageTexts.FindText(t.mark.MarkName) : t.mark.MarkName;
        out.append({name, static_cast<int>(t.events.size())});
    }
    return out;
}

bool UndoEventEdit() { return g_editHistory.Undo() == 1; }
bool RedoEventEdit() { return g_editHistory.Redo() == 1; }
int CaseChannelFilesGeneration() { return g_nFilesGeneration; }

void CloseCaseChannelFiles(int generation) {
    if (generation == g_nFilesGeneration) g_caseFiles.CloseMappings();
}
