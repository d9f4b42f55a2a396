#pragma once

#include <QString>

namespace platform {

// An advisory lock on a folder itself (no lock file is left behind). Two
// holders conflict whether they are in one process or in two; the kernel
// releases the lock when the holder ends, even when it is killed.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting. False when someone else holds it or the
    // folder can't be opened.
    bool TryLock(const QString& folder);
    // Waits up to timeoutMs for the lock. False when it stays held or the
    // folder can't be opened.
    bool Lock(const QString& folder, int timeoutMs);
    void Unlock();
    bool Locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A suffix for a temporary file that no other run, in this process or
// another, uses at the same time: ".<pid>.<n>.part".
QString UniquePartSuffix();

}  // namespace platform
