#include "controls/limit_rule.h"

#include <algorithm>

bool LimitEditAccepts(const QString& current, int limit, const QString& typed) {
    if (typed == QStringLiteral("\b")) return true;
    if (typed.isEmpty()) return true;
    const qsizetype n = current.size();
    if (n > limit) return false;
    if (n == limit - 1) return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 129; }) && typed.size() == 1;
    return n + typed.size() <= limit;
}
