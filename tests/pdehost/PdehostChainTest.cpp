// pdehost's option list on the way to the printer: handed to cupsfilter as
// one -o argument, as `cupsfilter -o "$(pdehost …)"` hands it, through
// CUPS's own filters, the built orvfilter and the shipped PPD.
#include "ChainHarness.hpp"

#include <gtest/gtest.h>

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

} // namespace
