#pragma once

// The text limit of an edit counted in places: a character with a code from
// 129 up takes two (four beyond the basic plane), as it does in the
// double-byte code page the limit was set for.

#include <QString>

int LimitPlacesOf(const QString& text);

// Whether typed text may go into an edit whose text (less any selection it
// replaces) is current, under a limit of places: Backspace always; else only
// when the whole of it fits, so a double-width character is refused at the
// last place and a character is never split.
bool LimitEditAccepts(const QString& current, int limit, const QString& typed);
