/*
 * Runs one print dialog from the command line to the exit status. The arguments are parsed,
 * setUpDialog opens what they name, the script drives the panels, and deliverAcceptedDialog hands
 * over the result if the last verdict was an acceptance. Errors, warnings and alerts go to the
 * error stream, which leaves the output stream to the help text, the option list or the job id.
 */
#include "PdehostCommand.hpp"

#include "Alert.hpp"
#include "JobOptions.hpp"
#include "JobSubmission.hpp"
#include "PdehostArguments.hpp"
#include "Preferences.hpp"
#include "PrintDialog.hpp"
#include "ScriptRunner.hpp"
#include "SettingsFile.hpp"
#include "View.hpp"

#include <fstream>

namespace orv {

namespace {

namespace fs = std::filesystem;

// Shows each alert on standard error as the panel raises it.
class AlertsToStream : public AlertPresenter {
  public:
    // Keeps a reference, so the stream must outlive the presenter.
    explicit AlertsToStream(std::ostream& out) : out_(out) {}
    int present(const AlertRecord& alert) override {
        out_ << "alert: ";
        writeQuoted(out_, alert.title);
        out_ << ' ';
        writeQuoted(out_, alert.message);
        out_ << " [" << alert.button << "]\n";
        out_.flush();
        // Answers at once with the default return, so an alert never waits for input.
        return kAlertDefaultReturn;
    }

  private:
    std::ostream& out_;
};

} // namespace

std::string pdehostUsage() {
    return std::string(pdehostSynopsis()) + std::string(pdehostOptionsText()) +
           ScriptRunner::commandHelp();
}

namespace {

// Opens the settings, the PPD, the deliverables, the file to submit and the
// script: everything that can be checked before the first command, so that a
// person at a terminal learns of a fault at once.
ErrorText setUpDialog(PdehostArguments& args, PrintDialog& dialog, std::ifstream& scriptFile,
                      std::ostream& err, const fs::path& executable) {
    if (args.deliverables.empty())
        args.deliverables.assign(std::begin(kDefaultDeliverables), std::end(kDefaultDeliverables));
    // Appended after the --plugin-dir folders because the search takes the first match, which lets
    // a given folder override the default ones.
    for (const auto& dir : defaultDeliverableDirs(executable))
        args.pluginDirs.push_back(dir);
    if (!args.settings.empty()) {
        if (ErrorText error = readSettingsFile(args.settings, dialog.host().printSettings()))
            return error;
        // Checked now so that the fault does not surface only after the whole script has run.
        if (ErrorText error = checkSettingsFileWritable(args.settings)) return error;
    }
    // Opened after the settings are read, because the PPD is marked with them. Marking warnings
    // are only reported and do not stop the set-up.
    if (!args.ppd.empty()) {
        if (ErrorText error = dialog.host().openPPD(args.ppd)) return error;
        for (const auto& warning : dialog.host().markingWarnings())
            err << "pdehost: settings: " << warning << '\n';
    }
    for (const auto& name : args.deliverables)
        if (ErrorText error = dialog.addDeliverable(name, args.pluginDirs)) return error;
    if (!args.submitFile.empty())
        if (ErrorText error = checkFileToSubmit(args.submitFile)) return error;
    // Only opened here; the runner reads it later, which is why the stream belongs to the caller.
    if (!args.script.empty()) {
        scriptFile.open(args.script, std::ios::binary);
        if (!scriptFile) return args.script + ": cannot be read";
    }
    return std::nullopt;
}

// After an accepted dialog: the checked options are written to the settings
// file and standard output, or submitted.
ErrorText deliverAcceptedDialog(const PdehostArguments& args, PrintDialog& dialog,
                                bool endedWithPrint, std::ostream& out) {
    // Comes before any output, so a script that ends with a save leaves the settings file and the
    // queue untouched.
    if (!args.submitQueue.empty() && !endedWithPrint)
        return "--submit needs the script to end with an accepted print, not a save";
    // Checked before the settings file is written, so a setting that CUPS cannot take leaves the
    // file as it was.
    if (ErrorText error = checkJobOptions(dialog.host().printSettings())) return error;
    if (!args.settings.empty())
        if (ErrorText error = writeSettingsFile(args.settings, dialog.host().printSettings()))
            return error;
    std::string options = dialog.host().jobOptions();
    // The settings file is already written at this point and stays so even if the submission
    // fails.
    if (!args.submitQueue.empty()) {
        std::string jobId;
        if (ErrorText error = submitJob(args.submitQueue, args.submitFile, options, jobId))
            return error;
        out << jobId << '\n';
    } else {
        out << options << '\n';
    }
    // An option list or job id that never reached its reader is no success.
    if (!out.flush()) return "the output cannot be written";
    return std::nullopt;
}

} // namespace

int runPdehost(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               std::ostream& err, const fs::path& executable) {
    auto failed = [&](const std::string& message) {
        err << "pdehost: " << message << '\n';
        return kPdehostError;
    };

    PdehostArguments args;
    if (ErrorText error = parsePdehostArguments(arguments, args)) {
        err << "pdehost: " << *error << '\n' << pdehostSynopsis();
        return kPdehostError;
    }
    // Answered before the set-up, so help needs no readable PPD, settings or deliverable.
    if (args.help) {
        out << pdehostUsage();
        return kPdehostDone;
    }

    // Declared before the runner, which refers to it and to the script stream; locals are
    // destroyed in reverse order, so the runner goes first.
    PrintDialog dialog;
    std::ifstream scriptFile;
    if (ErrorText error = setUpDialog(args, dialog, scriptFile, err, executable))
        return failed(*error);

    AlertsToStream alerts(err);
    setAlertPresenter(&alerts);
    // Declared after alerts and so destroyed before it: on every return path the global presenter
    // is cleared while the object it points to still exists.
    struct PresenterReset {
        ~PresenterReset() { setAlertPresenter(nullptr); }
    } presenterReset;

    // The script loop.
    ScriptRunner runner(dialog, args.script.empty() ? "<stdin>" : args.script,
                        args.script.empty() ? in : scriptFile, err);
    // Runs once the presenter is set, so alerts that panels raise while restoring are shown too.
    dialog.restoreAll();
    // A faulty line ends everything here, even after an earlier accepted print, and nothing is
    // delivered.
    if (!runner.run()) return failed(*runner.error());
    // Only the last verdict counts: an accepted save followed by a refused print ends with status
    // 1.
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
    if (ErrorText error = deliverAcceptedDialog(args, dialog, runner.lastVerdictWasPrint(), out))
        return failed(*error);
    return kPdehostDone;
}

} // namespace orv
