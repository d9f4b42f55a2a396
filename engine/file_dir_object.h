#pragma once

// The in-tree file-and-folder object: the base folder is the program folder
// (VANTORIX_HOME when set, else the folder of the running executable), the
// folder that holds the case configuration the review program hands over,
// unless a host sets another one. It is header-only on purpose: each engine
// library that binds it (Folvane, Pourvin, Glimbert) gets its own instance
// without another shared library to load.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <new>

#include <unistd.h>

#include "engine/i_file_dir.h"
#include "engine/object_base.h"

namespace engine {

class FileDirObject final : public ObjectBase<IFileDir, kIidFileDir> {
public:
    void MakeFolder(QString path) override {
        if (!path.isEmpty()) QDir().mkpath(path);
    }
    void Unused5() override {}
    void Unused6() override {}
    QString GetBaseFolder() override {
        const QByteArray home = qgetenv("VANTORIX_HOME");
        QString folder = !m_base.isEmpty() ? m_base
                         : home.isEmpty()  ? ExecutableFolder()
                                           : QString::fromLocal8Bit(home);
        while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
        return folder;
    }

    // Another base folder; empty goes back to the program folder.
    void SetBaseFolder(const QString& folder) { m_base = folder; }

private:
    QString m_base;
    static QString ExecutableFolder() {
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0) return QDir::currentPath();
        return QFileInfo(QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n))).absolutePath();
    }
};

// A new file-and-folder object owned by the caller; null when memory runs out.
inline IFileDir* CreateFileDirObject() { return new (std::nothrow) FileDirObject; }

}  // namespace engine
