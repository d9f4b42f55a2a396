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

// The model word of the data in hand (the start screen, the import and the
// open-case road set it as they go; tests set it for the model they need).
void SetProjectWord(const QString& word);
void SetCaseFolder(const QString& folder);
void SetLastTemplate(int kind);
// Back to the program's start state: no model word, case folder,
// configuration path or document. The settings set has its own owner
// (DeleteSettingsSet).
void ResetAppGlobals();

// The cases root: the folder "Case" in the program folder (no trailing separator).
QString GetCaseRoot();
