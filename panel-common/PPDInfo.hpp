#pragma once

#include "PPDView.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The PPD option and constraint model: may option X be changed to choice Y
// now, given the PPD's constraints and the choices marked at the last reload?
// Built from a parsed PPD that it only reads during the load calls; it keeps
// no reference to it and never marks anything itself. Keywords are compared
// exactly.
class PPDInfo {
  public:
    using ChoiceSet = std::set<std::string, std::less<>>;
    using Option2Table = std::map<std::string, ChoiceSet, std::less<>>;
    using Choice1Table = std::map<std::string, Option2Table, std::less<>>;
    using ConstraintsTable = std::map<std::string, Choice1Table, std::less<>>;
    using OptionsTable = std::map<std::string, std::vector<std::string>, std::less<>>;

    // The empty model (`init`).
    PPDInfo() = default;

    void loadPPDFile(const PPDView& ppd);
    void loadAllOptionsAndChoices(const PPDView& ppd);
    void reloadMarkedChoices(const PPDView& ppd);

    // Rebuilds the constraints from the PPD, keeping only those that name an
    // option of `options` on either side (all of them for none or an empty list).
    void loadConstraintsFor(const std::vector<std::string>* options, const PPDView& ppd);
    void loadAllConstraintsFromPPD(const PPDView& ppd) { loadConstraintsFor(nullptr, ppd); }
    void loadConstraintsOnlyFor(const std::vector<std::string>& options, const PPDView& ppd) {
        loadConstraintsFor(&options, ppd);
    }
    // Records one direction of one constraint; an empty choice stands for
    // every constrainable choice of its option.
    void addConstraintsForOption1WithChoice1AgainstOption2WithChoice2(std::string_view option1,
                                                                      std::string_view choice1,
                                                                      std::string_view option2,
                                                                      std::string_view choice2);

    // The option's choices without the first "None" and the first "False".
    std::vector<std::string> getAllConstrainableChoicesFromOption(std::string_view option) const;
    bool willAllowChangeOfOptionToChoice(std::string_view option, std::string_view choice) const;
    std::optional<std::string> currentMarkedChoiceForOption(std::string_view option) const;
    const std::vector<std::string>* allChoicesForOption(std::string_view option) const;
    // True unless the manufacturer text contains "Orvanta" (case-sensitive).
    bool isOEMPPD() const;

    const std::string& manufacturer() const { return manufacturer_; }
    const ConstraintsTable& constraintsDict() const { return constraintsDict_; }
    const std::map<std::string, std::string, std::less<>>& markedChoicesDict() const {
        return markedChoicesDict_;
    }
    const OptionsTable& allOptionsAndChoicesDict() const { return allOptionsAndChoicesDict_; }

  private:
    // A PPD without a manufacturer entry leaves the text empty, which counts as not ours.
    std::string manufacturer_;
    ConstraintsTable constraintsDict_;
    std::map<std::string, std::string, std::less<>> markedChoicesDict_;
    OptionsTable allOptionsAndChoicesDict_;
};

} // namespace orv
