#include "results/glossary.h"

#include <QFile>
#include <algorithm>

#include "app/ini_profile_file.h"
#include "app/utilities.h"

namespace {

const QString kSection = QStringLiteral("GlosList");
// Far more phrases than anyone keeps; a damaged count must not make the read loop for ever.
constexpr int kMaxPhrases = 100000;

}  // namespace

QString GlossaryPath() { return GetAppDir() + QStringLiteral("/Glos.ini"); }

QStringList LoadGlossary(const QString& path) {
    QStringList list;
    IniProfileFile::CreateIfMissing(path);
    // Read once and indexed: a read per phrase took time growing with the square of the file.
    const IniProfileSnapshot ini(path);
    const int count = std::min(ini.GetInt(kSection, QStringLiteral("count"), 0), kMaxPhrases);
    for (int i = 0; i < count; ++i) list.append(ini.GetString(kSection, QString::number(i), QString()));
    return list;
}

bool SaveGlossary(const QString& path, const QStringList& phrases) {
    IniProfileFile ini(path, true);
    bool ok = true;
    for (int i = 0; i < phrases.size(); ++i) ok &= ini.WriteString(kSection, QString::number(i), phrases[i]) == 1;
    ok &= ini.WriteInt(kSection, QStringLiteral("count"), int(phrases.size())) == 1;
    return ok;
}

QString JoinGlossaryPhrases(const QStringList& phrases) {
    QString text;
    for (const QString& p : phrases) text += p + QStringLiteral("\r\n");
    return text;
}
