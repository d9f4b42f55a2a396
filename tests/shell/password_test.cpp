#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sodium.h>

#include "app/ini_profile_file.h"
#include "app/password.h"
#include "shell/login_dlg.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "tests/shell/shell_test_home.h"

using platform::control;

namespace {

QString Stored(const QString& ini) {
    return IniProfileFile(ini).GetString(QStringLiteral("Globalset"), QStringLiteral("password"), QString());
}

QString RegApp(const char* key) { return UiText(QStringLiteral("Reg App"), QLatin1String(key)); }

// Types into the login's edit and presses OK; the dialog's result afterwards.
void TypeAndOk(LoginDlg& dlg, const QString& text) {
    auto* edit = control<QLineEdit>(&dlg, LoginDlg::IDC_PASSWORD);
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    control<QPushButton>(&dlg, platform::IDOK)->click();
}

}  // namespace

TEST(Password, LegacyFormReversesAndShiftsBy46) {
    EXPECT_EQ(EncodeLegacyPassword(QStringLiteral("abc123")), QStringLiteral("a`_\u0091\u0090\u008f"));
    EXPECT_EQ(DecodeLegacyPassword(EncodeLegacyPassword(QStringLiteral("Pa55wd"))), QStringLiteral("Pa55wd"));
}

TEST(Password, HashIsArgon2idAndIgnoresCase) {
    const QString hash = HashPassword(QStringLiteral("AbCdEf"));
    ASSERT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("abcdef"), Qt::CaseInsensitive));
    EXPECT_TRUE(VerifyPasswordHash(hash, QStringLiteral("abcdef")));
    EXPECT_TRUE(VerifyPasswordHash(hash, QStringLiteral("ABCDEF")));
    EXPECT_FALSE(VerifyPasswordHash(hash, QStringLiteral("abcdeg")));
}

TEST(Password, InitialFromSettingOnlyWhileNothingStored) {
    shelltest::Home home;
    CurrentPassword& pw = GetCurrentPassword();
    pw.Load(home.ini());
    EXPECT_TRUE(pw.UsesInitial());
    EXPECT_TRUE(pw.Matches(QStringLiteral("830417")));

    IniProfileFile(home.ini()).WriteString(QStringLiteral("Globalset"), QStringLiteral("initialPassword"),
                                           QStringLiteral("Qwerty"));
    pw.Load(home.ini());
    EXPECT_TRUE(pw.Matches(QStringLiteral("qwerty")));
    EXPECT_FALSE(pw.Matches(QStringLiteral("830417")));

    // An old reversible value is still accepted, and the initial no longer is.
    IniProfileFile(home.ini()).WriteString(QStringLiteral("Globalset"), QStringLiteral("password"),
                                           EncodeLegacyPassword(QStringLiteral("zxcvbn")));
    pw.Load(home.ini());
    EXPECT_TRUE(pw.Matches(QStringLiteral("ZXCVBN")));
    EXPECT_FALSE(pw.Matches(QStringLiteral("qwerty")));
}

// A stored hash whose salt's text holds "++": the settings file reads "++" as
// a line break, so such a value must still be recognised as the hash.
TEST(Password, StoredHashWithDoublePlusStillOpens) {
    shelltest::Home home;
    ASSERT_GE(sodium_init(), 0);
    unsigned char salt[crypto_pwhash_SALTBYTES] = {0xFB, 0xEF, 0xBE};  // "++++" in base64
    unsigned char raw[32];
    ASSERT_EQ(crypto_pwhash(raw, sizeof raw, "newpw1", 6, salt, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13),
              0);
    auto b64 = [](const unsigned char* bin, size_t len) {
        std::string out(sodium_base64_encoded_len(len, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
        sodium_bin2base64(out.data(), out.size(), bin, len, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        return QString::fromLatin1(out.c_str());
    };
    const QString hash = QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
                             .arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                             .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE)
                             .arg(b64(salt, sizeof salt), b64(raw, sizeof raw));
    ASSERT_TRUE(hash.contains(QStringLiteral("++")));
    ASSERT_TRUE(VerifyPasswordHash(hash, QStringLiteral("NEWPW1")));

    IniProfileFile(home.ini()).WriteString(QStringLiteral("Globalset"), QStringLiteral("password"), hash);
    CurrentPassword& pw = GetCurrentPassword();
    pw.Load(home.ini());
    EXPECT_FALSE(pw.UsesInitial());
    EXPECT_TRUE(pw.Matches(QStringLiteral("newpw1")));
    EXPECT_FALSE(pw.Matches(QStringLiteral("830417")));
}

TEST(LoginDlg, LengthAndWrongPasswordMessagesKeepTheDialogOpen) {
    shelltest::Home home;
    LoginDlg dlg(home.ini());
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{"12345", "logintips"}, {"1234567", "logintips"}, {"830418", "passworderror"}};
    for (const Case& c : cases) {
        home.ui.ClearCalls();
        TypeAndOk(dlg, QLatin1String(c.typed));
        ASSERT_EQ(home.ui.MessageTexts().size(), 1u) << c.typed;
        EXPECT_EQ(home.ui.MessageTexts()[0], RegApp(c.message)) << c.typed;
        EXPECT_EQ(home.ui.Calls()[0].icon, unsigned(platform::MB_ICONINFORMATION));
        EXPECT_TRUE(control<QLineEdit>(&dlg, LoginDlg::IDC_PASSWORD)->text().isEmpty());
        EXPECT_EQ(dlg.result(), 0) << c.typed;
    }
    EXPECT_FALSE(RegApp("logintips").isEmpty());
    home.ui.ClearCalls();
    TypeAndOk(dlg, QStringLiteral("830417"));
    EXPECT_TRUE(home.ui.MessageTexts().empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(LoginDlg, ChangedPasswordIsStoredAsHashAndOpensTheNextStart) {
    shelltest::Home home;
    {
        LoginDlg dlg(home.ini());
        home.ui.QueueDialog([](QDialog& d) {
            control<QLineEdit>(&d, ChangePasswordDlg::IDC_OLD)->setText(QStringLiteral("830417"));
            control<QLineEdit>(&d, ChangePasswordDlg::IDC_NEW)->setText(QStringLiteral("NewPw1"));
            control<QPushButton>(&d, platform::IDOK)->click();
        });
        control<QPushButton>(&dlg, LoginDlg::IDC_CHANGE)->click();
        EXPECT_EQ(home.ui.TimedOutDialogs(), 0);
        ASSERT_FALSE(home.ui.MessageTexts().empty());
        EXPECT_EQ(home.ui.MessageTexts().back(), RegApp("passwordsuccess"));
    }
    const QString stored = Stored(home.ini());
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("newpw1"), Qt::CaseInsensitive));
    EXPECT_NE(stored, EncodeLegacyPassword(QStringLiteral("NewPw1")));

    // Next start: a fresh process state reads the file again.
    GetCurrentPassword().Reset();
    LoginDlg next(home.ini());
    home.ui.ClearCalls();
    TypeAndOk(next, QStringLiteral("830417"));
    ASSERT_EQ(home.ui.MessageTexts().size(), 1u);
    EXPECT_EQ(home.ui.MessageTexts()[0], RegApp("passworderror"));
    TypeAndOk(next, QStringLiteral("newpw1"));
    EXPECT_EQ(next.result(), QDialog::Accepted);
}

TEST(ChangePasswordDlg, WrongOldOrShortNewChangesNothing) {
    shelltest::Home home;
    GetCurrentPassword().Load(home.ini());
    ChangePasswordDlg dlg(home.ini());
    auto* oldEdit = control<QLineEdit>(&dlg, ChangePasswordDlg::IDC_OLD);
    auto* newEdit = control<QLineEdit>(&dlg, ChangePasswordDlg::IDC_NEW);
    oldEdit->setText(QStringLiteral("111111"));
    newEdit->setText(QStringLiteral("222222"));
    control<QPushButton>(&dlg, platform::IDOK)->click();
    EXPECT_EQ(home.ui.MessageTexts().back(), RegApp("passworderror"));
    EXPECT_EQ(home.ui.Calls().back().icon, 0u);
    EXPECT_TRUE(oldEdit->text().isEmpty());

    oldEdit->setText(QStringLiteral("830417"));
    newEdit->setText(QStringLiteral("22222"));
    control<QPushButton>(&dlg, platform::IDOK)->click();
    EXPECT_EQ(home.ui.MessageTexts().back(), RegApp("logintips"));
    EXPECT_EQ(newEdit->text(), QStringLiteral("22222"));
    EXPECT_TRUE(Stored(home.ini()).isEmpty());
    EXPECT_EQ(dlg.result(), 0);
}

TEST(LoginDlg, EnterInThePasswordFieldConfirms) {
    shelltest::Home home;
    LoginDlg dlg(home.ini());
    dlg.show();
    auto* edit = control<QLineEdit>(&dlg, LoginDlg::IDC_PASSWORD);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("830417"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(home.ui.MessageTexts().empty());
}
