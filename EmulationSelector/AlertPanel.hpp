#pragma once

#include <string_view>

namespace orv {

// Where the tool shows its outcome: an informational alert for success, an
// alert for failure. Each has a title, a message (maybe empty) and one button.
class AlertPanel {
  public:
    virtual ~AlertPanel() = default;
    virtual void runInformationalAlertPanel(std::string_view title, std::string_view message,
                                            std::string_view button) = 0;
    virtual void runAlertPanel(std::string_view title, std::string_view message,
                               std::string_view button) = 0;
};

} // namespace orv
