#include "controls/list_extents.h"

#include <QFontMetrics>
#include <algorithm>

int ListTextExtent(int textWidth) { return textWidth + 3 * kListBorderWidth; }

int WidestListExtent(const QStringList& texts, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, ListTextExtent(metrics.horizontalAdvance(t)));
    return widest;
}
