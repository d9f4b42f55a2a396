#include "app/app_globals.h"

#include "app/utilities.h"

CSettingsSet* g_pSettingsSet = nullptr;
QString g_strProject;
QString g_strCaseFolder;
QString g_strConfigPath;
int g_nLastTemplate = 0;

QString GetCaseRoot() { return GetAppDir() + QStringLiteral("/Case"); }
