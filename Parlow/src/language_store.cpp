#include "Parlow/src/language_store.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "app/ini_profile_file.h"

namespace {

// The profile reader creates a file it is asked about; a language file is only
// ever read, so a missing one is answered without it. Its texts are read
// plainly: "++" in a text is two plus signs, not a line break.
std::optional<IniProfileFile> OpenExisting(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    std::optional<IniProfileFile> file(std::in_place, path);
    file->SetPlainRead(true);
    return file;
}

// The whole file read and indexed once, for Load: a read per section took
// time growing with the square of the file.
std::optional<IniProfileSnapshot> SnapshotExisting(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    return std::optional<IniProfileSnapshot>(std::in_place, path, true);
}

}  // namespace

LanguageStore::~LanguageStore() { Clear(); }

bool LanguageStore::Load(const std::vector<QString>* sections) {
    try {
        Clear();
        const auto file = SnapshotExisting(m_strPath);
        if (!file) return true;
        for (const QString& name : file->GetSectionNames()) {
            if (sections != nullptr && std::find(sections->begin(), sections->end(), name) == sections->end()) continue;
            // A section named twice keeps its first entry.
            auto [at, inserted] = m_sections.try_emplace(name, nullptr);
            if (!inserted) continue;
            at->second = std::make_unique<KeyMap>();
            // Each key's text is the profile reader's for that key: the first
            // line whose key matches without regard to case.
            std::map<QString, QString> firstText;
            for (const auto& [key, text] : file->GetSectionEntries(name)) {
                const QString& effective = firstText.try_emplace(key.toCaseFolded(), text).first->second;
                at->second->try_emplace(key, effective);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

QString LanguageStore::GetText(const QString& section, const QString& key, const QString& defaultText) const {
    try {
        const auto s = m_sections.find(section);
        if (s == m_sections.end() || !s->second) return defaultText;
        const auto k = s->second->find(key);
        return k == s->second->end() ? defaultText : k->second;
    } catch (...) {
        return QString();
    }
}

QString LanguageStore::ReadText(const QString& section, const QString& key, const QString& defaultText) const {
    try {
        const auto file = OpenExisting(m_strPath);
        if (!file) return defaultText;
        return file->GetString(section, key, defaultText);
    } catch (...) {
        return QString();
    }
}
