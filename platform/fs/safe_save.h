#pragma once

// The one way files are saved: the new content goes to a temporary beside the
// target, every write is checked, the temporary is flushed and renamed over
// the target only when it is whole. On any failure the old file stays as it
// was and the temporary is removed; the error names the file, the reason
// (from errno) and that the old file is kept.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// A reason a clinician can read for an errno value ("no space left on the device").
QString ErrnoText(int error);

class SafeSave {
public:
    struct Options {
        // fsync before the rename: small files whose loss after a power cut
        // matters. Large channel files leave it to the kernel.
        bool sync = true;
        // Bytes gathered before each write; 0 writes through at once.
        qint64 buffer = 64 * 1024;
        // The target must not exist yet (exports that never replace a file).
        bool exclusive = false;
    };

    explicit SafeSave(const QString& target);
    SafeSave(const QString& target, Options options);
    ~SafeSave();  // an uncommitted save is cancelled
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Creates the temporary (never following a link, never reusing a name).
    bool Open();
    // False once any write failed; later writes do nothing.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Flushes, checks, renames. False leaves the old file and no temporary.
    bool Commit();
    void Cancel();

    bool Failed() const { return !m_error.isEmpty(); }
    // "cannot write …: no space left on the device; the old file is kept".
    QString Error() const { return m_error; }
    // The bare reason, for callers that word the message themselves.
    QString Reason() const { return m_reason; }
    QString Target() const { return m_target; }
    QString TempPath() const { return m_temp; }
    // Bytes handed to Write so far.
    qint64 Size() const { return m_size; }

private:
    bool Fail(const QString& what, int error);
    bool Drain();

    QString m_target, m_temp, m_error, m_reason;
    Options m_options;
    int m_fd = -1;
    bool m_committed = false;
    QByteArray m_pending;
    qint64 m_size = 0;
};

// Saves bytes as the whole new content of path. On failure *error (when
// given) says what failed and that the old file is kept.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
bool SaveWholeFile(const QString& path, const QByteArray& bytes, const SafeSave::Options& options, QString* error);

// Copies the file from into target through SafeSave (a link at target is
// replaced, never written through). On failure *error says what failed.
bool CopyFileSafely(const QString& from, const QString& target, QString* error = nullptr);

// Whether path, with every link resolved, lies inside folder.
bool ResolvesInside(const QString& path, const QString& folder);

// Puts a finished temporary in place of target (rename, folder synced).
bool ReplaceWithTemporary(const QString& temporary, const QString& target, QString* error = nullptr);

// The name SafeSave gives its temporary: "<target>.<pid>.<n>.part".
QString TemporaryFor(const QString& target);

// Whether a file name is a save's temporary left behind: "<name>.<pid>.<n>.part"
// whose process has ended, another "*.part", or a name of another file in the
// folder with six random letters and digits appended (older saves).
bool IsSaveTemporary(const QString& folder, const QString& fileName);

// Removes save temporaries left in folder (and its sub-folders when
// recursive); with onlyFor, only those of the file of that name. Call it
// where no older-style save can run at the same time (under the case's
// lock). Returns the paths removed.
QStringList RemoveSaveTemporaries(const QString& folder, bool recursive = true, const QString& onlyFor = QString());

// Test hook: every write of a save fails with this errno once the save has
// written this many bytes (-1: never). For the kill and full-disk tests.
void SetSaveFaultForTests(qint64 afterBytes, int error);

}  // namespace platform
