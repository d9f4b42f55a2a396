#pragma once

// Qt's own texts (standard buttons, file dialogs) in the language the windows
// speak, from the translations that come with Qt.

#include <QString>

// The Qt locale of a language name of the language files ("Chinese" gives
// "zh_CN"); empty for English and for names Qt has no translation for.
QString QtLocaleOfLanguage(const QString& language);

// Replaces the Qt translation in use by the one of the language (none for
// English or an empty name). False, with Qt's English kept and the reason logged, when the
// language has a translation that cannot be loaded.
bool ApplyQtTranslations(const QString& language);
