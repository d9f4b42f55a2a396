#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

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

TEST(FileDirObject, ImagePathsStartingWithAFullStopTakeTheBaseFolder) {
    const QByteArray home("/srv/vantorix");
    HomeVariable set(&home);
    folvane::ReportLibraryApp app;
    app.InitInstance();
    struct Case {
        const char* path;
        const char* resolved;
    };
    for (const Case& c : {Case{".\\logo.bmp", "/srv/vantorix/logo.bmp"},
                          Case{".\\Image\\a.png", "/srv/vantorix/Image/a.png"},
                          Case{"/data/x.png", "/data/x.png"}, Case{"", ""}})
        EXPECT_EQ(folvane::ResolveImagePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.resolved)) << c.path;
    app.ExitInstance();
    EXPECT_EQ(folvane::ResolveImagePath(".\\logo.bmp"), "/logo.bmp");  // nothing bound: no base folder
}

}  // namespace
