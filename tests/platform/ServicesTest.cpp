// The services around the controls: print settings, string tables, help
// books, alerts, modal runs and window updates.
#include "Alert.hpp"
#include "Application.hpp"
#include "Bundle.hpp"
#include "HelpBooks.hpp"
#include "NotificationCenter.hpp"
#include "PrintSettings.hpp"
#include "RunProgram.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace orv;

// Checks each service by calling it directly and comparing what it returns, records or delivers
// with literal values. Settings and string tables are local objects, but the help registry, the
// alert record, the alert presenter, the modal runner and the default notification center are
// shared by the whole process. Tests that use these therefore clear them or put them back to
// nullptr, and observers are removed or end with their window. Presenter and runner are installed
// as pointers to locals, so they have to be uninstalled before the test returns.
TEST(PrintSettings, PresentAbsentAndClearingWrites) {
    PrintSettings settings;
    std::string value = "untouched";
    EXPECT_EQ(PMPrintSettingsGetValue(settings, "AccessCodeValue", &value),
              kPrintSettingsKeyNotFound);
    EXPECT_EQ(value, "untouched");
    PMPrintSettingsSetValue(settings, "AccessCodeValue", "");
    EXPECT_EQ(PMPrintSettingsGetValue(settings, "AccessCodeValue", &value), kPrintSettingsNoError);
    EXPECT_EQ(value, "") << "an empty value is present";
    PMPrintSettingsSetValue(settings, "AccessCodeValue", std::nullopt);
    EXPECT_FALSE(settings.contains("AccessCodeValue"));
    PMPrintSettingsSetValue(settings, "OxCoverModeState", "On");
    EXPECT_EQ(PMPrintSettingsCopyAsDictionary(settings),
              (PrintSettings::Dictionary{{"OxCoverModeState", "On"}}));
}

TEST(PrintSettings, DuplexModeFromTheSettings) {
    // Duplex is looked at before sides: the fourth row has None beside two-sided-long-edge and
    // still gives kPMDuplexNone. With Duplex absent, sides decides, so two-sided-short-edge gives
    // kPMDuplexTumble, and with both absent the answer is kPMDuplexNone.
    const std::pair<PrintSettings::Dictionary, int> cases[] = {
        {{}, kPMDuplexNone},
        {{{"Duplex", "DuplexNoTumble"}}, kPMDuplexNoTumble},
        {{{"Duplex", "DuplexTumble"}}, kPMDuplexTumble},
        {{{"Duplex", "None"}, {"sides", "two-sided-long-edge"}}, kPMDuplexNone},
        {{{"sides", "two-sided-short-edge"}}, kPMDuplexTumble},
        {{{"sides", "one-sided"}}, kPMDuplexNone},
    };
    for (const auto& [values, mode] : cases) {
        PrintSettings settings;
        for (const auto& [k, v] : values)
            settings.setValue(k, v);
        EXPECT_EQ(PMGetDuplex(settings), mode);
    }
}

TEST(PrintSettings, DerivedValuesFillOnlyWhatTheSettingsLack) {
    PrintSettings settings;
    settings.setDerivedValues([](const PrintSettings&) {
        return PrintSettings::Dictionary{{"Duplex", "DuplexTumble"}, {"ColorModel", "Gray"}};
    });
    settings.setValue("ColorModel", "CMYK");
    std::string value;
    EXPECT_EQ(PMPrintSettingsGetValue(settings, "ColorModel", &value), kPrintSettingsNoError);
    EXPECT_EQ(value, "CMYK") << "the setting wins";
    EXPECT_EQ(PMGetDuplex(settings), kPMDuplexTumble);
    EXPECT_EQ(PMPrintSettingsCopyAsDictionary(settings),
              (PrintSettings::Dictionary{{"ColorModel", "CMYK"}, {"Duplex", "DuplexTumble"}}));
    EXPECT_EQ(settings.dictionary().size(), 1u) << "derived values are not settings";

    // The copy takes ColorModel but not the derived-values function, so no Duplex is found and the
    // mode falls back to none.
    PrintSettings copy = settings;
    EXPECT_EQ(PMGetDuplex(copy), kPMDuplexNone) << "a copy holds the values only";
    // Assignment empties the values yet leaves the target's own function in place, so Duplex is
    // derived again.
    settings = PrintSettings();
    EXPECT_EQ(PMGetDuplex(settings), kPMDuplexTumble) << "replacing the values keeps the host's";
}

TEST(StringTable, MissingKeysShowThemselvesAndFaultsNameTheirLine) {
    StringTable table;
    // parse answers nullopt on success and otherwise the line number with the fault. Comments are
    // skipped, and the escapes for a quote and a newline are resolved in the stored text.
    ASSERT_EQ(table.parse("/* texts */\n\"Off\" = \"Aus\";\n// more\n"
                          "\"Please type a page range.\" = \"Say \\\"which\\\"\\nplease\";\n"),
              std::nullopt);
    EXPECT_EQ(table.localizedString("Off"), "Aus");
    EXPECT_EQ(table.localizedString("Please type a page range."), "Say \"which\"\nplease");
    EXPECT_EQ(table.localizedString("None"), "None");

    EXPECT_EQ(table.parse("\"A\" = \"1\";\n\n\"B\" = 2;\n"), "3: expected \"key\" = \"text\";");
    EXPECT_EQ(table.localizedString("Off"), "Aus") << "a faulty text keeps the table";

    ScratchDirectory dir;
    writeFile(dir.file("Localizable.strings"), "\"Name\" = \"Panel\"\n");
    Bundle bundle("Broken", dir.path());
    EXPECT_EQ(bundle.loadError(),
              dir.file("Localizable.strings") + ":1: expected \"key\" = \"text\";");
    EXPECT_EQ(bundle.localizedString("Name"), "Name");

    // A FIFO or a device in the bundle's place is an error, never a wait or an endless read.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(table.loadFile(dir.file("fifo")), dir.file("fifo") + ": is not a regular file");
    EXPECT_EQ(table.loadFile("/dev/zero"), std::string("/dev/zero: is not a regular file"));
}

TEST(HelpBooks, OpenRegisteredBooksOnlyAndStayInsideThem) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.file("Help/Watermark Help"));
    writeFile(dir.file("Help/Watermark Help/index.html"), "<p>start</p>\n");
    writeFile(dir.file("Help/Watermark Help/page.html"), "<p>page</p>\n");
    writeFile(dir.file("secret.html"), "<p>outside</p>\n");
    clearHelpRegistry();
    EXPECT_EQ(AHRegisterHelpBook(dir.path()), kHelpNoError);
    // A directory that does not exist is accepted at registration; a book that cannot be found
    // shows only when a page is opened.
    EXPECT_EQ(AHRegisterHelpBook(dir.file("nothing-here")), kHelpNoError);

    EXPECT_EQ(AHGotoPage("Watermark Help"), kHelpNoError);
    EXPECT_EQ(AHGotoPage("Watermark Help", "page.html"), kHelpNoError);
    EXPECT_EQ(AHGotoPage("Publishing Help"), kHelpBookNotFound);
    // From Help/Watermark Help two steps up lead to the secret.html written above. The file
    // exists, so the answer comes from the book's boundary and not from a missing file.
    EXPECT_EQ(AHGotoPage("Watermark Help", "../../secret.html"), kHelpPageNotFound);
    EXPECT_EQ(AHGotoPage("Watermark Help", "missing.html"), kHelpPageNotFound);
    ASSERT_EQ(shownHelpPages().size(), 2u);
    EXPECT_EQ(shownHelpPages()[1].filename(), "page.html");
    clearHelpRegistry();
}

TEST(Alerts, AreRecordedInOrderWhateverPresenterShowsThem) {
    clearShownAlerts();
    EXPECT_EQ(NSRunAlertPanel("Page Number Error", "Please type a page range.", "OK"),
              kAlertDefaultReturn);
    struct Counting : AlertPresenter {
        int shown = 0;
        // The comma expression counts the call and then answers 7, a value that shows the
        // presenter's own return reaching the caller.
        int present(const AlertRecord&) override { return ++shown, 7; }
    } presenter;
    setAlertPresenter(&presenter);
    EXPECT_EQ(NSRunInformationalAlertPanel("Done", "Switched.", "OK"), 7);
    setAlertPresenter(nullptr);
    ASSERT_EQ(shownAlerts().size(), 2u);
    EXPECT_EQ(shownAlerts()[0], (AlertRecord{AlertRecord::Style::Warning, "Page Number Error",
                                             "Please type a page range.", "OK"}));
    EXPECT_EQ(shownAlerts()[1].style, AlertRecord::Style::Informational);
    EXPECT_EQ(presenter.shown, 1);
    clearShownAlerts();
}

// A runner that presses a button of the window, as a user would.
struct ScriptedRunner : ModalRunner {
    std::function<void(Window&)> user;
    int runs = 0;
    void run(Window& window, const std::function<bool()>& isStopped) override {
        ++runs;
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(isStopped());
        // The runner returns after one user action whether or not a stop was asked for; returning
        // without a stop is what giving up means here.
        if (user) user(window);
    }
};

TEST(ModalRun, AnswersTheStopCodeOrAbortsWhenTheRunnerGivesUp) {
    Window dialog;
    dialog.setTitle("Custom Box");
    EXPECT_EQ(runModalForWindow(dialog), kModalResponseAbort) << "no runner installed";

    ScriptedRunner runner;
    setModalRunner(&runner);
    runner.user = [&dialog](Window& window) {
        EXPECT_EQ(modalWindow(), &window);
        if (&window != &dialog) return; // the inner window: the user gives up
        // A nested run, as the edit dialog inside the list window.
        Window inner;
        EXPECT_EQ(runModalForWindow(inner), kModalResponseAbort);
        // The code is given after the inner run has ended, so it belongs to the outer run and
        // comes back as 200 below.
        stopModalWithCode(200);
    };
    EXPECT_EQ(runModalForWindow(dialog), 200);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(modalWindow(), nullptr);
    EXPECT_EQ(runner.runs, 2);
    setModalRunner(nullptr);
}

TEST(WindowUpdates, ReachObserversOfThatWindowUntilTheyLeave) {
    auto& center = NotificationCenter::defaultCenter();
    int mine = 0, any = 0;
    int observer = 0, other = 0;
    {
        Window window, elsewhere;
        // Observers are told apart by address, so a local int serves as identity. Passing &window
        // limits delivery to that sender, while nullptr below accepts updates from both windows.
        center.addObserver(&observer, std::string(Window::kDidUpdateNotification), &window,
                           [&] { ++mine; });
        center.addObserver(&other, std::string(Window::kDidUpdateNotification), nullptr, [&] {
            ++any;
            center.removeObserver(&other); // leaving from inside a notification is safe
        });
        window.update();
        elsewhere.update();
        window.update();
        EXPECT_EQ(mine, 2);
        EXPECT_EQ(any, 1);
    }
    // The first observer was not removed by hand; its entry goes when the window it was bound to
    // is destroyed. The count comes from the shared center, so an observer left by another test
    // would show here too.
    EXPECT_EQ(center.observationCount(), 0u) << "gone with its window";
}

TEST(WindowUpdates, FollowAViewIntoTheWindowItIsShownInLater) {
    // A panel subscribes at its creation, before its view is in any window.
    View panelView;
    int updates = 0;
    int observer = 0;
    // The subscription is tied to the view and not to a window, so it has to follow setHostWindow
    // in both directions.
    observeWindowUpdates(&observer, panelView, [&] { ++updates; });
    Window dialog, other;
    dialog.update();
    EXPECT_EQ(updates, 0) << "not in a window yet";
    panelView.setHostWindow(&dialog);
    EXPECT_EQ(panelView.window(), &dialog);
    dialog.update();
    other.update();
    EXPECT_EQ(updates, 1);
    panelView.setHostWindow(nullptr);
    dialog.update();
    EXPECT_EQ(updates, 1) << "taken out of the dialog";
    // The callback refers to a local counter and the center outlives this test, so the observer
    // has to be taken out here.
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST(WindowUpdates, FlickeringTheFirstResponderCommitsAnEditAndKeepsTheFocus) {
    Window window;
    View& panel = window.addSubview(std::make_unique<View>());
    auto& field = static_cast<TextField&>(panel.addSubview(std::make_unique<TextField>()));
    std::string committed;
    field.setAction([&](Control& c) { committed = static_cast<TextField&>(c).stringValue(); });
    window.flickerFirstResponder(); // nothing focused: nothing happens
    ASSERT_TRUE(field.typeReplacingText("1234"));
    EXPECT_EQ(committed, "");
    window.flickerFirstResponder();
    EXPECT_EQ(committed, "1234");
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(window.firstResponder(), &field);
}

} // namespace
