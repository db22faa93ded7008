#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv {

// Texts that come from the device: none when the bytes are not valid in their
// encoding (a device ID is UTF-8, a string descriptor UTF-16 little-endian).
std::optional<std::string> textFromUtf8(std::span<const uint8_t> bytes);
std::optional<std::string> textFromUtf16LittleEndian(std::span<const uint8_t> bytes);

} // namespace orv
