// A small panel built only for the host's tests: one of each kind of control
// the real panels use, a PPD-filled and constrained menu, a formatted field,
// an alert that refuses the save and a modal window.
#include "Alert.hpp"
#include "Application.hpp"
#include "NSMyTextFormatter.hpp"
#include "PDEPlugin.hpp"
#include "PPDInfo.hpp"
#include "PPDText.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "TabView.hpp"
#include "TextField.hpp"
#include "Window.hpp"

namespace {

using namespace orv;

LayoutNode panelLayout() {
    return {.kind = LayoutKind::View,
            .outlet = "pdeView",
            .size = {400, 200},
            .children = {
                {.kind = LayoutKind::CheckBox,
                 .outlet = "enableBox",
                 .title = "Use test settings",
                 .action = "changeEnableState"},
                {.kind = LayoutKind::TabView,
                 .outlet = "tabView",
                 .children =
                     {
                         {.kind = LayoutKind::Tab,
                          .title = "Choice",
                          .children = {{.kind = LayoutKind::PopUp,
                                        .outlet = "choicePopUp",
                                        .action = "changeChoice"},
                                       {.kind = LayoutKind::RadioMatrix,
                                        .outlet = "sideMatrix",
                                        .action = "changeSide",
                                        .items = {"Front", "Back"},
                                        .rows = 1,
                                        .columns = 2}}},
                         {.kind = LayoutKind::Tab,
                          .title = "Code",
                          .children = {{.kind = LayoutKind::TextField,
                                        .outlet = "codeField",
                                        .action = "changeCode"},
                                       {.kind = LayoutKind::Button,
                                        .outlet = "noteButton",
                                        .title = "Note...",
                                        .action = "openNoteWindow"}}},
                     }},
            }};
}

LayoutNode noteWindowLayout() {
    return {
        .kind = LayoutKind::Window,
        .outlet = "noteWindow",
        .title = "Note",
        .children = {
            {.kind = LayoutKind::TextField, .outlet = "noteField"},
            {.kind = LayoutKind::Button, .title = "OK", .action = "noteOK", .tag = 1},
            {.kind = LayoutKind::Button, .title = "Cancel", .action = "noteCancel", .tag = 200}}};
}

class TestPanel : public PDEPanel {
  public:
    TestPanel(PDEPluginCallback& callback, const Bundle& bundle)
        : PDEPanel(callback, bundle,
                   {.panelKind = "com.orvanta.pde.TestPanel.TestKind",
                    .nameKey = "TestPanelName",
                    .layoutName = "TestPanel",
                    .helpBook = "Test Panel Help",
                    .ppdOptionKeys = {"A"}}) {
        registerAction("changeEnableState", &TestPanel::changeEnableState);
        registerAction("changeChoice", &TestPanel::changeChoice);
        registerAction("changeSide", &TestPanel::changeSide);
        registerAction("changeCode", &TestPanel::changeCode);
        registerAction("openNoteWindow", &TestPanel::openNoteWindow);
        registerAction("noteOK", &TestPanel::noteOK);
        registerAction("noteCancel", &TestPanel::noteCancel);
    }

    void awakeFromNib() override {
        if (!codeField || codeField->formatter()) return;
        auto formatter = std::make_unique<NSMyTextFormatter>();
        formatter->allowsOnlyNumericCharacters(true);
        formatter->setMaximumStringLength(4);
        codeField->setFormatter(std::move(formatter));
    }

    void willShow() override {
        fillChoices();
        ppdInfo.reloadMarkedChoices(hostPPD());
        updateUI();
    }

    bool restoreValuesAndReturnError() override {
        enabled = printSettingValue("TestState") == "On";
        code = printSettingValue("TestCode").value_or("");
        note = printSettingValue("TestNote").value_or("");
        choice = printSettingValue("A");
        updateUI();
        return true;
    }

    bool saveValuesAndReturnError() override {
        if (enabled && code.size() != 4) {
            NSRunAlertPanel(localizedString("CodeAlertTitle"), localizedString("CodeAlertMessage"),
                            "OK");
            return false;
        }
        setPrintSettingValue("TestState", enabled ? "On" : "Off");
        setPrintSettingValue("TestCode",
                             enabled ? std::optional<std::string_view>(code) : std::nullopt);
        setPrintSettingValue("TestNote", note);
        if (enabled && choice)
            pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice("A", *choice);
        return true;
    }

    SummaryInfo summaryInfo() override {
        return {{localizedString("TestPanelName"), enabled ? "On" : localizedString("Off")}};
    }

    bool hasShouldPrint() const override { return true; }
    bool shouldPrint() override { return note != "hold"; }

  private:
    void fillChoices() {
        ppd_file_t* ppd = hostPPD();
        ppdInfo = PPDInfo();
        ppdInfo.loadPPDFile(ppd);
        ppdInfo.loadConstraintsOnlyFor({"A"}, ppd);
        choicePopUp->removeAllItems();
        choicePopUp->setAutoenablesItems(false);
        keywords.clear();
        ppd_option_t* option = findOptionExactly(ppd, "A");
        for (int c = 0; option && c < option->num_choices; ++c) {
            auto text = decodePPDText(ppd, option->choices[c].text);
            if (!text) continue;
            choicePopUp->addItemWithTitle(*text);
            keywords.emplace_back(option->choices[c].choice);
        }
    }

    void updateUI() {
        enableBox->setState(enabled);
        choicePopUp->setEnabled(enabled);
        codeField->setEnabled(enabled);
        codeField->setStringValue(code);
        for (std::size_t i = 0; i < keywords.size(); ++i) {
            int index = static_cast<int>(i);
            if (auto* item = choicePopUp->itemAtIndex(index))
                item->enabled = ppdInfo.willAllowChangeOfOptionToChoice("A", keywords[i]);
            if (choice == keywords[i]) choicePopUp->selectItemAtIndex(index);
        }
    }

    void changeEnableState(Control& sender) {
        enabled = static_cast<CheckBox&>(sender).state() == 1;
        updateUI();
    }
    void changeChoice(Control& sender) {
        int index = static_cast<PopUpButton&>(sender).indexOfSelectedItem();
        if (index >= 0 && index < static_cast<int>(keywords.size()))
            choice = keywords[static_cast<std::size_t>(index)];
    }
    void changeSide(Control&) {}
    void changeCode(Control& sender) { code = static_cast<TextField&>(sender).stringValue(); }

    void openNoteWindow(Control&) {
        if (!noteWindow) loadNibNamed(pluginBundle, "TestPanelWindows");
        noteField->setStringValue(note);
        runModalForWindow(*noteWindow);
    }
    void noteOK(Control& sender) {
        note = noteField->stringValue();
        stopModalWithCode(sender.tag());
    }
    void noteCancel(Control& sender) { stopModalWithCode(sender.tag()); }

    Outlet<CheckBox> enableBox{*this, "enableBox"};
    Outlet<TabView> tabView{*this, "tabView"};
    Outlet<PopUpButton> choicePopUp{*this, "choicePopUp"};
    Outlet<RadioMatrix> sideMatrix{*this, "sideMatrix"};
    Outlet<TextField> codeField{*this, "codeField"};
    Outlet<Button> noteButton{*this, "noteButton"};
    Outlet<Window> noteWindow{*this, "noteWindow"};
    Outlet<TextField> noteField{*this, "noteField"};

    PPDInfo ppdInfo;
    std::vector<std::string> keywords;
    bool enabled = false;
    std::string code;
    std::string note;
    std::optional<std::string> choice;
};

class TestPanelPlugin : public PDEPluginFor<TestPanel> {
  public:
    explicit TestPanelPlugin(Bundle& bundle) : PDEPluginFor<TestPanel>(bundle) {
        bundle.registerLayout("TestPanel", panelLayout());
        bundle.registerLayout("TestPanelWindows", noteWindowLayout());
    }
};

} // namespace

ORV_PDE_PLUGIN_ENTRY_POINT(TestPanelPlugin)
