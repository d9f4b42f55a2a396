#include "app/language_texts.h"

#include <sys/stat.h>

#include <QFile>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include "app/error_log.h"
#include "app/read_once.h"
#include "app/utilities.h"
#include "app/xml_file.h"
#include "platform/text/code_page.h"

QString g_strLanguage = QStringLiteral("English");
QString g_strAppliedLanguage = QStringLiteral("English");

void SetLanguageNames(const QString& language, const QString& applied) {
    g_strLanguage = language;
    g_strAppliedLanguage = applied;
}

void ResetLanguageNames() { SetLanguageNames(QStringLiteral("English"), QStringLiteral("English")); }

namespace lang {
namespace {

// Limits of the fixed buffers the texts were read into, kept as visible limits.
constexpr int kTextChars = 511;      // a looked-up text
constexpr int kMarkTextChars = 255;  // a mark text
constexpr int kKeyListChars = 2048;  // all key names of a section, each with a terminator, plus one

struct Section {
    QString name;
    std::vector<std::pair<QString, QString>> entries;
};

std::vector<Section> Parse(const QString& content) {
    std::vector<Section> sections;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close > 0) sections.push_back({line.mid(1, close - 1).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || sections.empty() || line.startsWith(QLatin1Char(';'))) continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        sections.back().entries.emplace_back(line.left(eq).trimmed(), value);
    }
    return sections;
}

// The parsed file is kept while the file stays the same (same inode, size and
// modification time), so a changed file shows at once and an unchanged one is
// read once per run, not once per lookup. A file changed less than a second
// before it was read may change again within the clock's step unseen: it is
// read again each time until it is older. Lookups come from several threads.
std::shared_ptr<const std::vector<Section>> SectionsOf(const QString& path) {
    struct Entry {
        QString path;
        struct stat id {};
        bool settled = false;
        std::shared_ptr<const std::vector<Section>> sections;
    };
    static std::mutex mutex;
    static std::vector<Entry> cache;
    struct stat now {};
    if (::stat(QFile::encodeName(path).constData(), &now) != 0) return nullptr;
    auto same = [&now](const struct stat& was) {
        return was.st_ino == now.st_ino && was.st_dev == now.st_dev && was.st_size == now.st_size &&
               was.st_mtim.tv_sec == now.st_mtim.tv_sec && was.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Entry& e : cache)
            if (e.path == path && e.settled && same(e.id)) return e.sections;
    }
    timespec readAt {};
    ::clock_gettime(CLOCK_REALTIME, &readAt);
    const bool settled = readAt.tv_sec - now.st_mtim.tv_sec > 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto sections = std::make_shared<const std::vector<Section>>(Parse(platform::DecodeTextFile(file.readAll())));
    std::lock_guard<std::mutex> lock(mutex);
    for (Entry& e : cache)
        if (e.path == path) {
            e.id = now;
            e.settled = settled;
            e.sections = sections;
            return sections;
        }
    cache.push_back({path, now, settled, sections});
    return sections;
}

// Inside a ReadOnceScope: the file's parse of this scope, read now when
// there is none or the file changed since.
std::shared_ptr<const std::vector<Section>> ScopedSectionsOf(const QString& path) {
    static read_once::KeptParses<std::vector<Section>> kept;
    read_once::Ticket ticket;
    if (std::shared_ptr<const std::vector<Section>> sections = kept.Find(path, &ticket)) return sections;
    if (!ticket.Keeps()) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto sections = std::make_shared<const std::vector<Section>>(Parse(platform::DecodeTextFile(file.readAll())));
    kept.Keep(ticket, path, sections);
    return sections;
}

// A load (start-up, reload, case opening) reads the file, once in a
// ReadOnceScope; a single lookup (captions, step texts from the processing's
// threads) takes the kept parse.
template <class F>
void WithSection(const QString& path, const QString& section, F&& use, bool kept = false) {
    std::shared_ptr<const std::vector<Section>> sections;
    if (read_once::Generation() != 0) {
        sections = ScopedSectionsOf(path);
    } else if (kept) {
        sections = SectionsOf(path);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return;
        sections = std::make_shared<const std::vector<Section>>(Parse(platform::DecodeTextFile(file.readAll())));
    }
    if (!sections) return;
    for (const Section& s : *sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            use(s);
            return;
        }
    }
}

QString TextOf(const Section& s, const QString& key) {
    if (key.isEmpty()) return {};
    for (const auto& [k, v] : s.entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v.left(kTextChars);
    return {};
}

QStringList KeysOf(const Section& s) {
    QStringList keys;
    int used = 1;  // the list's final terminator
    for (const auto& entry : s.entries) {
        const QString& k = entry.first;
        if (keys.contains(k, Qt::CaseInsensitive)) continue;  // a repeated key names the first one
        if (used + k.size() + 1 > kKeyListChars) break;
        used += static_cast<int>(k.size()) + 1;
        keys << k;
    }
    return keys;
}

}  // namespace

QString ReadText(const QString& file, const QString& section, const QString& key) {
    QString text;
    if (key.isEmpty()) return text;
    WithSection(file, section, [&](const Section& s) { text = TextOf(s, key); }, true);
    return text;
}

QStringList ReadKeys(const QString& file, const QString& section) {
    QStringList keys;
    WithSection(file, section, [&](const Section& s) { keys = KeysOf(s); }, true);
    return keys;
}

QString LanguageFilePath(const QString& language) {
    return GetAppDir() + QStringLiteral("/language/") + language + QStringLiteral(".lng");
}

}  // namespace lang

void LoadLanguageChoice(const QString& configPath) {
    QString name;
    XmlFile file;
    if (file.Load(configPath)) xml::GetText(xml::Child(file.Root(), "Language"), "ID", &name);
    if (name.isEmpty()) {
        WriteErrorLog(configPath + QStringLiteral(": no language chosen; English used"));
        name = QStringLiteral("English");
    }
    g_strLanguage = name;
    g_strAppliedLanguage = name;
}

QString LoadLangString(const QString& key, const QString& section) {
    return lang::ReadText(lang::LanguageFilePath(g_strLanguage), section, key);
}

int LanguageTexts::Load() {
    m_vecTexts.clear();
    lang::WithSection(lang::LanguageFilePath(m_strLanguage), QStringLiteral("Mark Manage"), [&](const lang::Section& s) {
        for (const QString& key : lang::KeysOf(s)) m_vecTexts.emplace_back(key, lang::TextOf(s, key).left(lang::kMarkTextChars));
    });
    return 1;
}

QString LanguageTexts::FindText(const QString& key) const {
    for (const auto& [k, text] : m_vecTexts)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return text;
    return key;
}

QString LanguageTexts::FindKey(const QString& text) const {
    for (const auto& [key, t] : m_vecTexts)
        if (t.compare(text, Qt::CaseInsensitive) == 0) return key;
    return text;
}

int LanguageTexts::ReadLanguageSetting(const QString& path) { return ReadLanguageSetting(path, nullptr); }

int LanguageTexts::ReadLanguageSetting(const QString& path, const TiXmlDocument* config) {
    m_strConfigPath = path;
    XmlFile file;
    config = xml::LoadedOr(config, file, path);
    if (config == nullptr) return 0;
    const TiXmlElement* e = xml::Child(config->RootElement(), "Language");
    if (e == nullptr) {
        WriteErrorLog(path + QStringLiteral(": no Language element; language name kept"));
        return 0;
    }
    m_strLanguage = xml::Text(e, "ID");
    return 0;
}

int LanguageTexts::SaveLanguageSetting(const QString& path) {
    const QString target = path.isEmpty() ? m_strConfigPath : path;
    XmlFile file;
    if (!file.Load(target)) return 0;
    TiXmlElement* e = xml::Child(file.Root(), "Language");
    if (e == nullptr) return 0;
    xml::SetText(e, "ID", m_strLanguage);
    file.Save(target);
    return 0;
}
