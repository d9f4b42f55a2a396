#include "app/ui/shell_services.h"

#include <QDateTime>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/ui/ui_text.h"
#include "app/utilities.h"
#include "platform/ui/default_printer.h"
#include "cases/case_files.h"
#include "cases/db_connection.h"
#include "platform/ui/ui_service.h"
#include "review/open_case_context.h"


bool CreateAndLoadSettings(QString* error) {
    if (!SetupSettingsSet(g_strConfigPath)) {
        if (error) *error = QStringLiteral("no settings set");
        return false;
    }
    return true;
}

bool ReloadSettings(const QString& configPath) {
    ReloadSettingsSet(configPath);
    return g_pSettingsSet != nullptr;
}

void DeleteSettings() { DeleteSettingsSet(); }

void LinkEventStore() {
    g_editHistory.SetEventStore(&g_eventStore);
    g_eventStore.SetEditHistory(&g_editHistory);
    if (g_pSettingsSet) g_eventStore.SetMarkSettings(&g_pSettingsSet->m_MarkSettings);
}

bool OpenCaseDatabase(QString* error) {
    if (g_dbConnection.Open(MakeConnectionText(GetAppDir() + QStringLiteral("/PSG.db"))) == 1) return true;
    if (error) *error = g_dbConnection.GetErrorText();
    return false;
}

void CloseCaseDatabase() { g_dbConnection.Close(); }

QString CaseFolderOf(int caseId) { return GetCaseRoot() + QStringLiteral("/%1/").arg(caseId); }

QString CurrentLanguageName() { return g_strLanguage; }

HelpChoice ChooseHelpFile(const QString& language, const QString& project, bool forClosing) {
    const bool chinese = language == QLatin1String("Chinese");
    HelpChoice c;
    if (project.compare(QLatin1String("QEL320"), Qt::CaseInsensitive) == 0) {
        if (forClosing) {
            c.title = chinese ? QStringLiteral("QEL320帮助") : QStringLiteral("QEL320Help");
        } else {
            c.message = chinese ? QStringLiteral("调用320Chinese帮助文档") : QStringLiteral("调用320English帮助文档");
        }
        return c;
    }
    if (project.compare(QLatin1String("QEL310"), Qt::CaseInsensitive) == 0) {
        c.title = chinese ? QStringLiteral("QEL310帮助") : QStringLiteral("QEL310Help");
        c.file = c.title + QStringLiteral(".chm");
        return c;
    }
    c.title = chinese ? QStringLiteral("Quillet帮助") : QStringLiteral("QuilletHelp");
    c.file = chinese ? QStringLiteral("Chinese.chm") : QStringLiteral("English.chm");
    return c;
}

void SetDefaultPrinterPortrait() { platform::SetDefaultPrinterPortrait(); }







void ClearEvents(int mode) { g_eventStore.Clear(mode); }
void ClearUndoHistory() { g_editHistory.Clear(); }



QList<QPair<QString, int>> EventTypeCounts() {
    QList<QPair<QString, int>> out;
    for (const EventTypeRecord& t : g_eventStore.GetTypeRecords()) {
        const QString name = g_pSettingsSet ? g_pSettingsSet->m_LanguageTexts.FindText(t.mark.MarkName) : t.mark.MarkName;
        out.append({name, static_cast<int>(t.events.size())});
    }
    return out;
}

namespace {

// A step that no longer fits the events is dropped: the user is told, since
// the press otherwise seems to do nothing.
bool TellIfRefused(int result) {
    if (result == EditHistory::kStepRefused)
        UiMessage(UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_EDIT_REFUSED")), platform::MB_ICONWARNING);
    return result == 1;
}

}  // namespace

bool UndoEventEdit() { return TellIfRefused(g_editHistory.Undo()); }
bool RedoEventEdit() { return TellIfRefused(g_editHistory.Redo()); }

QList<CaseChannel> OpenCaseChannels() { return g_openCaseContext.Channels(); }
int CaseChannelFilesGeneration() { return g_openCaseContext.FilesGeneration(); }
void CloseCaseChannelFiles(int generation) { g_openCaseContext.CloseFiles(generation); }
