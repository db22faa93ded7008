/*
 * Rewrites executed page-device calls in one pass, copying the text between matches unchanged; a
 * match counts only as a whole name without a leading slash.
 */
#include "PageDevice.hpp"

namespace orv {

namespace {

constexpr std::string_view kName = "setpagedevice";

// A byte that can continue a PostScript name: neither white space nor a delimiter.
bool continuesName(char c) {
    // The explicit length of 16 keeps the NUL and the delimiters after it in the set.
    return std::string_view(" \t\r\n\f\0()<>[]{}/%", 16).find(c) == std::string_view::npos;
}

} // namespace

std::string withSystemSetPageDevice(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(kName); at != std::string_view::npos;
         at = text.find(kName, at + kName.size())) {
        const std::size_t end = at + kName.size();
        const bool starts = at == 0 || !continuesName(text[at - 1]);
        const bool literal = at > 0 && text[at - 1] == '/';
        const bool ends = end == text.size() || !continuesName(text[end]);
        // A skipped match leaves `from` alone, so its bytes go out with the next copied piece.
        if (!starts || literal || !ends) continue;
        out.append(text.substr(from, at - from));
        out.append(kSystemSetPageDevice);
        from = end;
    }
    out.append(text.substr(from));
    return out;
}

} // namespace orv
