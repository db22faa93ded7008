// The job settings panel: the job storage menu filled from the PPD.
#include "JobSettingsKeys.hpp"
#include "JobSettingsPDE.hpp"
#include "NSMyTextFormatter.hpp"

#include <algorithm>

namespace orv {

// Several methods call this on demand; the flag makes later calls do nothing. Without a PPD the
// menu stays empty.
void JobSettingsPDE::initializeUI() {
    if (initialized) return;
    initialized = true;
    ppdFile = hostPPD();
    if (ppdFile) {
        ppdOption = ppdFile.option(kZRCollate);
        ppdInfo = PPDInfo();
        ppdInfo.loadPPDFile(ppdFile);
        // Only constraints on the job storage option are loaded, as the panel asks about no other.
        ppdInfo.loadConstraintsOnlyFor({std::string(kZRCollate)}, ppdFile);
    }
    populateChoices();
    if (accessCodeTextField && !accessCodeTextField->formatter()) {
        auto formatter = std::make_unique<NSMyTextFormatter>();
        formatter->allowsOnlyNumericCharacters(true);
        // The formatter limits typing to digits and a maximum length; a code that is too short is
        // left to accessCodeIsValid.
        formatter->setMaximumStringLength(kAccessCodeLength);
        accessCodeTextField->setFormatter(std::move(formatter));
    }
    defaultView->setBorder(false);
    accessCodeSettingsView->setBorder(false);
    customBoxSettingsView->setBorder(false);
}

void JobSettingsPDE::populateChoices() {
    supportedChoices.clear();
    featuresPopUpButton->removeAllItems();
    featuresPopUpButton->setAutoenablesItems(false);
    for (std::string_view keyword : kFeatureMenuOrder)
        addChoiceIfSupported(keyword);
}

// Title and keyword are added together, which keeps menu positions and supportedChoices in step.
void JobSettingsPDE::addChoiceIfSupported(std::string_view keyword) {
    if (!ppdFile || !ppdOption || !ppdOption->choice(keyword)) return;
    featuresPopUpButton->addItemWithTitle(localizedString(keyword));
    supportedChoices.emplace_back(keyword);
}

// With the choices "PrnDef", "None" and "Temp", "Temp" gives 2; a keyword the PPD lacks gives no
// index.
std::optional<int> JobSettingsPDE::menuIndexOf(std::string_view keyword) const {
    auto it = std::find(supportedChoices.begin(), supportedChoices.end(), keyword);
    if (it == supportedChoices.end()) return std::nullopt;
    return static_cast<int>(it - supportedChoices.begin());
}

} // namespace orv
