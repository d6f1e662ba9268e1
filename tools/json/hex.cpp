/*
 * Converts bytes, 64-bit values and doubles to lowercase hex and back. Doubles go through their
 * bit pattern, so no decimal conversion takes part. The readers accept either case and return
 * nullopt at the first bad digit.
 */
#include "tools/json/hex.h"

#include <bit>

namespace {
constexpr char kDigits[] = "0123456789abcdef";

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string HexOfBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Empty text gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> BytesOfHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = DigitValue(text[i]);
        int low = DigitValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "3f" becomes 3 << 4 | 15, which is 63.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::string HexOfUint64(uint64_t bits) {
    std::string text(16, '0');
    // Fills from the last digit backwards, taking the low four bits each time, so leading zeros
    // stay.
    for (int i = 15; i >= 0; --i, bits >>= 4) text[static_cast<size_t>(i)] = kDigits[bits & 15];
    return text;
}

std::string HexOfDouble(double value) { return HexOfUint64(std::bit_cast<uint64_t>(value)); }

std::optional<double> DoubleOfHex(std::string_view text) {
    // Exactly 16 digits fill the 64 bits, so the shifts below lose nothing.
    if (text.size() != 16) return std::nullopt;
    uint64_t bits = 0;
    for (char c : text) {
        int digit = DigitValue(c);
        if (digit < 0) return std::nullopt;
        bits = bits << 4 | static_cast<uint64_t>(digit);
    }
    return std::bit_cast<double>(bits);
}
