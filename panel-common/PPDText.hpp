#pragma once

#include "Utf8Text.hpp"

#include <cups/ppd.h>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Texts taken from a PPD (choice texts for menus, choice keywords written
// back) are UTF-8 when the PPD's language encoding starts with "UTF-8", else
// ASCII. A text that does not decode answers none and is left out of menus.
// (isValidUtf8 is the shared strict check of Utf8Text.hpp.)
std::optional<std::string> decodePPDText(const ppd_file_t* ppd, const char* text);

// libcups looks keywords up without regard to case; the panels compare them
// exactly. These answer only an option or choice with exactly that keyword.
ppd_option_t* findOptionExactly(ppd_file_t* ppd, std::string_view keyword);
ppd_choice_t* findChoiceExactly(ppd_option_t* option, std::string_view keyword);

} // namespace orv
