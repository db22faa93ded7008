/*
 * Keeps a process-wide log of alerts and passes each new one to the installed presenter. Both
 * alert functions build a record that differs only in style; show logs it first, then answers the
 * presenter's code, or kAlertDefaultReturn without one. The log grows until clearShownAlerts
 * empties it.
 */
#include "Alert.hpp"

namespace orv {

namespace {

std::vector<AlertRecord> gShown;
// Not owned: a presenter must outlive its installation.
AlertPresenter* gPresenter = nullptr;

int show(AlertRecord alert) {
    gShown.push_back(alert);
    return gPresenter ? gPresenter->present(gShown.back()) : kAlertDefaultReturn;
}

} // namespace

const std::vector<AlertRecord>& shownAlerts() {
    return gShown;
}
void clearShownAlerts() {
    gShown.clear();
}
void setAlertPresenter(AlertPresenter* presenter) {
    gPresenter = presenter;
}

int NSRunAlertPanel(std::string_view title, std::string_view message, std::string_view button) {
    return show({AlertRecord::Style::Warning, std::string(title), std::string(message),
                 std::string(button)});
}

int NSRunInformationalAlertPanel(std::string_view title, std::string_view message,
                                 std::string_view button) {
    return show({AlertRecord::Style::Informational, std::string(title), std::string(message),
                 std::string(button)});
}

} // namespace orv
