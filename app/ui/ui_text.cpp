#include "app/ui/ui_text.h"

#include "app/ini_profile_file.h"
#include "app/utilities.h"
#include "platform/ui/ui_service.h"

QString UiText(const QString& section, const QString& key) {
    IniProfileFile ini(GetAppDir() + QStringLiteral("/language/English.lng"));
    return ini.GetString(section, key, QString());
}

int UiMessage(const QString& text, unsigned type, const QString& caption) {
    return platform::Ui().MessageBox(nullptr, text, caption, type);
}
