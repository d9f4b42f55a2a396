#include "cases/orphan_case_folders.h"

#include <QDir>
#include <QFileInfo>

#include "cases/case_library.h"
#include "cases/db_connection.h"
#include "cases/db_recordset.h"
#include "cases/import_run.h"
#include "platform/fs/folder_lock.h"

namespace {

// Decimal case number of a folder name, or 0.
int CaseNumber(const QString& name) {
    bool ok = false;
    const int id = name.toInt(&ok);
    return ok && id > 0 && QString::number(id) == name ? id : 0;
}

// 1 row, 0 none, -1 the database could not say.
int HasRow(CDbConnection& connection, int id) {
    CDbRecordset rs(&connection);
    return rs.Open(QStringLiteral("select ID from QELPSG where QELPSG.ID=?"), {id});
}

bool HoldsRecording(const QString& folder) {
    return !QDir(folder).entryList({QStringLiteral("*.dt"), QStringLiteral("*.DT")}, QDir::Files).isEmpty();
}

}  // namespace

OrphanCaseFolders SweepOrphanCaseFolders(CDbConnection& connection, const QString& caseRoot) {
    OrphanCaseFolders found;
    platform::FolderLock lock;
    if (!QFileInfo(caseRoot).isDir()) return found;
    if (!lock.TryLock(caseRoot)) {
        found.skipped = true;
        return found;
    }
    EmptyStagingFolder(ImportStagingFolder(caseRoot));
    const QDir root(caseRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const int id = CaseNumber(name);
        if (id == 0 || QFileInfo(root.filePath(name)).isSymLink() || HasRow(connection, id) != 0) continue;
        const QString folder = root.filePath(name);
        if (HoldsRecording(folder)) {
            found.withRecording << folder;
        } else {
            DeleteFolderTree(folder);
            if (QFileInfo::exists(folder))
                found.withRecording << folder;  // would not go: the user is told
            else
                found.removed << folder;
        }
    }
    return found;
}

QStringList RemoveOrphanCaseFolders(CDbConnection& connection, const QString& caseRoot, const QStringList& folders) {
    QStringList kept;
    platform::FolderLock lock;
    if (!lock.TryLock(caseRoot)) return folders;
    const QString root = QFileInfo(caseRoot).absoluteFilePath();
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        const int id = CaseNumber(info.fileName());
        // Only a numbered folder right inside the case root, still without a row.
        if (id == 0 || info.absolutePath() != root || info.isSymLink() || HasRow(connection, id) != 0) {
            kept << folder;
            continue;
        }
        DeleteFolderTree(folder);
        if (QFileInfo::exists(folder)) kept << folder;
    }
    return kept;
}
