#pragma once

// Horizontal extent of an auto-width list box: its widest text plus three
// border widths.

#include <QStringList>

class QFontMetrics;

constexpr int kListBorderWidth = 1;

int ListTextExtent(int textWidth);
// The widest extent over the texts; 0 for none.
int WidestListExtent(const QStringList& texts, const QFontMetrics& metrics);
