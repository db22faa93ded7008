#pragma once

// One print dialog with one panel in it, as every panel suite drives it: the
// real dialog host on a real libcups PPD, the print settings it starts from,
// a preferences folder of the test's own, and the panel's controls driven as
// a user drives them.
//
// The panel is the built deliverable loaded through its entry point, as the
// host loads it, or one made in this process (for tests of the panel's own
// methods and the globals of its library).
//
// Failure policy, the same for every suite: what the test cannot go on
// without (the PPD, the deliverable, a control by name) throws; a user's
// action that the control refuses (disabled, hidden, no such item) fails the
// test and the test goes on.
#include "Control.hpp"
#include "ControlDriver.hpp"
#include "PDEPanel.hpp"
#include "PopUpButton.hpp"
#include "PrintDialog.hpp"
#include "RunProgram.hpp"
#include "TextField.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::test {

using Settings = std::map<std::string, std::string>;

struct PanelDialogSetup {
    std::string ppd;               // "": a dialog without a PPD
    Settings settings;             // the print settings the dialog opens with
    std::string preferencesFolder; // "": a private folder, removed at the end
};

class PanelDialog {
  public:
    // The deliverable `name` from `pluginDir`, loaded as the host loads it.
    PanelDialog(std::string_view deliverable, const std::string& pluginDir,
                const PanelDialogSetup& setup = {});
    // A panel made here on the dialog's host.
    using MakePanel = std::function<std::unique_ptr<PDEPanel>(DialogHost&)>;
    PanelDialog(const MakePanel& make, const PanelDialogSetup& setup = {});
    ~PanelDialog();
    PanelDialog(const PanelDialog&) = delete;
    PanelDialog& operator=(const PanelDialog&) = delete;

    // The dialog opens on the panel: restore, then show.
    PanelDialog& open();
    PanelDialog& restore();
    // Shows the panel (again): a setting changed elsewhere is seen.
    PanelDialog& show();
    bool save() { return panel_->saveValuesAndReturnError(); }
    // Print: save, then the panel's last check.
    bool print();

    // A control by its name in the panel's view.
    View& control(std::string_view name);
    template <class C> C& as(std::string_view name);
    CheckBox& box(std::string_view name);
    PopUpButton& popUp(std::string_view name);
    TextField& field(std::string_view name);
    std::string selectedTitle(std::string_view popUpName);

    // A user's actions on a control.
    void click(std::string_view name);
    void press(std::string_view name);
    void tick(std::string_view name, bool on = true);
    void select(std::string_view name, std::string_view item);
    void type(std::string_view name, std::string_view text); // then Return
    void edit(std::string_view name, std::string_view text); // left editing
    void step(std::string_view name, std::string_view direction);

    // Another pane of the dialog changes (or clears) a setting as the host
    // allows it; the panel sees it when shown again.
    void changeSetting(std::string_view key, std::optional<std::string_view> value);

    // Runs pdehost's script language against this dialog (a deliverable's
    // panel only); answers what the script wrote, and after a faulty line
    // "ERROR <why>".
    std::string run(const std::string& script);

    std::optional<std::string> setting(std::string_view key);
    Settings settings();
    // The alerts shown since the dialog was made, as "title / message".
    static std::vector<std::string> alerts();

    PDEPanel& panel() { return *panel_; }
    template <class P> P& panelAs() { return dynamic_cast<P&>(*panel_); }
    DialogHost& host() { return dialog_.host(); }
    PrintDialog& dialog() { return dialog_; }
    const std::string& preferencesFolder() const { return preferencesFolder_; }

  private:
    void prepare(const PanelDialogSetup& setup);
    static void expectActed(const drive::Error& error);

    ScratchDirectory scratch_;
    std::string preferencesFolder_;
    std::unique_ptr<PDEPanel> ownPanel_; // outlives the dialog that shows it
    PrintDialog dialog_;
    PDEPanel* panel_ = nullptr;
};

template <class C> C& PanelDialog::as(std::string_view name) {
    auto* found = dynamic_cast<C*>(&control(name));
    if (!found) throw std::runtime_error("control " + std::string(name) + " is of another kind");
    return *found;
}

} // namespace orv::test
