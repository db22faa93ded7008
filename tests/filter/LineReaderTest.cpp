/*
 * Checks how FileParser cuts a byte stream into lines and how the helpers hasPrefix and
 * firstDecimalNumber read such a line. nextLine returns a line with its terminator and one added
 * NUL byte, or null at the end. MemoryBytes feeds the parser from a string, with lengths chosen
 * around the 4096-byte block and the limit for a single line.
 */
#include "FileParser.hpp"
#include "LineOps.hpp"
#include "MemoryBytes.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Copies the lines out one at a time, then checks that the end is stable: there is no current
// line, and another nextLine still gives null.
std::vector<std::string> readLines(const std::string& bytes) {
    FileParser parser(std::make_shared<MemoryBytes>("in", bytes));
    std::vector<std::string> lines;
    while (const Line* line = parser.nextLine())
        lines.push_back(*line);
    EXPECT_EQ(parser.currentLine(), nullptr);
    EXPECT_EQ(parser.nextLine(), nullptr);
    return lines;
}

using namespace std::string_literals;

// A CR LF pair is one terminator unless a block border divides it: after 4095 letters the CR is
// byte 4096 and ends the line, and the LF becomes a line of its own. Input that ends in a
// terminator gives one more line holding just the NUL; empty input gives none. The s suffix keeps
// the NUL bytes in the literals.
TEST(FileParser, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\rc\nd", {"a\r\n\0"s, "b\r\0"s, "c\n\0"s, "d\0"s}},
        {"x\n", {"x\n\0"s, "\0"s}},
        {"", {}},
        {std::string(4095, 'a') + "\r\nz", {std::string(4095, 'a') + "\r\0"s, "\n\0"s, "z\0"s}},
        {std::string(4094, 'a') + "\r\nz", {std::string(4094, 'a') + "\r\n\0"s, "z\0"s}},
        {std::string(4096, 'a') + "\n", {std::string(4096, 'a') + "\n\0"s, "\0"s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readLines(c.input), c.lines) << c.input.size();
}

// The 12305 bytes span four blocks and still get a single NUL, at the very end.
TEST(FileParser, LongLineWithoutTerminatorIsOneLine) {
    std::string input(3 * 4096 + 17, 'q');
    auto lines = readLines(input);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], input + "\0"s);
}

// A line past the limit: its head is the line, and its rest (through its
// terminator) goes to the sink when the head was kept, nowhere otherwise.
TEST(FileParser, ALineLongerThanTheLimitIsCutAndItsRestFollowsTheHead) {
    constexpr std::size_t kLimit = FileParser::kLinePieceLimit;
    struct Case {
        const char* name;
        std::string line; // the long line, terminator included
        bool keep;
        std::string next = "next\n"; // the line after it, if any
    } cases[] = {
        {"KeptLf", std::string(kLimit, 'a') + std::string(3 * 4096 + 5, 'b') + "\n", true},
        {"KeptCrLf", std::string(kLimit, 'a') + "b\r\n", true},
        {"DroppedLf", std::string(kLimit, 'a') + std::string(9000, 'b') + "\n", false},
        {"KeptAtTheEnd", std::string(kLimit, 'a') + "bc", true, ""},
        {"OneByteOverWithCr", std::string(kLimit, 'a') + "z\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileParser parser(std::make_shared<MemoryBytes>("in", "first\n" + c.line + c.next));
        std::string rest;
        parser.setRestOfLineSink([&](std::string_view piece) { rest.append(piece); });
        ASSERT_NE(parser.nextLine(), nullptr);
        EXPECT_FALSE(parser.lineIsCut());
        const Line* head = parser.nextLine();
        ASSERT_NE(head, nullptr);
        EXPECT_TRUE(parser.lineIsCut());
        EXPECT_EQ(*head, c.line.substr(0, kLimit) + "\0"s);
        // Has to be called while the cut line is current, before the nextLine that moves past it.
        // Without the call the rest is skipped, and the line after it still starts at the right
        // byte.
        if (c.keep) parser.keepRestOfLine();
        const Line* after = parser.nextLine();
        if (c.next.empty()) {
            EXPECT_EQ(after, nullptr);
        } else {
            ASSERT_NE(after, nullptr);
            EXPECT_FALSE(parser.lineIsCut());
            EXPECT_EQ(*after, c.next + "\0"s);
        }
        EXPECT_EQ(rest, c.keep ? c.line.substr(kLimit) : "");
    }
}

TEST(FileParser, NoHandleGivesNoLine) {
    FileParser parser(nullptr);
    EXPECT_EQ(parser.nextLine(), nullptr);
}

// A null prefix matches nothing, while an empty one matches even a line that holds just its NUL.
TEST(LineOps, HasPrefix) {
    EXPECT_TRUE(hasPrefix("%%Page: 1 1\n\0"s, "%%Page:"));
    EXPECT_FALSE(hasPrefix("%%Pa\n\0"s, "%%Page:"));
    EXPECT_FALSE(hasPrefix("%%Page: 1 1\n\0"s, nullptr));
    EXPECT_TRUE(hasPrefix("\0"s, ""));
    EXPECT_FALSE(hasPrefix("\0"s, "%"));
}

// Overflow is told apart by sign: 99999999999 gives kNoNumber and -99999999999 gives
// kNoNegativeNumber, while 2147483647, the largest int32_t, is still a value. Digits need a byte
// behind them to count.
TEST(LineOps, FirstDecimalNumber) {
    struct Case {
        std::string line;
        int32_t value;
    } cases[] = {
        {"/Pages 12 def\n\0"s, 12},
        {"/Pages -3 def\n\0"s, -3},
        {"/Pages x def\n\0"s, kNoNumber},
        {"/Pages 99999999999 def\n\0"s, kNoNumber},
        {"/Pages -99999999999 def\n\0"s, kNoNegativeNumber},
        {"/Pages 2147483647\n\0"s, 2147483647},
        {"12", kNoNumber}, // digits up to the end of the bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstDecimalNumber(c.line), c.value) << c.line;
}

} // namespace
