/*
 * These constants join the printer's job storage choices, the print settings and the panel's menu
 * and texts. A function keyword plays several parts at once: it is looked up as a choice of the
 * PPD option, offered to the host as that option's value, and passed to localizedString for its
 * menu title. Changing the text of one therefore affects the lookup, the saved value and the
 * translation together. The setting keys are used in pairs by restore and save in JobSettingsPDE.
 */
#pragma once

#include "JobOptions.hpp"
#include "ValueRules.hpp"

#include <array>
#include <string_view>

namespace orv {

// The job storage functions: the "ZRCollate" choice keywords the panel knows,
// in the order of its feature menu.
inline constexpr std::string_view kPrnDef = "PrnDef";
inline constexpr std::string_view kOn = "On";
inline constexpr std::string_view kNone = "None";
inline constexpr std::string_view kTemp0 = "Temp0";
inline constexpr std::string_view kTemp = "Temp";
inline constexpr std::string_view kPerm = "Perm";
inline constexpr std::string_view kVMBAdmin = "VMBAdmin";
inline constexpr std::string_view kVMBUser01 = "VMBUser01";
inline constexpr std::string_view kVMBUser02 = "VMBUser02";
inline constexpr std::string_view kVMBUser03 = "VMBUser03";
inline constexpr std::string_view kVMBUser04 = "VMBUser04";
inline constexpr std::string_view kVMBUser05 = "VMBUser05";
inline constexpr std::string_view kVMBUser06 = "VMBUser06";
inline constexpr std::string_view kVMBUser07 = "VMBUser07";
inline constexpr std::string_view kVMBUser08 = "VMBUser08";
inline constexpr std::string_view kVMBUser09 = "VMBUser09";
inline constexpr std::string_view kVMBUser10 = "VMBUser10";
inline constexpr std::string_view kQuickCopy = "QuickCopy";
inline constexpr std::string_view kProofHold = "ProofHold";
// These three take their text from the shared constants instead of a literal, so the panel
// compares and saves the same words as other users of those constants.
inline constexpr std::string_view kJobStorage = jobStorage::storedJob;
inline constexpr std::string_view kPrivatePrint = jobStorage::privatePrint;
inline constexpr std::string_view kCustomBox = jobStorage::customBox;

// populateChoices walks this array from front to back. The size must follow the list: a 23rd entry
// would not compile, while a removed one would leave an empty keyword at the end.
inline constexpr std::array<std::string_view, 22> kFeatureMenuOrder = {
    kPrnDef,    kOn,         kNone,         kTemp0,     kTemp,      kPerm,
    kVMBAdmin,  kVMBUser01,  kVMBUser02,    kVMBUser03, kVMBUser04, kVMBUser05,
    kVMBUser06, kVMBUser07,  kVMBUser08,    kVMBUser09, kVMBUser10, kQuickCopy,
    kProofHold, kJobStorage, kPrivatePrint, kCustomBox};

// Values of the two flag keys.
inline constexpr std::string_view kFlagOn = "On";
// Restore compares with "On" only, so a missing key or other text counts as off, just as this
// value does.
inline constexpr std::string_view kFlagOff = "Off";

// Print-setting keys. The ones without the "Ox" prefix are read by the filter.
inline constexpr std::string_view kJobSettingsEnabled = "OxJobSettingsEnabled";
// This is the one key saved through the host's PPD option callback; the others are written
// straight into the print settings.
inline constexpr std::string_view kZRCollate = key::zrCollate;
inline constexpr std::string_view kAccessCodeValue = key::accessCode;
inline constexpr std::string_view kCustomJobNameValue = key::jobName;
inline constexpr std::string_view kCustomBoxNumberValue = key::boxNumber;
inline constexpr std::string_view kCustomBoxPasswordValue = key::boxPassword;
inline constexpr std::string_view kCustomBoxPromptFlag = "OxCustomBoxPromptFlag";

// String-table keys.
inline constexpr std::string_view kSetting = "Setting";
// Same text as kNone, but used as the summary's status while job storage is off.
inline constexpr std::string_view kNoneText = "None";
inline constexpr std::string_view kAccessCodeAlertTitle = "AccessCodeAlertTitle";
inline constexpr std::string_view kAccessCodeAlertMessage = "AccessCodeAlertMessage";
inline constexpr std::string_view kCustomJobNameAlertTitle = "CustomJobNameAlertTitle";
inline constexpr std::string_view kCustomJobNameAlertMessage = "CustomJobNameAlertMessage";
inline constexpr std::string_view kCustomBoxNumberAlertTitle = "CustomBoxNumberAlertTitle";
inline constexpr std::string_view kCustomBoxNumberAlertMessage = "CustomBoxNumberAlertMessage";
inline constexpr std::string_view kAlertButton = "OK";

// Field limits: kAccessCodeLength, kBoxNumberMaxLength, kBoxNumberMaxValue and
// kBoxPasswordMaxLength come with the shared value rules (ValueRules.hpp).

} // namespace orv
