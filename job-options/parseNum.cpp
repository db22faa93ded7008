/*
 * Turns a typed page list into sorted, distinct page numbers in the caller's array, or into an
 * error code. The text is cut at commas and the pieces are taken in order, as single pages or
 * ranges that draw on one shared allowance. Sorting comes last, so after an error the array and
 * count still hold the pages taken so far, unsorted.
 */
#include "parseNum.hpp"

#include "Utf8Text.hpp"

#include <climits>
#include <vector>

namespace orv {

namespace {

// The decimal value of a digits-only text; saturates, so any number too large
// for the integer type stays above every maximum page and fails the range check.
int pageValue(std::string_view digits) {
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Stopping here keeps the next multiplication within long long, however many digits
        // follow.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::vector<std::string_view> nonEmptyPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        // Without a comma the length is npos and substr takes the whole rest. "3,,5," gives "3"
        // and "5".
        std::string_view piece = text.substr(0, comma);
        if (!piece.empty()) pieces.push_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

} // namespace

int ParsePageNumber(std::optional<std::string_view> text, std::span<int> pages, int& count,
                    bool twoSided, int coverModeValue, int maximumPage, int limit) {
    count = 0;
    if (!text) return kPageListMalformed;
    // Keeps append inside the array when the limit is larger than the span.
    if (limit > static_cast<int>(pages.size())) limit = static_cast<int>(pages.size());
    int allowance = limit;
    const int frontBothSides = coverMode::frontPrinted;
    // All bits of the mask must be set to raise the bound to 3; a partial match keeps 2.
    const int lowerBound = (coverModeValue & frontBothSides) == frontBothSides ? 3 : 2;
    auto append = [&](int page) {
        pages[static_cast<std::size_t>(count++)] = page;
        --allowance;
    };

    for (std::string_view piece : nonEmptyPieces(*text)) {
        if (isValidNumber(piece)) {
            int page = pageValue(piece);
            // Comes before the allowance test, so repeating a held page is accepted even when the
            // list is full.
            if (isExist(pages.data(), count, page)) continue;
            if (page < lowerBound || page > maximumPage) return kPageListOutOfRange;
            if (allowance == 0) return kPageListTooMany;
            append(page);
            continue;
        }
        // Splits at the first dash; in "4-7-9" the end text is "7-9", which fails the digit test.
        std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) return kPageListMalformed;
        std::string_view startText = piece.substr(0, dash);
        std::string_view endText = piece.substr(dash + 1);
        if (!isValidNumber(startText)) return kPageListMalformed;
        int start = pageValue(startText); // empty: 0
        // With a lower bound of 3, a one-sided "2-4" is accepted although a single "2" is not.
        int lowestStart = twoSided ? lowerBound : 2;
        if (start < lowestStart || start >= maximumPage) return kPageListOutOfRange;
        if (!isValidNumber(endText)) return kPageListMalformed;
        int end = pageValue(endText); // empty: 0
        if (end > maximumPage) return kPageListOutOfRange;
        // A missing end reads as 0, so "4-" ends here, while "-7" already failed the start test.
        if (start >= end) return kPageListRangeNotAscending;
        // Only the pages the list does not hold yet count against the limit.
        int newPages = 0;
        for (int page = start; page <= end; ++page)
            if (!isExist(pages.data(), count, page)) ++newPages;
        // Tested before anything is appended, so a range is taken whole or not at all. With a
        // limit of 10 and 3 and 5 held, 8 places are free: "4-12" adds 8 pages and fits, "4-13"
        // needs 9 and fails.
        if (newPages > allowance) return kPageListTooMany;
        for (int page = start; page <= end; ++page)
            if (!isExist(pages.data(), count, page)) append(page);
    }
    insertion_sort(pages.data(), count);
    return kPageListOK;
}

bool isValidNumber(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isExist(const int* list, int count, int value) {
    if (!list) return false;
    for (int i = count - 1; i >= 0; --i)
        if (list[i] == value) return true;
    return false;
}

void insertion_sort(int* list, int count) {
    for (int i = 1; i < count; ++i) {
        int value = list[i];
        int j = i - 1;
        // Shifts larger entries one place right to open the slot for the value; a count of 0 or 1
        // never gets here.
        for (; j >= 0 && list[j] > value; --j)
            list[j + 1] = list[j];
        list[j + 1] = value;
    }
}

bool checkFor(std::string_view text, unsigned flags) {
    // Flags combine by OR, and no flags means no failure. An empty text passes the digit check, so
    // refusing it takes kCheckEmpty as well.
    bool fails = false;
    if (flags & kCheckEmpty) fails |= text.empty();
    if (flags & kCheckLongerThanEight) fails |= utf16Length(text) > 8;
    if (flags & kCheckNonDigit) fails |= !isValidNumber(text);
    return fails;
}

} // namespace orv
