#pragma once

#include "PDEPluginCallback.hpp"
#include "PPDFile.hpp"
#include "PrintSettings.hpp"
#include "Window.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The host's side of the print dialog: the print settings, the parsed PPD
// (real libcups) marked as a dialog marks it, and the dialog window that the
// panels' views are shown in.
//
// Marking, in this order: the PPD's defaults (where a queue's defaults set
// with `lpadmin -o` live); then the job attributes of CUPS that stand for a
// PPD option, where the PPD has the choice: "sides" (one-sided → None,
// two-sided-long-edge → DuplexNoTumble, two-sided-short-edge → DuplexTumble)
// for "Duplex", "outputorder" (normal → Normal, reverse → Reverse) for
// "OutputOrder"; then every setting that names a PPD option and one of its
// choices exactly.
//
// Derived values that the panels read where the settings lack the key (see
// PrintSettings):
//   "Duplex", "ColorModel", "OutputOrder" — the marked choice of that PPD
//       option; "OutputOrder" is "Reverse" from outputorder=reverse also when
//       the PPD has no such option;
//   kPMLayoutNUpKey — "1" when "number-up", or the layout's rows × columns
//       (kPMLayoutRowsKey × kPMLayoutColumnsKey), is above 1, else "0".
class DialogHost : public PDEPluginCallback {
  public:
    static constexpr std::string_view kPMLayoutRowsKey =
        "com.apple.print.PrintSettings.PMLayoutRows";
    static constexpr std::string_view kPMLayoutColumnsKey =
        "com.apple.print.PrintSettings.PMLayoutColumns";

    DialogHost();
    ~DialogHost() override;

    // Opens the PPD and marks it. Answers an error text.
    std::optional<std::string> openPPD(const std::string& path);
    // Marks the PPD again from the current settings (after the settings were replaced).
    void markPPD();
    // Settings that name a PPD option with a choice it lacks (left unmarked).
    const std::vector<std::string>& markingWarnings() const { return warnings_; }

    PrintSettings& printSettings() override { return settings_; }
    ppd_file_t* ppdFile() override { return ppd_.get(); }
    // Refuses an option or choice the PPD lacks (keywords compared exactly)
    // and a choice that conflicts with the current marks under the PPD's
    // constraints (the marks stay as they were; refusals() says why).
    // Otherwise marks the choice and stores it under the option keyword.
    bool willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                              std::string_view choice) override;
    void panelViewDidResize() override { ++resizeCount_; }
    int panelViewResizeCount() const { return resizeCount_; }

    // The marked choices that forbid `choice` of `option` under the PPD's
    // constraints, as "Option=Choice", in constraint order without repeats. A
    // constraint's empty choice stands for any choice but "None", "Off" and "False".
    std::vector<std::string> conflictsOfChoice(std::string_view option,
                                               std::string_view choice) const;
    // One line per refused PPD choice: "MediaType=Transparency conflicts with
    // Duplex=DuplexNoTumble".
    const std::vector<std::string>& refusals() const { return refusals_; }

    // What the user does in the dialog's other panes: sets (or, with no
    // value, clears) a print setting or a PPD option while the panels are
    // open. A PPD option, or a job attribute that stands for one, must name
    // one of its choices that the current marks allow. Answers an error text.
    std::optional<std::string> changeSetting(std::string_view name,
                                             std::optional<std::string_view> value);

    Window& dialogWindow() { return window_; }
    std::string jobOptions();

  private:
    PrintSettings::Dictionary derivedValues(const PrintSettings& settings) const;
    std::optional<std::string> refuseConflicts(std::string_view option, std::string_view choice);

    // Declared first so that it outlives the views shown in it.
    Window window_;
    PrintSettings settings_;
    PPDFile ppd_;
    std::vector<std::string> warnings_;
    std::vector<std::string> refusals_;
    int resizeCount_ = 0;
};

} // namespace orv
