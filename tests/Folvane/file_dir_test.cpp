#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/report_library_app.h"
#include "engine/file_dir_object.h"
#include "engine/i_file_dir.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets or clears VANTORIX_HOME for one test and puts it back.
class HomeVariable {
public:
    explicit HomeVariable(const QByteArray* value) : m_had(qEnvironmentVariableIsSet("VANTORIX_HOME")) {
        m_old = qgetenv("VANTORIX_HOME");
        if (value != nullptr) qputenv("VANTORIX_HOME", *value);
        else qunsetenv("VANTORIX_HOME");
    }
    ~HomeVariable() {
        if (m_had) qputenv("VANTORIX_HOME", m_old);
        else qunsetenv("VANTORIX_HOME");
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST(FileDirObject, TheBaseFolderIsTheProgramFolderUnlessSet) {
    IFileDir* dir = engine::CreateFileDirObject();
    ASSERT_NE(dir, nullptr);
    void* p = nullptr;
    EXPECT_EQ(dir->ObjectQuery(kIidFileDir, &p), 0);
    EXPECT_EQ(p, dir);
    EXPECT_EQ(dir->ObjectQuery(2, &p), 2);
    EXPECT_EQ(p, nullptr);
    {
        HomeVariable none(nullptr);
        EXPECT_EQ(dir->GetBaseFolder(), QCoreApplication::applicationDirPath());
    }
    {
        const QByteArray home("/srv/vantorix/");
        HomeVariable set(&home);
        EXPECT_EQ(dir->GetBaseFolder(), "/srv/vantorix");  // no trailing separator
        static_cast<engine::FileDirObject*>(dir)->SetBaseFolder("/opt/rpt/");
        EXPECT_EQ(dir->GetBaseFolder(), "/opt/rpt");
        static_cast<engine::FileDirObject*>(dir)->SetBaseFolder(QString());
        EXPECT_EQ(dir->GetBaseFolder(), "/srv/vantorix");
    }
    vtest::TempDir tmp;
    const QString deep = tmp.file("a/b/c");
    dir->MakeFolder(deep);
    EXPECT_TRUE(QDir(deep).exists());
    dir->ObjectRelease();
}

// Picture paths of a template stay inside the base folder and name regular
// files: a FIFO hung the program, "/etc/passwd" was opened, ".x" lost its
// full stop and "..\\x" was glued to the folder without a separator.
TEST(FileDirObject, ImagePathsResolveInsideTheBaseFolderOnly) {
    vtest::TempDir tmp;
    const QString home = tmp.file("home");
    QDir().mkpath(home + "/Image");
    for (const char* name : {"logo.bmp", "Image/a.png", ".hidden.png"}) {
        QFile f(home + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile outside(tmp.file("outside.png"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(home + "/fifo.png").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/etc/passwd", home + "/passwd.png"));
    const QByteArray homeBytes = home.toUtf8();
    HomeVariable set(&homeBytes);
    folvane::ReportLibraryApp app;
    app.InitInstance();
    struct Case {
        QString path;
        QString resolved;  // "" when refused
    };
    const Case cases[] = {
        {".\\logo.bmp", home + "/logo.bmp"},
        {"./Image/a.png", home + "/Image/a.png"},
        {"Image\\a.png", home + "/Image/a.png"},
        {".hidden.png", home + "/.hidden.png"},
        {home + "/logo.bmp", home + "/logo.bmp"},
        {"..\\outside.png", ""},
        {"../outside.png", ""},
        {tmp.file("outside.png"), ""},
        {"/etc/passwd", ""},
        {"passwd.png", ""},
        {"fifo.png", ""},
        {"Image", ""},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(folvane::ResolveImagePath(c.path, &why), c.resolved) << c.path.toStdString();
        if (c.resolved.isEmpty() && !c.path.isEmpty()) {
            EXPECT_FALSE(why.isEmpty()) << c.path.toStdString();
        }
    }
    app.ExitInstance();
}

}  // namespace
