#pragma once

#include "Application.hpp"
#include "ErrorText.hpp"
#include "PrintDialog.hpp"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

// Runs pdehost's command language against a print dialog: one command per
// line, each run as soon as it is read, so a person can drive the dialog from
// a terminal. While a panel runs a window modally, the following lines go to
// that window until one of its buttons ends the run. What the commands show
// (dumps, summaries, verdicts) goes to the report stream, flushed after every
// line. The first faulty line stops the run with "<source>:<line>: <message>".
class ScriptRunner : public ModalRunner {
  public:
    enum class Verdict { None, Accepted, Refused };

    ScriptRunner(PrintDialog& dialog, std::string source, std::istream& in, std::ostream& report);
    ~ScriptRunner() override;

    // Runs lines until the input ends or a line fails; true when every line ran.
    bool run();
    const ErrorText& error() const { return error_; }
    // The verdict of the last save or print, and whether it was a print.
    Verdict lastVerdict() const { return verdict_; }
    bool lastVerdictWasPrint() const { return verdictFromPrint_; }

    void run(Window& window, const std::function<bool()>& isStopped) override;

    // Splits a line into words: white space separates, double quotes group
    // (with \" \\ \n \t escapes); a line whose first word starts
    // with '#' is a comment.
    static std::optional<std::vector<std::string>> splitWords(std::string_view line,
                                                              std::string& error);
    // The command language, one line per command ("  select CONTROL ITEM   what it does"),
    // generated from the command table.
    static std::string commandHelp();

  private:
    using Arguments = std::vector<std::string>;
    // One command of the language: its name, how many arguments it takes,
    // their usage, what it does, whether it needs the dialog (no modal
    // window open) and its handler.
    struct Command {
        std::string_view name;
        std::size_t minArgs;
        std::size_t maxArgs;
        std::string_view arguments;
        std::string_view help;
        bool needsDialog;
        ErrorText (ScriptRunner::*handler)(const Arguments&);
    };
    static const std::vector<Command>& commands();

    void runLines(const std::function<bool()>& stop);
    ErrorText runLine(const std::string& line);
    void fail(const std::string& message);
    View* controlNamed(const std::string& name, ErrorText& error);
    PDEPanel* panelNamed(const std::string& name, ErrorText& error);
    ErrorText withControl(const std::string& name, const std::function<ErrorText(View&)>& act);
    void updateWindows();
    ErrorText verdict(bool accepted, bool fromPrint);

    ErrorText show(const Arguments& args);
    ErrorText click(const Arguments& args);
    ErrorText press(const Arguments& args);
    ErrorText tick(const Arguments& args);
    ErrorText untick(const Arguments& args);
    ErrorText select(const Arguments& args);
    ErrorText type(const Arguments& args);
    ErrorText edit(const Arguments& args);
    ErrorText step(const Arguments& args);
    ErrorText header(const Arguments& args);
    ErrorText doubleClick(const Arguments& args);
    ErrorText contextMenu(const Arguments& args);
    ErrorText key(const Arguments& args);
    ErrorText set(const Arguments& args);
    ErrorText unset(const Arguments& args);
    ErrorText conflicts(const Arguments& args);
    ErrorText restore(const Arguments& args);
    ErrorText save(const Arguments& args);
    ErrorText print(const Arguments& args);
    ErrorText dump(const Arguments& args);
    ErrorText alerts(const Arguments& args);
    ErrorText summary(const Arguments& args);
    ErrorText help(const Arguments& args);
    ErrorText options(const Arguments& args);

    PrintDialog& dialog_;
    std::string source_;
    std::istream& in_;
    std::ostream& report_;
    int lineNumber_ = 0;
    ErrorText error_;
    Verdict verdict_ = Verdict::None;
    bool verdictFromPrint_ = false;
    std::size_t alertsListed_ = 0;
};

} // namespace orv
