#pragma once

#include "GestaltWrapper.hpp"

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
    void cleanJobName(const VersionNumber& host) { jobName = cleanName(jobName, host); }
    void cleanUserName(const VersionNumber& host) { userName = cleanName(userName, host); }

    static std::string cleanName(std::string_view name, const VersionNumber& host);
};

// Composes decomposed Japanese voiced and semi-voiced kana (a kana followed by
// U+3099 or U+309A). Text that is not UTF-8 is returned unchanged.
std::string cleanUpJapaneseText(std::string_view text);

} // namespace orv
