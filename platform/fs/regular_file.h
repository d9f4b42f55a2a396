#pragma once

// Opening a file that a reader was handed: only a regular file is read, so a
// FIFO, a device or a folder at the path neither blocks the open nor feeds
// the reader without end.

#include <QFile>
#include <QImage>
#include <QString>

namespace platform {

// Opens `path` into `file` for reading; false, with a reason in `why`, when it
// is missing, unreadable or no regular file. The open never waits for a
// writer, and what is checked is the file that was opened.
bool OpenRegularFile(QFile& file, const QString& path, QString* why = nullptr);

// At most `limit` bytes from the file's position on. QIODevice::read(n) sets
// n bytes aside before reading, so a limit far past a small file's size cost
// that much memory on every read; this reads no more than the file holds
// (and one byte past it, so that a file that grew is seen to be longer).
QByteArray ReadAtMost(QFile& file, qint64 limit);

// The whole of a regular file of at most `limit` bytes; false, with a reason,
// when it cannot be opened as above or is larger.
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, QString* why = nullptr);

// A picture path named by a template or by markup, resolved inside `base`
// (the template's or the program's folder): a backslash counts as '/', a relative
// path is taken from base ("./a.png", "Image/a.png"), an absolute one is kept
// only when it lies inside base; with links followed the file must still lie
// inside base and be a regular file. "" with the reason otherwise.
QString ResolveInsideFolder(const QString& base, const QString& name, QString* why = nullptr);

// The picture in a regular file (a FIFO would block the read); a null image,
// with the reason, when it cannot be opened or decoded.
QImage ReadImageFile(const QString& path, QString* why = nullptr);

}  // namespace platform
