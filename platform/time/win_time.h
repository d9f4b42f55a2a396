#pragma once

// A calendar record and a 64-bit tick count compatible with the recorder
// software's stored times: ticks of 100 ns since 1601-01-01 00:00:00.

#include <QDateTime>
#include <cstdint>

namespace platform {

struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Valid when year is 1601..30827, month 1..12, the day exists in that month,
// hour < 24, minute < 60, second < 60, milliseconds < 1000. The weekday is ignored.
bool IsValidSystemTime(const SYSTEMTIME& st);

// False (and nothing written) for an invalid record.
bool SystemTimeToFileTime(const SYSTEMTIME& st, uint64_t* ticks);

// False for counts at or above 2^63; fills every field, the weekday included.
bool FileTimeToSystemTime(uint64_t ticks, SYSTEMTIME* st);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The local wall-clock time now.
SYSTEMTIME GetLocalTime();

// Conversions to and from Qt's local date-time (no time-zone shift: the
// record is wall-clock time, as the recorder wrote it).
QDateTime ToQDateTime(const SYSTEMTIME& st);
SYSTEMTIME FromQDateTime(const QDateTime& dt);

}  // namespace platform
