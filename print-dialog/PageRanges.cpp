/*
 * Checks a page range list from front to back, taking numbers, dashes and commas off a view and
 * refusing at the first misfit.
 */
#include "PageRanges.hpp"

#include <charconv>

namespace orv {

namespace {

constexpr std::size_t kMaxLength = 200;
constexpr long kMaxPage = 999999;

// A page number at the front of `text`, consumed; 0 when there is none.
long takePage(std::string_view& text) {
    long page = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
    // from_chars takes no leading space or plus sign, and the lower bound refuses "-5" and "0".
    if (ec != std::errc() || end == text.data() || page < 1 || page > kMaxPage) return 0;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return page;
}

} // namespace

bool isValidPageRanges(std::string_view ranges) {
    if (ranges.empty() || ranges.size() > kMaxLength) return false;
    while (true) {
        long first = takePage(ranges);
        if (first == 0) return false;
        if (!ranges.empty() && ranges.front() == '-') {
            ranges.remove_prefix(1);
            // A dash before a comma or the end leaves the range open, as in "8-".
            if (!ranges.empty() && ranges.front() != ',') {
                long last = takePage(ranges);
                if (last == 0 || last < first) return false;
            }
        }
        if (ranges.empty()) return true;
        if (ranges.front() != ',') return false;
        // The loop now needs another number, so "1-3," is refused.
        ranges.remove_prefix(1);
    }
}

} // namespace orv
