#pragma once

// Case folders without a case row: left by a process killed between the
// folder move and the commit of an import, or after a row's delete. Found at
// start-up; those without a recording go at once, the others are offered to
// the user for removal.

#include <QString>
#include <QStringList>

class CDbConnection;

struct OrphanCaseFolders {
    QStringList removed;        // held no recording: removed
    QStringList withRecording;  // hold a recording: for the user to decide
    bool skipped = false;       // an import was running, nothing was looked at
};

// Looks at the numbered folders of the case root while holding the import
// lock (a running import's folder is not yet committed, so nothing is looked
// at then). Also removes a staging folder left behind.
OrphanCaseFolders SweepOrphanCaseFolders(CDbConnection& connection, const QString& caseRoot);

// Removes the folders (each a numbered folder of the case root without a row,
// checked again under the import lock); the ones that could not be removed.
QStringList RemoveOrphanCaseFolders(CDbConnection& connection, const QString& caseRoot, const QStringList& folders);
