#include "shell/shell_services.h"

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/recorder_model.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "platform/ui/default_printer.h"
#include "cases/case_files.h"
#include "cases/db_connection.h"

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
    const RecorderModel& model = RecorderModelOrDefault(project);
    const RecorderModelHelp& help = language == QLatin1String("Chinese") ? model.helpChinese : model.helpEnglish;
    HelpChoice c;
    // A model whose help is a message shows it in place of a window; the
    // closing side still looks for the window by its title.
    if (help.message) {
        if (forClosing) {
            c.title = QString::fromUtf8(help.title);
        } else {
            c.message = QString::fromUtf8(help.message);
        }
        return c;
    }
    c.title = QString::fromUtf8(help.title);
    if (help.file) c.file = QString::fromUtf8(help.file);
    return c;
}

void SetDefaultPrinterPortrait() { platform::SetDefaultPrinterPortrait(); }
