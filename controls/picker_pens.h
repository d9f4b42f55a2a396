#pragma once

// The pens the colour picker frames its swatches with, made once for the
// whole program: the dark 3-D shadow, white and black, all solid, width 1.

#include <QPen>

extern const QPen g_penDkShadow;
extern const QPen g_penWhite;
extern const QPen g_penBlack;
