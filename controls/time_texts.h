#pragma once

// Time texts of the case window.

#include <QString>

struct HmsParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Integer split: hours = s / 3600, minutes = (s mod 3600) / 60, seconds = s mod 60.
HmsParts SplitSecondsHms(int seconds);
// "hh:mm:ss" of the split; a negative duration gets a leading "-".
QString FormatSecondsHms(int seconds);
// ms x 0.001 as "%.1fs".
QString FormatMillisecondsText(int milliseconds);
