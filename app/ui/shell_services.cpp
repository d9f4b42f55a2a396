#include "app/ui/shell_services.h"

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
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
