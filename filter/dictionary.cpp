/*
 * Keeps the job options in a map whose keys are all entered by the constructor, each with an empty
 * value. Later writes replace values but never add keys, so an option outside that set is dropped
 * and reads back as empty. A separate table turns a job storage choice into its number.
 */
#include "dictionary.hpp"

#include "CoverMode.hpp"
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

// value() returns a reference, so the answer for an absent key must outlive the call.
const std::string kEmpty;

struct JobSpoolingChoice {
    std::string_view name;
    int number;
};

// The job spooling number of each "ZRCollate" choice.
constexpr std::array<JobSpoolingChoice, 9> kOptionNames = {{
    {"PrnDef", 0},
    {"On", 1},
    {"None", 2},
    {"QuickCopy", 3},
    {"ProofHold", 4},
    {jobStorage::storedJob, 5},
    {jobStorage::privatePrint, 6},
    {jobStorage::customBox, kCustomBoxSpooling},
    {"Default", 8},
}};

} // namespace

PrintTicketDictionary::PrintTicketDictionary() {
    for (std::string_view k : kRecordedKeys)
        values_.emplace(k, std::string());
    // Read only to know that the publishing panel has decided the covers.
    values_.emplace(key::coverModeState, std::string());
    // emplace leaves an existing entry alone, so a name already entered above is harmless.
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

// Overwrites unconditionally, even with an empty value; keeping the first non-empty one is up to
// the caller.
void PrintTicketDictionary::setValue(std::string_view k, std::string_view v) {
    auto it = values_.find(k);
    if (it != values_.end()) it->second.assign(v);
}

// Names match exactly, case included: "On" gives 1, "on" gives 0. "PrnDef" is also 0, so the
// result cannot tell it from an unknown name.
int jobSpoolingNumber(std::string_view choice) {
    for (const JobSpoolingChoice& row : kOptionNames)
        if (row.name == choice) return row.number;
    return 0;
}

} // namespace orv
