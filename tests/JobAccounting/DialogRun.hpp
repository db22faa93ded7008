#pragma once

// Runs the real pdehost binary with the OXAccountID deliverable on a script,
// with a preferences folder of the test's own, and reads the stored list.
#include "AccountTableDataSource.hpp"
#include "PdehostRun.hpp"
#include "Preferences.hpp"
#include "RunProgram.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

struct DialogRun {
    ScratchDirectory home; // holds the preferences folder

    std::filesystem::path folder() const { return std::filesystem::path(home.path()) / "orvanta"; }
    std::string prefsFile() const { return (folder() / "preferences.json").string(); }

    // Stores a list as another dialog would.
    void store(const std::vector<orv::AccountEntry>& entries) const {
        orv::PreferenceStore prefs(folder());
        orv::PreferenceList list;
        for (const auto& e : entries)
            list.push_back({{"CodeID", e.codeID}, {"DescriptionID", e.descriptionID}});
        prefs.setValue("OXManCodePDEPrefs", orv::PreferenceValue(list));
        auto error = prefs.synchronize();
        EXPECT_FALSE(error) << *error;
    }

    // The stored list, afresh; none when there is none.
    std::optional<std::vector<orv::AccountEntry>> stored() const {
        orv::PreferenceStore prefs(folder());
        auto error = prefs.synchronize();
        EXPECT_FALSE(error) << *error;
        auto value = prefs.copyValue("OXManCodePDEPrefs");
        if (!value) return std::nullopt;
        std::vector<orv::AccountEntry> entries;
        for (const auto& record : std::get<orv::PreferenceList>(*value))
            entries.push_back({record.at("CodeID"), record.at("DescriptionID")});
        return entries;
    }

    // pdehost on `script` with this folder for preferences; `wrapper` runs
    // it (as another user, say).
    orv::test::PdehostRun pdehost(const std::string& script = "",
                                  std::vector<std::string> wrapper = {}) const {
        return {.deliverables = {"OXAccountID"},
                .ppd = SHIPPED_PPD,
                .preferences = folder().string(),
                .wrapper = std::move(wrapper),
                .script = script};
    }
    orv::test::PdehostResult run(const std::string& script,
                                 std::vector<std::string> wrapper = {}) const {
        return orv::test::runPdehost(pdehost(script, std::move(wrapper)));
    }
};

// The dumped lines of the window's (or panel's) table, in the order dumped.
inline std::vector<std::string> tableDumps(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        auto at = line.find("table tableView ");
        if (at != std::string::npos) lines.push_back(line.substr(at + 16));
        start = end + 1;
    }
    return lines;
}

// The file's identity and time: unchanged when nothing wrote it.
inline std::string fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "absent";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_size);
}
