/*
 * Tests the EmulationSelector command at two levels: in process against a scripted USB bus, where
 * a printer can be present or absent, and as the built program, where exit status and both output
 * streams are checked.
 */
#include "CommandLine.hpp"

#include "RunProgram.hpp"
#include "ScriptedUsb.hpp"
#include "TraceCapture.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

const std::string kFailureAlert =
    "Error: Cannot find and communicate with a Orvanta Pell printer\n";

std::string lastLine(const std::string& text) {
    // Steps over a closing newline so that the search finds the one before it. "a\nb\n" has end 3,
    // the search from 2 finds index 1, and the result is "b\n", with its newline kept.
    const size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
    const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(EmulationSelectorCommand, AlertIsTheLastLineAndSetsTheStatus) {
    struct Case {
        std::string argument;
        bool printerAttached;
        int status;
        std::string lastLine;
    };
    const Case cases[] = {
        {"--auto", true, 0, "Printer set to ZPDL Auto mode\n"},
        {"--plain", true, 0, "Printer set to ZPDL mode\n"},
        {"--auto", false, 1, kFailureAlert},
        {"--plain", false, 1, kFailureAlert},
    };
    // Each case gets its own bus and trace, so writes and text from one cannot satisfy the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument + (c.printerAttached ? " with printer" : " without printer"));
        FakeInterface printer;
        printer.deviceId = deviceIdReply("MFG:Orvanta;");
        ScriptedUsb usb(c.printerAttached ? std::vector{printer} : std::vector<FakeInterface>{});
        TraceCapture trace;
        const std::string_view arguments[] = {c.argument};
        EXPECT_EQ(runEmulationSelector(arguments, usb), c.status);
        EXPECT_EQ(lastLine(trace.text()), c.lastLine);
        // An attached printer gets exactly one write; without a printer nothing may be sent.
        EXPECT_EQ(usb.writes.size(), c.printerAttached ? 1u : 0u);
    }
}

// The built tool on this machine, where no Orvanta printer is attached.
TEST(EmulationSelectorCommand, BuiltToolWithoutPrinterShowsTheFailureAlert) {
    for (const char* mode : {"--auto", "--plain"}) {
        SCOPED_TRACE(mode);
        ProgramResult r = runProgram({{EMULATIONSELECTOR_PATH, mode}, "", {}, ""});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(lastLine(r.out), kFailureAlert);
    }
}

TEST(EmulationSelectorCommand, BuiltToolUsage) {
    // No argument, an unknown one, a missing dash, one too many, and an empty string, which is not
    // the same as no argument.
    const std::vector<std::string> wrong[] = {
        {}, {"--fast"}, {"auto"}, {"--auto", "--plain"}, {""}};
    for (const auto& arguments : wrong) {
        ProgramRun run;
        run.arguments = {EMULATIONSELECTOR_PATH};
        run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
        ProgramResult r = runProgram(run);
        EXPECT_EQ(r.exitStatus, 2) << arguments.size() << " arguments";
        EXPECT_EQ(r.out, "");
        // rfind from position 0 is a prefix test, so more help text may follow this line.
        EXPECT_EQ(r.err.rfind("Usage: EmulationSelector --auto | --plain\n", 0), 0u);
    }
    // Help that was asked for goes to standard output with status 0, the reverse of the usage
    // errors above.
    ProgramResult help = runProgram({{EMULATIONSELECTOR_PATH, "--help"}, "", {}, ""});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out.rfind("Usage: EmulationSelector --auto | --plain\n", 0), 0u);
    EXPECT_EQ(help.err, "");
}

// Output that cannot be written is a failure, whatever the run's own outcome.
TEST(EmulationSelectorCommand, OutputToAFullDiskFails) {
    // --help would otherwise end with 0, so its status shows the write failure. --auto without a
    // printer ends with 1 anyway, so there the message is what tells the two failures apart.
    for (const char* mode : {"--help", "--auto"}) {
        SCOPED_TRACE(mode);
        ProgramResult r = runProgram({{EMULATIONSELECTOR_PATH, mode}, "", {}, "/dev/full"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_NE(r.err.find("EmulationSelector: cannot write the output: No space left on device"),
                  std::string::npos)
            << r.err;
    }
}

} // namespace
