#include "PrintCommand.hpp"

#include "BrowserLauncher.hpp"
#include "DialogServer.hpp"
#include "DialogSession.hpp"
#include "PanelDeliverable.hpp"
#include "TaskLoop.hpp"

#include <atomic>
#include <charconv>
#include <csignal>
#include <optional>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace orv {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kUsage =
    "usage: orvanta-print [--printer QUEUE] [--settings FILE] [--no-browser]\n"
    "                     [--idle SECONDS] [--panel NAME]... [--plugin-dir DIR]... FILE...\n"
    "Opens the print dialog for the files in your browser (served on 127.0.0.1 only)\n"
    "and prints them on the chosen queue with the Orvanta panels' settings.\n"
    "  --printer QUEUE   the queue to start with (default: the default destination)\n"
    "  --settings FILE   read the dialog's settings from FILE, and save them there\n"
    "                    when the job is printed\n"
    "  --no-browser      only print the dialog's address\n"
    "  --idle SECONDS    end after that long without a request (default 900)\n"
    "  --panel NAME      load this panel deliverable (default: the four panels)\n"
    "  --plugin-dir DIR  look for panel deliverables in DIR first\n";

// Without a request for this long, the page is taken for closed (it asks for
// the job state every few seconds; a hidden tab's timers may slow to one a minute).
constexpr auto kPageGone = 150s;
// After the page said it is going away: a reload asks again within this time.
constexpr auto kClosingGrace = 4s;
// Lets the last answers reach the page before the server stops.
constexpr auto kEndGrace = 1500ms;

// Candidate folders for the page's files, in the order they are tried. The first is relative to
// the program, so an unpacked tree works wherever it lies: /opt/x/bin/tool gives
// /opt/x/share/orvanta/print-dialog. The compiled-in folder is the fallback, and the sole entry
// when the executable's path is unknown.
std::vector<fs::path> dataFolders(const fs::path& executable) {
    std::vector<fs::path> folders;
    if (!executable.empty())
        folders.push_back(executable.parent_path().parent_path() / "share/orvanta/print-dialog");
    folders.push_back(ORV_PRINT_DATA_DIR);
    return folders;
}

struct CommandLine {
    DialogOptions options;
    bool openBrowser = true;
    int idleSeconds = 900;
};

// Reads the arguments; an exit status when the run ends here (help, a usage error).
std::optional<int> parseArguments(const std::vector<std::string>& arguments, CommandLine& line,
                                  std::ostream& out, std::ostream& err) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return kPrintPrinted;
        }
        if (a == "--no-browser") {
            line.openBrowser = false;
        } else if (a == "--printer" || a == "--settings" || a == "--panel" || a == "--plugin-dir" ||
                   a == "--idle") {
            if (i + 1 >= arguments.size()) {
                err << "orvanta-print: " << a << " needs a value\n" << kUsage;
                return kPrintError;
            }
            const std::string& value = arguments[++i];
            if (a == "--printer") line.options.printer = value;
            if (a == "--settings") line.options.settingsFile = value;
            if (a == "--panel") line.options.deliverables.push_back(value);
            if (a == "--plugin-dir") line.options.pluginDirs.emplace_back(value);
            if (a == "--idle") {
                auto [end, ec] =
                    std::from_chars(value.data(), value.data() + value.size(), line.idleSeconds);
                if (ec != std::errc() || end != value.data() + value.size() ||
                    line.idleSeconds < 1) {
                    err << "orvanta-print: --idle needs a number of seconds\n";
                    return kPrintError;
                }
            }
        } else if (a.starts_with("-") && a != "-") {
            err << "orvanta-print: unknown option " << a << '\n' << kUsage;
            return kPrintError;
        } else {
            line.options.files.push_back(a);
        }
    }
    if (line.options.files.empty()) {
        err << kUsage;
        return kPrintError;
    }
    return std::nullopt;
}

// Checks the files and finds what the run needs beside them: the preview's
// filter, the panel folders, the page's files. An exit status on failure.
std::optional<int> setUp(CommandLine& line, const fs::path& executable, WebAssets& assets,
                         std::ostream& err) {
    for (const auto& file : line.options.files) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec) || access(file.c_str(), R_OK) != 0) {
            err << "orvanta-print: " << file << ": not a readable file\n";
            return kPrintError;
        }
    }
    // The filter the preview runs: the one built beside us, else CUPS's.
    line.options.filter = executable.parent_path() / "orvfilter";
    if (std::error_code ec; executable.empty() || !fs::exists(line.options.filter, ec))
        line.options.filter = ORV_CUPS_FILTER_PATH;
    for (const auto& dir : defaultDeliverableDirs(executable))
        line.options.pluginDirs.push_back(dir);

    std::optional<std::string> assetError = "no data folder";
    for (const auto& folder : dataFolders(executable)) {
        assets = WebAssets();
        assetError = WebAssets::load(folder, assets);
        if (!assetError) break;
    }
    if (assetError) {
        err << "orvanta-print: the dialog's page is missing: " << *assetError << '\n';
        return kPrintError;
    }
    return std::nullopt;
}

// The signals that end the dialog: taken by the wait loop (blocked in every
// thread, so that none of them kills the program before it has cleaned up).
sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// The end: printed and seen, cancelled, the page gone, idle, or a signal. A
// watcher decides, so that a modal window left open cannot keep the program
// alive; the dialog thread works the page's requests meanwhile. The launcher
// page goes once the page has loaded (the browser has read it by then).
void waitForTheEnd(DialogSession& session, DialogServer& server, TaskLoop& loop,
                   std::chrono::seconds idle, std::optional<BrowserLaunch>& launch,
                   std::ostream& err) {
    std::atomic<bool> done = false;
    std::thread watcher([&] {
        const sigset_t signals = endingSignals();
        const timespec tick{0, 100'000'000};
        std::optional<Clock::time_point> endSeen;
        while (!done) {
            if (int signal = sigtimedwait(&signals, nullptr, &tick); signal > 0) {
                err << "orvanta-print: ended by signal " << signal << '\n';
                loop.quit();
                return;
            }
            const auto now = Clock::now();
            if (launch && server.pageLoaded()) launch.reset();
            bool ended =
                session.phase() == DialogSession::Phase::Cancelled ||
                (session.phase() == DialogSession::Phase::Printed && server.pageSawTheEnd());
            if (ended && !endSeen) endSeen = now;
            auto closing = server.closingSince();
            if ((endSeen && now - *endSeen > kEndGrace) ||
                (closing && now - *closing > kClosingGrace) ||
                (server.pageLoaded() && now - server.lastRequest() > kPageGone) ||
                now - server.lastUserAction() > idle) {
                loop.quit();
                return;
            }
        }
    });
    loop.runUntil([&] { return loop.quitting(); });
    done = true;
    watcher.join();
}

int reportTheEnd(const DialogSession& session, std::ostream& out) {
    switch (session.phase()) {
    case DialogSession::Phase::Printed: {
        auto job = session.job();
        out << "orvanta-print: printed as job " << job->queue << "-" << job->id << '\n';
        return kPrintPrinted;
    }
    case DialogSession::Phase::Cancelled:
        out << "orvanta-print: cancelled\n";
        break;
    case DialogSession::Phase::Open:
        out << "orvanta-print: closed without printing\n";
        break;
    }
    return kPrintNotPrinted;
}

// Blocks the ending signals for the run's threads; restores the mask at the end.
struct SignalsBlocked {
    sigset_t previous;
    SignalsBlocked() {
        const sigset_t signals = endingSignals();
        pthread_sigmask(SIG_BLOCK, &signals, &previous);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
};

} // namespace

int runOrvantaPrint(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    const fs::path& executable) {
    CommandLine line;
    if (auto status = parseArguments(arguments, line, out, err)) return *status;
    WebAssets assets;
    if (auto status = setUp(line, executable, assets, err)) return *status;

    // Before any thread starts; the session's destructor removes the PPD copy
    // however the run ends.
    SignalsBlocked blocked;
    TaskLoop loop;
    DialogSession session(line.options, loop);
    if (auto error = session.open()) {
        err << "orvanta-print: " << *error << '\n';
        return kPrintError;
    }
    DialogServer server(session, loop, std::move(assets), err);
    if (server.bind() < 0) {
        err << "orvanta-print: no loopback port could be bound\n";
        return kPrintError;
    }
    server.start();
    const std::string address = server.gate().startAddress();
    out << "orvanta-print: the print dialog is at " << address << '\n' << std::flush;
    std::optional<BrowserLaunch> launch;
    if (line.openBrowser) {
        launch.emplace(openInBrowser(address));
        if (!launch->error.empty())
            err << "orvanta-print: " << launch->error << "; open the address above yourself\n";
    }
    waitForTheEnd(session, server, loop, std::chrono::seconds(line.idleSeconds), launch, err);
    server.stop();
    return reportTheEnd(session, out);
}

} // namespace orv
