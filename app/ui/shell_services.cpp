#include "app/ui/shell_services.h"

#include "app/app_globals.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "cases/db_connection.h"

#include <QDateTime>

bool CreateAndLoadSettings(QString* error) {
    (void)error;
    return true;
}

bool ReloadSettings(const QString& configPath) {
    (void)configPath;
    return true;
}

void DeleteSettings() {}

void LinkEventStore() {}

bool OpenCaseDatabase(QString* error) {
    if (g_dbConnection.Open(MakeConnectionText(GetAppDir() + QStringLiteral("/PSG.db"))) == 1) return true;
    if (error) *error = g_dbConnection.GetErrorText();
    return false;
}

void CloseCaseDatabase() { g_dbConnection.Close(); }

QString CaseFolderOf(int caseId) { return GetCaseRoot() + QStringLiteral("/%1/").arg(caseId); }

QString CurrentLanguageName() { return QStringLiteral("English"); }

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

void SetDefaultPrinterPortrait() {}

void SetScreenTimeIndex(int index) { (void)index; }

void SetCaseRecordingTime(const QDateTime& start, long long seconds) {
    g_caseFiles.SetRecordStartTime(start);
    g_caseFiles.SetRecordLength(static_cast<int32_t>(seconds));
}

bool LoadSettingsFrom(const QString& configPath, bool reloadTexts) {
    (void)configPath;
    (void)reloadTexts;
    return true;
}

namespace {
QList<CaseChannel>& ChannelStore() {
    static QList<CaseChannel> channels;
    return channels;
}
}  // namespace

bool UpdateCaseChannels(const QString& caseConfigPath, const QList<CaseChannel>& channels) {
    (void)caseConfigPath;
    ChannelStore() = channels;
    return true;
}

QList<CaseChannel> OpenCaseChannels() { return ChannelStore(); }

void SetEventFile(const QString& path) { (void)path; }
bool LoadEvents() { return true; }
void ClearEvents(int mode) { (void)mode; }
void ClearUndoHistory() {}
void SyncEventTypes() {}

bool OpenCaseChannelFiles(const QString& fltFolder) {
    g_caseFiles.CloseMappings();
    g_caseFiles.SetChannels(std::vector<CaseChannel>(ChannelStore().begin(), ChannelStore().end()));
    g_caseFiles.SetFolder(fltFolder);
    if (!g_caseFiles.BuildFilterFileList()) return false;
    if (!g_caseFiles.AllFilesExist()) return false;
    return g_caseFiles.OpenMappings(0, 0) == 0;
}

QList<QPair<QString, int>> EventTypeCounts() { return {}; }
bool UndoEventEdit() { return false; }
bool RedoEventEdit() { return false; }
void CloseCaseChannelFiles() { g_caseFiles.CloseMappings(); }
