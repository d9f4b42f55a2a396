#include "controls/time_texts.h"

HmsParts SplitSecondsHms(int seconds) {
    HmsParts p;
    p.hours = seconds / 3600;
    p.minutes = (seconds % 3600) / 60;
    p.seconds = seconds % 60;
    return p;
}

QString FormatSecondsHms(int seconds) {
    // Split the magnitude so a negative time never shows negative minutes.
    long long s = seconds;
    const bool negative = s < 0;
    if (negative) s = -s;
    return QString::asprintf("%s%02lld:%02lld:%02lld", negative ? "-" : "", s / 3600, (s % 3600) / 60, s % 60);
}

QString FormatMillisecondsText(int milliseconds) { return QString::asprintf("%.1fs", milliseconds * 0.001); }
