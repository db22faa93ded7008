/*
 * Turns each of the two actions into one setup_printer run with the matching mode, then shows a
 * success or an error alert. The run finishes before the alert appears.
 */
#include "theController.hpp"

#include "setupprinter.hpp"

namespace orv {

void theController::ZPDLAuto() {
    setMode(true, "Printer set to ZPDL Auto mode");
}

void theController::ZPDLOnly() {
    setMode(false, "Printer set to ZPDL mode");
}

void theController::setMode(bool autoMode, std::string_view successTitle) {
    if (setup_printer(usb_, autoMode))
        alerts_.runInformationalAlertPanel(successTitle, "", "Close");
    else
        alerts_.runAlertPanel("Error", "Cannot find and communicate with a Orvanta Pell printer",
                              "Close");
}

} // namespace orv
