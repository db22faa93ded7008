/*
 * Sends jobs with lp to queues of a private scheduler, waits for them to end and checks the bytes
 * that reached the device. A suite calls startScheduler once. The scheduler and the reasons for
 * skipping or failing it live in static members, which SetUp reads before each test and
 * TearDownTestSuite resets. printWithLp clears the device file, submits and hands over to collect,
 * whose ClientJob goes to expectCompleted or expectStopped. expectPrintedJob works on a file path
 * alone, first by text search, then through Ghostscript.
 */
#include "ClientJobs.hpp"

#include "ChainHarness.hpp"

#include <filesystem>
#include <sstream>
#include <thread>

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// Present in the watermark's page-end code, both the job's own /ep and the
// EndPage hook: the sheet is shipped with the watermark drawn.
const std::string kWatermarkSwitchedOn = "WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse";

} // namespace

void expectPrintedJob(const std::string& path, const PrintedJob& expected) {
    const std::string job = readFile(path);
    // The assertion returns from this function only; the calling test runs on.
    ASSERT_FALSE(job.empty()) << "nothing reached the device";
    if (!expected.hold.empty()) {
        // The newline in the pattern makes expected.hold match to the end of its line, so a block
        // with more entries after it fails. In the message, min turns a failed find into
        // job.size(), because substr throws for a start past the end.
        EXPECT_NE(job.find("userdict /OrvHoldKey << " + expected.hold + "\n"), std::string::npos)
            << "hold block: " << job.substr(std::min(job.find("/OrvHoldKey"), job.size()), 80);
    }
    if (!expected.accountID.empty()) {
        EXPECT_NE(job.find("(" + expected.accountID + ") statusdict /setmanagementnumber get exec"),
                  std::string::npos)
            << "no management number " << expected.accountID;
    }
    // An empty text is a check too: a job with the watermark switched on fails here.
    if (expected.watermark.empty()) {
        EXPECT_EQ(job.find(kWatermarkSwitchedOn), std::string::npos) << "a watermark is on";
    } else {
        EXPECT_NE(job.find("/DrawWatermark{"), std::string::npos) << "no watermark procedures";
        EXPECT_NE(job.find("/WMTEXT (" + expected.watermark + ") def"), std::string::npos)
            << "no watermark text " << expected.watermark;
        EXPECT_NE(job.find(kWatermarkSwitchedOn), std::string::npos) << "the watermark is off";
    }
    for (const auto& text : expected.texts)
        EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;
    if (!expected.sheets.empty()) {
        SheetProbe sheets = probeSheets(path);
        EXPECT_FALSE(sheets.errorReported) << sheets.messages;
        // Joined into one string, the trays are compared for number and order at once, and a
        // failure prints both lists whole.
        EXPECT_EQ(joined(sheets.media), joined(expected.sheets)) << "trays of the sheets";
    }
    GhostscriptReading gs = interpretWithGhostscript(path);
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    // Zero pages means no count was asked for; Ghostscript must still exit with 0.
    if (expected.pages) {
        EXPECT_EQ(gs.pages.size(), expected.pages) << gs.messages;
    }
}

std::vector<std::string> readmeLines(const std::string& start) {
    std::vector<std::string> found;
    std::istringstream readme(readFile(std::string(SOURCE_DIR) + "/README.md"));
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (std::string line; std::getline(readme, line);)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

std::vector<std::string> filterOptionWords(const PrivateCupsd& cupsd, int id) {
    const std::string log = readFile(cupsd.dir + "/log/error_log");
    const std::string tag = "[Job " + std::to_string(id) + "] argv[5]=\"";
    const auto at = log.find(tag);
    if (at == std::string::npos) return {};
    const std::string list = log.substr(at + tag.size(), log.find('\n', at) - at - tag.size());
    // Starts with one empty word for the loop to append to. A logged but empty list therefore
    // gives one empty word, while a job without the log line gives no words.
    std::vector<std::string> words(1);
    // The log writes the list in quotes, each backslash of it doubled.
    for (std::size_t i = 0; i < list.size() && list[i] != '"'; ++i) {
        if (list[i] == '\\' && i + 2 < list.size()) {
            words.back() += list.substr(i, 3);
            i += 2;
        } else if (list[i] == ' ') {
            words.emplace_back();
        } else {
            words.back() += list[i];
        }
    }
    return words;
}

void ClientQueueTest::startScheduler(const std::vector<std::string>& programs,
                                     const std::vector<std::vector<std::string>>& queues,
                                     const std::string& policies) {
    std::vector<std::string> needed = {"cupsd", "lp", "lpadmin", "lpstat", "cancel", "gs"};
    needed.insert(needed.end(), programs.begin(), programs.end());
    unavailable = chainUnavailableReason(needed);
    if (!unavailable.empty()) return;
    scheduler = new ShippedQueueScheduler;
    cupsd = &scheduler->cupsd;
    broken = scheduler->start(policies);
    for (const auto& queue : queues) {
        // Stops at the first failure, so that its reason is not overwritten by a later queue's
        // result.
        if (!broken.empty()) return;
        broken = scheduler->addQueue(queue[0], {queue.begin() + 1, queue.end()});
    }
}

void ClientQueueTest::TearDownTestSuite() {
    // Must come before the delete, since cupsd points into the scheduler object. It is null when
    // the suite was skipped.
    if (cupsd) cupsd->run({"cancel", "-h", cupsd->host, "-a"});
    delete scheduler; // stops the scheduler
    scheduler = nullptr;
    cupsd = nullptr;
    // Suites derived from this class share these statics; a reason left here would skip or fail
    // the next one.
    unavailable.clear();
    broken.clear();
}

void ClientQueueTest::SetUp() {
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    // A fatal failure in SetUp keeps the test body from running without a scheduler.
    ASSERT_TRUE(broken.empty()) << broken;
}

void ClientQueueTest::clearDevice(const std::string& queue) {
    // A file that does not exist is no error for remove.
    std::filesystem::remove(scheduler->deviceFile(queue));
}

ClientJob ClientQueueTest::collect(const std::string& queue, int id) {
    ClientJob job;
    job.queue = queue;
    // The wait comes first, as the device file and log are read only once the job has ended or 120
    // seconds are over.
    job.outcome = cupsd->waitFor(queue, id, std::chrono::seconds(120));
    job.deviceFile = scheduler->deviceFile(queue);
    job.printed = readFile(job.deviceFile);
    job.log = cupsd->errorLogFor(id);
    return job;
}

ClientJob ClientQueueTest::printWithLp(const std::string& queue,
                                       const std::vector<std::string>& options,
                                       const std::string& file) {
    clearDevice(queue);
    int id = cupsd->submit(queue, file, "Quarterly Report Q3", options);
    EXPECT_GT(id, 0) << "lp refused the job";
    // Without a valid id there is nothing to wait for, so the caller gets an empty ClientJob.
    if (id <= 0) return {};
    return collect(queue, id);
}

void ClientQueueTest::expectCompleted(const ClientJob& job) {
    EXPECT_TRUE(job.outcome.finished) << "job " << job.outcome.id << " did not end";
    EXPECT_EQ(job.outcome.state, IPP_JSTATE_COMPLETED) << job.outcome.message << "\n" << job.log;
}

void ClientQueueTest::expectStopped(const ClientJob& job, const std::string& reason,
                                    const std::string& secret) {
    EXPECT_TRUE(job.outcome.finished) << "job " << job.outcome.id << " did not end";
    EXPECT_NE(job.outcome.state, IPP_JSTATE_COMPLETED);
    // The scheduler may set the message a moment after the job's state.
    std::string message = job.outcome.message;
    // Asks again up to 40 times, 50 ms apart, which is at least two seconds before a missing
    // reason counts as a failure.
    for (int i = 0; i < 40 && message.find(reason) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        message = cupsd->waitFor(job.queue, job.outcome.id).message;
    }
    EXPECT_NE(message.find(reason), std::string::npos)
        << "the job's message: " << message << " (at its stop: " << job.outcome.message
        << ")\nlog:\n"
        << job.log;
    // Stricter than the message check: in the log the reason must follow directly after the job's
    // tag, as in "[Job 12] reason".
    EXPECT_NE(job.log.find("[Job " + std::to_string(job.outcome.id) + "] " + reason),
              std::string::npos)
        << job.log;
    if (!secret.empty()) {
        EXPECT_EQ(message.find(secret), std::string::npos) << message;
        EXPECT_EQ(job.log.find(secret), std::string::npos) << job.log;
    }
    EXPECT_TRUE(job.printed.empty()) << job.printed.size() << " bytes reached the device";
    cupsd->run({"cancel", "-h", cupsd->host, std::to_string(job.outcome.id)});
}
