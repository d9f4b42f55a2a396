#pragma once

// Process-wide values of the application core.

#include <QString>

class CSettingsSet;

// The settings set of the current model; null until start-up creates it.
extern CSettingsSet* g_pSettingsSet;

// The model word ("TX41", "TX46", ...); empty at start-up and on the start screen.
extern QString g_strProject;

// The cases root, then "<root>/<id>/" once a case is chosen.
extern QString g_strCaseFolder;

// Program folder + "/config/sysconfig.xml".
extern QString g_strConfigPath;

// The kind of the one open document: 1 start screen, 2 case window, 0 none.
extern int g_nLastTemplate;

// The cases root: the folder "Case" in the program folder (no trailing separator).
QString GetCaseRoot();
