#pragma once

// Runs the built pdehost binary as the panel suites do: the deliverables on a
// PPD, a script on standard input, and what a user's own folders would hold
// (preferences, a settings file, XDG_CONFIG_HOME) given by the test.
#include "RunProgram.hpp"

#include <map>
#include <string>
#include <vector>

namespace orv::test {

struct PdehostRun {
    std::vector<std::string> deliverables; // names or paths, in load order
    std::string ppd;                       // --ppd; "": none
    std::string pluginDir;                 // --plugin-dir; "": the built-in search
    std::string preferences;               // --prefs; "": pdehost's own choice
    std::string settingsFile;              // --settings; "": none
    std::vector<std::string> options;      // more options, before the deliverables
    std::map<std::string, std::string> environment;
    std::vector<std::string> wrapper; // a program that runs pdehost (e.g. a tracer)
    std::string script;
};

struct PdehostResult : ProgramResult {
    // Standard output's last line: the option list of an accepted print.
    std::string optionList() const;
    // The option list split at its unescaped spaces, one -o argument each; the
    // backslash escapes stay, as cupsfilter reads them again.
    std::vector<std::string> optionWords() const;
};

// The command line a run gives, argv[0] included.
std::vector<std::string> pdehostCommand(const PdehostRun& run);
PdehostResult runPdehost(const PdehostRun& run);

} // namespace orv::test
