#pragma once

// The text limit of an edit, counted in characters, with the last place kept
// for a narrow one: a character with a code from 129 up would take two places
// in the double-byte code page the limit was set for.

#include <QString>

// Whether typed text may go into an edit whose text (less any selection it
// replaces) is current, under a limit: Backspace always; at one place below
// the limit only characters with codes below 129; else whatever still fits
// within the limit; nothing once the text is longer than the limit.
bool LimitEditAccepts(const QString& current, int limit, const QString& typed);
