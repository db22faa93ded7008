/*
 * Checks PPD texts against the file's encoding and finds options and choices by exact keyword. The
 * searches return pointers into the PPD itself, so these are valid only while it stays open.
 */
#include "PPDText.hpp"

#include <cstring>

namespace orv {

std::optional<std::string> decodePPDText(const ppd_file_t* ppd, const char* text) {
    if (!text) return std::nullopt;
    std::string_view bytes(text);
    // Only the first five characters count; without a PPD or an encoding entry the text must be
    // ASCII.
    bool utf8 = ppd && ppd->lang_encoding && std::strncmp(ppd->lang_encoding, "UTF-8", 5) == 0;
    if (utf8) {
        if (!isValidUtf8(bytes)) return std::nullopt;
    } else {
        // char may be signed, so a byte such as 0xC3 would compare as negative without the cast.
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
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
