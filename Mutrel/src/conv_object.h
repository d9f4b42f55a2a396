#pragma once

// The object CreateConvObject makes: IConversion over one ConvWorker.

#include "Mutrel/src/conv_worker.h"
#include "engine/i_conversion.h"
#include "engine/object_base.h"

class ConvObject final : public engine::ObjectBase<IConversion, kIidConversion> {
public:
    // Takes ownership of the worker (never null).
    explicit ConvObject(ConvWorker* worker) : m_pWorker(worker) {}
    ConvObject(const ConvObject&) = delete;
    ConvObject& operator=(const ConvObject&) = delete;

    std::string WideToUtf8(std::u16string text) override;
    std::u16string Utf8ToWide(std::string text) override;
    std::string WideToAnsi(std::u16string text) override;
    std::u16string AnsiToWide(std::string text) override;
    std::string Utf8ToAnsi(std::string text) override;
    std::string AnsiToUtf8(std::string text) override;
    std::string CStringToAnsi(QString text) override;
    std::u16string CStringToWide(QString text) override;
    std::string CStringToUtf8(QString text) override;
    QString Utf8ToCString(std::string text) override;
    QString NewGuidText() override;
    double CStringToDouble(QString text) override;
    int ClampInt(int value, int low, int high) override;
    std::int64_t RoundToInt64(double x) override;
    std::string Format(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool MaskShorts(std::uint16_t* values, int count, std::uint16_t mask) override;
    double MapLinear(double a, double b, double c, double d, double e) override;
    std::string ReplaceAll(std::string text, std::string search, std::string replacement) override;
    int HexToBytes(unsigned char* out, const char* hex, int length) override;
    int BytesToHex(char* out, const unsigned char* data, int count) override;
    int HexStringToBytes(std::string& out, std::string hex) override;
    int BytesToHexString(std::string& out, std::string data) override;
    bool SwapDoubles(double* a, double* b) override;
    bool SwapInts(int* a, int* b) override;
    int MaxInt(int a, int b) override;
    double MaxDouble(double a, double b) override;
    int MinInt(int a, int b) override;
    double MinDouble(double a, double b) override;
    bool MaxMinInts(int* max, int* min, const int* values, int count) override;
    bool MaxMinDoubles(double* max, double* min, const double* values, int count) override;
    int MsToSampleIndex(int ms, int rate) override;

    ~ConvObject() override;

private:
    ConvWorker* m_pWorker;
};
