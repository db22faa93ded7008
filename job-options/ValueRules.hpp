#pragma once

#include "JobOptions.hpp"

#include <optional>
#include <string>
#include <string_view>

// The rules a job setting's value must follow, shared by the panel that takes
// the value and the filter that reads it from any source, so that both accept
// exactly the same values.
namespace orv {

inline constexpr std::size_t kAccessCodeLength = 4;
inline constexpr std::size_t kBoxNumberMaxLength = 4;
inline constexpr int kBoxNumberMaxValue = 1000;
inline constexpr std::size_t kBoxPasswordMaxLength = 16; // characters, as the field counts them

// Exactly four decimal digits, leading zeros included.
bool isValidAccessCode(std::string_view code);
// One to four decimal digits naming a box from 1 to 1000.
bool isValidBoxNumber(std::string_view number);
// Valid UTF-8 of at most 16 characters; may be empty.
bool isValidBoxPassword(std::string_view password);
// Not empty; any text of any length.
bool isValidJobName(std::string_view name);
// Not empty, and every character a decimal digit (no length limit).
bool isValidAccountID(std::string_view id);
// Not empty, valid UTF-8.
bool isValidWatermarkText(std::string_view text);

// The page list of inserted sheets in the form the filter reads ("3,5,9,"),
// parsed by the publishing panel's rule for the job's layout; none when the
// list does not parse.
std::optional<std::string> canonicalPageList(std::string_view list, bool twoSided,
                                             int coverModeValue);

// The rule of a setting, for a value that needs no context (the page list is
// checked with canonicalPageList).
bool followsRule(ValueRule rule, std::string_view value);

} // namespace orv
