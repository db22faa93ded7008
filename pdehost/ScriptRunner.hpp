#pragma once

#include "Application.hpp"
#include "PrintDialog.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace orv {

// Runs pdehost's command language against a print dialog, one command per
// line. While a panel runs a window modally, the following lines go to that
// window until one of its buttons ends the run. The first faulty line stops
// the run with "<source>:<line>: <message>".
class ScriptRunner : public ModalRunner {
  public:
    ScriptRunner(PrintDialog& dialog, std::string source, std::string_view text, std::ostream& out);
    ~ScriptRunner() override;

    // True when every line ran; error() then is empty.
    bool run();
    const std::string& error() const { return error_; }
    // Whether the last save or print was refused by a panel.
    bool lastVerdictRefused() const { return refused_; }

    void run(Window& window, const std::function<bool()>& isStopped) override;

    // Splits a line into words: white space separates, double quotes group
    // (with \" \\ \n \t escapes); a line whose first word starts
    // with '#' is a comment.
    static std::optional<std::vector<std::string>> splitWords(std::string_view line,
                                                              std::string& error);

  private:
    // Runs lines until the end, a failure, or `stop` answers true.
    void runLines(const std::function<bool()>& stop);
    void execute(const std::vector<std::string>& words);
    void fail(std::string message);
    View& controlNamed(const std::string& name);
    PDEPanel& panelNamed(const std::string& name);
    void updateWindows();
    void listAlerts(std::ostream& out);

    PrintDialog& dialog_;
    std::string source_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::ostream& out_;
    std::string error_;
    bool refused_ = false;
    std::size_t alertsListed_ = 0;
};

} // namespace orv
