#pragma once

#include <cstddef>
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

// Length in UTF-16 code units, as the platform counts text (a character
// beyond the basic plane is two; a byte that is not part of a whole sequence is one).
std::size_t utf16Length(std::string_view utf8);

} // namespace orv
