#pragma once

#include "OptionReadings.hpp"
#include "PrintableDataConverter.hpp"

#include <string>
#include <string_view>

namespace orv {

// One run of the setup feature pass over a converter: the pending work, the
// drop flags and the rules that complete, rewrite or capture feature blocks.
// Every rule is tried on the current line; one that applies consumes the lines
// it names and leaves the next line current, to be examined in turn.
// Written before "%%EndSetup" where generated page ends need "ESPshowpage":
// the job's own definition where it has one, else the plain showpage.
inline constexpr const char* kEspShowpageFallback =
    "userdict/ESPshowpage known not{userdict/ESPshowpage/showpage load put}if\n";

class JobSetupPass {
  public:
    // Media selections are captured whole up to this length (they go into
    // every generated sheet); a longer one is not captured at all.
    static constexpr std::size_t kCapturedLineLimit = 4 * FileParser::kLinePieceLimit;

    explicit JobSetupPass(PrintableDataConverter& converter);

    // From "%%BeginSetup" through "%%EndSetup"; see convertJobSetup.
    void run();

  private:
    // Each answers whether it applied to `line_`; when it did, `line_` is the
    // line after what it consumed.
    bool dropBlock(bool& dropFlag, std::string_view feature);
    bool holdRule();
    bool inputSlotRule();
    bool duplexRule();
    bool managementRule();
    // The line that sets the job's account ID.
    std::string managementLine() const;
    bool watermarkTextRule();
    bool coverRule();
    bool mediaCaptureRule(bool& pending, std::string_view feature, std::string& media);
    bool mediaRule();
    bool applyFirstRule();

    void endOfSetup();
    // Adds the page ends of a captured cover, once the duplex mode is final.
    void finishCoverCapture();
    // Generated page ends say "ESPshowpage" for N-up and bordered jobs. Only
    // CUPS's pstops defines it: a PDF job, laid out by pdftopdf, has none.
    bool generatedPageEndsUseEspShowpage();
    void next() { line_ = converter_.printableData->nextLine(); }
    void writeLine(const Line& line) { converter_.queueToWriteLine(line); }
    // The current line is the head of a line too long to capture whole.
    bool lineIsCut() const { return converter_.printableData->lineIsCut(); }
    // The current line's whole text, its rest gathered when it is cut (and
    // written as well when the line was). False, with only a part gathered,
    // when it is longer than kCapturedLineLimit.
    bool gatherLine(std::string& text);
    void write(std::string_view text) { converter_.queueToWriteString(text); }

    PrintableDataConverter& c() { return converter_; }
    const PrintTicketDictionary& options() const;

    PrintableDataConverter& converter_;
    const Line* line_ = nullptr;

    bool holdPending = false;
    bool managementPending = false;
    bool coverPending = false;
    bool mediaPending = true;
    bool duplexPending = true;
    bool interleafPending = false;
    bool insertPending = false;
    bool slotPending = false;
    bool watermarkTextPending = false;
    bool dropCoverMedia = false;
    bool dropInsertMedia = false;
    bool dropInterleafMedia = false;
    bool capturePageEndsPending = false;
    // Written at the end of the setup, once the watermark font is known.
    std::string watermarkFontReencoding;
};

// The text of a line: its bytes without the reader's zero byte, as they are.
inline std::string_view lineText(const Line& line) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

// More than two bytes before the zero byte.
inline bool isLong(const Line& line) {
    return lineText(line).size() > 2;
}

inline bool hasText(std::string_view in, std::string_view text) {
    return in.find(text) != std::string_view::npos;
}

inline bool contains(const Line& line, std::string_view text) {
    return hasText(lineText(line), text);
}

// Cover sheet texts prepared during the setup pass.
namespace cover {
// The one-page reduction of the cover bits, before the feature loop.
void reduceForOnePage(PrintableDataConverter& converter);
// The page ends added when the cover media block has been captured.
void addCapturePageEnds(PrintableDataConverter& converter);
// The finishing right after "%%EndSetup" has been written.
void finishAtEndOfSetup(PrintableDataConverter& converter);
} // namespace cover

// The start of every generated media selection; "/MediaType (None)" with the
// unspecified flag. A captured selection follows it.
std::string selectionPrefix(bool unspecified);
// The text inside "mark{ ... }stopped cleartomark", so that a failing
// selection does not stop the job.
std::string guarded(std::string_view text);

} // namespace orv
