/*
 * Checks, measures and converts UTF-8 text, with no state kept between calls. The strict checker
 * decides whether bytes are well formed; the decoder relies on that having been done, while the
 * UTF-16 counter copes with broken input itself. Decoder and counter both take their step from
 * utf8SequenceLength, which looks at the lead byte alone.
 */
#include "Utf8Text.hpp"

namespace orv {

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0; // overlong
            if (c == 0xED) hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90; // overlong
            if (c == 0xF4) hi = 0x8F; // beyond U+10FFFF
        } else {
            return false;
        }
        // At least one byte is left here, so the subtraction cannot wrap; with 2 bytes left and
        // extra = 2, the test 2 <= 2 rejects the cut sequence before s[i + 1] is read.
        if (n - i <= extra) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (std::size_t k = 2; k <= extra; ++k)
            if (!isUtf8Continuation(static_cast<char>(s[i + k]))) return false;
        i += extra + 1;
    }
    return true;
}

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        bool whole = i + n <= utf8.size();
        for (std::size_t k = 1; whole && k < n; ++k)
            whole = isUtf8Continuation(utf8[i + k]);
        // A broken sequence counts its lead as one unit and moves one byte, so the bytes after it
        // are judged again on their own.
        if (!whole) n = 1;
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::u32string decodeUtf8(std::string_view valid) {
    std::u32string characters;
    for (std::size_t i = 0; i < valid.size();) {
        const auto lead = static_cast<unsigned char>(valid[i]);
        const std::size_t length = utf8SequenceLength(lead);
        // The mask keeps the lead's payload bits: for E6 97 A5 the length 3 gives 0x0F, so value
        // is 6, then 0x197, then 0x65E5.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < valid.size(); ++k)
            value = (value << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
        characters.push_back(value);
        i += length;
    }
    return characters;
}

std::string encodeUtf8(std::u32string_view characters) {
    std::string out;
    for (char32_t c : characters) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace orv
