#pragma once

// What start-up, shut-down and the open-case road ask of the other parts of
// the program, gathered in one place.

#include <QList>
#include <QPair>
#include <QString>


// Creates the settings set of the model word and loads it from the global
// configuration with its language texts. False (with a reason) on failure.
bool CreateAndLoadSettings(QString* error);
// Loads the settings set from a configuration file and reloads its texts.
bool ReloadSettings(const QString& configPath);
void DeleteSettings();
// Links the undo history and the event store and gives the store the marks.
void LinkEventStore();

// The case database in the program folder; error = the connection's text.
bool OpenCaseDatabase(QString* error);
void CloseCaseDatabase();

// "<program folder>/Case/<id>/".
QString CaseFolderOf(int caseId);

// The language the windows show.
QString CurrentLanguageName();

struct HelpChoice {
    QString title;
    QString file;
    QString message;  // shown instead of opening a file when not empty
};
// Help file by language and model word; forClosing gives the window titles
// the closing side looks for.
HelpChoice ChooseHelpFile(const QString& language, const QString& project, bool forClosing);

void SetDefaultPrinterPortrait();
