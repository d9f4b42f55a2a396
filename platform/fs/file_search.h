#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

// Files and folders matching a pattern of the form "<folder>/<name pattern>",
// where the name pattern may hold '*' and '?'. Matching ignores case, in the
// name and in every folder component, as the recorder card's file system did.
// "." and ".." are never returned. Full paths, sorted by name.
QStringList FindMatching(const QString& pattern);

// Whether a file name matches a '*'/'?' pattern, without regard to case.
bool WildcardMatch(const QString& pattern, const QString& name);

// The path with each component resolved without regard to case, when the exact
// spelling does not exist. Returns the input unchanged when nothing matches.
QString ResolveNoCase(const QString& path);

// Free bytes of the file system holding the folder: total (as an administrator
// sees it) and available to this user. False when the folder can't be queried.
bool FreeDiskSpace(const QString& folder, uint64_t* totalFree, uint64_t* availableToUser);

}  // namespace platform
