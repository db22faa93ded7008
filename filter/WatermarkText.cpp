#include "WatermarkText.hpp"

#include "FilterError.hpp"
#include "LatinText.hpp"
#include "PostScriptText.hpp"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Run after the setup's watermark feature code, when WMFONT is known: a copy
// of that font whose encoding puts the text's glyphs at their Windows-1252
// codes (the lower half as it was) becomes the watermark font. Guarded, so a
// font that cannot be copied leaves the job printing, in the font as it was.
std::string fontReencoding(std::string_view latinBytes) {
    std::vector<unsigned char> codes;
    for (char c : latinBytes)
        if (static_cast<unsigned char>(c) >= 0x80) codes.push_back(static_cast<unsigned char>(c));
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::string glyphs;
    for (unsigned char code : codes)
        if (auto name = latinGlyphNameAt(code))
            glyphs += "dup " + std::to_string(code) + "/" + std::string(*name) + " put ";
    // No begin and end: a font that fails half-way (one without an encoding)
    // must not leave its copy on the dictionary stack.
    return "mark{WMFONT findfont dup length dict exch{1 index/FID ne{2 index 3 1 roll put}"
           "{pop pop}ifelse}forall\n"
           "dup/Encoding get 256 array copy " +
           glyphs +
           "1 index exch/Encoding exch put\n"
           "/OrvWatermarkFont exch definefont pop/WMFONT/OrvWatermarkFont def}stopped "
           "cleartomark\n";
}

} // namespace

void refuseUndrawableWatermarkText(const PrintTicketDictionary& options) {
    const std::string& text = options.value(key::watermarkCustomText);
    if (options.value(key::watermarkState) != "On" || text.empty()) return;
    const LatinText latin = toLatinText(unescapeOptionValue(text));
    if (!latin.validUtf8)
        throw FilterError("the watermark text cannot be drawn: it is not UTF-8 text");
    if (!latin.missing.empty())
        throw FilterError("the watermark text cannot be drawn: the printer's fonts have no "
                          "glyph for " +
                          describeCharacters(latin.missing) +
                          "; a watermark can be drawn in Latin script (the characters of "
                          "ISO 8859-1, ISO 8859-15 and Windows-1252)");
}

WatermarkTextCode watermarkTextCode(std::string_view text) {
    const LatinText latin = toLatinText(text);
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !latin.drawable())
        return {"/WMTEXT (" + postScriptStringBody(text) + ") def\n", ""};
    return {"/WMTEXT (" + postScriptStringBody7Bit(latin.bytes) + ") def\n",
            fontReencoding(latin.bytes)};
}

} // namespace orv
