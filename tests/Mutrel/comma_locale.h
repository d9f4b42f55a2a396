#pragma once

#include <QProcess>

#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace vtest {

// Switches the process to a locale whose decimal separator is a comma for the
// life of the object. The locale is compiled into a temporary folder, so the
// test needs no locale installed on the machine.
class CommaLocale {
public:
    CommaLocale() {
        const QString target = m_dir.file("de_DE.UTF-8");
        QProcess localedef;
        localedef.start("localedef", {"-c", "-i", "de_DE", "-f", "UTF-8", target});
        if (!localedef.waitForFinished(30000)) return;
        const char* old = std::getenv("LOCPATH");
        if (old != nullptr) m_oldLocPath = old;
        m_hadLocPath = old != nullptr;
        setenv("LOCPATH", m_dir.path().toLocal8Bit().constData(), 1);
        m_previous = std::setlocale(LC_ALL, nullptr);
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && *std::localeconv()->decimal_point == ',';
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, m_previous.empty() ? "C" : m_previous.c_str());
        if (m_hadLocPath) {
            setenv("LOCPATH", m_oldLocPath.c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
    }
    bool Active() const { return m_active; }

private:
    vtest::TempDir m_dir;
    std::string m_previous;
    std::string m_oldLocPath;
    bool m_hadLocPath = false;
    bool m_active = false;
};

}  // namespace vtest
