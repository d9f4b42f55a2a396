#include "Mutrel/src/conv_object.h"

ConvObject::~ConvObject() {
    delete m_pWorker;
    m_pWorker = nullptr;
}

std::string ConvObject::WideToUtf8(std::u16string text) { return m_pWorker->WideToUtf8(text); }
std::u16string ConvObject::Utf8ToWide(std::string text) { return m_pWorker->Utf8ToWide(text); }
std::string ConvObject::WideToAnsi(std::u16string text) { return m_pWorker->WideToAnsi(text); }
std::u16string ConvObject::AnsiToWide(std::string text) { return m_pWorker->AnsiToWide(text); }
std::string ConvObject::Utf8ToAnsi(std::string text) { return m_pWorker->Utf8ToAnsi(text); }
std::string ConvObject::AnsiToUtf8(std::string text) { return m_pWorker->AnsiToUtf8(text); }
std::string ConvObject::CStringToAnsi(QString text) { return m_pWorker->CStringToAnsi(text); }
std::u16string ConvObject::CStringToWide(QString text) { return m_pWorker->CStringToWide(text); }
std::string ConvObject::CStringToUtf8(QString text) { return m_pWorker->CStringToUtf8(text); }
QString ConvObject::Utf8ToCString(std::string text) { return m_pWorker->Utf8ToCString(text); }
QString ConvObject::NewGuidText() { return m_pWorker->NewGuidText(); }
double ConvObject::CStringToDouble(QString text) { return m_pWorker->CStringToDouble(text); }
int ConvObject::ClampInt(int value, int low, int high) { return m_pWorker->ClampInt(value, low, high); }
std::int64_t ConvObject::RoundToInt64(double x) { return m_pWorker->RoundToInt64(x); }

std::string ConvObject::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = m_pWorker->FormatV(format, args);
    va_end(args);
    return text;
}

bool ConvObject::MaskShorts(std::uint16_t* values, int count, std::uint16_t mask) {
    return m_pWorker->MaskShorts(values, count, mask);
}
double ConvObject::MapLinear(double a, double b, double c, double d, double e) {
    return m_pWorker->MapLinear(a, b, c, d, e);
}
std::string ConvObject::ReplaceAll(std::string text, std::string search, std::string replacement) {
    return m_pWorker->ReplaceAll(text, search, replacement);
}
int ConvObject::HexToBytes(unsigned char* out, const char* hex, int length) {
    return m_pWorker->HexToBytes(out, hex, length);
}
int ConvObject::BytesToHex(char* out, const unsigned char* data, int count) {
    return m_pWorker->BytesToHex(out, data, count);
}
int ConvObject::HexStringToBytes(std::string& out, std::string hex) { return m_pWorker->HexStringToBytes(out, hex); }
int ConvObject::BytesToHexString(std::string& out, std::string data) { return m_pWorker->BytesToHexString(out, data); }
bool ConvObject::SwapDoubles(double* a, double* b) { return m_pWorker->SwapDoubles(a, b); }
bool ConvObject::SwapInts(int* a, int* b) { return m_pWorker->SwapInts(a, b); }
int ConvObject::MaxInt(int a, int b) { return m_pWorker->MaxInt(a, b); }
double ConvObject::MaxDouble(double a, double b) { return m_pWorker->MaxDouble(a, b); }
int ConvObject::MinInt(int a, int b) { return m_pWorker->MinInt(a, b); }
double ConvObject::MinDouble(double a, double b) { return m_pWorker->MinDouble(a, b); }
bool ConvObject::MaxMinInts(int* max, int* min, const int* values, int count) {
    return m_pWorker->MaxMinInts(max, min, values, count);
}
bool ConvObject::MaxMinDoubles(double* max, double* min, const double* values, int count) {
    return m_pWorker->MaxMinDoubles(max, min, values, count);
}
int ConvObject::MsToSampleIndex(int ms, int rate) { return m_pWorker->MsToSampleIndex(ms, rate); }

// A worker that cannot be made leaves no usable object: the caller gets null,
// as for any other exhaustion, rather than an object that fails on first use.
ENGINE_EXPORT IConversion* CreateConvObject() { return engine::NewObjectWithPart<ConvObject, ConvWorker>(); }
