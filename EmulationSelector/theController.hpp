#pragma once

#include "AlertPanel.hpp"
#include "UsbServices.hpp"

namespace orv {

// The tool's two actions. Each is one complete run over the USB printers that
// ends with one alert.
class theController {
  public:
    theController(UsbServices& usb, AlertPanel& alerts) : usb_(usb), alerts_(alerts) {}

    void ZPDLAuto();
    void ZPDLOnly();

  private:
    void setMode(bool autoMode, std::string_view successTitle);

    UsbServices& usb_;
    AlertPanel& alerts_;
};

} // namespace orv
