#include "dictionary.hpp"

#include "JobOptions.hpp"

#include <array>

namespace orv {

namespace {

// In the order the dictionary is built.
constexpr std::array kRecordedKeys = {
    key::watermarkState,
    key::watermarkCustomText,
    key::coverModeValue,
    key::coverModeButtonState,
    key::transparencyInterleaving,
    key::pageInsertState,
    key::pageInsertValue,
    key::pageInsertNums,
    key::managementCode,
    key::jobNameLength,
    key::jobName,
    key::accessCode,
    key::boxNumber,
    key::boxNumberLength,
    key::boxPassword,
    key::boxPasswordLength,
    key::zrCollate,
    key::jobOwner,
    key::duplexing,
    key::numberUp,
    key::layoutRows,
    key::layoutColumns,
    key::inputSlot,
    key::unspecified,
    key::orientation,
    key::pageBorder,
    key::sides,
    key::duplex,
};

const std::string kEmpty;

} // namespace

PrintTicketDictionary* printTicketVariables = nullptr;
std::map<std::string, int, std::less<>>* optionNames = nullptr;

PrintTicketDictionary::PrintTicketDictionary() {
    for (std::string_view k : kRecordedKeys)
        values_.emplace(k, std::string());
    // Read only to know that the publishing panel has decided the covers.
    values_.emplace(key::coverModeState, std::string());
    for (std::string_view k : sourceOptionNames())
        values_.emplace(k, std::string());
}

bool PrintTicketDictionary::hasKey(std::string_view k) const {
    return values_.find(k) != values_.end();
}

const std::string& PrintTicketDictionary::value(std::string_view k) const {
    auto it = values_.find(k);
    return it == values_.end() ? kEmpty : it->second;
}

void PrintTicketDictionary::setValue(std::string_view k, std::string_view v) {
    auto it = values_.find(k);
    if (it != values_.end()) it->second.assign(v);
}

void BuildAllDictionaries() {
    DestroyAllDictionaries();
    printTicketVariables = new PrintTicketDictionary();
    optionNames = new std::map<std::string, int, std::less<>>{
        {"PrnDef", 0},       {"On", 1},        {"None", 2},
        {"QuickCopy", 3},    {"ProofHold", 4}, {"JobStorage", 5},
        {"PrivatePrint", 6}, {"CustomBox", 7}, {"Default", 8},
    };
}

void DestroyAllDictionaries() {
    delete printTicketVariables;
    printTicketVariables = nullptr;
    delete optionNames;
    optionNames = nullptr;
}

int jobSpoolingNumber(std::string_view choice) {
    if (!optionNames) return 0;
    auto it = optionNames->find(choice);
    return it == optionNames->end() ? 0 : it->second;
}

} // namespace orv
