/*
 * Holds one print dialog for a web page and turns the page's requests into JSON answers. open()
 * picks a queue and openPrinter() builds the dialog on that queue's PPD; this must succeed before
 * any request, because update() uses the dialog without checking for null. Requests change the
 * panels or a modal window, then update() describes the result, sending trees through a differ and
 * each alert once. The phase, the job and the help pages are guarded by a mutex, so their getters
 * can be called from another thread; the rest is used without a lock.
 */
#include "DialogSession.hpp"

#include "Alert.hpp"
#include "ControlAction.hpp"
#include "ControlTree.hpp"
#include "JobOptions.hpp"
#include "RequestMembers.hpp"
#include "SettingsFile.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace orv {

namespace {

using nlohmann::json;

// These words go to the page as the answer's "phase". The return after the switch is reached only
// by a value outside the enum.
const char* phaseName(DialogSession::Phase phase) {
    switch (phase) {
    case DialogSession::Phase::Open:
        return "open";
    case DialogSession::Phase::Printed:
        return "printed";
    case DialogSession::Phase::Cancelled:
        return "cancelled";
    }
    return "open";
}

} // namespace

DialogSession::DialogSession(DialogOptions options, TaskLoop& loop)
    : options_(std::move(options)), loop_(loop) {
    setModalRunner(this);
    setHelpViewer(this);
    // Alerts recorded before this session count as sent, so the first update starts with newer
    // ones.
    alertsSent_ = shownAlerts().size();
}

DialogSession::~DialogSession() {
    // Reset by hand because members are destroyed only after this body, when the PPD file the
    // panels borrow would already be deleted.
    dialog_.reset();
    setModalRunner(nullptr);
    setHelpViewer(nullptr);
    if (!ppdPath_.empty()) unlink(ppdPath_.c_str());
}

// Chooses the queue: the one named in the options, else the default destination, else the first in
// the list. A named queue is not checked here; openPrinter() refuses it if it is unknown.
std::optional<std::string> DialogSession::open() {
    destinations_ = listDestinations();
    if (destinations_.empty()) return "the print system offers no printer";
    std::string queue = options_.printer;
    if (queue.empty()) {
        queue = destinations_.front().name;
        for (const auto& d : destinations_)
            if (d.isDefault) queue = d.name;
    }
    return openPrinter(queue);
}

// Builds the new dialog beside the current one and swaps it in only once nothing can fail any
// more, so an error text means the old dialog, queue and PPD file are still in use. From the fetch
// to the swap the new PPD file belongs to this function, and every early return after a successful
// fetch has to unlink it.
std::optional<std::string> DialogSession::openPrinter(const std::string& queue) {
    bool known = false;
    for (const auto& d : destinations_)
        known = known || d.name == queue;
    if (!known) return "no printer \"" + queue + "\"";
    PPDCopy ppd = fetchQueuePPD(queue);
    if (ppd.path.empty()) return ppd.error;

    auto dialog = std::make_unique<PrintDialog>();
    // Only the first dialog reads the settings file. A later printer takes its settings from the
    // dialog it replaces, so the user's changes are not overwritten by the saved ones.
    if (!dialog_ && !options_.settingsFile.empty()) {
        if (auto error = readSettingsFile(options_.settingsFile, dialog->host().printSettings())) {
            unlink(ppd.path.c_str());
            return *error;
        }
    }
    if (auto error = dialog->host().openPPD(ppd.path)) {
        unlink(ppd.path.c_str());
        return *error;
    }
    notKept_.clear();
    if (dialog_) {
        carrySettings(dialog_->host(), dialog->host());
        // The PPD was opened before the carried settings arrived, so it is marked again with them.
        dialog->host().markPPD();
    }
    const bool named = !options_.deliverables.empty();
    std::vector<std::string> names = options_.deliverables;
    if (!named) names.assign(std::begin(kDefaultDeliverables), std::end(kDefaultDeliverables));
    for (const auto& name : names) {
        if (auto error = dialog->addDeliverable(name, options_.pluginDirs)) {
            // A deliverable the user asked for must load, or the printer is not opened. A missing
            // default one costs only its tab.
            if (named) {
                unlink(ppd.path.c_str());
                return *error;
            }
            std::cerr << "orvanta-print: " << *error << " (its tab is left out)\n";
        }
    }

    // The old panels go before the PPD they borrow.
    if (dialog_ && dialog_->shownPanel()) dialog_->host().dialogWindow().endEditingFor();
    dialog_ = std::move(dialog);
    // ppdPath_ still names the previous printer's file here; it may go now that the assignment
    // above has destroyed the dialog using it.
    if (!ppdPath_.empty()) unlink(ppdPath_.c_str());
    ppdPath_ = ppd.path;
    queue_ = queue;
    ++viewChanges_;
    differ_.forget();
    dialog_->restoreAll();
    // The tab is kept by index, not by name. With tab 3 shown and a new dialog of three entries (0
    // to 2), it falls back to -1, the general part.
    if (shownTab_ >= static_cast<int>(dialog_->entries().size())) shownTab_ = -1;
    if (shownTab_ >= 0)
        dialog_->show(*dialog_->entries()[static_cast<std::size_t>(shownTab_)].panel);
    return std::nullopt;
}

DialogSession::Phase DialogSession::phase() const {
    std::lock_guard lock(mutex_);
    return phase_;
}

std::optional<DialogSession::JobRef> DialogSession::job() const {
    std::lock_guard lock(mutex_);
    return job_;
}

std::optional<std::filesystem::path> DialogSession::helpPage(int panel) const {
    std::lock_guard lock(mutex_);
    auto it = helpPages_.find(panel);
    if (it == helpPages_.end()) return std::nullopt;
    return it->second;
}

json DialogSession::update(bool full) {
    // What the event loop does after each event: windows post their updates,
    // and panels bring their controls up to date in them.
    dialog_->host().dialogWindow().update();
    // A modal window is separate from the dialog window and needs its own update before its tree
    // is described.
    if (Window* window = modalWindow()) window->update();
    json u;
    json tabs = json::array();
    for (const auto& entry : dialog_->entries())
        tabs.push_back({{"name", entry.panel->panelName()}, {"kind", entry.panel->panelKind()}});
    u["tabs"] = std::move(tabs);
    u["shown"] = shownTab_;
    u["general"] = general();
    u["view"] = nullptr;
    if (shownTab_ >= 0) {
        PDEPanel* panel = dialog_->entries()[static_cast<std::size_t>(shownTab_)].panel;
        if (View* view = panel->panelView())
            u["view"] = differ_.diff("panel", "panel:" + std::to_string(viewChanges_),
                                     describeTree(*view), full);
    }
    if (u["view"].is_null()) differ_.clear("panel");
    u["modal"] = nullptr;
    Window* window = modalWindow();
    // A change of window, including to none, gives the differ a new key, so one window's tree is
    // not compared with another's.
    if (window != sentModal_) ++modalGeneration_;
    sentModal_ = window;
    if (window)
        u["modal"] = {{"title", window->title()},
                      {"tree", differ_.diff("modal", "modal:" + std::to_string(modalGeneration_),
                                            describeTree(*window), full)}};
    else
        differ_.clear("modal");
    json alerts = json::array();
    const auto& shown = shownAlerts();
    // With five alerts recorded and three sent, this sends indexes 3 and 4 and leaves alertsSent_
    // at 5. Building an update therefore uses up its alerts: one that never reaches the page loses
    // them.
    for (; alertsSent_ < shown.size(); ++alertsSent_) {
        const AlertRecord& alert = shown[alertsSent_];
        alerts.push_back({{"title", alert.title},
                          {"message", alert.message},
                          {"button", alert.button},
                          {"informational", alert.style == AlertRecord::Style::Informational}});
    }
    u["alerts"] = std::move(alerts);
    json summary = json::array();
    for (const auto& entry : dialog_->entries()) {
        json items = json::array();
        for (const auto& [title, text] : entry.panel->summaryInfo())
            items.push_back({title, text});
        summary.push_back({{"panel", entry.panel->panelName()}, {"items", std::move(items)}});
    }
    u["summary"] = std::move(summary);
    // Taken only now, so that no panel code above runs under the lock. Callers must have released
    // the mutex before calling update().
    std::lock_guard lock(mutex_);
    u["phase"] = phaseName(phase_);
    u["job"] = job_ ? json{{"id", job_->id}, {"queue", job_->queue}} : json(nullptr);
    return u;
}

// A refusal still carries a whole update, so the page stays in step with the dialog.
json DialogSession::failure(const std::string& message) {
    json u = update(false);
    u["error"] = message;
    return u;
}

json DialogSession::state(bool full, bool pageLoaded) {
    // A freshly loaded page is not shown alerts from before it loaded.
    if (pageLoaded) alertsSent_ = shownAlerts().size();
    return update(full);
}

// Finds the tree a request may act on. While a modal window is open "panel" gives null, which is
// what blocks the panel behind it.
View* DialogSession::rootFor(const std::string& root) {
    if (root == "modal") return modalWindow();
    if (root != "panel" || modalWindow() || shownTab_ < 0) return nullptr;
    return dialog_->entries()[static_cast<std::size_t>(shownTab_)].panel->panelView();
}

json DialogSession::act(const json& request) {
    if (phase() != Phase::Open) return failure("the dialog is closed");
    auto rootName = stringMember(request, "root");
    auto id = stringMember(request, "id");
    if (!rootName || !id) return failure("the action names no control");
    View* root = rootFor(*rootName);
    if (!root)
        return failure(modalWindow() ? "the window \"" + modalWindow()->title() + "\" is open"
                                     : "that part of the dialog is not shown");
    View* view = viewAtId(*root, *id);
    if (!view) return failure("no such control");
    auto error = applyControlAction(*view, request);
    // Comes before the echo, so that the text read below is the field's value after pending
    // updates have run.
    json u = update(false);
    if (error) u["error"] = *error;
    if (stringMember(request, "verb") == "edit") {
        // The page shows what the formatter let through (also for a secure
        // field: it is the page's own input coming back).
        View* again = rootFor(*rootName) ? viewAtId(*rootFor(*rootName), *id) : nullptr;
        if (auto* field = dynamic_cast<TextField*>(again))
            u["echo"] = {{"root", *rootName}, {"id", *id}, {"text", field->stringValue()}};
    }
    return u;
}

void DialogSession::reshowPanel() {
    if (shownTab_ >= 0)
        dialog_->show(*dialog_->entries()[static_cast<std::size_t>(shownTab_)].panel);
}

json DialogSession::showTab(int panel) {
    if (modalWindow()) return failure("the window \"" + modalWindow()->title() + "\" is open");
    // With four entries, -1 to 3 are accepted; -1 is the general part, which has no panel.
    if (panel < -1 || panel >= static_cast<int>(dialog_->entries().size()))
        return failure("no such tab");
    ++viewChanges_; // the page builds the tab anew, whatever it showed before
    if (panel == -1) {
        dialog_->host().dialogWindow().endEditingFor();
        shownTab_ = -1;
    } else {
        shownTab_ = panel;
        dialog_->show(*dialog_->entries()[static_cast<std::size_t>(panel)].panel);
    }
    return update(false);
}

// The panel answers through a callback: shouldShowHelp() leads to show(), which leaves the page in
// pendingHelpPage_. Help for panel 2 is then stored under 2 and offered as "/help/2", the number
// helpPage() looks up.
json DialogSession::showHelp(int panel) {
    if (panel < 0 || panel >= static_cast<int>(dialog_->entries().size()))
        return failure("no such panel");
    PDEPanel* p = dialog_->entries()[static_cast<std::size_t>(panel)].panel;
    // Cleared first, so a page left by an earlier request cannot pass for this panel's answer.
    pendingHelpPage_.reset();
    bool failed = p->shouldShowHelp();
    if (failed || !pendingHelpPage_)
        return failure("No help is available for " + p->panelName() + ".");
    {
        std::lock_guard lock(mutex_);
        helpPages_[panel] = *pendingHelpPage_;
    }
    json u = update(false);
    u["help"] = {{"title", p->panelName()}, {"url", "/help/" + std::to_string(panel)}};
    return u;
}

bool DialogSession::show(const std::filesystem::path& page) {
    pendingHelpPage_ = page;
    return true;
}

// Reads the print settings as they stand, so the panels must have saved into them first: print()
// and previewRequest() both see to that before calling.
JobOptionList DialogSession::jobOptions() {
    JobOptionList list;
    for (auto& [name, value] :
         collectJobOptions(dialog_->host().printSettings(), dialog_->host().ppdFile()))
        list.emplace_back(std::move(name), std::move(value));
    return list;
}

json DialogSession::print() {
    if (phase() != Phase::Open) return failure("the dialog is closed");
    if (modalWindow()) return failure("the window \"" + modalWindow()->title() + "\" is open");
    // Ends the edit in progress, so that the text being typed is taken in before the panels are
    // asked to print.
    dialog_->host().dialogWindow().endEditingFor();
    if (!dialog_->print()) {
        json u = update(false);
        u["verdict"] = "refused";
        return u;
    }
    // Needs at least one file. The job is named after the first, without its folder:
    // "/home/docs/report.pdf" becomes "report.pdf".
    std::string title = std::filesystem::path(options_.files.front()).filename().string();
    Submission submission = submitJob(queue_, options_.files, title, jobOptions());
    // A job id of 0 means the submission failed. The phase stays Open, so the user can try again.
    if (submission.jobId == 0) {
        json u = failure("The job could not be sent to \"" + queue_ + "\": " + submission.error);
        u["verdict"] = "failed";
        return u;
    }
    {
        std::lock_guard lock(mutex_);
        phase_ = Phase::Printed;
        job_ = JobRef{queue_, submission.jobId};
    }
    json u = update(false);
    u["verdict"] = "accepted";
    // The job is already sent by now, so a failed save is a warning and the verdict stays
    // "accepted".
    if (!options_.settingsFile.empty())
        if (auto error = writeSettingsFile(options_.settingsFile, dialog_->host().printSettings()))
            u["warning"] = "The settings could not be saved: " + *error;
    return u;
}

json DialogSession::cancel() {
    {
        std::lock_guard lock(mutex_);
        // A printed job stays "printed": cancelling changes only an open dialog.
        if (phase_ == Phase::Open) phase_ = Phase::Cancelled;
    }
    return update(false);
}

// Fills u in every case: with the refusal when it returns nothing, otherwise with the update to
// send beside the request.
std::optional<PreviewRequest> DialogSession::previewRequest(json& u) {
    if (modalWindow()) {
        u = failure("the window \"" + modalWindow()->title() + "\" is open");
        return std::nullopt;
    }
    dialog_->host().dialogWindow().endEditingFor();
    if (!dialog_->saveAll()) {
        u = update(false);
        u["verdict"] = "refused";
        u["refusedFor"] = "preview";
        return std::nullopt;
    }
    // The PPD's text is copied into the request, which then no longer depends on a file that a
    // change of printer deletes.
    std::ifstream in(ppdPath_, std::ios::binary);
    std::ostringstream ppd;
    ppd << in.rdbuf();
    u = update(false);
    return PreviewRequest{ppd.str(), options_.files.front(),
                          std::filesystem::path(options_.files.front()).filename().string(),
                          jobOptions(), options_.filter};
}

// Describes the trees directly, leaving the differ and the alert count alone, so a dump does not
// alter what the page receives next.
json DialogSession::dump() {
    json d = {{"shown", shownTab_}, {"panel", nullptr}, {"modal", nullptr}};
    if (shownTab_ >= 0)
        if (View* view = dialog_->entries()[static_cast<std::size_t>(shownTab_)].panel->panelView())
            d["panel"] = describeTree(*view);
    if (Window* window = modalWindow()) d["modal"] = describeTree(*window);
    return d;
}

void DialogSession::run(Window& window, const std::function<bool()>& isStopped) {
    (void)window;
    // Raised here as well as in update(), because the same window run twice in a row may have an
    // unchanged pointer and would otherwise keep its old key.
    ++modalGeneration_;
    // The request that opened the window gets the dialog with the window in it;
    // the page's further requests work the window until it closes.
    loop_.answerCurrent(update(false));
    loop_.runUntil(isStopped);
}

} // namespace orv
