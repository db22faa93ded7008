/*
 * Copies options, choices, constraints and attributes out of libcups's structures into plain
 * values, and passes marks the other way. A copy shows the marks of the moment it was made, so a
 * caller that marks something must ask again to see the effect. A view of none gives empty answers
 * and ignores marks.
 */
#include "PPDView.hpp"

#include "PPDText.hpp"

#include <algorithm>

namespace orv {

namespace {

PPDOption copied(const ppd_file_t* ppd, const ppd_option_t& option) {
    PPDOption result{.keyword = option.keyword,
                     .text = decodePPDText(ppd, option.text),
                     .defaultChoice = option.defchoice,
                     .choices = {}};
    // A negative count would turn into a huge size when cast, and reserve would throw; the loop
    // below simply runs zero times for it.
    result.choices.reserve(static_cast<std::size_t>(std::max(option.num_choices, 0)));
    for (int c = 0; c < option.num_choices; ++c) {
        const ppd_choice_t& choice = option.choices[c];
        // The keyword is kept byte for byte even when it does not decode, so exact comparison
        // still works.
        result.choices.push_back({.keyword = choice.choice,
                                  .keywordDecodes = decodePPDText(ppd, choice.choice).has_value(),
                                  .text = decodePPDText(ppd, choice.text),
                                  .position = c,
                                  .marked = choice.marked != 0});
    }
    return result;
}

void addGroup(const ppd_file_t* ppd, const ppd_group_t& group, std::vector<PPDOption>& options) {
    for (int o = 0; o < group.num_options; ++o)
        options.push_back(copied(ppd, group.options[o]));
    for (int s = 0; s < group.num_subgroups; ++s)
        addGroup(ppd, group.subgroups[s], options);
}

} // namespace

// The pointer leads into this option's own choices, so the option must outlive its use.
const PPDChoice* PPDOption::choice(std::string_view wanted) const {
    for (const PPDChoice& c : choices)
        if (c.keyword == wanted) return &c;
    return nullptr;
}

const PPDChoice* PPDOption::markedChoice() const {
    for (const PPDChoice& c : choices)
        if (c.marked) return &c;
    return nullptr;
}

std::optional<PPDOption> PPDView::option(std::string_view keyword) const {
    const ppd_option_t* found = findOptionExactly(ppd_, keyword);
    if (!found) return std::nullopt;
    return copied(ppd_, *found);
}

bool PPDView::hasOption(std::string_view keyword) const {
    return findOptionExactly(ppd_, keyword) != nullptr;
}

std::vector<PPDOption> PPDView::options() const {
    std::vector<PPDOption> options;
    for (int g = 0; ppd_ && g < ppd_->num_groups; ++g)
        addGroup(ppd_, ppd_->groups[g], options);
    return options;
}

std::vector<PPDConstraint> PPDView::constraints() const {
    std::vector<PPDConstraint> result;
    for (int i = 0; ppd_ && i < ppd_->num_consts; ++i) {
        const ppd_const_t& c = ppd_->consts[i];
        result.push_back({c.option1, c.choice1, c.option2, c.choice2});
    }
    return result;
}

std::string PPDView::manufacturer() const {
    return ppd_ && ppd_->manufacturer ? ppd_->manufacturer : "";
}

std::optional<std::string> PPDView::attributeValue(std::string_view name) const {
    if (!ppd_) return std::nullopt;
    // A null spec makes libcups accept any spec, so the first attribute of the name is found. The
    // temporary string supplies the terminating zero that a string_view need not have.
    const ppd_attr_t* attr = ppdFindAttr(ppd_, std::string(name).c_str(), nullptr);
    if (!attr || !attr->value) return std::nullopt;
    return std::string(attr->value);
}

std::optional<std::string> PPDView::markedChoiceOf(std::string_view option) const {
    if (!ppd_) return std::nullopt;
    const ppd_choice_t* marked = ppdFindMarkedChoice(ppd_, std::string(option).c_str());
    if (!marked) return std::nullopt;
    // This is the PPD's own spelling, which exact comparisons against copied choices need.
    return std::string(marked->choice);
}

void PPDView::markDefaults() const {
    if (ppd_) ppdMarkDefaults(ppd_);
}

// Const covers only the borrowed pointer: the marks change in the host's PPD, and other views of
// it see them.
void PPDView::mark(std::string_view option, std::string_view choice) const {
    if (ppd_) ppdMarkOption(ppd_, std::string(option).c_str(), std::string(choice).c_str());
}

} // namespace orv
