#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Finding page boundaries in the job's bytes. A boundary is a structuring
// comment that starts a line: "%%Page: label ordinal", "%%Trailer" or
// "%%EOF", keywords in their letter case and whole. Bytes inside a line are
// never one, nor are the lines of data the job declares ("%%BeginData:",
// "%%BeginBinary:" with their counts) or of an embedded document
// ("%%BeginDocument" to "%%EndDocument"): page data such as an image's
// base-85 text holds "%%" freely.

// What one comment line (without its line end) says to the page engine.
struct DscComment {
    enum Kind {
        Other,
        Page, // `number`: the ordinal, when the line gives one
        Trailer,
        EndOfFile,
        BeginDocument,
        EndDocument,
        BeginData,   // `number` bytes, or lines when `countsLines`, follow the line
        BeginBinary, // `number` bytes follow the line
    };
    Kind kind = Other;
    std::optional<int64_t> number;
    bool countsLines = false;
};

DscComment readDscComment(std::string_view line);

// A boundary the engine may act on: where its line begins in the stream.
struct PageMarker {
    enum Kind { Page, Trailer, EndOfFile };
    Kind kind = Page;
    int64_t position = 0;
    std::optional<int64_t> ordinal; // pages only
};

// What a step looks for: the page with `ordinal`, or the trailer without one.
struct MarkerTarget {
    std::optional<int64_t> ordinal;
    static MarkerTarget page(int64_t ordinal) { return {ordinal}; }
    static MarkerTarget trailer() { return {}; }
    bool matches(const PageMarker& marker) const;
};

// Reads the stream as it is handed out, in pieces of any size, and keeps the
// boundaries from the oldest position not yet forgotten. Holds only the head
// of the current line (a comment line longer than kLineLimit is none of the
// above) and the boundaries found, so memory does not follow the job.
class MarkerScanner {
  public:
    static constexpr std::size_t kLineLimit = 256;

    // `start`: the stream position of the first byte fed, at a line start.
    explicit MarkerScanner(int64_t start = 0) : position_(start), lineStart_(start) {}

    void feed(std::string_view bytes);
    // The end of the job: a last line without a line end is read too.
    void finish();

    // The first boundary that `target` matches and that begins in [from, through].
    std::optional<int64_t> find(const MarkerTarget& target, int64_t from, int64_t through) const;
    // Drops what begins before `position`.
    void forget(int64_t position);

    const std::vector<PageMarker>& markers() const { return markers_; }

  private:
    // The kept line ended with `lineEnd`: what it says.
    void endLine(char lineEnd);
    void skipDeclaredData(std::string_view bytes, std::size_t& at);

    int64_t position_;
    int64_t lineStart_;
    bool atLineStart_ = true; // the next byte fed begins a line
    bool afterCr_ = false;    // the last line end was a CR: a line feed now belongs to it
    std::string head_;        // the current line, kept while it may be a comment
    bool keepingHead_ = false;
    int64_t documentDepth_ = 0;
    int64_t dataBytes_ = 0; // declared data still to pass over
    int64_t dataLines_ = 0;
    std::vector<PageMarker> markers_;
};

} // namespace orv
