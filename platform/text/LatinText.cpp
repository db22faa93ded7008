/*
 * Converts UTF-8 text to single Windows-1252 bytes and links those bytes to glyph names. Two
 * constant tables carry the data: one indexed directly for 0xA0 to 0xFF, where character and code
 * are equal, and one searched for the codes below that, where they differ. latinGlyph() goes from
 * character to code and name, latinGlyphNameAt() from code to name, and toLatinText() uses the
 * first for each character that is not ASCII. Characters without a code are collected instead of
 * being replaced, and describeCharacters() can turn such a list into readable text.
 */
#include "LatinText.hpp"

#include "Utf8Text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orv {

namespace {

// The glyphs of U+00A0 to U+00FF, which keep their code in Windows-1252.
constexpr std::array<std::string_view, 96> kLatin1Glyphs = {"space",
                                                            "exclamdown",
                                                            "cent",
                                                            "sterling",
                                                            "currency",
                                                            "yen",
                                                            "brokenbar",
                                                            "section",
                                                            "dieresis",
                                                            "copyright",
                                                            "ordfeminine",
                                                            "guillemotleft",
                                                            "logicalnot",
                                                            "hyphen",
                                                            "registered",
                                                            "macron",
                                                            "degree",
                                                            "plusminus",
                                                            "twosuperior",
                                                            "threesuperior",
                                                            "acute",
                                                            "mu",
                                                            "paragraph",
                                                            "periodcentered",
                                                            "cedilla",
                                                            "onesuperior",
                                                            "ordmasculine",
                                                            "guillemotright",
                                                            "onequarter",
                                                            "onehalf",
                                                            "threequarters",
                                                            "questiondown",
                                                            "Agrave",
                                                            "Aacute",
                                                            "Acircumflex",
                                                            "Atilde",
                                                            "Adieresis",
                                                            "Aring",
                                                            "AE",
                                                            "Ccedilla",
                                                            "Egrave",
                                                            "Eacute",
                                                            "Ecircumflex",
                                                            "Edieresis",
                                                            "Igrave",
                                                            "Iacute",
                                                            "Icircumflex",
                                                            "Idieresis",
                                                            "Eth",
                                                            "Ntilde",
                                                            "Ograve",
                                                            "Oacute",
                                                            "Ocircumflex",
                                                            "Otilde",
                                                            "Odieresis",
                                                            "multiply",
                                                            "Oslash",
                                                            "Ugrave",
                                                            "Uacute",
                                                            "Ucircumflex",
                                                            "Udieresis",
                                                            "Yacute",
                                                            "Thorn",
                                                            "germandbls",
                                                            "agrave",
                                                            "aacute",
                                                            "acircumflex",
                                                            "atilde",
                                                            "adieresis",
                                                            "aring",
                                                            "ae",
                                                            "ccedilla",
                                                            "egrave",
                                                            "eacute",
                                                            "ecircumflex",
                                                            "edieresis",
                                                            "igrave",
                                                            "iacute",
                                                            "icircumflex",
                                                            "idieresis",
                                                            "eth",
                                                            "ntilde",
                                                            "ograve",
                                                            "oacute",
                                                            "ocircumflex",
                                                            "otilde",
                                                            "odieresis",
                                                            "divide",
                                                            "oslash",
                                                            "ugrave",
                                                            "uacute",
                                                            "ucircumflex",
                                                            "udieresis",
                                                            "yacute",
                                                            "thorn",
                                                            "ydieresis"};

// Pairs a Unicode character with its Windows-1252 code and glyph name. The explicit pair is needed
// because the two numbers have no arithmetic relation here: U+20AC has code 0x80, while U+201A has
// 0x82.
struct Extra {
    char32_t character;
    LatinGlyph glyph;
};
// What Windows-1252 puts at 0x80 to 0x9F (five codes there are unused).
constexpr Extra kWindows1252Extras[] = {
    {0x20AC, {0x80, "Euro"}},
    {0x201A, {0x82, "quotesinglbase"}},
    {0x0192, {0x83, "florin"}},
    {0x201E, {0x84, "quotedblbase"}},
    {0x2026, {0x85, "ellipsis"}},
    {0x2020, {0x86, "dagger"}},
    {0x2021, {0x87, "daggerdbl"}},
    {0x02C6, {0x88, "circumflex"}},
    {0x2030, {0x89, "perthousand"}},
    {0x0160, {0x8A, "Scaron"}},
    {0x2039, {0x8B, "guilsinglleft"}},
    {0x0152, {0x8C, "OE"}},
    {0x017D, {0x8E, "Zcaron"}},
    {0x2018, {0x91, "quoteleft"}},
    {0x2019, {0x92, "quoteright"}},
    {0x201C, {0x93, "quotedblleft"}},
    {0x201D, {0x94, "quotedblright"}},
    {0x2022, {0x95, "bullet"}},
    {0x2013, {0x96, "endash"}},
    {0x2014, {0x97, "emdash"}},
    {0x02DC, {0x98, "tilde"}},
    {0x2122, {0x99, "trademark"}},
    {0x0161, {0x9A, "scaron"}},
    {0x203A, {0x9B, "guilsinglright"}},
    {0x0153, {0x9C, "oe"}},
    {0x017E, {0x9E, "zcaron"}},
    {0x0178, {0x9F, "Ydieresis"}},
};

} // namespace

// Finds the code and glyph name of a character outside ASCII. ASCII characters give no result, as
// neither table holds them, so a caller has to deal with those first, as toLatinText() does. The
// name is a view of a string literal and stays valid for the whole run.
std::optional<LatinGlyph> latinGlyph(char32_t character) {
    // The range check keeps the index within the 96 entries: U+00E9 gives 0xE9 - 0xA0 = 73,
    // "eacute", and U+00FF gives 95, the last one. The order of the table must therefore never
    // change.
    if (character >= 0xA0 && character <= 0xFF)
        return LatinGlyph{static_cast<unsigned char>(character), kLatin1Glyphs[character - 0xA0]};
    // A linear search is enough for 27 entries, and it leaves the table free to be in code order
    // rather than character order.
    for (const Extra& extra : kWindows1252Extras)
        if (extra.character == character) return extra.glyph;
    // Also reached for U+0080 to U+009F: those control characters are not the characters that
    // Windows-1252 puts at the same numbers, so they must not be passed through as codes.
    return std::nullopt;
}

// The reverse lookup, from a byte of converted text to its glyph name. ASCII codes have no name
// here, so a caller has to name those itself.
std::optional<std::string_view> latinGlyphNameAt(unsigned char code) {
    // No upper check is needed, since an unsigned char ends at 0xFF, which is index 95.
    if (code >= 0xA0) return kLatin1Glyphs[code - 0xA0];
    // Compares the code, not the character: 0x80 finds "Euro", although the character itself is
    // U+20AC.
    for (const Extra& extra : kWindows1252Extras)
        if (extra.glyph.code == code) return extra.glyph.name;
    // Reached for ASCII and for the five unused codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
    return std::nullopt;
}

// Converts the whole text and reports what did not fit. A character without a code adds no byte,
// so bytes stands for the full text only when validUtf8 is true and missing is empty; callers need
// to check both. For example, "aéЖЖ" gives the bytes 61 E9 and one missing character, U+0416.
LatinText toLatinText(std::string_view utf8) {
    LatinText text;
    // Malformed input is turned down as a whole before any decoding, so the result never holds a
    // partly converted text.
    if (!isValidUtf8(utf8)) {
        text.validUtf8 = false;
        return text;
    }
    for (const char32_t character : decodeUtf8(utf8)) {
        // ASCII has the same codes in Windows-1252 and is copied as it is, control characters
        // included. This test has to come before latinGlyph(), which would report these characters
        // as unknown.
        if (character < 0x80) {
            text.bytes.push_back(static_cast<char>(character));
        } else if (auto glyph = latinGlyph(character)) {
            // Where char is signed, codes from 0x80 up are stored as negative values. Convert a
            // byte back to unsigned char before comparing it with a code or using it as an index.
            text.bytes.push_back(static_cast<char>(glyph->code));
        } else if (std::find(text.missing.begin(), text.missing.end(), character) ==
                   text.missing.end()) {
            // Each missing character is listed once, in the order of first appearance, so a long
            // text in another script gives a short list. The conversion goes on afterwards to find
            // the others.
            text.missing.push_back(character);
        }
    }
    return text;
}

// Lists characters by code point, separated by single spaces: U+0416 and U+1F600 become "U+0416
// U+1F600". Numbers below four hex digits are padded with zeros, longer ones are written in full,
// and an empty list gives an empty string.
std::string describeCharacters(const std::vector<char32_t>& characters) {
    std::string out;
    for (char32_t character : characters) {
        // Large enough for any 32-bit value: "U+", at most eight hex digits and the closing zero
        // take 11 bytes, so snprintf never cuts a number short.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
        // The space goes before each entry but the first, which leaves none at the end.
        if (!out.empty()) out.push_back(' ');
        out += code;
    }
    return out;
}

} // namespace orv
