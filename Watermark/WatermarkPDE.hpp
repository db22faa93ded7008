#pragma once

#include "AngleChoices.hpp"
#include "PDEPanel.hpp"
#include "PopUpButton.hpp"
#include "Stepper.hpp"
#include "TextField.hpp"

#include <string>
#include <vector>

namespace orv {

// The watermark panel. Every watermark property is one of nine PPD options;
// the panel fills its menus from them, hands the chosen choices to the host
// on save, and writes one setting of its own, "OxWatermarkState", which turns
// the filter's watermark procedures on.
class WatermarkPDE : public PDEPanel {
  public:
    WatermarkPDE(PDEPluginCallback& callback, const Bundle& bundle);

    // Fills the menus from the PPD and selects the defaults (WatermarkPDE_menus.cpp).
    void awakeFromNib() override;
    // Frame (WatermarkPDE.cpp).
    void willShow() override;
    SummaryInfo summaryInfo() override;
    // Settings (WatermarkPDE_settings.cpp).
    bool restoreValuesAndReturnError() override;
    // Hands the nine choices to the host in a fixed order and stops at the
    // first one it refuses: that one is named in an alert and the save is
    // refused, so the job never prints with a half-applied watermark. A free
    // text ("OxWatermarkCustomText") the printer's fonts cannot draw is
    // refused the same way, before anything is written.
    bool saveValuesAndReturnError() override;

  protected:
    void panelViewDidLoad() override { initializeUI(); }

  private:
    // The choice keyword behind each item of one menu, in menu order (items
    // whose text or keyword does not decode are left out of both).
    struct MenuChoices {
        std::vector<std::string> keywords;
        int defaultItem = -1; // the item of the PPD's default choice
        int indexOf(const std::string& keyword) const;
        const std::string* keywordAt(int item) const;
    };

    // ---- Frame and actions (WatermarkPDE.cpp) ----
    void initializeUI();
    void changeEnableState(Control& sender);
    void changeRepeatState(Control& sender);
    void changeTransparentState(Control& sender);
    void changeAngle(Control& sender);
    void changeAngleText(Control& sender);

    // ---- Restore and save of the settings (WatermarkPDE_settings.cpp) ----
    void restoreWatermark();
    // Kept by design: a stored choice the PPD does not offer shows the PPD's default.
    void restoreMenu(PopUpButton& menu, const MenuChoices& choices, const char* option);
    // The watermark off: the state key says so, and "WmFlag" goes to "None".
    void saveWatermarkOff();
    // A free text the printer's fonts cannot draw: alerts and answers true.
    bool refuseUndrawableText();
    // Kept by design: the nine choices go to the host in a fixed order, and
    // the first one refused stops the save (alertRefusedChoice names it).
    bool handAllChoicesOrNone();
    void alertRefusedChoice(const std::string& option, const std::string& choice);
    // The keyword of the menu's selected item ("" when nothing is selected).
    static std::string selectedKeyword(const PopUpButton& menu, const MenuChoices& choices);

    // ---- Control rules (WatermarkPDE_rules.cpp) ----
    void updateUI();
    void showWatermarkOn();
    void showWatermarkOff();
    // Kept by design: a repeated watermark shows the no-angle angle, greyed.
    void repeatedWatermarkHasNoAngle();
    // Kept by design: a transparent watermark has an intensity and the first type only.
    void transparentWatermarkTakesTheFirstType();
    // The angle nearest to 0 that the PPD offers (0 without angles).
    int noAngle() const;
    void showColorItems(bool usable);
    // Colours only for a colour device printing in colour (the print
    // settings' "ColorModel" as it stands now); otherwise the last colour.
    void applyColourRule();
    void showAngle(int degrees, bool editable);
    bool isTransparentItem(int item) const;

    // ---- Menus (WatermarkPDE_menus.cpp) ----
    MenuChoices fillMenu(PopUpButton& menu, const char* option, bool reversed);
    void fillColorMenu(const PPDView& ppd);
    void fillAngleStepper(const PPDView& ppd);
    void fillTransparencyMenu(const PPDView& ppd);
    // Kept by design: the watermark is offered only when all nine options
    // are in the PPD, each with a usable choice.
    bool everyOptionUsable(const PPDView& ppd) const;
    // Selects `item`, or the last item when the menu is shorter.
    static void selectItemOrLast(PopUpButton& menu, int item);

    Outlet<CheckBox> WatermarkCheckBox{*this, "WatermarkCheckBox"};
    Outlet<TextField> WmUnavailableNote{*this, "WmUnavailableNote"};
    Outlet<PopUpButton> WmTextPopUp{*this, "WmTextPopUp"};
    Outlet<PopUpButton> WmFontPopUp{*this, "WmFontPopUp"};
    Outlet<PopUpButton> WmColorPopUp{*this, "WmColorPopUp"};
    Outlet<PopUpButton> WmTypePopUp{*this, "WmTypePopUp"};
    Outlet<Stepper> WmAnglePopUp{*this, "WmAnglePopUp"};
    Outlet<TextField> WmAngleText{*this, "WmAngleText"};
    Outlet<PopUpButton> WmSizePopUp{*this, "WmSizePopUp"};
    Outlet<PopUpButton> WmTransparentPopUp{*this, "WmTransparentPopUp"};
    Outlet<PopUpButton> WmIntensityPopUp{*this, "WmIntensityPopUp"};
    Outlet<CheckBox> WatermarkRepeat{*this, "WatermarkRepeat"};

    int watermarkEnableState = 0;
    int watermarkRepeatState = 0;
    int watermarkTransparentState = 0;
    bool restoreFlag = false;
    bool colorFlag = false;
    bool colorFlag2 = true;
    int wmColorCount = -1;

    // Whether the PPD offers all nine options, each with a usable choice.
    bool watermarkAvailable = false;
    MenuChoices textChoices, fontChoices, colorChoices, typeChoices, sizeChoices,
        transparentChoices, intensityChoices;
    AngleChoices angleChoices;
    int defaultAngle = 0;
    // The angle the stepper and the text last showed.
    int shownAngle = 0;
    // The keyword of the PPD's first "WmTransparent" choice: the solid one.
    std::string solidKeyword;
};

} // namespace orv
