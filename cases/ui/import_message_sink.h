#pragma once

// The importers' messages shown to the user in the current language: on the
// interface thread at once, from a worker through the event loop. Each is
// also written to the error log.

#include <QString>

struct ImportMessage;

// The text the user reads: the language text (or the built-in one), then
// the detail on a line of its own.
QString ImportMessageText(const ImportMessage& message);

void InstallImportMessageSink();
