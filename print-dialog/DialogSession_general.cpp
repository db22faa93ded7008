/*
 * Builds the JSON that the General tab draws and applies the tab's requests to the dialog's
 * settings. changeGeneral sends a request either to changePrinter or through the table of field
 * changers; a changer whose field is absent does nothing, otherwise it stores the value or answers
 * why not. Plain settings are kept as text in the host's print settings under job option names,
 * while PPD choices go through the host, which may refuse them. A printer change saves the panels
 * before the other queue opens; carrySettings lists what could not go along in notKept_, and
 * changePrinter turns that list into a warning.
 */
#include "DialogSession.hpp"
#include "JobOptionKeys.hpp"
#include "PPDView.hpp"
#include "PageRanges.hpp"
#include "RequestMembers.hpp"

#include <algorithm>
#include <charconv>

namespace orv {

// DialogSession: the General tab (what it shows, how a request changes it)
// and carrying the settings to another printer.

namespace {

using nlohmann::json;

constexpr int kMaxCopies = 9999;
constexpr std::string_view kOrientationKey = "orientation-requested";
// Both the list the page offers and the check in changePagesPerSheet, so a number added here is
// shown and accepted together.
const std::vector<int> kPagesPerSheet = {1, 2, 4, 6, 9, 16};

// The two-sided choices of a queue whose PPD has no Duplex option.
struct SidesChoice {
    const char* value;
    const char* title;
};
// general() offers these and changeDuplex accepts no others; the values are stored under
// key::sides as they stand.
constexpr SidesChoice kSidesChoices[] = {{"one-sided", "Off (One-Sided)"},
                                         {"two-sided-long-edge", "Long-Edge Binding"},
                                         {"two-sided-short-edge", "Short-Edge Binding"}};

// The PPD options the General tab offers, in its order, where the queue's PPD has them.
struct GeneralPPDOption {
    const char* option;
    const char* label;
};
// The order here is the order on the page, and changeGeneralPPDOption refuses options outside this
// table. The entries are used as C strings, so the text behind key::inputSlot has to end in a
// null.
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
    // A choice without a text is left out of the list, but it can still be the marked one, so
    // "selected" may name a value that is not among "choices".
    for (const PPDChoice& choice : option.choices)
        if (choice.text)
            choices["choices"].push_back({{"value", choice.keyword}, {"title", *choice.text}});
    if (auto marked = ppd.markedChoiceOf(option.keyword)) choices["selected"] = *marked;
    return choices;
}

// The General tab's fields as a request changes them: each answers why it
// refused the field's value, or none (also when the request lacks it).
ErrorText changeCopies(DialogHost& host, const json& request) {
    if (!request.contains("copies")) return std::nullopt;
    auto copies = integerMember(request, "copies");
    // A member that gives no integer gets the same message as one out of range, such as 0 or
    // 10000.
    if (!copies || *copies < 1 || *copies > kMaxCopies)
        return "Copies must be a number from 1 to " + std::to_string(kMaxCopies) + ".";
    host.printSettings().setValue("copies", std::to_string(*copies));
    return std::nullopt;
}

// Two-sided printing has two homes: the PPD's Duplex option when the queue has one, else the sides
// job option. general() makes the same split, so what is written here is what the tab shows next.
ErrorText changeDuplex(DialogHost& host, const json& request) {
    auto duplex = stringMember(request, "duplex");
    if (!duplex) return std::nullopt;
    if (PPDView(host.ppdFile()).hasOption(key::duplex)) {
        if (!host.willChangePPDOptionKeyValuePpdChoice(key::duplex, *duplex))
            return "The printer cannot print two-sided (" + *duplex +
                   ") with the current settings.";
        return std::nullopt;
    }
    // Without a PPD option there is no host check of the choice, so the value must match the table
    // exactly.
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
    // An empty field stores no value instead of an empty list, which isValidPageRanges would
    // refuse; general() shows the missing value as an empty field again.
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
    // Only a JSON boolean counts; the text "false" is refused. It is stored as text, and general()
    // reads anything but "false", a missing value too, as collated.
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
    // One request carries at most one PPD change, as an object with "option" and "choice".
    // Anything but an object leaves both empty and is refused below.
    auto it = request.find("ppd");
    if (it == request.end()) return std::nullopt;
    auto option = it->is_object() ? stringMember(*it, "option") : std::nullopt;
    auto choice = it->is_object() ? stringMember(*it, "choice") : std::nullopt;
    bool offered = false;
    for (const auto& general : kGeneralPPDOptions)
        offered = offered || (option && *option == general.option);
    // `offered` can only be true when `option` has a value, so past this line both may be
    // dereferenced.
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
// changeGeneral runs these from first to last, so the order decides which refusal the user sees. A
// new field on the tab needs its changer listed here.
constexpr GeneralChange kGeneralChanges[] = {
    changeCopies,      changeDuplex,           changePageRanges,   changeCollate,
    changeOrientation, changeGeneralPPDOption, changePagesPerSheet};

} // namespace

// Walks the old printer's settings. A key that is no option of the old PPD, such as "copies", is
// copied unchanged; a PPD option needs the same keyword and the same choice in the new PPD.
void DialogSession::carrySettings(DialogHost& from, DialogHost& to) {
    PPDView oldPPD = from.ppdFile();
    PPDView newPPD = to.ppdFile();
    for (const auto& [key, value] : from.printSettings().dictionary()) {
        // A PPD choice goes along only where the new printer offers it.
        if (auto option = oldPPD.option(key)) {
            auto offered = newPPD.option(key);
            if (!offered || !offered->choice(value)) {
                // The warning names option and choice by their PPD texts. The keyword stands in
                // when a text is missing (value_or) and also when it is there but empty, which the
                // tests below catch.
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

// Reads the settings without changing them. A setting that is not stored shows its default: one
// copy, collated, all pages, one-sided, one page per sheet, portrait.
json DialogSession::general() const {
    json printers = json::array();
    for (const auto& d : destinations_)
        printers.push_back({{"name", d.name}, {"info", d.info}, {"default", d.isDefault}});
    const PrintSettings& settings = dialog_->host().printSettings();
    int copies = 1;
    if (auto value = settings.value("copies")) {
        int parsed = 0;
        auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), parsed);
        // The whole text must be a number: "12" gives 12, while "12x" or a number too large for
        // int leaves 1.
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
    // On text that does not start with a number, from_chars leaves nup as it was, so the default
    // of 1 stays.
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
    // The page gets the file names without their folders.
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

// Refuses while a modal window is open or once the dialog has been printed or cancelled.
json DialogSession::changeGeneral(const json& request) {
    if (phase() != Phase::Open) return failure("the dialog is closed");
    if (modalWindow()) return failure("the window \"" + modalWindow()->title() + "\" is open");
    dialog_->host().dialogWindow().endEditingFor();
    // A request that names another printer does nothing else: its other fields are not looked at.
    // Naming the current printer counts as no change and goes on to the fields.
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
    // The panels now belong to another dialog, so their trees are sent whole and not as
    // differences.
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

} // namespace orv
