// A small panel built only for the host's tests: one of each kind of control
// the real panels use, a PPD-filled and constrained menu, a formatted field,
// an alert that refuses the save, a modal window, a stepper with a field that
// follows it, and a table of records kept in the user's preferences. Like the
// job settings panel it loads its view at creation, watches its window's
// updates from then on and redraws only at an update; like the job accounting
// panel its save commits the edit in progress.
#include "Alert.hpp"
#include "Application.hpp"
#include "NSMyTextFormatter.hpp"
#include "NotificationCenter.hpp"
#include "PDEPlugin.hpp"
#include "PPDInfo.hpp"
#include "PopUpButton.hpp"
#include "Preferences.hpp"
#include "RadioMatrix.hpp"
#include "Stepper.hpp"
#include "TabView.hpp"
#include "TableView.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <algorithm>

namespace {

using namespace orv;

// loadList reads this key and saveList writes it, so the two must go on sharing one name.
constexpr std::string_view kListKey = "TestPanelList";

// The arrow keys move the selection, as the account list's table does.
class ArrowKeyTable : public TableView {
  public:
    // With row 2 selected this selects row 1. On row 0, or with no row selected, nothing changes.
    void moveUp() override {
        if (selectedRow() > 0) selectRowIndexes({selectedRow() - 1});
    }
    void moveDown() override {
        // Both tests are needed. With no selection the row is negative, and for -1 the second test
        // alone gives 0, which is below the count of any filled table, so the arrow would select
        // the first row.
        if (selectedRow() >= 0 && selectedRow() + 1 < numberOfRows())
            selectRowIndexes({selectedRow() + 1});
    }
};

// The records of the list, as the table shows them.
class RecordSource : public TableDataSource {
  public:
    // The panel replaces and erases these records directly, and a sort reorders them in place. A
    // table row is therefore an index into this list.
    PreferenceList records;
    int numberOfRowsInTableView(TableView&) override { return static_cast<int>(records.size()); }
    std::string tableViewObjectValueForTableColumnRow(TableView&, const TableColumn& column,
                                                      int row) override {
        // at() throws for a row past the end. A negative row becomes a huge index in the cast and
        // throws as well.
        const auto& record = records.at(static_cast<std::size_t>(row));
        auto field = record.find(column.identifier);
        // A record without this column's field shows an empty cell instead of failing.
        return field == record.end() ? std::string() : field->second;
    }
    // Sorts the records themselves, not a separate order for display, so clicked and selected rows
    // still index the list directly. The next saveList stores the sorted order too.
    void tableViewSortDescriptorsDidChange(TableView& table,
                                           const std::vector<SortDescriptor>&) override {
        // front() needs at least one descriptor. Without one the records keep their present order.
        if (table.sortDescriptors().empty()) return;
        const SortDescriptor& order = table.sortDescriptors().front();
        // The sort is stable, so records with equal values in the sorted column keep the order
        // they had before.
        std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
            const std::string& x = a.at(order.key);
            const std::string& y = b.at(order.key);
            // The values compare as text, so "10" comes before "9". Descending swaps the operands
            // instead of negating the result, because a negated test would be true for equal
            // values and break the ordering std::stable_sort requires.
            return order.ascending ? x < y : y < x;
        });
    }
};

// The outlet strings here pair with the Outlet members of TestPanel, and the action strings with
// the names its constructor registers. Rename either one on both sides.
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
                                        .action = "openNoteWindow"},
                                       {.kind = LayoutKind::Stepper,
                                        .outlet = "angleStepper",
                                        .range = StepperRange{0, 345, 15}},
                                       {.kind = LayoutKind::TextField,
                                        .outlet = "angleText",
                                        .follows = "angleStepper"}}},
                         {.kind = LayoutKind::Tab,
                          .title = "List",
                          .children = {{.kind = LayoutKind::Table,
                                        .outlet = "listTable",
                                        .tableColumns = {{.identifier = "CodeID"},
                                                         {.identifier = "DescriptionID"}},
                                        .make = [] { return std::make_unique<ArrowKeyTable>(); }}}},
                     }},
            }};
}

// A layout of its own, loaded only when the note is first opened. The button tags become the codes
// that end the modal run: 1 for OK, 200 for Cancel.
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

// The members enabled, code, note and choice hold the panel's values. Restoring and the actions
// fill them, updateUI copies enabled, code and choice into the controls, and saving writes them
// out. The angle has no member: the stepper itself holds it.
class TestPanel : public PDEPanel {
  public:
    TestPanel(PDEPluginCallback& callback, const Bundle& bundle)
        : PDEPanel(callback, bundle,
                   {.panelKind = "com.orvanta.pde.TestPanel.TestKind",
                    .nameKey = "TestPanelName",
                    .layoutName = "TestPanel",
                    .helpBook = "Test Panel Help",
                    .ppdOptionKeys = {"A"}}) {
        // The names must match the action strings in the two layouts. The Outlet members are
        // already constructed when this body runs, so they exist before panelView() is asked for
        // the view below.
        registerAction("changeEnableState", &TestPanel::changeEnableState);
        registerAction("changeChoice", &TestPanel::changeChoice);
        registerAction("changeSide", &TestPanel::changeSide);
        registerAction("changeCode", &TestPanel::changeCode);
        registerAction("openNoteWindow", &TestPanel::openNoteWindow);
        registerAction("noteOK", &TestPanel::noteOK);
        registerAction("noteCancel", &TestPanel::noteCancel);
        // The view is loaded now and has no window yet; the subscription
        // follows it into the dialog window when the host shows the panel.
        if (View* view = panelView())
            observeWindowUpdates(this, *view, [this] { updateUIOnlyIfNeeded(); });
    }
    // The update handler captures this panel, so the subscription must end with it. Otherwise a
    // later window update would call into a destroyed object.
    ~TestPanel() override { NotificationCenter::defaultCenter().removeObserver(this); }

    void awakeFromNib() override {
        // The formatter doubles as the mark that the wiring is done. A repeated call returns here
        // and does not set up the field or the table again.
        if (!codeField || codeField->formatter()) return;
        auto formatter = std::make_unique<NSMyTextFormatter>();
        formatter->allowsOnlyNumericCharacters(true);
        // The limit matches the length the save demands, but it only caps the text: "123" can be
        // typed and is refused by the save while the panel is enabled.
        formatter->setMaximumStringLength(4);
        codeField->setFormatter(std::move(formatter));
        // The table gets the address of the member, so loadList can replace the contents without
        // setting the source again.
        listTable->setDataSource(&records);
        listTable->setHeaderClickHandler(
            [this](TableView& table, TableColumn& column) { sortBy(table, column); });
        listTable->setDoubleAction([this](Control&) { pickClickedRow(); });
        auto menu = std::make_unique<Menu>();
        menu->addItem("Delete", [this] { deleteClickedRow(); });
        listTable->setMenu(std::move(menu));
    }

    void willShow() override {
        initialized = true;
        // Must come before the marked choices are loaded, because fillChoices replaces ppdInfo
        // with a new object and would discard them.
        fillChoices();
        ppdInfo.reloadMarkedChoices(hostPPD());
        loadList();
        // The menu has just been rebuilt, so its enabled items and its selection have to be set
        // again by updateUI.
        needToRefreshUI = true;
    }

    bool restoreValuesAndReturnError() override {
        // A missing setting compares unequal to "On", so a job without one starts with the panel
        // off.
        enabled = printSettingValue("TestState") == "On";
        code = printSettingValue("TestCode").value_or("");
        note = printSettingValue("TestNote").value_or("");
        // Stays empty when the job has no value for A. The save then passes no choice to the host
        // unless the user picks one.
        choice = printSettingValue("A");
        // The angle goes straight into the stepper. A missing value counts as "0", and atoi also
        // gives 0 for text that does not start with a number.
        angleStepper->setIntValue(std::atoi(printSettingValue("TestAngle").value_or("0").c_str()));
        needToRefreshUI = true;
        return true;
    }

    bool saveValuesAndReturnError() override {
        // An edit still in progress in a field counts.
        if (Window* window = pdeView->window()) window->flickerFirstResponder();
        // Only an enabled panel needs a full code: "12" is refused with the box ticked and ignored
        // with it off. The check stands before the first setting is written, so a refused save
        // changes none of them.
        if (enabled && code.size() != 4) {
            NSRunAlertPanel(localizedString("CodeAlertTitle"), localizedString("CodeAlertMessage"),
                            "OK");
            return false;
        }
        setPrintSettingValue("TestState", enabled ? "On" : "Off");
        // A disabled panel passes no value here instead of the code it still holds in memory.
        setPrintSettingValue("TestCode",
                             enabled ? std::optional<std::string_view>(code) : std::nullopt);
        setPrintSettingValue("TestNote", note);
        setPrintSettingValue("TestAngle", std::to_string(angleStepper->intValue()));
        // Written only once a row has been double-clicked. The latest pick counts.
        if (picked) setPrintSettingValue("TestPicked", *picked);
        // The PPD choice goes to the host through the callback, not through a print setting of the
        // panel, and only while the panel is enabled.
        if (enabled && choice)
            pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice("A", *choice);
        return true;
    }

    SummaryInfo summaryInfo() override {
        return {{localizedString("TestPanelName"), enabled ? "On" : localizedString("Off")}};
    }

    bool hasShouldPrint() const override { return true; }
    // A note of exactly "hold" answers no. The comparison is case-sensitive, so "Hold" still
    // prints.
    bool shouldPrint() override { return note != "hold"; }

  private:
    // Builds the menu and keywords side by side, so that item i of the menu always belongs to
    // keywords[i]. updateUI and changeChoice both rely on this.
    void fillChoices() {
        PPDView ppd = hostPPD();
        // Starts from an empty object so that nothing loaded for an earlier PPD remains.
        ppdInfo = PPDInfo();
        ppdInfo.loadPPDFile(ppd);
        ppdInfo.loadConstraintsOnlyFor({"A"}, ppd);
        choicePopUp->removeAllItems();
        // updateUI decides from the constraints which items are enabled. Automatic enabling would
        // compete with that.
        choicePopUp->setAutoenablesItems(false);
        keywords.clear();
        auto option = ppd.option("A");
        // A PPD without option A gives an empty list here, which leaves both the menu and keywords
        // empty.
        for (const PPDChoice& choice : option ? option->choices : std::vector<PPDChoice>{}) {
            // A choice without text is left out of both lists. With X, an unnamed Y and Z, the
            // menu and keywords both hold X at 0 and Z at 1.
            if (!choice.text) continue;
            choicePopUp->addItemWithTitle(*choice.text);
            keywords.push_back(choice.keyword);
        }
    }

    void updateUIOnlyIfNeeded() {
        if (!needToRefreshUI) return;
        // Cleared before the redraw, so a request made while updateUI runs is kept for the next
        // update and not wiped out afterwards.
        needToRefreshUI = false;
        updateUI();
    }

    void updateUI() {
        enableBox->setState(enabled);
        choicePopUp->setEnabled(enabled);
        codeField->setEnabled(enabled);
        codeField->setStringValue(code);
        for (std::size_t i = 0; i < keywords.size(); ++i) {
            int index = static_cast<int>(i);
            // Choices that the constraints rule out stay visible in the menu but cannot be picked.
            if (auto* item = choicePopUp->itemAtIndex(index))
                item->enabled = ppdInfo.willAllowChangeOfOptionToChoice("A", keywords[i]);
            // An empty choice equals no keyword, so the menu's selection is then left as it is.
            // The same holds for a keyword the menu does not offer.
            if (choice == keywords[i]) choicePopUp->selectItemAtIndex(index);
        }
    }

    void changeEnableState(Control& sender) {
        // The cast is unchecked, so this action may only be attached to a check box.
        enabled = static_cast<CheckBox&>(sender).state() == 1;
        needToRefreshUI = true; // the controls follow at the next window update
    }

    void loadList() {
        // Synchronizing first picks up what other processes have stored. On failure the user sees
        // the reason and the table keeps the records it had.
        if (!CFPreferencesSynchronize()) {
            NSRunAlertPanel("Preferences", CFPreferencesLastError().value_or(""), "OK");
            return;
        }
        auto value = CFPreferencesCopyValue(kListKey);
        // A missing key and a value that is not a record list both give a null pointer, and the
        // current records then stay.
        if (auto* list = value ? std::get_if<PreferenceList>(&*value) : nullptr)
            records.records = *list;
        listTable->reloadData();
    }
    void saveList() {
        // Setting the value alone does not report a failure. The synchronize that follows does,
        // and its message goes to the user.
        CFPreferencesSetValue(kListKey, records.records);
        if (!CFPreferencesSynchronize())
            NSRunAlertPanel("Preferences", CFPreferencesLastError().value_or(""), "OK");
    }
    void sortBy(TableView& table, TableColumn& column) {
        bool ascending = true;
        // A click on the column already sorted by flips the direction, any other column starts
        // ascending. Clicking CodeID, CodeID, DescriptionID gives ascending, descending,
        // ascending.
        if (!table.sortDescriptors().empty() && table.sortDescriptors()[0].key == column.identifier)
            ascending = !table.sortDescriptors()[0].ascending;
        // The old arrows go first, so that only the clicked column shows one afterwards.
        for (auto& each : table.tableColumns())
            each.indicatorImage.clear();
        column.indicatorImage =
            ascending ? "NSAscendingSortIndicator" : "NSDescendingSortIndicator";
        table.setSortDescriptors({{column.identifier, ascending, "compare:"}});
    }
    void pickClickedRow() {
        int row = listTable->clickedRow();
        // A double-click outside the rows leaves the earlier pick in place. The pick is a copy of
        // the code, so deleting the record later does not affect it.
        if (row >= 0) picked = records.records[static_cast<std::size_t>(row)].at("CodeID");
    }
    void deleteClickedRow() {
        int row = listTable->clickedRow();
        // The menu acts on the row under the click and falls back to the selection when there is
        // none.
        if (row < 0) row = listTable->selectedRow();
        // Guards the erase below, which is undefined for a position outside the list.
        if (row < 0 || row >= static_cast<int>(records.records.size())) return;
        records.records.erase(records.records.begin() + row);
        // The selected index would now mean another record: after row 1 of three is deleted, the
        // former row 2 sits at 1.
        listTable->deselectAll();
        saveList();
    }
    void changeChoice(Control& sender) {
        int index = static_cast<PopUpButton&>(sender).indexOfSelectedItem();
        // Stores the keyword, not the title shown, since the keyword is what the save passes to
        // the host. An index without a keyword leaves the choice alone.
        if (index >= 0 && index < static_cast<int>(keywords.size()))
            choice = keywords[static_cast<std::size_t>(index)];
    }
    void changeSide(Control&) {}
    void changeCode(Control& sender) { code = static_cast<TextField&>(sender).stringValue(); }

    void openNoteWindow(Control&) {
        // The window is loaded at the first opening and reused after that.
        if (!noteWindow) loadNibNamed(pluginBundle, "TestPanelWindows");
        // Each opening starts from the stored note, so text abandoned with Cancel does not come
        // back.
        noteField->setStringValue(note);
        runModalForWindow(*noteWindow);
    }
    void noteOK(Control& sender) {
        // The note is taken over only here. Cancel ends the modal run without touching it.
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
    Outlet<Stepper> angleStepper{*this, "angleStepper"};
    Outlet<TextField> angleText{*this, "angleText"};
    Outlet<TableView> listTable{*this, "listTable"};

    PPDInfo ppdInfo;
    // The PPD keywords of the menu items, in menu order.
    std::vector<std::string> keywords;
    bool enabled = false;
    std::string code;
    std::string note;
    std::optional<std::string> choice;
    std::optional<std::string> picked;
    RecordSource records;
    // Starts true so that the first window update fills the controls.
    bool needToRefreshUI = true;
};

class TestPanelPlugin : public PDEPluginFor<TestPanel> {
  public:
    explicit TestPanelPlugin(Bundle& bundle) : PDEPluginFor<TestPanel>(bundle) {
        // The name must equal the layoutName TestPanel passes to its base class. The second
        // layout's name must equal the one openNoteWindow loads.
        bundle.registerLayout("TestPanel", panelLayout());
        bundle.registerLayout("TestPanelWindows", noteWindowLayout());
    }
};

} // namespace

ORV_PDE_PLUGIN_ENTRY_POINT(TestPanelPlugin)
