#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Folvane/src/ctrl_name_table.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/slot_buffer.h"
#include "engine/i_conversion.h"
#include "engine/i_file_dir.h"
#include "engine/i_report_library.h"
#include "engine/object_base.h"
#include "tests/Mutrel/elf_needed.h"
#include "tests/Mutrel/engine_library.h"

namespace {

using namespace folvane;

CtrlNameEntry Entry(int kind, int group, int id, const char* name, int value = 0) {
    CtrlNameEntry e;
    e.Kind = kind;
    e.Group = group;
    e.ID = id;
    e.Name = QString::fromUtf8(name);
    e.Value = value;
    return e;
}

TEST(CtrlNameTable, FindByGroupAndIdOrByName) {
    CtrlNameTable table;
    for (int kind : {0, 1, 2}) {
        CtrlNameEntry q = Entry(kind, 1, 2, "a");
        EXPECT_EQ(table.Find(q), 9) << "empty table, kind " << kind;
    }
    table.Add(Entry(0, 1, 2, "{FIRST}", 5));
    table.Add(Entry(0, 1, 2, "{SECOND}"));
    table.Add(Entry(0, 3, 4, "{Name}"));
    struct Case {
        CtrlNameEntry query;
        int answer;
        const char* name;
    };
    const std::vector<Case> cases = {
        {Entry(0, 1, 2, ""), 0, "{FIRST}"},       // the first of two equal entries
        {Entry(0, 1, 4, ""), 9, ""},
        {Entry(1, 0, 0, "{Name}"), 0, "{Name}"},
        {Entry(1, 0, 0, "{name}"), 9, "{name}"},  // names compare with case
        {Entry(2, 1, 2, "{FIRST}"), 9, "{FIRST}"},  // any other kind finds nothing
    };
    for (const Case& c : cases) {
        CtrlNameEntry q = c.query;
        EXPECT_EQ(table.Find(q), c.answer) << c.name;
        EXPECT_EQ(q.Name, QString::fromUtf8(c.name));
    }
    CtrlNameEntry byName = Entry(1, 0, 0, "{FIRST}");
    table.Find(byName);
    EXPECT_EQ(byName.Kind, 0);
    EXPECT_EQ(byName.Group, 1);
    EXPECT_EQ(byName.Value, 5);
    table.Clear();
    CtrlNameEntry q = Entry(0, 1, 2, "");
    EXPECT_EQ(table.Find(q), 9);
}

TEST(ReportLibrary, AnswersItsIdsWithOnePointerAndKeepsAnEmptySlotBuffer) {
    auto* library = new ReportLibrary;
    void* p = nullptr;
    for (int id : {1, 17, 18, 19, 23}) {
        ASSERT_EQ(library->ObjectQuery(id, &p), 0) << id;
        EXPECT_EQ(p, static_cast<IReportLibrary*>(library)) << id;
    }
    EXPECT_EQ(library->ObjectQuery(20, &p), 2);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(library->Slots().HasCurrent(), 0);
    EXPECT_EQ(library->Slots().GetCurrent(), nullptr);
    EXPECT_EQ(library->NameTable().Count(), 0);
    library->ObjectAddRef();
    library->ObjectRelease();
}

TEST(ReportLibrary, TheSharedLibraryExportsItsFactory) {
    vtest::EngineLibrary folvane("libFolvane.so");
    ASSERT_TRUE(folvane.Loaded()) << folvane.Error();
    auto create = folvane.Bind<CreateRptLibObjectFunc>("CreateRptLibObject");
    ASSERT_NE(create, nullptr);
    IReportLibrary* library = create();
    ASSERT_NE(library, nullptr);
    for (int id : {1, 17, 18, 19, 23}) {
        const vtest::QueryAnswer a = vtest::Query(library, id);
        EXPECT_EQ(a.result, 0) << id;
        EXPECT_EQ(a.pointer, library) << id;
    }
    const vtest::QueryAnswer other = vtest::Query(library, 20);
    EXPECT_EQ(other.result, 2);
    EXPECT_EQ(other.pointer, nullptr);
    IReportLibrary* second = create();
    EXPECT_NE(second, library);
    second->ObjectRelease();
    library->ObjectRelease();
}

// It binds Mutrel; TinyXML and Qt come in only as far as its code uses them.
TEST(ReportLibrary, TheSharedLibraryBindsMutrelAndNoApplicationPackage) {
    vtest::ExpectNeedsOnly("libFolvane.so", {"libMutrel.so"});
}

// Stand-in services that log their release.
std::vector<std::string>* g_log = nullptr;

class LoggedConv final : public engine::ObjectBase<IConversion, kIidConversion> {
public:
    ~LoggedConv() override { g_log->push_back("conversion"); }
    std::string WideToUtf8(std::u16string) override { return {}; }
    std::u16string Utf8ToWide(std::string) override { return {}; }
    std::string WideToAnsi(std::u16string) override { return {}; }
    std::u16string AnsiToWide(std::string) override { return {}; }
    std::string Utf8ToAnsi(std::string) override { return {}; }
    std::string AnsiToUtf8(std::string) override { return {}; }
    std::string CStringToAnsi(QString) override { return {}; }
    std::u16string CStringToWide(QString) override { return {}; }
    std::string CStringToUtf8(QString t) override { return t.toStdString(); }
    QString Utf8ToCString(std::string t) override { return QString::fromStdString(t); }
    QString NewGuidText() override { return QStringLiteral("{LOGGED}"); }
    double CStringToDouble(QString) override { return 0; }
    int ClampInt(int v, int, int) override { return v; }
    std::int64_t RoundToInt64(double) override { return 0; }
    std::string Format(const char*, ...) override { return {}; }
    bool MaskShorts(std::uint16_t*, int, std::uint16_t) override { return false; }
    double MapLinear(double, double, double, double, double) override { return 0; }
    std::string ReplaceAll(std::string, std::string, std::string) override { return {}; }
    int HexToBytes(unsigned char*, const char*, int) override { return 0; }
    int BytesToHex(char*, const unsigned char*, int) override { return 0; }
    int HexStringToBytes(std::string&, std::string) override { return 0; }
    int BytesToHexString(std::string&, std::string) override { return 0; }
    bool SwapDoubles(double*, double*) override { return false; }
    bool SwapInts(int*, int*) override { return false; }
    int MaxInt(int a, int) override { return a; }
    double MaxDouble(double a, double) override { return a; }
    int MinInt(int a, int) override { return a; }
    double MinDouble(double a, double) override { return a; }
    bool MaxMinInts(int*, int*, const int*, int) override { return false; }
    bool MaxMinDoubles(double*, double*, const double*, int) override { return false; }
    int MsToSampleIndex(int, int) override { return 0; }
};

class LoggedFileDir final : public engine::ObjectBase<IFileDir, kIidFileDir> {
public:
    ~LoggedFileDir() override { g_log->push_back("file-dir"); }
    void MakeFolder(QString) override {}
    void Unused5() override {}
    void Unused6() override {}
    QString GetBaseFolder() override { return QStringLiteral("/base"); }
};

TEST(ReportLibraryApp, BindsBothServicesAndReleasesThemInCreationOrder) {
    std::vector<std::string> log;
    g_log = &log;
    {
        ReportLibraryApp app;
        app.InitInstance([]() -> IConversion* { g_log->push_back("make conversion"); return new LoggedConv; },
                         []() -> IFileDir* { g_log->push_back("make file-dir"); return new LoggedFileDir; });
        EXPECT_EQ(NewGuidText(), "{LOGGED}");
        EXPECT_EQ(engine::QueryAs<IFileDir>(g_pFileDirObject, kIidFileDir)->GetBaseFolder(), "/base");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"make conversion", "make file-dir", "conversion", "file-dir"}));
    EXPECT_EQ(g_pConvObject, nullptr);
    EXPECT_TRUE(NewGuidText().isEmpty());  // no service: names stay empty
    g_log = nullptr;
}

}  // namespace
