#pragma once

#include "Application.hpp"
#include "CupsQueue.hpp"
#include "HelpBooks.hpp"
#include "Preview.hpp"
#include "PrintDialog.hpp"
#include "TaskLoop.hpp"
#include "TreeDiffer.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the program was started with.
struct DialogOptions {
    std::string printer;      // empty: the default destination, else the first
    std::string settingsFile; // read at start, written after an accepted print
    std::vector<std::string> files;
    std::vector<std::string> deliverables; // empty: the four panels
    std::vector<std::filesystem::path> pluginDirs;
    std::filesystem::path filter; // orvfilter, for the preview
};

// One print dialog as the page sees it: the general settings (printer,
// copies, collate, pages, two-sided, pages per sheet, orientation, and the
// queue's paper and colour options), the panels of the loaded deliverables
// with their control trees, the modal window a panel runs, the alerts, the
// help pages, the summaries, and the printing. It lives on the dialog thread:
// every operation below runs there (through the TaskLoop), and each answers
// an update of the page, as update.js applies it.
class DialogSession : public ModalRunner, public HelpViewer {
  public:
    DialogSession(DialogOptions options, TaskLoop& loop);
    ~DialogSession() override;

    // Opens the dialog on the chosen printer; an error text when it cannot.
    std::optional<std::string> open();

    // Page requests. `full` sends every tree whole.
    // `pageLoaded`: a page that just loaded starts without the alerts shown
    // before; a page that asks again (it lost an answer) still gets them.
    nlohmann::json state(bool full, bool pageLoaded = true);
    nlohmann::json act(const nlohmann::json& request);
    nlohmann::json showTab(int panel); // -1 is the general tab
    // The General tab's fields and the printer (DialogSession_general.cpp).
    nlohmann::json changeGeneral(const nlohmann::json& request);
    nlohmann::json showHelp(int panel);
    nlohmann::json print();
    nlohmann::json cancel();
    // The shown panel's and the open window's trees as the panels have them
    // now, for comparing with the page; the page's state is not touched.
    nlohmann::json dump();
    // Every panel saves; what the preview needs (the job options as they
    // would go to the queue), or none with the refusal in `update`.
    std::optional<PreviewRequest> previewRequest(nlohmann::json& update);

    // Any thread.
    enum class Phase { Open, Printed, Cancelled };
    Phase phase() const;
    struct JobRef {
        std::string queue;
        int id = 0;
    };
    std::optional<JobRef> job() const;
    // The help page last shown for a panel (its file in the panel's bundle).
    std::optional<std::filesystem::path> helpPage(int panel) const;

    // ModalRunner: the page works the window until its action stops the run.
    void run(Window& window, const std::function<bool()>& isStopped) override;
    // HelpViewer: the page shows help pages itself.
    bool show(const std::filesystem::path& page) override;

    // The job options of the dialog as they stand (settings and marked PPD choices).
    JobOptionList jobOptions();

  private:
    std::optional<std::string> openPrinter(const std::string& queue);
    nlohmann::json update(bool full);
    nlohmann::json failure(const std::string& message);
    View* rootFor(const std::string& root);
    void reshowPanel();

    // ---- The General tab and the printer (DialogSession_general.cpp) ----
    nlohmann::json general() const;
    // Saves every panel, then opens the other printer with what they wrote.
    nlohmann::json changePrinter(const std::string& queue);
    // Copies the print settings to a dialog on another printer, leaving out
    // each PPD choice the new printer does not offer (listed in notKept_).
    void carrySettings(DialogHost& from, DialogHost& to);

    DialogOptions options_;
    TaskLoop& loop_;
    std::unique_ptr<PrintDialog> dialog_;
    std::vector<Destination> destinations_;
    std::string queue_;
    std::string ppdPath_; // a private copy of the queue's PPD, for the preview
    int viewChanges_ = 0; // tab or printer changes: each one sends its tree whole
    int shownTab_ = -1;
    int modalGeneration_ = 0;          // window changes
    Window* sentModal_ = nullptr;      // the window the page was last sent
    std::vector<std::string> notKept_; // by the last printer change
    std::size_t alertsSent_ = 0;
    TreeDiffer differ_;
    std::optional<std::filesystem::path> pendingHelpPage_;

    mutable std::mutex mutex_; // guards what other threads read
    Phase phase_ = Phase::Open;
    std::optional<JobRef> job_;
    std::map<int, std::filesystem::path> helpPages_;
};

} // namespace orv
