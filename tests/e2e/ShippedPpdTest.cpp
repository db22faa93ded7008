// The shipped PPD as libcups, cupstestppd and Ghostscript see it: the options
// the filter and the panels rely on, the media menus that end with one item
// per input slot, the hardware constraints, and feature code that runs.
#include "ChainHarness.hpp"
#include "JobOptions.hpp"

#include <algorithm>
#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// std::unique_ptr calls the deleter only for a non-null pointer, so a PPD that failed to open
// never reaches ppdClose.
struct PpdCloser {
    void operator()(ppd_file_t* p) const { ppdClose(p); }
};
using Ppd = std::unique_ptr<ppd_file_t, PpdCloser>;

// The caller owns the result, and it is null when libcups cannot open or parse the file;
// ppdLastError then holds the reason. Options, choices and attributes found through it point into
// this PPD, so they must not be used after the Ppd goes out of scope.
Ppd openShipped() {
    return Ppd(ppdOpenFile(shippedPpd().c_str()));
}

// Gives the choice keywords in the order libcups holds them, which the tests on first, last and
// trailing items depend on. An option the PPD lacks gives an empty list, so comparing with an
// expected list fails instead of crashing. The keywords are copies and outlive the PPD.
std::vector<std::string> choices(ppd_file_t* ppd, const char* option) {
    std::vector<std::string> keywords;
    if (ppd_option_t* o = ppdFindOption(ppd, option))
        for (int i = 0; i < o->num_choices; ++i)
            keywords.push_back(o->choices[i].choice);
    return keywords;
}

TEST(ShippedPpd, PassesCupstestppd) {
    std::string tool = findProgram("cupstestppd");
    if (tool.empty()) GTEST_SKIP() << "cupstestppd is not installed";
    // The filter is checked by the install; here it is not on this machine yet.
    ProgramRun run;
    run.arguments = {tool, "-I", "filters", shippedPpd()};
    ProgramResult r = runProgram(run);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

// Goes from the PPD's attributes to its option names, then to the menus and the code behind single
// choices. The ASSERT lines guard pointers that are dereferenced right after them.
TEST(ShippedPpd, CarriesWhatTheFilterAndThePanelsUse) {
    Ppd ppd = openShipped();
    ASSERT_TRUE(ppd) << ppdErrorString(ppdLastError(nullptr));
    EXPECT_STREQ(ppd->manufacturer, "Orvanta");
    ppd_attr_t* filter = ppdFindAttr(ppd.get(), "cupsFilter", nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(filter->value, "application/vnd.cups-postscript 0 orvfilter");
    // CUPS sends jcl_begin ahead of the PostScript, so a JCLBegin entry in the PPD would put a
    // second header into the job.
    EXPECT_EQ(ppd->jcl_begin, nullptr) << "the filter writes the job-language header itself";
    ppd_attr_t* color = ppdFindAttr(ppd.get(), "ColorDevice", nullptr);
    ASSERT_NE(color, nullptr);
    EXPECT_STRCASEEQ(color->value, "True");

    for (const char* option :
         {"ZRCollate", "OxManagment", "WmText", "WmFont", "WmColor", "WmType", "WmAngle", "WmSize",
          "WmTransparent", "WmIntensity", "WmFlag", "InputSlot", "MediaType", "CoverMediaType",
          "PageMediaType", "TransMediaType", "Duplex", "ColorModel"})
        EXPECT_NE(ppdFindOption(ppd.get(), option), nullptr) << option;

    // Comparing whole lists pins the number and order of the choices as well as their names. The
    // size checks further down only ask that a menu is long enough.
    EXPECT_EQ(choices(ppd.get(), "OxManagment"),
              (std::vector<std::string>{"Default", "MG00000000"}));
    EXPECT_EQ(choices(ppd.get(), "WmFlag"),
              (std::vector<std::string>{"None", "Single", "Multiple"}));
    EXPECT_EQ(choices(ppd.get(), "WmTransparent").size(), 2u);
    // Items are counted from zero: item 4 exists only with at least five choices, and item 2 with
    // at least three.
    EXPECT_GE(choices(ppd.get(), "WmSize").size(), 5u);       // the panel selects item 4
    EXPECT_GE(choices(ppd.get(), "WmIntensity").size(), 3u);  // ... and item 2
    EXPECT_EQ(choices(ppd.get(), "WmColor").back(), "Black"); // the one a greyscale job can use

    for (const char* choice :
         {"PrnDef", "QuickCopy", "ProofHold", "JobStorage", "PrivatePrint", "CustomBox"})
        EXPECT_NE(ppdFindChoice(ppdFindOption(ppd.get(), "ZRCollate"), choice), nullptr) << choice;
    std::string privatePrint =
        ppdFindChoice(ppdFindOption(ppd.get(), "ZRCollate"), "PrivatePrint")->code;
    // The search is for the literal text, so even a changed space inside one of these pieces of
    // code in the PPD fails the test.
    for (const char* placeholder : {"/HoldType 0", "/HoldKey (7391)", "pop pop pop"})
        EXPECT_NE(privatePrint.find(placeholder), std::string::npos) << placeholder;
    std::string customBox = ppdFindChoice(ppdFindOption(ppd.get(), "ZRCollate"), "CustomBox")->code;
    EXPECT_NE(customBox.find("/Destination [0000]"), std::string::npos);
    std::string accounting =
        ppdFindChoice(ppdFindOption(ppd.get(), "OxManagment"), "MG00000000")->code;
    EXPECT_NE(accounting.find("/setmanagementnumber"), std::string::npos);
}

// The publishing panel takes the last items of each media menu to stand for
// the input slots, in order; the filter captures one line of code per choice.
TEST(ShippedPpd, MediaMenusEndWithTheInputSlots) {
    Ppd ppd = openShipped();
    ASSERT_TRUE(ppd);
    // The expected tail is read from the PPD itself, so an input slot added there must also be
    // added to the end of all three media menus, in the same place in the order.
    std::vector<std::string> slots = choices(ppd.get(), "InputSlot");
    for (const char* option : {"CoverMediaType", "PageMediaType", "TransMediaType"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> media = choices(ppd.get(), option);
        // Strictly more choices than slots leaves room for PrnDef in front of them, and keeps the
        // iterator arithmetic below inside the vector. With 4 slots and 9 choices, the compared
        // tail would be items 5 to 8.
        ASSERT_GT(media.size(), slots.size());
        EXPECT_EQ(media.front(), "PrnDef");
        EXPECT_EQ(std::vector<std::string>(media.end() - slots.size(), media.end()), slots);
        for (const auto& choice : media)
            EXPECT_EQ(
                std::string(ppdFindChoice(ppdFindOption(ppd.get(), option), choice.c_str())->code)
                    .find('\n'),
                std::string::npos)
                << choice;
    }
    for (const auto& choice : choices(ppd.get(), "Duplex"))
        EXPECT_EQ(
            std::string(ppdFindChoice(ppdFindOption(ppd.get(), "Duplex"), choice.c_str())->code)
                .find('\n'),
            std::string::npos)
            << "the filter rewrites the one line after the Duplex feature comment";
}

// The marks are set on top of the PPD's defaults, so a case expected to be free of conflicts also
// shows that its choices agree with every default it leaves alone.
struct Conflict {
    const char* name;
    std::vector<std::pair<const char*, const char*>> marks;
    bool conflicts;
};

// The cases come in pairs that differ in one respect. Tray4 as the cover tray, for example, must
// conflict with OrvLowerTrays=NotInstalled and be accepted with Installed, which shows that the
// constraint depends on the fitted trays and not on Tray4 alone.
TEST(ShippedPpd, ConstraintsFollowTheHardware) {
    const Conflict cases[] = {
        {"TransparencyFromTheMultipurposeTray",
         {{"MediaType", "Transparency"}, {"InputSlot", "Tray1"}},
         false},
        {"TransparencyFromACassette",
         {{"MediaType", "Transparency"}, {"InputSlot", "Tray2"}},
         true},
        {"TwoSidedLabels", {{"MediaType", "Labels"}, {"Duplex", "DuplexNoTumble"}}, true},
        {"TwoSidedPlainPaper", {{"MediaType", "Plain"}, {"Duplex", "DuplexTumble"}}, false},
        {"CoverFromAMissingTray",
         {{"OrvLowerTrays", "NotInstalled"}, {"CoverMediaType", "Tray4"}},
         true},
        {"CoverFromAFittedTray",
         {{"OrvLowerTrays", "Installed"}, {"CoverMediaType", "Tray4"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks are stored in the PPD object, so each case opens its own and starts without the
        // choices of the case before it.
        Ppd ppd = openShipped();
        ppdMarkDefaults(ppd.get());
        for (const auto& [option, choice] : c.marks)
            ppdMarkOption(ppd.get(), option, choice);
        // One clash can be counted for more than one option, so only zero or non-zero is compared.
        EXPECT_EQ(ppdConflicts(ppd.get()) > 0, c.conflicts);
    }
}

// Every choice's code, as shipped (placeholders not yet completed), runs in
// Ghostscript without an error even outside CUPS's stopped wrapper.
TEST(ShippedPpd, EveryChoiceRunsInGhostscript) {
    std::string gs = findProgram("gs");
    if (gs.empty()) GTEST_SKIP() << "Ghostscript is not installed";
    Ppd ppd = openShipped();
    ASSERT_TRUE(ppd);
    // All choices go into a single job and run one after another in PPD order, so each one meets
    // the graphics state and page device that the earlier ones left behind.
    std::string job = "%!PS\n";
    for (int g = 0; g < ppd->num_groups; ++g)
        for (int o = 0; o < ppd->groups[g].num_options; ++o) {
            ppd_option_t& option = ppd->groups[g].options[o];
            // For each choice, stopped catches an error and the job prints FAILED with option and
            // choice, then goes on to the next; cleartomark drops whatever the code left on the
            // stack. The line break before the closing brace keeps a trailing % comment in the
            // code from swallowing the brace.
            for (int c = 0; c < option.num_choices; ++c)
                job += "mark {\n" + std::string(option.choices[c].code) + "\n} stopped { (FAILED " +
                       option.keyword + " " + option.choices[c].choice +
                       "\\n) print } if cleartomark\n";
        }
    // This page runs outside any stopped, so if the choices leave the interpreter unable to set
    // text or show a page, the error ends the job and shows in the exit status.
    job += "/Helvetica 12 selectfont 72 72 moveto (ok) show showpage\n";
    ScratchDirectory scratch;
    writeFile(scratch.file("choices.ps"), job);
    ProgramRun run;
    run.arguments = {gs,
                     "-q",
                     "-dSAFER",
                     "-dBATCH",
                     "-dNOPAUSE",
                     "-sDEVICE=nullpage",
                     scratch.file("choices.ps")};
    ProgramResult r = runProgram(run);
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    // A caught error leaves the exit status at 0, so only this search of the output reveals a
    // failing choice; -q keeps Ghostscript's banner out of that output.
    EXPECT_EQ(r.out.find("FAILED"), std::string::npos) << r.out;
}

} // namespace

// Every setting of the job option table is offered to standard dialogs as the
// table names it: a free value as one custom parameter of the named type with
// two listed choices (GTK hides an option with fewer), a switching choice as
// a listed choice; and every option of ours in the PPD is one the table reads.
TEST(ShippedPpd, OffersEveryJobOptionOfTheTableToStandardDialogs) {
    Ppd ppd = openShipped();
    ASSERT_TRUE(ppd);
    for (const orv::FreeValueSetting& row : orv::kFreeValueSettings) {
        const std::string option(row.ppdOption);
        SCOPED_TRACE(option);
        // Custom is the choice that carries the free value, as in OrvAccessCode=Custom.4711; None
        // and Default are the two listed ones.
        EXPECT_EQ(choices(ppd.get(), option.c_str()),
                  (std::vector<std::string>{"None", "Default", "Custom"}));
        ppd_coption_t* custom = ppdFindCustomOption(ppd.get(), option.c_str());
        ASSERT_NE(custom, nullptr);
        ASSERT_EQ(cupsArrayCount(custom->params), 1);
        auto* param = static_cast<ppd_cparam_t*>(cupsArrayFirst(custom->params));
        EXPECT_EQ(std::string(param->name), std::string(row.ppdParameter));
        const bool masked = row.secret;
        // This holds in both directions: a secret setting must have one of the two types that
        // dialogs mask, and a setting that is not secret must have neither.
        EXPECT_EQ(param->type == PPD_CUSTOM_PASSCODE || param->type == PPD_CUSTOM_PASSWORD, masked);
    }
    for (const orv::SwitchingChoice& row : orv::kSwitchingChoices) {
        const std::string option(row.ppdOption), choice(row.choice);
        EXPECT_NE(ppdFindChoice(ppdFindOption(ppd.get(), option.c_str()), choice.c_str()), nullptr)
            << option << " " << choice;
    }
    // The loops above go from the table to the PPD; this one goes back from the PPD to the table,
    // so an Orv option added to the PPD alone fails. OrvLowerTrays is exempt because it describes
    // the printer's fitted trays, not a job setting.
    for (int g = 0; g < ppd->num_groups; ++g)
        for (int o = 0; o < ppd->groups[g].num_options; ++o) {
            std::string_view keyword = ppd->groups[g].options[o].keyword;
            if (!keyword.starts_with("Orv") || keyword == "OrvLowerTrays") continue;
            // The comparison with end() is valid only while both calls of sourceOptionNames refer
            // to the same sequence.
            const bool inTable = std::ranges::find(orv::sourceOptionNames(), keyword) !=
                                 orv::sourceOptionNames().end();
            EXPECT_TRUE(inTable) << keyword << " is offered but no setting reads it";
        }
    // These two are attributes, not options, so the loop over the option groups does not meet
    // them. The password value must match exactly, while any value of cupsJobAccountId will do.
    ppd_attr_t* password = ppdFindAttr(ppd.get(), "cupsJobPassword", nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_STREQ(password->value, "1111");
    EXPECT_NE(ppdFindAttr(ppd.get(), "cupsJobAccountId", nullptr), nullptr);
}
