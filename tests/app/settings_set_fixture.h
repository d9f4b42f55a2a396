#pragma once

// A program folder copied from data/home into a temporary folder, with
// VANTORIX_HOME pointing at it for the test; the settings set, model word and
// language names are put back afterwards through their owners.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "tests/support/temp_dir.h"

namespace cfgtest {

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A writable copy of the shipped configuration file in the folder.
inline QString CopyShippedConfig(const vtest::TempDir& dir) {
    const QString path = dir.file(QStringLiteral("sysconfig.xml"));
    QFile::copy(vtest::SourceHome() + QStringLiteral("/config/sysconfig.xml"), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

}  // namespace cfgtest

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHome = qgetenv("VANTORIX_HOME");
        m_hadHome = qEnvironmentVariableIsSet("VANTORIX_HOME");
        CopyTree(vtest::SourceHome(), m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("Case"));
        qputenv("VANTORIX_HOME", m_dir.path().toUtf8());
        SetProjectWord(QString());
    }

    void TearDown() override {
        DeleteSettingsSet();
        ResetAppGlobals();
        ResetLanguageNames();
        if (m_hadHome)
            qputenv("VANTORIX_HOME", m_oldHome);
        else
            qunsetenv("VANTORIX_HOME");
    }

    QString Home() const { return m_dir.path(); }
    QString Config() const { return m_dir.path() + QStringLiteral("/config/sysconfig.xml"); }

    static QByteArray ReadAll(const QString& path) { return cfgtest::ReadAll(path); }
    static void WriteAll(const QString& path, const QByteArray& bytes) { cfgtest::WriteAll(path, bytes); }

    // Everything the day's error log holds so far.
    QByteArray ErrorLog() const {
        QByteArray all;
        QDirIterator it(m_dir.path() + QStringLiteral("/Case"), {QStringLiteral("*.Error.txt")}, QDir::Files);
        while (it.hasNext()) all += ReadAll(it.next());
        return all;
    }

private:
    static void CopyTree(const QString& from, const QString& to) {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    vtest::TempDir m_dir;
    QByteArray m_oldHome;
    bool m_hadHome = false;
};
