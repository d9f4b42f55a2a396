#pragma once

// The shipped language files as the program folder, in one language, for
// the length of a test.

#include <QByteArray>

#include "app/language_texts.h"
#include "tests/support/temp_dir.h"

namespace printtest {

class LanguageHome {
public:
    explicit LanguageHome(const QString& language = QStringLiteral("English")) {
        m_hadHome = qEnvironmentVariableIsSet("VANTORIX_HOME");
        m_oldHome = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", vtest::SourceHome().toUtf8());
        SetLanguageNames(language, language);
    }
    ~LanguageHome() {
        if (m_hadHome) qputenv("VANTORIX_HOME", m_oldHome);
        else qunsetenv("VANTORIX_HOME");
        ResetLanguageNames();
    }
    LanguageHome(const LanguageHome&) = delete;
    LanguageHome& operator=(const LanguageHome&) = delete;

    static QString Text(const char* section, const char* key) {
        return LoadLangString(QString::fromUtf8(key), QString::fromUtf8(section));
    }

private:
    bool m_hadHome = false;
    QByteArray m_oldHome;
};

}  // namespace printtest
