/*
 * Scans a PostScript stream handed over in pieces and records the stream positions of its page,
 * trailer and end-of-file comments. Each piece goes through feed, which collects lines beginning
 * with '%' and passes each finished one to endLine; the line is parsed there and becomes a marker,
 * a change of document depth or a count of data to skip. All scanning state lives in the scanner,
 * so a line, a CR LF pair or a data block may be split between pieces. Pieces must come in stream
 * order, with finish after the last; find then searches the markers and forget drops those already
 * passed.
 */
#include "PageMarkers.hpp"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

// Far beyond any page number or count a job can hold.
constexpr int64_t kNumberLimit = int64_t{1} << 50;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

bool onlyBlanks(std::string_view text) {
    return skipBlanks(text).empty();
}

// The next blank-separated word of `text`, which then holds what follows it.
std::string_view nextWord(std::string_view& text) {
    text = skipBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    std::string_view word = text.substr(0, end);
    text = text.substr(end);
    return word;
}

// A word's leading decimal number, as strtol reads it (optional sign); none
// without digits.
std::optional<int64_t> leadingNumber(std::string_view word, bool signAllowed) {
    // Text after the digits is ignored, so "12abc" gives 12, while "-" alone gives none.
    std::size_t i = 0;
    bool negative = false;
    if (signAllowed && i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    const std::size_t digits = i;
    int64_t value = 0;
    // Clamping at each digit keeps the next multiplication by ten within int64_t, however long the
    // digit string is.
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min(value * 10 + (word[i] - '0'), kNumberLimit);
    if (i == digits) return std::nullopt;
    return negative ? -value : value;
}

// `line` begins with the keyword, and the keyword ends there: the line ends,
// or a blank or a colon follows.
bool startsWithKeyword(std::string_view line, std::string_view keyword) {
    if (line.substr(0, keyword.size()) != keyword) return false;
    return line.size() == keyword.size() || isBlank(line[keyword.size()]) ||
           line[keyword.size()] == ':';
}

// "%%Page: label ordinal": a label in parentheses may hold blanks.
DscComment readPage(std::string_view arguments) {
    // The comment starts without a number, and the early returns below leave it so: the page is
    // still reported, but no ordinal target can match it.
    DscComment comment{DscComment::Page, {}, false};
    arguments = skipBlanks(arguments);
    if (arguments.empty()) return comment;
    if (arguments.front() == '(') {
        // Nested parentheses are balanced: in "(a (b) c) 7" the depth goes 1, 2, 1, 0, and the
        // ordinal is read from " 7".
        int depth = 0;
        std::size_t i = 0;
        for (; i < arguments.size(); ++i) {
            const char c = arguments[i];
            if (c == '\\') {
                // An escaped character is passed over, so "\)" does not close the label. A
                // backslash at the very end takes i past the size, which is why the test after the
                // loop uses >= and not ==.
                ++i;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                break;
            }
        }
        if (i >= arguments.size()) return comment; // the label never ends
        arguments = arguments.substr(i + 1);
    } else {
        nextWord(arguments);
    }
    comment.number = leadingNumber(nextWord(arguments), true);
    return comment;
}

} // namespace

DscComment readDscComment(std::string_view line) {
    if (line.substr(0, 2) != "%%") return {};
    // The colon is part of the comparison, which keeps "%%Pages:" from being read as a page.
    if (line.substr(0, 7) == "%%Page:") return readPage(line.substr(7));
    if (line.substr(0, 9) == "%%Trailer" && onlyBlanks(line.substr(9)))
        return {DscComment::Trailer, {}, false};
    if (line.substr(0, 5) == "%%EOF" && onlyBlanks(line.substr(5)))
        return {DscComment::EndOfFile, {}, false};
    if (startsWithKeyword(line, "%%BeginDocument")) return {DscComment::BeginDocument, {}, false};
    if (startsWithKeyword(line, "%%EndDocument")) return {DscComment::EndDocument, {}, false};
    if (line.substr(0, 12) == "%%BeginData:") {
        // "%%BeginData: count [type [Bytes | Lines]]"
        std::string_view arguments = line.substr(12);
        // The words are taken in order, each call consuming one: "%%BeginData: 12 Hex Lines" gives
        // 12, passes over "Hex" and counts lines. Without the word "Lines" the count is in bytes.
        DscComment comment{DscComment::BeginData, leadingNumber(nextWord(arguments), false), false};
        nextWord(arguments);
        comment.countsLines = nextWord(arguments) == "Lines";
        return comment;
    }
    if (line.substr(0, 14) == "%%BeginBinary:") {
        std::string_view arguments = line.substr(14);
        return {DscComment::BeginBinary, leadingNumber(nextWord(arguments), false), false};
    }
    return {};
}

bool MarkerTarget::matches(const PageMarker& marker) const {
    // A target without an ordinal stands for the trailer.
    if (!ordinal) return marker.kind == PageMarker::Trailer;
    return marker.kind == PageMarker::Page && marker.ordinal == ordinal;
}

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The first line end (CR or LF) in `bytes` at or after `from`, or its size.
std::size_t lineEnd(std::string_view bytes, std::size_t from) {
    const char* begin = bytes.data() + from;
    const std::size_t length = bytes.size() - from;
    const void* lf = std::memchr(begin, '\n', length);
    // The CR is sought only in front of the LF found, so the nearer of the two wins and CR LF
    // yields the position of its CR.
    const std::size_t upTo =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : length;
    const void* cr = std::memchr(begin, '\r', upTo);
    const char* end = cr ? static_cast<const char*>(cr) : begin + upTo;
    return from + static_cast<std::size_t>(end - begin);
}

} // namespace

void MarkerScanner::feed(std::string_view bytes) {
    const int64_t base = position_;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Declared data comes before any other test, since a '%' inside it must not be taken for a
        // comment.
        if (dataBytes_ > 0 || dataLines_ > 0) {
            skipDeclaredData(bytes, i);
            continue;
        }
        if (keepingHead_) {
            // A line that begins with '%': its head, up to its line end.
            const std::size_t end = lineEnd(bytes, i);
            const bool ends = end < bytes.size();
            if (head_.size() + (end - i) > kLineLimit) {
                keepingHead_ = false; // too long for a comment the engine reads
                head_.clear();
                // If the overlong line goes on in the next piece, the flag stays false and its
                // remaining '%' characters are not mistaken for line starts.
                atLineStart_ = ends;
            } else {
                head_.append(bytes.substr(i, end - i));
                atLineStart_ = false;
                if (ends) endLine(bytes[end]);
            }
            i = ends ? end + 1 : end;
            continue;
        }
        // Every comment begins with '%': only a '%' at a line start matters.
        const void* hit = std::memchr(bytes.data() + i, '%', bytes.size() - i);
        if (!hit) {
            // Carries over to the next piece whether its first byte starts a line.
            atLineStart_ = isLineEnd(bytes.back());
            break;
        }
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
        // When the '%' is the next unread byte, the byte before it may belong to an earlier piece
        // or to skipped data, so the flag decides; otherwise the preceding byte is at hand.
        if (at == i ? atLineStart_ : isLineEnd(bytes[at - 1])) {
            lineStart_ = base + static_cast<int64_t>(at);
            head_.clear();
            keepingHead_ = true;
            i = at;
        } else {
            atLineStart_ = false;
            i = at + 1;
        }
    }
    position_ = base + static_cast<int64_t>(bytes.size());
}

void MarkerScanner::finish() {
    // A last line without a line end is still pending here; a '\n' stands in to complete it.
    if (keepingHead_ && dataBytes_ == 0 && dataLines_ == 0) endLine('\n');
}

void MarkerScanner::endLine(char lineEnd) {
    keepingHead_ = false;
    atLineStart_ = true;
    // Used only when data follows: skipDeclaredData must know whether an LF coming next still
    // belongs to this line.
    afterCr_ = lineEnd == '\r';
    const DscComment line = readDscComment(head_);
    head_.clear();
    switch (line.kind) {
    case DscComment::BeginDocument:
        ++documentDepth_;
        return;
    case DscComment::EndDocument:
        // A surplus end comment leaves the depth at zero, so later pages are still recorded.
        if (documentDepth_ > 0) --documentDepth_;
        return;
    case DscComment::BeginData:
        (line.countsLines ? dataLines_ : dataBytes_) = line.number.value_or(0);
        return;
    case DscComment::BeginBinary:
        dataBytes_ = line.number.value_or(0);
        return;
    case DscComment::Page:
    case DscComment::Trailer:
    case DscComment::EndOfFile:
        if (documentDepth_ > 0) return; // the embedded document's own
        markers_.push_back({line.kind == DscComment::Page      ? PageMarker::Page
                            : line.kind == DscComment::Trailer ? PageMarker::Trailer
                                                               : PageMarker::EndOfFile,
                            lineStart_, line.number});
        return;
    case DscComment::Other:
        return;
    }
}

// Passes over declared data: exactly so many bytes, or lines, after the line
// that declares it; the line after the data starts a line.
void MarkerScanner::skipDeclaredData(std::string_view bytes, std::size_t& at) {
    if (afterCr_) {
        afterCr_ = false;
        if (bytes[at] == '\n') { // the declaring line's CR LF
            ++at;
            // Returns at once because the LF may have been the last byte of the piece; the loop in
            // feed checks the bounds again.
            return;
        }
    }
    if (dataBytes_ > 0) {
        const std::size_t take = static_cast<std::size_t>(
            std::min<int64_t>(dataBytes_, static_cast<int64_t>(bytes.size() - at)));
        at += take;
        dataBytes_ -= static_cast<int64_t>(take);
        return;
    }
    const std::size_t end = lineEnd(bytes, at);
    // The line continues in the next piece, so it is not counted yet.
    if (end == bytes.size()) {
        at = end;
        return;
    }
    // A CR LF inside the data counts as one line: the CR ends it, and the next call passes over
    // the LF.
    afterCr_ = bytes[end] == '\r';
    at = end + 1;
    --dataLines_;
}

std::optional<int64_t> MarkerScanner::find(const MarkerTarget& target, int64_t from,
                                           int64_t through) const {
    for (const PageMarker& marker : markers_) {
        // Markers are appended in stream order, so the first one beyond the range ends the search.
        // Both ends of the range are inclusive.
        if (marker.position > through) break;
        if (marker.position >= from && target.matches(marker)) return marker.position;
    }
    return std::nullopt;
}

void MarkerScanner::forget(int64_t position) {
    // A marker exactly at the position is kept; if none lies at or behind it, all are dropped.
    auto firstKept = std::find_if(markers_.begin(), markers_.end(),
                                  [&](const PageMarker& m) { return m.position >= position; });
    markers_.erase(markers_.begin(), firstKept);
}

} // namespace orv
