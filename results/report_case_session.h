#pragma once

// Opens a case folder without a window, as far as the report results need
// it: the model word, the settings set (the case's own configuration when it
// has one), the event codes and events, the case record (from the program
// folder's case database, else the recording's header) and the channel-file
// mappings from the recording's signal list. For the maintainer command.

#include <QString>

struct ReportCaseSession {
    QString model;
    QString error;

    // The program folder must already be the current one (VANTORIX_HOME).
    // false, with the reason in error, when the case cannot be opened.
    bool Open(const QString& caseFolder, const QString& modelWord);
    // Releases the mappings and the settings set.
    void Close();
    ~ReportCaseSession() { Close(); }
};
