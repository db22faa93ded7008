#include "PdehostCommand.hpp"

#include "Alert.hpp"
#include "Preferences.hpp"
#include "PrintDialog.hpp"
#include "ScriptRunner.hpp"
#include "SettingsFile.hpp"

#include <fstream>
#include <sstream>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "usage: pdehost [--ppd FILE] [--settings FILE] [--script FILE] [--prefs DIR]\n"
    "               [--plugin-dir DIR]... [DELIVERABLE...]\n"
    "Loads the panel deliverables (by default OXPublishing, OXWatermark,\n"
    "OrvantaJobSettings and OXAccountID) into a print dialog of its own, runs the commands of\n"
    "the script (standard input without --script) and prints the job options.\n"
    "Commands: show PANEL | click CONTROL | press BUTTON | tick CHECKBOX | untick CHECKBOX\n"
    "  | select CONTROL ITEM | type FIELD TEXT | edit FIELD TEXT | step STEPPER up|down | header "
    "TABLE COLUMN\n"
    "  | doubleclick TABLE ROW | menu TABLE ROW ITEM | key TABLE up|down | set NAME VALUE\n"
    "  | unset NAME | conflicts OPTION CHOICE | restore | save\n"
    "  | print | dump [PANEL] | alerts | summary | help [PANEL] | options\n";

struct Arguments {
    std::string ppd;
    std::string settings;
    std::string script;
    std::vector<std::filesystem::path> pluginDirs;
    std::vector<std::string> deliverables;
};

} // namespace

int runPdehost(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               std::ostream& err, const std::filesystem::path& executable) {
    Arguments args;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help") {
            out << kUsage;
            return kPdehostDone;
        }
        if (a == "--ppd" || a == "--settings" || a == "--script" || a == "--plugin-dir" ||
            a == "--prefs") {
            if (i + 1 >= arguments.size()) {
                err << "pdehost: " << a << " needs a value\n" << kUsage;
                return kPdehostError;
            }
            const std::string& value = arguments[++i];
            if (a == "--ppd") args.ppd = value;
            if (a == "--settings") args.settings = value;
            if (a == "--script") args.script = value;
            if (a == "--plugin-dir") args.pluginDirs.emplace_back(value);
            if (a == "--prefs") setPreferencesFolder(value);
        } else if (a.starts_with("--")) {
            err << "pdehost: unknown option " << a << '\n' << kUsage;
            return kPdehostError;
        } else {
            args.deliverables.push_back(a);
        }
    }
    if (args.deliverables.empty())
        args.deliverables.assign(std::begin(kDefaultDeliverables), std::end(kDefaultDeliverables));
    for (const auto& dir : defaultDeliverableDirs(executable))
        args.pluginDirs.push_back(dir);

    std::string scriptText;
    std::string source = args.script.empty() ? "<stdin>" : args.script;
    {
        std::ostringstream bytes;
        if (args.script.empty()) {
            bytes << in.rdbuf();
        } else {
            std::ifstream file(args.script, std::ios::binary);
            if (!file) {
                err << "pdehost: " << args.script << ": cannot be read\n";
                return kPdehostError;
            }
            bytes << file.rdbuf();
        }
        scriptText = bytes.str();
    }

    PrintDialog dialog;
    if (!args.settings.empty()) {
        if (auto error = readSettingsFile(args.settings, dialog.host().printSettings())) {
            err << "pdehost: " << *error << '\n';
            return kPdehostError;
        }
    }
    if (!args.ppd.empty()) {
        if (auto error = dialog.host().openPPD(args.ppd)) {
            err << "pdehost: " << *error << '\n';
            return kPdehostError;
        }
        for (const auto& warning : dialog.host().markingWarnings())
            err << "pdehost: settings: " << warning << '\n';
    }
    for (const auto& name : args.deliverables) {
        if (auto error = dialog.addDeliverable(name, args.pluginDirs)) {
            err << "pdehost: " << *error << '\n';
            return kPdehostError;
        }
    }

    ScriptRunner runner(dialog, source, scriptText, out);
    dialog.restoreAll();
    if (!runner.run()) {
        err << "pdehost: " << runner.error() << '\n';
        return kPdehostError;
    }
    if (runner.lastVerdictRefused()) {
        for (const auto& alert : shownAlerts())
            err << "pdehost: alert: " << alert.title << ": " << alert.message << '\n';
        err << "pdehost: a panel refused; the settings are left as they were\n";
        return kPdehostRefused;
    }
    if (!args.settings.empty()) {
        if (auto error = writeSettingsFile(args.settings, dialog.host().printSettings())) {
            err << "pdehost: " << *error << '\n';
            return kPdehostError;
        }
    }
    out << dialog.host().jobOptions() << '\n';
    return kPdehostDone;
}

} // namespace orv
