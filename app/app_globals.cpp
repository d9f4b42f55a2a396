#include "app/app_globals.h"

#include "app/utilities.h"

CSettingsSet* g_pSettingsSet = nullptr;
QString g_strProject;
QString g_strCaseFolder;
QString g_strConfigPath;
int g_nLastTemplate = 0;

void SetProjectWord(const QString& word) { g_strProject = word; }
void SetCaseFolder(const QString& folder) { g_strCaseFolder = folder; }
void SetLastTemplate(int kind) { g_nLastTemplate = kind; }

void ResetAppGlobals() {
    g_strProject.clear();
    g_strCaseFolder.clear();
    g_strConfigPath.clear();
    g_nLastTemplate = 0;
}

QString GetCaseRoot() { return GetAppDir() + QStringLiteral("/Case"); }
