#include "platform/text/code_page.h"

#include <utility>

#include <iconv.h>

#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex g_codePageMutex;
std::string g_codePageOverride;

// One conversion through iconv. Invalid or unmappable input is replaced
// (replacement given in the target encoding) and skipped by one input unit.
std::string Convert(const char* to, const char* from, const char* in, size_t inSize,
                    const std::string& replacement, size_t skipUnit) {
    std::string out;
    if (inSize == 0) return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    out.reserve(inSize * 2);
    char* inPtr = const_cast<char*>(in);
    size_t inLeft = inSize;
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof(buffer) - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one unit and go on.
            out += replacement;
            size_t skip = skipUnit;
            if (from == std::string("UTF-8")) {
                // Skip a whole UTF-8 sequence.
                unsigned char c = static_cast<unsigned char>(*inPtr);
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            }
            if (skip > inLeft) skip = inLeft;
            inPtr += skip;
            inLeft -= skip;
        }
    }
    // Flush any shift state.
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof(buffer) - outLeft);
    iconv_close(cd);
    return out;
}

}  // namespace

std::string CodePageName() {
    std::lock_guard<std::mutex> lock(g_codePageMutex);
    if (!g_codePageOverride.empty()) return g_codePageOverride;
    const char* env = std::getenv("VANTORIX_CODEPAGE");
    if (env != nullptr && *env != '\0') return env;
    return "GB18030";
}

void SetCodePageName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_codePageMutex);
    g_codePageOverride = name;
}

std::string ToCodePage(const QString& text) {
    if (text.isEmpty()) return {};
    const QByteArray utf8 = text.toUtf8();
    const std::string cp = CodePageName();
    return Convert(cp.c_str(), "UTF-8", utf8.constData(), static_cast<size_t>(utf8.size()), "?", 1);
}

QString FromCodePage(const char* data, size_t size) {
    size_t len = 0;
    while (len < size && data[len] != '\0') ++len;
    if (len == 0) return {};
    const std::string cp = CodePageName();
    const std::string utf8 = Convert("UTF-8", cp.c_str(), data, len, "\xEF\xBF\xBD", 1);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromCodePage(const std::string& bytes) { return FromCodePage(bytes.data(), bytes.size()); }

std::string ToCodePageFitted(const QString& text, size_t maxBytes) {
    std::string out;
    // Walk whole code points so a surrogate pair is never split.
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        std::string piece = ToCodePage(text.mid(i, n));
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += n;
    }
    return out;
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder only runs when its result is taken.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeTextFile(const QByteArray& bytes, TextFileEncoding* encoding) {
    TextFileEncoding used = TextFileEncoding::Utf8;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        used = TextFileEncoding::Utf16LeBom;
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        used = TextFileEncoding::Utf16BeBom;
        QByteArray le = bytes.mid(2);
        for (qsizetype i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(le.constData()), le.size() / 2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        used = TextFileEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (IsValidUtf8(bytes)) {
        text = QString::fromUtf8(bytes);
    } else {
        used = TextFileEncoding::CodePage;
        // The code page decoder ends at a zero byte: the pieces between zero
        // bytes are decoded one by one, so nothing after one is lost.
        const QList<QByteArray> pieces = bytes.split('\0');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) text += QChar(u'\0');
            text += FromCodePage(pieces[i].constData(), static_cast<size_t>(pieces[i].size()));
        }
    }
    if (encoding) *encoding = used;
    return text;
}

}  // namespace platform
