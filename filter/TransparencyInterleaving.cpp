#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

// Transparency interleaving: an interleaf sheet behind every page, blank
// (any non-zero mode but 2) or with the page printed on it once more (mode 2).
// The boundaries are followed from the first page on, also while cover or
// page-insertion work is still pending, so that interleaving starts at the
// right page and a copy holds exactly the page before it.

bool PublishingEngine::interleavingActive() const {
    return !interleafFinished_;
}

// The next boundary: the next page (or sheet side), or the trailer once no
// further page follows.
MarkerTarget PublishingEngine::interleafTarget() const {
    const int64_t n = pageCount_;
    const int64_t next = pagesDone_ + pageStep();
    if (n == 1 || (nup_ > 1 && n <= nup_) || (n > 0 && next > n)) return {"%%Tr", {}};
    return {pageMarker(next), next};
}

// An interleaf follows body pages only: not before the front cover and page
// insertion are done, and not after a page printed on the back cover.
bool PublishingEngine::interleafAllowedAt(int64_t position) const {
    return frontDoneAt_ < position && insertDoneAt_ < position && !(backPlacedAt_ < position);
}

void PublishingEngine::interleavingStep() {
    if (interleafFinished_) return;
    const bool copyMode = converter_.transparencyinterleavingCode == 2;
    const bool nupJob = jobSideNup();
    const std::string& media = converter_.timediaStr;
    std::size_t from = interleafCarry_;
    std::size_t pageStart = 0; // where the current page's bytes begin in this chunk
    for (;;) {
        const MarkerTarget target = interleafTarget();
        const bool atTrailer = !target.ordinal;
        auto p = locateMarker({window_, chunkLength_}, target, from);
        if (!p) break;
        const bool allowed = interleafAllowedAt(streamPosition(*p));
        if (copyMode) {
            pageCopy_.append(window_, pageStart, *p - pageStart);
            pageStart = *p;
            if (allowed) {
                insert(*p, wrapText(nupJob ? "save\ncurrentpagedevice\nfinalpage\n%@\n"
                                             "userdict/showpage/nupshowpage load put\nstartnup\n"
                                           : "save\ncurrentpagedevice\n%@\n",
                                    media));
                insert(*p, std::move(pageCopy_));
                insert(*p, "\nsetpagedevice\nrestore\n");
            }
            pageCopy_.clear();
        } else if (allowed) {
            insert(*p,
                   wrapText(nupJob ? "save\ncurrentpagedevice\nfinalpage\n%@\nshowpage\n"
                                     "userdict/showpage/nupshowpage load put\nstartnup\n"
                                   : "save\ncurrentpagedevice\n%@" + std::string(pageEndWord()) +
                                         "\nsetpagedevice\nrestore\n",
                            media));
        }
        pagesDone_ += pageStep();
        from = *p + 1;
        if (atTrailer) {
            interleafFinished_ = true;
            pageCopy_.clear();
            pageCopy_.shrink_to_fit();
            break;
        }
    }
    if (copyMode && !interleafFinished_)
        pageCopy_.append(window_, pageStart, chunkLength_ - pageStart);
    interleafCarry_ = from > chunkLength_ ? from - chunkLength_ : 0;
}
