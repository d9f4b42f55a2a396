#pragma once

// Language texts: every caption and message is looked up by (section, key) in
// <program folder>/language/<language name>.lng (INI syntax). The language
// name is element "Language", attribute "ID", of the configuration file.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TiXmlDocument;

// The current language name (the .lng file name without extension).
extern QString g_strLanguage;
// The language the open windows show; follows g_strLanguage when they are refreshed.
extern QString g_strAppliedLanguage;

// Sets both names (the language the texts come from, the one the windows show).
void SetLanguageNames(const QString& language, const QString& applied);
// Back to "English" for both, the program's start state.
void ResetLanguageNames();

// Program load: both names from the configuration file; "English" when the
// file, the element or the attribute is missing or the value is empty.
void LoadLanguageChoice(const QString& configPath);

// The text of the key in the section of the current language's file; empty
// when the file, section or key is missing. At most 511 characters.
QString LoadLangString(const QString& key, const QString& section);

// Reading of one .lng file (UTF-8 with or without BOM, UTF-16LE with BOM, else
// the code page). Sections and keys compare without regard to case.
namespace lang {
QString ReadText(const QString& file, const QString& section, const QString& key);
// Keys of the section in file order.
QStringList ReadKeys(const QString& file, const QString& section);
// The .lng file of a language name.
QString LanguageFilePath(const QString& language);
}  // namespace lang

class LanguageTexts {
public:
    // Reads every key of section "Mark Manage" of this object's language file
    // with its text, the file read once. Returns 1.
    int Load();
    // The text of the first key that matches without regard to case; the key
    // itself when none does.
    QString FindText(const QString& key) const;
    // The key of the first text that matches without regard to case; the text
    // itself when none does.
    QString FindKey(const QString& text) const;
    // Stores the path; when the file parses and has "Language", the name
    // becomes its "ID" (empty when the attribute is missing). Returns 0.
    int ReadLanguageSetting(const QString& path);
    // The same from the file already parsed (null: parse it here).
    int ReadLanguageSetting(const QString& path, const TiXmlDocument* config);
    // Writes the name into "Language"/"ID" (empty path: the stored one); a file
    // without "Language" is left alone. Returns 0.
    int SaveLanguageSetting(const QString& path = QString());

    QString m_strLanguage;
    std::vector<std::pair<QString, QString>> m_vecTexts;
    QString m_strConfigPath;
};
