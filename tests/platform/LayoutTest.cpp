// Layouts loaded with an owner: outlets, actions, awakeFromNib, inert outlets.
#include "Bundle.hpp"
#include "LayoutOwner.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "Stepper.hpp"
#include "TabView.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// The tests load trees of LayoutNode into owner objects and check what the load connected. Outlets
// and actions are registered by name while an owner is constructed; loading matches these names
// with the nodes, then calls awakeFromNib. Two owner classes record what reaches them in plain
// members, so a test can click a loaded control and read the effect from its owner. The remaining
// tests cover an outlet without a view, one layout shared by two owners, load errors with their
// exact text, a field tied to a stepper, and layouts found by name.
class Owner : public LayoutOwner {
  public:
    Owner() {
        // An action may be a member function or a lambda. Nodes refer to it by the string, which
        // must match exactly.
        registerAction("toggle", &Owner::toggle);
        registerAction("choose", [this](Control& sender) {
            chosen = static_cast<PopUpButton&>(sender).titleOfSelectedItem();
        });
    }
    void awakeFromNib() override {
        // A counter rather than a flag, so that a second wake-up would show.
        ++awake;
        // Outlets are bound by now.
        sawBoundOutletsWhenAwake = static_cast<bool>(box) && static_cast<bool>(menu);
    }
    void toggle(Control& sender) { toggledTo = static_cast<CheckBox&>(sender).state(); }

    // Each outlet is handed its owner and the name that layouts use. As members they are built
    // before the constructor body runs.
    Outlet<View> pdeView{*this, "pdeView"};
    Outlet<CheckBox> box{*this, "box"};
    Outlet<PopUpButton> menu{*this, "menu"};
    Outlet<TabView> tabs{*this, "tabs"};
    Outlet<TextField> field{*this, "field"};
    int awake = 0;
    bool sawBoundOutletsWhenAwake = false;
    // Neither of the states 0 and 1 of a check box, so a changed value proves that the action ran.
    int toggledTo = -1;
    std::string chosen;
};

// A second owner, for layouts whose nodes name it through their owner field instead of going to
// the owner that loads them.
class Controller : public LayoutOwner {
  public:
    Controller() {
        registerAction("ok", [this](Control&) { ++okPressed; });
    }
    void awakeFromNib() override { ++awake; }
    Outlet<Window> window{*this, "window"};
    Outlet<TextField> entry{*this, "entry"};
    int awake = 0;
    int okPressed = 0;
};

// Answers a fresh tree on every call. The nodes name no owner, so all of them belong to whoever
// loads it. Of the three tabs only "Second" has content, which lets a test remove it and look for
// the field.
LayoutNode panelLayout() {
    // Designated initialisers must name the fields in the order LayoutNode declares them, here and
    // in the nested nodes.
    return {.kind = LayoutKind::View,
            .outlet = "pdeView",
            .children = {
                {.kind = LayoutKind::CheckBox, .outlet = "box", .title = "On", .action = "toggle"},
                {.kind = LayoutKind::PopUp,
                 .outlet = "menu",
                 .action = "choose",
                 .items = {"One", "Two"}},
                {.kind = LayoutKind::TabView,
                 .outlet = "tabs",
                 .children = {{.kind = LayoutKind::Tab, .title = "First"},
                              {.kind = LayoutKind::Tab,
                               .title = "Second",
                               .children = {{.kind = LayoutKind::TextField,
                                             .outlet = "field",
                                             .items = {"start"}}}},
                              {.kind = LayoutKind::Tab, .title = "Third"}}},
            }};
}

TEST(Layout, LoadingBindsOutletsAndActionsThenWakesTheOwner) {
    Owner owner;
    View& root = owner.loadLayout(panelLayout());
    EXPECT_EQ(owner.pdeView.get(), &root);
    EXPECT_EQ(owner.awake, 1);
    EXPECT_TRUE(owner.sawBoundOutletsWhenAwake);
    // For a text field the items entry supplies the starting text.
    EXPECT_EQ(owner.field->stringValue(), "start");

    EXPECT_TRUE(owner.box->performClick());
    // The box starts at 0 and the action sees the state after the toggle, hence 1.
    EXPECT_EQ(owner.toggledTo, 1);
    EXPECT_TRUE(owner.menu->clickItem(1));
    EXPECT_EQ(owner.chosen, "Two");

    // Enumeration in layout order, by outlet name.
    std::vector<std::string> order;
    root.forEachInLayoutOrder([&](View& v, int) {
        // The tabs have a title but no outlet name, so they are left out of the list, while the
        // field inside one of them still appears after "tabs".
        if (!v.identifier().empty()) order.push_back(v.identifier());
    });
    EXPECT_EQ(order, (std::vector<std::string>{"pdeView", "box", "menu", "tabs", "field"}));
    auto outlets = owner.outlets();
    // An assertion that stops the test, because the next line indexes into the list.
    ASSERT_EQ(outlets.size(), 5u);
    EXPECT_EQ(outlets[1], (std::pair<std::string, View*>{"box", owner.box.get()}));
    EXPECT_EQ(root.findView("Second"), owner.tabs->tabViewItemAtIndex(1)) << "found by title too";

    // A removed tab takes its content with it.
    owner.tabs->removeTabViewItemAtIndex(1);
    EXPECT_EQ(owner.tabs->numberOfTabViewItems(), 2);
    EXPECT_EQ(root.findView("field"), nullptr);
}

TEST(Layout, AnUnboundOutletIsInert) {
    Owner owner;
    // This owner never loads a layout. Calls through the arrow still work, but what they set is
    // not kept: the state reads 0 and the menu stays empty. Only the bool test and get() tell that
    // no view is bound.
    owner.box->setState(1);
    owner.menu->addItemWithTitle("lost");
    EXPECT_EQ(owner.box->state(), 0);
    EXPECT_EQ(owner.menu->numberOfItems(), 0);
    EXPECT_FALSE(owner.box);
    EXPECT_EQ(owner.box.get(), nullptr);
}

TEST(Layout, ControlsOfADialogBindToTheirOwnController) {
    Owner panel;
    Controller controller;
    // Ownership is named node by node and not inherited: the check box sits in the controller's
    // window but names no owner, so it binds to the panel that loads the layout.
    LayoutNode dialog = {
        .kind = LayoutKind::Window,
        .outlet = "window",
        .title = "Dialog",
        .owner = "controller",
        .children = {
            {.kind = LayoutKind::TextField, .outlet = "entry", .owner = "controller"},
            {.kind = LayoutKind::Button, .title = "OK", .action = "ok", .owner = "controller"},
            {.kind = LayoutKind::CheckBox, .outlet = "box"}}};
    panel.loadLayout(dialog, {{"controller", &controller}});
    EXPECT_EQ(controller.window->title(), "Dialog");
    EXPECT_EQ(controller.entry->window(), controller.window.get());
    EXPECT_TRUE(panel.box);
    // The button has no outlet and is found by its title. The cast gives null for a missing view
    // or another kind, which the next check catches before use.
    auto* ok = dynamic_cast<Button*>(controller.window->findView("OK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->performClick());
    EXPECT_EQ(controller.okPressed, 1);
    // One load wakes both owners, each exactly once.
    EXPECT_EQ(controller.awake, 1);
    EXPECT_EQ(panel.awake, 1);
    EXPECT_EQ(panel.topLevelObjects().size(), 1u) << "the loading owner keeps what it loaded";
}

TEST(Layout, FaultsAreReportedWhenLoading) {
    struct Fault {
        const char* name;
        LayoutNode layout;
        const char* message;
    };
    // Each entry holds one fault and the exact message expected. In "FollowsNoStepper" the
    // followed view exists but is a check box; in "CustomClassOfOtherKind" the factory makes a
    // plain view for a table node.
    const Fault faults[] = {
        {"UnknownOutlet",
         {.kind = LayoutKind::CheckBox, .outlet = "nothing"},
         "the owner has no outlet \"nothing\""},
        {"WrongKind",
         {.kind = LayoutKind::Button, .outlet = "box"},
         "outlet \"box\" cannot hold a button"},
        {"UnknownAction",
         {.kind = LayoutKind::CheckBox, .action = "missing"},
         "the owner has no action \"missing\""},
        {"UnknownOwner",
         {.kind = LayoutKind::View, .owner = "ghost"},
         "layout names the owner \"ghost\", which was not given"},
        {"FollowsNoStepper",
         {.kind = LayoutKind::View,
          .children = {{.kind = LayoutKind::TextField, .outlet = "field", .follows = "box"},
                       {.kind = LayoutKind::CheckBox, .outlet = "box"}}},
         "\"field\" follows \"box\", which is no stepper of the layout"},
        {"CustomClassOfOtherKind",
         {.kind = LayoutKind::Table,
          .outlet = "x",
          .make = [] { return std::make_unique<View>(); }},
         "the custom class of \"x\" is not of its kind"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // A fresh owner for each case, so nothing bound by one failed load can affect the next.
        Owner owner;
        try {
            owner.loadLayout(fault.layout);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the other cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const LayoutError& e) {
            EXPECT_STREQ(e.what(), fault.message);
        }
        // The error has to come before awakeFromNib: an owner is not woken for a layout that
        // failed.
        EXPECT_EQ(owner.awake, 0);
    }
}

TEST(Layout, AStepperTakesItsRangeFromTheLayoutAndAFieldFollowsIt) {
    LayoutOwner owner;
    // The field stands before the stepper it follows, so the name has to be resolved even though
    // it refers to a later node.
    View& root = owner.loadLayout(
        {.kind = LayoutKind::View,
         .children = {{.kind = LayoutKind::TextField, .title = "angle", .follows = "stepper"},
                      {.kind = LayoutKind::Stepper,
                       .title = "stepper",
                       .state = 30,
                       .range = StepperRange{-90, 90, 15}}}});
    auto& stepper = static_cast<Stepper&>(*root.findView("stepper"));
    auto& field = static_cast<TextField&>(*root.findView("angle"));
    EXPECT_EQ(stepper.range(), (StepperRange{-90, 90, 15}));
    EXPECT_EQ(field.followedStepper(), &stepper);
    EXPECT_EQ(field.stringValue(), "30") << "the field shows the value from the start";

    // One step of 15 from the initial 30 gives 45.
    EXPECT_TRUE(stepper.clickUp());
    EXPECT_EQ(field.stringValue(), "45");
    stepper.setIntValue(0);
    EXPECT_EQ(field.stringValue(), "0") << "programmatic changes are followed too";

    // A number typed into the field becomes the stepper's value, within its range.
    int fieldActions = 0;
    field.setAction([&](Control&) { ++fieldActions; });
    // The cases share one stepper and run in order. 60 is within -90 to 90 and is kept, 400 is cut
    // to 90 and -1000 to -90. The text "x" gives 0 and not the -90 left by the case before it.
    for (auto [typed, value] : {std::pair{"60", 60}, {"400", 90}, {"-1000", -90}, {"x", 0}}) {
        SCOPED_TRACE(typed);
        field.typeReplacingText(typed);
        field.endEditing();
        EXPECT_EQ(stepper.intValue(), value);
        // The field is rewritten with the accepted number, so a typed "400" ends up showing "90".
        EXPECT_EQ(field.stringValue(), std::to_string(value));
    }
    // One action for each of the four edits, including those whose number was corrected.
    EXPECT_EQ(fieldActions, 4);
}

TEST(Layout, BundleFindsLayoutsByName) {
    // The folder does not exist; the layout is found because it is registered in memory.
    Bundle bundle("Panel", "/nonexistent");
    bundle.registerLayout("Panel", panelLayout());
    Owner owner;
    // An unknown name answers null and does not throw, unlike a fault inside a layout.
    EXPECT_EQ(owner.loadNibNamed(bundle, "Other"), nullptr);
    EXPECT_NE(owner.loadNibNamed(bundle, "Panel"), nullptr);
    EXPECT_TRUE(owner.box);
}

} // namespace
