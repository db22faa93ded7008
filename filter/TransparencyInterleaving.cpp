#include "PageCopy.hpp"
#include "PageEnds.hpp"
#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

#include <unistd.h>

namespace orv {

// Transparency interleaving: an interleaf sheet behind every page printed on
// the body media, blank or with the page printed on it once more (copy mode). The boundaries are
// followed from the first page on, also while cover or page-insertion work is still pending, so
// that a copy holds exactly the page before it. Under N-up the interleaf follows every sheet (or,
// where the job's own procedures lay out the pages, every sheet side).

namespace {

// A copy runs with the page end its page had: pstops switches showpage off in
// N-up and bordered jobs and back on after the last sheet, where that sheet's
// copy goes. Each page's showpage is noted in front of it.
constexpr const char* kNoteShowpage = "userdict/OrvPageShowpage/showpage load put\n";
constexpr const char* kRestoreShowpage =
    "userdict/OrvPageShowpage known{userdict/showpage userdict/OrvPageShowpage get put}if\n";

} // namespace

bool PublishingEngine::interleavingActive() const {
    return !interleafFinished_;
}

// The next boundary: the next page (or sheet side), or the trailer once no
// further page follows.
MarkerTarget PublishingEngine::interleafTarget() const {
    const int64_t n = pageCount_;
    const int64_t next = pagesDone_ + pageStep();
    if (n == 1 || (jobSideNup() && n <= nup_) || (n > 0 && next > n))
        return MarkerTarget::trailer();
    return MarkerTarget::page(next);
}

// An interleaf follows body pages only: not a page of the front or back
// cover, and not a page printed on an inserted sheet. A page that an inserted
// sheet follows still gets its interleaf, in front of that sheet.
bool PublishingEngine::interleafFollows(int64_t pageStart, int64_t pageEnd) const {
    return frontDoneAt_ < pageEnd && !(backPlacedAt_ < pageEnd) && !onInsertedSheet(pageStart);
}

std::string PublishingEngine::blankInterleaf() const {
    return wrapText(kBlankInterleaf[pageEnds()], converter_.texts.timediaStr);
}

void PublishingEngine::warnBlankInterleaves(int64_t page, const std::string& reason) {
    if (warnedBlank_) return;
    warnedBlank_ = true;
    // One line in the CUPS filter-log convention; the spooler shows it with the job.
    std::string line = "WARNING: Copy interleaves: page " + std::to_string(page) +
                       " cannot be printed twice safely (" + reason +
                       "); it and any like it get a blank interleaf\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

// The interleaf behind the page [pageStart, pageEnd), in front of `offset`.
void PublishingEngine::placeInterleaf(std::size_t offset, int64_t pageStart, int64_t pageEnd) {
    if (!converter_.features.copyInterleaves()) {
        insert(offset, blankInterleaf(), Insertion::Interleaf);
        return;
    }
    std::shared_ptr<PageCopy> copy;
    std::string reason = "the job cannot be read again";
    if (fileBase_ >= 0 && fileBase_ + pageStart >= 0) {
        copy = std::make_shared<PageCopy>(*converter_.printableData->byteStream(),
                                          fileBase_ + pageStart, fileBase_ + pageEnd);
        reason = copy->reason();
    }
    if (!copy || !copy->possible()) {
        warnBlankInterleaves(pagesDone_, reason);
        insert(offset, blankInterleaf(), Insertion::Interleaf);
        return;
    }
    std::string open = kRestoreShowpage;
    open += wrapText(kCopyInterleafMedia[pageEnds()], converter_.texts.timediaStr);
    insert(offset, copyInterleafOpen(open), Insertion::Interleaf);
    Insertion& placed = insertions_.back();
    placed.copy = std::move(copy);
    placed.copyClose = copyInterleafClose(kPageEndWord[pageEnds()]);
}

void PublishingEngine::interleavingStep() {
    if (interleafFinished_) return;
    const bool copyMode = converter_.features.copyInterleaves();
    if (copyMode && !firstPageRecorded_) {
        insert(0, kNoteShowpage, Insertion::PageStart);
        firstPageRecorded_ = true;
    }
    std::size_t from = interleafCarry_;
    for (;;) {
        const MarkerTarget target = interleafTarget();
        const bool atTrailer = !target.ordinal;
        auto p = locate(target, from);
        if (!p) break;
        const int64_t end = streamPosition(*p);
        if (interleafFollows(pageStart_, end)) placeInterleaf(*p, pageStart_, end);
        if (copyMode && !atTrailer) insert(*p, kNoteShowpage, Insertion::PageStart);
        pageStart_ = end;
        pagesDone_ += pageStep();
        from = *p + 1;
        if (atTrailer) {
            interleafFinished_ = true;
            break;
        }
    }
    interleafCarry_ = from > chunkLength_ ? from - chunkLength_ : 0;
}

} // namespace orv
