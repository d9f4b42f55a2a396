#pragma once

// The windows' texts: section and key of the current language file.

#include <QString>

QString UiText(const QString& section, const QString& key);

// Message box through the UI service with the application name as caption.
int UiMessage(const QString& text, unsigned type = 0, const QString& caption = QString());
