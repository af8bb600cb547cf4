#pragma once
// PNG files in and out, for the pictures that image waits look for.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ports/Pixels.h"

namespace xs {

// nullopt when the bytes are not a PNG file the decoder reads. Transparency is dropped.
std::optional<Image> DecodePng(std::span<const uint8_t> bytes);
// Empty when the image is empty.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace xs
