#pragma once

#include "LayoutOwner.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <optional>
#include <string>

namespace orv {

class Bundle;
class JobSettingsPDE;

// The print-time prompt for the custom box: asks for box number and password
// as the last step before the job goes out. OK takes them into the panel when
// the box number is valid; Cancel leaves the panel as it was.
class CustomBoxPrompt : public LayoutOwner {
  public:
    CustomBoxPrompt();

    // The panel these dialogs belong to (not owned); set when "PromptWindows" is loaded.
    void setMainPDE(JobSettingsPDE* panel) { mainPDE = panel; }
    // Once: takes the panel's bundle and gives both fields their formatters.
    void initializeUI();
    // Valid when the box number is not empty and its value is above 0.
    bool customBoxNumberIsValid(bool showAlert);
    // The fields show the values (none shows empty); then initializeUI.
    virtual void setBoxNumberAndPassword(const std::optional<std::string>& number,
                                         const std::optional<std::string>& password);
    // The dialog's window (the one its fields are in), or none before loading.
    Window* window() const { return boxNumberTextField ? boxNumberTextField->window() : nullptr; }

  protected:
    virtual void okAction(Control& sender);
    void cancelAction(Control& sender);
    // Takes the window off screen and ends the panel's modal run with the button's tag.
    void closeWithSender(Control& sender);

    const Bundle* pluginBundle = nullptr;
    JobSettingsPDE* mainPDE = nullptr;
    bool initialized = false;
    Outlet<TextField> boxNumberTextField{*this, "boxNumberTextField"};
    Outlet<TextField> passwordSecureTextField{*this, "passwordSecureTextField"};
    Outlet<Button> okButton{*this, "okButton"};
    Outlet<Button> cancelButton{*this, "cancelButton"};
};

} // namespace orv
