/*
 * Keeps the print settings and the marks in the open PPD in step with each other. Opening a PPD
 * marks it from its defaults and the settings, and the settings in turn read some values back from
 * the marks through derivedValues. A change comes in by two ways:
 * willChangePPDOptionKeyValuePpdChoice marks one choice and stores it, while changeSetting stores
 * the value and marks everything again. Both look for conflicts before they alter anything, so a
 * refused change leaves settings and marks as they were. jobOptions finally draws on both.
 */
#include "DialogHost.hpp"

#include "JobOptions.hpp"
#include "PPDText.hpp"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// A job attribute of CUPS that stands for a PPD option, and its values' choices.
struct AttributeMapping {
    std::string_view attribute;
    std::string_view option;
    // An attribute with fewer than three values leaves the last pair empty. mappedChoice skips it,
    // and changeSetting leaves it out of the list of allowed values.
    std::array<std::pair<std::string_view, std::string_view>, 3> choices;
};

constexpr AttributeMapping kAttributeMappings[] = {
    {"sides",
     "Duplex",
     {{{"one-sided", "None"},
       {"two-sided-long-edge", "DuplexNoTumble"},
       {"two-sided-short-edge", "DuplexTumble"}}}},
    {"outputorder", "OutputOrder", {{{"normal", "Normal"}, {"reverse", "Reverse"}, {}}}},
};

const AttributeMapping* mappingOf(std::string_view attribute) {
    for (const auto& mapping : kAttributeMappings)
        if (mapping.attribute == attribute) return &mapping;
    return nullptr;
}

// Gives the PPD choice for a job attribute's value, such as "DuplexTumble" for
// "two-sided-short-edge", or none for a value outside the table. The view points into the constant
// table, so it stays valid after the call.
std::optional<std::string_view> mappedChoice(const AttributeMapping& mapping,
                                             std::string_view value) {
    for (const auto& [from, to] : mapping.choices)
        if (!from.empty() && from == value) return to;
    return std::nullopt;
}

// The PPD options whose marked choice the panels read as a print setting.
constexpr std::string_view kDerivedFromMarks[] = {"Duplex", "ColorModel", "OutputOrder"};

// "2" → 2; anything that is not a whole positive number → 1.
long countOf(const std::optional<std::string>& text) {
    // Nine digits stay below 2,147,483,647, so the sum below cannot overflow even a 32-bit long; a
    // longer text counts as 1.
    if (!text || text->empty() || text->size() > 9) return 1;
    long value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return 1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// How CUPS reads a constraint's choice: empty stands for any choice but the
// ones that mean "off".
bool constraintChoiceMatches(const char* constrained, std::string_view choice) {
    // libcups holds the constraint's choices as character arrays inside ppd_const_t, so there is
    // always a first character to read. An empty one matches "DuplexTumble" but not "None".
    if (*constrained) return choice == constrained;
    return choice != "None" && choice != "Off" && choice != "False";
}

} // namespace

DialogHost::DialogHost() {
    window_.setTitle("Print");
    // The lambda holds this host's address and reads ppd_ at each call, so it follows a PPD opened
    // later.
    settings_.setDerivedValues(
        [this](const PrintSettings& settings) { return derivedValues(settings); });
}

DialogHost::~DialogHost() = default;

std::optional<std::string> DialogHost::openPPD(const std::string& path) {
    std::string error;
    PPDFile ppd = openPPDFile(path, error);
    // Leaving before the assignment keeps the previous PPD with its marks when the new one cannot
    // be opened.
    if (!ppd) return error;
    ppd_ = std::move(ppd);
    markPPD();
    return std::nullopt;
}

void DialogHost::markPPD() {
    warnings_.clear();
    if (!ppd_) return;
    // This drops the earlier marks and puts back the defaults, so an option whose setting was
    // cleared does not keep its old choice. It has to run before the marking below, which it would
    // otherwise undo.
    ppdMarkDefaults(ppd_.get());
    for (const auto& mapping : kAttributeMappings) {
        auto value = settings_.value(mapping.attribute);
        auto choice = value ? mappedChoice(mapping, *value) : std::nullopt;
        ppd_option_t* option = findOptionExactly(ppd_.get(), mapping.option);
        if (choice && findChoiceExactly(option, *choice))
            ppdMarkOption(ppd_.get(), option->keyword, std::string(*choice).c_str());
    }
    // Runs last because a later mark replaces an earlier one in a pick-one option: with
    // sides=one-sided and Duplex=DuplexTumble the PPD ends up at DuplexTumble, if it has both
    // choices.
    for (const auto& [name, value] : settings_.dictionary()) {
        ppd_option_t* option = findOptionExactly(ppd_.get(), name);
        if (!option) continue;
        if (ppd_choice_t* choice = findChoiceExactly(option, value))
            ppdMarkOption(ppd_.get(), option->keyword, choice->choice);
        else
            warnings_.push_back(name + "=" + value + " is not a choice of the PPD; left unmarked");
    }
}

PrintSettings::Dictionary DialogHost::derivedValues(const PrintSettings& settings) const {
    PrintSettings::Dictionary derived;
    // Set before the loop so that a marked choice of a PPD that has the option overwrites it.
    if (settings.value("outputorder") == "reverse") derived["OutputOrder"] = "Reverse";
    for (std::string_view option : kDerivedFromMarks) {
        ppd_option_t* found = findOptionExactly(ppd_.get(), option);
        for (int c = 0; found && c < found->num_choices; ++c)
            if (found->choices[c].marked) derived[std::string(option)] = found->choices[c].choice;
    }
    long rows = countOf(settings.value(kPMLayoutRowsKey));
    long columns = countOf(settings.value(kPMLayoutColumnsKey));
    // Missing values count as 1: no layout gives 1 × 1 and "0", while rows "2" and columns "3"
    // give 6 and "1".
    bool nUp = countOf(settings.value("number-up")) > 1 || rows * columns > 1;
    derived[std::string(kPMLayoutNUpKey)] = nUp ? "1" : "0";
    return derived;
}

std::vector<std::string> DialogHost::conflictsOfChoice(std::string_view option,
                                                       std::string_view choice) const {
    std::vector<std::string> conflicts;
    ppd_file_t* ppd = ppd_.get();
    if (!ppd) return conflicts;
    // Each constraint forbids its two sides together; the proposed choice
    // stands on one side, the other side's option must be marked to match.
    auto check = [&](const char* ownOption, const char* ownChoice, const char* otherOption,
                     const char* otherChoice) {
        if (option != ownOption || !constraintChoiceMatches(ownChoice, choice)) return;
        // A constraint of an option against itself is passed over, as its present mark is the one
        // the proposed choice is meant to replace.
        if (option == otherOption) return;
        ppd_option_t* other = findOptionExactly(ppd, otherOption);
        for (int c = 0; other && c < other->num_choices; ++c) {
            const ppd_choice_t& marked = other->choices[c];
            if (!marked.marked || !constraintChoiceMatches(otherChoice, marked.choice)) continue;
            std::string text = std::string(other->keyword) + "=" + marked.choice;
            // A PPD may list the same pair in both directions, which would report one marked
            // choice twice.
            if (std::find(conflicts.begin(), conflicts.end(), text) == conflicts.end())
                conflicts.push_back(std::move(text));
        }
    };
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        // Each constraint is tried both ways round, so a pair listed once is still found. Take
        // Duplex with an empty choice against MediaType Transparency, and MediaType=Transparency
        // proposed: the first call stops at the option name, the second finds a marked
        // DuplexNoTumble and adds "Duplex=DuplexNoTumble".
        check(c.option1, c.choice1, c.option2, c.choice2);
        check(c.option2, c.choice2, c.option1, c.choice1);
    }
    return conflicts;
}

std::optional<std::string> DialogHost::refuseConflicts(std::string_view option,
                                                       std::string_view choice) {
    auto conflicts = conflictsOfChoice(option, choice);
    if (conflicts.empty()) return std::nullopt;
    std::string text = std::string(option) + "=" + std::string(choice) + " conflicts with ";
    for (std::size_t i = 0; i < conflicts.size(); ++i)
        text += (i ? ", " : "") + conflicts[i];
    // Recorded here so that refusals from the panels and from changeSetting land in the same list.
    refusals_.push_back(text);
    return text;
}

bool DialogHost::willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                                      std::string_view choice) {
    ppd_option_t* found = findOptionExactly(ppd_.get(), option);
    ppd_choice_t* chosen = findChoiceExactly(found, choice);
    if (!chosen) return false;
    if (refuseConflicts(found->keyword, chosen->choice)) return false;
    // Unlike changeSetting, this does not go through markPPD, so the marking warnings stay as they
    // are.
    ppdMarkOption(ppd_.get(), found->keyword, chosen->choice);
    settings_.setValue(found->keyword, std::string_view(chosen->choice));
    return true;
}

std::optional<std::string> DialogHost::changeSetting(std::string_view name,
                                                     std::optional<std::string_view> value) {
    // The PPD option the change marks, and its choice.
    std::string_view option = name;
    std::optional<std::string_view> choice = value;
    if (const AttributeMapping* mapping = mappingOf(name)) {
        option = mapping->option;
        // Both a cleared attribute and an unknown value give no choice here; the next test tells
        // them apart by value.
        choice = value ? mappedChoice(*mapping, *value) : std::nullopt;
        // An unknown value is refused only if the PPD has the option. Without it there is nothing
        // to mark, and the value is stored as given.
        if (value && !choice && findOptionExactly(ppd_.get(), option))
            return std::string(name) + " is one of: " + std::string(mapping->choices[0].first) +
                   ", " + std::string(mapping->choices[1].first) +
                   (mapping->choices[2].first.empty()
                        ? std::string()
                        : ", " + std::string(mapping->choices[2].first));
    }
    ppd_option_t* found = findOptionExactly(ppd_.get(), option);
    // Clearing has no choice to check and goes straight on. For sides=two-sided-long-edge the
    // checks run on Duplex and DuplexNoTumble, though the setting is stored under "sides".
    if (found && choice) {
        if (!findChoiceExactly(found, *choice))
            return std::string(option) + " has no choice \"" + std::string(*choice) + "\"";
        if (auto conflict = refuseConflicts(option, *choice)) return *conflict;
    }
    settings_.setValue(name, value);
    // A full marking is needed because a cleared setting must fall back to a job attribute or the
    // PPD's default.
    markPPD();
    return std::nullopt;
}

std::string DialogHost::jobOptions() {
    return flattenJobOptions(settings_, ppd_.get());
}

} // namespace orv
