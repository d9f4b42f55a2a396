#pragma once

// The conversion service of Mutrel (interface id 2, also id 1). Text conversions
// between wide text, UTF-8 and the 8-bit code page, GUID text, number helpers,
// hex coding, swaps, minimum and maximum, and time to sample index.
//
// Wide text: `std::u16string` (UTF-16, as the interface counts) for the standard wide string, QString for the
// framework string. Narrow text: `std::string`, UTF-8 or code page by operation.
// The order of the operations below is the interface's table and must not change.

#include <QString>

#include <cstdint>
#include <string>

#include "engine/factory_object.h"

class IConversion {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;

    // 3..12: text conversions. An input is taken up to its first NUL; an empty
    // input or a failure gives an empty result.
    virtual std::string WideToUtf8(std::u16string text) = 0;
    virtual std::u16string Utf8ToWide(std::string text) = 0;
    virtual std::string WideToAnsi(std::u16string text) = 0;
    virtual std::u16string AnsiToWide(std::string text) = 0;
    virtual std::string Utf8ToAnsi(std::string text) = 0;
    virtual std::string AnsiToUtf8(std::string text) = 0;
    virtual std::string CStringToAnsi(QString text) = 0;
    virtual std::u16string CStringToWide(QString text) = 0;
    virtual std::string CStringToUtf8(QString text) = 0;
    virtual QString Utf8ToCString(std::string text) = 0;

    // 13: "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}"; empty when no GUID could be made.
    virtual QString NewGuidText() = 0;

    // 14..16: numbers. Text to number in the C locale; 0.0 when the text does
    // not begin with a number.
    virtual double CStringToDouble(QString text) = 0;
    virtual int ClampInt(int value, int low, int high) = 0;
    virtual std::int64_t RoundToInt64(double x) = 0;

    // 17: printf-style formatting in the C locale, cut at 1023 bytes.
    virtual std::string Format(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

    // 18..20.
    virtual bool MaskShorts(std::uint16_t* values, int count, std::uint16_t mask) = 0;
    virtual double MapLinear(double a, double b, double c, double d, double e) = 0;
    virtual std::string ReplaceAll(std::string text, std::string search, std::string replacement) = 0;

    // 21..24: hex coding. Whole pairs are decoded; a lone last digit is ignored.
    virtual int HexToBytes(unsigned char* out, const char* hex, int length) = 0;
    virtual int BytesToHex(char* out, const unsigned char* data, int count) = 0;
    virtual int HexStringToBytes(std::string& out, std::string hex) = 0;
    virtual int BytesToHexString(std::string& out, std::string data) = 0;

    // 25..32.
    virtual bool SwapDoubles(double* a, double* b) = 0;
    virtual bool SwapInts(int* a, int* b) = 0;
    virtual int MaxInt(int a, int b) = 0;
    virtual double MaxDouble(double a, double b) = 0;
    virtual int MinInt(int a, int b) = 0;
    virtual double MinDouble(double a, double b) = 0;
    virtual bool MaxMinInts(int* max, int* min, const int* values, int count) = 0;
    virtual bool MaxMinDoubles(double* max, double* min, const double* values, int count) = 0;

    // 33: the sample index for a time in ms at `rate` samples per second.
    virtual int MsToSampleIndex(int ms, int rate) = 0;

    // 34.
    virtual ~IConversion() = default;
};

// The factory Mutrel exports. Each call makes a new object owned by the caller,
// who releases it once with ObjectRelease; null when memory runs out.
ENGINE_EXPORT IConversion* CreateConvObject();
using CreateConvObjectFunc = IConversion* (*)();
