/*
 * Holds the help texts and reads the command line from left to right into PdehostArguments. An
 * option takes its values by moving the shared index forward, and the first fault ends the
 * reading. Files and deliverables are only recorded here; runPdehost opens them later.
 */
#include "PdehostArguments.hpp"

#include "Preferences.hpp"

namespace orv {

namespace {

// Printed alone after a fault in the arguments, and ahead of the description in the full help.
constexpr std::string_view kSynopsis =
    "usage: pdehost [--ppd FILE] [--settings FILE] [--script FILE] [--prefs DIR]\n"
    "               [--plugin-dir DIR]... [--submit QUEUE FILE] [DELIVERABLE...]\n";

// Ends with the "Commands:" heading because pdehostUsage appends the command table straight after
// it. The panels listed here repeat kDefaultDeliverables and the exit statuses repeat the kPdehost
// constants, so they have to change together.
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

} // namespace

std::string_view pdehostSynopsis() {
    return kSynopsis;
}
std::string_view pdehostOptionsText() {
    return kDescription;
}

ErrorText parsePdehostArguments(const std::vector<std::string>& arguments, PdehostArguments& args) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Moves i onto the value so that the loop does not read it again as an argument. The
        // reference a stays on the option, so the message names it. The value is taken as it
        // stands, even when it begins with '-'.
        auto next = [&](std::string& into) -> ErrorText {
            if (i + 1 >= arguments.size()) return a + " needs a value";
            into = arguments[++i];
            return std::nullopt;
        };
        ErrorText error;
        std::string dir;
        if (a == "-h" || a == "--help") {
            // Reading goes on after this, so a fault in a later argument is still reported in
            // place of the help.
            args.help = true;
        } else if (a == "--ppd") {
            error = next(args.ppd);
        } else if (a == "--settings") {
            error = next(args.settings);
        } else if (a == "--script") {
            error = next(args.script);
        } else if (a == "--prefs") {
            // Set directly and not stored in args, so it stays in effect even if a later argument
            // is refused.
            if (!(error = next(dir))) setPreferencesFolder(dir);
        } else if (a == "--plugin-dir") {
            if (!(error = next(dir))) args.pluginDirs.emplace_back(dir);
        } else if (a == "--submit") {
            // With --submit at index 0, three arguments are enough (0 + 2 < 3) and two are not.
            if (i + 2 >= arguments.size()) return "--submit needs a queue and a file";
            args.submitQueue = arguments[++i];
            args.submitFile = arguments[++i];
            // An empty queue would leave the job to nobody and still succeed.
            if (args.submitQueue.empty()) return "--submit needs a queue name, not \"\"";
            // setUpDialog takes an empty submitFile to mean that there is nothing to submit and
            // would skip its check.
            if (args.submitFile.empty()) return "--submit needs a file name, not \"\"";
        } else if (a.starts_with("-")) {
            // Tested after the known options, so a lone "-" ends up here too.
            return "unknown option " + a;
        } else {
            args.deliverables.push_back(a);
        }
        if (error) return error;
    }
    return std::nullopt;
}

} // namespace orv
