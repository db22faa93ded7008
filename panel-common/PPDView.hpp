#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// libcups's parsed PPD; only PPDView.cpp (and the PPD files of panel-common)
// look inside it.
struct ppd_file_s;

namespace orv {

// One choice of a PPD option, copied out of libcups.
struct PPDChoice {
    std::string keyword;             // the bytes of the PPD
    bool keywordDecodes = false;     // whether the keyword is text in the PPD's encoding
    std::optional<std::string> text; // the decoded choice text; none when it does not decode
    int position = 0;                // the choice's place in its option
    bool marked = false;

    // The keyword when it decodes (what the panels show or hand back), else none.
    std::optional<std::string> decodedKeyword() const {
        return keywordDecodes ? std::optional<std::string>(keyword) : std::nullopt;
    }
};

// One option with its choices in PPD order.
struct PPDOption {
    std::string keyword;
    std::optional<std::string> text; // decoded, as PPDChoice::text
    std::string defaultChoice;
    std::vector<PPDChoice> choices;

    // The choice with exactly this keyword, or none.
    const PPDChoice* choice(std::string_view keyword) const;
    // The first marked choice, or none.
    const PPDChoice* markedChoice() const;
};

// One UIConstraints line; an empty choice stands for any choice of its option.
struct PPDConstraint {
    std::string option1, choice1, option2, choice2;
};

// What the panels and the host read of a parsed PPD, and the marks the host
// sets, without libcups's structures. A view borrows the PPD (the host's) and
// answers copies; a view of none answers nothing. Keywords are looked up
// exactly unless a call says otherwise. Texts decode as decodePPDText says.
class PPDView {
  public:
    PPDView() = default;
    // Implicit: wherever libcups hands out its PPD, a view of it may stand.
    PPDView(ppd_file_s* ppd) : ppd_(ppd) {} // NOLINT(google-explicit-constructor)

    explicit operator bool() const { return ppd_ != nullptr; }
    ppd_file_s* file() const { return ppd_; }

    std::optional<PPDOption> option(std::string_view keyword) const;
    bool hasOption(std::string_view keyword) const;
    // Every option, group by group, a group's own options before its subgroups'
    // (libcups itself builds no subgroups).
    std::vector<PPDOption> options() const;
    std::vector<PPDConstraint> constraints() const;
    // The manufacturer text ("" without one).
    std::string manufacturer() const;
    // The value of the first attribute of that name, found as libcups finds it.
    std::optional<std::string> attributeValue(std::string_view name) const;
    // The marked choice's keyword, with libcups's look-up (not case-sensitive).
    std::optional<std::string> markedChoiceOf(std::string_view option) const;

    // The host's marks: the PPD's defaults, and one choice (both keywords exact
    // as the PPD spells them).
    void markDefaults() const;
    void mark(std::string_view option, std::string_view choice) const;

  private:
    ppd_file_s* ppd_ = nullptr;
};

} // namespace orv
