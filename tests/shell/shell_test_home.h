#pragma once

// A staged program folder (a copy of data/home) for the shell's tests, with
// the scripted UI service installed and the process-wide state put back.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/password.h"
#include "shell/logo_form_view.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "platform/ui/scripted_ui.h"
#include "review/open_case_context.h"
#include "tests/support/temp_dir.h"

namespace shelltest {

inline void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (QFileInfo(src).isDir()) {
            QDir().mkpath(dst);
        } else {
            QFile::copy(src, dst);
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

class Home {
public:
    Home() : m_scope(&ui) {
        CopyTree(vtest::SourceHome(), m_dir.path());
        const char* old = std::getenv("VANTORIX_HOME");
        if (old) m_oldHome = old;
        m_hadHome = old != nullptr;
        setenv("VANTORIX_HOME", m_dir.path().toLocal8Bit().constData(), 1);
        GetCurrentPassword().Reset();
        ResetPatientInfo();
        ResetAppGlobals();
        CLogoFormView::EnableDeviceDetection(false);  // no recorder here
    }
    ~Home() {
        if (m_hadHome) {
            setenv("VANTORIX_HOME", m_oldHome.c_str(), 1);
        } else {
            unsetenv("VANTORIX_HOME");
        }
        GetCurrentPassword().Reset();
        ResetPatientInfo();
        ResetAppGlobals();
        g_caseFiles.Reset();
        g_eventStore.Clear(0);
        g_eventStore.SetFilePath(QString());
        g_editHistory.Clear();
        g_openCaseContext.Reset();
        CLogoFormView::EnableDeviceDetection(true);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.file(name); }
    QString ini() const { return m_dir.file(QStringLiteral("SysSetting.ini")); }

    platform::ScriptedUi ui;

private:
    vtest::TempDir m_dir;
    platform::ScopedUiService m_scope;
    std::string m_oldHome;
    bool m_hadHome = false;
};

}  // namespace shelltest
