/*
 * Plays a script, one command per line, against a print dialog. A line is split into words, looked
 * up in the command table, checked for argument count and for an open modal window, and passed to
 * its handler; afterwards the windows are updated. The runner also serves modal windows: a nested
 * run goes on reading the same stream, with the same line counter, until its window stops. The
 * first fault is kept in `error_` and ends the reading at all levels.
 */
#include "ScriptRunner.hpp"

#include "Alert.hpp"
#include "ControlDriver.hpp"
#include "HelpBooks.hpp"
#include "Window.hpp"

#include <algorithm>
#include <sstream>

namespace orv {

// The one source for dispatch, usage errors and the help text, so a new command needs a row here
// and a handler. A row holds the name, the least and greatest argument count, the argument names,
// the help text, whether the command is barred while a window runs modally, and the handler.
const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
    using S = ScriptRunner;
    // Being static, the table is built once, so iterators taken from separate calls of commands()
    // belong to the same vector and can be compared.
    static const std::vector<Command> table = {
        {"show", 1, 1, "PANEL", "bring a panel to the front (by deliverable, kind or name)", true,
         &S::show},
        {"click", 1, 1, "CONTROL", "click a control (by outlet name or title)", false, &S::click},
        {"press", 1, 1, "BUTTON", "press a push button", false, &S::press},
        {"tick", 1, 1, "CHECKBOX", "tick a check box", false, &S::tick},
        {"untick", 1, 1, "CHECKBOX", "untick a check box", false, &S::untick},
        {"select", 2, 2, "CONTROL ITEM",
         "choose a menu item, radio cell, tab or table row (title or #index)", false, &S::select},
        {"type", 2, 2, "FIELD TEXT", "type into a field and press Return", false, &S::type},
        {"edit", 2, 2, "FIELD TEXT", "type into a field and leave the edit in progress", false,
         &S::edit},
        {"step", 2, 2, "STEPPER up|down", "click an arrow of a stepper", false, &S::step},
        {"header", 2, 2, "TABLE COLUMN", "click a table's column header", false, &S::header},
        {"doubleclick", 2, 2, "TABLE ROW", "double-click a table row (#row)", false,
         &S::doubleClick},
        {"menu", 3, 3, "TABLE ROW ITEM", "pick an item of a table row's context menu", false,
         &S::contextMenu},
        {"key", 2, 2, "TABLE up|down", "press an arrow key in a table", false, &S::key},
        {"set", 2, 2, "NAME VALUE",
         "change a print setting or PPD option in the dialog's other panes", true, &S::set},
        {"unset", 1, 1, "NAME", "clear a print setting or PPD option in the other panes", true,
         &S::unset},
        {"conflicts", 2, 2, "OPTION CHOICE", "list the marked PPD choices that forbid a choice",
         false, &S::conflicts},
        {"restore", 0, 0, "", "every panel restores from the print settings", true, &S::restore},
        {"save", 0, 0, "", "every panel saves; a panel may refuse", true, &S::save},
        {"print", 0, 0, "", "save, then every panel's last check before printing", true, &S::print},
        {"dump", 0, 1, "[PANEL]", "show the controls of the shown panel or open window", false,
         &S::dump},
        {"alerts", 0, 0, "", "list again the alerts shown since the last alerts", false,
         &S::alerts},
        {"summary", 0, 0, "", "every panel's summary", false, &S::summary},
        {"help", 0, 1, "[PANEL]", "open a panel's help book", false, &S::help},
        {"options", 0, 0, "", "the job options as they stand", false, &S::options},
    };
    return table;
}

std::string ScriptRunner::commandHelp() {
    std::size_t width = 0;
    // The 1 is for the space between name and arguments. The widest row is "conflicts OPTION
    // CHOICE" with 9 + 1 + 13 = 23.
    for (const Command& c : commands())
        width = std::max(width, c.name.size() + 1 + c.arguments.size());
    std::string text;
    for (const Command& c : commands()) {
        std::string usage(c.name);
        if (!c.arguments.empty()) usage += " " + std::string(c.arguments);
        // Pads to two columns past the widest usage: with a width of 23, "save" gets 23 + 2 - 4 =
        // 21 spaces. The difference cannot fall below 2, which matters because it is unsigned.
        text +=
            "  " + usage + std::string(width + 2 - usage.size(), ' ') + std::string(c.help) + "\n";
    }
    return text;
}

ScriptRunner::ScriptRunner(PrintDialog& dialog, std::string source, std::istream& in,
                           std::ostream& report)
    : dialog_(dialog), source_(std::move(source)), in_(in), report_(report) {
    // Starts at the present count, so alerts raised before this runner existed are not listed by
    // `alerts`.
    alertsListed_ = shownAlerts().size();
    // Registers a plain pointer to this object, which the destructor has to take back.
    setModalRunner(this);
}

ScriptRunner::~ScriptRunner() {
    setModalRunner(nullptr);
}

// Returns none for a fault in the quoting; a blank line or a comment gives an empty list instead.
// Quotes and backslashes have a meaning just in a word that starts with a quote: `a"b` is one word
// with the quote in it, and `""` is how an empty argument is written.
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
                    // Besides \n and \t, a backslash gives the next byte itself, which is how a
                    // quote or a backslash gets into quoted text.
                    word.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
                } else {
                    word.push_back(b);
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return std::nullopt;
            }
            // `"a"b` is refused here; without this test it would silently become two words.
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

// The outermost run: nothing stops it but the end of the input or the first fault.
bool ScriptRunner::run() {
    runLines([] { return false; });
    return !error_;
}

// The nested run for a modal window, entered while a command of an outer run is still being
// carried out. Input that ends with the window open is a fault, because no further command could
// close it.
void ScriptRunner::run(Window& window, const std::function<bool()>& isStopped) {
    runLines(isStopped);
    if (!error_ && !isStopped())
        fail("the script ended while the window \"" + window.title() + "\" is still open");
}

void ScriptRunner::runLines(const std::function<bool()>& stop) {
    std::string line;
    // The stop test comes before the read, so the line after the one that closed the window is
    // left for the outer run.
    while (!error_ && !stop() && std::getline(in_, line)) {
        ++lineNumber_;
        int number = lineNumber_;
        ErrorText fault;
        try {
            fault = runLine(line);
        } catch (const std::exception& e) {
            fault = std::string("the panel failed: ") + e.what();
        }
        // A fault inside a nested modal run was recorded there already.
        if (fault && !error_) error_ = source_ + ":" + std::to_string(number) + ": " + *fault;
        // Flushed after each line so that someone typing commands sees the report before entering
        // the next.
        report_.flush();
    }
}

void ScriptRunner::fail(const std::string& message) {
    // Keeps an earlier error, which is nearer to the cause. The line named is the last one read.
    if (!error_) error_ = source_ + ":" + std::to_string(lineNumber_) + ": " + message;
}

// Carries out one line and returns its fault, or none. Blank lines and comments are accepted and
// do nothing, not even a window update.
ErrorText ScriptRunner::runLine(const std::string& line) {
    std::string message;
    auto words = splitWords(line, message);
    if (!words) return message;
    if (words->empty()) return std::nullopt;
    const std::string& name = words->front();
    auto command = std::find_if(commands().begin(), commands().end(),
                                [&](const Command& c) { return c.name == name; });
    if (command == commands().end()) return "unknown command \"" + name + "\"";
    Arguments args(words->begin() + 1, words->end());
    // The handlers index `args` without looking at its size, so this check is what keeps those
    // accesses in range.
    if (args.size() < command->minArgs || args.size() > command->maxArgs)
        return "usage: " + std::string(command->name) +
               (command->arguments.empty() ? "" : " " + std::string(command->arguments));
    // While a window is modal, commands that act on the dialog as a whole, such as `save` or
    // `show`, are refused; those that reach a control or just report still work.
    if (command->needsDialog && modalWindow())
        return "the window \"" + modalWindow()->title() + "\" is open: " + name +
               " needs the dialog";
    // After a fault the windows are not updated, since the script ends there.
    if (ErrorText fault = (this->*command->handler)(args)) return fault;
    updateWindows();
    return std::nullopt;
}

void ScriptRunner::updateWindows() {
    dialog_.host().dialogWindow().update();
    // Asked afresh after each command, because the command may have opened or closed a window.
    if (Window* modal = modalWindow()) modal->update();
}

// Finds a control under the modal window if there is one, otherwise in the shown panel's view.
// Each null result comes with a text in `error`, which withControl depends on.
View* ScriptRunner::controlNamed(const std::string& name, ErrorText& error) {
    // While a window runs modally only its controls can be reached.
    View* root = modalWindow();
    if (!root) {
        PDEPanel* shown = dialog_.shownPanel();
        if (!shown) {
            error = "no panel is shown: use show PANEL first";
            return nullptr;
        }
        root = shown->panelView();
        if (!root) {
            error = "the shown panel has no view";
            return nullptr;
        }
    }
    View* view = root->findView(name);
    if (!view)
        error = "no control \"" + name + "\" in " +
                (modalWindow() ? "the window \"" + root->title() + "\""
                               : std::string("the shown panel"));
    return view;
}

PDEPanel* ScriptRunner::panelNamed(const std::string& name, ErrorText& error) {
    PDEPanel* panel = dialog_.findPanel(name);
    if (!panel) error = "no panel \"" + name + "\"";
    return panel;
}

// The common path of the commands that work on a control: look it up, then let `act` do its work
// and give the fault. `act` runs before this returns, so the callers' lambdas may capture their
// arguments by reference.
ErrorText ScriptRunner::withControl(const std::string& name,
                                    const std::function<ErrorText(View&)>& act) {
    ErrorText error;
    View* view = controlNamed(name, error);
    // A missing view returns the lookup's error, so `act` can rely on a real control and a failed
    // lookup does not pass as success.
    return view ? act(*view) : error;
}

ErrorText ScriptRunner::show(const Arguments& args) {
    ErrorText error;
    PDEPanel* panel = panelNamed(args[0], error);
    if (panel) dialog_.show(*panel);
    return error;
}

ErrorText ScriptRunner::click(const Arguments& args) {
    return withControl(args[0], drive::click);
}
ErrorText ScriptRunner::press(const Arguments& args) {
    return withControl(args[0], drive::press);
}
ErrorText ScriptRunner::tick(const Arguments& args) {
    return withControl(args[0], [](View& v) { return drive::tick(v, true); });
}
ErrorText ScriptRunner::untick(const Arguments& args) {
    return withControl(args[0], [](View& v) { return drive::tick(v, false); });
}
ErrorText ScriptRunner::select(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::select(v, args[1]); });
}
ErrorText ScriptRunner::type(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::type(v, args[1]); });
}
ErrorText ScriptRunner::edit(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::edit(v, args[1]); });
}
ErrorText ScriptRunner::step(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::step(v, args[1]); });
}
ErrorText ScriptRunner::header(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::clickHeader(v, args[1]); });
}
ErrorText ScriptRunner::doubleClick(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::doubleClick(v, args[1]); });
}
ErrorText ScriptRunner::contextMenu(const Arguments& args) {
    // The table asks for exactly three arguments for `menu`, so `args[2]` exists.
    return withControl(args[0], [&](View& v) { return drive::contextMenu(v, args[1], args[2]); });
}
ErrorText ScriptRunner::key(const Arguments& args) {
    return withControl(args[0], [&](View& v) { return drive::key(v, args[1]); });
}

ErrorText ScriptRunner::set(const Arguments& args) {
    // Goes to the host directly, not through a control, to play a change made in another pane of
    // the dialog.
    return dialog_.host().changeSetting(args[0], args[1]);
}
ErrorText ScriptRunner::unset(const Arguments& args) {
    // Passing no value asks for the setting to be cleared, which differs from `set NAME ""`, where
    // an empty text is passed.
    return dialog_.host().changeSetting(args[0], std::nullopt);
}

ErrorText ScriptRunner::conflicts(const Arguments& args) {
    // A conflict found is a report, not a fault, so the script goes on; with no conflict the line
    // ends in "none".
    auto found = dialog_.host().conflictsOfChoice(args[0], args[1]);
    report_ << "conflicts: " << args[0] << '=' << args[1] << ':';
    if (found.empty()) report_ << " none";
    for (const auto& conflict : found)
        report_ << ' ' << conflict;
    report_ << '\n';
    return std::nullopt;
}

ErrorText ScriptRunner::restore(const Arguments&) {
    dialog_.restoreAll();
    return std::nullopt;
}

// Records the outcome that runPdehost reads once the script has ended. A refusal is not a fault:
// the script continues, and a later save or print replaces this verdict.
ErrorText ScriptRunner::verdict(bool accepted, bool fromPrint) {
    verdict_ = accepted ? Verdict::Accepted : Verdict::Refused;
    verdictFromPrint_ = fromPrint;
    report_ << (fromPrint ? "print: " : "save: ") << (accepted ? "accepted" : "refused") << '\n';
    return std::nullopt;
}
ErrorText ScriptRunner::save(const Arguments&) {
    return verdict(dialog_.saveAll(), false);
}
ErrorText ScriptRunner::print(const Arguments&) {
    return verdict(dialog_.print(), true);
}

// A named panel comes first, even while a window is modal; without a name the modal window goes
// before the shown panel.
ErrorText ScriptRunner::dump(const Arguments& args) {
    View* root = nullptr;
    ErrorText error;
    if (!args.empty()) {
        PDEPanel* panel = panelNamed(args[0], error);
        if (!panel) return error;
        root = panel->panelView();
    } else if (modalWindow()) {
        root = modalWindow();
    } else if (dialog_.shownPanel()) {
        root = dialog_.shownPanel()->panelView();
    } else {
        return "no panel is shown: use dump PANEL";
    }
    // A panel may have no view, and the dump below needs a real one.
    if (!root) return "the panel has no view";
    dumpViewTree(*root, report_);
    return std::nullopt;
}

ErrorText ScriptRunner::alerts(const Arguments&) {
    const auto& shown = shownAlerts();
    // The index is a member, so each call continues where the last one stopped. If it stands at 3
    // and five alerts have been shown, indexes 3 and 4 are printed and it ends at 5.
    for (; alertsListed_ < shown.size(); ++alertsListed_) {
        const AlertRecord& alert = shown[alertsListed_];
        report_ << "alert: ";
        writeQuoted(report_, alert.title);
        report_ << ' ';
        writeQuoted(report_, alert.message);
        report_ << " [" << alert.button << "]\n";
    }
    return std::nullopt;
}

ErrorText ScriptRunner::summary(const Arguments&) {
    // Writes one line for each title and text pair; a panel with an empty summary adds no line.
    for (const auto& entry : dialog_.entries())
        for (const auto& [title, text] : entry.panel->summaryInfo()) {
            report_ << "summary: " << entry.panel->panelName() << ": ";
            writeQuoted(report_, title);
            report_ << " = ";
            writeQuoted(report_, text);
            report_ << '\n';
        }
    return std::nullopt;
}

ErrorText ScriptRunner::help(const Arguments& args) {
    ErrorText error;
    // A failed lookup sets `error`, so a null panel without one means that no name was given and
    // no panel is shown.
    PDEPanel* panel = args.empty() ? dialog_.shownPanel() : panelNamed(args[0], error);
    if (error) return error;
    if (!panel) return "no panel is shown: use help PANEL";
    std::size_t before = shownHelpPages().size();
    bool failed = panel->shouldShowHelp();
    // A page counts as opened when the call gave false and the list of pages has grown. The growth
    // also guarantees that back() has an element and that it is a page added by this call.
    if (failed || shownHelpPages().size() == before)
        report_ << "help: not available\n";
    else
        report_ << "help: " << shownHelpPages().back().string() << '\n';
    return std::nullopt;
}

ErrorText ScriptRunner::options(const Arguments&) {
    // The same list that runPdehost prints at the end, shown here without needing or changing a
    // verdict.
    report_ << "options: " << dialog_.host().jobOptions() << '\n';
    return std::nullopt;
}

} // namespace orv
