#pragma once

#include "dictionary.hpp"

#include <string>
#include <string_view>

namespace orv {

// The free watermark text ("OxWatermarkCustomText") as the printer draws it.
// The fonts' standard encoding has no accented letters: text beyond ASCII is
// written in Windows-1252 and the watermark font is re-encoded for it, so
// Latin-script text prints as typed. Text the fonts cannot draw is refused.

// Raises FilterError, naming what cannot be drawn, when the watermark is on
// and its free text is not UTF-8 or has characters the fonts have no glyph for.
void refuseUndrawableWatermarkText(const PrintTicketDictionary& options);

struct WatermarkTextCode {
    std::string definition; // the "/WMTEXT (...) def" line
    std::string reencoding; // what re-encodes the watermark font, "" when none is needed
};
// The code for the text (option escapes removed). ASCII text needs no new
// encoding and comes out as before; text that cannot be drawn (only with the
// watermark off) is written as it came.
WatermarkTextCode watermarkTextCode(std::string_view text);

} // namespace orv
