#pragma once

#include <QString>
#include <QDir>
#include <QTemporaryDir>

namespace vtest {

// A fresh folder for one test, removed with the object.
class TempDir {
public:
    TempDir() : m_dir(QDir::tempPath() + "/vantorix-test-XXXXXX") {}
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The source tree's default program folder (data/home).
inline QString SourceHome() { return QStringLiteral(VANTORIX_SOURCE_DIR "/data/home"); }

}  // namespace vtest
