#pragma once

#include "JobOptionKeys.hpp"
#include "PDEPanel.hpp"
#include "PPDInfo.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "TabView.hpp"
#include "TextField.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// The publishing panel: cover mode (front, or front and back covers from a
// cover media, printed on the sides the user ticks) and page insert (sheets
// of an insert media in front of listed pages). It keeps its state in the
// print settings under the "Ox..." keys the filter reads, and selects the
// "CoverMediaType" and "PageMediaType" PPD choices through the host.
class PublishingPDE : public PDEPanel {
  public:
    PublishingPDE(PDEPluginCallback& callback, const Bundle& bundle);
    ~PublishingPDE() override;

    // Frame (PublishingPDE.cpp).
    void awakeFromNib() override;
    void willShow() override;
    SummaryInfo summaryInfo() override;
    // Settings (PublishingPDE_settings.cpp).
    bool restoreValuesAndReturnError() override;
    // False when the page list is rejected (after its alert).
    bool saveValuesAndReturnError() override;

  protected:
    void panelViewDidLoad() override { initializeUI(); }

  private:
    // Which features this PPD can carry, and the one-line note that says why not.
    struct Availability {
        bool coverMode = false;
        bool pageInsert = false;
        std::string noteKey; // empty when both are available
    };
    // The items of a media menu, each with the position of the PPD choice it
    // stands for: a choice text that does not decode is left out of the menu
    // without shifting the later items onto other choices.
    struct MediaMenu {
        std::string_view optionKeyword;
        std::vector<int> choicePositions;
    };

    // What a page list does to the save.
    enum class PageListOutcome {
        saved,
        // Kept by design: an empty list, or one that does not start with a
        // digit, is named in an alert and refuses the save, yet the page
        // insert settings are still written.
        alertedSettingsKept,
        refused, // a list the parser rejects: nothing more is written
    };

    // ---- Frame and actions (PublishingPDE.cpp) ----
    void initializeUI();
    void changeCmEnableState(Control& sender);
    void changePiEnableState(Control& sender);
    void coverChoiceClicked(Control& sender);
    void radioButtonF();
    void radioButtonFnB();
    void tabViewDidSelectTabViewItem(Control& sender);
    void removeExtraTab();
    // Selects the matrix cell of covermodeRadioButtonState (none for 0).
    void showCoverChoice();
    void disableAndUntick(std::initializer_list<CheckBox*> boxes);
    void alert(std::string_view titleKey, std::string_view messageKey);

    // ---- Restore and save of the settings (PublishingPDE_settings.cpp) ----
    void restoreCoverMode();
    void restorePageInsert();
    // Kept by design: the stored list is shown even while page insert is off.
    void showStoredPageList();
    void saveCoverMode();
    // False when the page list refuses the save.
    bool savePageInsert();
    PageListOutcome savePageList();
    void showPageListError(int result, bool twoSided);
    // Reads the controls into the fields (not without the layout).
    void updateSettings();
    // The stored integer under a key, when the key is present.
    std::optional<int> storedInteger(std::string_view key);

    // ---- Control and constraint rules (PublishingPDE_rules.cpp) ----
    void updateUI();
    void updateConstraints();
    Availability availability();
    bool isTwoSided();
    // N-up or reverse order: neither feature can be laid out.
    bool featuresBlocked();
    void clearBlockedFeatures();
    // A feature the PPD cannot carry is off.
    void dropUnavailableFeatures(const Availability& available);
    // The view's rules again at save, where another pane may have changed things.
    void keepFeatureRulesAtSave();
    void showCoverModeOn(bool twoSided);
    void showCoverModeOff();
    void showPageInsertOn(bool twoSided);
    void showPageInsertOff();
    // Kept by design: in updateUI a stored media index (beside a stored
    // cover value) wins over the menu's own selection.
    void storedCoverMediaWins();
    // Kept by design: in updateUI the stored page insert sides and media
    // index win over the controls.
    void storedInsertChoicesWin(bool twoSided);
    // With a feature on and two-sided printing that only the PPD's marked
    // default asks for, selects that choice so the option list carries it.
    void keepTwoSidedWithTheJob();
    // One-sided printing: the second sides of the covers and inserted sheets
    // are dropped from the fields and unticked in the view.
    void keepToOneSide();
    // A media item whose paper source the marked choices forbid (a restored
    // index, a tray made unavailable in another pane) is not kept selected:
    // the menu falls back to its first item, which the host takes, rather
    // than showing and saving a choice the host then drops.
    void keepMediaAllowed();

    // ---- Menus (PublishingPDE_menus.cpp) ----
    void fillMediaMenu(PopUpButton& popUp, MediaMenu& menu);
    // The decoded keyword of the PPD choice that a menu item stands for.
    std::optional<std::string> choiceKeywordForItem(const MediaMenu& menu, int item);
    std::optional<std::string> choiceKeywordAt(std::string_view optionKeyword, int position);

    // Cover mode.
    int covermodeEnableState = 0;
    int covermodeValue = 0;
    int covermodeRadioButtonState = 0;
    int cmIndex = 0;
    // Page insert.
    int pageinsertEnableState = 0;
    int pageinsertValue = 0;
    std::string pageNumValue;
    int piIndex = 0;
    // Never offered by this panel; kept at 0.
    int transparencyinterleavingEnableState = 0;
    std::string indexTempString;
    bool restoreFlag = false;

    std::unique_ptr<PPDInfo> ppdInfo;
    MediaMenu coverMenu{ppdOption::coverMedia, {}};
    MediaMenu insertMenu{ppdOption::insertMedia, {}};

    Outlet<TabView> tabView{*this, "tabView"};
    Outlet<TextField> PpdNote{*this, "PpdNote"};
    Outlet<CheckBox> CmCheckBox{*this, "CmCheckBox"};
    Outlet<RadioMatrix> CmFrontandBackMatrix{*this, "CmFrontandBackMatrix"};
    Outlet<PopUpButton> CmMediaType{*this, "CmMediaType"};
    Outlet<CheckBox> CmFrontOutside{*this, "CmFrontOutside"};
    Outlet<CheckBox> CmFrontInside{*this, "CmFrontInside"};
    Outlet<CheckBox> CmBackOutside{*this, "CmBackOutside"};
    Outlet<CheckBox> CmBackInside{*this, "CmBackInside"};
    Outlet<CheckBox> PiCheckBox{*this, "PiCheckBox"};
    Outlet<TextField> PiPageNum{*this, "PiPageNum"};
    Outlet<PopUpButton> PiMediaType{*this, "PiMediaType"};
    Outlet<CheckBox> PiPrintOnFront{*this, "PiPrintOnFront"};
    Outlet<CheckBox> PiPrintOnBack{*this, "PiPrintOnBack"};
};

} // namespace orv
