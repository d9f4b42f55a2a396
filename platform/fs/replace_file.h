#pragma once

#include <QString>

namespace platform {

// rename(from, to). When `to` existed, the rename would free its old pages
// on the calling thread (tens of milliseconds for a night's channel file);
// here the old file is held open across the rename and let go by a
// background thread instead. Returns false (errno set) when the rename fails.
bool ReplaceFile(const QString& from, const QString& to);

// Writes the bytes to a temporary file beside path and renames it over path
// (with ReplaceFile): a reader sees the old file or the whole new one, never
// a part. No fsync: the files written this way can be made again from what
// they come from (a copy, a processing's results), and waiting for the disk
// would hold up the processing. The old file's permissions are kept. False
// with the reason in *error when the file cannot be written.
bool WriteFileReplacing(const QString& path, const char* data, qint64 size, QString* error = nullptr);

// Waits until every file replaced so far has been let go.
void WaitForReplacedFiles();

}  // namespace platform
