#include "controls/ui/ui_text.h"

#include "app/language_texts.h"
#include "platform/ui/ui_service.h"

QString UiText(const QString& section, const QString& key) { return LoadLangString(key, section); }

int UiMessage(const QString& text, unsigned type, const QString& caption) {
    return platform::Ui().MessageBox(nullptr, text, caption, type);
}
