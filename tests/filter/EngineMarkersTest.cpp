/*
 * Checks the page marker search on short strings, without a reader or a file: the comparison of
 * one candidate, the search that ignores letter case, and locateMarker, which works on a chunk
 * followed by look-ahead bytes.
 */
#include "PageMarkers.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct MatchCase {
    const char* name;
    std::string_view candidate;
    int64_t wanted;
    bool expected;
};

// The candidate is the text behind "%%Page: ". Its second token is compared as a whole number, so
// "2 20" is not page 2 and a label alone never matches.
const MatchCase kMatchPage[] = {
    {"RomanLabel", "ii 2\n%%Page", 2, true},
    {"CrLf", "2 2\r\n%%Page", 2, true},
    {"LongerOrdinal", "2 20\n%%Page", 2, false},
    {"ParenLabel", "(3) 3\n%%Pag", 3, true},
    {"OtherOrdinal", "3 3\n%%Page:", 4, false},
    {"Empty", "", 1, false},
    {"OnlyOneToken", "5\n", 5, false},
    {"ShortAtEndOfJob", "7 7", 7, true},
    {"OnlyFirstElevenBytes", "longlabel 12", 1, true}, // "longlabel 1" is all that counts
};

TEST(EngineMarkers, MatchPage) {
    for (const auto& c : kMatchPage) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchPage(c.candidate, c.wanted), c.expected);
    }
}

TEST(EngineMarkers, FindIgnoresLetterCaseOnly) {
    EXPECT_EQ(findIgnoringCase("x\n%%PAGE: 2 2\n", "%%Page: 2 2"), 2u);
    EXPECT_EQ(findIgnoringCase("%%trailer", "%%Tr"), 0u);
    EXPECT_EQ(findIgnoringCase("\xff%%Page: 2 2", "%%page: 2 2"), 1u);
    EXPECT_EQ(findIgnoringCase("%%Page: 2 2", "%%Page: 2 2", 1), std::string_view::npos);
    EXPECT_EQ(findIgnoringCase("%%Pag", "%%Page"), std::string_view::npos);
}

struct LocateCase {
    const char* name;
    std::string_view text;
    std::size_t chunkLength;
    int64_t ordinal;
    std::optional<std::size_t> expected;
};

// A marker may begin at offset chunkLength at the latest: with length 5 the one at offset 5 is
// found, while the one at offset 6 is left for the next pass.
const LocateCase kLocate[] = {
    {"Exact", "ab\n%%Page: 3 3\n", 15, 3, 3},
    {"OrdinalScan", "ab\n%%Page: iii 3\n", 17, 3, 3},
    {"SecondCandidate", "%%Page: (2) 2\n%%Page: (3) 3\n", 28, 3, 14},
    {"BeginsInLookAheadLeftForNextPass", "abcdef%%Page: 3 3\n", 5, 3, std::nullopt},
    {"BeginsAtFirstByteOfNextChunk", "abcde%%Page: 3 3\n", 5, 3, 5},
    {"NotThere", "%%Page: 4 4\n", 12, 3, std::nullopt},
};

TEST(EngineMarkers, Locate) {
    for (const auto& c : kLocate) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(locateMarker({c.text, c.chunkLength}, {pageMarker(c.ordinal), c.ordinal}),
                  c.expected);
    }
}

} // namespace
