#include "DialogSession.hpp"

#include "Alert.hpp"
#include "ControlAction.hpp"
#include "ControlTree.hpp"
#include "JobOptionKeys.hpp"
#include "JobOptions.hpp"
#include "PPDView.hpp"
#include "PageRanges.hpp"
#include "SettingsFile.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace orv {

namespace {

using nlohmann::json;

constexpr int kMaxCopies = 9999;
constexpr std::string_view kOrientationKey = "orientation-requested";
const std::vector<int> kPagesPerSheet = {1, 2, 4, 6, 9, 16};

// The two-sided choices of a queue whose PPD has no Duplex option.
struct SidesChoice {
    const char* value;
    const char* title;
};
constexpr SidesChoice kSidesChoices[] = {{"one-sided", "Off (One-Sided)"},
                                         {"two-sided-long-edge", "Long-Edge Binding"},
                                         {"two-sided-short-edge", "Short-Edge Binding"}};

// The PPD options the General tab offers, in its order, where the queue's PPD has them.
struct GeneralPPDOption {
    const char* option;
    const char* label;
};
constexpr GeneralPPDOption kGeneralPPDOptions[] = {{"PageSize", "Paper size"},
                                                   {key::inputSlot.data(), "Paper source"},
                                                   {"MediaType", "Paper type"},
                                                   {"ColorModel", "Colour mode"}};

// orientation-requested as IPP numbers it.
struct OrientationChoice {
    const char* value;
    const char* title;
};
constexpr OrientationChoice kOrientations[] = {{"3", "Portrait"}, {"4", "Landscape"}};

// The choices of a PPD option with decodable texts, and the marked one.
json ppdChoices(const PPDView& ppd, const PPDOption& option) {
    json choices = {{"choices", json::array()}, {"selected", ""}};
    for (const PPDChoice& choice : option.choices)
        if (choice.text)
            choices["choices"].push_back({{"value", choice.keyword}, {"title", *choice.text}});
    if (auto marked = ppd.markedChoiceOf(option.keyword)) choices["selected"] = *marked;
    return choices;
}

std::optional<int> integerMember(const json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc() && end == s.data() + s.size()) return value;
    }
    return std::nullopt;
}

std::optional<std::string> stringMember(const json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The General tab's fields as a request changes them: each answers why it
// refused the field's value, or none (also when the request lacks it).
ErrorText changeCopies(DialogHost& host, const json& request) {
    if (!request.contains("copies")) return std::nullopt;
    auto copies = integerMember(request, "copies");
    if (!copies || *copies < 1 || *copies > kMaxCopies)
        return "Copies must be a number from 1 to " + std::to_string(kMaxCopies) + ".";
    host.printSettings().setValue("copies", std::to_string(*copies));
    return std::nullopt;
}

ErrorText changeDuplex(DialogHost& host, const json& request) {
    auto duplex = stringMember(request, "duplex");
    if (!duplex) return std::nullopt;
    if (PPDView(host.ppdFile()).hasOption(key::duplex)) {
        if (!host.willChangePPDOptionKeyValuePpdChoice(key::duplex, *duplex))
            return "The printer cannot print two-sided (" + *duplex +
                   ") with the current settings.";
        return std::nullopt;
    }
    bool known = false;
    for (const auto& choice : kSidesChoices)
        known = known || *duplex == choice.value;
    if (!known) return "no such two-sided choice";
    host.printSettings().setValue(key::sides, *duplex);
    return std::nullopt;
}

ErrorText changePageRanges(DialogHost& host, const json& request) {
    if (!request.contains("pageRanges")) return std::nullopt;
    auto ranges = stringMember(request, "pageRanges");
    if (!ranges) return "no page range given";
    if (ranges->empty())
        host.printSettings().setValue(kPageRangesOption, std::nullopt);
    else if (isValidPageRanges(*ranges))
        host.printSettings().setValue(kPageRangesOption, *ranges);
    else
        return "Pages: \"" + *ranges +
               "\" is not a page range. Use numbers from 1, such as 1-3,5,8-.";
    return std::nullopt;
}

ErrorText changeCollate(DialogHost& host, const json& request) {
    auto collate = request.find("collate");
    if (collate == request.end()) return std::nullopt;
    if (!collate->is_boolean()) return "collate is true or false";
    host.printSettings().setValue("collate", collate->get<bool>() ? "true" : "false");
    return std::nullopt;
}

ErrorText changeOrientation(DialogHost& host, const json& request) {
    auto orientation = stringMember(request, "orientation");
    if (!orientation) return std::nullopt;
    bool known = false;
    for (const auto& o : kOrientations)
        known = known || *orientation == o.value;
    if (!known) return "no such orientation";
    host.printSettings().setValue(kOrientationKey, *orientation);
    return std::nullopt;
}

ErrorText changeGeneralPPDOption(DialogHost& host, const json& request) {
    auto it = request.find("ppd");
    if (it == request.end()) return std::nullopt;
    auto option = it->is_object() ? stringMember(*it, "option") : std::nullopt;
    auto choice = it->is_object() ? stringMember(*it, "choice") : std::nullopt;
    bool offered = false;
    for (const auto& general : kGeneralPPDOptions)
        offered = offered || (option && *option == general.option);
    if (!offered || !choice) return "no such setting on the General tab";
    if (!host.willChangePPDOptionKeyValuePpdChoice(*option, *choice))
        return "The printer cannot use " + *choice + " with the current settings.";
    return std::nullopt;
}

ErrorText changePagesPerSheet(DialogHost& host, const json& request) {
    if (!request.contains("nup")) return std::nullopt;
    auto nup = integerMember(request, "nup");
    if (!nup ||
        std::find(kPagesPerSheet.begin(), kPagesPerSheet.end(), *nup) == kPagesPerSheet.end())
        return "no such number of pages per sheet";
    host.printSettings().setValue(key::numberUp, std::to_string(*nup));
    return std::nullopt;
}

using GeneralChange = ErrorText (*)(DialogHost&, const json&);
constexpr GeneralChange kGeneralChanges[] = {
    changeCopies,      changeDuplex,           changePageRanges,   changeCollate,
    changeOrientation, changeGeneralPPDOption, changePagesPerSheet};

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
    alertsSent_ = shownAlerts().size();
}

DialogSession::~DialogSession() {
    dialog_.reset();
    setModalRunner(nullptr);
    setHelpViewer(nullptr);
    if (!ppdPath_.empty()) unlink(ppdPath_.c_str());
}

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

std::optional<std::string> DialogSession::openPrinter(const std::string& queue) {
    bool known = false;
    for (const auto& d : destinations_)
        known = known || d.name == queue;
    if (!known) return "no printer \"" + queue + "\"";
    PPDCopy ppd = fetchQueuePPD(queue);
    if (ppd.path.empty()) return ppd.error;

    auto dialog = std::make_unique<PrintDialog>();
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
        dialog->host().markPPD();
    }
    const bool named = !options_.deliverables.empty();
    std::vector<std::string> names = options_.deliverables;
    if (!named) names.assign(std::begin(kDefaultDeliverables), std::end(kDefaultDeliverables));
    for (const auto& name : names) {
        if (auto error = dialog->addDeliverable(name, options_.pluginDirs)) {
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
    if (!ppdPath_.empty()) unlink(ppdPath_.c_str());
    ppdPath_ = ppd.path;
    queue_ = queue;
    ++viewChanges_;
    differ_.forget();
    dialog_->restoreAll();
    if (shownTab_ >= static_cast<int>(dialog_->entries().size())) shownTab_ = -1;
    if (shownTab_ >= 0)
        dialog_->show(*dialog_->entries()[static_cast<std::size_t>(shownTab_)].panel);
    return std::nullopt;
}

void DialogSession::carrySettings(DialogHost& from, DialogHost& to) {
    PPDView oldPPD = from.ppdFile();
    PPDView newPPD = to.ppdFile();
    for (const auto& [key, value] : from.printSettings().dictionary()) {
        // A PPD choice goes along only where the new printer offers it.
        if (auto option = oldPPD.option(key)) {
            auto offered = newPPD.option(key);
            if (!offered || !offered->choice(value)) {
                std::string optionText = option->text.value_or(key);
                std::string choiceText = value;
                if (const PPDChoice* choice = option->choice(value))
                    choiceText = choice->text.value_or(value);
                notKept_.push_back((optionText.empty() ? key : optionText) + " (" +
                                   (choiceText.empty() ? value : choiceText) + ")");
                continue;
            }
        }
        to.printSettings().setValue(key, std::string_view(value));
    }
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

json DialogSession::general() const {
    json printers = json::array();
    for (const auto& d : destinations_)
        printers.push_back({{"name", d.name}, {"info", d.info}, {"default", d.isDefault}});
    const PrintSettings& settings = dialog_->host().printSettings();
    int copies = 1;
    if (auto value = settings.value("copies")) {
        int parsed = 0;
        auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), parsed);
        if (ec == std::errc() && end == value->data() + value->size()) copies = parsed;
    }
    json duplex = {{"choices", json::array()}, {"selected", ""}};
    PPDView ppd = dialog_->host().ppdFile();
    if (auto option = ppd.option(key::duplex)) {
        duplex = ppdChoices(ppd, *option);
    } else {
        for (const auto& choice : kSidesChoices)
            duplex["choices"].push_back({{"value", choice.value}, {"title", choice.title}});
        duplex["selected"] = settings.value(key::sides).value_or("one-sided");
    }
    int nup = 1;
    if (auto value = settings.value(key::numberUp))
        std::from_chars(value->data(), value->data() + value->size(), nup);
    json ppdOptions = json::array();
    for (const auto& general : kGeneralPPDOptions)
        if (auto option = ppd.option(general.option)) {
            json choices = ppdChoices(ppd, *option);
            choices["option"] = general.option;
            choices["label"] = general.label;
            ppdOptions.push_back(std::move(choices));
        }
    json orientations = json::array();
    for (const auto& o : kOrientations)
        orientations.push_back({{"value", o.value}, {"title", o.title}});
    json files = json::array();
    for (const auto& file : options_.files)
        files.push_back(std::filesystem::path(file).filename().string());
    return {{"printers", std::move(printers)},
            {"printer", queue_},
            {"copies", copies},
            {"collate", settings.value("collate").value_or("true") != "false"},
            {"pageRanges", settings.value(kPageRangesOption).value_or("")},
            {"duplex", std::move(duplex)},
            {"nup", {{"choices", kPagesPerSheet}, {"selected", nup}}},
            {"orientation",
             {{"choices", std::move(orientations)},
              {"selected", settings.value(kOrientationKey).value_or("3")}}},
            {"ppdOptions", std::move(ppdOptions)},
            {"files", std::move(files)}};
}

json DialogSession::update(bool full) {
    // What the event loop does after each event: windows post their updates,
    // and panels bring their controls up to date in them.
    dialog_->host().dialogWindow().update();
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
    std::lock_guard lock(mutex_);
    u["phase"] = phaseName(phase_);
    u["job"] = job_ ? json{{"id", job_->id}, {"queue", job_->queue}} : json(nullptr);
    return u;
}

json DialogSession::failure(const std::string& message) {
    json u = update(false);
    u["error"] = message;
    return u;
}

json DialogSession::state(bool full, bool pageLoaded) {
    if (pageLoaded) alertsSent_ = shownAlerts().size();
    return update(full);
}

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

json DialogSession::changeGeneral(const json& request) {
    if (phase() != Phase::Open) return failure("the dialog is closed");
    if (modalWindow()) return failure("the window \"" + modalWindow()->title() + "\" is open");
    dialog_->host().dialogWindow().endEditingFor();
    if (auto printer = stringMember(request, "printer"); printer && *printer != queue_)
        return changePrinter(*printer);
    // The fields in the tab's order; the first one refused ends the change.
    for (const GeneralChange change : kGeneralChanges)
        if (ErrorText why = change(dialog_->host(), request)) return failure(*why);
    // The shown panel looks again at the marks it depends on.
    reshowPanel();
    return update(false);
}

json DialogSession::changePrinter(const std::string& queue) {
    // The panels write what they show, so that it can go along.
    if (!dialog_->saveAll())
        return failure("The printer was not changed: a panel refused its settings.");
    if (auto error = openPrinter(queue)) return failure(*error);
    json u = update(true);
    if (!notKept_.empty()) {
        std::string list;
        for (const auto& item : notKept_)
            list += (list.empty() ? "" : ", ") + item;
        u["warning"] = "\"" + queue_ +
                       "\" does not offer these settings, so they were not kept: " + list + ".";
    }
    return u;
}

json DialogSession::showHelp(int panel) {
    if (panel < 0 || panel >= static_cast<int>(dialog_->entries().size()))
        return failure("no such panel");
    PDEPanel* p = dialog_->entries()[static_cast<std::size_t>(panel)].panel;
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
    dialog_->host().dialogWindow().endEditingFor();
    if (!dialog_->print()) {
        json u = update(false);
        u["verdict"] = "refused";
        return u;
    }
    std::string title = std::filesystem::path(options_.files.front()).filename().string();
    Submission submission = submitJob(queue_, options_.files, title, jobOptions());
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
    if (!options_.settingsFile.empty())
        if (auto error = writeSettingsFile(options_.settingsFile, dialog_->host().printSettings()))
            u["warning"] = "The settings could not be saved: " + *error;
    return u;
}

json DialogSession::cancel() {
    {
        std::lock_guard lock(mutex_);
        if (phase_ == Phase::Open) phase_ = Phase::Cancelled;
    }
    return update(false);
}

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
    std::ifstream in(ppdPath_, std::ios::binary);
    std::ostringstream ppd;
    ppd << in.rdbuf();
    u = update(false);
    return PreviewRequest{ppd.str(), options_.files.front(),
                          std::filesystem::path(options_.files.front()).filename().string(),
                          jobOptions(), options_.filter};
}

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
    ++modalGeneration_;
    // The request that opened the window gets the dialog with the window in it;
    // the page's further requests work the window until it closes.
    loop_.answerCurrent(update(false));
    loop_.runUntil(isStopped);
}

} // namespace orv
