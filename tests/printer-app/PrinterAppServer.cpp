/*
 * Runs the printer application as a real server on a loopback port and drives it through its own
 * command line and through ipptool. start prepares the folders, forks the server, waits until it
 * accepts connections and adds the printer pell; the calls that print or query need that to have
 * succeeded. It returns an empty string on success and the reason otherwise. dir, port and pid are
 * the state the methods share. Printed jobs arrive as files in the out folder, where output reads
 * them, and stop ends the process.
 */
#include "PrinterAppServer.hpp"

#include "PrivateCupsd.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The user the server runs as: nobody when the tests run as root.
struct RunAs {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// When the tests don't run as root, or there is no such user, switchUser stays false and the
// server keeps the tests' own user.
RunAs serverUser() {
    RunAs user;
    if (::getuid() != 0) return user;
    if (passwd* nobody = ::getpwnam("nobody")) {
        user.switchUser = true;
        user.uid = nobody->pw_uid;
        user.gid = nobody->pw_gid;
    }
    return user;
}

// For sanitizer builds: what PAPPL itself keeps until exit.
constexpr const char* kLeakSuppressions =
    "suppressions=" SOURCE_DIR "/tests/printer-app/lsan.supp:print_suppressions=0";

// A completed TCP connection shows that the port is being listened on; no request is sent, so it
// says nothing about the printer.
bool answers(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return connected;
}

} // namespace

std::string PrinterAppServer::start(const std::string& folder,
                                    const std::vector<std::string>& options) {
    dir = folder;
    const RunAs user = serverUser();
    ::chmod(dir.c_str(), 0755);
    // The server's user must own these to write in them, as dir itself stays with the tests' user.
    for (const char* sub : {"home", "tmp", "out", "spool"}) {
        const std::string path = dir + "/" + sub;
        ::mkdir(path.c_str(), 0755);
        if (user.switchUser && ::chown(path.c_str(), user.uid, user.gid) != 0)
            return "cannot hand " + path + " to the server's user";
    }
    // The log file is the server user's, in a folder it cannot write.
    const std::string logFile = dir + "/log";
    writeFile(logFile, "");
    if (user.switchUser && ::chown(logFile.c_str(), user.uid, user.gid) != 0)
        return "cannot hand " + logFile + " to the server's user";
    port = freeLoopbackPort();
    if (port < 0) return "no free loopback port";
    std::vector<std::string> arguments = {PRINTER_APP_PATH,
                                          "server",
                                          "-o",
                                          "listen-hostname=127.0.0.1",
                                          "-o",
                                          "server-port=" + std::to_string(port),
                                          "-o",
                                          "server-options=no-tls",
                                          "-o",
                                          "spool-directory=" + dir + "/spool",
                                          "-o",
                                          "log-file=" + dir + "/log",
                                          "-o",
                                          "log-level=info"};
    // The caller's options follow the fixed ones, with a separate -o before each.
    for (const std::string& option : options) {
        arguments.push_back("-o");
        arguments.push_back(option);
    }
    pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::setenv("HOME", (dir + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir + "/home").c_str(), 1);
        ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
        ::setenv("ORVANTA_PRINTER_APP_PPD", SOURCE_DIR "/ppd/orvanta-pell.ppd", 1);
        ::setenv("LSAN_OPTIONS", kLeakSuppressions, 1);
        // Opened before the user is switched, because the server's user cannot create files in
        // dir.
        int out = ::open((dir + "/server.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        // The order matters: groups and group ID go first, since after setuid the process no
        // longer has the right to change them. A failure ends the child with _exit, which skips
        // the exit handlers and buffers copied from the test process.
        if (user.switchUser &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        // execv wants a list of pointers that ends with null. They point into the strings of
        // arguments, which must stay unchanged until the call.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Tries about every 50 ms for up to 20 s, looking for an early exit before trying the port.
    for (auto deadline = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
        // With WNOHANG, waitpid gives 0 while the server runs and its pid once it has ended. A
        // failed execv, exit status 127, also ends up here.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            // The process has been reaped and its number may be used again, so stop must not
            // signal it.
            pid = -1;
            return "the server exited at start: " + readFile(dir + "/server.out") + log();
        }
        if (answers(port)) {
            // The files that outputPath names come from this device URI: the out folder and the
            // extension prn. If adding fails, the server keeps running and pid stays set, so stop
            // is still needed.
            ProgramResult added = app({"add", "-d", "pell", "-m", "orvanta_pell", "-v",
                                       "file://" + dir + "/out?ext=prn"});
            return added.exitStatus == 0 ? "" : "adding the printer failed: " + added.err;
        }
    }
    // The process is still there after the timeout; pid is kept so that stop can end it.
    return "the server did not answer within 20 s";
}

void PrinterAppServer::stop() {
    // Besides making a second stop harmless, this keeps kill from getting 0 or -1, which would
    // signal a whole process group or all processes it may reach.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // SIGTERM gets 15 s to work. After that SIGKILL ends the server, and the blocking waitpid
    // reaps it.
    for (auto deadline = std::chrono::steady_clock::now() + 15s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Runs a subcommand as the same user and with the same home and temporary folders as the server,
// so that both look in the same places. As root, setpriv goes in front of the command to switch
// the user, since the tests themselves must stay root.
ProgramResult PrinterAppServer::app(std::vector<std::string> arguments) const {
    ProgramRun run;
    const RunAs user = serverUser();
    if (user.switchUser)
        run.arguments = {findProgram("setpriv"), "--reuid=" + std::to_string(user.uid),
                         "--regid=" + std::to_string(user.gid), "--clear-groups"};
    run.arguments.push_back(PRINTER_APP_PATH);
    run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
    run.environment = {{"HOME", dir + "/home"},
                       {"XDG_CONFIG_HOME", dir + "/home"},
                       {"TMPDIR", dir + "/tmp"},
                       {"LSAN_OPTIONS", kLeakSuppressions}};
    return runProgram(run);
}

// Runs as the tests' own user. ipptool takes its options first, then the printer URI and the test
// file; -T 60 limits the wait to 60 seconds.
ProgramResult PrinterAppServer::ipptool(const std::string& testFile,
                                        const std::vector<std::string>& defines,
                                        const std::vector<std::string>& flags) const {
    ProgramRun run;
    run.arguments = {findProgram("ipptool"), "-T", "60"};
    run.arguments.insert(run.arguments.end(), flags.begin(), flags.end());
    for (const std::string& define : defines) {
        run.arguments.push_back("-d");
        run.arguments.push_back(define);
    }
    run.arguments.push_back(printerUri());
    run.arguments.push_back(testFile);
    return runProgram(run);
}

// The last part of the path is the printer name that start passes to add, so the two have to
// change together.
std::string PrinterAppServer::printerUri() const {
    return "ipp://127.0.0.1:" + std::to_string(port) + "/ipp/print/pell";
}

std::string PrinterAppServer::outputPath(const std::string& jobName) const {
    return dir + "/out/" + jobName + ".prn";
}

std::string PrinterAppServer::output(const std::string& jobName) const {
    return readFile(outputPath(jobName));
}

std::string PrinterAppServer::log() const {
    return readFile(dir + "/log");
}
