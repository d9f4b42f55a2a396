#include "platform/time/win_time.h"

namespace platform {

namespace {

// Days from 1601-01-01 to the first day of the given year.
int64_t DaysBeforeYear(int64_t year) {
    const int64_t y = year - 1601;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

int64_t DaysBeforeMonth(int year, int month) {
    static const int kCumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int64_t d = kCumulative[month - 1];
    if (month > 2 && IsLeapYear(year)) ++d;
    return d;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool IsValidSystemTime(const SYSTEMTIME& st) {
    if (st.wYear < 1601 || st.wYear > 30827) return false;
    if (st.wMonth < 1 || st.wMonth > 12) return false;
    if (st.wDay < 1 || st.wDay > DaysInMonth(st.wYear, st.wMonth)) return false;
    if (st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999) return false;
    return true;
}

bool SystemTimeToFileTime(const SYSTEMTIME& st, uint64_t* ticks) {
    if (!IsValidSystemTime(st)) return false;
    const int64_t days = DaysBeforeYear(st.wYear) + DaysBeforeMonth(st.wYear, st.wMonth) + (st.wDay - 1);
    const int64_t ms = ((days * 24 + st.wHour) * 60 + st.wMinute) * 60000LL + st.wSecond * 1000LL + st.wMilliseconds;
    if (ticks) *ticks = static_cast<uint64_t>(ms) * kTicksPerMillisecond;
    return true;
}

bool FileTimeToSystemTime(uint64_t ticks, SYSTEMTIME* st) {
    if (st == nullptr || ticks >= (uint64_t{1} << 63)) return false;
    const int64_t totalMs = static_cast<int64_t>(ticks / kTicksPerMillisecond);
    int64_t days = totalMs / 86400000LL;
    int64_t msOfDay = totalMs % 86400000LL;
    // 1601-01-01 was a Monday.
    st->wDayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    // Find the year by estimate and correction.
    int64_t year = 1601 + days / 366;
    while (DaysBeforeYear(year + 1) <= days) ++year;
    days -= DaysBeforeYear(year);
    int month = 1;
    while (month < 12 && DaysBeforeMonth(static_cast<int>(year), month + 1) <= days) ++month;
    days -= DaysBeforeMonth(static_cast<int>(year), month);
    st->wYear = static_cast<uint16_t>(year);
    st->wMonth = static_cast<uint16_t>(month);
    st->wDay = static_cast<uint16_t>(days + 1);
    st->wHour = static_cast<uint16_t>(msOfDay / 3600000);
    msOfDay %= 3600000;
    st->wMinute = static_cast<uint16_t>(msOfDay / 60000);
    msOfDay %= 60000;
    st->wSecond = static_cast<uint16_t>(msOfDay / 1000);
    st->wMilliseconds = static_cast<uint16_t>(msOfDay % 1000);
    return true;
}

SYSTEMTIME GetLocalTime() { return FromQDateTime(QDateTime::currentDateTime()); }

QDateTime ToQDateTime(const SYSTEMTIME& st) {
    return QDateTime(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

SYSTEMTIME FromQDateTime(const QDateTime& dt) {
    SYSTEMTIME st;
    const QDate d = dt.date();
    const QTime t = dt.time();
    st.wYear = static_cast<uint16_t>(d.year());
    st.wMonth = static_cast<uint16_t>(d.month());
    st.wDay = static_cast<uint16_t>(d.day());
    st.wDayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);  // Sunday = 0
    st.wHour = static_cast<uint16_t>(t.hour());
    st.wMinute = static_cast<uint16_t>(t.minute());
    st.wSecond = static_cast<uint16_t>(t.second());
    st.wMilliseconds = static_cast<uint16_t>(t.msec());
    return st;
}

}  // namespace platform
