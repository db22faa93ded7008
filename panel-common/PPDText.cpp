#include "PPDText.hpp"

#include <cstring>

namespace orv {

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t n;
        char32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4, cp = b & 0x07;
        } else {
            return false;
        }
        if (i + n > bytes.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane do not decode.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

std::optional<std::string> decodePPDText(const ppd_file_t* ppd, const char* text) {
    if (!text) return std::nullopt;
    std::string_view bytes(text);
    bool utf8 = ppd && ppd->lang_encoding && std::strncmp(ppd->lang_encoding, "UTF-8", 5) == 0;
    if (utf8) {
        if (!isValidUtf8(bytes)) return std::nullopt;
    } else {
        for (unsigned char c : bytes)
            if (c >= 0x80) return std::nullopt;
    }
    return std::string(bytes);
}

namespace {

// A plain walk of the group tree: ppdFirstOption/ppdNextOption would move the
// iterator that libcups keeps inside the host's PPD.
ppd_option_t* findInGroup(ppd_group_t& group, std::string_view keyword) {
    for (int o = 0; o < group.num_options; ++o)
        if (keyword == group.options[o].keyword) return &group.options[o];
    for (int s = 0; s < group.num_subgroups; ++s)
        if (ppd_option_t* found = findInGroup(group.subgroups[s], keyword)) return found;
    return nullptr;
}

} // namespace

ppd_option_t* findOptionExactly(ppd_file_t* ppd, std::string_view keyword) {
    if (!ppd) return nullptr;
    for (int g = 0; g < ppd->num_groups; ++g)
        if (ppd_option_t* found = findInGroup(ppd->groups[g], keyword)) return found;
    return nullptr;
}

ppd_choice_t* findChoiceExactly(ppd_option_t* option, std::string_view keyword) {
    if (!option) return nullptr;
    for (int c = 0; c < option->num_choices; ++c)
        if (keyword == option->choices[c].choice) return &option->choices[c];
    return nullptr;
}

} // namespace orv
