// `lp -o` with every option the shipped PPD offers to standard dialogs, in
// the form a dialog sends a typed value ("Option=Custom.VALUE") and bare
// ("Option=VALUE"), the Boolean forms, and the IPP attributes lp can set
// (job-password, job-account-id, job-billing), through a private cupsd onto
// a file: device. A value that breaks its rule, or Private Print with no
// code, stops the job with the reason and nothing reaches the device.
#include "ChainHarness.hpp"
#include "ClientJobs.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Sends jobs to two queues of one scheduler shared by the whole suite, and compares each result
// with a PrintedJob or a stop reason. The table tests go through printWithLp, then expectCompleted
// and expectPrintedJob, or expectStopped. The README tests push the documented command lines
// through shell; for lp lines, jobIdIn turns the reply into the id that collect needs. Queue
// defaults outlive the test that sets them, so they go on pell-department, while the tables count
// on pell having none.
class LpOptions : public ClientQueueTest {
  protected:
    static void SetUpTestSuite() { startScheduler({"sh"}, {{"pell"}, {"pell-department"}}); }

    // Runs one command line as a person types it into a shell, against this
    // scheduler; answers what it printed.
    static ProgramResult shell(std::string line) {
        // Drops a trailing remark set off by two spaces and a hash. With no remark, find gives
        // npos and substr keeps the whole line.
        line = line.substr(0, line.find("  #"));
        // Each pair is applied once, in order, at its first match. "lp " cannot match inside
        // "lpadmin ", so a line gets one -h at most, and the leading space in " report.pdf" keeps
        // the file name a separate word.
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"sudo ", ""},
                 {"lp ", "lp -h " + cupsd->host + " "},
                 {"lpadmin ", "lpadmin -h " + cupsd->host + " "},
                 {" report.pdf", " " + samplePdf()},
                 {" report.ps", " " + samplePostScript()}})
            if (auto at = line.find(from); at != std::string::npos)
                line.replace(at, from.size(), to);
        ProgramRun run;
        run.arguments = {findProgram("sh"), "-c", line};
        return runProgram(run);
    }

    static int jobIdIn(const ProgramResult& lp, const std::string& queue) {
        const auto at = lp.out.find("request id is " + queue + "-");
        // "request id is " has 14 characters and the hyphen is one more, hence 15 plus the queue
        // name. For "request id is pell-12 (1 file(s))" that skips 19 characters, and atoi stops
        // at the space with 12. The 0 for a missing reply is never a real job id.
        return at == std::string::npos ? 0 : std::atoi(lp.out.c_str() + at + 15 + queue.size());
    }
};

// Must stay above kLpCases, which copies it while the file's constants are initialized in order of
// definition.
const std::string kPrivate4711 = "/HoldType 1 /HoldKey (4711) >> put";
// One tray number for each sheet in printing order, so an added cover or interleaf shows as an
// extra entry at its place.
const std::vector<std::string> kFourSheets = {"2", "2", "2", "2"};

struct LpCase {
    const char* name;
    // A value with a space carries its own single quotes inside the string, as in
    // OrvJobName='Custom.Board Minutes'.
    std::vector<std::string> options;
    // A row that leaves out pageCount is still held to 4 pages, filled in by
    // EveryOptionInEveryForm.
    PrintedJob expected;
};

// The 4-page sample (4 pages unless a row says more); the body comes from
// Tray 2, the PPD's default.
const LpCase kLpCases[] = {
    {"AccessCodeCustom",
     {"ZRCollate=PrivatePrint", "OrvAccessCode=Custom.4711"},
     PrintedJob().heldAs(kPrivate4711).pageCount(4)},
    {"AccessCodeBare",
     {"ZRCollate=PrivatePrint", "OrvAccessCode=4711"},
     PrintedJob().heldAs(kPrivate4711)},
    {"AccessCodeForAStoredJob",
     {"ZRCollate=JobStorage", "OrvAccessCode=Custom.0042"},
     PrintedJob().heldAs("/HoldType 1 /HoldKey (0042) >> put")},
    {"JobPassword",
     {"ZRCollate=PrivatePrint", "job-password=4711"},
     PrintedJob().heldAs(kPrivate4711)},
    {"JobNameCustom",
     {"ZRCollate=JobStorage", "OrvJobName='Custom.Board Minutes'"},
     PrintedJob().holding("@PJL JOBNAME=\"Board Minutes\"\n")},
    {"JobNameBare",
     {"ZRCollate=JobStorage", "OrvJobName=Minutes"},
     PrintedJob().holding("@PJL JOBNAME=\"Minutes\"\n")},
    {"CustomBoxCustom",
     {"ZRCollate=CustomBox", "OrvBoxNumber=Custom.7", "OrvBoxPassword=Custom.pw1234"},
     PrintedJob()
         .heldAs("/HoldType 1 /HoldKey (pw1234) >> put")
         .holding("@PJL SET ZUSERBOXID=\"0007\"\n")
         .holding("/Destination [0007]")},
    {"CustomBoxBare",
     {"ZRCollate=CustomBox", "OrvBoxNumber=12", "OrvBoxPassword=1234"},
     PrintedJob()
         .heldAs("/HoldType 1 /HoldKey (1234) >> put")
         .holding("@PJL SET ZUSERBOXID=\"0012\"\n")},
    {"AccountIDCustom", {"OrvAccountID=Custom.4242"}, PrintedJob().account("4242")},
    {"AccountIDBareWithTheAccountingChoice",
     {"OxManagment=MG00000000", "OrvAccountID=4242"},
     PrintedJob().account("4242")},
    {"JobAccountID", {"job-account-id=4242"}, PrintedJob().account("4242")},
    {"JobBilling", {"job-billing=4242"}, PrintedJob().account("4242")},
    {"AccountIDOptionBeforeJobAccountID",
     {"OrvAccountID=Custom.1111", "job-account-id=2222"},
     PrintedJob().account("1111")},
    {"WatermarkBooleanWithOwnTextCustom",
     {"OrvPrintWatermark", "OrvWatermarkText='Custom.Board Copy'"},
     PrintedJob().watermarked("Board Copy").pageCount(4)},
    {"WatermarkTrueWithOwnTextBare",
     {"OrvPrintWatermark=True", "OrvWatermarkText=Copy"},
     PrintedJob().watermarked("Copy")},
    {"WatermarkOffByNoOption", {"noOrvPrintWatermark", "OrvWatermarkText=Copy"}, {}},
    {"BlankFrontCover",
     {"OrvCoverSheets=FrontBlank", "CoverMediaType=Tray3"},
     PrintedJob().onSheets({"3", "2", "2", "2", "2"}).pageCount(5)},
    {"PrintedFrontCoverAndBlankBackCover",
     {"OrvCoverSheets=FrontOutsideBackBlank", "CoverMediaType=Tray3"},
     PrintedJob().onSheets({"3", "2", "2", "2", "3"}).pageCount(5)},
    {"BlankSheetsBeforePages2And4Custom",
     {"OrvInsertSheets=Blank", "OrvInsertPages=Custom.2,4", "PageMediaType=Tray4"},
     PrintedJob().onSheets({"2", "4", "2", "2", "4", "2"}).pageCount(6)},
    {"Page3OnAnInsertedSheetBare",
     {"OrvInsertSheets=PrintFront", "OrvInsertPages=3", "PageMediaType=Tray4"},
     PrintedJob().onSheets({"2", "2", "4", "2"}).pageCount(4)},
    {"BlankInterleaves",
     {"OrvInterleave=Blank", "TransMediaType=Tray1"},
     PrintedJob().onSheets({"2", "1", "2", "1", "2", "1", "2", "1"}).pageCount(8)},
    {"NoFeatureChosen", {}, PrintedJob().onSheets(kFourSheets).pageCount(4)},
};

TEST_F(LpOptions, EveryOptionInEveryForm) {
    for (const auto& c : kLpCases) {
        SCOPED_TRACE(c.name);
        ClientJob job = printWithLp("pell", c.options, samplePostScript());
        expectCompleted(job);
        // A copy, because the table is const and the page count may have to be filled in.
        PrintedJob expected = c.expected;
        if (!expected.pages) expected.pages = 4; // the sample's own pages
        expectPrintedJob(job.deviceFile, expected);
    }
}

// The filter reads the same options from PDF jobs too (GTK sends PDF).
TEST_F(LpOptions, APdfJobWithPrivatePrintAndAFrontCover) {
    ClientJob job = printWithLp("pell",
                                {"ZRCollate=PrivatePrint", "OrvAccessCode=Custom.4711",
                                 "OrvCoverSheets=FrontBlank", "CoverMediaType=Tray3"},
                                samplePdf());
    expectCompleted(job);
    // The blank cover from Tray 3 comes on top of the four body pages from Tray 2, which makes 5.
    expectPrintedJob(
        job.deviceFile,
        PrintedJob().heldAs(kPrivate4711).onSheets({"3", "2", "2", "2", "2"}).pageCount(5));
}

struct StoppedCase {
    const char* name;
    std::vector<std::string> options;
    // As much of the message as the row pins down. It names the option the value came in by, so
    // OrvAccessCode and job-password are told apart.
    std::string reason;
    // The access code the job carried, valid or not, handed to expectStopped beside the reason.
    std::string secret;
};

// Covers values that break a rule (471 has three digits, box 1001 is out of range), a hold with no
// code, a code with no hold, and a choice that does not exist.
const StoppedCase kStoppedCases[] = {
    {"ThreeDigitCode",
     {"ZRCollate=PrivatePrint", "OrvAccessCode=Custom.471"},
     "the access code (OrvAccessCode) is not valid: it must be exactly four digits",
     "471"},
    {"ThreeDigitJobPassword",
     {"ZRCollate=PrivatePrint", "job-password=471"},
     "the access code (job-password) is not valid",
     "471"},
    {"PrivatePrintWithoutACode",
     {"ZRCollate=PrivatePrint"},
     "Private Print needs a four-digit access code",
     ""},
    {"PrivatePrintWithTheNoneChoice",
     {"ZRCollate=PrivatePrint", "OrvAccessCode=None"},
     "Private Print needs a four-digit access code",
     ""},
    {"BoxNumberOutOfRange",
     {"ZRCollate=CustomBox", "OrvBoxNumber=Custom.1001", "OrvBoxPassword=Custom.1234"},
     "the custom box number (OrvBoxNumber) is not valid",
     ""},
    {"AccountIDWithLetters",
     {"OrvAccountID=Custom.ACCT-42"},
     "the account ID (OrvAccountID) is not valid",
     ""},
    {"BillingInfoWithLetters", {"job-billing=ACCT-4242"}, "the account ID (job-billing)", ""},
    {"CodeButNoStorageFunction",
     {"OrvAccessCode=Custom.4711"},
     "an access code was given (OrvAccessCode)",
     "4711"},
    {"UnknownCoverChoice",
     {"OrvCoverSheets=Sideways"},
     "the cover sheets choice given in OrvCoverSheets",
     ""},
};

TEST_F(LpOptions, ABadValueStopsTheJobAndNothingIsPrinted) {
    for (const auto& c : kStoppedCases) {
        SCOPED_TRACE(c.name);
        ClientJob job = printWithLp("pell", c.options, samplePostScript());
        expectStopped(job, c.reason, c.secret);
    }
}

// The README's lp lines, typed into a shell as a reader would: each prints,
// and no value is split into words on its way (a word with no "=" reaches the
// filter only where the line names a Boolean option bare).
TEST_F(LpOptions, TheReadmesLpExamplesPrintAsWritten) {
    const std::vector<std::string> examples = readmeLines("lp -d pell ");
    // Without this floor, a reworded README could leave the loop nothing to run and the test would
    // still pass.
    ASSERT_GE(examples.size(), 4u) << "the README shows no lp examples";
    for (const auto& example : examples) {
        SCOPED_TRACE(example);
        // Has to come before the line is run, or it would wipe the output that collect is to pick
        // up.
        clearDevice("pell");
        ProgramResult lp = shell(example);
        const int id = jobIdIn(lp, "pell");
        ASSERT_GT(id, 0) << lp.out << lp.err;
        expectCompleted(collect("pell", id));
        std::vector<std::string> bare;
        std::istringstream words(example);
        // Splits on blanks and ignores quotes on purpose. In -o OrvJobName='Custom.Board Minutes'
        // the piece "Minutes'" does not follow -o, so it is not listed as bare, and a "Minutes"
        // reaching the filter alone is reported below.
        for (std::string w, previous; words >> w; previous = w)
            if (previous == "-o" && w.find('=') == std::string::npos) bare.push_back(w);
        const auto options = filterOptionWords(*cupsd, id);
        // An empty list would skip the word check below and pass without testing anything.
        ASSERT_FALSE(options.empty()) << "no argv[5] in the log for job " << id;
        for (const auto& word : options) {
            if (word.find('=') != std::string::npos) continue;
            EXPECT_NE(std::find(bare.begin(), bare.end(), word), bare.end())
                << "a word split off a value: " << word;
        }
    }
}

// The README's queue defaults, a department's account ID and a watermark,
// set with lpadmin: a plain job gets both; the job's own account ID wins.
TEST_F(LpOptions, TheReadmesQueueDefaultsApplyAndAJobsOwnValueWins) {
    std::string account;
    // Taken by value, since the line is edited before it is run.
    for (std::string line : readmeLines("sudo lpadmin -p pell -o ")) {
        if (line.find("OrvAccountID") == std::string::npos &&
            line.find("OrvPrintWatermark") == std::string::npos)
            continue;
        SCOPED_TRACE(line);
        // "OrvAccountID=Custom." is 20 characters long. With 4242 after it, the next blank is at +
        // 24, leaving a length of 4; if the value ends the line, the npos result makes substr run
        // to the end.
        if (auto at = line.find("OrvAccountID=Custom."); at != std::string::npos)
            account = line.substr(at + 20, line.find_first_of(" \n", at) - at - 20);
        // Replaces the 8 characters of "-p pell " so that the default lands on the second queue
        // and the other tests' jobs on pell stay without it.
        line.replace(line.find("-p pell "), 8, "-p pell-department ");
        ProgramResult r = shell(line);
        ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    }
    ASSERT_FALSE(account.empty()) << "the README's defaults set no account ID";

    ClientJob plain = printWithLp("pell-department", {}, samplePdf());
    expectCompleted(plain);
    expectPrintedJob(plain.deviceFile,
                     PrintedJob().account(account).watermarked("INTERNAL USE ONLY").pageCount(4));
    // An OrvAccountID sent with the job beats job-account-id in kLpCases. Here OrvAccountID is
    // only the queue's default, so the job's 1111 wins, while the watermark default, which the job
    // does not override, still applies.
    ClientJob own = printWithLp("pell-department", {"job-account-id=1111"}, samplePostScript());
    expectCompleted(own);
    expectPrintedJob(own.deviceFile, PrintedJob().account("1111").watermarked("INTERNAL USE ONLY"));
}

} // namespace
