/*
 * Looks up rows of the constant setting tables by linear search and flattens their option names
 * into one list. The lookups match exactly and return pointers into those tables, so the caller
 * must not free a row and has to test for nullptr, the answer when nothing matches.
 */
#include "JobOptions.hpp"

#include <algorithm>
#include <vector>

namespace orv {

const FreeValueSetting* freeValueSettingForKey(std::string_view key) {
    auto it = std::ranges::find(kFreeValueSettings, key, &FreeValueSetting::key);
    return it == kFreeValueSettings.end() ? nullptr : &*it;
}

const SwitchingOption* switchingOptionNamed(std::string_view option) {
    auto it = std::ranges::find(kSwitchingOptions, option, &SwitchingOption::ppdOption);
    return it == kSwitchingOptions.end() ? nullptr : &*it;
}

const SwitchingChoice* switchingChoice(std::string_view option, std::string_view choice) {
    auto it = std::ranges::find_if(kSwitchingChoices, [&](const SwitchingChoice& row) {
        return row.ppdOption == option && row.choice == choice;
    });
    return it == kSwitchingChoices.end() ? nullptr : &*it;
}

std::span<const std::string_view> sourceOptionNames() {
    // Built on the first call and kept until the program ends, which is why a span over it can be
    // returned.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        auto add = [&all](std::string_view name) {
            // Unused ippAttributes slots are empty and must not become names; the search keeps the
            // first occurrence, in table order.
            if (!name.empty() && std::ranges::find(all, name) == all.end()) all.push_back(name);
        };
        for (const FreeValueSetting& row : kFreeValueSettings) {
            add(row.ppdOption);
            for (std::string_view attribute : row.ippAttributes)
                add(attribute);
        }
        for (const SwitchingOption& row : kSwitchingOptions)
            add(row.ppdOption);
        add(ippAttribute::jobPasswordEncryption);
        return all;
    }();
    return names;
}

} // namespace orv
