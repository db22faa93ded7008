/*
 * Runs a private CUPS scheduler in a folder of its own on a free loopback port, and lets tests
 * submit jobs to it and look at them. start() writes the configuration, forks cupsd and polls
 * until it answers; the other calls rely on the dir, host, port and pid it leaves behind. Printing
 * goes through the command-line tools by way of run(), while job states and attributes are read
 * with IPP requests sent under a chosen user name. A pid above 0 marks a child that stop() still
 * has to end and reap.
 */
#include "PrivateCupsd.hpp"

#include "ChainHarness.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cups/cups.h>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// One IPP request to the scheduler as `user`; the caller deletes the response.
ipp_t* askAs(int port, ipp_t* request, const std::string& user) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 user.c_str());
    // Gives up connecting after 5000 ms; the caller then gets a null response, which the ippFind
    // and ippDelete calls accept.
    http_t* http =
        httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) {
        // cupsDoRequest frees the request it sends, so this path must free it too: askAs consumes
        // the request either way.
        ippDelete(request);
        return nullptr;
    }
    ipp_t* response = cupsDoRequest(http, request, "/");
    httpClose(http);
    return response;
}

ipp_t* jobRequest(const std::string& queue, int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/printers/" + queue;
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    return request;
}

} // namespace

// Binds to port 0, so the kernel picks an unused port, and reads the number back with getsockname.
// The socket is closed before returning, so the port is free but not reserved. Returns -1 on
// failure.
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

// A default policy that hides no job or subscription values from any user, for tests that aren't
// about privacy.
std::string CupsdSetup::permissivePolicy() {
    return "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
           "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

std::string PrivateCupsd::start(const std::string& folder, const CupsdSetup& setup) {
    // The free port may be taken by another test's scheduler between the
    // check and cupsd's bind: a scheduler that exits at once gets another.
    std::string why;
    for (int attempt = 0; attempt < 3; ++attempt) {
        why = startOnce(folder, setup);
        // Only an early exit is worth another port. Success (an empty string) and the other
        // failures end the loop at once.
        if (!why.starts_with("cupsd exited at start")) break;
    }
    return why;
}

// Returns an empty string once the scheduler answers, otherwise the reason. start() matches the
// beginning of the early-exit message, so the two texts must change together.
std::string PrivateCupsd::startOnce(const std::string& folder, const CupsdSetup& setup) {
    dir = folder;
    for (const char* d : {"etc", "spool/tmp", "cache", "run", "log", "out"})
        std::filesystem::create_directories(dir + "/" + d);
    port = freeLoopbackPort();
    if (port < 0) return "no free loopback port";
    host = "127.0.0.1:" + std::to_string(port);
    // State, spool and logs all lie below dir, so the system's own scheduler is not disturbed.
    // FileDevice Yes is needed for queues that print to file: URIs.
    writeFile(dir + "/etc/cups-files.conf",
              "ServerRoot " + dir + "/etc\nServerBin " + setup.serverBin + "\nDataDir " +
                  setup.dataDir + "\nRequestRoot " + dir + "/spool\nTempDir " + dir +
                  "/spool/tmp\nCacheDir " + dir + "/cache\nStateDir " + dir + "/run\nErrorLog " +
                  dir + "/log/error_log\nAccessLog " + dir + "/log/access_log\nPageLog " + dir +
                  "/log/page_log\nPrintcap " + dir +
                  "/run/printcap\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n");
    writeFile(dir + "/etc/cupsd.conf",
              // The tests read the whole log: it is never rotated.
              "LogLevel debug\nMaxLogSize 0\nListen " + host +
                  "\nBrowsing No\nWebInterface No\nDefaultShared No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
                  setup.policies);

    pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive a test run that crashed
        int log = open((dir + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_RDONLY);
        // Whatever cupsd prints before its error log is open lands in cupsd.out, which the
        // early-exit message quotes.
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        std::string cupsd = findProgram("cupsd");
        std::string c = dir + "/etc/cupsd.conf", s = dir + "/etc/cups-files.conf";
        // With -f cupsd stays in the foreground, so pid remains the scheduler's own for waitpid
        // and kill. If exec fails, the child ends with 127 and the parent sees an early exit.
        execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", c.c_str(), "-s", s.c_str(), (char*)nullptr);
        _exit(127);
    }
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return "cupsd exited at start: " + readFile(dir + "/log/cupsd.out") +
                   readFile(dir + "/log/error_log");
        }
        // A scheduler that is down gives "is not running", which does not contain this text.
        if (run({"lpstat", "-h", host, "-r"}).out.find("is running") != std::string::npos)
            return "";
    }
    // The child still runs here and pid stays set, so stop() can end it.
    return "cupsd did not answer within 30 s";
}

// Asks with SIGTERM, waits up to 15 seconds, then kills. Setting pid to -1 after reaping makes a
// second call do nothing.
void PrivateCupsd::stop() {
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

// The arguments must hold at least the program name, which is replaced by its full path.
ProgramResult PrivateCupsd::run(std::vector<std::string> arguments) const {
    ProgramRun p;
    arguments[0] = findProgram(arguments[0]);
    p.arguments = std::move(arguments);
    return runProgram(p);
}

// Returns the job id read from lp's answer, or 0 if lp reported none.
int PrivateCupsd::submit(const std::string& queue, const std::string& file,
                         const std::string& title, const std::vector<std::string>& options,
                         const std::string& user) const {
    std::vector<std::string> args = {"lp", "-h", host, "-d", queue, "-t", title};
    if (!user.empty()) args.insert(args.end(), {"-U", user});
    for (const auto& o : options) {
        args.push_back("-o");
        args.push_back(o);
    }
    args.push_back(file);
    ProgramResult r = run(args);
    auto at = r.out.find("request id is " + queue + "-");
    if (at == std::string::npos) return 0;
    // "request id is " has 14 characters and the dash is one more, hence 15. For "request id is
    // pell-7 (1 file(s))" the offset is 15 + 4 = 19, and atoi reads 7 and stops at the space.
    return std::atoi(r.out.c_str() + at + 15 + queue.size());
}

int PrivateCupsd::newestJobId(const std::string& queue) const {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    const std::string uri = "ipp://localhost/printers/" + queue;
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    // Without this, CUPS lists only jobs that are not completed.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-id");
    ipp_t* response = askAs(port, request, "root");
    int newest = 0;
    for (ipp_attribute_t* a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER); a;
         a = ippFindNextAttribute(response, "job-id", IPP_TAG_INTEGER))
        newest = std::max(newest, ippGetInteger(a, 0));
    ippDelete(response);
    return newest;
}

JobOutcome PrivateCupsd::waitFor(const std::string& queue, int id,
                                 std::chrono::seconds timeout) const {
    JobOutcome outcome;
    outcome.id = id;
    for (auto deadline = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
        ipp_t* response = askAs(port, jobRequest(queue, id), "root");
        if (ipp_attribute_t* s = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            outcome.state = static_cast<ipp_jstate_t>(ippGetInteger(s, 0));
        if (ipp_attribute_t* m =
                ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            outcome.message = ippGetString(m, 0, nullptr);
        ippDelete(response);
        // The IPP states from stopped (6) up are stopped, canceled, aborted and completed;
        // pending, held and processing lie below. On a timeout, finished is left unset and the
        // last state seen is returned.
        if (outcome.state >= IPP_JSTATE_STOPPED) {
            outcome.finished = true;
            break;
        }
    }
    return outcome;
}

// What comes back depends on the user, since the policy decides which values that user may see. No
// answer gives an empty map.
std::map<std::string, std::string> PrivateCupsd::jobAttributes(const std::string& queue, int id,
                                                               const std::string& user) const {
    ipp_t* request = jobRequest(queue, id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    ipp_t* response = askAs(port, request, user);
    std::map<std::string, std::string> attributes;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // Attributes without a name are the separators between groups.
        if (!ippGetName(a)) continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        attributes[ippGetName(a)] = value;
    }
    ippDelete(response);
    return attributes;
}

std::string PrivateCupsd::errorLogFor(int id) const {
    std::string log = readFile(dir + "/log/error_log"), mine;
    // The closing bracket keeps job 1 from matching the lines of job 12.
    const std::string tag = "[Job " + std::to_string(id) + "]";
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(start, end - start);
        // Lines at error level start with "E "; the debug lines that LogLevel debug adds are left
        // out.
        if (line.find(tag) != std::string::npos && line.rfind("E ", 0) == 0) mine += line + "\n";
        start = end + 1;
    }
    return mine;
}
