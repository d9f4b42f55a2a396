#pragma once

// A copy of the shipped program folder (data/home) as VANTORIX_HOME, the
// scripted UI service installed, and the language of the test; everything put
// back when the test ends. For the dialog tests of the window libraries.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "app/language_texts.h"
#include "platform/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace vtest {

class StagedHome {
public:
    explicit StagedHome(const QString& language = QStringLiteral("English")) : m_scope(&ui) {
        QDirIterator it(SourceHome(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString dst = dir.path() + src.mid(SourceHome().size());
            if (QFileInfo(src).isDir()) {
                QDir().mkpath(dst);
            } else {
                QFile::copy(src, dst);
                QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        m_oldHome = qgetenv("VANTORIX_HOME");
        m_hadHome = qEnvironmentVariableIsSet("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", dir.path().toUtf8());
        m_oldLanguage = g_strLanguage;
        g_strLanguage = language;
    }
    ~StagedHome() {
        if (m_hadHome)
            qputenv("VANTORIX_HOME", m_oldHome);
        else
            qunsetenv("VANTORIX_HOME");
        g_strLanguage = m_oldLanguage;
    }
    StagedHome(const StagedHome&) = delete;
    StagedHome& operator=(const StagedHome&) = delete;

    QString file(const QString& name) const { return dir.file(name); }
    // The text the language file gives (section, key).
    static QString Text(const QString& section, const QString& key) { return LoadLangString(key, section); }

    TempDir dir;
    platform::ScriptedUi ui;

private:
    platform::ScopedUiService m_scope;
    QByteArray m_oldHome;
    bool m_hadHome = false;
    QString m_oldLanguage;
};

}  // namespace vtest
