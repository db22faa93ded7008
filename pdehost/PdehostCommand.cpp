#include "PdehostCommand.hpp"

#include "Alert.hpp"
#include "JobOptions.hpp"
#include "JobSubmission.hpp"
#include "Preferences.hpp"
#include "PrintDialog.hpp"
#include "ScriptRunner.hpp"
#include "SettingsFile.hpp"
#include "View.hpp"

#include <fstream>

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSynopsis =
    "usage: pdehost [--ppd FILE] [--settings FILE] [--script FILE] [--prefs DIR]\n"
    "               [--plugin-dir DIR]... [--submit QUEUE FILE] [DELIVERABLE...]\n";

constexpr std::string_view kDescription =
    "\n"
    "Opens a print dialog of its own with the panel deliverables (by default\n"
    "OXPublishing, OXWatermark, OrvantaJobSettings and OXAccountID) and the PPD, and\n"
    "runs the script's commands (standard input without --script) line by line as\n"
    "they come. What the commands show, and the panels' alerts, go to standard error.\n"
    "When the last save or print is accepted, the settings file is written and the\n"
    "job options go to standard output, as `lp -o` takes them; with --submit the\n"
    "file is printed on the queue through CUPS and the job id goes there instead.\n"
    "\n"
    "  --ppd FILE           the printer's PPD (marked with its defaults and the settings)\n"
    "  --settings FILE      print settings to start from, written back when accepted\n"
    "  --script FILE        the commands, in place of standard input\n"
    "  --prefs DIR          the folder of the preference file (default\n"
    "                       $XDG_CONFIG_HOME/orvanta)\n"
    "  --plugin-dir DIR     look for deliverables here first (may be repeated)\n"
    "  --submit QUEUE FILE  print FILE on QUEUE when the script's last print is accepted\n"
    "  -h, --help           this text\n"
    "\n"
    "Exit status: 0 accepted; 1 a panel refused the last save or print; 2 any other\n"
    "error (arguments, PPD, settings, deliverable, script line, no save or print, CUPS).\n"
    "\n"
    "Commands:\n";

struct Arguments {
    std::string ppd;
    std::string settings;
    std::string script;
    std::vector<fs::path> pluginDirs;
    std::vector<std::string> deliverables;
    std::string submitQueue;
    std::string submitFile;
    bool help = false;
};

// Reads the command line; an error text for a fault in it.
ErrorText parseArguments(const std::vector<std::string>& arguments, Arguments& args) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto next = [&](std::string& into) -> ErrorText {
            if (i + 1 >= arguments.size()) return a + " needs a value";
            into = arguments[++i];
            return std::nullopt;
        };
        ErrorText error;
        std::string dir;
        if (a == "-h" || a == "--help") {
            args.help = true;
        } else if (a == "--ppd") {
            error = next(args.ppd);
        } else if (a == "--settings") {
            error = next(args.settings);
        } else if (a == "--script") {
            error = next(args.script);
        } else if (a == "--prefs") {
            if (!(error = next(dir))) setPreferencesFolder(dir);
        } else if (a == "--plugin-dir") {
            if (!(error = next(dir))) args.pluginDirs.emplace_back(dir);
        } else if (a == "--submit") {
            if (i + 2 >= arguments.size()) return "--submit needs a queue and a file";
            args.submitQueue = arguments[++i];
            args.submitFile = arguments[++i];
            // An empty queue would leave the job to nobody and still succeed.
            if (args.submitQueue.empty()) return "--submit needs a queue name, not \"\"";
            if (args.submitFile.empty()) return "--submit needs a file name, not \"\"";
        } else if (a.starts_with("-")) {
            return "unknown option " + a;
        } else {
            args.deliverables.push_back(a);
        }
        if (error) return error;
    }
    return std::nullopt;
}

// Shows each alert on standard error as the panel raises it.
class AlertsToStream : public AlertPresenter {
  public:
    explicit AlertsToStream(std::ostream& out) : out_(out) {}
    int present(const AlertRecord& alert) override {
        out_ << "alert: ";
        writeQuoted(out_, alert.title);
        out_ << ' ';
        writeQuoted(out_, alert.message);
        out_ << " [" << alert.button << "]\n";
        out_.flush();
        return kAlertDefaultReturn;
    }

  private:
    std::ostream& out_;
};

} // namespace

std::string pdehostUsage() {
    return std::string(kSynopsis) + std::string(kDescription) + ScriptRunner::commandHelp();
}

int runPdehost(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               std::ostream& err, const fs::path& executable) {
    auto failed = [&](const std::string& message) {
        err << "pdehost: " << message << '\n';
        return kPdehostError;
    };

    Arguments args;
    if (ErrorText error = parseArguments(arguments, args)) {
        err << "pdehost: " << *error << '\n' << kSynopsis;
        return kPdehostError;
    }
    if (args.help) {
        out << pdehostUsage();
        return kPdehostDone;
    }
    if (args.deliverables.empty())
        args.deliverables.assign(std::begin(kDefaultDeliverables), std::end(kDefaultDeliverables));
    for (const auto& dir : defaultDeliverableDirs(executable))
        args.pluginDirs.push_back(dir);

    // Everything that can be checked before the first command is checked
    // first, so that a person at a terminal learns of it at once.
    PrintDialog dialog;
    if (!args.settings.empty()) {
        if (ErrorText error = readSettingsFile(args.settings, dialog.host().printSettings()))
            return failed(*error);
        if (ErrorText error = checkSettingsFileWritable(args.settings)) return failed(*error);
    }
    if (!args.ppd.empty()) {
        if (ErrorText error = dialog.host().openPPD(args.ppd)) return failed(*error);
        for (const auto& warning : dialog.host().markingWarnings())
            err << "pdehost: settings: " << warning << '\n';
    }
    for (const auto& name : args.deliverables)
        if (ErrorText error = dialog.addDeliverable(name, args.pluginDirs)) return failed(*error);
    if (!args.submitFile.empty())
        if (ErrorText error = checkFileToSubmit(args.submitFile)) return failed(*error);
    std::ifstream scriptFile;
    if (!args.script.empty()) {
        scriptFile.open(args.script, std::ios::binary);
        if (!scriptFile) return failed(args.script + ": cannot be read");
    }

    AlertsToStream alerts(err);
    setAlertPresenter(&alerts);
    struct PresenterReset {
        ~PresenterReset() { setAlertPresenter(nullptr); }
    } presenterReset;

    ScriptRunner runner(dialog, args.script.empty() ? "<stdin>" : args.script,
                        args.script.empty() ? in : scriptFile, err);
    dialog.restoreAll();
    if (!runner.run()) return failed(*runner.error());

    switch (runner.lastVerdict()) {
    case ScriptRunner::Verdict::None:
        return failed("the script ended without save or print: nothing was accepted");
    case ScriptRunner::Verdict::Refused:
        err << "pdehost: a panel refused the last "
            << (runner.lastVerdictWasPrint() ? "print" : "save") << "; nothing was written\n";
        return kPdehostRefused;
    case ScriptRunner::Verdict::Accepted:
        break;
    }
    if (!args.submitQueue.empty() && !runner.lastVerdictWasPrint())
        return failed("--submit needs the script to end with an accepted print, not a save");
    if (ErrorText error = checkJobOptions(dialog.host().printSettings())) return failed(*error);
    if (!args.settings.empty())
        if (ErrorText error = writeSettingsFile(args.settings, dialog.host().printSettings()))
            return failed(*error);
    std::string options = dialog.host().jobOptions();
    if (!args.submitQueue.empty()) {
        std::string jobId;
        if (ErrorText error = submitJob(args.submitQueue, args.submitFile, options, jobId))
            return failed(*error);
        out << jobId << '\n';
    } else {
        out << options << '\n';
    }
    // An option list or job id that never reached its reader is no success.
    if (!out.flush()) return failed("the output cannot be written");
    return kPdehostDone;
}

} // namespace orv
