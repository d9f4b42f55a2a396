#pragma once

// Colour formulas of the owner-drawn tool buttons.

#include "controls/colorref.h"

// Per channel (c + 80) x 3 / 4 + 1 of the face colour.
COLORREF HotFaceColor(COLORREF face);
// The highlight colour raised by 10 per channel (capped at 255).
COLORREF RaisedHighlight(COLORREF highlight);
// With the themed flag, the three known raised highlights map to their light
// faces; anything else (or no theme) gives the plain face.
COLORREF ThemedFaceColor(bool themed, COLORREF raisedHighlight, COLORREF face);
// Frame shadow: 0x8D787C for the third known highlight, else the raised
// highlight when themed, else the button shadow.
COLORREF FrameShadowColor(bool themed, COLORREF raisedHighlight, COLORREF buttonShadow);
// m = 255 - the largest channel / 4, v = m - 0.14 m (truncated); each channel h / 4 + v.
COLORREF LightHighlightColor(COLORREF highlight);
