#pragma once
// Base64 (the standard alphabet with "=" padding) for the pictures a macro file carries.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xs {

std::string EncodeBase64(std::span<const uint8_t> bytes);
// nullopt for a text that is not Base64 as EncodeBase64 writes it: a character outside the
// alphabet (line breaks and spaces included), a length that is not a multiple of 4, padding
// anywhere but at the end, or bits left over under the padding that are not zero.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace xs
