#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/i_language.h"
#include "tests/Mutrel/engine_library.h"
#include "tests/support/temp_dir.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const char kEnglish[] =
    "[Report]\r\n"
    "Title=Sleep Report\r\n"
    "AHI=Apnea-hypopnea index\r\n"
    "Unit = events/h \r\n"
    "[Mark Manage]\r\n"
    "Apnea=Apnea\r\n"
    "Hypopnea=Hypopnea\r\n";

class LanguageObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_library = new vtest::EngineLibrary("libParlow.so"); }
    static void TearDownTestSuite() {
        delete s_library;
        s_library = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_library->Loaded()) << s_library->Error();
        m_create = s_library->Bind<CreateLanguageObjectFunc>("CreateLanguageObject");
        ASSERT_NE(m_create, nullptr);
        m_lang = m_create();
        ASSERT_NE(m_lang, nullptr);
        m_path = m_dir.file("English.lng");
    }
    void TearDown() override {
        if (m_lang != nullptr) m_lang->ObjectRelease();
    }

    QString Get(const char* section, const char* key) { return m_lang->GetText(section, key, "<default>"); }

    static vtest::EngineLibrary* s_library;
    CreateLanguageObjectFunc m_create = nullptr;
    ILanguage* m_lang = nullptr;
    vtest::TempDir m_dir;
    QString m_path;
};

vtest::EngineLibrary* LanguageObject::s_library = nullptr;

// --- factory and convention ---------------------------------------------------

TEST_F(LanguageObject, QueryServesBaseAndLanguageWithItsOwnPointer) {
    for (int id : {kIidObjectBase, kIidLanguage}) {
        const vtest::QueryAnswer answer = vtest::Query(m_lang, id);
        EXPECT_EQ(answer.result, 0) << id;
        EXPECT_EQ(answer.pointer, static_cast<void*>(m_lang)) << id;
    }
    for (int id : {kIidConversion, kIidFileDir, kIidReportLibrary, kIidRuler, 0, 6}) {
        const vtest::QueryAnswer answer = vtest::Query(m_lang, id);
        EXPECT_EQ(answer.result, 2) << id;
        EXPECT_EQ(answer.pointer, nullptr) << id;
    }
    EXPECT_EQ(m_lang->ObjectQuery(kIidLanguage, nullptr), 1);
}

TEST_F(LanguageObject, ObjectsAreIndependentAndTheFirstReleaseDestroys) {
    WriteFile(m_path, kEnglish);
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    ILanguage* other = m_create();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, m_lang);
    EXPECT_EQ(other->GetText("Report", "Title", "none"), QString("none"));
    for (int i = 0; i < 3; ++i) other->ObjectAddRef();
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(__asan_address_is_poisoned(other));
    other->ObjectRelease();
    EXPECT_TRUE(__asan_address_is_poisoned(other)) << "the object outlived its first release";
#else
    other->ObjectRelease();
#endif
    EXPECT_EQ(Get("Report", "Title"), QString("Sleep Report"));
}

// --- loading and answering ------------------------------------------------------

TEST_F(LanguageObject, GetTextBeforeAnyLoadGivesTheDefault) {
    WriteFile(m_path, kEnglish);
    EXPECT_EQ(Get("Report", "Title"), QString("<default>"));
    m_lang->SetFile(m_path);  // stores the path, reads nothing
    EXPECT_EQ(Get("Report", "Title"), QString("<default>"));
}

TEST_F(LanguageObject, LoadAllAnswersEverySectionFromMemory) {
    WriteFile(m_path, kEnglish);
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Title"), QString("Sleep Report"));
    EXPECT_EQ(Get("Report", "Unit"), QString("events/h"));
    EXPECT_EQ(Get("Mark Manage", "Hypopnea"), QString("Hypopnea"));
    EXPECT_EQ(Get("Report", "Missing"), QString("<default>"));
    EXPECT_EQ(Get("Missing", "Title"), QString("<default>"));
    // Sections are matched with case in memory.
    EXPECT_EQ(Get("report", "Title"), QString("<default>"));
    // Answered from memory: the file may go away.
    ASSERT_TRUE(QFile::remove(m_path));
    EXPECT_EQ(Get("Report", "AHI"), QString("Apnea-hypopnea index"));
}

TEST_F(LanguageObject, KeysDifferingInCaseAreTwoEntries) {
    WriteFile(m_path, "[Report]\r\nTitle=first\r\ntitle=second\r\n");
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "TITLE"), QString("<default>"));
    EXPECT_NE(Get("Report", "Title"), QString("<default>"));
    EXPECT_NE(Get("Report", "title"), QString("<default>"));
    // Each entry holds what a profile read of its key gives.
    for (const char* key : {"Title", "title"}) EXPECT_EQ(Get("Report", key), m_lang->ReadText("Report", key, "x")) << key;
}

TEST_F(LanguageObject, LoadWithAListLoadsOnlyTheNamedSections) {
    WriteFile(m_path, kEnglish);
    m_lang->SetFile(m_path);
    const std::vector<QString> wanted = {"Mark Manage", "Not In File", "report"};
    ASSERT_TRUE(m_lang->Load(&wanted));
    EXPECT_EQ(Get("Mark Manage", "Apnea"), QString("Apnea"));
    EXPECT_EQ(Get("Report", "Title"), QString("<default>"));  // "report" names no section: case counts
    EXPECT_EQ(Get("Not In File", "x"), QString("<default>"));
    const std::vector<QString> none;
    ASSERT_TRUE(m_lang->Load(&none));
    EXPECT_EQ(Get("Mark Manage", "Apnea"), QString("<default>"));
}

TEST_F(LanguageObject, ALongTextIsReadWhole) {
    QString text;
    for (int i = 0; i < 300; ++i) text += QString::fromUtf8("呼吸暂停%1 ").arg(i);
    ASSERT_GT(text.size(), 1500);
    WriteFile(m_path, "[Report]\r\nLong=" + text.trimmed().toUtf8() + "\r\nAfter=ok\r\n");
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Long"), text.trimmed());
    EXPECT_EQ(m_lang->ReadText("Report", "Long", ""), text.trimmed());
    EXPECT_EQ(Get("Report", "After"), QString("ok"));
}

TEST_F(LanguageObject, LoadAgainRebuildsTheTexts) {
    WriteFile(m_path, kEnglish);
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    WriteFile(m_path, "[Report]\r\nTitle=Schlafbericht\r\n");
    EXPECT_EQ(Get("Report", "Title"), QString("Sleep Report"));  // not until loaded
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Title"), QString("Schlafbericht"));
    EXPECT_EQ(Get("Report", "AHI"), QString("<default>"));
    EXPECT_EQ(Get("Mark Manage", "Apnea"), QString("<default>"));
}

TEST_F(LanguageObject, AnotherFileTakesEffectAtTheNextLoad) {
    WriteFile(m_path, kEnglish);
    const QString chinese = m_dir.file("Chinese.lng");
    WriteFile(chinese, "\xEF\xBB\xBF[Report]\r\nTitle=\xE7\x9D\xA1\xE7\x9C\xA0\xE6\x8A\xA5\xE5\x91\x8A\r\n");
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    m_lang->SetFile(chinese);
    EXPECT_EQ(Get("Report", "AHI"), QString("Apnea-hypopnea index"));
    EXPECT_EQ(m_lang->ReadText("Report", "Title", ""), QString::fromUtf8("睡眠报告"));  // already the new file
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Title"), QString::fromUtf8("睡眠报告"));
    EXPECT_EQ(Get("Report", "AHI"), QString("<default>"));
}

TEST_F(LanguageObject, ASectionNamedTwiceKeepsItsFirstPart) {
    WriteFile(m_path, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[A]\r\nx=3\r\nz=4\r\n");
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("A", "x"), QString("1"));
    EXPECT_EQ(Get("A", "z"), m_lang->ReadText("A", "z", "<default>"));
    EXPECT_EQ(Get("B", "y"), QString("2"));
}

TEST_F(LanguageObject, Utf16FileIsRead) {
    const QString content = QString::fromUtf8("[Report]\r\nTitle=睡眠报告\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(content.utf16()), content.size() * 2);
    WriteFile(m_path, bytes);
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Title"), QString::fromUtf8("睡眠报告"));
}

// --- reading straight from the file ------------------------------------------------

TEST_F(LanguageObject, ReadTextGoesToTheFileEveryTime) {
    WriteFile(m_path, kEnglish);
    m_lang->SetFile(m_path);
    EXPECT_EQ(m_lang->ReadText("Report", "Title", "d"), QString("Sleep Report"));  // no Load needed
    EXPECT_EQ(m_lang->ReadText("Report", "Missing", "d"), QString("d"));
    EXPECT_EQ(m_lang->ReadText("Missing", "Title", "d"), QString("d"));
    WriteFile(m_path, "[Report]\r\nTitle=Changed\r\n");
    EXPECT_EQ(m_lang->ReadText("Report", "Title", "d"), QString("Changed"));
    EXPECT_EQ(Get("Report", "Title"), QString("<default>"));  // memory untouched
}

TEST_F(LanguageObject, AMissingOrEmptyFileGivesNoTextsAndIsNotCreated) {
    const QString missing = m_dir.file("Nowhere.lng");
    m_lang->SetFile(missing);
    EXPECT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Title"), QString("<default>"));
    EXPECT_EQ(m_lang->ReadText("Report", "Title", "d"), QString("d"));
    EXPECT_FALSE(QFileInfo::exists(missing));

    WriteFile(m_path, "");
    m_lang->SetFile(m_path);
    EXPECT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Title"), QString("<default>"));

    ILanguage* fresh = m_create();  // no file set at all
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Load(nullptr));
    EXPECT_EQ(fresh->ReadText("Report", "Title", "d"), QString("d"));
    fresh->ObjectRelease();
}

}  // namespace

// Language texts are read as they stand: "++" is two plus signs.
TEST_F(LanguageObject, PlusPairsStayAsTheyAre) {
    WriteFile(m_path, "[Report]\r\nLang=C++ and ++\r\n");
    m_lang->SetFile(m_path);
    ASSERT_TRUE(m_lang->Load(nullptr));
    EXPECT_EQ(Get("Report", "Lang"), QString("C++ and ++"));
    EXPECT_EQ(m_lang->ReadText("Report", "Lang", ""), QString("C++ and ++"));
}
