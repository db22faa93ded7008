/*
 * Keeps one host and the loaded panels, and carries the dialog through loading, restoring,
 * showing, saving and printing. `entries_` owns the deliverables; `shown_` and the panel pointers
 * borrow from them. Load order is also the order of restoring, saving and name lookup.
 */
#include "PrintDialog.hpp"

namespace orv {

PrintDialog::~PrintDialog() {
    // The window must not keep a field of a panel that goes as its first responder.
    host_.dialogWindow().endEditingFor();
    if (shown_ && shown_->panelView()) shown_->panelView()->setHostWindow(nullptr);
    // The plug-ins were handed `host_`, so they go while it still exists.
    entries_.clear();
}

std::optional<std::string>
PrintDialog::addDeliverable(std::string_view nameOrPath,
                            const std::vector<std::filesystem::path>& dirs) {
    std::string error;
    auto deliverable = PanelDeliverable::load(nameOrPath, dirs, error);
    if (!deliverable) return error;
    // The name is known after loading, so "Foo" and "/x/Foo.so" clash here, and the second copy is
    // released on return.
    for (const auto& entry : entries_)
        if (entry.deliverable->name() == deliverable->name())
            return deliverable->name() + " is loaded already: a deliverable is loaded once";
    const PDEPanelList* panels =
        deliverable->plugin().PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host_);
    if (!panels || panels->empty()) return deliverable->name() + ": offers no panel";
    PDEPanel* panel = panels->front().get();
    // Moving the owner does not move the plug-in, so `panel` stays valid.
    entries_.push_back(Entry{std::move(deliverable), panel});
    return std::nullopt;
}

PDEPanel* PrintDialog::findPanel(std::string_view name) {
    for (auto& entry : entries_)
        if (entry.deliverable->name() == name || entry.panel->panelKind() == name ||
            entry.panel->panelName() == name)
            return entry.panel;
    return nullptr;
}

void PrintDialog::restoreAll() {
    for (auto& entry : entries_)
        entry.panel->restoreValuesAndReturnError();
}

void PrintDialog::show(PDEPanel& panel) {
    // Showing the same panel again detaches nothing but still calls willShow.
    if (shown_ && shown_ != &panel) {
        host_.dialogWindow().endEditingFor();
        if (View* old = shown_->panelView()) old->setHostWindow(nullptr);
    }
    shown_ = &panel;
    if (View* view = panel.panelView()) view->setHostWindow(&host_.dialogWindow());
    panel.willShow();
}

bool PrintDialog::saveAll() {
    bool accepted = true;
    for (auto& entry : entries_)
        if (!entry.panel->saveValuesAndReturnError()) accepted = false;
    return accepted;
}

bool PrintDialog::print() {
    if (!saveAll()) return false;
    // Asked once all panels have saved; unlike saveAll, this stops at the first refusal.
    for (auto& entry : entries_)
        if (entry.panel->hasShouldPrint() && !entry.panel->shouldPrint()) return false;
    return true;
}

} // namespace orv
