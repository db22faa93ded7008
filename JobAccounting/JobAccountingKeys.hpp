#pragma once

#include "JobOptionKeys.hpp"

#include <cstdint>
#include <string_view>

// The job accounting panel's names. The management code key, the accounting
// option and its account choice come from the shared option table; the rest
// are the panel's own.
namespace orv {

// PPD keywords of the job accounting option (two spellings) and of its choice
// that switches account management on (two forms).
inline constexpr std::string_view kOxManagment = ppdOption::accounting;
inline constexpr std::string_view kOXManagement = "OXManagement";
inline constexpr std::string_view kNonDefault1 = ppdChoice::accountID;
inline constexpr std::string_view kNonDefault2 = "MG0000";
inline constexpr std::string_view kDefault = optionValue::byDefault;
// Print-setting keys, layout names and the preference key of the account list.
inline constexpr std::string_view kManagementCodeValue = key::managementCode;
inline constexpr std::string_view kJobAccounting = "OxJobAccountingState";
inline constexpr std::string_view kJobAccountingNibName = "JobAccounting";
inline constexpr std::string_view kChooseWindowNibName = "ChooseWindow";
inline constexpr std::string_view kIDListWindowNibName = "IDListWindow";
inline constexpr std::string_view kEditIDWindowNibName = "EditIDWindow";
// The account ID field: digits only, at most 8 of them while typing.
inline constexpr std::uint64_t kAccountIDMaxLength = 8;

} // namespace orv
