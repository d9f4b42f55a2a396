#include "tests/app/settings_set_fixture.h"

#include <QRegularExpression>

#include "app/language_texts.h"
#include "app/xml_file.h"

using LanguageTextsTest = ProgramFolderTest;

TEST_F(LanguageTextsTest, LanguageChoiceFallsBackToEnglish) {
    LoadLanguageChoice(Config());
    EXPECT_EQ(g_strLanguage, QStringLiteral("English"));
    struct Case {
        const char* xml;
        const char* name;
    } cases[] = {{"<r><Language ID=\"Chinese\" /></r>", "Chinese"},
                 {"<r><Language ID=\"\" /></r>", "English"},
                 {"<r><Language /></r>", "English"},
                 {"<r />", "English"},
                 {"<r", "English"}};
    for (const Case& c : cases) {
        WriteAll(Config(), c.xml);
        LoadLanguageChoice(Config());
        EXPECT_EQ(g_strLanguage, QString::fromLatin1(c.name)) << c.xml;
        EXPECT_EQ(g_strAppliedLanguage, g_strLanguage);
    }
}

TEST_F(LanguageTextsTest, LookupsByKeyAndSection) {
    LoadLanguageChoice(Config());
    EXPECT_EQ(LoadLangString(QStringLiteral("IDS_STATIC_DEPART"), QStringLiteral("Global Setting")),
              QStringLiteral("Department"));
    EXPECT_EQ(LoadLangString(QStringLiteral("ids_static_depart"), QStringLiteral("global setting")),
              QStringLiteral("Department"));
    EXPECT_EQ(LoadLangString(QStringLiteral("IDS_NOTHING"), QStringLiteral("Global Setting")), QString());
    EXPECT_EQ(LoadLangString(QStringLiteral("IDS_STATIC_DEPART"), QStringLiteral("Nothing")), QString());
    SetLanguageNames(QStringLiteral("Chinese"), g_strAppliedLanguage);
    EXPECT_EQ(LoadLangString(QStringLiteral("IDS_STATIC_DEPART"), QStringLiteral("Global Setting")),
              QString::fromUtf8("科室"));
    SetLanguageNames(QStringLiteral("Klingon"), g_strAppliedLanguage);
    EXPECT_EQ(LoadLangString(QStringLiteral("IDS_STATIC_DEPART"), QStringLiteral("Global Setting")), QString());
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/language/Klingon.lng")));  // never created
}

TEST_F(LanguageTextsTest, BufferLimitsAreKeptWithoutOverflow) {
    const QString path = Home() + QStringLiteral("/language/Test.lng");
    QByteArray body = "[Message]\nLONG=" + QByteArray(600, 'x') + "\n[Mark Manage]\nSHORT=" +
                      QByteArray(300, 'y') + "\n";
    // "SHORT" and keys of 99 characters: SHORT and 20 of them fit the 2048-character key list.
    for (int i = 0; i < 25; ++i) body += QByteArray::number(i).rightJustified(99, 'K') + "=t\n";
    WriteAll(path, body);
    SetLanguageNames(QStringLiteral("Test"), g_strAppliedLanguage);
    EXPECT_EQ(LoadLangString(QStringLiteral("LONG"), QStringLiteral("Message")).size(), 511);
    LanguageTexts texts;
    texts.m_strLanguage = QStringLiteral("Test");
    EXPECT_EQ(texts.Load(), 1);
    ASSERT_EQ(texts.m_vecTexts.size(), 21u);
    EXPECT_EQ(texts.m_vecTexts[0].second.size(), 255);
}

TEST_F(LanguageTextsTest, MarkTextsFindTextAndKey) {
    LanguageTexts texts;
    texts.ReadLanguageSetting(Config());
    EXPECT_EQ(texts.m_strLanguage, QStringLiteral("English"));
    texts.Load();
    EXPECT_EQ(texts.m_vecTexts.size(), 29u);  // the marks, the glossary caption, the report event labels
    EXPECT_EQ(texts.FindText(QStringLiteral("ids_mark_osa")), QStringLiteral("Obstructive apnea"));
    EXPECT_EQ(texts.FindText(QStringLiteral("IDS_NONE")), QStringLiteral("IDS_NONE"));
    EXPECT_EQ(texts.FindKey(QStringLiteral("obstructive APNEA")), QStringLiteral("IDS_MARK_OSA"));
    EXPECT_EQ(texts.FindKey(QStringLiteral("Nothing")), QStringLiteral("Nothing"));
    // A missing file empties the texts.
    texts.m_strLanguage = QStringLiteral("None");
    texts.Load();
    EXPECT_TRUE(texts.m_vecTexts.empty());
}

TEST_F(LanguageTextsTest, SaveLanguageSettingWritesOnlyTheId) {
    LanguageTexts texts;
    texts.ReadLanguageSetting(Config());
    const QByteArray before = ReadAll(Config());
    texts.m_strLanguage = QStringLiteral("Chinese");
    texts.SaveLanguageSetting();
    QByteArray expected = before;
    expected.replace("<Language ID=\"English\" />", "<Language ID=\"Chinese\" />");
    EXPECT_EQ(ReadAll(Config()), expected);

    WriteAll(Config(), "<r />");
    texts.SaveLanguageSetting(Config());
    EXPECT_EQ(ReadAll(Config()), QByteArray("<r />"));  // no element: nothing written
    texts.m_strLanguage = QStringLiteral("kept");
    texts.ReadLanguageSetting(Home() + QStringLiteral("/none.xml"));
    EXPECT_EQ(texts.m_strLanguage, QStringLiteral("kept"));
    texts.ReadLanguageSetting(Config());  // parses, but has no "Language"
    EXPECT_EQ(texts.m_strLanguage, QStringLiteral("kept"));
    WriteAll(Config(), "<r><Language /></r>");
    texts.ReadLanguageSetting(Config());
    EXPECT_EQ(texts.m_strLanguage, QString());
}

// Every (section, key) in one shipped language file is in the other too, with a text.
TEST(LanguageFiles, BothFilesHoldTheSameKeys) {
    auto keys = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QStringList out;
        QString section;
        for (const QString& raw : QString::fromUtf8(f.readAll()).split('\n')) {
            const QString line = raw.trimmed();
            if (line.startsWith('[')) {
                section = line;
            } else if (line.contains('=') && !line.startsWith(';')) {
                out << section + line.left(line.indexOf('=')).trimmed().toUpper();
                EXPECT_FALSE(line.mid(line.indexOf('=') + 1).trimmed().isEmpty()) << line.toStdString();
            }
        }
        out.sort();
        return out;
    };
    const QStringList en = keys(vtest::SourceHome() + "/language/English.lng");
    const QStringList zh = keys(vtest::SourceHome() + "/language/Chinese.lng");
    EXPECT_EQ(en, zh);
    EXPECT_FALSE(en.isEmpty());
    // Every event type's name key has a text.
    MarkSettings marks;
    marks.Load(vtest::SourceHome() + "/config/sysconfig.xml");
    for (const MarkRecord& m : marks.GetMarks())
        EXPECT_TRUE(en.contains("[Mark Manage]" + m.MarkName.toUpper())) << m.MarkName.toStdString();
}
