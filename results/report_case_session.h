#pragma once

// Opens a case folder without a window, as far as the report results need
// it: the model word, the settings set (the case's own configuration when it
// has one), the event codes and events, the case record (from the program
// folder's case database, else the recording's header) and the channel-file
// mappings from the recording's signal list. For the maintainer command.

#include <QString>
#include <QStringList>

struct ReportCaseSession {
    QString model;
    QString error;
    // The channel files left out (missing or not mappable), when they were allowed.
    QStringList missingChannelFiles;
    // Those of missingChannelFiles that exist but are shorter than the recording.
    QStringList shortChannelFiles;

    // The program folder must already be the current one (VANTORIX_HOME).
    // false, with the reason in error, when the case cannot be opened.
    // allowMissingChannels: a channel whose file is missing or cannot be
    // mapped is left unmapped (named in missingChannelFiles) instead of
    // refusing the case; the case is still refused when no channel file can
    // be mapped.
    bool Open(const QString& caseFolder, const QString& modelWord, bool allowMissingChannels = false);
    // Releases the mappings and the settings set.
    void Close();
    ~ReportCaseSession() { Close(); }
};
