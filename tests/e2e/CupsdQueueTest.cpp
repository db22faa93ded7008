// The driver inside a real scheduler: a private cupsd from a scratch
// configuration on a free loopback port, a queue made from the shipped PPD
// the way an administrator makes it (lpadmin -m with the PPD's name, found
// by the scheduler's driver list), jobs sent with lp, and the file the queue's
// file: device receives read back and run through Ghostscript. The filter
// runs there as user lp, behind the stock filters, with the scheduler's
// TMPDIR. One scheduler serves the whole suite.
#include "ChainHarness.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cups/cups.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kPpdName = "orvanta/orvanta-pell.ppd";

int freeLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

struct JobOutcome {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::string message; // job-printer-state-message
    bool finished = false;
};

// A scheduler of our own. Everything lives in one scratch directory that user
// lp can traverse, because the filters run as lp.
class PrivateCupsd {
  public:
    std::string start() {
        dir = scratch.path();
        chmod(dir.c_str(), 0755);
        for (const char* d :
             {"etc", "spool/tmp", "cache", "run", "log", "out", "data/model/orvanta"})
            fs::create_directories(dir + "/" + d);
        serverBin = makeServerBin(dir);
        // The scheduler's data directory: the stock one, with our PPD in its
        // model folder, where the driver list finds it as it finds PPDs
        // installed under /usr/share/ppd.
        for (const auto& entry : fs::directory_iterator("/usr/share/cups"))
            if (entry.path().filename() != "model")
                fs::create_symlink(entry.path(), dir + "/data/" + entry.path().filename().string());
        fs::copy_file(shippedPpd(), dir + "/data/model/" + kPpdName);
        for (const char* d : {"data", "data/model", "data/model/orvanta"})
            chmod((dir + "/" + d).c_str(), 0755);
        chmod((dir + "/data/model/" + kPpdName).c_str(), 0644);

        port = freeLoopbackPort();
        if (port < 0) return "no free loopback port";
        host = "127.0.0.1:" + std::to_string(port);
        writeFile(dir + "/etc/cups-files.conf",
                  "ServerRoot " + dir + "/etc\nServerBin " + serverBin.root + "\nDataDir " + dir +
                      "/data\nRequestRoot " + dir + "/spool\nTempDir " + dir +
                      "/spool/tmp\nCacheDir " + dir + "/cache\nStateDir " + dir +
                      "/run\nErrorLog " + dir + "/log/error_log\nAccessLog " + dir +
                      "/log/access_log\nPageLog " + dir + "/log/page_log\nPrintcap " + dir +
                      "/run/printcap\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n");
        writeFile(dir + "/etc/cupsd.conf",
                  "LogLevel debug\nListen " + host +
                      "\nBrowsing No\nWebInterface No\nDefaultShared No\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                      "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                      "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");

        pid = fork();
        if (pid < 0) return "fork failed";
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive a test run that crashed
            int log = open((dir + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(log, 1);
            dup2(log, 2);
            std::string cupsd = findProgram("cupsd");
            std::string c = dir + "/etc/cupsd.conf", s = dir + "/etc/cups-files.conf";
            execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", c.c_str(), "-s", s.c_str(),
                  (char*)nullptr);
            _exit(127);
        }
        for (auto deadline = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return "cupsd exited at start: " + readFile(dir + "/log/cupsd.out") +
                       readFile(dir + "/log/error_log");
            }
            if (run({"lpstat", "-h", host, "-r"}).out.find("is running") != std::string::npos)
                return "";
        }
        return "cupsd did not answer within 20 s";
    }

    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (auto deadline = std::chrono::steady_clock::now() + 15s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    ProgramResult run(std::vector<std::string> arguments) const {
        ProgramRun p;
        arguments[0] = findProgram(arguments[0]);
        p.arguments = std::move(arguments);
        return runProgram(p);
    }

    // Submits with lp; answers the job id, 0 when lp refused.
    int submit(const std::string& queue, const std::string& file, const std::string& title,
               const std::vector<std::string>& options) const {
        std::vector<std::string> args = {"lp", "-h", host, "-d", queue, "-t", title};
        for (const auto& o : options) {
            args.push_back("-o");
            args.push_back(o);
        }
        args.push_back(file);
        ProgramResult r = run(args);
        auto at = r.out.find("request id is " + queue + "-");
        if (at == std::string::npos) return 0;
        return std::atoi(r.out.c_str() + at + 15 + queue.size());
    }

    // Waits until the job has ended (completed, stopped, cancelled or aborted).
    JobOutcome waitFor(const std::string& queue, int id, std::chrono::seconds timeout = 60s) const {
        JobOutcome outcome;
        outcome.id = id;
        http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                    5000, nullptr);
        if (!http) return outcome;
        const std::string uri = "ipp://localhost/printers/" + queue;
        for (auto deadline = std::chrono::steady_clock::now() + timeout;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         uri.c_str());
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         "root");
            ipp_t* response = cupsDoRequest(http, request, "/");
            if (ipp_attribute_t* s = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
                outcome.state = static_cast<ipp_jstate_t>(ippGetInteger(s, 0));
            if (ipp_attribute_t* m =
                    ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
                outcome.message = ippGetString(m, 0, nullptr);
            ippDelete(response);
            if (outcome.state >= IPP_JSTATE_STOPPED) {
                outcome.finished = true;
                break;
            }
        }
        httpClose(http);
        return outcome;
    }

    ScratchDirectory scratch;
    ServerBin serverBin;
    std::string dir, host;
    int port = -1;
    pid_t pid = -1;
};

class CupsdQueue : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        unavailable =
            chainUnavailableReason({"cupsd", "lp", "lpadmin", "lpstat", "lpinfo", "cancel", "gs"});
        if (!unavailable.empty()) return;
        cupsd = new PrivateCupsd;
        unavailable = cupsd->start();
        if (!unavailable.empty()) return;
        for (const char* queue : {"pell", "pell-failing"}) {
            ProgramResult r =
                cupsd->run({"lpadmin", "-h", cupsd->host, "-p", queue, "-E", "-v",
                            "file://" + cupsd->dir + "/out/" + queue + ".prn", "-m", kPpdName});
            if (r.exitStatus != 0) unavailable = "lpadmin failed: " + r.err;
        }
    }
    static void TearDownTestSuite() {
        if (cupsd) {
            cupsd->run({"cancel", "-h", cupsd->host, "-a"});
            cupsd->stop();
        }
        delete cupsd;
        cupsd = nullptr;
    }
    void SetUp() override {
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    }

    // Prints a job on the queue and answers what the file: device received.
    std::string print(const std::string& file, const std::string& title,
                      const std::vector<std::string>& options) {
        int id = cupsd->submit("pell", file, title, options);
        EXPECT_GT(id, 0);
        JobOutcome outcome = cupsd->waitFor("pell", id);
        EXPECT_TRUE(outcome.finished) << "job " << id << " did not end within the timeout";
        EXPECT_EQ(outcome.state, IPP_JSTATE_COMPLETED) << outcome.message << "\n"
                                                       << errorLogFor(id);
        return readFile(cupsd->dir + "/out/pell.prn");
    }

    std::string errorLogFor(int id) const {
        std::string log = readFile(cupsd->dir + "/log/error_log"), mine;
        const std::string tag = "[Job " + std::to_string(id) + "]";
        std::size_t start = 0;
        while (start < log.size()) {
            std::size_t end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            std::string line = log.substr(start, end - start);
            if (line.find(tag) != std::string::npos && line.rfind("E ", 0) == 0)
                mine += line + "\n";
            start = end + 1;
        }
        return mine;
    }

    void expectPrintable(const std::string& job, std::size_t pages) {
        const std::string prn = cupsd->dir + "/out/check.prn";
        writeFile(prn, job);
        GhostscriptReading gs = interpretWithGhostscript(prn);
        EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
        EXPECT_EQ(gs.pages.size(), pages) << gs.messages;
    }

    static inline PrivateCupsd* cupsd = nullptr;
    static inline std::string unavailable;
};

TEST_F(CupsdQueue, TheDriverListOffersTheShippedPpd) {
    ProgramResult r = cupsd->run({"lpinfo", "-h", cupsd->host, "-m"});
    EXPECT_NE(r.out.find(kPpdName + " Orvanta Pell PS"), std::string::npos) << r.out << r.err;
}

struct QueueJob {
    const char* name;
    bool pdf;
    std::vector<std::string> options;
    std::vector<std::string> expected;
    std::size_t pages;
};

TEST_F(CupsdQueue, PrintsWithTheProductsOptions) {
    const QueueJob jobs[] = {
        {"plain", false, {}, {"statusdict begin false setduplexmode false settumble end"}, 4},
        {"private print, accounting code, watermark",
         false,
         {"ZRCollate=PrivatePrint", "AccessCodeValue=4711", "OxManagment=MG00000000",
          "ManagementCodeValue=20261215", "OxWatermarkState=On", "WmText=Draft"},
         {"userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put",
          "(20261215) statusdict /setmanagementnumber get exec", "/WMTEXT (DRAFT) def",
          "/ep{pgsave restore WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse showpage }def"},
         4},
        {"custom box",
         false,
         {"ZRCollate=CustomBox", "BoxNumberValue=7", "BoxPasswordValue=1234"},
         {"@PJL SET HOLD=ZUSERBOX\n@PJL SET ZUSERBOXID=\"0007\"\n", "/Destination [0007]"},
         4},
        {"blank sheet before page 3",
         false,
         {"OxPageinsertState=On", "OxPageinsertValue=0", "OxPageinsertNums=3,",
          "PageMediaType=Tray1"},
         {"<</ManualFeed false /MediaPosition 1>> setpagedevice"},
         5},
        {"two-sided",
         false,
         {"sides=two-sided-long-edge"},
         {"true setduplexmode false settumble"},
         4},
        {"PDF with an accounting code",
         true,
         {"OxManagment=MG00000000", "ManagementCodeValue=77"},
         {"(77) statusdict /setmanagementnumber get exec"},
         4},
    };
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.name);
        std::string job =
            print(j.pdf ? samplePdf() : samplePostScript(), "Quarterly Report Q3", j.options);
        EXPECT_EQ(job.rfind("\033%-12345X@PJL JOB NAME=\"Quarterly Report Q3\"\n", 0), 0u)
            << job.substr(0, 200);
        EXPECT_NE(job.find("@PJL USERNAME=\"root\"\n"), std::string::npos);
        for (const auto& text : j.expected)
            EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;
        expectPrintable(job, j.pages);
    }
}

TEST_F(CupsdQueue, HostileTitleAndValuesStayInTheirStrings) {
    std::string job =
        print(samplePostScript(), "Q3 \"final\" (draft)\nquit",
              {"ZRCollate=CustomBox", "BoxNumberValue=3", "BoxPasswordValue=1\")quit(\\\\",
               "OxManagment=MG00000000", "ManagementCodeValue=1)quit("});
    for (const auto& line : jobLanguageLines(job)) {
        std::string l = line.rfind("\033%-12345X", 0) == 0 ? line.substr(9) : line;
        EXPECT_EQ(l.rfind("@PJL", 0), 0u) << line;
        auto quotes = std::count(l.begin(), l.end(), '"');
        EXPECT_TRUE(quotes == 0 || (quotes == 2 && l.back() == '"')) << line;
    }
    EXPECT_EQ(job.find("\nquit"), std::string::npos);
    expectPrintable(job, 4);
}

// A filter that cannot do its work must fail the job with its reason, never
// let it pass as printed. Here the filter cannot create its spool file: the
// scheduler's TMPDIR is made unwritable for lp during this one job.
TEST_F(CupsdQueue, AFailingFilterFailsTheJobWithItsReason) {
    const std::string tmp = cupsd->dir + "/spool/tmp";
    struct stat before {};
    stat(tmp.c_str(), &before);
    chmod(tmp.c_str(), 0755);
    int id = cupsd->submit("pell-failing", samplePostScript(), "doomed", {});
    JobOutcome outcome = cupsd->waitFor("pell-failing", id, 30s);
    chmod(tmp.c_str(), before.st_mode & 07777);

    ASSERT_GT(id, 0);
    EXPECT_TRUE(outcome.finished) << "job " << id << " did not end within the timeout";
    EXPECT_NE(outcome.state, IPP_JSTATE_COMPLETED);
    EXPECT_FALSE(outcome.message.empty());
    std::string log = errorLogFor(id);
    EXPECT_NE(log.find(outcome.message), std::string::npos)
        << "message: " << outcome.message << "\nlog:\n"
        << log;
    cupsd->run({"cancel", "-h", cupsd->host, "-a", "pell-failing"});
}

} // namespace
