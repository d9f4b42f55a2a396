#include "Mutrel/src/conv_worker.h"

#include <QUuid>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <utility>

#include "platform/text/code_page.h"
#include "platform/text/hex_text.h"
#include "platform/util/number_rules.h"

namespace {

// Numbers are read and written in the C locale whatever the process locale
// (Qt applications take theirs from the environment, which may use a decimal
// comma). uselocale only affects the calling thread.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

class CLocaleScope {
public:
    CLocaleScope() : m_previous(CLocale() != nullptr ? uselocale(CLocale()) : nullptr) {}
    ~CLocaleScope() {
        if (m_previous != nullptr) uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

template <class Text>
Text UpToNul(const Text& text) {
    const auto end = text.find(typename Text::value_type(0));
    return end == Text::npos ? text : text.substr(0, end);
}

QString UpToNul(const QString& text) {
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

QString FromWide(const std::u16string& text) { return QString::fromStdU16String(UpToNul(text)); }

QString FromUtf8(const std::string& text) {
    const std::string part = UpToNul(text);
    return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = UpToNul(text).toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string ToAnsi(const QString& text) { return platform::ToCodePage(UpToNul(text)); }

// Every text operation gives the empty text when anything inside throws.
template <class Result, class Body>
Result OrEmpty(Body body) {
    try {
        return body();
    } catch (...) {
        return Result();
    }
}

int HighHalf(unsigned char c) {
    int v = c << 4;
    if (c < '0' || c > '9') v -= 0x70;
    return v;
}

int LowHalf(unsigned char c) {
    if (c >= '0' && c <= '9') return c - 48;
    if (c >= 'A' && c <= 'F') return c - 55;
    return c - 87;
}

template <class T>
bool FindMaxMin(T* max, T* min, const T* values, int count) {
    // Nothing to take a maximum of: the outputs stay as they are.
    if (values == nullptr || max == nullptr || min == nullptr || count <= 0) return false;
    T hi = values[0];
    T lo = values[0];
    for (int i = 0; i < count; ++i) {
        if (values[i] < lo) lo = values[i];
        if (values[i] > hi) hi = values[i];
    }
    *max = hi;
    *min = lo;
    return true;
}

}  // namespace

std::string ConvWorker::WideToUtf8(const std::u16string& text) const {
    return OrEmpty<std::string>([&] { return ToUtf8(FromWide(text)); });
}

std::u16string ConvWorker::Utf8ToWide(const std::string& text) const {
    return OrEmpty<std::u16string>([&] { return FromUtf8(text).toStdU16String(); });
}

std::string ConvWorker::WideToAnsi(const std::u16string& text) const {
    return OrEmpty<std::string>([&] { return ToAnsi(FromWide(text)); });
}

std::u16string ConvWorker::AnsiToWide(const std::string& text) const {
    return OrEmpty<std::u16string>([&] { return platform::FromCodePage(text).toStdU16String(); });
}

std::string ConvWorker::Utf8ToAnsi(const std::string& text) const { return WideToAnsi(Utf8ToWide(text)); }

std::string ConvWorker::AnsiToUtf8(const std::string& text) const { return WideToUtf8(AnsiToWide(text)); }

std::string ConvWorker::CStringToAnsi(const QString& text) const {
    return OrEmpty<std::string>([&] { return ToAnsi(text); });
}

std::u16string ConvWorker::CStringToWide(const QString& text) const {
    return OrEmpty<std::u16string>([&] { return UpToNul(text).toStdU16String(); });
}

std::string ConvWorker::CStringToUtf8(const QString& text) const {
    return OrEmpty<std::string>([&] { return ToUtf8(text); });
}

QString ConvWorker::Utf8ToCString(const std::string& text) const {
    return OrEmpty<QString>([&] { return FromUtf8(text); });
}

QString ConvWorker::NewGuidText() const {
    return OrEmpty<QString>([&] {
        const QUuid id = QUuid::createUuid();
        if (id.isNull()) return QString();
        char text[64] = {};
        std::snprintf(text, sizeof(text), "{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.data1,
                      id.data2, id.data3, id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4],
                      id.data4[5], id.data4[6], id.data4[7]);
        return QString::fromLatin1(text);
    });
}

double ConvWorker::CStringToDouble(const QString& text) const {
    try {
        const std::string ansi = ToAnsi(text);
        CLocaleScope cLocale;
        return std::strtod(ansi.c_str(), nullptr);
    } catch (...) {
        return 0.0;
    }
}

int ConvWorker::ClampInt(int value, int low, int high) const { return platform::ClampToRange(value, low, high); }

std::int64_t ConvWorker::RoundToInt64(double x) const { return platform::RoundHalfUpToInt64(x); }

std::string ConvWorker::FormatV(const char* format, va_list args) const {
    if (format == nullptr) return {};
    try {
        char buffer[kFormatBufferSize] = {};
        {
            CLocaleScope cLocale;
            // Bounded: a longer text is cut at the buffer's last byte.
            std::vsnprintf(buffer, sizeof(buffer), format, args);
        }
        return std::string(buffer);
    } catch (...) {
        return {};
    }
}

bool ConvWorker::MaskShorts(std::uint16_t* values, int count, std::uint16_t mask) const {
    if (values == nullptr) return true;
    for (int i = 0; i < count; ++i) values[i] = static_cast<std::uint16_t>(values[i] & mask);
    return true;
}

double ConvWorker::MapLinear(double a, double b, double c, double d, double e) const {
    return platform::LinearMap(a, b, c, d, e);
}

std::string ConvWorker::ReplaceAll(const std::string& text, const std::string& search,
                                   const std::string& replacement) const {
    if (text.empty()) return {};
    // An empty search text matches nowhere: the text stays as it is.
    if (search.empty()) return text;
    try {
        std::string result;
        size_t from = 0;
        for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
            result.append(text, from, at - from);
            result += replacement;
            from = at + search.size();
        }
        result.append(text, from, std::string::npos);
        return result;
    } catch (...) {
        return {};
    }
}

int ConvWorker::HexToBytes(unsigned char* out, const char* hex, int length) const {
    if (out == nullptr || hex == nullptr || length <= 0) return 0;
    // Whole pairs only: a lone last digit is ignored and nothing past the
    // input is read.
    const int pairs = length / 2;
    for (int i = 0; i < pairs; ++i) {
        const auto first = static_cast<unsigned char>(hex[2 * i]);
        const auto second = static_cast<unsigned char>(hex[2 * i + 1]);
        out[i] = static_cast<unsigned char>((HighHalf(first) | LowHalf(second)) & 0xFF);
    }
    return pairs;
}

int ConvWorker::BytesToHex(char* out, const unsigned char* data, int count) const {
    static const char kDigits[] = "0123456789ABCDEF";
    if (out == nullptr) return 0;
    if (data == nullptr || count <= 0) {
        out[0] = '\0';
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 0x0F];
    }
    out[2 * count] = '\0';
    return count * 2;
}

int ConvWorker::HexStringToBytes(std::string& out, const std::string& hex) const {
    out.clear();
    if (hex.empty()) return 0;
    try {
        // Decoded exactly as HexToBytes decodes, which differs from the
        // application's hex rule for characters that are not hex digits.
        const int length = static_cast<int>(std::min<size_t>(hex.size(), std::numeric_limits<int>::max() - 1));
        std::string bytes((size_t(length) + 1) / 2, '\0');
        const int pairs = HexToBytes(reinterpret_cast<unsigned char*>(bytes.data()), hex.data(), length);
        bytes.resize(size_t(pairs));
        out = bytes.substr(0, bytes.find('\0'));
        return static_cast<int>(out.size());
    } catch (...) {
        out.clear();
        return 0;
    }
}

int ConvWorker::BytesToHexString(std::string& out, const std::string& data) const {
    out.clear();
    if (data.empty()) return 0;
    try {
        const size_t count = std::min<size_t>(data.size(), std::numeric_limits<int>::max() / 2 - 1);
        out = platform::BytesToHexText(count == data.size() ? data : data.substr(0, count));
        return static_cast<int>(out.size());
    } catch (...) {
        out.clear();
        return 0;
    }
}

bool ConvWorker::SwapDoubles(double* a, double* b) const {
    if (a != nullptr && b != nullptr) std::swap(*a, *b);
    return true;
}

bool ConvWorker::SwapInts(int* a, int* b) const {
    if (a != nullptr && b != nullptr) std::swap(*a, *b);
    return true;
}

bool ConvWorker::MaxMinInts(int* max, int* min, const int* values, int count) const {
    return FindMaxMin(max, min, values, count);
}

bool ConvWorker::MaxMinDoubles(double* max, double* min, const double* values, int count) const {
    return FindMaxMin(max, min, values, count);
}

int ConvWorker::MsToSampleIndex(int ms, int rate) const {
    // Wide arithmetic: rate x whole seconds can exceed an int for long times.
    const auto clampToInt = [](long long v) {
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    };
    const long long base = static_cast<long long>(rate) * (ms / 1000);
    if (rate <= 0) return clampToInt(base);
    const int withinSecond = ms % 1000;
    const double step = 1000.0 / rate;
    // step x i grows with i, so the scan may start just below the estimate
    // instead of at 0 (high rates would otherwise walk millions of samples).
    const double estimate = withinSecond / step - 2.0;
    const int first = estimate > 0.0 ? static_cast<int>(estimate) : 0;
    for (int i = first; i < rate; ++i) {
        if (step * i >= withinSecond) return clampToInt(base + i);
    }
    // The time lies after the last sample of its second.
    return clampToInt(base);
}
