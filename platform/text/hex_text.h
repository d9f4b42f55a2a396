#pragma once

// The hexadecimal text form of byte strings. The conversion library shares the
// encoding; it decodes by its own rule for characters that are not digits.

#include <string>

namespace platform {

// Two upper-case digits per byte, high nibble first.
std::string BytesToHexText(const std::string& bytes);

// One byte per digit pair, the first digit the high nibble. A digit is
// c - '0' for '0'..'9', c - 55 for 'A'..'F' and c - 87 for anything else (so
// 'a'..'f' work; nothing is rejected). A lone last digit is ignored; the
// result ends at the first zero byte.
std::string HexTextToBytes(const std::string& hex);

}  // namespace platform
