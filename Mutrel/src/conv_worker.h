#pragma once

// Does the work of every conversion operation; ConvObject forwards to it.

#include <QString>

#include <cstdarg>
#include <cstdint>
#include <string>

class ConvWorker {
public:
    ConvWorker() = default;
    virtual ~ConvWorker() = default;

    std::string WideToUtf8(const std::u16string& text) const;
    std::u16string Utf8ToWide(const std::string& text) const;
    std::string WideToAnsi(const std::u16string& text) const;
    std::u16string AnsiToWide(const std::string& text) const;
    std::string Utf8ToAnsi(const std::string& text) const;
    std::string AnsiToUtf8(const std::string& text) const;
    std::string CStringToAnsi(const QString& text) const;
    std::u16string CStringToWide(const QString& text) const;
    std::string CStringToUtf8(const QString& text) const;
    QString Utf8ToCString(const std::string& text) const;
    QString NewGuidText() const;
    double CStringToDouble(const QString& text) const;
    int ClampInt(int value, int low, int high) const;
    std::int64_t RoundToInt64(double x) const;
    std::string FormatV(const char* format, va_list args) const;
    bool MaskShorts(std::uint16_t* values, int count, std::uint16_t mask) const;
    double MapLinear(double a, double b, double c, double d, double e) const;
    std::string ReplaceAll(const std::string& text, const std::string& search,
                           const std::string& replacement) const;
    int HexToBytes(unsigned char* out, const char* hex, int length) const;
    int BytesToHex(char* out, const unsigned char* data, int count) const;
    int HexStringToBytes(std::string& out, const std::string& hex) const;
    int BytesToHexString(std::string& out, const std::string& data) const;
    bool SwapDoubles(double* a, double* b) const;
    bool SwapInts(int* a, int* b) const;
    int MaxInt(int a, int b) const { return a > b ? a : b; }
    double MaxDouble(double a, double b) const { return a > b ? a : b; }
    int MinInt(int a, int b) const { return a < b ? a : b; }
    double MinDouble(double a, double b) const { return a < b ? a : b; }
    bool MaxMinInts(int* max, int* min, const int* values, int count) const;
    bool MaxMinDoubles(double* max, double* min, const double* values, int count) const;
    int MsToSampleIndex(int ms, int rate) const;

    // The size of Format's buffer; the text it gives is at most one byte shorter.
    static constexpr int kFormatBufferSize = 1024;
};
