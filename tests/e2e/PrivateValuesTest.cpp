// What another user can read of a job's secrets. Options and IPP attributes
// are job attributes, answered to any user's Get-Job-Attributes unless the
// scheduler's policy names them in JobPrivateValues. With the README's line,
// which names the new options and job-password, another user reads none of
// the values, while the owner and root still read them; under CUPS's stock
// policy everyone reads them (the measurement's baseline). cupsd itself
// answers job-password to nobody.
#include "ChainHarness.hpp"
#include "ClientJobs.hpp"

#include <gtest/gtest.h>
#include <iostream>

namespace {

// The README's policy line in the default policy, CUPS's stock private
// values in a second policy "stock".
std::string policies(const std::string& privateValues) {
    return "<Policy default>\n  JobPrivateAccess default\n" + privateValues +
           "\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
           "<Policy stock>\n  JobPrivateAccess default\n  JobPrivateValues default\n"
           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

class PrivateValues : public ClientQueueTest {
  protected:
    static void SetUpTestSuite() {
        const std::vector<std::string> line = readmeLines("  JobPrivateValues ");
        if (line.empty()) {
            broken = "the README shows no JobPrivateValues line";
            return;
        }
        privateValues = line.front();
        startScheduler({}, {{"pell"}, {"pell-stock", "printer-op-policy=stock"}},
                       policies(privateValues));
    }
    static inline std::string privateValues;
};

struct SecretAttribute {
    std::string name;
    bool answeredByCups; // cupsd answers job-password to nobody, not even its owner
};
const SecretAttribute kSecretAttributes[] = {
    {"OrvAccessCode", true}, {"OrvBoxPassword", true}, {"job-password", false}};
const std::vector<std::string> kSecrets = {"4711", "secret77"};

TEST_F(PrivateValues, AnotherUserReadsNoCodeOrPasswordOfTheNewOptionsOrJobPassword) {
    for (const auto& [name, answeredByCups] : kSecretAttributes)
        EXPECT_NE(privateValues.find(" " + name), std::string::npos)
            << "the README's line does not name " << name;
    // A held job and a printed one on each queue, both alice's.
    const std::vector<std::string> held = {
        "ZRCollate=CustomBox", "OrvBoxNumber=Custom.12",    "OrvBoxPassword=Custom.secret77",
        "job-password=4711",   "OrvAccessCode=Custom.4711", "job-hold-until=indefinite"};
    const std::vector<std::string> printed = {"ZRCollate=PrivatePrint", "OrvAccessCode=Custom.4711",
                                              "job-password=4711",
                                              "OrvBoxPassword=Custom.secret77"};
    struct Job {
        std::string queue;
        bool hidden;
        bool printed;
        int id = 0;
    } jobs[] = {{"pell", true, false}, {"pell", true, true}, {"pell-stock", false, false}};
    for (auto& job : jobs) {
        job.id = cupsd->submit(job.queue, samplePostScript(), "secret job",
                               job.printed ? printed : held, "alice");
        ASSERT_GT(job.id, 0);
        if (job.printed) {
            ASSERT_EQ(cupsd->waitFor(job.queue, job.id).state, IPP_JSTATE_COMPLETED)
                << cupsd->errorLogFor(job.id);
        }
    }

    for (const auto& job : jobs)
        for (const std::string user : {"mallory", "alice", "root"}) {
            const bool sees = !job.hidden || user != "mallory";
            SCOPED_TRACE(job.queue + (job.printed ? " printed" : " held") + " job asked by " +
                         user);
            auto attributes = cupsd->jobAttributes(job.queue, job.id, user);
            ASSERT_TRUE(attributes.count("job-state")) << "no answer";
            std::string seen;
            for (const auto& [name, answeredByCups] : kSecretAttributes) {
                const bool shown = attributes.count(name) && !attributes[name].empty();
                seen += " " + name + (shown ? "=" + attributes[name] : " hidden");
                EXPECT_EQ(shown, sees && answeredByCups) << name;
            }
            if (!sees) {
                for (const auto& [name, value] : attributes)
                    for (const auto& secret : kSecrets)
                        EXPECT_EQ(value.find(secret), std::string::npos) << name << "=" << value;
            }
            // The measured row for the record.
            std::cout << "| " << job.queue << " | " << (job.printed ? "printed" : "held") << " | "
                      << user << " |" << seen << " |\n";
        }
    cupsd->run({"cancel", "-h", cupsd->host, "-a"});
}

} // namespace
