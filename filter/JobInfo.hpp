#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// What the rewriting needs to know about one job.
struct JobInfo {
    bool accessCodeFound = false;
    std::string jobName;
    int32_t jobSpooling = 0; // from "ZRCollate"; kCustomBoxSpooling for a box
    bool managmentCodeFound = false;
    uint32_t originalPageCount = 0;
    std::string userName;

    // Drop the option-list escapes from the name (a backslash stands for the
    // character after it); on hosts up to minor version 4, compose kana too.
    void cleanJobName() { jobName = cleanName(jobName); }
    void cleanUserName() { userName = cleanName(userName); }

    static std::string cleanName(std::string_view name);
};

// Composes decomposed Japanese voiced and semi-voiced kana (a kana followed by
// U+3099 or U+309A). Text that is not UTF-8 is returned unchanged.
std::string cleanUpJapaneseText(std::string_view text);

} // namespace orv
