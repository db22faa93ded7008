#pragma once

#include "JobOptionKeys.hpp"

#include <array>
#include <span>
#include <string_view>

// The one table of the job settings that reach the filter by more than one
// road. The filter reads it to take a setting from whichever source a
// dialog used; the panels, the print dialog and the PPD check take their
// names and rules from it.
namespace orv {

// How a free value is checked: one rule per setting, the same in the panel
// that takes it and in the filter (ValueRules.hpp).
enum class ValueRule {
    accessCode,    // exactly four digits
    boxNumber,     // a box from 1 to 1000, up to four digits
    boxPassword,   // up to 16 characters
    jobName,       // not empty
    accountID,     // not empty, digits only
    pageList,      // the publishing panel's page list ("3,5,9", "4-7")
    watermarkText, // not empty
};

// A setting with a free value (a code, a number, a name, a text).
struct FreeValueSetting {
    std::string_view name;         // as a person reads it, in messages
    std::string_view key;          // as the panels write it
    std::string_view ppdOption;    // the PPD's single-parameter custom option
    std::string_view ppdParameter; // its custom parameter
    // IPP attributes that may carry it, first one first; empty entries unused.
    std::array<std::string_view, 2> ippAttributes;
    ValueRule rule;
    bool secret; // never shown, logged or put in a message
};

inline constexpr std::array kFreeValueSettings = {
    FreeValueSetting{"access code",
                     key::accessCode,
                     ppdOption::accessCode,
                     "Code",
                     {ippAttribute::jobPassword, {}},
                     ValueRule::accessCode,
                     true},
    FreeValueSetting{"custom box number",
                     key::boxNumber,
                     ppdOption::boxNumber,
                     "Number",
                     {},
                     ValueRule::boxNumber,
                     false},
    FreeValueSetting{"custom box password",
                     key::boxPassword,
                     ppdOption::boxPassword,
                     "Password",
                     {},
                     ValueRule::boxPassword,
                     true},
    FreeValueSetting{
        "job name", key::jobName, ppdOption::jobName, "Name", {}, ValueRule::jobName, false},
    FreeValueSetting{"account ID",
                     key::managementCode,
                     ppdOption::accountID,
                     "ID",
                     {ippAttribute::jobAccountID, ippAttribute::jobBilling},
                     ValueRule::accountID,
                     false},
    FreeValueSetting{"inserted sheet pages",
                     key::pageInsertNums,
                     ppdOption::insertPages,
                     "Pages",
                     {},
                     ValueRule::pageList,
                     false},
    FreeValueSetting{"watermark text",
                     key::watermarkCustomText,
                     ppdOption::watermarkText,
                     "Text",
                     {},
                     ValueRule::watermarkText,
                     false},
};

// One key=value pair that a PPD choice stands for.
struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// A PPD choice that switches a feature and picks its mode. `settings` are the
// panel keys it stands for; an empty key ends the list (an "Off" choice has
// none).
struct SwitchingChoice {
    std::string_view ppdOption;
    std::string_view choice;
    std::array<KeyValue, 4> settings;
};

// Which panel key, when a panel wrote it (any value, "Off" included), means
// that the panel has decided the feature and the PPD option is not read.
struct SwitchingOption {
    std::string_view ppdOption;
    std::string_view decidingKey;
    std::string_view name; // as a person reads it, in messages
    bool boolean;          // a PPD Boolean: "True"/"False", `Opt` and `noOpt`
};

inline constexpr std::array kSwitchingOptions = {
    SwitchingOption{ppdOption::watermark, key::watermarkState, "watermark", true},
    SwitchingOption{ppdOption::coverSheets, key::coverModeState, "cover sheets", false},
    SwitchingOption{ppdOption::insertSheets, key::pageInsertState, "inserted sheets", false},
    SwitchingOption{ppdOption::interleave, key::transparencyInterleaving,
                    "transparency interleaving", false},
};

// Choices that the printer application picks from the standard IPP cover
// and insert-sheet attributes.
namespace coverChoice {
inline constexpr std::string_view frontBlank = "FrontBlank";
inline constexpr std::string_view frontBackBlank = "FrontBackBlank";
inline constexpr std::string_view frontOutside = "FrontOutside";
inline constexpr std::string_view frontBothSides = "FrontBothSides";
inline constexpr std::string_view frontOutsideBackBlank = "FrontOutsideBackBlank";
inline constexpr std::string_view frontBackOutside = "FrontBackOutside";
inline constexpr std::string_view frontBackBothSides = "FrontBackBothSides";
} // namespace coverChoice
namespace insertChoice {
inline constexpr std::string_view blank = "Blank";
} // namespace insertChoice

namespace detail {
// The cover choices say "OxUnspecified=1" as the publishing panel does for a
// PPD whose first cover media is the printer's default, as the shipped one's is.
inline constexpr KeyValue kCoverOn{key::coverModeState, optionValue::on};
inline constexpr KeyValue kUnspecified{key::unspecified, "1"};
inline constexpr KeyValue kInsertOn{key::pageInsertState, optionValue::on};
} // namespace detail

inline constexpr std::array kSwitchingChoices = {
    SwitchingChoice{ppdOption::watermark, "False", {}},
    SwitchingChoice{ppdOption::watermark, "True", {{{key::watermarkState, optionValue::on}}}},

    SwitchingChoice{ppdOption::coverSheets, "None", {}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontBlank,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "16"},
                      {key::coverModeButtonState, "1"},
                      detail::kUnspecified}}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontBackBlank,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "32"},
                      {key::coverModeButtonState, "2"},
                      detail::kUnspecified}}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontOutside,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "1"},
                      {key::coverModeButtonState, "1"},
                      detail::kUnspecified}}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontBothSides,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "3"},
                      {key::coverModeButtonState, "1"},
                      detail::kUnspecified}}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontOutsideBackBlank,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "1"},
                      {key::coverModeButtonState, "2"},
                      detail::kUnspecified}}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontBackOutside,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "5"},
                      {key::coverModeButtonState, "2"},
                      detail::kUnspecified}}},
    SwitchingChoice{ppdOption::coverSheets,
                    coverChoice::frontBackBothSides,
                    {{detail::kCoverOn,
                      {key::coverModeValue, "15"},
                      {key::coverModeButtonState, "2"},
                      detail::kUnspecified}}},

    SwitchingChoice{ppdOption::insertSheets, "None", {}},
    SwitchingChoice{ppdOption::insertSheets,
                    insertChoice::blank,
                    {{detail::kInsertOn, {key::pageInsertValue, "0"}, detail::kUnspecified}}},
    SwitchingChoice{ppdOption::insertSheets,
                    "PrintFront",
                    {{detail::kInsertOn, {key::pageInsertValue, "1"}, detail::kUnspecified}}},
    SwitchingChoice{ppdOption::insertSheets,
                    "PrintBack",
                    {{detail::kInsertOn, {key::pageInsertValue, "2"}, detail::kUnspecified}}},
    SwitchingChoice{ppdOption::insertSheets,
                    "PrintBothSides",
                    {{detail::kInsertOn, {key::pageInsertValue, "3"}, detail::kUnspecified}}},

    SwitchingChoice{ppdOption::interleave, "None", {}},
    SwitchingChoice{ppdOption::interleave, "Blank", {{{key::transparencyInterleaving, "1"}}}},
    SwitchingChoice{ppdOption::interleave, "Copy", {{{key::transparencyInterleaving, "2"}}}},
};

// The job storage functions ("ZRCollate" choices) with a rule of their own.
namespace jobStorage {
inline constexpr std::string_view privatePrint = "PrivatePrint"; // needs an access code
inline constexpr std::string_view storedJob = "JobStorage";      // takes one when given
inline constexpr std::string_view customBox = "CustomBox";       // held under the box password
} // namespace jobStorage

// The row of a free-value setting by its panel key; nullptr for another key.
const FreeValueSetting* freeValueSettingForKey(std::string_view key);
// The row of a switching option by its PPD option; nullptr for another.
const SwitchingOption* switchingOptionNamed(std::string_view ppdOption);
// The settings of a choice of a switching option; nullptr for a choice the
// table does not know.
const SwitchingChoice* switchingChoice(std::string_view ppdOption, std::string_view choice);

// Every option name a job's option list may carry for these settings: the
// PPD options and the IPP attributes (job-password-encryption included), each once.
std::span<const std::string_view> sourceOptionNames();

} // namespace orv
