/*
 * Loads an account window, listens for its update notifications and redraws through updateUI when
 * a flag asks for it. A new model only sets the flag, so several changes between two updates cost
 * one redraw. A Cancel click hides the window and ends the modal run with the button's tag.
 */
#include "OrWindowController.hpp"

#include "Application.hpp"
#include "Bundle.hpp"
#include "NotificationCenter.hpp"

namespace orv {

OrWindowController::OrWindowController(JobAccountingPDE& pde) : mainPDE(pde) {
    registerAction("cancelAction", &OrWindowController::cancelAction);
}

OrWindowController::~OrWindowController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void OrWindowController::loadWindow(const Bundle& bundle, std::string_view layoutName) {
    if (!loadNibNamed(bundle, layoutName) || !window_)
        throw LayoutError("no window layout \"" + std::string(layoutName) + "\"");
    NotificationCenter::defaultCenter().addObserver(this,
                                                    std::string(Window::kDidUpdateNotification),
                                                    window_.get(), [this] { windowDidUpdate(); });
}

void OrWindowController::setTableDataSource(std::shared_ptr<AccountTableDataSource> model) {
    accounts_ = std::move(model);
    needToRefreshUI = true;
}

void OrWindowController::cancelAction(Control& sender) {
    closeWithCode(sender.tag());
}

void OrWindowController::closeWithCode(int code) {
    window_->orderOut();
    stopModalWithCode(code);
}

void OrWindowController::windowDidUpdate() {
    if (!needToRefreshUI) return;
    // Cleared before the redraw, so a change that updateUI itself flags is drawn at the next
    // update instead of being lost.
    needToRefreshUI = false;
    updateUI();
}

} // namespace orv
