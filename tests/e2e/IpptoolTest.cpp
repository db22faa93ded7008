// An IPP client against a private cupsd, as a phone or any IPP Everywhere
// client talks to it: ipptool (Debian's cups-ipp-utils) asks the queue what
// it supports and sends a Print-Job with job-password and job-account-id.
// The job storage function comes from the request or from the queue's
// default, set by the administrator with lpadmin -o.
#include "ChainHarness.hpp"
#include "ClientJobs.hpp"

#include <gtest/gtest.h>

namespace {

const char* const kSupportedTest = R"(
{
  NAME "Get-Printer-Attributes"
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword requested-attributes all
  STATUS successful-ok
  EXPECT job-password-supported OF-TYPE integer WITH-VALUE 4
  EXPECT job-password-encryption-supported OF-TYPE keyword WITH-VALUE none
  EXPECT job-account-id-supported OF-TYPE boolean WITH-VALUE true
}
)";

// A Print-Job with the code and the account as job attributes; `more` adds
// job attribute lines.
std::string printJobTest(const std::string& more) {
    return R"(
{
  NAME "Print-Job"
  OPERATION Print-Job
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name phone-user
  ATTR name job-name "Quarterly Report from a phone"
  ATTR mimeMediaType document-format application/postscript
  GROUP job-attributes-tag
  ATTR octetString job-password $code
  ATTR keyword job-password-encryption none
  ATTR name job-account-id $account
)" + more + R"(
  FILE $filename
  STATUS successful-ok
  EXPECT job-id OF-TYPE integer
}
)";
}

class Ipptool : public ClientQueueTest {
  protected:
    static void SetUpTestSuite() {
        startScheduler({"ipptool"}, {{"pell"},
                                     {"pell-private", "ZRCollate=PrivatePrint"},
                                     {"pell-default-code", "ZRCollate=PrivatePrint",
                                      "OrvAccessCode=Custom.1234", "OrvAccountID=Custom.9999"}});
    }

    static std::string uri(const std::string& queue) {
        return "ipp://" + cupsd->host + "/printers/" + queue;
    }

    // Runs ipptool with one test file (written to the scheduler's folder)
    // and these -d variables.
    static ProgramResult ipptool(const std::string& queue, const std::string& test,
                                 const std::vector<std::string>& variables) {
        const std::string file = cupsd->dir + "/client.test";
        writeFile(file, test);
        std::vector<std::string> arguments = {"ipptool", "-t", "-f", samplePostScript()};
        for (const auto& v : variables) {
            arguments.push_back("-d");
            arguments.push_back(v);
        }
        arguments.push_back(uri(queue));
        arguments.push_back(file);
        return cupsd->run(arguments);
    }

    // Sends the Print-Job and collects the job it made.
    static ClientJob printJob(const std::string& queue, const std::string& code,
                              const std::string& more = "") {
        clearDevice(queue);
        const int before = cupsd->newestJobId(queue);
        ProgramResult r = ipptool(queue, printJobTest(more), {"code=" + code, "account=4242"});
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        const int id = cupsd->newestJobId(queue);
        EXPECT_GT(id, before) << "no job was made";
        return collect(queue, id);
    }
};

TEST_F(Ipptool, TheQueueAdvertisesAPinAndAnAccountID) {
    ProgramResult r = ipptool("pell", kSupportedTest, {});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

const std::string kHeld4711 = "/HoldType 1 /HoldKey (4711) >> put";

TEST_F(Ipptool, APrintJobIsHeldUnderItsCodeWithItsAccount) {
    struct Case {
        const char* name;
        std::string queue;
        std::string more;
    } cases[] = {
        {"TheRequestNamesPrivatePrint", "pell", "  ATTR keyword ZRCollate PrivatePrint"},
        {"TheQueuesDefaultIsPrivatePrint", "pell-private", ""},
        // The client's own code and account, never the queue's defaults.
        {"TheQueueHasADefaultCodeAndAccount", "pell-default-code", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientJob job = printJob(c.queue, "4711", c.more);
        expectCompleted(job);
        expectPrintedJob(job.deviceFile,
                         PrintedJob().heldAs(kHeld4711).account("4242").pageCount(4).holding(
                             "@PJL USERNAME=\"phone-user\"\n"));
    }
}

TEST_F(Ipptool, AJobPasswordThatIsNoFourDigitCodeStopsTheJob) {
    expectStopped(printJob("pell-private", "471"), "the access code (job-password) is not valid",
                  "471");
}

// A code asks for a held job: printed openly, it would be lost.
TEST_F(Ipptool, AJobPasswordOnAQueueThatPrintsNormallyStopsTheJob) {
    expectStopped(printJob("pell", "4711"), "an access code was given (job-password)", "4711");
}

} // namespace
