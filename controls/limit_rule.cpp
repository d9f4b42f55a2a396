#include "controls/limit_rule.h"

#include <QList>
#include <QStringView>

int LimitPlacesOf(const QString& text) {
    int places = 0;
    for (const char32_t code : QStringView(text).toUcs4()) places += code < 129 ? 1 : code <= 0xFFFF ? 2 : 4;
    return places;
}

bool LimitEditAccepts(const QString& current, int limit, const QString& typed) {
    if (typed == QStringLiteral("\b")) return true;
    if (typed.isEmpty()) return true;
    return LimitPlacesOf(current) + LimitPlacesOf(typed) <= limit;
}
