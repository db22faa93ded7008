#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 rules shared by the filter, the dialog layer, the panels and the
// host. Built into the dialog layer and, as a static library of its own
// (orvtext), into the filter, which links against no other deliverable.
namespace orv {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut short.
bool isValidUtf8(std::string_view bytes);

// Length in bytes of the sequence a lead byte starts (1 for a stray byte).
std::size_t utf8SequenceLength(unsigned char lead);

// A byte that continues a sequence (10xxxxxx), never one that starts a character.
inline bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The characters of text that isValidUtf8 accepts (for other text the result
// is unspecified).
std::u32string decodeUtf8(std::string_view valid);

// The UTF-8 form of characters up to U+10FFFF.
std::string encodeUtf8(std::u32string_view characters);

// Length in UTF-16 code units, as the platform counts text (a character
// beyond the basic plane is two; a byte that is not part of a whole sequence is one).
std::size_t utf16Length(std::string_view utf8);

} // namespace orv
