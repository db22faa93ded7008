#pragma once

#include "DialogHost.hpp"
#include "PanelDeliverable.hpp"

#include <memory>
#include <string>
#include <vector>

namespace orv {

// One print dialog: the host, the deliverables it loaded and the one panel
// each gave for the print-dialog type, in load order.
class PrintDialog {
  public:
    struct Entry {
        std::unique_ptr<PanelDeliverable> deliverable;
        PDEPanel* panel = nullptr; // owned by the deliverable's plug-in
    };

    DialogHost& host() { return host_; }
    // Loads a deliverable and asks its plug-in for panels; an error text when
    // it cannot be loaded, offers no panel or has the name of one loaded before.
    std::optional<std::string> addDeliverable(std::string_view nameOrPath,
                                              const std::vector<std::filesystem::path>& dirs);
    const std::vector<Entry>& entries() const { return entries_; }
    // By deliverable name, panel kind or panel name.
    PDEPanel* findPanel(std::string_view name);

    // The dialog opens: every panel restores from the settings.
    void restoreAll();
    // Shows a panel: its view goes into the dialog window, then willShow.
    void show(PDEPanel& panel);
    PDEPanel* shownPanel() const { return shown_; }
    // Every panel saves, in load order, even after one refuses; true when all accepted.
    bool saveAll();
    // Print: save all, then the last check of the panels that have one.
    bool print();

    ~PrintDialog();

  private:
    DialogHost host_;
    std::vector<Entry> entries_;
    PDEPanel* shown_ = nullptr;
};

} // namespace orv
