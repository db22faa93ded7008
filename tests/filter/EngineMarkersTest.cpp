/*
 * Checks the reading of structuring comments at two levels: readDscComment classifies one line,
 * and MarkerScanner takes a stream in pieces and reports where page, trailer and end-of-file
 * markers begin. Both levels are driven by tables, and the markers found are turned into a short
 * text so that one string comparison covers kind, ordinal and position. A scanner is fed in stream
 * order and then finished before its markers are read. The last test covers lookups by position
 * and the dropping of markers already passed.
 */
#include "PageMarkers.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The defaults stand for a line without a usable number and for a count in bytes, so a row spells
// out only what differs from that.
struct CommentCase {
    const char* name;
    std::string_view line;
    DscComment::Kind kind;
    std::optional<int64_t> number = std::nullopt;
    bool countsLines = false;
};

// The label has to be passed over before the ordinal is read. In NestedParentheses the depth goes
// to 1 and 2, the escaped parenthesis does not count, and the next two bring it back to 1 and 0,
// so 7 is the ordinal. A label that never closes leaves no number, but the line is still a Page
// comment.
const CommentCase kComments[] = {
    {"Page", "%%Page: 2 2", DscComment::Page, 2},
    {"RomanLabel", "%%Page: ii 2", DscComment::Page, 2},
    {"LabelInParenthesesWithBlanks", "%%Page: (Chapter 1) 5", DscComment::Page, 5},
    {"NestedParentheses", "%%Page: (a (b\\)) c) 7", DscComment::Page, 7},
    {"NoBlankAfterColon", "%%Page:3 3", DscComment::Page, 3},
    {"OrdinalOnlyReadToItsDigits", "%%Page: 2 20x", DscComment::Page, 20},
    {"NoOrdinal", "%%Page: 5", DscComment::Page},
    {"LabelNeverEnds", "%%Page: (5 5", DscComment::Page},
    {"Trailer", "%%Trailer", DscComment::Trailer},
    {"TrailerWithBlanks", "%%Trailer \t", DscComment::Trailer},
    {"EndOfFile", "%%EOF", DscComment::EndOfFile},
    {"BeginDocument", "%%BeginDocument: inner.eps", DscComment::BeginDocument},
    {"EndDocument", "%%EndDocument", DscComment::EndDocument},
    {"BeginDataBytes", "%%BeginData: 300 Binary Bytes", DscComment::BeginData, 300},
    {"BeginDataCountOnly", "%%BeginData: 12", DscComment::BeginData, 12},
    {"BeginDataLines", "%%BeginData: 3 ASCII Lines", DscComment::BeginData, 3, true},
    {"BeginDataNoCount", "%%BeginData: many", DscComment::BeginData},
    {"BeginBinary", "%%BeginBinary: 24", DscComment::BeginBinary, 24},
    // Not markers: other letter case, other keywords, more than the keyword.
    {"PageInCapitals", "%%PAGE: 2 2", DscComment::Other},
    {"TrailerInCapitals", "%%TRAILER", DscComment::Other},
    {"TrailerLowerCase", "%%trailer", DscComment::Other},
    {"TrailerHead", "%%Tr", DscComment::Other},
    {"TrailerRunsOn", "%%TrailerAbc", DscComment::Other},
    {"PageTrailer", "%%PageTrailer", DscComment::Other},
    {"EofRunsOn", "%%EOFAb", DscComment::Other},
    {"OnePercent", "%Page: 2 2", DscComment::Other},
    {"BeginDocumentRunsOn", "%%BeginDocumentation", DscComment::Other},
};

TEST(EngineMarkers, ReadsCommentLinesAsTheConventionsWriteThem) {
    for (const auto& c : kComments) {
        SCOPED_TRACE(c.name);
        // The kind and the number are compared separately, since a recognised keyword with an
        // unreadable number must keep its kind and give nullopt.
        DscComment comment = readDscComment(c.line);
        EXPECT_EQ(comment.kind, c.kind);
        EXPECT_EQ(comment.number, c.number);
        EXPECT_EQ(comment.countsLines, c.countsLines);
    }
}

// "p<ordinal>@<offset>", "t@<offset>", "e@<offset>" for each marker found.
std::string found(const std::vector<PageMarker>& markers) {
    std::string text;
    for (const PageMarker& m : markers) {
        if (!text.empty()) text += ' ';
        // A page marker without an ordinal would show as "p-1", which no expected text contains,
        // so it cannot pass for a numbered page.
        text += m.kind == PageMarker::Page      ? "p" + std::to_string(m.ordinal.value_or(-1))
                : m.kind == PageMarker::Trailer ? std::string("t")
                                                : std::string("e");
        text += "@" + std::to_string(m.position);
    }
    return text;
}

std::string scanWhole(const std::string& text) {
    MarkerScanner scanner;
    scanner.feed(text);
    // Until the stream is declared over, a last line without a line end could still grow, as
    // "%%Trailer" could become "%%TrailerAbc". LastLineWithoutLineEnd depends on this call.
    scanner.finish();
    return found(scanner.markers());
}

// The expected markers use the notation of found, with offsets counted from 0 at the start of the
// text.
struct ScanCase {
    const char* name;
    std::string text;
    std::string markers;
};

using namespace std::string_literals;

// The 26 declared bytes are 12 for the page line, 10 for the trailer line, 2 for the CR LF, the
// null byte and 0xff; the newline after them is outside the count. The s suffix keeps the null
// byte, at which a plain literal turned into a string would end.
const std::string kBinary = "%%BeginBinary: 26\n"
                            "%%Page: 2 2\n%%Trailer\n\r\n\0\xff\n"
                            "%%EndBinary\n"s;

// Offsets prove that skipping stops at the right byte. In DeclaredDataInBytes the data starts at
// 12 + 29 = 41, its 23 bytes (12 + 10 + 1) end at 64, and the 10 bytes of "%%EndData" put the real
// page 2 at 74. Embedded documents nest, so the "%%EOF" after the inner end still belongs to the
// outer one. An "%%EndDocument" within declared data closes nothing.
const ScanCase kScans[] = {
    {"RealMarkers", "%%Page: 1 1\nx\n%%Page: 2 2\ny\n%%Trailer\n%%EOF\n", "p1@0 p2@14 t@28 e@38"},
    {"CrAndCrLfLineEnds", "%%Page: 1 1\r%%Page: 2 2\r\n%%Trailer\r\n%%EOF", "p1@0 p2@12 t@25 e@36"},
    {"InsideLines",
     "%%Page: 1 1\nAb%%trA%%TRAILER%%Trailer %%EOF%%Page: 2 2 x%%Page: 3 3\n%%Trailer\n",
     "p1@0 t@68"},
    {"OtherLetterCaseAtLineStart", "%%Page: 1 1\n%%PAGE: 2 2\n%%TRAILER\n%%trailer\n%%Trailer\n",
     "p1@0 t@44"},
    {"LongerKeywords", "%%TrailerAbc\n%%EOFAb\n%%PageTrailer\n%%Trailer\n", "t@35"},
    {"DeclaredDataInBytes",
     "%%Page: 1 1\n%%BeginData: 23 Binary Bytes\n%%Page: 2 2\n%%Trailer\n\n%%EndData\n"
     "%%Page: 2 2\n",
     "p1@0 p2@74"},
    {"DeclaredDataInBytesAfterCrLf", "%%BeginData: 12\r\n%%Page: 2 2\n%%EndData\r\n%%Page: 3 3\n",
     "p3@40"},
    {"DeclaredDataInLines",
     "%%BeginData: 3 ASCII Lines\n%%Page: 2 2\r\n%%Trailer\r%%EOF\n%%EndData\n%%Trailer\n", "t@66"},
    {"DeclaredBinary", kBinary + "%%Trailer\n", "t@" + std::to_string(kBinary.size())},
    {"DataWithoutCountIsNotSkipped", "%%BeginData: many\n%%Page: 2 2\n", "p2@18"},
    {"EmbeddedDocuments",
     "%%BeginDocument: a.eps\n%%Page: 1 1\n%%BeginDocument: b.eps\n%%Trailer\n%%EndDocument\n"
     "%%EOF\n%%EndDocument\n%%Page: 2 2\n%%Trailer\n",
     "p2@102 t@114"},
    {"EndDocumentWithoutBeginIsIgnored", "%%EndDocument\n%%Page: 2 2\n", "p2@14"},
    {"DocumentEndsInsideDeclaredDataOnlyByItsOwnLine",
     "%%BeginDocument\n%%BeginData: 1 Lines\n%%EndDocument\n%%Page: 2 2\n%%EndDocument\n"
     "%%Page: 3 3\n",
     "p3@77"},
    {"LastLineWithoutLineEnd", "%%Page: 1 1\n%%Trailer", "p1@0 t@12"},
    {"LongCommentLineIsNone", "%%Page: 1 " + std::string(300, '1') + "\n%%Trailer\n", "t@311"},
};

// The scanner finds the same markers however the stream is cut into pieces:
// whole, at every single border, and byte by byte.
TEST(EngineMarkers, FindsLineStartMarkersOnlyAtEveryBorder) {
    for (const auto& c : kScans) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanWhole(c.text), c.markers);
        // Borders 0 and size() make one piece empty, which must change nothing. The borders
        // between also cut through keywords, counts and CR LF pairs.
        for (std::size_t border = 0; border <= c.text.size(); ++border) {
            MarkerScanner scanner;
            scanner.feed(std::string_view(c.text).substr(0, border));
            scanner.feed(std::string_view(c.text).substr(border));
            scanner.finish();
            ASSERT_EQ(found(scanner.markers()), c.markers) << "border " << border;
        }
        // With one byte a piece, everything the scanner knows about a line must survive from call
        // to call. The view points at the loop variable, so the scanner has to keep the bytes it
        // needs itself.
        MarkerScanner bytewise;
        for (char ch : c.text)
            bytewise.feed(std::string_view(&ch, 1));
        bytewise.finish();
        EXPECT_EQ(found(bytewise.markers()), c.markers);
    }
}

TEST(EngineMarkers, FindLooksInTheRangeAndForgetsWhatWasPassed) {
    // The first byte fed has position -12, so the 12 bytes of page 1's line put page 2 at 0; page
    // 2's 13 bytes put page 3 at 13, and the trailer follows at 25.
    MarkerScanner scanner(-12);
    scanner.feed("%%Page: 1 1\n%%Page: ii 2\n%%Page: 3 3\n%%Trailer\n");
    scanner.finish();
    EXPECT_EQ(scanner.find(MarkerTarget::page(1), -12, 100), -12);
    // Both ends of the range belong to it: 0 to 0 finds the marker at 0, and page 3 at 13 is found
    // with an upper end of 13 but not of 12.
    EXPECT_EQ(scanner.find(MarkerTarget::page(2), 0, 0), 0);
    EXPECT_EQ(scanner.find(MarkerTarget::page(3), 0, 13), 13);
    EXPECT_EQ(scanner.find(MarkerTarget::page(3), 0, 12), std::nullopt);
    EXPECT_EQ(scanner.find(MarkerTarget::page(3), 14, 100), std::nullopt);
    EXPECT_EQ(scanner.find(MarkerTarget::trailer(), 0, 100), 25);
    // Markers in front of position 1 go, here those at -12 and 0; later ones keep their positions.
    scanner.forget(1);
    EXPECT_EQ(found(scanner.markers()), "p3@13 t@25");
}

} // namespace
