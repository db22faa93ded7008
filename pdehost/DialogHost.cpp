/*
 * Keeps the print settings and the marks of the open PPD in step and refuses choices that the
 * PPD's constraints forbid. Changes from a panel come through
 * willChangePPDOptionKeyValuePpdChoice, which marks one choice and stores it; changes from
 * elsewhere in the dialog come through changeSetting, which stores the value and rebuilds the
 * marks with markPPD. Both check for conflicts against the marks as they stand before they touch
 * marks or settings. The settings in turn get values derived from those marks through the callback
 * set in the constructor.
 */
#include "DialogHost.hpp"

#include "DecimalText.hpp"
#include "JobOptions.hpp"
#include "PPDView.hpp"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// A job attribute of CUPS that stands for a PPD option, and its values' choices.
struct AttributeMapping {
    std::string_view attribute;
    std::string_view option;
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

std::optional<std::string_view> mappedChoice(const AttributeMapping& mapping,
                                             std::string_view value) {
    // Without the empty test, an empty outputorder value would match the filler pair and give an
    // empty choice.
    for (const auto& [from, to] : mapping.choices)
        if (!from.empty() && from == value) return to;
    return std::nullopt;
}

// The PPD options whose marked choice the panels read as a print setting.
constexpr std::string_view kDerivedFromMarks[] = {"Duplex", "ColorModel", "OutputOrder"};

// "2" → 2; anything that is not a whole positive number → 1.
std::int64_t countOf(const std::optional<std::string>& text) {
    auto value = text ? wholeDecimalNumber(*text) : std::nullopt;
    // Counts stay below 10^9, so rows × columns stays below 10^18 and fits in 64 bits.
    return value && *value > 0 && *value < 1'000'000'000 ? *value : 1;
}

// How CUPS reads a constraint's choice: empty stands for any choice but the
// ones that mean "off".
bool constraintChoiceMatches(std::string_view constrained, std::string_view choice) {
    if (!constrained.empty()) return choice == constrained;
    return choice != "None" && choice != "Off" && choice != "False";
}

} // namespace

DialogHost::DialogHost() {
    window_.setTitle("Print");
    // The lambda holds this, which stays valid because the class can be neither copied nor moved:
    // ppd_ is a unique_ptr and the declared destructor rules out an implicit move.
    settings_.setDerivedValues(
        [this](const PrintSettings& settings) { return derivedValues(settings); });
}

DialogHost::~DialogHost() = default;

ErrorText DialogHost::openPPD(const std::string& path) {
    std::string error;
    PPDFile ppd = openPPDFile(path, error);
    // On failure the PPD opened before stays in place with its marks. On success that one is
    // closed at the move, so pointers taken from ppdFile() earlier end there.
    if (!ppd) return error;
    ppd_ = std::move(ppd);
    markPPD();
    return std::nullopt;
}

void DialogHost::markPPD() {
    warnings_.clear();
    if (!ppd_) return;
    PPDView ppd(ppd_.get());
    // Later marks override earlier ones: with sides=two-sided-long-edge and Duplex=None, Duplex
    // first becomes DuplexNoTumble and ends as None. Starting from the defaults also lets a
    // cleared setting fall back.
    ppd.markDefaults();
    for (const auto& mapping : kAttributeMappings) {
        auto value = settings_.value(mapping.attribute);
        auto choice = value ? mappedChoice(mapping, *value) : std::nullopt;
        auto option = ppd.option(mapping.option);
        if (choice && option && option->choice(*choice)) ppd.mark(option->keyword, *choice);
    }
    for (const auto& [name, value] : settings_.dictionary()) {
        auto option = ppd.option(name);
        if (!option) continue;
        if (const PPDChoice* choice = option->choice(value))
            ppd.mark(option->keyword, choice->keyword);
        else
            warnings_.push_back(name + "=" + value + " is not a choice of the PPD; left unmarked");
    }
}

PrintSettings::Dictionary DialogHost::derivedValues(const PrintSettings& settings) const {
    PrintSettings::Dictionary derived;
    // Set before the marks are read, so a marked OutputOrder choice overrides it.
    if (settings.value("outputorder") == "reverse") derived["OutputOrder"] = "Reverse";
    for (std::string_view option : kDerivedFromMarks) {
        if (auto found = PPDView(ppd_.get()).option(option))
            for (const PPDChoice& choice : found->choices)
                if (choice.marked) derived[std::string(option)] = choice.keyword;
    }
    std::int64_t rows = countOf(settings.value(kPMLayoutRowsKey));
    std::int64_t columns = countOf(settings.value(kPMLayoutColumnsKey));
    // Rows 2 and columns 1 give 2, so the value is "1"; with none of the three keys set, each
    // count is 1 and the value is "0".
    bool nUp = countOf(settings.value("number-up")) > 1 || rows * columns > 1;
    derived[std::string(kPMLayoutNUpKey)] = nUp ? "1" : "0";
    return derived;
}

std::vector<std::string> DialogHost::conflictsOfChoice(std::string_view option,
                                                       std::string_view choice) const {
    std::vector<std::string> conflicts;
    PPDView ppd(ppd_.get());
    if (!ppd) return conflicts;
    // Each constraint forbids its two sides together; the proposed choice
    // stands on one side, the other side's option must be marked to match.
    auto check = [&](const std::string& ownOption, const std::string& ownChoice,
                     const std::string& otherOption, const std::string& otherChoice) {
        // For MediaType Transparency against Duplex with an empty choice, proposing Transparency
        // while DuplexNoTumble is marked yields "Duplex=DuplexNoTumble"; a marked None yields
        // nothing.
        if (option != ownOption || !constraintChoiceMatches(ownChoice, choice)) return;
        if (option == otherOption) return;
        auto other = ppd.option(otherOption);
        if (!other) return;
        for (const PPDChoice& marked : other->choices) {
            if (!marked.marked || !constraintChoiceMatches(otherChoice, marked.keyword)) continue;
            std::string text = other->keyword + "=" + marked.keyword;
            // A PPD may state the same pair in both orders, and check runs both ways, so the same
            // text can turn up more than once.
            if (std::find(conflicts.begin(), conflicts.end(), text) == conflicts.end())
                conflicts.push_back(std::move(text));
        }
    };
    for (const PPDConstraint& c : ppd.constraints()) {
        check(c.option1, c.choice1, c.option2, c.choice2);
        check(c.option2, c.choice2, c.option1, c.choice1);
    }
    return conflicts;
}

// No text means the change may go ahead; a conflict is both returned and kept in refusals_.
ErrorText DialogHost::refuseConflicts(std::string_view option, std::string_view choice) {
    auto conflicts = conflictsOfChoice(option, choice);
    if (conflicts.empty()) return std::nullopt;
    std::string text = std::string(option) + "=" + std::string(choice) + " conflicts with ";
    for (std::size_t i = 0; i < conflicts.size(); ++i)
        text += (i ? ", " : "") + conflicts[i];
    refusals_.push_back(text);
    return text;
}

bool DialogHost::willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                                      std::string_view choice) {
    PPDView ppd(ppd_.get());
    auto found = ppd.option(option);
    const PPDChoice* chosen = found ? found->choice(choice) : nullptr;
    if (!chosen) return false;
    if (refuseConflicts(found->keyword, chosen->keyword)) return false;
    ppd.mark(found->keyword, chosen->keyword);
    // Storing it under the option keyword lets the next markPPD restore the mark after it resets
    // to the defaults.
    settings_.setValue(found->keyword, std::string_view(chosen->keyword));
    return true;
}

ErrorText DialogHost::changeSetting(std::string_view name, std::optional<std::string_view> value) {
    // The PPD option the change marks, and its choice.
    std::string_view option = name;
    std::optional<std::string_view> choice = value;
    if (const AttributeMapping* mapping = mappingOf(name)) {
        // From here the checks use the PPD's terms: sides=two-sided-long-edge is tested as
        // Duplex=DuplexNoTumble.
        option = mapping->option;
        choice = value ? mappedChoice(*mapping, *value) : std::nullopt;
        if (value && !choice && PPDView(ppd_.get()).hasOption(option))
            return std::string(name) + " is one of: " + std::string(mapping->choices[0].first) +
                   ", " + std::string(mapping->choices[1].first) +
                   (mapping->choices[2].first.empty()
                        ? std::string()
                        : ", " + std::string(mapping->choices[2].first));
    }
    auto found = PPDView(ppd_.get()).option(option);
    // Clearing a value, or setting a name that stands for no option of the PPD, skips both tests.
    if (found && choice) {
        if (!found->choice(*choice))
            return std::string(option) + " has no choice \"" + std::string(*choice) + "\"";
        if (auto conflict = refuseConflicts(option, *choice)) return *conflict;
    }
    // The value is kept under the given name, and markPPD works out the marks afresh, since
    // clearing a setting can bring back a default.
    settings_.setValue(name, value);
    markPPD();
    return std::nullopt;
}

std::string DialogHost::jobOptions() {
    return flattenJobOptions(settings_, ppd_.get());
}

} // namespace orv
