#include "app/password.h"

#include <sodium.h>

#include <QByteArray>

#include "app/ini_profile_file.h"

namespace {

const QString kSection = QStringLiteral("Globalset");
const QString kKey = QStringLiteral("password");
const QString kInitialKey = QStringLiteral("initialPassword");
constexpr int kLegacyShift = 46;

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QString DefaultInitialPassword() { return QStringLiteral("830417"); }

bool HasPasswordLength(const QString& typed) { return typed.size() == kPasswordLength; }

QString EncodeLegacyPassword(const QString& password) {
    QString out;
    for (int i = password.size() - 1; i >= 0; --i) {
        out += QChar(static_cast<char16_t>(password[i].unicode() + kLegacyShift));
    }
    return out;
}

QString DecodeLegacyPassword(const QString& stored) {
    QString out;
    for (int i = stored.size() - 1; i >= 0; --i) {
        out += QChar(static_cast<char16_t>(stored[i].unicode() - kLegacyShift));
    }
    return out;
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QString HashPassword(const QString& password) {
    if (!SodiumReady()) return {};
    const QByteArray text = password.toLower().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, text.constData(), static_cast<unsigned long long>(text.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return QString::fromLatin1(out);
}

bool VerifyPasswordHash(const QString& hash, const QString& typed) {
    if (!SodiumReady()) return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray text = typed.toLower().toUtf8();
    return crypto_pwhash_str_verify(h.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

void CurrentPassword::Load(const QString& iniPath) {
    IniProfileFile ini(iniPath);
    m_stored = ini.GetString(kSection, kKey, QString());
    // The settings file reads "++" as a line break; a hash never holds one, but
    // its base64 text can hold "++".
    if (IsPasswordHash(m_stored)) m_stored.replace(QStringLiteral("\r\n"), QStringLiteral("++"));
    m_initial = ini.GetString(kSection, kInitialKey, DefaultInitialPassword());
}

bool CurrentPassword::Matches(const QString& typed) const {
    if (m_stored.isEmpty()) {
        const QString initial = m_initial.isEmpty() ? DefaultInitialPassword() : m_initial;
        return typed.compare(initial, Qt::CaseInsensitive) == 0;
    }
    if (IsPasswordHash(m_stored)) return VerifyPasswordHash(m_stored, typed);
    return typed.compare(DecodeLegacyPassword(m_stored), Qt::CaseInsensitive) == 0;
}

bool CurrentPassword::Change(const QString& iniPath, const QString& newPassword) {
    const QString hash = HashPassword(newPassword);
    if (hash.isEmpty()) return false;
    IniProfileFile ini(iniPath);
    if (ini.WriteString(kSection, kKey, hash) != 1) return false;
    m_stored = hash;
    return true;
}

void CurrentPassword::Reset() {
    m_stored.clear();
    m_initial.clear();
}

CurrentPassword& GetCurrentPassword() {
    static CurrentPassword current;
    return current;
}
