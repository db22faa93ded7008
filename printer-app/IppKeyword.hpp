#pragma once

#include <string>
#include <string_view>

namespace orv {

// The IPP keyword for a PPD keyword: words and numbers split by hyphens, in
// lower case ("FrontBackBlank" -> "front-back-blank", "Tray1" -> "tray-1",
// "45" -> "45"). The printer application names every PPD choice and tray by
// it, so that no choice is spelled a second time.
std::string ippKeywordFor(std::string_view ppdKeyword);

} // namespace orv
