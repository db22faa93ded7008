#pragma once

#include "CoverMode.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace orv {

// The page list of the page insert feature: the pages in front of which a
// sheet of the insert media goes. ParsePageNumber turns the typed list into at
// most `limit` distinct pages, sorted, or answers one of the error codes.
inline constexpr int kPageListOK = 0;
inline constexpr int kPageListMalformed = -1;
inline constexpr int kPageListOutOfRange = -2;
inline constexpr int kPageListTooMany = -3;
inline constexpr int kPageListRangeNotAscending = -4;

// What the panel always passes.
inline constexpr int kPageInsertMaximumPage = 511;
inline constexpr int kPageInsertPageLimit = 10;

// Parses `text` ("3,5,9", "4-7", "2,10-12", empty pieces ignored) into
// `pages` (room for `limit` entries) and `count`. Single pages run from 2 (3
// when the front cover is printed on both sides) to `maximumPage`; a range
// starts at 2 one-sided (at that lower bound two-sided), below `maximumPage`,
// and ends after its start, at most at `maximumPage`. Pages already in the
// list cost nothing, in ranges as well as alone. The first failing piece
// decides the code; on any non-zero code the list is not to be used. Of the
// cover-mode value only the front cover's two sides count: printed on both,
// they take pages 1 and 2.
int ParsePageNumber(std::optional<std::string_view> text, std::span<int> pages, int& count,
                    bool twoSided, int coverModeValue, int maximumPage, int limit);

// Every character is '0' to '9'; true for an empty text.
bool isValidNumber(std::string_view text);
// `value` is among the first `count` entries of `list`; false without a list.
bool isExist(const int* list, int count, int value);
// Sorts the first `count` entries ascending, in place.
void insertion_sort(int* list, int count);

// String checks: true when the string fails any of the requested ones.
inline constexpr unsigned kCheckEmpty = 1;
inline constexpr unsigned kCheckLongerThanEight = 2;
inline constexpr unsigned kCheckNonDigit = 4;
bool checkFor(std::string_view text, unsigned flags);

} // namespace orv
