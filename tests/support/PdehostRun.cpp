/*
 * Builds a pdehost command line, runs it with the script as input, and takes the option list apart
 * from the captured output.
 */
#include "PdehostRun.hpp"

namespace orv::test {

// Trailing newlines are dropped first: "a\nb c\n\n" gives "b c". For empty output npos + 1 wraps
// to 0, giving "".
std::string PdehostResult::optionList() const {
    std::string text = out.substr(0, out.find_last_not_of('\n') + 1);
    std::size_t lineStart = text.find_last_of('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

std::vector<std::string> PdehostResult::optionWords() const {
    std::string list = optionList();
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '\\' && i + 1 < list.size()) {
            words.back() += list.substr(i++, 2);
        } else if (list[i] == ' ') {
            words.emplace_back();
        } else {
            words.back() += list[i];
        }
    }
    return words;
}

std::vector<std::string> pdehostCommand(const PdehostRun& run) {
    // The wrapper comes first because it is the program started; pdehost's path is then its
    // argument.
    std::vector<std::string> command = run.wrapper;
    command.push_back(PDEHOST_PATH);
    auto option = [&command](const char* name, const std::string& value) {
        // An empty value drops the option's name too.
        if (value.empty()) return;
        command.push_back(name);
        command.push_back(value);
    };
    option("--ppd", run.ppd);
    option("--plugin-dir", run.pluginDir);
    option("--prefs", run.preferences);
    option("--settings", run.settingsFile);
    command.insert(command.end(), run.options.begin(), run.options.end());
    command.insert(command.end(), run.deliverables.begin(), run.deliverables.end());
    return command;
}

PdehostResult runPdehost(const PdehostRun& run) {
    ProgramRun program;
    program.arguments = pdehostCommand(run);
    program.environment = run.environment;
    program.input = run.script;
    return PdehostResult{runProgram(program)};
}

} // namespace orv::test
