// orvanta-print as a user meets it: the built program against a private
// cupsd with a file: queue made from the shipped PPD, its server asked
// directly (the security rules) and its page driven in Debian's Chromium
// through Playwright (tests/print-dialog/browser/dialog.mjs). What reached the
// queue is read back and run through Ghostscript.
#include "ChainHarness.hpp"
#include "PageRanges.hpp"
#include "Preview.hpp"
#include "PrivateCupsd.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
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

// Runs orvanta-print as a child process and judges it by its HTTP answers, exit status, log and
// the job file. The suite starts one Scheduler, and a reason it returns turns the fixture's tests
// into skips. Each fixture test starts a DialogProgram, which learns address, port and token from
// the child's standard output; the tests then send requests themselves, signal the child or hand
// the address to a browser scenario through runScenario. Tests that print wait for exit status 0
// before they read the queue's file. The plain Preview and PageRanges tests call the library
// functions directly.
constexpr int kSkipExit = 77;

// A private scheduler with one queue, "pell", printing to a file.
class Scheduler {
  public:
    // Returns an empty text on success and otherwise the reason, which the suite shows as its skip
    // message. cupsd has to run first, because lpadmin talks to it and dir and host come from it.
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
            // The inner block closes the new PPD before lpadmin reads it; without that the last
            // lines could still sit in the stream's buffer.
            std::istringstream in(readFile(shippedPpd()));
            std::ofstream out(mono);
            for (std::string line; std::getline(in, line);)
                if (line.find("WmColor") == std::string::npos) out << line << '\n';
        }
        // Each queue prints to a file of its own name, so output() sees the jobs of pell alone.
        // The first lpadmin that fails ends the setup.
        for (const auto& [queue, ppd] : {std::pair<std::string, std::string>{"pell", shippedPpd()},
                                         {"pell-copy", shippedPpd()},
                                         {"pell-mono", mono}}) {
            // After -p, -E enables the queue and lets it accept jobs; placed before it, lpadmin
            // would read it as a request for encryption.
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
        // -W all includes completed jobs, and lpstat prints one line for each, so counting
        // newlines counts jobs. The queue is shared by the suite, so tests compare with a count
        // taken beforehand.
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
    struct Start {
        bool browser = false; // else --no-browser
        std::map<std::string, std::string> environment;
    };
    // A default argument of Start{} would need Start's member initializers before DialogProgram is
    // complete, which the language does not allow; delegating from a constructor puts the use
    // where the class is complete.
    DialogProgram(const Scheduler& scheduler, std::vector<std::string> extra,
                  const std::string& errPath)
        : DialogProgram(scheduler, std::move(extra), errPath, Start{}) {}
    DialogProgram(const Scheduler& scheduler, std::vector<std::string> extra,
                  const std::string& errPath, const Start& how) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            // The child gets SIGTERM if the test process dies first, so an aborted run leaves no
            // dialog behind; the setting survives execv.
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
            for (const auto& [name, value] : how.environment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<std::string> args = {ORVANTA_PRINT_PATH, "--printer", "pell", "--idle",
                                             "120"};
            if (!how.browser) args.push_back("--no-browser");
            // The test's arguments follow the defaults, so the --idle 3 of the idle test comes
            // after --idle 120.
            args.insert(args.end(), extra.begin(), extra.end());
            // argv holds pointers into the strings of args, so args must not change from here on;
            // execv also needs the closing nullptr.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and stream flushing that
            // the child inherited from the test process.
            _exit(127);
        }
        // The parent must drop its write end, or read would never report the end of the stream
        // when the child dies early.
        close(out[1]);
        reader = out[0];
        std::string line;
        // Polling in steps of 200 ms keeps the 30 s deadline in force while the child is silent.
        // The loop ends early on a full line or when the child closes its output.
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
        auto token = address.find("#token=");
        if (token != std::string::npos) {
            // The scheme and the loopback host with its colon take 17 characters, so the port
            // starts at index 17 and runs to the next slash. The token is the rest after the 7
            // characters of #token=.
            this->token = address.substr(token + 7);
            port = std::stoi(address.substr(17, address.find('/', 17) - 17));
        }
    }
    // Asks the child to end and gives it 10 s before SIGKILL. wait() also answers -1 for a child
    // ended by a signal, but it has then cleared pid, so the second condition tells that case from
    // a timeout.
    ~DialogProgram() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // A run that cannot take the signal (stuck before its wait loop) is killed.
            if (wait(10s) == -1 && pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        if (reader >= 0) close(reader);
    }
    // The exit status, or -1 when it did not end in time.
    int wait(std::chrono::seconds timeout = 60s) {
        // Polls every 50 ms with WNOHANG, which gives 0 while the child runs, so the timeout holds
        // even for a child that never ends.
        for (auto deadline = std::chrono::steady_clock::now() + timeout;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // The pid is reaped and may be given to another process, so it is cleared to keep
                // the destructor from signalling it.
                pid = -1;
                // Death by signal gives -1, the same answer as a timeout.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string hostHeader() const { return "127.0.0.1:" + std::to_string(port); }
    // What the page itself would send: a GET is answered with the token alone, a POST also needs
    // the matching Origin.
    httplib::Headers own() const { return {{"X-Orvanta-Token", token}, {"Origin", origin()}}; }

    pid_t pid = -1;
    int reader = -1;
    int port = 0;
    std::string address, token;
};

// The most memory the process has held so far (VmHWM), in KiB.
long peakMemoryKiB(pid_t pid) {
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    // Everything after the six characters of VmHWM: is given to stol, which skips the blanks and
    // stops before the unit. -1 means that the line was not found.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

class PrintDialogProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A missing tool or a failed start leaves its reason in unavailable, and SetUp then skips
        // each test instead of failing it. The scheduler may stay null, which TearDownTestSuite
        // allows for.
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
        // Each test has its own log, named after the test, so a search in it cannot hit lines of
        // another test.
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
        // The script ends with this status when no browser can start; other nonzero codes fail the
        // test with both outputs and the server's log.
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
    const httplib::Headers token = {{"X-Orvanta-Token", dialog.token}};

    // The page's own files are the same for everyone; no cookie is ever set.
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_FALSE(page->has_header("Set-Cookie"));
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
    const std::string port = std::to_string(dialog.port);
    // Requests with a wrong token, Host or Origin get 403. The 404 rows are paths that lead to
    // nothing the server offers, sent with a valid token where the path itself is under test, so
    // that the token check cannot be what turns them down.
    const Refused cases[] = {
        {"no token", "GET", "/api/state", {}, 403},
        {"a wrong token", "GET", "/api/state", {{"X-Orvanta-Token", std::string(64, '0')}}, 403},
        {"the token as the old cookie",
         "GET",
         "/api/state",
         {{"Cookie", "orv_print_token=" + dialog.token}},
         403},
        {"the token in the query", "GET", "/api/state?token=" + dialog.token, {}, 403},
        {"a rebinding Host",
         "GET",
         "/api/state",
         {{"X-Orvanta-Token", dialog.token}, {"Host", "evil.example:" + port}},
         403},
        {"a rebinding Host for the page", "GET", "/", {{"Host", "evil.example:" + port}}, 403},
        {"another port in Host",
         "GET",
         "/api/state",
         {{"X-Orvanta-Token", dialog.token}, {"Host", "127.0.0.1:1"}},
         403},
        {"a cross-origin POST",
         "POST",
         "/api/cancel",
         {{"X-Orvanta-Token", dialog.token}, {"Origin", "http://evil.example"}},
         403},
        {"a POST without Origin", "POST", "/api/cancel", token, 403},
        {"a POST without the token", "POST", "/api/cancel", {{"Origin", dialog.origin()}}, 403},
        {"a preview sheet without its key",
         "GET",
         "/preview/" + std::string(64, 'a') + "/1/0",
         {},
         404},
        {"a help page without its key", "GET", "/help/" + std::string(64, 'a') + "/0", {}, 404},
        {"a path with ..", "GET", "/../../../etc/passwd", token, 404},
        {"an encoded ..", "GET", "/%2e%2e/%2e%2e/etc/passwd", token, 404},
        {"a help path with ..", "GET", "/help/../../etc/passwd", token, 404},
        {"a file given on the command line, by path", "GET", samplePostScript(), token, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand so that each row sets its method and headers, Host included; the client
        // fills in Host only when the row gives none.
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
    auto state = client.Get("/api/state", token);
    ASSERT_TRUE(state);
    EXPECT_NE(state->body.find("\"phase\":\"open\""), std::string::npos);

    // The same page from its own origin may: no CORS header even then.
    auto cancel = client.Post("/api/cancel", dialog.own(), "{}", "application/json");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->status, 200);
    EXPECT_EQ(cancel->get_header_value("Access-Control-Allow-Origin"), "");
    EXPECT_EQ(dialog.wait(), 1) << "a cancelled dialog ends without printing";
}

// A local process that opens connections and says nothing, or sends a body
// without end, does not freeze the dialog.
TEST_F(PrintDialogProgram, AnswersWhileTwoHundredSilentConnectionsAreOpen) {
    DialogProgram dialog(*scheduler, testPanel(), errPath);
    ASSERT_GT(dialog.port, 0) << readFile(errPath);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(dialog.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> silent;
    // More than a fixed pool would have workers (httplib's has 14 here).
    for (int i = 0; i < 200; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // connect returns once the kernel has completed the handshake, before the program has
        // accepted, hence the pause after the loop.
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        silent.push_back(fd);
    }
    std::this_thread::sleep_for(200ms); // every one of them is accepted
    httplib::Client client("127.0.0.1", dialog.port);
    const auto asked = std::chrono::steady_clock::now();
    auto state = client.Get("/api/state", {{"X-Orvanta-Token", dialog.token}});
    const auto took = std::chrono::steady_clock::now() - asked;
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    EXPECT_LT(took, 1s) << std::chrono::duration<double>(took).count() << " s";
    // Silent connections are closed within seconds.
    std::this_thread::sleep_for(7s);
    char byte;
    int closed = 0;
    for (int fd : silent) {
        pollfd p{fd, POLLIN, 0};
        // A read of 0 bytes means the server closed its side. A socket still open gives no poll
        // event, and MSG_DONTWAIT keeps recv from blocking.
        if (poll(&p, 1, 0) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) == 0) ++closed;
        close(fd);
    }
    EXPECT_EQ(closed, 200);
}

TEST_F(PrintDialogProgram, KeepsNoMoreThanItsBoundOfAChunkedBody) {
    // Under AddressSanitizer freed blocks wait in a quarantine and count as
    // held: without it the peak shows what the program itself keeps.
    const char* asan = getenv("ASAN_OPTIONS");
    // The option is appended after a colon because sanitizer options are separated by colons and a
    // later one wins; settings from the caller's environment stay in force.
    DialogProgram dialog(*scheduler, testPanel(), errPath,
                         {.environment = {{"ASAN_OPTIONS", std::string(asan ? asan : "") +
                                                               ":quarantine_size_mb=0"}}});
    ASSERT_GT(dialog.port, 0) << readFile(errPath);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(dialog.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // VmHWM only rises, so a second reading after the transfer includes a short-lived peak, even
    // if the memory was freed by then.
    const long before = peakMemoryKiB(dialog.pid);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Host, Origin and token are all correct, so the request gets past the origin checks and it is
    // the body's size that is answered with 413.
    std::string head = "POST /api/action HTTP/1.1\r\nHost: " + dialog.hostHeader() +
                       "\r\nOrigin: " + dialog.origin() + "\r\nX-Orvanta-Token: " + dialog.token +
                       "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    // Chunk sizes are hexadecimal: 10000 stands for 65536 bytes, so 1024 chunks make 64 MiB, twice
    // the growth allowed below.
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    std::size_t sent = 0;
    // A server that stops reading fills the socket buffers; after 2 s send then gives up or
    // returns short, and the loop ends instead of hanging.
    timeval stall{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &stall, sizeof stall);
    for (int i = 0; i < 1024; ++i) { // up to 64 MiB
        // MSG_NOSIGNAL turns a closed connection into an error result; a SIGPIPE would end the
        // whole test process.
        if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(chunk.size()))
            break;
        sent += 0x10000;
    }
    // No zero-length chunk was sent, so for the server the body never ends properly and the limit
    // has to act while it is still arriving.
    close(fd);
    // Whatever the server made of the rest, it did not keep it.
    EXPECT_LT(peakMemoryKiB(dialog.pid), before + 32 * 1024) << sent << " bytes sent";
    httplib::Client client("127.0.0.1", dialog.port);
    auto state = client.Get("/api/state", {{"X-Orvanta-Token", dialog.token}});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    EXPECT_NE(readFile(errPath).find("POST /api/action 413"), std::string::npos)
        << readFile(errPath);
}

// An already running browser may read the launcher page well after xdg-open
// has returned.
TEST_F(PrintDialogProgram, TheLauncherPageIsStillThereASecondAfterLaunch) {
    ScratchDirectory bin;
    const std::string copy = bin.path() + "/launcher-as-read.html";
    writeFile(bin.path() + "/xdg-open",
              "#!/bin/sh\n(sleep 1; cp \"${1#file://}\" '" + copy + "') &\nexit 0\n");
    chmod((bin.path() + "/xdg-open").c_str(), 0755);
    // The directory comes first in PATH so that this xdg-open is found, and the rest of PATH stays
    // for sh, sleep and cp.
    DialogProgram dialog(*scheduler, testPanel(), errPath,
                         {.browser = true,
                          .environment = {{"PATH", bin.path() + ":" + std::string(getenv("PATH"))},
                                          {"XDG_RUNTIME_DIR", bin.path()}}});
    ASSERT_GT(dialog.port, 0) << readFile(errPath);
    // Waits up to 3 s for the copy. The file exists as soon as cp opens it, so a short pause
    // follows to let its contents arrive.
    for (int i = 0; i < 60 && !fs::exists(copy); ++i)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_NE(readFile(copy).find(dialog.address), std::string::npos) << readFile(errPath);
}

TEST_F(PrintDialogProgram, EverySignalThatEndsItRemovesThePPDCopy) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchDirectory tmp;
        DialogProgram dialog(*scheduler, testPanel(), errPath,
                             {.environment = {{"TMPDIR", tmp.path()}}});
        ASSERT_GT(dialog.port, 0) << readFile(errPath);
        // Without this check an empty directory at the end would prove nothing.
        EXPECT_FALSE(fs::is_empty(tmp.path())) << "no PPD copy in TMPDIR";
        kill(dialog.pid, signal);
        // Status 1 shows that the program caught the signal and ended by itself; a default death
        // by signal would give -1.
        EXPECT_EQ(dialog.wait(10s), 1) << readFile(errPath);
        EXPECT_TRUE(fs::is_empty(tmp.path()));
    }
}

TEST_F(PrintDialogProgram, KeepsTheTokenAndTypedCodesOutOfItsLog) {
    DialogProgram dialog(*scheduler, testPanel(), errPath);
    ASSERT_GT(dialog.port, 0) << readFile(errPath);
    httplib::Client client("127.0.0.1", dialog.port);
    httplib::Headers own = dialog.own();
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
    // Searches the listed nodes by name, because the id depends on the field's place in the tree;
    // an empty id would make the edit below miss its target.
    for (const auto& node : tree)
        if (node["name"] == "codeField") codeId = node["id"];
    ASSERT_FALSE(codeId.empty()) << state->body;
    post("/api/action", R"({"root":"panel","id":")" + codeId + R"(","verb":"edit","text":"8642"})");
    post("/api/cancel", "{}");
    dialog.wait();
    // Read after the program has ended so that the log is complete. The line for the accepted
    // action shows that requests are logged at all, which gives the two absences their weight.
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
    // The alert must appear as well, since a scenario that merely cancelled would also end with 1
    // and print nothing.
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
    // The first text goes beyond ASCII but stays in Latin script, with a dash and a euro sign. The
    // second is three characters of three bytes each; e6 97 a5 decodes to U+65E5, the first code
    // point named in the expected error.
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

TEST_F(PrintDialogProgram, AnIdleDialogEndsAndThePageSaysSo) {
    DialogProgram dialog(*scheduler, {"--idle", "3", samplePostScript()}, errPath);
    runScenario("idleEnd", dialog);
    EXPECT_NE(scenarioOutput.find("ended: The print dialog has ended."), std::string::npos)
        << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 1);
}

TEST_F(PrintDialogProgram, NoCookieAndNoTokenReachAnotherLoopbackPort) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("noCookie", dialog);
    // This line shows that the scenario did report on the other port; without it the missing token
    // would also pass on empty output.
    EXPECT_NE(scenarioOutput.find("other port saw: "), std::string::npos) << scenarioOutput;
    EXPECT_EQ(scenarioOutput.find(dialog.token), std::string::npos) << scenarioOutput;
}

TEST_F(PrintDialogProgram, EveryTabAndWindowPassesAxeWithLabelsAPersonReads) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("accessibility", dialog);
    EXPECT_NE(scenarioOutput.find("accessible: window-alert"), std::string::npos) << scenarioOutput;
}

TEST_F(PrintDialogProgram, APageRangeAndPaperSizeReachThePrinterReadyJob) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("generalTab", dialog);
    EXPECT_NE(scenarioOutput.find(": completed"), std::string::npos) << scenarioOutput;
    EXPECT_EQ(dialog.wait(), 0) << readFile(errPath);
    std::string job = readFile(scheduler->output());
    // A5 is 148 by 210 mm, which at 72 points to 25.4 mm gives about 419.5 by 595.3, written as
    // 420 595.
    EXPECT_NE(job.find("<</PageSize[420 595]"), std::string::npos) << "A5 is not in the job";
    GhostscriptReading gs = interpretWithGhostscript(scheduler->output());
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    EXPECT_EQ(gs.pages.size(), 2u) << "pages 2-3 of four: " << gs.messages;
}

TEST_F(PrintDialogProgram, PreviewMarksCoversAndTheInsertedSheet) {
    DialogProgram dialog(*scheduler, {samplePostScript()}, errPath);
    runScenario("preview", dialog);
    // Four pages, two covers and one inserted sheet make seven sides; the insert stands before
    // page 3, so it is the fourth.
    EXPECT_NE(scenarioOutput.find("marks: front-cover body body inserted body body back-cover"),
              std::string::npos)
        << scenarioOutput;
    EXPECT_NE(scenarioOutput.find("labels: 1. Front cover | 2. Page 1 | 3. Page 2 | 4. Inserted "
                                  "sheet | 5. Page 3 | 6. Page 4 | 7. Back cover"),
              std::string::npos)
        << scenarioOutput;
}

struct RangesCase {
    const char* ranges;
    bool valid;
};
// Numbers start at 1, a range may not run backwards, and only its end may be left open: 7- is
// accepted, -3 is not. Signs, blanks and empty items are refused, as is a number as large as
// 9999999.
constexpr RangesCase kPageRanges[] = {
    {"1", true},     {"1-3", true},  {"2-3,5,7-", true}, {"3-3", true},    {"", false},
    {"0", false},    {"3-1", false}, {"1,,2", false},    {"1-3,", false},  {"-3", false},
    {"1 -3", false}, {"a", false},   {"+1", false},      {"1-2-3", false}, {"9999999", false},
};
TEST(PageRanges, AcceptsWhatCupsReadsAsPagesFromOne) {
    for (const auto& c : kPageRanges) {
        SCOPED_TRACE(c.ranges);
        EXPECT_EQ(orv::isValidPageRanges(c.ranges), c.valid);
    }
}

struct SidesCase {
    const char* name;
    std::size_t sides;
    int nup;
    const char* ranges;
    int pages;
    std::vector<std::string> expected;
};
TEST(Preview, EveryBodySideNamesItsDocumentPages) {
    // Pages are filtered by the range first and then dealt out nup at a time: 3- of six pages
    // leaves 3, 4, 5 and 6, so two per side give 3-4 and 5-6. Pages that do not follow each other
    // are joined by a comma, and a side with no page left gets an empty label.
    const SidesCase cases[] = {
        {"OnePerSide", 4, 1, "", 4, {"1", "2", "3", "4"}},
        {"TwoUpWithAShortLastSide", 3, 2, "", 5, {"1-2", "3-4", "5"}},
        {"ARange", 2, 1, "2-3", 4, {"2", "3"}},
        {"ARangeThatSkips", 1, 2, "1,3", 4, {"1, 3"}},
        {"AnOpenRange", 2, 2, "3-", 6, {"3-4", "5-6"}},
        {"MoreSidesThanPages", 2, 1, "", 1, {"1", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orv::pagesOnSides(c.sides, c.nup, c.ranges, c.pages), c.expected);
    }
}

TEST(Preview, SecretsReachTheChainAsZeros) {
    const orv::JobOptionList options = {{"AccessCodeValue", "4711"},
                                        {"BoxPasswordValue", "12345"},
                                        {"BoxNumberValue", "7"},
                                        {"OrvAccessCode", "Custom.4711"},
                                        {"job-password", "4711"}};
    // Every character of a secret becomes a zero, so its length is kept: 12345 turns into 00000.
    // The Custom. prefix stays, as does the box number, which is not treated as a secret.
    const orv::JobOptionList expected = {{"AccessCodeValue", "0000"},
                                         {"BoxPasswordValue", "00000"},
                                         {"BoxNumberValue", "7"},
                                         {"OrvAccessCode", "Custom.0000"},
                                         {"job-password", "0000"}};
    EXPECT_EQ(orv::withoutSecrets(options), expected);
}

} // namespace
