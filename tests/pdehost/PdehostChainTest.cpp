// pdehost's option list on the way to the printer: handed to cupsfilter as
// one -o argument, as `cupsfilter -o "$(pdehost …)"` hands it, through
// CUPS's own filters, the built orvfilter and the shipped PPD.
#include "ChainHarness.hpp"
#include "PrivateCupsd.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A value that starts with a brace cannot cross CUPS: cupsfilter and cupsd
// hand the options on to their filters escaping only white space, backslashes
// and quotes, and pstops then reads "JobNameValue={Q3 ..." as a collection
// that swallows the later options, ZRCollate among them, so the private job
// would print without its hold. The dialog refuses it instead.
TEST(PdehostChain, AValueStartingWithABraceIsRefusedRatherThanLosingTheHold) {
    ScratchDirectory scratch;
    writeFile(scratch.file("settings"), "JobNameValue=\\{Q3\nOxWatermarkState=On\n"
                                        "ZRCollate=PrivatePrint\nAccessCodeValue=4711\n");
    ProgramRun dialog;
    dialog.arguments = {PDEHOST_PATH,
                        "--ppd",
                        shippedPpd(),
                        "--settings",
                        scratch.file("settings"),
                        "--prefs",
                        scratch.file("prefs"),
                        "--plugin-dir",
                        TEST_PLUGIN_DIR,
                        "TestPanel"};
    dialog.input = "print\n";
    ProgramResult options = runProgram(dialog);
    EXPECT_EQ(options.exitStatus, 2);
    EXPECT_EQ(options.out, "");
    EXPECT_NE(options.err.find("the value of \"JobNameValue\" cannot be passed to CUPS: a value "
                               "that starts with '{'"),
              std::string::npos)
        << options.err;
}

// --submit to a queue the scheduler does not have says so, as lp does,
// rather than CUPS's "No such file or directory".
TEST(PdehostChain, SubmittingToAQueueThatDoesNotExistSaysSo) {
    std::string why = chainUnavailableReason({"cupsd", "lpstat"});
    if (!why.empty()) GTEST_SKIP() << why;
    ScratchDirectory scratch;
    chmod(scratch.path().c_str(), 0755);
    PrivateCupsd cupsd;
    CupsdSetup setup;
    setup.serverBin = "/usr/lib/cups";
    setup.dataDir = "/usr/share/cups";
    why = cupsd.start(scratch.path(), setup);
    if (!why.empty()) GTEST_SKIP() << why;
    writeFile(scratch.file("job.ps"), "%!PS\nshowpage\n");
    ProgramRun dialog;
    dialog.arguments = {
        PDEHOST_PATH, "--prefs", scratch.file("prefs"),  "--plugin-dir", TEST_PLUGIN_DIR,
        "--submit",   "nosuch",  scratch.file("job.ps"), "TestPanel"};
    dialog.environment = {{"CUPS_SERVER", cupsd.host}};
    dialog.input = "print\n";
    ProgramResult result = runProgram(dialog);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("pdehost: there is no queue \"nosuch\" (lpstat -p lists the queues)"),
              std::string::npos)
        << result.err;
}

} // namespace
