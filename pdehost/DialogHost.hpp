#pragma once

#include "PDEPluginCallback.hpp"
#include "PrintSettings.hpp"
#include "Window.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The host's side of the print dialog: the print settings, the parsed PPD
// (real libcups) marked as a dialog marks it, and the dialog window that the
// panels' views are shown in.
class DialogHost : public PDEPluginCallback {
  public:
    DialogHost();
    ~DialogHost() override;

    // Opens the PPD and marks it: its defaults, then every setting that names
    // a PPD option and one of its choices (exactly). Answers an error text.
    std::optional<std::string> openPPD(const std::string& path);
    // Marks the PPD again from the current settings (after the settings were replaced).
    void markPPD();
    // Settings that name a PPD option with a choice it lacks (left unmarked).
    const std::vector<std::string>& markingWarnings() const { return warnings_; }

    PrintSettings& printSettings() override { return settings_; }
    ppd_file_t* ppdFile() override { return ppd_.get(); }
    // Refuses an option or choice the PPD lacks (keywords compared exactly);
    // otherwise marks the choice and stores it under the option keyword.
    bool willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                              std::string_view choice) override;
    void panelViewDidResize() override { ++resizeCount_; }
    int panelViewResizeCount() const { return resizeCount_; }

    Window& dialogWindow() { return window_; }
    std::string jobOptions();

  private:
    struct PPDCloser {
        void operator()(ppd_file_t* ppd) const;
    };
    // Declared first so that it outlives the views shown in it.
    Window window_;
    PrintSettings settings_;
    std::unique_ptr<ppd_file_t, PPDCloser> ppd_;
    std::vector<std::string> warnings_;
    int resizeCount_ = 0;
};

} // namespace orv
