#include "DialogHost.hpp"

#include "JobOptions.hpp"
#include "PPDText.hpp"

namespace orv {

void DialogHost::PPDCloser::operator()(ppd_file_t* ppd) const {
    ppdClose(ppd);
}

DialogHost::DialogHost() {
    window_.setTitle("Print");
}

DialogHost::~DialogHost() = default;

std::optional<std::string> DialogHost::openPPD(const std::string& path) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (!ppd) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        return path + ":" + std::to_string(line) + ": " + ppdErrorString(status);
    }
    ppd_.reset(ppd);
    markPPD();
    return std::nullopt;
}

void DialogHost::markPPD() {
    warnings_.clear();
    if (!ppd_) return;
    ppdMarkDefaults(ppd_.get());
    for (const auto& [name, value] : settings_.dictionary()) {
        ppd_option_t* option = findOptionExactly(ppd_.get(), name);
        if (!option) continue;
        if (ppd_choice_t* choice = findChoiceExactly(option, value))
            ppdMarkOption(ppd_.get(), option->keyword, choice->choice);
        else
            warnings_.push_back(name + "=" + value + " is not a choice of the PPD; left unmarked");
    }
}

bool DialogHost::willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                                      std::string_view choice) {
    ppd_option_t* found = findOptionExactly(ppd_.get(), option);
    ppd_choice_t* chosen = findChoiceExactly(found, choice);
    if (!chosen) return false;
    ppdMarkOption(ppd_.get(), found->keyword, chosen->choice);
    settings_.setValue(found->keyword, std::string_view(chosen->choice));
    return true;
}

std::string DialogHost::jobOptions() {
    return flattenJobOptions(settings_, ppd_.get());
}

} // namespace orv
