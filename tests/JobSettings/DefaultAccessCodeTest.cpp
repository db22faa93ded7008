// The user's own default access code in place of a code every such printer's
// users know: drawn once per user, kept in the user's preferences, offered in
// the field (which dumps show as stars), and nowhere else.
#include "DefaultAccessCode.hpp"

#include "JobSettingsDialog.hpp"
#include "PdehostRun.hpp"
#include "Preferences.hpp"

#include <filesystem>
#include <regex>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(DefaultAccessCode, DrawsFourDigitsFromTheRandomSource) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto code = orv::drawAccessCode();
        ASSERT_TRUE(code);
        EXPECT_TRUE(orv::isFourDigitCode(*code)) << *code;
        seen.insert(*code);
    }
    // 200 draws from 10000 codes: fewer than 150 different ones is vanishingly unlikely.
    EXPECT_GT(seen.size(), 150u);
}

const std::string kChoosePrivatePrint = "show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                        "select featuresPopUpButton \"Private Print\"\n";

struct DialogRun {
    orv::test::PdehostResult result;
    std::string fieldShows; // the access code field's text in the dump (stars for a code)
    std::string savedCode;  // AccessCodeValue in the saved option list
};

DialogRun choosePrivatePrint(const std::string& prefs, const std::string& settingsFile = "",
                             const std::string& more = "") {
    DialogRun r{orv::test::runPdehost({.deliverables = {kJobSettingsDeliverable},
                                       .ppd = kShippedPpd,
                                       .pluginDir = PANEL_DIR,
                                       .preferences = prefs,
                                       .settingsFile = settingsFile,
                                       .script = kChoosePrivatePrint + "dump\n" + more}),
                ""};
    std::smatch match;
    static const std::regex field("textfield accessCodeTextField text=\"([^\"]*)\"");
    if (std::regex_search(r.result.err, match, field)) r.fieldShows = match[1];
    static const std::regex saved("AccessCodeValue=\"?([0-9]*)");
    if (std::regex_search(r.result.out, match, saved)) r.savedCode = match[1];
    return r;
}

TEST(DefaultAccessCode, EachUserGetsACodeOfTheirOwn) {
    ScratchDirectory home;
    std::set<std::string> codes;
    for (int user = 0; user < 6; ++user) {
        std::string prefs = home.file("user" + std::to_string(user));
        DialogRun r = choosePrivatePrint(prefs, "", "save\n");
        ASSERT_EQ(r.result.exitStatus, 0) << r.result.err;
        EXPECT_EQ(r.fieldShows, "****") << r.result.err;
        EXPECT_TRUE(orv::isFourDigitCode(r.savedCode)) << r.result.out;
        EXPECT_EQ(r.savedCode, storedCode(prefs));
        codes.insert(r.savedCode);
    }
    // Six users all with one code would be a shared code (chance 1e-20 if drawn).
    EXPECT_GT(codes.size(), 1u);
}

TEST(DefaultAccessCode, TheSameUserGetsTheSameCodeAgain) {
    ScratchDirectory home;
    DialogRun first = choosePrivatePrint(home.file("prefs"), "", "save\n");
    DialogRun second = choosePrivatePrint(home.file("prefs"), "", "save\n");
    ASSERT_TRUE(orv::isFourDigitCode(first.savedCode)) << first.result.out;
    EXPECT_EQ(second.savedCode, first.savedCode);

    // In another application of the same user: ticking the access code box.
    JobSettingsDialog dialog(kShippedPpd, {}, home.file("prefs-in-process/orvanta"));
    std::string out =
        dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\nselect featuresPopUpButton "
                   "\"Stored Job\"\ntick accessCodeCheckBox\nsave\n");
    std::string code = storedCode(home.file("prefs-in-process/orvanta"));
    EXPECT_TRUE(orv::isFourDigitCode(code));
    EXPECT_EQ(dialog.setting("AccessCodeValue"), code);
    JobSettingsDialog again(kShippedPpd, {}, home.file("prefs-in-process/orvanta"));
    again.run("show OrvantaJobSettings\ntick jobStorageCheckBox\nselect featuresPopUpButton "
              "\"Private Print\"\nsave\n");
    EXPECT_EQ(again.setting("AccessCodeValue"), code);
}

TEST(DefaultAccessCode, AFreshUsersCodeIsOnlyInTheFieldAndThePreferencesFile) {
    ScratchDirectory home;
    std::string prefs = home.file("prefs");
    // The dialog is left without saving: the code is only offered.
    DialogRun r = choosePrivatePrint(prefs, home.file("settings"));
    EXPECT_TRUE(contains(r.result.err, "without save or print")) << r.result.err;
    EXPECT_EQ(r.fieldShows, "****") << r.result.err;
    std::string code = storedCode(prefs);
    ASSERT_TRUE(orv::isFourDigitCode(code));

    // The field offers it on screen; the dump on standard error shows stars.
    EXPECT_FALSE(contains(r.result.err, code)) << r.result.err;
    EXPECT_FALSE(contains(r.result.out, code));
    std::vector<std::string> holders;
    for (const auto& entry : fs::recursive_directory_iterator(home.path()))
        if (entry.is_regular_file() && contains(readFile(entry.path()), code))
            holders.push_back(fs::relative(entry.path(), home.path()));
    EXPECT_EQ(holders, std::vector<std::string>{"prefs/preferences.json"});
    struct stat info {};
    ASSERT_EQ(stat((prefs + "/preferences.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(DefaultAccessCode, WithoutUsablePreferencesTheFieldStaysEmptyAndValidationAsks) {
    ScratchDirectory home;
    writeFile(home.file("not-a-folder"), "");
    DialogRun r = choosePrivatePrint(home.file("not-a-folder/orvanta"), "", "print\n");
    EXPECT_EQ(r.fieldShows, "") << r.result.err;
    EXPECT_EQ(r.result.exitStatus, 1);
    EXPECT_TRUE(contains(r.result.err, "Invalid Access Code")) << r.result.err;
    EXPECT_FALSE(contains(r.result.out + r.result.err, "7391"));
}

TEST(DefaultAccessCode, AStoredValueThatIsNoCodeIsReplaced) {
    ScratchDirectory home;
    {
        orv::PreferenceStore store(home.file("prefs"));
        store.setValue(orv::kDefaultAccessCodeKey, std::string("12a"));
        ASSERT_FALSE(store.synchronize());
    }
    DialogRun r = choosePrivatePrint(home.file("prefs"), "", "save\n");
    EXPECT_TRUE(orv::isFourDigitCode(r.savedCode)) << r.result.out;
    EXPECT_EQ(storedCode(home.file("prefs")), r.savedCode);
}

} // namespace
