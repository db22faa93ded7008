// The job accounting panel: the control rules and the PPD option the panel selects.
#include "JobAccountingKeys.hpp"
#include "JobAccountingPDE.hpp"

namespace orv {

void JobAccountingPDE::updateUI() {
    if (!initialized && accountIDTextField) initializeUI();
    bool on = jobAccountEnableState == 1;
    jobAccountingCheckBox->setState(on ? 1 : 0);
    accountIDTextField->setEnabled(on);
    accountIDTextField->setStringValue(on ? accountIDValue : std::string());
    if (on) populateDataSource();
    chooseButton->setEnabled(on && accountList->count() > 0);
}

void JobAccountingPDE::setGlobalFeatureAndOptionName() {
    PPDView ppd = hostPPD();
    if (!ppd) return;
    auto option = ppd.option(kOxManagment);
    if (!option) option = ppd.option(kOXManagement);
    if (!option) {
        glJobAccountingOptionName = std::string(kOxManagment);
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault1);
        return;
    }
    glJobAccountingOptionName = option->keyword;
    if (option->choice(kNonDefault1))
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault1);
    else if (option->choice(kNonDefault2))
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault2);
    else
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault1);
}

} // namespace orv
