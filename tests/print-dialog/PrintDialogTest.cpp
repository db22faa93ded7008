// orvanta-print as a user meets it: the built program against a private
// cupsd with a file: queue made from the shipped PPD, its server asked
// directly (the security rules) and its page driven in Debian's Chromium
// through Playwright (tests/print-dialog/browser/dialog.mjs). What reached the
// queue is read back and run through Ghostscript.
#include "ChainHarness.hpp"
#include "Preview.hpp"
#include "PrivateCupsd.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kSkipExit = 77;

// A private scheduler with one queue, "pell", printing to a file.
class Scheduler {
  public:
    std::string start() {
        chmod(scratch.path().c_str(), 0755); // filters run as lp
        ServerBin serverBin = makeServerBin(scratch.path());
        std::string why = cupsd.start(scratch.path(),
                                      {.serverBin = serverBin.root, .dataDir = "/usr/share/cups"});
        if (!why.empty()) return why;
        dir = cupsd.dir;
        host = cupsd.host;
        // pell-copy has the same PPD; pell-mono's lacks the watermark colours.
        std::string mono = dir + "/pell-mono.ppd";
        {
            std::istringstream in(readFile(shippedPpd()));
            std::ofstream out(mono);
            for (std::string line; std::getline(in, line);)
                if (line.find("WmColor") == std::string::npos) out << line << '\n';
        }
        for (const auto& [queue, ppd] : {std::pair<std::string, std::string>{"pell", shippedPpd()},
                                         {"pell-copy", shippedPpd()},
                                         {"pell-mono", mono}}) {
            ProgramResult r = run({"lpadmin", "-h", host, "-p", queue, "-E", "-v",
                                   "file://" + dir + "/out/" + queue + ".prn", "-P", ppd});
            if (r.exitStatus != 0) return "lpadmin failed: " + r.err;
        }
        return "";
    }

    void stop() {
        if (cupsd.pid > 0) run({"cancel", "-h", host, "-a"});
        cupsd.stop();
    }

    ProgramResult run(std::vector<std::string> arguments) const {
        return cupsd.run(std::move(arguments));
    }

    std::string output() const { return dir + "/out/pell.prn"; }
    // Every job the queue has seen.
    std::size_t jobCount() const {
        std::string list = run({"lpstat", "-h", host, "-W", "all", "-o", "pell"}).out;
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n'));
    }

    ScratchDirectory scratch;
    PrivateCupsd cupsd;
    std::string dir, host;
};

// One run of orvanta-print with --no-browser; its address is read from the
// first line it prints.
class DialogProgram {
  public:
    DialogProgram(const Scheduler& scheduler, std::vector<std::string> extra,
                  const std::string& errPath) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], 1);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            close(out[0]);
            setenv("CUPS_SERVER", scheduler.host.c_str(), 1);
            // Each run starts from empty preferences of its own (the account list).
            std::string config = errPath + ".config";
            fs::create_directories(config);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            std::vector<std::string> args = {
                ORVANTA_PRINT_PATH, "--no-browser", "--printer", "pell", "--idle", "120"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        reader = out[0];
        std::string line;
        for (auto deadline = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos;) {
            pollfd p{reader, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char c[256];
            ssize_t n = read(reader, c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<std::size_t>(n));
        }
        auto at = line.find("http://");
        if (at != std::string::npos) address = line.substr(at, line.find('\n', at) - at);
        auto token = address.find("?token=");
        if (token != std::string::npos) {
            this->token = address.substr(token + 7);
            port = std::stoi(address.substr(17, address.find('/', 17) - 17));
        }
    }
    ~DialogProgram() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (reader >= 0) close(reader);
    }
    // The exit status, or -1 when it did not end in time.
    int wait(std::chrono::seconds timeout = 60s) {
        for (auto deadline = std::chrono::steady_clock::now() + timeout;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string hostHeader() const { return "127.0.0.1:" + std::to_string(port); }
    std::string cookie() const { return "orv_print_token=" + token; }

    pid_t pid = -1;
    int reader = -1;
    int port = 0;
    std::string address, token;
};

class PrintDialogProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        unavailable = chainUnavailableReason({"cupsd", "lpadmin", "lpstat", "cancel", "gs"});
        if (!unavailable.empty()) return;
        scheduler = new Scheduler;
        unavailable = scheduler->start();
    }
    static void TearDownTestSuite() {
        if (scheduler) scheduler->stop();
        delete scheduler;
        scheduler = nullptr;
    }
    void SetUp() override {
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
        errPath = scheduler->dir + "/log/" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".err";
    }

    std::vector<std::string> testPanel() const {
        return {"--panel", "TestPanel", "--plugin-dir", TEST_PLUGIN_DIR, samplePostScript()};
    }

    // Runs a browser scenario; skips the test when no browser can start.
    void runScenario(const std::string& name, DialogProgram& dialog,
                     const std::string& screenshot = "") {
        ASSERT_FALSE(dialog.address.empty()) << readFile(errPath);
        std::vector<std::string> args = {findProgram("node"), BROWSER_TEST_DIR "/dialog.mjs", name,
                                         dialog.address};
        if (!screenshot.empty()) args.push_back(screenshot);
        ProgramRun run;
        run.arguments = args;
        ProgramResult r = runProgram(run);
        if (r.exitStatus == kSkipExit) GTEST_SKIP() << r.err;
        ASSERT_EQ(r.exitStatus, 0) << r.out << r.err << "\nserver log:\n" << readFile(errPath);
        scenarioOutput = r.out;
    }

    static inline Scheduler* scheduler = nullptr;
    static inline std::string unavailable;
    std::string errPath;
    std::string scenarioOutput;
};

// ---------- the security rules, asked of the real server ----------

TEST_F(PrintDialogProgram, RefusesRequestsThatDoNotComeFromItsOwnPage) {
    DialogProgram dialog(*scheduler, testPanel(), errPath);
    ASSERT_GT(dialog.port, 0) << readFile(errPath);
    httplib::Client client("127.0.0.1", dialog.port);
    const httplib::Headers ours = {{"Cookie", dialog.cookie()}};

    // The printed address hands over the token as a cookie the page's
    // scripts cannot read, and takes it out of the address bar.
    auto start = client.Get(("/?token=" + dialog.token).c_str());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->status, 303);
    std::string cookie = start->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find(dialog.cookie()), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;

    auto page = client.Get("/", ours);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    std::string csp = page->get_header_value("Content-Security-Policy");
    EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << csp;
    EXPECT_NE(csp.find("script-src 'self'"), std::string::npos) << csp;
    EXPECT_EQ(csp.find("unsafe"), std::string::npos) << csp;

    struct Refused {
        const char* name;
        const char* method;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    const Refused cases[] = {
        {"no token", "GET", "/api/state", {}, 403},
        {"a wrong token",
         "GET",
         "/api/state",
         {{"Cookie", "orv_print_token=" + std::string(64, '0')}},
         403},
        {"a rebinding Host",
         "GET",
         "/api/state",
         {{"Cookie", dialog.cookie()}, {"Host", "evil.example:" + std::to_string(dialog.port)}},
         403},
        {"another port in Host",
         "GET",
         "/api/state",
         {{"Cookie", dialog.cookie()}, {"Host", "127.0.0.1:1"}},
         403},
        {"a cross-origin POST",
         "POST",
         "/api/cancel",
         {{"Cookie", dialog.cookie()}, {"Origin", "http://evil.example"}},
         403},
        {"a POST without Origin", "POST", "/api/cancel", {{"Cookie", dialog.cookie()}}, 403},
        {"a path with ..", "GET", "/../../../etc/passwd", ours, 404},
        {"an encoded ..", "GET", "/%2e%2e/%2e%2e/etc/passwd", ours, 404},
        {"a help path with ..", "GET", "/help/../../etc/passwd", ours, 404},
        {"a file given on the command line, by path", "GET", samplePostScript(), ours, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Request req;
        req.method = c.method;
        req.path = c.path;
        req.headers = c.headers;
        if (std::string(c.method) == "POST") req.body = "{}";
        auto res = client.send(req);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        EXPECT_EQ(res->body.find("root:"), std::string::npos);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "");
    }
    // Still open: none of the refused posts cancelled it.
    auto state = client.Get("/api/state", ours);
    ASSERT_TRUE(state);
    EXPECT_NE(state->body.find("\"phase\":\"open\""), std::string::npos);

    // The same page from its own origin may: no CORS header even then.
    httplib::Headers own = {{"Cookie", dialog.cookie()}, {"Origin", dialog.origin()}};
    auto cancel = client.Post("/api/cancel", own, "{}", "application/json");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->status, 200);
    EXPECT_EQ(cancel->get_header_value("Access-Control-Allow-Origin"), "");
    EXPECT_EQ(dialog.wait(), 1) << "a cancelled dialog ends without printing";
}

TEST_F(PrintDialogProgram, KeepsTheTokenAndTypedCodesOutOfItsLog) {
    DialogProgram dialog(*scheduler, testPanel(), errPath);
    ASSERT_GT(dialog.port, 0) << readFile(errPath);
    httplib::Client client("127.0.0.1", dialog.port);
    httplib::Headers own = {{"Cookie", dialog.cookie()}, {"Origin", dialog.origin()}};
    client.Get(("/?token=" + dialog.token).c_str());
    auto post = [&](const char* path, const std::string& body) {
        auto res = client.Post(path, own, body, "application/json");
        EXPECT_TRUE(res && res->status == 200) << path << ": " << (res ? res->body : "no answer");
    };
    post("/api/show", R"({"tab":0})");
    post("/api/action", R"({"root":"panel","id":"0","verb":"tick","on":true})");
    // The code field: its id is its path in the panel's tree.
    auto state = client.Get("/api/state", own);
    ASSERT_TRUE(state);
    auto tree = nlohmann::json::parse(state->body)["view"]["nodes"];
    std::string codeId;
    for (const auto& node : tree)
        if (node["name"] == "codeField") codeId = node["id"];
    ASSERT_FALSE(codeId.empty()) << state->body;
    post("/api/action", R"({"root":"panel","id":")" + codeId + R"(","verb":"edit","text":"8642"})");
    post("/api/cancel", "{}");
    dialog.wait();
    std::string log = readFile(errPath);
    EXPECT_NE(log.find("POST /api/action 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("8642"), std::string::npos) << log;
    EXPECT_EQ(log.find(dialog.token), std::string::npos) << log;
}

// ---------- the page in Chromium ----------

TEST_F(PrintDialogProgram, TestPanelThroughTheBrowserToTheQueue) {
    std::size_t before = scheduler->jobCount();
    DialogProgram dialog(*scheduler, testPanel(), errPath);
    runScenario("testPanel", dialog);
    EXPECT_NE(scenarioOutput.find(": completed"), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 0) << readFile(errPath);
    EXPECT_EQ(scheduler->jobCount(), before + 1);
    GhostscriptReading gs = interpretWithGhostscript(scheduler->output());
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    EXPECT_EQ(gs.pages.size(), 4u) << gs.messages;
}

TEST_F(PrintDialogProgram, ARefusedSaveKeepsTheDialogOpenAndPrintsNothing) {
    std::size_t before = scheduler->jobCount();
    DialogProgram dialog(*scheduler, testPanel(), errPath);
    runScenario("testPanelRefused", dialog);
    EXPECT_EQ(dialog.wait(), 1);
    EXPECT_EQ(scheduler->jobCount(), before);
}

TEST_F(PrintDialogProgram, OfficeReportWithTheFourPanels) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("office", dialog, SCREENSHOT_PATH);
    EXPECT_NE(scenarioOutput.find(": completed"), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 0) << readFile(errPath);
    std::string job = readFile(scheduler->output());
    for (const char* text :
         {"userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put", "/DrawWatermark{",
          "/WMCOLOR {1 0 0} def",
          "<</ManualFeed false /MediaPosition 3>> systemdict/setpagedevice get exec",
          "<</MediaType (Colored)>> systemdict/setpagedevice get exec"})
        EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;
    GhostscriptReading gs = interpretWithGhostscript(scheduler->output());
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    // Four pages, a blank front and back cover, one sheet before page 3.
    EXPECT_EQ(gs.pages.size(), 7u) << gs.messages;
}

TEST_F(PrintDialogProgram, AnInvalidAccessCodeShowsTheAlertAndPrintsNothing) {
    std::size_t before = scheduler->jobCount();
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("invalidAccessCode", dialog);
    EXPECT_NE(scenarioOutput.find("alert: "), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 1);
    EXPECT_EQ(scheduler->jobCount(), before);
}

TEST_F(PrintDialogProgram, ACustomBoxJobAnsweredInThePrintTimePrompt) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("customBox", dialog);
    EXPECT_NE(scenarioOutput.find("prompt: Custom Box"), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 0) << readFile(errPath);
    std::string job = readFile(scheduler->output());
    for (const char* text :
         {"@PJL SET HOLD=ZUSERBOX\n", "@PJL SET ZUSERBOXID=\"0007\"\n", "/Destination [0007]"})
        EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;
    EXPECT_EQ(readFile(errPath).find("1234"), std::string::npos) << "the password reached the log";
}

TEST_F(PrintDialogProgram, TheAccountChooserWorksWithTheKeyboard) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("accountChooser", dialog);
    EXPECT_NE(scenarioOutput.find("window: Choose Account ID"), std::string::npos)
        << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 1);
}

// The preview runs the job through CUPS's filters and orvfilter: a free
// watermark text in Latin script is rendered on every side, and one the
// printer's fonts cannot draw gives no sides but the filter's reason.
TEST(Preview, AWatermarkTextIsRenderedOrRefusedWithTheFiltersReason) {
    std::string why = chainUnavailableReason({"cupsfilter", "gs"});
    if (!why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* text;
        bool rendered;
    };
    const Case cases[] = {
        {"F\xc3\xbcr J\xc3\xb6rg \xe2\x80\x93 \xe2\x82\xac", true},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        orv::PreviewRequest request{readFile(shippedPpd()),
                                    samplePostScript(),
                                    "report",
                                    {{"OxWatermarkState", "On"}, {"OxWatermarkCustomText", c.text}},
                                    ORVFILTER_PATH};
        orv::PreviewResult preview = orv::renderPreview(request);
        if (c.rendered) {
            EXPECT_EQ(preview.error, "");
            EXPECT_EQ(preview.sheets.size(), 4u);
        } else {
            EXPECT_TRUE(preview.sheets.empty());
            EXPECT_EQ(preview.error.rfind("The job could not be prepared for the preview. The "
                                          "watermark text cannot be drawn: the printer's fonts "
                                          "have no glyph for U+65E5 U+672C U+8A9E;",
                                          0),
                      0u)
                << preview.error;
        }
    }
}

TEST_F(PrintDialogProgram, EveryTabShowsThePanelsControlsOnEveryVisit) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("revisit", dialog);
    EXPECT_NE(scenarioOutput.find("summary: "), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 1);
}

TEST_F(PrintDialogProgram, APrinterChangeKeepsWhatTheNewPrinterOffers) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("printerChange", dialog);
    EXPECT_NE(scenarioOutput.find("Watermark Colour (Red)"), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 1);
}

TEST_F(PrintDialogProgram, PreviewMarksCoversAndTheInsertedSheet) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("preview", dialog);
    EXPECT_NE(scenarioOutput.find("marks: front-cover body body inserted body body back-cover"),
              std::string::npos)
        << scenarioOutput;
}

} // namespace
