#include "platform/fs/file_search.h"

#include <sys/statvfs.h>

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString ResolveComponent(const QString& parent, const QString& name) {
    QDir dir(parent.isEmpty() ? QStringLiteral("/") : parent);
    if (QFileInfo::exists(dir.filePath(name))) return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    }
    return QString();
}

}  // namespace

QString ResolveNoCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith('/');
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString found;
        if (part == "." || part == "..") {
            found = part;
        } else {
            found = ResolveComponent(current.isEmpty() ? QStringLiteral(".") : current, part);
        }
        if (found.isEmpty()) return path;
        if (current.isEmpty()) current = found;
        else if (current.endsWith('/')) current += found;
        else current += '/' + found;
    }
    return current;
}

QStringList FindMatching(const QString& pattern) {
    QString normal = pattern;
    normal.replace('\\', '/');
    const int slash = normal.lastIndexOf('/');
    QString folder = slash >= 0 ? normal.left(slash) : QStringLiteral(".");
    if (folder.isEmpty()) folder = QStringLiteral("/");
    const QString namePattern = slash >= 0 ? normal.mid(slash + 1) : normal;
    folder = ResolveNoCase(folder);

    QStringList out;
    QDir dir(folder);
    if (!dir.exists()) return out;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries) {
        if (WildcardMatch(namePattern, e)) out << dir.filePath(e);
    }
    return out;
}

bool WildcardMatch(const QString& pattern, const QString& name) {
    // Iterative '*'/'?' matcher with back-tracking to the last star.
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' ||
                                   pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool FreeDiskSpace(const QString& folder, uint64_t* totalFree, uint64_t* availableToUser) {
    struct statvfs st {};
    const QByteArray native = QFile::encodeName(folder);
    if (statvfs(native.constData(), &st) != 0) return false;
    if (totalFree) *totalFree = static_cast<uint64_t>(st.f_bfree) * st.f_frsize;
    if (availableToUser) *availableToUser = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    return true;
}

}  // namespace platform
