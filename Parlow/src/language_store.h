#pragma once

// The texts of one language file: section → (key → text), both ordered by
// plain code-unit comparison and case-sensitive.

#include <QString>

#include <map>
#include <memory>
#include <vector>

class LanguageStore {
public:
    LanguageStore() = default;
    LanguageStore(const LanguageStore&) = delete;
    LanguageStore& operator=(const LanguageStore&) = delete;
    virtual ~LanguageStore();

    void SetFile(const QString& path) { m_strPath = path; }
    bool Load(const std::vector<QString>* sections);
    QString GetText(const QString& section, const QString& key, const QString& defaultText) const;
    QString ReadText(const QString& section, const QString& key, const QString& defaultText) const;
    void Clear() { m_sections.clear(); }

private:
    using KeyMap = std::map<QString, QString>;

    QString m_strPath;
    std::map<QString, std::unique_ptr<KeyMap>> m_sections;
};
