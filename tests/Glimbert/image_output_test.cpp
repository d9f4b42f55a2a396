// Glimbert's image output: the order of its calls on the fill-data object,
// its answers, and its pages written by the real fill-data library.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <dlfcn.h>

#include "Folvane/src/view_params.h"
#include "Glimbert/src/glimbert_app.h"
#include "Glimbert/src/image_output_object.h"
#include "engine/file_dir_object.h"
#include "engine/i_fill_data.h"
#include "engine/object_base.h"
#include "tests/support/temp_dir.h"

namespace {

// Records what Glimbert asks of it; answers for `pages` pages.
class RecordingFill final : public engine::ObjectBase<IFillData, kIidFillData> {
public:
    static QStringList calls;
    static int pages;
    static bool refuse;
    static int failPage;
    int ObjectQuery(int id, void** ppI) override {
        if (refuse && id == kIidFillData) {
            *ppI = nullptr;
            return 2;
        }
        return engine::ObjectBase<IFillData, kIidFillData>::ObjectQuery(id, ppI);
    }
    int LoadReport() override { return Note("LoadReport"); }
    int Reserved() override { return Note("Reserved"); }
    int FillReport() override { return Note("FillReport"); }
    QString GetAppKey() override { return {}; }
    QString GetPropKey() override { return {}; }
    int GetFixedValue() override { return 0; }
    int BeginEdit(int, int) override { return 0; }
    int EndEdit() override { return 0; }
    void SetParentWnd(pourvin::IFieldEditor*) override {}
    void GetDeviceScale(const pourvin::DeviceContext* dc, int use, double* x, double* y) override {
        Note(QStringLiteral("GetDeviceScale %1 %2").arg(dc == nullptr ? "null" : "dc").arg(use));
        *x = *y = folvane::kScreenPixelsPerMm;
    }
    int SetView(const folvane::ViewParams* v) override {
        return Note(QStringLiteral("SetView %1 %2 %3 %4").arg(v->UpdateFlags, 0, 16).arg(v->MeasureUnit).arg(v->PixelsPerMm, 0, 'f', 4).arg(v->Zoom)), 1;
    }
    void GetDocExtent(int*, int*) override {}
    void GetPageExtent(int*, int*) override {}
    int GetPageCount() override { return Note("GetPageCount"), pages; }
    int HitTest(pourvin::EditTarget*) override { return 1; }
    int DrawPages(const pourvin::DeviceContext*) override { return 0; }
    int BeginPrint(const pourvin::DeviceContext*) override { return 0; }
    int EndPrint() override { return 0; }
    int PrintPage(int, const pourvin::DeviceContext*) override { return 0; }
    int SavePageImage(int index, const pourvin::DeviceContext*, const QString& folder, int format, int print) override {
        Note(QStringLiteral("SavePageImage %1 %2 %3 %4").arg(index).arg(QFileInfo(folder).fileName()).arg(format).arg(print));
        return index == failPage ? 1 : 0;
    }

private:
    int Note(const QString& call) {
        calls << call;
        return 0;
    }
};
QStringList RecordingFill::calls;
int RecordingFill::pages = 3;
bool RecordingFill::refuse = false;
int RecordingFill::failPage = -1;

IFillData* MakeRecording() { return new RecordingFill; }

}  // namespace

TEST(ImageOutput, DrivesTheFillDataObjectInItsOrder) {
    vtest::TempDir dir;
    glimbert::GlimbertApp app;
    app.InitInstance(&MakeRecording);
    glimbert::ImageOutputObject out;
    const pourvin::DeviceContext dc;
    RecordingFill::calls.clear();
    RecordingFill::pages = 3;
    const QString folder = dir.file("pages/night");
    EXPECT_EQ(out.OutputImages(&dc, folder, 7), 0);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(RecordingFill::calls,
              (QStringList{"LoadReport", "Reserved", "FillReport", "GetDeviceScale null 0", "SetView 19 1 3.7795 1",
                           "GetPageCount", "SavePageImage 0 night 7 0", "SavePageImage 1 night 7 0",
                           "SavePageImage 2 night 7 0"}));
    // Each call loads and fills again.
    RecordingFill::calls.clear();
    EXPECT_EQ(out.OutputImages(&dc, folder, 3), 0);
    EXPECT_EQ(RecordingFill::calls.first(), QStringLiteral("LoadReport"));
    EXPECT_EQ(RecordingFill::calls.size(), 9);

    struct Case {
        const char* what;
        QString folder;
        bool device, refuse;
        int pages, result;
        QStringList calls;
    };
    const Case cases[] = {
        {"empty folder", QString(), true, false, 3, 1, {}},
        {"no device", dir.file("a"), false, false, 2, 1,
         {"LoadReport", "Reserved", "FillReport", "GetDeviceScale null 0", "SetView 19 1 3.7795 1", "GetPageCount"}},
        {"no fill-data interface", dir.file("b"), true, true, 2, 0, {}},
        {"no pages", dir.file("c"), true, false, 0, 0,
         {"LoadReport", "Reserved", "FillReport", "GetDeviceScale null 0", "SetView 19 1 3.7795 1", "GetPageCount"}},
    };
    for (const Case& c : cases) {
        RecordingFill::calls.clear();
        RecordingFill::pages = c.pages;
        RecordingFill::refuse = c.refuse;
        EXPECT_EQ(out.OutputImages(c.device ? &dc : nullptr, c.folder, 3), c.result) << c.what;
        EXPECT_EQ(RecordingFill::calls, c.calls) << c.what;
        if (!c.folder.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.folder).isDir()) << c.what;
        }
    }
    RecordingFill::refuse = false;
    // A page not written fails the call, and the pages after it are still written.
    RecordingFill::calls.clear();
    RecordingFill::pages = 3;
    RecordingFill::failPage = 1;
    EXPECT_EQ(out.OutputImages(&dc, folder, 3), 1);
    EXPECT_EQ(RecordingFill::calls.last(), QStringLiteral("SavePageImage 2 night 3 0"));
    RecordingFill::failPage = -1;
    void* p = nullptr;
    EXPECT_EQ(out.ObjectQuery(22, &p), 0);
    EXPECT_EQ(out.ObjectQuery(21, &p), 2);
}

TEST(ImageOutput, TheSharedLibraryWritesEveryPageOfTheShippedReport) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    for (const char* f : {"RptTemplate/Report_TX46.rptf", "RptLanguage/English.rlng"}) {
        QDir().mkpath(QFileInfo(home + "/" + f).absolutePath());
        ASSERT_TRUE(QFile::copy(vtest::SourceHome() + "/" + f, home + "/" + f));
    }
    const QByteArray saved = qgetenv("VANTORIX_HOME");
    qputenv("VANTORIX_HOME", home.toUtf8());
    void* lib = dlopen(VANTORIX_LIB_DIR "/libGlimbert.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateRptOutputImageObjectFunc>(dlsym(lib, "CreateRptOutputImageObject"));
    ASSERT_NE(create, nullptr);
    IOutputImage* out = create();
    ASSERT_NE(out, nullptr);
    const pourvin::DeviceContext dc;
    // No case handed over: the template's pages, empty.
    EXPECT_EQ(out->OutputImages(&dc, dir.file("png"), 3), 0);
    // A path that is a file: no page can be written, and the call says so.
    QFile plain(dir.file("plain.png"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(out->OutputImages(&dc, dir.file("plain.png"), 3), 1);
    EXPECT_TRUE(QFileInfo(dir.file("plain.png")).isFile());
    out->ObjectRelease();
    dlclose(lib);
    qputenv("VANTORIX_HOME", saved);
    QStringList written = QDir(dir.file("png")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{"0.png", "1.png", "2.png", "3.png"}));
    EXPECT_EQ(QImage(dir.file("png/0.png")).size(), QSize(794, 1123));
}
