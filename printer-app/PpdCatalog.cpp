/*
 * Reads a PPD through libcups into plain option and choice rows, and produces the PostScript
 * feature code for a job's choices. open fills the rows once and they do not change afterwards, so
 * lookups need no lock. setupCode goes back to the libcups object, whose marks are shared state,
 * and therefore works under a mutex.
 */
#include "PpdCatalog.hpp"

#include "JobOptionKeys.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cups/ppd.h>

namespace orv {

namespace {

// PPD texts in the PPD's own encoding; the shipped one is ISO Latin 1.
std::string toUtf8(const char* text, bool latin1) {
    // A Latin 1 byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 and 0xA9. Text in
    // another encoding is passed through unchanged.
    std::string out;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!latin1 || c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Marking the defaults first clears what an earlier caller marked. The first of the two tray
// choices is taken as installed, the second as not installed.
void markInstallation(ppd_file_t* ppd, bool lowerTraysInstalled) {
    ppdMarkDefaults(ppd);
    ppd_option_t* trays = ppdFindOption(ppd, std::string(ppdOption::lowerTrays).c_str());
    if (trays && trays->num_choices == 2)
        ppdMarkOption(ppd, trays->keyword,
                      lowerTraysInstalled ? trays->choices[0].choice : trays->choices[1].choice);
}

} // namespace

const PpdChoice* PpdOption::choice(std::string_view wanted) const {
    auto it = std::ranges::find(choices, wanted, &PpdChoice::name);
    return it == choices.end() ? nullptr : &*it;
}

// The catalog owns the libcups object from the moment ppd_ is set, and its destructor closes it.
std::unique_ptr<PpdCatalog> PpdCatalog::open(const std::string& path, bool lowerTraysInstalled) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (!ppd) return nullptr;
    std::unique_ptr<PpdCatalog> catalog(new PpdCatalog);
    catalog->ppd_ = ppd;
    catalog->lowerTraysInstalled_ = lowerTraysInstalled;
    const bool latin1 = ppd->lang_encoding && std::strcmp(ppd->lang_encoding, "ISOLatin1") == 0;
    catalog->modelName_ = ppd->modelname ? toUtf8(ppd->modelname, latin1) : "";
    if (ppd_attr_t* id = ppdFindAttr(ppd, "1284DeviceID", nullptr); id && id->value)
        catalog->deviceId_ = id->value;
    catalog->colorDevice_ = ppd->color_device != 0;
    catalog->pagesPerMinute_ = ppd->throughput;
    // Has to come before the loop: ppdInstallableConflict judges a choice against the installable
    // options marked at that time.
    markInstallation(ppd, lowerTraysInstalled);
    for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd)) {
        PpdOption row{option->keyword,
                      toUtf8(option->text, latin1),
                      option->defchoice,
                      option->ui == PPD_UI_BOOLEAN,
                      {}};
        for (int i = 0; i < option->num_choices; ++i) {
            const ppd_choice_t& choice = option->choices[i];
            // "Custom" stands for the free value of a custom option.
            if (std::strcmp(choice.choice, "Custom") == 0) continue;
            if (ppdInstallableConflict(ppd, option->keyword, choice.choice)) continue;
            row.choices.push_back({choice.choice, toUtf8(choice.text, latin1)});
        }
        catalog->options_.push_back(std::move(row));
    }
    return catalog;
}

PpdCatalog::~PpdCatalog() {
    ppdClose(ppd_);
}

// The pointer leads into options_ and is valid as long as the catalog.
const PpdOption* PpdCatalog::option(std::string_view name) const {
    auto it = std::ranges::find(options_, name, &PpdOption::name);
    return it == options_.end() ? nullptr : &*it;
}

std::string PpdCatalog::setupCode(const PpdChoices& choices) const {
    std::lock_guard lock(marking_);
    // Starts again from the defaults, so no choice of the previous job remains marked.
    markInstallation(ppd_, lowerTraysInstalled_);
    for (const auto& [option, choice] : choices) {
        const PpdOption* row = this->option(option);
        // Checks against the filtered rows, so unknown choices and those in conflict with the
        // installation leave the default in place.
        if (row && row->choice(choice)) ppdMarkOption(ppd_, option.c_str(), choice.c_str());
    }
    std::string code;
    for (ppd_section_t section : {PPD_ORDER_DOCUMENT, PPD_ORDER_ANY}) {
        // libcups allocates the text and the caller frees it; null means that the section has no
        // code.
        if (char* text = ppdEmitString(ppd_, section, 0.0)) {
            code += text;
            std::free(text);
        }
    }
    return code;
}

std::string shippedPpdPath() {
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("ORVANTA_PRINTER_APP_PPD"); path && *path) return path;
    return ORV_SHIPPED_PPD;
}

} // namespace orv
