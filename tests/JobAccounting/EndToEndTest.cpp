// From the dialog to the printer-ready job: a user with no stored list adds
// two accounts, picks one in the chooser and prints; CUPS's own cupsfilter
// runs the job with the printed options through pstops and orvfilter with the
// shipped PPD.
#include "ChainHarness.hpp"
#include "DialogRun.hpp"

#include <gtest/gtest.h>

namespace {

TEST(JobAccountingEndToEnd, TheChosenAccountReachesThePrinterAsItsManagementCode) {
    DialogRun dialog;
    auto result = dialog.run(R"(show OXAccountID
tick jobAccountingCheckBox
press codeListButton
press addButton
type accountIDTextField 20261215
type descriptionTextField "Marketing, Q3 campaign"
press okButton
press addButton
type accountIDTextField 31
type descriptionTextField Sales
press okButton
press okButton
press chooseButton
select tableView #1
press okButton
print
)");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with('\n')) << "the option list is a whole line";
    EXPECT_EQ(result.optionList(),
              "ManagementCodeValue=20261215 OxJobAccountingState=On OxManagment=MG00000000");
    EXPECT_EQ(dialog.stored(), (std::vector<orv::AccountEntry>{
                                   {"31", "Sales"}, {"20261215", "Marketing, Q3 campaign"}}));

    std::string why = chainUnavailableReason({"cupsfilter", "gs"});
    if (!why.empty()) GTEST_SKIP() << why;
    ScratchDirectory scratch;
    ServerBin serverBin = makeServerBin(scratch.path());
    CupsfilterRun run;
    run.input = samplePostScript();
    run.options = result.optionWords();
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;
    // The PPD's account management block, its line completed with the account ID.
    const std::string begin = "%%BeginFeature: *OxManagment MG00000000\n";
    std::size_t at = chain.out.find(begin);
    ASSERT_NE(at, std::string::npos) << chain.err;
    std::string block = chain.out.substr(at, chain.out.find("%%EndFeature", at) - at);
    EXPECT_NE(block.find("\n(20261215) statusdict /setmanagementnumber get exec\n"),
              std::string::npos)
        << block;

    writeFile(scratch.file("job.prn"), chain.out);
    GhostscriptReading reading = interpretWithGhostscript(scratch.file("job.prn"));
    EXPECT_EQ(reading.exitStatus, 0) << reading.messages;
    GhostscriptReading plain = interpretWithGhostscript(samplePostScript());
    EXPECT_EQ(reading.pages.size(), plain.pages.size()) << "every page still prints";
}

TEST(JobAccountingEndToEnd, AccountingOnWithoutAnIDGivesTheAlertAndNoJob) {
    DialogRun dialog;
    auto result = dialog.run("show OXAccountID\ntick jobAccountingCheckBox\nprint\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "") << "no option list, so no job";
    EXPECT_NE(result.err.find("alert: \"Invalid Account ID\" \"Enter an account ID made of the "
                              "digits 0 to 9.\" [OK]\n"),
              std::string::npos)
        << result.err;
}

} // namespace
