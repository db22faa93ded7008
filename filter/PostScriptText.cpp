/*
 * Copies a value byte by byte into the form its target needs: a quoted PJL value, a DSC comment
 * line, a PostScript string body or an option-list word. The first two swap bytes one for one and
 * keep the length; the others may change it. Both PostScript forms share stringBody and differ
 * only in whether bytes from 0x80 up are escaped.
 */
#include "PostScriptText.hpp"

namespace orv {

namespace {

// Takes an unsigned char because bytes from 0x80 up can be negative as plain char and would then
// count as below 0x20.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string pjlQuotedValue(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c == '"')
            c = '\'';
        else if (isControl(static_cast<unsigned char>(c)))
            c = ' ';
    }
    return out;
}

std::string dscCommentValue(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (isControl(static_cast<unsigned char>(c))) c = ' ';
    return out;
}

namespace {

std::string stringBody(std::string_view value, bool escapeUpperHalf) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += c;
        } else if (isControl(byte) || (escapeUpperHalf && byte >= 0x80)) {
            out += '\\';
            // Three octal digits even for small values: a line feed (0x0A) becomes \012. With
            // fewer, a digit following in the value would be read as part of the escape.
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string postScriptStringBody(std::string_view value) {
    return stringBody(value, false);
}

std::string postScriptStringBody7Bit(std::string_view value) {
    return stringBody(value, true);
}

std::string unescapeOptionValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            if (++i == value.size()) break;
        }
        // The byte after a backslash is copied unexamined, so two backslashes give one.
        out += value[i];
    }
    return out;
}

std::string escapedOptionValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\' || c == ' ') out += '\\';
        out += c;
    }
    return out;
}

} // namespace orv
