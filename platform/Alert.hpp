#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A modal alert as a panel shows it: title, message, one button.
struct AlertRecord {
    enum class Style { Warning, Informational };
    Style style = Style::Warning;
    std::string title;
    std::string message;
    std::string button;
    bool operator==(const AlertRecord&) const = default;
};

// Shows alerts for the host. The default presenter only records them, which
// is what a host without a screen and a test both need.
class AlertPresenter {
  public:
    virtual ~AlertPresenter() = default;
    // Answers the pressed button's return code.
    virtual int present(const AlertRecord& alert) = 0;
};

inline constexpr int kAlertDefaultReturn = 1;

// Every alert shown since the last clear, in order (whatever presenter is installed).
const std::vector<AlertRecord>& shownAlerts();
void clearShownAlerts();
// None restores the recording default.
void setAlertPresenter(AlertPresenter* presenter);

int NSRunAlertPanel(std::string_view title, std::string_view message, std::string_view button);
int NSRunInformationalAlertPanel(std::string_view title, std::string_view message,
                                 std::string_view button);

} // namespace orv
