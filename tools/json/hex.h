// Bytes and doubles as hex text: doubles travel between builds as the 16 hex
// digits of their bits, so no decimal rounding can hide a difference.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string HexOfBytes(const std::vector<uint8_t>& bytes);
// Lowercase or uppercase digits, even length; nullopt for anything else.
std::optional<std::vector<uint8_t>> BytesOfHex(std::string_view text);

// 16 digits, most significant first.
std::string HexOfUint64(uint64_t bits);
// The bits of a double, most significant digit first ("3ff8000000000000" is 1.5).
std::string HexOfDouble(double value);
std::optional<double> DoubleOfHex(std::string_view text);
