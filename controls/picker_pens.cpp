#include "controls/picker_pens.h"

// The desktop's dark 3-D shadow by default; made before any palette exists.
const QPen g_penDkShadow(QColor(105, 105, 105), 1, Qt::SolidLine);
const QPen g_penWhite(QColor(255, 255, 255), 1, Qt::SolidLine);
const QPen g_penBlack(QColor(0, 0, 0), 1, Qt::SolidLine);
