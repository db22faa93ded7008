#pragma once

#include "ByteStream.hpp"
#include "PageEnds.hpp"
#include "PageMarkers.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class PrintableDataConverter;
class EngineOutput;
class PageCopy;

// Hands out the rest of the job in chunks of 4096 bytes: first the unread
// rest of the line reader's block, then the spool file from its current
// position. Reads the file in larger blocks; the chunks are the same.
class ChunkStream {
  public:
    static constexpr std::size_t kChunkSize = 4096;

    ChunkStream(std::string_view rest, std::shared_ptr<ByteStream> file);
    // Replaces `chunk` by the next chunk; empty at the end of the job.
    void next(std::string& chunk);
    // Writes everything not yet handed out to `output`, in blocks.
    void drain(EngineOutput& output);

  private:
    bool refill();

    std::string_view rest_;
    std::shared_ptr<ByteStream> file_;
    std::unique_ptr<char[]> block_;
    std::size_t blockSize_ = 0;
    std::size_t blockUsed_ = 0;
    bool atEnd_ = false;
};

// Output gathered into large writes; a failed write raises FilterError.
class EngineOutput {
  public:
    explicit EngineOutput(std::shared_ptr<ByteStream> destination);
    void write(std::string_view bytes);
    void flush();
    // The last byte written, or a line feed before the first.
    char lastByte() const { return lastByte_; }

  private:
    std::shared_ptr<ByteStream> destination_;
    std::string buffer_;
    char lastByte_ = '\n';
};

// `format` with every "%@" replaced by `text`; a line feed keeps a word of
// the text from running into a word of the format.
std::string wrapText(std::string_view format, std::string_view text);

// A text generated for the current chunk, to go in front of the byte at
// `offset` of the chunk as read. Texts for the same offset go in the order of
// their rank, then in the order in which they were made: the interleaf of the
// page that ends there comes first, and a back-cover text last, after an
// inserted sheet that ends there has been closed. A copy interleaf carries
// the page's place in the spool file; its bytes are read when it is written.
struct Insertion {
    enum Rank { Interleaf, Normal, BackCover, PageStart };
    std::size_t offset = 0;
    Rank rank = Normal;
    std::string text;
    std::shared_ptr<PageCopy> copy; // the page's bytes go between text and copyClose
    std::string copyClose;
};

// The publishing page engine: streams the rest of the job and puts cover
// sheets, inserted sheets and transparency interleaves in front of page
// markers. Works on the job's bytes as they are; only the converter's feature
// codes and generated texts decide what it inserts.
class PublishingEngine {
  public:
    explicit PublishingEngine(PrintableDataConverter& converter);
    void run(std::string_view rest);

    static constexpr int64_t kBefore = -1;       // a work item done before the job's rest
    static constexpr int64_t kNever = INT64_MAX; // not done (yet)

  private:
    // --- chunk loop (PublishingEngine.cpp)
    void start();
    void handleChunk();
    void writeChunk();
    void writeJobBytes(std::string_view bytes);
    // The next chunk into `chunk`, read by the marker scanner on the way.
    void readChunk(std::string& chunk);
    // Offset in the current chunk of the first boundary `target` matches, at
    // or after offset `from`: one that begins in the chunk or at the first
    // byte of the next (appended to this chunk's output); a later one is left
    // for the next pass.
    std::optional<std::size_t> locate(const MarkerTarget& target, std::size_t from = 0) const;
    bool workLeft() const;
    void insert(std::size_t offset, std::string text, Insertion::Rank rank = Insertion::Normal);
    int64_t streamPosition(std::size_t offset) const {
        return chunkStart_ + static_cast<int64_t>(offset);
    }
    bool jobSideNup() const;
    int32_t pageStep() const { return jobSideNup() ? nup_ : 1; }
    // A page number the user gave (a page of the document) as the number of
    // the page marker that begins its sheet side: under job-side N-up the
    // first page of that side; where pstops or pdftopdf laid the job out N-up
    // (the markers and N count sheets) the sheet's number.
    int64_t markerForDocumentPage(int64_t page) const;
    // Which form of the generated texts' page ends this job needs.
    PageEnds pageEnds() const;
    int64_t ceilDiv(int64_t a, int64_t b) const;

    // --- covers (CoverInsertion.cpp)
    void normaliseCovers();
    void coverSteps();
    bool frontCoverStep();
    void backCoverStep();
    void blankBackStep();
    bool coverWorkPending() const;

    // --- page insertion (PageInsertion.cpp)
    void parseInsertList();
    bool insertionPending() const;
    bool insertionEntryOpen() const;
    void pageInsertionStep();
    // Acts for the listed page (or the sheet open on it) at `offset`, by the insert mode.
    void insertAtPage(std::size_t offset);
    void insertBlankSheet(std::size_t offset);
    void insertSheetWithPageOnFront(std::size_t offset);
    void insertSheetWithPageOnBack(std::size_t offset);
    void insertSheetWithPagePair(std::size_t offset);
    void openSheetForPagePair(std::size_t offset);
    void closeSheetOfPagePair(std::size_t offset);
    // The shared openings and closings.
    void insertSheetText(std::size_t offset, const PageEndTexts& texts);
    void openSheetForFront(std::size_t offset, bool endBodyPageFirst);
    // The sheet opened at `page` takes `pages` body pages (1 or 2) and is
    // closed in front of the page after them.
    void keepSheetOpenFor(int64_t page, int64_t pages);
    void closeSheet(std::size_t offset, const PageEndTexts& closing);
    void takeNextEntry();
    void computeGap(int64_t page);
    bool gapIsEven() const;

    // The pages from `position` on are printed on an inserted sheet (true) or
    // on the body media; recorded by page insertion as it opens and closes sheets.
    void recordInsertedSheet(int64_t position, bool open);
    bool onInsertedSheet(int64_t position) const;

    // --- transparency interleaving (TransparencyInterleaving.cpp)
    void interleavingStep();
    MarkerTarget interleafTarget() const;
    bool interleafFollows(int64_t pageStart, int64_t pageEnd) const;
    bool interleavingActive() const;
    void placeInterleaf(std::size_t offset, int64_t pageStart, int64_t pageEnd);
    std::string blankInterleaf() const;
    void warnBlankInterleaves(int64_t page, const std::string& reason);

    PrintableDataConverter& converter_;
    EngineOutput output_;
    std::unique_ptr<ChunkStream> stream_;

    // Values fixed at the start.
    int64_t pageCount_ = 0; // N
    int32_t nup_ = 0;

    // The current pass: the chunk, and the next one (already read by the scanner).
    MarkerScanner scanner_;
    std::string window_;
    std::size_t chunkLength_ = 0;
    std::string next_;
    int64_t chunkStart_ = 0; // stream position of the chunk's first byte
    std::vector<Insertion> insertions_;
    uint64_t chunksDone_ = 0;
    bool afterInsertion_ = false; // the last bytes written were generated

    // Covers.
    bool frontPending_ = true;
    bool blankBackPending_ = false;
    int64_t bodyCount_ = 0;
    int64_t backSides_ = 0;
    int64_t frontPagesUsed_ = 0;
    int64_t parityBase_ = 0;
    int64_t frontDoneAt_ = kBefore; // where the body media begins
    int64_t backPlacedAt_ = kNever; // where the back cover begins

    // Page insertion.
    std::vector<int64_t> insertList_;
    std::size_t insertIndex_ = 0;
    int64_t nextInsertPage_ = 0;
    int64_t firstBodyPage_ = 2;
    int64_t relativePage_ = 0;
    int64_t gap_ = 0;
    bool insertOpen_ = false;
    bool pairSwitch_ = false;
    // Where inserted sheets open and close: (position, open after it), oldest first.
    std::vector<std::pair<int64_t, bool>> insertedSheetChanges_;

    // Transparency interleaving.
    int64_t pagesDone_ = 1;
    bool interleafFinished_ = false;
    std::size_t interleafCarry_ = 0; // bytes of this chunk already searched
    int64_t pageStart_ = 0;          // stream position where the current page begins
    int64_t fileBase_ = -1;          // spool file offset of stream position 0; -1: cannot re-read
    bool warnedBlank_ = false;
    bool firstPageRecorded_ = false;
};

} // namespace orv
