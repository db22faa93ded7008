// The plug-in frame shared by the four panels, and the PPD text rule.
#include "HelpBooks.hpp"
#include "PDEPlugin.hpp"
#include "PPDText.hpp"
#include "RunProgram.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// A host without a PPD that refuses option changes and counts resize notices. The panel reads its
// settings by reference, so a test can set values before or after the panel is made.
struct FakeHost : PDEPluginCallback {
    PrintSettings settings;
    PrintSettings& printSettings() override { return settings; }
    ppd_file_t* ppdFile() override { return nullptr; }
    bool willChangePPDOptionKeyValuePpdChoice(std::string_view, std::string_view) override {
        return false;
    }
    void panelViewDidResize() override { ++resized; }
    int resized = 0;
};

// A global, because the plug-in creates and destroys the panels itself and a test can't ask a
// panel that is gone.
int gPanelsAlive = 0;

// The smallest panel the frame can run. Its description gives the panel kind, the string table key
// of its name, the layout to load, the help book and the PPD option keys; the tests below read
// these back through the base class.
class FramePanel : public PDEPanel {
  public:
    FramePanel(PDEPluginCallback& callback, const Bundle& bundle)
        : PDEPanel(
              callback, bundle,
              {"com.orvanta.pde.Frame.FrameKind", "FrameName", "Frame", "Frame Help", {"A", "B"}}) {
        ++gPanelsAlive;
    }
    ~FramePanel() override { --gPanelsAlive; }

    void awakeFromNib() override { ++awakeCount; }
    bool restoreValuesAndReturnError() override {
        // May come before the layout: then only the field changes.
        state = printSettingValue("FrameState") == "On";
        // Writing through the outlet is allowed before a control is connected; the value is then
        // lost, while `state` keeps it.
        box->setState(state);
        return true;
    }

    // Sets the flag of the base class that resizeMainPanelToView waits for.
    void initializeUI() { initialized = true; }
    using PDEPanel::resizeMainPanelToView;

    // The name has to equal the `.outlet` text in the bundle's layout, which is how the check box
    // finds this member.
    Outlet<CheckBox> box{*this, "box"};
    bool state = false;
    int awakeCount = 0;
};

// Throws once its base is complete, so the plug-in has to turn a constructor's exception into a
// null answer.
struct FailingPanel : PDEPanel {
    FailingPanel(PDEPluginCallback& callback, const Bundle& bundle)
        : PDEPanel(callback, bundle, {}) {
        throw std::runtime_error("cannot be made");
    }
};

// The layout and the string are registered in memory, so the default location need not exist. Only
// the help test passes a real directory.
Bundle frameBundle(const std::string& location = "/nonexistent") {
    Bundle bundle("Frame", location);
    bundle.registerLayout("Frame", {.kind = LayoutKind::View,
                                    .outlet = "pdeView",
                                    .children = {{.kind = LayoutKind::CheckBox, .outlet = "box"}}});
    bundle.stringTable().set("FrameName", "Frame Panel");
    return bundle;
}

TEST(PanelFrame, PanelsOnlyForThePrintDialogTypeComparedExactly) {
    Bundle bundle = frameBundle();
    FakeHost host;
    {
        // The inner block ends the plug-in's life before the count is checked again after it.
        PDEPluginFor<FramePanel> plugin(bundle);
        // Nothing has been requested for the print dialog yet, so an unmatched type has no list to
        // hand back and makes no panel.
        EXPECT_EQ(plugin.PDEPanelsForTypeWithHostInfo("bdb091f4-e57f-11d3-b5cc-0050e4603277", host),
                  nullptr);
        EXPECT_EQ(plugin.PDEPanelsForTypeWithHostInfo("", host), nullptr);
        EXPECT_EQ(gPanelsAlive, 0);

        const PDEPanelList* first = plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->size(), 1u);
        PDEPanel* firstPanel = first->front().get();
        EXPECT_EQ(firstPanel->panelKind(), "com.orvanta.pde.Frame.FrameKind");

        // Another type answers what is held; a second request replaces the panel.
        EXPECT_EQ(plugin.PDEPanelsForTypeWithHostInfo("other", host), first);
        // This destroys the first panel, so neither `firstPanel` nor the contents of the first
        // list may be used from here on.
        const PDEPanelList* second = plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->size(), 1u);
        EXPECT_EQ(gPanelsAlive, 1) << "the first panel went with its list";
    }
    EXPECT_EQ(gPanelsAlive, 0) << "releasing the plug-in releases its panel";

    PDEPluginFor<FailingPanel> failing(bundle);
    EXPECT_EQ(failing.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host), nullptr)
        << "none rather than an empty list";
}

TEST(PanelFrame, NameAndKeysAreCachedOnTheFirstCall) {
    Bundle bundle = frameBundle();
    FakeHost host;
    PDEPluginFor<FramePanel> plugin(bundle);
    // The plug-in owns the panel; the reference is good only until the next request for the print
    // dialog type.
    PDEPanel& panel = *plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)->front();
    EXPECT_EQ(panel.panelName(), "Frame Panel");
    // The first panelName() call has already stored the text, so this change cannot reach the
    // panel.
    bundle.stringTable().set("FrameName", "Renamed");
    EXPECT_EQ(panel.panelName(), "Frame Panel");
    const auto& keys = panel.supportedPPDOptionKeys();
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B"}));
    // Equal addresses show that the same vector is returned, not a new one built per call.
    EXPECT_EQ(&panel.supportedPPDOptionKeys(), &keys);
    EXPECT_TRUE(panel.shouldHide());
    EXPECT_FALSE(panel.hasShouldPrint());

    // A new panel reads the table afresh; a key the table lacks is its own text.
    PDEPanel& next = *plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)->front();
    // The request above replaced the old panel, so `panel` must not be touched any more.
    EXPECT_EQ(next.panelName(), "Renamed");
    EXPECT_EQ(bundle.localizedString("Missing key"), "Missing key");
}

TEST(PanelFrame, ARestoreBeforeTheLayoutReachesOnlyTheFields) {
    Bundle bundle = frameBundle();
    FakeHost host;
    host.settings.setValue("FrameState", "On");
    PDEPluginFor<FramePanel> plugin(bundle);
    // The cast holds because PDEPluginFor<FramePanel> makes no other kind of panel.
    auto& panel = static_cast<FramePanel&>(
        *plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)->front());
    panel.restoreValuesAndReturnError();
    EXPECT_TRUE(panel.state);
    EXPECT_EQ(panel.box->state(), 0) << "no control yet: the write went nowhere";

    // The first call loads the layout, connects `box` and runs awakeFromNib; later calls return
    // the same view.
    View* view = panel.panelView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(panel.panelView(), view) << "loaded once";
    EXPECT_EQ(panel.awakeCount, 1);
    // Loading does not copy the field into the control: `state` is true while the box shows 0.
    // Values restored early therefore have to be restored again once the view exists.
    EXPECT_EQ(panel.box->state(), 0);
    panel.restoreValuesAndReturnError();
    EXPECT_EQ(panel.box->state(), 1);
}

TEST(PanelFrame, ResizeMainPanelToViewOnlyOnceInitialized) {
    Bundle bundle = frameBundle();
    FakeHost host;
    PDEPluginFor<FramePanel> plugin(bundle);
    auto& panel = static_cast<FramePanel&>(
        *plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)->front());
    Box accessCodeSettingsView;
    accessCodeSettingsView.setFrameSize({420, 130});
    // The view is loaded first, so that the refusal below comes from the flag and not from the
    // lack of a view.
    View* view = panel.panelView();
    ASSERT_NE(view, nullptr);
    panel.resizeMainPanelToView(accessCodeSettingsView);
    EXPECT_EQ(view->frameSize(), (Size{0, 0})) << "not before initializeUI";
    EXPECT_EQ(host.resized, 0);
    panel.initializeUI();
    panel.resizeMainPanelToView(accessCodeSettingsView);
    EXPECT_EQ(view->frameSize(), (Size{420, 130}));
    // The host hears of the one resize that took place; the early call sent no notice.
    EXPECT_EQ(host.resized, 1);
}

TEST(PanelFrame, PanelViewIsNoneWithoutALayout) {
    // No layout is registered under the name "Frame" that the panel asks for.
    Bundle bundle("Bare", "/nonexistent");
    FakeHost host;
    PDEPluginFor<FramePanel> plugin(bundle);
    auto& panel = *plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)->front();
    EXPECT_EQ(panel.panelView(), nullptr);
}

TEST(PanelFrame, ShouldShowHelpOpensTheBooksStartPageAndAnswersTrueOnFailure) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.file("Help/Frame Help"));
    writeFile(dir.file("Help/Frame Help/index.html"), "<p>help</p>\n");
    // The registry is shared by the whole process. It is cleared before the plug-in is made,
    // because clearing it afterwards would drop the book just registered.
    clearHelpRegistry();
    Bundle bundle = frameBundle(dir.path());
    FakeHost host;
    PDEPluginFor<FramePanel> plugin(bundle); // registers the bundle's books
    auto& panel = *plugin.PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)->front();
    // False means that the page was shown, true that it could not be.
    EXPECT_FALSE(panel.shouldShowHelp());
    ASSERT_EQ(shownHelpPages().size(), 1u);
    EXPECT_EQ(shownHelpPages()[0], std::filesystem::path(dir.file("Help/Frame Help/index.html")));

    clearHelpRegistry();
    // The panel does not register its books again, so the emptied registry leads to the failure
    // answer.
    EXPECT_TRUE(panel.shouldShowHelp()) << "no book registered";
}

// An empty `decoded` means that the text is refused as a whole, with no partial or replaced
// characters.
struct DecodeCase {
    const char* name;
    const char* encoding;
    const char* text;
    std::optional<std::string> decoded;
};

// An encoding whose first five characters are "UTF-8" gets a strict UTF-8 check, which refuses a
// character spelled with too many bytes, a surrogate and a sequence cut short: \xe2 announces
// three bytes and only two are there. Any other encoding, "utf-8" included, passes ASCII alone.
TEST(PPDText, DecodesByTheLanguageEncoding) {
    const DecodeCase cases[] = {
        {"Utf8Plain", "UTF-8", "Plain", "Plain"},
        {"Utf8Accent", "UTF-8", "Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"Utf8StrayLatin1Byte", "UTF-8", "Caf\xe9", std::nullopt},
        {"Utf8Overlong", "UTF-8", "\xc0\xaf", std::nullopt},
        {"Utf8Surrogate", "UTF-8", "\xed\xa0\x80", std::nullopt},
        {"Utf8Truncated", "UTF-8", "ab\xe2\x82", std::nullopt},
        {"FirstFiveCharactersCount", "UTF-8x", "Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"LowerCaseIsNotUtf8", "utf-8", "Caf\xc3\xa9", std::nullopt},
        {"AsciiPlain", "ISOLatin1", "Plain", "Plain"},
        {"AsciiRefusesHighBytes", "ISOLatin1", "Caf\xe9", std::nullopt},
        {"NoEncodingIsAscii", nullptr, "Plain", "Plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only lang_encoding is set, and it may be null. The struct and the literals it points to
        // are not libcups' to free.
        ppd_file_t ppd = {};
        ppd.lang_encoding = const_cast<char*>(c.encoding);
        EXPECT_EQ(decodePPDText(&ppd, c.text), c.decoded);
    }
    EXPECT_EQ(decodePPDText(nullptr, nullptr), std::nullopt);
}

TEST(PPDText, RealPPDTextsAndExactKeywordLookups) {
    ppd_file_t* ppd = ppdOpenFile(FIXTURES_DIR "/ab.ppd");
    ASSERT_NE(ppd, nullptr);
    // libcups hands ISOLatin1 texts over converted, with the encoding "UTF-8".
    ppd_option_t* c = findOptionExactly(ppd, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(decodePPDText(ppd, c->choices[0].text), "Caf\xc3\xa9");
    // The lookups of libcups ignore case and would find C for "c"; these must not.
    EXPECT_EQ(findOptionExactly(ppd, "c"), nullptr);
    EXPECT_NE(findChoiceExactly(c, "C2"), nullptr);
    EXPECT_EQ(findChoiceExactly(c, "c2"), nullptr);
    // A null option is accepted, so the result of findOptionExactly can be passed on unchecked.
    EXPECT_EQ(findChoiceExactly(nullptr, "C2"), nullptr);
    ppdClose(ppd);
}

} // namespace
