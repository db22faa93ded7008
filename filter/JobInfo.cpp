/*
 * Turns an escaped name into plain text and, judging by the host's minor version alone, merges
 * voicing marks into the characters before them. Escapes go first, so the merge sees the real
 * characters. It works on code points, since a composed kana lies at a fixed distance from its
 * base, apart from the exceptions listed in voiced.
 */
#include "JobInfo.hpp"

#include "PostScriptText.hpp"
#include "Utf8.hpp"

#include <string>

namespace orv {

namespace {

constexpr char32_t kVoicedMark = 0x3099;
constexpr char32_t kSemiVoicedMark = 0x309A;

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

std::string JobInfo::cleanName(std::string_view name, const VersionNumber& host) {
    std::string cleaned = unescapeOptionValue(name);
    if (host.minor <= 4) cleaned = cleanUpJapaneseText(cleaned);
    return cleaned;
}

std::string cleanUpJapaneseText(std::string_view text) {
    if (text.empty() || !isValidUtf8(text)) return std::string(text);
    const std::u32string in = decodeUtf8(text);
    // The first character is taken as it is, so out.back() always exists and a leading mark stays.
    std::u32string out{in.front()};
    for (std::size_t i = 1; i < in.size(); ++i) {
        char32_t c = in[i];
        char32_t& p = out.back();
        // U+306F followed by U+309A becomes U+3071; after U+31F7 that mark stays separate.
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
    return encodeUtf8(out);
}

} // namespace orv
