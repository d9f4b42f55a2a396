#pragma once

// The system colours the controls paint with, taken from the application's
// palette so that they follow the desktop's scheme.

#include "controls/colorref.h"

enum SysColorIndex : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
};

QColor SysColor(int index);
inline COLORREF GetSysColor(int index) { return RefFromColor(SysColor(index)); }
