#pragma once

#include "Utf8Text.hpp"

#include <cstddef>
#include <string_view>

namespace orv {

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
using orv::isValidUtf8;

// The longest start of `text` with at most `maxCharacters` characters and at
// most `maxBytes` bytes that does not split a UTF-8 sequence. Bytes that are
// not UTF-8 count as one character each.
std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t maxCharacters,
                                        std::size_t maxBytes);

} // namespace orv
