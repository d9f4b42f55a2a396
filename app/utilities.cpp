#include "app/utilities.h"

#include <QFileInfo>
#include <cmath>
#include <cstdlib>

#include "app/language_texts.h"
#include "platform/fs/app_dir.h"
#include "platform/fs/file_search.h"
#include "platform/text/code_page.h"
#include "platform/text/hex_text.h"
#include "platform/util/mul_div.h"
#include "platform/util/number_rules.h"

std::string WideToNarrow(const QString& text) { return platform::ToCodePage(text); }

QString NarrowToWide(const std::string& text) { return platform::FromCodePage(text); }

QString NarrowToCString(const std::string& text) { return NarrowToWide(text); }

std::string BytesToHexText(const std::string& bytes) { return platform::BytesToHexText(bytes); }

std::string HexTextToBytes(const std::string& hex, int* length) {
    std::string out = platform::HexTextToBytes(hex);
    if (length) *length = static_cast<int>(out.size());
    return out;
}

int Clamp(int value, int a, int b) { return platform::ClampToRange(value, a, b); }

int64_t RoundToInt64(double value) { return platform::RoundHalfUpToInt64(value); }

double LinearInterpolate(double y0, double y1, double x0, double x1, double x) {
    return platform::LinearMap(y0, y1, x0, x1, x);
}

platform::Rect GetGridCellRect(int row, int column, int rows, int columns, const platform::Rect& outer) {
    const int width = outer.Width();
    const int height = outer.Height();
    platform::Rect r;
    r.left = platform::MulDiv(width, column - 1, columns) + outer.left;
    r.right = platform::MulDiv(width, column, columns) + outer.left;
    r.top = platform::MulDiv(height, row - 1, rows) + outer.top;
    r.bottom = platform::MulDiv(height, row, rows) + outer.top;
    return r;
}

std::pair<int, int> GetGridCellPosition(int rows, int columns, int n, bool byRows, int corner) {
    if (rows < 1 || columns < 1 || n < 1 || n > rows * columns) return {0, 0};
    int row, column;
    if (byRows) {
        row = (n + columns - 1) / columns;
        column = n - (row - 1) * columns;
    } else {
        column = (n + rows - 1) / rows;
        row = n - (column - 1) * rows;
    }
    switch (corner) {
        case 1: return {rows - row + 1, column};
        case 2: return {row, columns - column + 1};
        case 3: return {rows - row + 1, columns - column + 1};
        default: return {row, column};
    }
}

QString IntToText(int value, int bufferSize) {
    QString text = QString::number(value);
    // The text never grows past the caller's buffer (digits, sign, terminator).
    if (bufferSize < 1) return QString();
    if (text.size() > bufferSize - 1) text.truncate(bufferSize - 1);
    return text;
}

bool IsAllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

double ComputeBmi(float heightCm, float weightKg) {
    if (heightCm <= 0.0f) return 0.0;
    return static_cast<double>(weightKg) * 10000.0 / (static_cast<double>(heightCm) * heightCm);
}

QString FormatBmi(float heightCm, float weightKg) {
    if (heightCm <= 0.0f) return QStringLiteral("0.0");
    const float bmi = static_cast<float>(ComputeBmi(heightCm, weightKg));
    return QString::asprintf("%.1f", static_cast<double>(bmi));
}

void SortByMagnitude(int16_t* samples, int first, int last, int32_t* parallel) {
    while (first < last) {
        const int pivot = std::abs(static_cast<int>(samples[(first + last) / 2]));
        int left = first;
        int right = last;
        while (left <= right) {
            while (std::abs(static_cast<int>(samples[left])) < pivot && left < last) ++left;
            while (std::abs(static_cast<int>(samples[right])) > pivot && right > first) --right;
            if (left <= right) {
                std::swap(samples[left], samples[right]);
                std::swap(parallel[left], parallel[right]);
                ++left;
                --right;
            }
        }
        if (first < right) SortByMagnitude(samples, first, right, parallel);
        first = left;
    }
}

int SystemTimeToFileTime64(const SYSTEMTIME* st, int64_t* ticks) {
    if (st == nullptr) return 1;
    uint64_t t = 0;
    if (!platform::SystemTimeToFileTime(*st, &t)) return 0;
    if (ticks) *ticks = static_cast<int64_t>(t);
    return 1;
}

int FileTime64ToSystemTime(const int64_t* ticks, SYSTEMTIME* st) {
    if (ticks == nullptr || st == nullptr) return 1;
    return platform::FileTimeToSystemTime(static_cast<uint64_t>(*ticks), st) ? 1 : 0;
}

namespace {

int64_t TicksOf(const SYSTEMTIME& st) {
    uint64_t t = 0;
    platform::SystemTimeToFileTime(st, &t);
    return static_cast<int64_t>(t);
}

SYSTEMTIME At(int64_t ticks) {
    SYSTEMTIME st;
    platform::FileTimeToSystemTime(static_cast<uint64_t>(ticks), &st);
    return st;
}

// The start's day (or hour, minute) with the finer fields cleared.
int64_t Truncated(const SYSTEMTIME& st, int level) {
    SYSTEMTIME t = st;
    t.wMilliseconds = 0;
    t.wSecond = 0;
    if (level >= 1) t.wMinute = 0;
    if (level >= 2) t.wHour = 0;
    return TicksOf(t);
}

}  // namespace

void FindFirstTimeTick(const SYSTEMTIME& start, const SYSTEMTIME& end, int divisions, int* stepSeconds,
                       SYSTEMTIME* firstTick) {
    if (!platform::IsValidSystemTime(start)) return;
    const int64_t t0 = TicksOf(start);
    // An end that is no date-time counts as no later than the start.
    const int64_t t1 = platform::IsValidSystemTime(end) ? TicksOf(end) : t0;
    auto writeTick = [&](int64_t ticks) {
        if (!firstTick) return;
        const SYSTEMTIME st = At(ticks);
        const uint16_t weekday = firstTick->wDayOfWeek;
        *firstTick = st;
        firstTick->wMilliseconds = 0;
        firstTick->wDayOfWeek = weekday;
    };
    if (t0 >= t1) {
        if (stepSeconds) *stepSeconds = 0;
        if (firstTick) *firstTick = start;
        return;
    }
    const int64_t span = ((t1 - t0) / 10000 / 1000) / (divisions > 0 ? divisions : 1);
    static const int64_t kSteps[] = {0,    10,   20,    30,    60,    120,   180,   300,  600,
                                     1200, 1800, 3600, 10800, 21600, 32400, 43200, 54000};
    int64_t step = 0;
    for (int64_t s : kSteps) {
        if (s <= span) step = s;
    }
    if (step == 0) step = span;
    if (stepSeconds) *stepSeconds = static_cast<int>(step);

    const int64_t stepTicks = step * platform::kTicksPerSecond;
    const int64_t minute = 60 * platform::kTicksPerSecond;
    int64_t anchor;
    bool stepBack = true;
    const bool startOnHalf = start.wMinute == 30 && start.wSecond == 0 && start.wMilliseconds == 0;
    const bool endOnHalf = end.wMinute == 30 && end.wSecond == 0 && end.wMilliseconds == 0;
    if (start.wDay != end.wDay) {
        anchor = Truncated(start, 2) + platform::kTicksPerDay;
    } else if (start.wHour != end.wHour) {
        anchor = Truncated(start, 1) + 60 * minute;
    } else if ((start.wMinute < 30) != (end.wMinute < 30) || startOnHalf || endOnHalf) {
        anchor = Truncated(start, 1) + 30 * minute;
    } else if (start.wMinute != end.wMinute) {
        anchor = Truncated(start, 0) + minute;
    } else {
        anchor = t0 + stepTicks;
        stepBack = false;
    }
    if (stepBack && stepTicks > 0) {
        while (anchor - stepTicks > t0) anchor -= stepTicks;
    }
    writeTick(anchor);
}

QString GetAppDir() { return platform::ProgramFolder(); }

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

int FindFirstMatchingFile(const QString& pattern, QString& found) {
    found.clear();
    const QStringList matches = platform::FindMatching(pattern);
    if (matches.isEmpty()) return 0;
    found = matches.first();
    return 1;
}

bool HasFreeDiskSpace(const QString& folder, uint32_t requiredLow, uint32_t requiredHigh) {
    uint64_t totalFree = 0;
    if (!platform::FreeDiskSpace(folder, &totalFree, nullptr)) return false;
    const int32_t freeHigh = static_cast<int32_t>(totalFree >> 32);
    const uint32_t freeLow = static_cast<uint32_t>(totalFree & 0xFFFFFFFFu);
    const int32_t needHigh = static_cast<int32_t>(requiredHigh);
    if (freeHigh != needHigh) return freeHigh > needHigh;
    return freeLow > requiredLow;
}

namespace {
QString SexText(const char* key) { return LoadLangString(QString::fromLatin1(key), QStringLiteral("Case Manage")); }
}  // namespace

QString SexTextToCode(const QString& text) {
    if (text == SexText("IDS_MALE")) return QStringLiteral("1");
    if (text == SexText("IDS_FEMALE")) return QStringLiteral("2");
    return QStringLiteral("0");
}

QString SexValueToLangText(const QString& value) {
    if (value == QLatin1String("1")) return SexText("IDS_MALE");
    if (value == QLatin1String("0")) return SexText("IDS_SEX_NULL");
    return SexText("IDS_FEMALE");
}

QString SexCodeToLangText(int code) {
    if (code == 1) return SexText("IDS_MALE");
    if (code == 0) return SexText("IDS_SEX_NULL");
    return SexText("IDS_FEMALE");
}

QString SexCodeToLetter(int code) {
    if (code == 0) return QStringLiteral(" ");
    return code == 1 ? QStringLiteral("M") : QStringLiteral("F");
}

char SexCodeToEdfChar(int code) {
    if (code == 0) return ' ';
    return code == 1 ? 'M' : 'F';
}

int EdfCharToSexCode(char c) {
    if (c == 'M') return 1;
    if (c == 'F') return 2;
    return 0;
}

int TruncateToByteLength(const QString& text, int byteLimit, QString& out) {
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        sum += text.at(i).unicode() < 255 ? 1 : 2;
        if (sum > byteLimit) {
            out = text.left(i);
            return 1;
        }
    }
    out = text;
    return 0;
}

QString EscapeControlCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool bidi = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 || u == 0x2029;
        if (c.category() == QChar::Other_Control || bidi)
            out += u < 0x100 ? QString::asprintf("\\x%02x", unsigned(u)) : QString::asprintf("\\u%04x", unsigned(u));
        else
            out += c;
    }
    return out;
}
