/*
 * Builds lookup tables from a parsed PPD and answers from them whether an option may change to a
 * choice. The option table must come first, because both the marks and the expansion of empty
 * constraint choices read it; loadPPDFile fills it and the marks, while constraints need a
 * separate load call. Later queries use only the tables, so marks changed in the PPD count once
 * reloadMarkedChoices has run.
 */
#include "PPDInfo.hpp"

#include <algorithm>

namespace orv {

void PPDInfo::loadPPDFile(const PPDView& ppd) {
    // A view of none returns early here and in the other load calls, so the earlier tables stay as
    // they are.
    if (!ppd) return;
    manufacturer_ = ppd.manufacturer();
    loadAllOptionsAndChoices(ppd);
    reloadMarkedChoices(ppd);
}

void PPDInfo::loadAllOptionsAndChoices(const PPDView& ppd) {
    if (!ppd) return;
    OptionsTable table;
    for (const PPDOption& option : ppd.options()) {
        std::vector<std::string> choices;
        for (const PPDChoice& choice : option.choices)
            choices.push_back(choice.keyword);
        // A later option with the same keyword replaces the earlier one.
        table.insert_or_assign(option.keyword, std::move(choices));
    }
    allOptionsAndChoicesDict_ = std::move(table);
}

void PPDInfo::reloadMarkedChoices(const PPDView& ppd) {
    if (!ppd) return;
    // The marks are gathered apart and then replace the old ones, so an option that has lost its
    // mark leaves no stale entry.
    std::map<std::string, std::string, std::less<>> marks;
    for (const auto& [option, choices] : allOptionsAndChoicesDict_) {
        if (auto marked = ppd.markedChoiceOf(option)) marks.emplace(option, std::move(*marked));
    }
    markedChoicesDict_ = std::move(marks);
}

void PPDInfo::loadConstraintsFor(const std::vector<std::string>* options, const PPDView& ppd) {
    if (!ppd) return;
    constraintsDict_.clear();
    // The views borrow the caller's strings, which outlive this call. An empty set lets every
    // constraint through.
    std::set<std::string_view> wanted;
    if (options) wanted.insert(options->begin(), options->end());
    for (const PPDConstraint& c : ppd.constraints()) {
        if (!wanted.empty() && !wanted.contains(c.option1) && !wanted.contains(c.option2)) continue;
        // Storing both directions lets a query look only under the option about to change,
        // whichever side of the constraint named it.
        addConstraintsForOption1WithChoice1AgainstOption2WithChoice2(c.option1, c.choice1,
                                                                     c.option2, c.choice2);
        addConstraintsForOption1WithChoice1AgainstOption2WithChoice2(c.option2, c.choice2,
                                                                     c.option1, c.choice1);
    }
}

void PPDInfo::addConstraintsForOption1WithChoice1AgainstOption2WithChoice2(
    std::string_view option1, std::string_view choice1, std::string_view option2,
    std::string_view choice2) {
    Choice1Table& table1 = constraintsDict_[std::string(option1)];
    // With an empty choice1 and an option that is not in the option table, this list is empty and
    // no choice gets an entry.
    std::vector<std::string> choices1 = choice1.empty()
                                            ? getAllConstrainableChoicesFromOption(option1)
                                            : std::vector<std::string>{std::string(choice1)};
    for (const std::string& k : choices1) {
        Option2Table& table2 = table1[k];
        std::vector<std::string> choices2 = choice2.empty()
                                                ? getAllConstrainableChoicesFromOption(option2)
                                                : std::vector<std::string>{std::string(choice2)};
        ChoiceSet& set = table2[std::string(option2)];
        set.insert(choices2.begin(), choices2.end());
    }
}

std::vector<std::string>
PPDInfo::getAllConstrainableChoicesFromOption(std::string_view option) const {
    const std::vector<std::string>* all = allChoicesForOption(option);
    if (!all) return {};
    std::vector<std::string> choices = *all;
    // For the choices None, DuplexNoTumble and DuplexTumble the result is the last two, so an
    // empty constraint choice does not restrict None.
    for (std::string_view dropped : {"None", "False"}) {
        auto it = std::find(choices.begin(), choices.end(), dropped);
        if (it != choices.end()) choices.erase(it);
    }
    return choices;
}

bool PPDInfo::willAllowChangeOfOptionToChoice(std::string_view option,
                                              std::string_view choice) const {
    auto table1 = constraintsDict_.find(option);
    if (table1 == constraintsDict_.end()) return true;
    auto table2 = table1->second.find(choice);
    if (table2 == table1->second.end()) return true;
    bool allowed = true;
    for (const auto& [option2, choices2] : table2->second) {
        // An option without a mark cannot block the change; a marked one blocks it when its choice
        // is in the set.
        auto marked = markedChoicesDict_.find(option2);
        if (marked != markedChoicesDict_.end() && choices2.contains(marked->second))
            allowed = false;
    }
    return allowed;
}

std::optional<std::string> PPDInfo::currentMarkedChoiceForOption(std::string_view option) const {
    auto it = markedChoicesDict_.find(option);
    if (it == markedChoicesDict_.end()) return std::nullopt;
    return it->second;
}

const std::vector<std::string>* PPDInfo::allChoicesForOption(std::string_view option) const {
    auto it = allOptionsAndChoicesDict_.find(option);
    return it == allOptionsAndChoicesDict_.end() ? nullptr : &it->second;
}

bool PPDInfo::isOEMPPD() const {
    return manufacturer_.find("Orvanta") == std::string::npos;
}

} // namespace orv
