// Settings from standard dialogs and IPP clients: the PPD options of the
// shipped PPD ("Opt=Custom.VALUE", "Opt=VALUE", listed choices, Boolean
// words) and the IPP attributes must print exactly what the panels' own keys
// print, in the precedence the README gives, and a value that breaks its
// panel's rule must stop the job before anything is written.
#include "SectionRun.hpp"

#include <string>
#include <vector>

namespace {

std::string feature(const std::string& head, const std::string& code) {
    return "[{\n%%BeginFeature: *" + head + "\n" + code + "%%EndFeature\n} stopped cleartomark\n";
}

const std::string kHoldBlock =
    "userdict /OrvHoldMode /PrivatePrint put\n"
    "userdict /OrvHoldKey << /HoldType 0 /HoldKey (7391) >> pop pop pop\n";

// The setup pstops writes for the shipped PPD, with `storage` as the job
// storage choice and `accounting` as the accounting one.
std::string shippedSetup(const std::string& storage = "PrivatePrint",
                         const std::string& accounting = "MG00000000") {
    const std::string management =
        accounting == "MG00000000"
            ? "() dup length 0 gt {statusdict /setmanagementnumber get exec} {pop} ifelse\n"
            : "";
    return feature("InputSlot Tray2", "<</ManualFeed false /MediaPosition 2>> setpagedevice\n") +
           feature("Duplex DuplexNoTumble", "<</Duplex true /Tumble false>> setpagedevice\n") +
           feature("ZRCollate " + storage, storage == "PrnDef" ? "" : kHoldBlock) +
           feature("OxManagment " + accounting, management) +
           feature("WmText Draft", "/WMTEXT (DRAFT) def\n") +
           feature("CoverMediaType Tray3",
                   "<</ManualFeed false /MediaPosition 3>> setpagedevice\n") +
           feature("PageMediaType Colored", "<</MediaType (Colored)>> setpagedevice\n") +
           feature("TransMediaType Tray1",
                   "<</ManualFeed false /MediaPosition 1>> setpagedevice\n");
}

// Pages of 2 KB each: the page engine acts on what lies beyond the line
// reader's first block.
std::string sixPages() {
    std::string pages;
    for (int p = 1; p <= 6; ++p)
        pages += "%%Page: " + std::to_string(p) + " " + std::to_string(p) + "\n(" +
                 std::string(2000, 'a' + p) + ") pop\nshowpage\n";
    return pages + "%%Trailer\n%%Pages: 6\n%%EOF\n";
}

std::string shippedJob(const std::string& storage = "PrivatePrint",
                       const std::string& accounting = "MG00000000") {
    std::string job = structuredJob("", shippedSetup(storage, accounting), sixPages());
    return job.replace(job.find("%%Pages: 1"), 10, "%%Pages: 6");
}

// A queue default of a custom option: pstops writes the value after the
// "*CustomOption True" line.
std::string withQueueDefaults(std::string job) {
    const std::string defaults =
        feature("CustomOrvAccountID True", "(4242)\n") + feature("OrvPrintWatermark True", "") +
        feature("CustomOrvWatermarkText True", "(Caf\\303\\251 \\(draft\\))\n");
    return job.insert(job.find("%%EndSetup"), defaults);
}

struct SameJob {
    const char* name;
    std::string options;      // the form a standard dialog or IPP client sends
    std::string panelOptions; // what the panels write for the same settings
    std::string storage = "PrivatePrint";
    std::string accounting = "MG00000000";
    bool changesTheJob = true; // false where the setting is off either way
};

} // namespace

// Every form of a setting prints the job the panels' keys print, byte for byte.
TEST(JobOptionSources, EveryFormPrintsWhatThePanelKeysPrint) {
    const std::string twoSided = " sides=two-sided-long-edge";
    const std::vector<SameJob> cases = {
        {"AccessCodeCustomForm", "ZRCollate=PrivatePrint OrvAccessCode=Custom.4711",
         "ZRCollate=PrivatePrint AccessCodeValue=4711"},
        {"AccessCodeBareForm", "ZRCollate=PrivatePrint OrvAccessCode=0042",
         "ZRCollate=PrivatePrint AccessCodeValue=0042"},
        {"JobPasswordFromAnIppClient",
         "ZRCollate=PrivatePrint job-password=4711 job-password-encryption=none",
         "ZRCollate=PrivatePrint AccessCodeValue=4711"},
        {"QueueDefaultPrivatePrintWithJobPassword", "job-password=4711", "AccessCodeValue=4711"},
        {"PanelKeyWinsOverPpdOption",
         "ZRCollate=PrivatePrint AccessCodeValue=1111 OrvAccessCode=Custom.2222 "
         "job-password=3333",
         "ZRCollate=PrivatePrint AccessCodeValue=1111"},
        {"PpdOptionWinsOverIppAttribute",
         "ZRCollate=PrivatePrint OrvAccessCode=Custom.2222 job-password=3333",
         "ZRCollate=PrivatePrint AccessCodeValue=2222"},
        {"ListedNoneIsNoValue", "ZRCollate=PrivatePrint OrvAccessCode=None job-password=3333",
         "ZRCollate=PrivatePrint AccessCodeValue=3333"},
        {"StoredJobNameAndCode",
         "ZRCollate=JobStorage OrvAccessCode=Custom.5555 OrvJobName=Custom.Budget\\ 2027",
         "ZRCollate=JobStorage AccessCodeValue=5555 JobNameValue=Budget\\ 2027", "JobStorage"},
        {"CustomBoxNumberAndPassword",
         "ZRCollate=CustomBox OrvBoxNumber=Custom.12 OrvBoxPassword=Custom.s3cret",
         "ZRCollate=CustomBox BoxNumberValue=12 BoxPasswordValue=s3cret", "CustomBox"},
        {"AccountIdFromPpdOption", "OxManagment=MG00000000 OrvAccountID=Custom.4242",
         "ManagementCodeValue=4242", "PrnDef"},
        {"AccountIdFromJobAccountId", "job-account-id=4242 job-billing=9999",
         "ManagementCodeValue=4242", "PrnDef"},
        {"AccountIdFromBillingInfo", "job-billing=4242", "ManagementCodeValue=4242", "PrnDef"},
        {"AccountingPanelDefaultLeavesRoomForIpp",
         "ManagementCodeValue=Default job-account-id=4242", "ManagementCodeValue=4242", "PrnDef"},
        {"AccountIdWithoutAccountingBlock", "job-billing=4242", "ManagementCodeValue=4242",
         "PrnDef", "Default"},
        {"WatermarkBooleanTrue", "OrvPrintWatermark=True", "OxWatermarkState=On", "PrnDef"},
        {"WatermarkBareBooleanWord", "OrvPrintWatermark", "OxWatermarkState=On", "PrnDef"},
        {"WatermarkNoWordIsOff", "noOrvPrintWatermark", "", "PrnDef", "MG00000000", false},
        {"WatermarkPanelOffWins", "OxWatermarkState=Off OrvPrintWatermark=True",
         "OxWatermarkState=Off", "PrnDef", "MG00000000", false},
        {"OwnWatermarkText", "OrvPrintWatermark=True OrvWatermarkText=Custom.Not\\ for\\ you",
         "OxWatermarkState=On OxWatermarkCustomText=Not\\ for\\ you", "PrnDef"},
        {"BlankFrontCover", "OrvCoverSheets=FrontBlank",
         "OxCoverModeState=On OxCoverModeValue=16 OxCovermodeRadioButtonState=1 OxUnspecified=1",
         "PrnDef"},
        {"PrintedFrontAndBackCovers", "OrvCoverSheets=FrontBackBothSides" + twoSided,
         "OxCoverModeState=On OxCoverModeValue=15 OxCovermodeRadioButtonState=2 "
         "OxUnspecified=1" +
             twoSided,
         "PrnDef"},
        {"CoverPanelOffWins", "OxCoverModeState=Off OrvCoverSheets=FrontBlank",
         "OxCoverModeState=Off", "PrnDef", "MG00000000", false},
        {"InsertedSheetsRangeBecomesTheFiltersList",
         "OrvInsertSheets=PrintFront OrvInsertPages=Custom.3,5-6",
         "OxPageinsertState=On OxPageinsertValue=1 OxPageinsertNums=3,5,6, OxUnspecified=1",
         "PrnDef"},
        {"BlankInterleaves", "OrvInterleave=Blank", "OxTransparencyinterleavingValue=1", "PrnDef"},
        {"CopyInterleaves", "OrvInterleave=Copy", "OxTransparencyinterleavingValue=2", "PrnDef"},
    };
    for (const SameJob& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = shippedJob(c.storage, c.accounting);
        const std::string fromDialog = runJob(input, c.options);
        EXPECT_EQ(fromDialog, runJob(input, c.panelOptions));
        // A Private Print job without any code stops, so there is no plain run.
        if (c.changesTheJob && c.storage != "PrivatePrint") {
            EXPECT_NE(fromDialog, runJob(input, "")) << "the setting made no difference";
        }
    }
}

// Queue defaults set with lpadmin reach the filter only through the setup.
TEST(JobOptionSources, QueueDefaultsInTheSetupCount) {
    const std::string input = withQueueDefaults(shippedJob("PrnDef"));
    EXPECT_EQ(runJob(input, ""), runJob(input, "ManagementCodeValue=4242 OxWatermarkState=On "
                                               "OxWatermarkCustomText=Caf\xc3\xa9\\ (draft)"));
    // The job's own choice still wins over the queue's.
    EXPECT_EQ(runJob(input, "OrvAccountID=Custom.77 noOrvPrintWatermark"),
              runJob(input, "ManagementCodeValue=77 OxWatermarkState=Off"));
}

// What the printer is left with, read in the output itself.
TEST(JobOptionSources, HoldAndAccountReachThePrinterReadyJob) {
    std::string out = runJob(shippedJob("PrnDef", "Default"), "job-billing=4242");
    EXPECT_NE(out.find("%%BeginFeature: *OxManagment MG00000000\n(4242) statusdict "
                       "/setmanagementnumber get exec\n%%EndFeature\n} stopped cleartomark\n"
                       "%%EndSetup"),
              std::string::npos)
        << setupOf(out);
    out = runJob(shippedJob(), "job-password=4711");
    EXPECT_NE(out.find("/HoldType 1 /HoldKey (4711) >> put"), std::string::npos) << setupOf(out);
}

struct StoppedJob {
    const char* name;
    std::string options;
    std::string reason; // part of the one ERROR line
    std::string secret; // must not appear in it
    std::string storage = "PrivatePrint";
};

// A value that breaks its rule, or a storage function without what it needs,
// stops the job with one line naming the setting: nothing reaches the printer.
TEST(JobOptionSources, BrokenValuesStopTheJobWithTheSettingNamed) {
    const std::vector<StoppedJob> cases = {
        {"PrivatePrintWithoutACode", "ZRCollate=PrivatePrint",
         "Private Print needs a four-digit access code", ""},
        {"QueueDefaultPrivatePrintWithoutACode", "", "Private Print needs a four-digit", ""},
        {"ThreeDigitCode", "ZRCollate=PrivatePrint OrvAccessCode=Custom.123",
         "access code (OrvAccessCode) is not valid", "123"},
        {"LettersInJobPassword", "ZRCollate=PrivatePrint job-password=12ab",
         "access code (job-password) is not valid", "12ab"},
        {"EncryptedJobPassword",
         "ZRCollate=PrivatePrint job-password=9f86d081884c7d65 job-password-encryption=sha2-256",
         "job-password is sent encrypted", "9f86d081884c7d65"},
        {"CodeWithoutAFunctionThatTakesOne", "job-password=4711",
         "access code was given (job-password)", "4711", "PrnDef"},
        {"CodeForProofAndHold", "ZRCollate=ProofHold OrvAccessCode=Custom.4711",
         "access code was given (OrvAccessCode)", "4711", "PrnDef"},
        {"BoxBeyondTheLast", "ZRCollate=CustomBox OrvBoxNumber=Custom.1001",
         "custom box number (OrvBoxNumber) is not valid", "", "CustomBox"},
        {"LongBoxPassword",
         "ZRCollate=CustomBox OrvBoxNumber=Custom.1 OrvBoxPassword=Custom.seventeen-chars!!",
         "custom box password (OrvBoxPassword) is not valid", "seventeen-chars!!", "CustomBox"},
        {"AccountIdWithLetters", "job-billing=ACCT-4242", "account ID (job-billing) is not valid",
         "ACCT-4242", "PrnDef"},
        {"UnknownCoverChoice", "OrvCoverSheets=Sideways", "cover sheets choice", "", "PrnDef"},
        {"PageOneCannotHaveASheetBefore", "OrvInsertSheets=Blank OrvInsertPages=Custom.1",
         "inserted sheet pages (OrvInsertPages)", "", "PrnDef"},
    };
    for (const StoppedJob& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory tmp;
        ProgramResult r = runFilter(job(shippedJob(c.storage), c.options), tmp.path());
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("ERROR: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        if (!c.secret.empty()) {
            EXPECT_EQ(r.err.find(c.secret), std::string::npos) << r.err;
        }
    }
}
