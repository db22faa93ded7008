#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The preference key under which the user's default access code is kept.
inline constexpr std::string_view kDefaultAccessCodeKey = "OrvantaJobSettingsDefaultAccessCode";

// Four decimal digits from the system's random source (getrandom), every
// code from 0000 to 9999 equally likely; none when the source fails.
std::optional<std::string> drawAccessCode();

// True for exactly four decimal digits.
bool isFourDigitCode(std::string_view code);

// The user's own default access code: read from the user's preferences, or
// drawn once and stored there (owner-only) on first use. None when the
// preferences cannot be read or written, so no code is offered that the
// user cannot get again.
std::optional<std::string> userDefaultAccessCode();

} // namespace orv
