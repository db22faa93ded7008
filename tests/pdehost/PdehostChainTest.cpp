// pdehost's option list on the way to the printer: handed to cupsfilter as
// one -o argument, as `cupsfilter -o "$(pdehost …)"` hands it, through
// CUPS's own filters, the built orvfilter and the shipped PPD.
#include "ChainHarness.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PdehostChain, AJobNameStartingWithABraceReachesCupsfilterAsOneOptionOfMany) {
    std::string why = chainUnavailableReason({"cupsfilter", "gs"});
    if (!why.empty()) GTEST_SKIP() << why;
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
    ASSERT_EQ(options.exitStatus, 0) << options.err;
    ASSERT_FALSE(options.out.empty());
    std::string list = options.out.substr(0, options.out.size() - 1);
    EXPECT_NE(list.find("JobNameValue=\\{Q3 "), std::string::npos) << list;

    ServerBin serverBin = makeServerBin(scratch.path());
    CupsfilterRun run;
    run.input = samplePostScript();
    run.options = {list};
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;
    // cupsfilter read the one -o argument as seven options, the brace kept
    // inside the job name, and hands them on separately.
    EXPECT_NE(chain.err.find("argv[5]=\"AccessCodeValue=4711 JobNameValue={Q3 OxWatermarkState=On "
                             "TestAngle=0 TestNote= TestState=Off ZRCollate=PrivatePrint\""),
              std::string::npos)
        << chain.err.substr(0, 2000);
    EXPECT_NE(chain.out.find("@PJL JOBNAME=\"{Q3\""), std::string::npos);
    // Known limit of CUPS itself, not of the list: cupsfilter writes argv[5]
    // for its filters escaping only white space and backslashes, and pstops
    // reads "JobNameValue={Q3 ..." again as a collection that swallows the
    // later ZRCollate, so pstops marks the default ZRCollate and the job
    // carries no hold. The day CUPS escapes braces there, this flips.
    EXPECT_EQ(chain.out.find("%%BeginFeature: *ZRCollate PrivatePrint"), std::string::npos);
}

} // namespace
