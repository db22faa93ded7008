#include "JobInfo.hpp"

#include "GestaltWrapper.hpp"
#include "PostScriptText.hpp"
#include "Utf8.hpp"

#include <vector>

namespace orv {

namespace {

constexpr char32_t kVoicedMark = 0x3099;
constexpr char32_t kSemiVoicedMark = 0x309A;

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) |
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encode(const std::vector<char32_t>& chars) {
    std::string out;
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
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

char32_t voiced(char32_t c) {
    switch (c) {
    case 0x3046:
        return 0x3094;
    case 0x30A6:
        return 0x30F4;
    case 0x30EF:
        return 0x30F7;
    case 0x30F0:
        return 0x30F8;
    case 0x30F1:
        return 0x30F9;
    case 0x30F2:
        return 0x30FA;
    default:
        return c + 1;
    }
}

} // namespace

std::string JobInfo::cleanName(std::string_view name) {
    std::string cleaned = unescapeOptionValue(name);
    if (versionNumber.minor <= 4) cleaned = cleanUpJapaneseText(cleaned);
    return cleaned;
}

std::string cleanUpJapaneseText(std::string_view text) {
    if (text.empty() || !isValidUtf8(text)) return std::string(text);
    std::vector<char32_t> in = decode(text);
    std::vector<char32_t> out{in.front()};
    for (std::size_t i = 1; i < in.size(); ++i) {
        char32_t c = in[i];
        char32_t& p = out.back();
        char32_t composed = c == kVoicedMark                      ? voiced(p)
                            : c == kSemiVoicedMark && p != 0x31F7 ? p + 2
                                                                  : 0;
        // A composition that would leave Unicode (a surrogate) keeps the mark.
        if (composed != 0 && !(composed >= 0xD800 && composed <= 0xDFFF) && composed <= 0x10FFFF) {
            p = composed;
        } else {
            out.push_back(c);
        }
    }
    return encode(out);
}

} // namespace orv
