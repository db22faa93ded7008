// GTK 3's own print dialog, used as a person uses it: under Xvfb, a Python
// driver (gtk_print_dialog.py) opens Gtk.PrintOperation's dialog on a private
// cupsd, finds each field by the label the dialog shows (AT-SPI), clicks and
// types into it (xdotool) and presses Print. GTK sends the job as PDF, with
// the options in the forms it chooses ("Option=Custom.VALUE", bare Booleans,
// job-billing). The suite skips where Xvfb, xdotool, GTK 3 or AT-SPI for
// Debian's python3 are missing.
#include "ChainHarness.hpp"
#include "ClientJobs.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const std::string kPython = "/usr/bin/python3"; // where Debian's gi and pyatspi are

// The labels the dialog shows for the shipped PPD's options.
const std::string kJobStorage = "Advanced/Job Storage:";
const std::string kAccessCode = "Advanced/Access Code (Private Print, Stored Job):";

class GtkDialog : public ClientQueueTest {
  protected:
    static void SetUpTestSuite() {
        startScheduler({}, {{"pell"}});
        if (unavailable.empty() && !std::filesystem::exists(kPython))
            unavailable = kPython + " is not installed";
    }

    // Prints `pages` pages from the dialog with these fields set
    // ("Tab/Label:=value"); skips the test when the driver cannot run here.
    // Answers the job the dialog made.
    ClientJob printFromDialog(const std::vector<std::string>& fields,
                              const std::vector<std::string>& extra = {}) {
        clearDevice("pell");
        const int before = cupsd->newestJobId("pell");
        ProgramRun run;
        run.arguments = {kPython, GTK_DRIVER, "--queue", "pell", "--pages", "6"};
        run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
        run.arguments.insert(run.arguments.end(), fields.begin(), fields.end());
        run.environment = {{"CUPS_SERVER", cupsd->host}};
        ProgramResult r = runProgram(run);
        if (r.exitStatus == 2) {
            skipped = r.out.substr(r.out.rfind("SKIP: ") + 6);
            return {};
        }
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        const int id = cupsd->newestJobId("pell");
        EXPECT_GT(id, before) << "the dialog made no job\n" << r.out << r.err;
        if (id <= before) return {};
        // The option list as GTK sent it, for the record.
        const std::string log = readFile(cupsd->dir + "/log/error_log");
        const std::string tag = "[Job " + std::to_string(id) + "] argv[5]=";
        if (auto at = log.find(tag); at != std::string::npos)
            std::cout << "GTK " << log.substr(at, log.find('\n', at) - at) << "\n";
        return collect("pell", id);
    }

    std::string skipped;
};

#define SKIP_IF_THE_DRIVER_CANNOT_RUN()                                                            \
    if (!skipped.empty()) GTEST_SKIP() << skipped

// Everything from the Advanced tab at once. Its screenshot is kept in the
// build tree (docs/gtk-advanced-tab.png is one of them).
TEST_F(GtkDialog, PrivatePrintWithACodeAnAccountAWatermarkACoverAndInsertedSheets) {
    const std::string shot = std::string(E2E_WORK_DIR) + "/gtk-advanced-tab.png";
    std::filesystem::remove(shot);
    ClientJob job = printFromDialog(
        {kJobStorage + "=Private Print", kAccessCode + "=4711", "Advanced/Account ID:=4242",
         "Advanced/Print Watermark=on", "Advanced/Own Watermark Text:=Board Copy",
         "Advanced/Cover Paper:=Tray 3", "Advanced/Cover Sheets:=Blank Front Cover",
         "Advanced/Inserted Sheet Paper:=Tray 4", "Advanced/Inserted Sheets:=Blank Sheets",
         "Advanced/Insert Before Pages:=3,5"},
        {"--screenshot", "Advanced=" + shot});
    SKIP_IF_THE_DRIVER_CANNOT_RUN();
    expectCompleted(job);
    // The 6 pages from Tray 2, a cover from Tray 3, a sheet from Tray 4
    // before pages 3 and 5.
    expectPrintedJob(job.deviceFile, PrintedJob()
                                         .heldAs("/HoldType 1 /HoldKey (4711) >> put")
                                         .account("4242")
                                         .watermarked("Board Copy")
                                         .onSheets({"3", "2", "2", "4", "2", "2", "4", "2", "2"})
                                         .pageCount(9)
                                         .holding("@PJL JOB NAME=\"Quarterly Report from GTK\""));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "no screenshot of the Advanced tab";
}

TEST_F(GtkDialog, AnAccountIDTypedIntoBillingInfoOnly) {
    ClientJob job = printFromDialog({"Job/Billing info:=4242"});
    SKIP_IF_THE_DRIVER_CANNOT_RUN();
    expectCompleted(job);
    expectPrintedJob(
        job.deviceFile,
        PrintedJob().account("4242").onSheets({"2", "2", "2", "2", "2", "2"}).pageCount(6));
}

// The other kinds of field: a number, a masked password, a free text, and a
// menu of the publishing group. Each page is followed by a blank interleaf
// from Tray 1.
TEST_F(GtkDialog, ACustomBoxWithItsNumberAndPasswordAStoredNameAndInterleaves) {
    ClientJob job = printFromDialog({kJobStorage + "=Custom Box", "Advanced/Custom Box Number:=7",
                                     "Advanced/Custom Box Password:=pw1234",
                                     "Advanced/Stored Job Name:=Board Minutes",
                                     "Advanced/Transparency Interleaving:=Blank Interleaves",
                                     "Advanced/Interleave Paper:=Tray 1 (Multipurpose)"});
    SKIP_IF_THE_DRIVER_CANNOT_RUN();
    expectCompleted(job);
    expectPrintedJob(job.deviceFile,
                     PrintedJob()
                         .heldAs("/HoldType 1 /HoldKey (pw1234) >> put")
                         .holding("@PJL SET ZUSERBOXID=\"0007\"\n")
                         .holding("@PJL JOBNAME=\"Board Minutes\"\n")
                         .onSheets({"2", "1", "2", "1", "2", "1", "2", "1", "2", "1", "2", "1"})
                         .pageCount(12));
}

TEST_F(GtkDialog, PrivatePrintWithNoCodeStopsWithTheReason) {
    ClientJob job = printFromDialog({kJobStorage + "=Private Print"});
    SKIP_IF_THE_DRIVER_CANNOT_RUN();
    expectStopped(job, "Private Print needs a four-digit access code");
}

} // namespace
