#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The characters a watermark can be drawn with, shared by the filter (which
// draws them) and the watermark panel (which refuses the others). Beyond
// ASCII these are the characters of Windows-1252, which holds every
// character of ISO 8859-1 and ISO 8859-15: the standard Latin character set
// that the printer's resident fonts carry a glyph for.
namespace orv {

struct LatinGlyph {
    unsigned char code;    // in Windows-1252
    std::string_view name; // the PostScript glyph name
};

// The glyph of a character above U+007F, or none when the fonts have none.
std::optional<LatinGlyph> latinGlyph(char32_t character);

// The glyph name at a Windows-1252 code above 0x7F, or none for an unused code.
std::optional<std::string_view> latinGlyphNameAt(unsigned char code);

// UTF-8 text in Windows-1252, or what stands in the way.
struct LatinText {
    std::string bytes;             // ASCII as it is, every other character its code
    std::vector<char32_t> missing; // characters without a glyph, each once, in order
    bool validUtf8 = true;
    bool drawable() const { return validUtf8 && missing.empty(); }
};
LatinText toLatinText(std::string_view utf8);

// The characters as "U+65E5 U+672C", for a message.
std::string describeCharacters(const std::vector<char32_t>& characters);

} // namespace orv
