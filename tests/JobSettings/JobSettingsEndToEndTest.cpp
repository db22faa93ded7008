// From the dialog to the printer-ready job: the pdehost binary runs the job
// settings panel on the shipped PPD, the option list it prints goes through
// cupsfilter and the built filter, and Ghostscript runs the result: all pages
// print and the job leaves the hold it was given.
#include "ChainHarness.hpp"
#include "JobSettingsDialog.hpp"
#include "PdehostRun.hpp"

#include <algorithm>

namespace {

using orv::test::PdehostResult;

// The panel in the pdehost binary, as a user whose config home is `configHome`.
PdehostResult runDialog(const std::string& script, const std::string& configHome) {
    return orv::test::runPdehost({.deliverables = {kJobSettingsDeliverable},
                                  .ppd = kShippedPpd,
                                  .pluginDir = PANEL_DIR,
                                  .environment = {{"XDG_CONFIG_HOME", configHome}},
                                  .script = script});
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class JobSettingsChain : public ChainTest<> {
  public:
    std::string printerReadyJob(const PdehostResult& dialog) {
        CupsfilterRun run;
        run.input = samplePostScript();
        run.options = dialog.optionWords();
        ProgramResult chain = runCupsfilter(serverBin, run);
        EXPECT_EQ(chain.exitStatus, 0) << chain.err;
        // The printer reads the whole job: Ghostscript prints its four pages.
        GhostscriptReading gs = interpretWithGhostscript(keep(chain.out));
        EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
        EXPECT_EQ(gs.messages.find("%%[ Error"), std::string::npos) << gs.messages;
        EXPECT_EQ(gs.pages.size(), 4u) << gs.messages;
        return chain.out;
    }
    // The hold the job leaves in the printer's userdict once Ghostscript has
    // run it: "HoldType HoldKey".
    std::string holdAsThePrinterSeesIt(const std::string& job) {
        ProgramRun gs;
        gs.arguments = ghostscriptCommand("nullpage");
        gs.arguments.push_back(keep(job + "\n(HOLD=) print userdict /OrvHoldKey get dup "
                                          "/HoldType get =only ( ) print /HoldKey get =\n",
                                    "hold.prn"));
        ProgramResult r = runProgram(gs);
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        std::size_t at = r.out.find("HOLD=");
        return at == std::string::npos ? "" : r.out.substr(at + 5, r.out.find('\n', at) - at - 5);
    }
    ScratchDirectory config;
};

const std::string kChoosePrivatePrint = "show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                        "select featuresPopUpButton \"Private Print\"\n";

// Chooses private printing with the code 4711 under a custom job name, prints,
// and checks that the printer-ready job is held under the code.
void expectHeldUnderTypedCode(JobSettingsChain& chain, const std::string& configHome,
                              const std::string& name) {
    std::string quoted;
    for (char c : name)
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    PdehostResult host = runDialog(kChoosePrivatePrint +
                                       "type accessCodeTextField 4711\n"
                                       "select jobNameRadioButtons \"Custom job name:\"\n"
                                       "type customJobNameTextField \"" +
                                       quoted + "\"\nprint\n",
                                   configHome);
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    EXPECT_TRUE(contains(host.optionList(), "AccessCodeValue=4711")) << host.optionList();
    EXPECT_TRUE(contains(host.optionList(), "ZRCollate=PrivatePrint"));

    std::string job = chain.printerReadyJob(host);
    EXPECT_TRUE(contains(job, "%%BeginFeature: *ZRCollate PrivatePrint\n"));
    EXPECT_TRUE(contains(job, "userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put"))
        << job.substr(0, 600);
    EXPECT_EQ(chain.holdAsThePrinterSeesIt(job), "1 4711");
    // The filter writes a double quote of the name as a single one.
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '"', '\'');
    std::vector<std::string> header = jobLanguageLines(job);
    for (std::string line :
         {"@PJL JOBNAME=\"" + shown + "\"", std::string("@PJL USERNAME=\"root\""),
          std::string("@PJL ENTER LANGUAGE=POSTSCRIPT")})
        EXPECT_TRUE(hasLine(header, line)) << line << "\n" << ::testing::PrintToString(header);
    EXPECT_FALSE(hasLine(header, "@PJL SET HOLD=ZUSERBOX")) << "a private job goes to no box";
}

TEST_F(JobSettingsChain, PrivatePrintWithATypedCodeHoldsTheJobUnderIt) {
    // Job names with characters that CUPS's option parser gives a meaning to.
    for (const char* name : {"Payroll", "Bob's report", "say \"hi\"", "Q3 {plan}"}) {
        SCOPED_TRACE(name);
        expectHeldUnderTypedCode(*this, config.path(), name);
    }
}

// A job name that begins with "{" would reach pstops unescaped and be read as
// a collection that swallows "ZRCollate": the dialog refuses to print rather
// than send the private job without its hold.
TEST_F(JobSettingsChain, AJobNameOpeningWithABraceIsRefusedRatherThanPrintedUnheld) {
    PdehostResult host =
        runDialog(kChoosePrivatePrint + "type accessCodeTextField 4711\n"
                                        "select jobNameRadioButtons \"Custom job name:\"\n"
                                        "type customJobNameTextField \"{Q3 plan\"\nprint\n",
                  config.path());
    EXPECT_EQ(host.exitStatus, 2) << host.err;
    EXPECT_EQ(host.out, "");
    EXPECT_TRUE(contains(host.err, "\"JobNameValue\" cannot be passed to CUPS")) << host.err;
}

TEST_F(JobSettingsChain, PrivatePrintKeepingTheUsersDefaultCodeHoldsTheJobUnderIt) {
    PdehostResult host = runDialog(kChoosePrivatePrint + "print\n", config.path());
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    std::string code = storedCode(config.path() + "/orvanta");
    ASSERT_TRUE(orv::isFourDigitCode(code));
    EXPECT_TRUE(contains(host.optionList(), "AccessCodeValue=" + code)) << host.optionList();
    std::string job = printerReadyJob(host);
    EXPECT_TRUE(
        contains(job, "userdict /OrvHoldKey << /HoldType 1 /HoldKey (" + code + ") >> put"));
    EXPECT_EQ(holdAsThePrinterSeesIt(job), "1 " + code);
}

TEST_F(JobSettingsChain, ACustomBoxAnsweredAtThePromptGoesToThatBox) {
    PdehostResult host = runDialog("show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                   "select featuresPopUpButton \"Custom Box\"\nprint\n"
                                   "type boxNumberTextField 12\ntype passwordSecureTextField k3y\n"
                                   "press okButton\n",
                                   config.path());
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    std::string job = printerReadyJob(host);
    EXPECT_TRUE(contains(job, "/Destination [0012]")) << job.substr(0, 4000);
    EXPECT_TRUE(contains(job, "userdict /OrvHoldKey << /HoldType 1 /HoldKey (k3y) >> put"));
    EXPECT_EQ(holdAsThePrinterSeesIt(job), "1 k3y");
    std::vector<std::string> header = jobLanguageLines(job);
    for (const char* line : {"@PJL SET HOLD=ZUSERBOX", "@PJL SET ZUSERBOXID=\"0012\"",
                             "@PJL SET ZUSERBOXPASSWORD=\"k3y\""})
        EXPECT_TRUE(hasLine(header, line)) << line;
}

TEST(JobSettingsPdehost, AnInvalidCodeGivesTheAlertAndNoJob) {
    ScratchDirectory config;
    PdehostResult host =
        runDialog(kChoosePrivatePrint + "type accessCodeTextField 471\nprint\n", config.path());
    EXPECT_EQ(host.exitStatus, 1);
    EXPECT_TRUE(contains(host.err, "Invalid Access Code")) << host.err;
    EXPECT_FALSE(contains(host.out, "AccessCodeValue")) << "no option list";
    EXPECT_FALSE(contains(host.out + host.err, "471")) << "the code is in no message";
}

} // namespace
