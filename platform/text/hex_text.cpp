#include "platform/text/hex_text.h"

namespace platform {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 55;
    return c - 87;  // 'a'..'f'; other characters are not rejected
}

}  // namespace

std::string BytesToHexText(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out;
}

std::string HexTextToBytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int value = (HexDigitValue(hex[i]) << 4) + HexDigitValue(hex[i + 1]);
        const char byte = static_cast<char>(value & 0xFF);
        if (byte == '\0') break;
        out += byte;
    }
    return out;
}

}  // namespace platform
