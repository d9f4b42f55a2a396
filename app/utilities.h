#pragma once

// Small shared helpers: text conversion, hex text, numbers and grids, dates,
// files and folders, sex codes, edit byte limits, the chart value pair.

#include <QString>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/time/win_time.h"
#include "platform/util/rect.h"

using platform::SYSTEMTIME;

// ---- text in the process code page ----
std::string WideToNarrow(const QString& text);
QString NarrowToWide(const std::string& text);
QString NarrowToCString(const std::string& text);

// ---- hexadecimal text of bytes ----
std::string BytesToHexText(const std::string& bytes);
// Digit pairs to bytes; the result ends at the first zero byte. A lone last
// digit is ignored. The length of the result goes to *length when given.
std::string HexTextToBytes(const std::string& hex, int* length = nullptr);

// ---- numbers ----
int Clamp(int value, int a, int b);
int64_t RoundToInt64(double value);
double LinearInterpolate(double y0, double y1, double x0, double x1, double x);
// Row and column count from 1.
platform::Rect GetGridCellRect(int row, int column, int rows, int columns, const platform::Rect& outer);
// (row, column) of the n-th cell (from 1); (0, 0) when n is out of range.
// Corner: 0 top left, 1 bottom left, 2 top right, 3 bottom right.
std::pair<int, int> GetGridCellPosition(int rows, int columns, int n, bool byRows, int corner);
QString IntToText(int value, int bufferSize);
bool IsAllDigits(const QString& text);
double ComputeBmi(float heightCm, float weightKg);
QString FormatBmi(float heightCm, float weightKg);
// Ascending by absolute value over [first, last]; each swap is made in the
// parallel array too.
void SortByMagnitude(int16_t* samples, int first, int last, int32_t* parallel);

// ---- date and time ----
int SystemTimeToFileTime64(const SYSTEMTIME* st, int64_t* ticks);
int FileTime64ToSystemTime(const int64_t* ticks, SYSTEMTIME* st);
void FindFirstTimeTick(const SYSTEMTIME& start, const SYSTEMTIME& end, int divisions, int* stepSeconds,
                       SYSTEMTIME* firstTick);

// ---- files and folders ----
QString GetAppDir();
bool FileExists(const QString& path);
int FindFirstMatchingFile(const QString& pattern, QString& found);
bool HasFreeDiskSpace(const QString& folder, uint32_t requiredLow, uint32_t requiredHigh);

// ---- sex codes (1 male, 0 none, anything else female) ----
// The language texts are those of section "Case Manage".
QString SexTextToCode(const QString& text);
QString SexValueToLangText(const QString& value);
QString SexCodeToLangText(int code);
QString SexCodeToLetter(int code);
char SexCodeToEdfChar(int code);
int EdfCharToSexCode(char c);

// ---- edit byte limits ----
// UTF-16 units below 255 count one byte, others two. Returns 1 when it cut.
// Text from a card or a file, safe to print on a terminal: control characters
// (escape sequences, line breaks, tabs) and the bidirectional overrides become
// "\xHH" or "\uHHHH"; everything else is kept.
QString EscapeControlCharacters(const QString& text);

int TruncateToByteLength(const QString& text, int byteLimit, QString& out);

// ---- tracing: kept for the call sites, writes nowhere ----
inline void DebugPrint(const char* /*format*/, ...) {}

// A chart value pair.
class TwoDoubleRecord {
public:
    TwoDoubleRecord() = default;
    TwoDoubleRecord(double first, double second) : m_dFirst(first), m_dSecond(second) {}
    TwoDoubleRecord(const TwoDoubleRecord&) = default;
    virtual ~TwoDoubleRecord() = default;
    TwoDoubleRecord& operator=(const TwoDoubleRecord& other) {
        if (this != &other) {
            m_dFirst = other.m_dFirst;
            m_dSecond = other.m_dSecond;
        }
        return *this;
    }

    double m_dFirst = 0.0;
    double m_dSecond = 0.0;
};
