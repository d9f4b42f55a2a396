#pragma once

// The login password. It is kept in SysSetting.ini, section "Globalset", key
// "password", as an Argon2id hash of the lower-cased text (the comparison
// ignores case). A value in the older reversible form (the characters
// reversed, each code raised by 46) is still accepted; the next change
// replaces it by a hash. While nothing is stored, the initial password of
// the setting "Globalset"/"initialPassword" opens the program.

#include <QString>

// Typed passwords are exactly this long.
constexpr int kPasswordLength = 6;

// The initial password when the setting is missing.
QString DefaultInitialPassword();

bool HasPasswordLength(const QString& typed);

// The older stored form and its reading.
QString EncodeLegacyPassword(const QString& password);
QString DecodeLegacyPassword(const QString& stored);

bool IsPasswordHash(const QString& stored);
// Argon2id hash of the lower-cased text; empty when hashing fails.
QString HashPassword(const QString& password);
bool VerifyPasswordHash(const QString& hash, const QString& typed);

// The password that opens the program now. One process-wide instance.
class CurrentPassword {
public:
    // Reads the stored value and the initial password from the INI file.
    void Load(const QString& iniPath);
    // Whether the typed text is the current password (case ignored).
    bool Matches(const QString& typed) const;
    // Stores the new password as a hash and makes it current; false when it
    // could not be hashed or written (the current password is then unchanged).
    bool Change(const QString& iniPath, const QString& newPassword);
    // Nothing stored: the initial password is the current one.
    bool UsesInitial() const { return m_stored.isEmpty(); }
    // Back to the state before any Load; for tests.
    void Reset();

private:
    QString m_stored;   // hash, or the legacy form as read
    QString m_initial;  // from the setting
};

CurrentPassword& GetCurrentPassword();
