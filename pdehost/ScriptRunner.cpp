#include "ScriptRunner.hpp"

#include "Alert.hpp"
#include "ControlDriver.hpp"
#include "HelpBooks.hpp"
#include "Window.hpp"

#include <map>
#include <stdexcept>

namespace orv {

namespace {

// Thrown inside a command to end it with a message; caught per line.
struct ScriptFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandShape {
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
};

const std::map<std::string, CommandShape, std::less<>> kCommands = {
    {"show", {1, 1, "show PANEL"}},
    {"click", {1, 1, "click CONTROL"}},
    {"press", {1, 1, "press BUTTON"}},
    {"tick", {1, 1, "tick CHECKBOX"}},
    {"untick", {1, 1, "untick CHECKBOX"}},
    {"select", {2, 2, "select CONTROL ITEM"}},
    {"type", {2, 2, "type FIELD TEXT"}},
    {"edit", {2, 2, "edit FIELD TEXT"}},
    {"step", {2, 2, "step STEPPER up|down"}},
    {"header", {2, 2, "header TABLE COLUMN"}},
    {"doubleclick", {2, 2, "doubleclick TABLE ROW"}},
    {"menu", {3, 3, "menu TABLE ROW ITEM"}},
    {"key", {2, 2, "key TABLE up|down"}},
    {"set", {2, 2, "set NAME VALUE"}},
    {"unset", {1, 1, "unset NAME"}},
    {"conflicts", {2, 2, "conflicts OPTION CHOICE"}},
    {"restore", {0, 0, "restore"}},
    {"save", {0, 0, "save"}},
    {"print", {0, 0, "print"}},
    {"dump", {0, 1, "dump [PANEL]"}},
    {"alerts", {0, 0, "alerts"}},
    {"summary", {0, 0, "summary"}},
    {"help", {0, 1, "help [PANEL]"}},
    {"options", {0, 0, "options"}},
};

} // namespace

ScriptRunner::ScriptRunner(PrintDialog& dialog, std::string source, std::string_view text,
                           std::ostream& out)
    : dialog_(dialog), source_(std::move(source)), out_(out) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines_.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    alertsListed_ = shownAlerts().size();
    setModalRunner(this);
}

ScriptRunner::~ScriptRunner() {
    setModalRunner(nullptr);
}

std::optional<std::vector<std::string>> ScriptRunner::splitWords(std::string_view line,
                                                                 std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#' && words.empty()) break; // a comment line; later '#' start item indices
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char b = line[i++];
                if (b == '"') {
                    closed = true;
                    break;
                }
                if (b == '\\' && i < line.size()) {
                    char e = line[i++];
                    word.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
                } else {
                    word.push_back(b);
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return std::nullopt;
            }
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "a quoted text must end its word";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool ScriptRunner::run() {
    runLines([] { return false; });
    return error_.empty();
}

void ScriptRunner::run(Window& window, const std::function<bool()>& isStopped) {
    runLines(isStopped);
    if (error_.empty() && !isStopped())
        fail("the script ended while the window \"" + window.title() + "\" is still open");
}

void ScriptRunner::runLines(const std::function<bool()>& stop) {
    while (error_.empty() && !stop() && next_ < lines_.size()) {
        std::size_t index = next_++;
        std::string message;
        auto words = splitWords(lines_[index], message);
        try {
            if (!words) throw ScriptFault(message);
            if (words->empty()) continue;
            execute(*words);
            updateWindows();
        } catch (const ScriptFault& fault) {
            // A fault inside a nested modal run was recorded there already.
            if (error_.empty())
                error_ = source_ + ":" + std::to_string(index + 1) + ": " + fault.what();
        } catch (const std::exception& e) {
            if (error_.empty())
                error_ =
                    source_ + ":" + std::to_string(index + 1) + ": the panel failed: " + e.what();
        }
    }
}

void ScriptRunner::fail(std::string message) {
    if (error_.empty()) error_ = source_ + ":" + std::to_string(next_) + ": " + message;
}

void ScriptRunner::updateWindows() {
    dialog_.host().dialogWindow().update();
    if (Window* modal = modalWindow()) modal->update();
}

View& ScriptRunner::controlNamed(const std::string& name) {
    // While a window runs modally only its controls can be reached.
    View* root = modalWindow();
    if (!root) {
        PDEPanel* shown = dialog_.shownPanel();
        if (!shown) throw ScriptFault("no panel is shown: use show PANEL first");
        root = shown->panelView();
        if (!root) throw ScriptFault("the shown panel has no view");
    }
    View* view = root->findView(name);
    if (!view)
        throw ScriptFault("no control \"" + name + "\" in " +
                          (modalWindow() ? "the window \"" + root->title() + "\""
                                         : std::string("the shown panel")));
    return *view;
}

PDEPanel& ScriptRunner::panelNamed(const std::string& name) {
    PDEPanel* panel = dialog_.findPanel(name);
    if (!panel) throw ScriptFault("no panel \"" + name + "\"");
    return *panel;
}

void ScriptRunner::listAlerts(std::ostream& out) {
    const auto& alerts = shownAlerts();
    for (; alertsListed_ < alerts.size(); ++alertsListed_) {
        const AlertRecord& alert = alerts[alertsListed_];
        out << "alert: ";
        writeQuoted(out, alert.title);
        out << ' ';
        writeQuoted(out, alert.message);
        out << " [";
        out << alert.button << "]\n";
    }
}

void ScriptRunner::execute(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    auto shape = kCommands.find(command);
    if (shape == kCommands.end()) throw ScriptFault("unknown command \"" + command + "\"");
    std::size_t args = words.size() - 1;
    if (args < shape->second.minArgs || args > shape->second.maxArgs)
        throw ScriptFault("usage: " + std::string(shape->second.usage));
    if (modalWindow() && (command == "show" || command == "save" || command == "print" ||
                          command == "restore" || command == "set" || command == "unset"))
        throw ScriptFault("the window \"" + modalWindow()->title() + "\" is open: " + command +
                          " needs the dialog");

    drive::Error error;
    if (command == "show") {
        dialog_.show(panelNamed(words[1]));
    } else if (command == "click") {
        error = drive::click(controlNamed(words[1]));
    } else if (command == "press") {
        error = drive::press(controlNamed(words[1]));
    } else if (command == "tick" || command == "untick") {
        error = drive::tick(controlNamed(words[1]), command == "tick");
    } else if (command == "select") {
        error = drive::select(controlNamed(words[1]), words[2]);
    } else if (command == "type") {
        error = drive::type(controlNamed(words[1]), words[2]);
    } else if (command == "edit") {
        error = drive::edit(controlNamed(words[1]), words[2]);
    } else if (command == "step") {
        error = drive::step(controlNamed(words[1]), words[2]);
    } else if (command == "header") {
        error = drive::clickHeader(controlNamed(words[1]), words[2]);
    } else if (command == "doubleclick") {
        error = drive::doubleClick(controlNamed(words[1]), words[2]);
    } else if (command == "menu") {
        error = drive::contextMenu(controlNamed(words[1]), words[2], words[3]);
    } else if (command == "key") {
        error = drive::key(controlNamed(words[1]), words[2]);
    } else if (command == "set" || command == "unset") {
        std::optional<std::string_view> value;
        if (command == "set") value = words[2];
        error = dialog_.host().changeSetting(words[1], value);
    } else if (command == "conflicts") {
        auto conflicts = dialog_.host().conflictsOfChoice(words[1], words[2]);
        out_ << "conflicts: " << words[1] << '=' << words[2] << ':';
        if (conflicts.empty()) out_ << " none";
        for (const auto& conflict : conflicts)
            out_ << ' ' << conflict;
        out_ << '\n';
    } else if (command == "restore") {
        dialog_.restoreAll();
    } else if (command == "save") {
        refused_ = !dialog_.saveAll();
        out_ << "save: " << (refused_ ? "refused" : "accepted") << '\n';
    } else if (command == "print") {
        refused_ = !dialog_.print();
        out_ << "print: " << (refused_ ? "refused" : "accepted") << '\n';
    } else if (command == "dump") {
        View* root = nullptr;
        if (args == 1) {
            root = panelNamed(words[1]).panelView();
        } else if (modalWindow()) {
            root = modalWindow();
        } else if (dialog_.shownPanel()) {
            root = dialog_.shownPanel()->panelView();
        } else {
            throw ScriptFault("no panel is shown: use dump PANEL");
        }
        if (!root) throw ScriptFault("the panel has no view");
        dumpViewTree(*root, out_);
    } else if (command == "alerts") {
        listAlerts(out_);
    } else if (command == "summary") {
        for (const auto& entry : dialog_.entries())
            for (const auto& [title, text] : entry.panel->summaryInfo()) {
                out_ << "summary: " << entry.panel->panelName() << ": ";
                writeQuoted(out_, title);
                out_ << " = ";
                writeQuoted(out_, text);
                out_ << '\n';
            }
    } else if (command == "help") {
        PDEPanel* panel = args == 1 ? &panelNamed(words[1]) : dialog_.shownPanel();
        if (!panel) throw ScriptFault("no panel is shown: use help PANEL");
        std::size_t before = shownHelpPages().size();
        bool failed = panel->shouldShowHelp();
        if (failed || shownHelpPages().size() == before)
            out_ << "help: not available\n";
        else
            out_ << "help: " << shownHelpPages().back().string() << '\n';
    } else if (command == "options") {
        out_ << dialog_.host().jobOptions() << '\n';
    }
    if (error) throw ScriptFault(*error);
}

} // namespace orv
