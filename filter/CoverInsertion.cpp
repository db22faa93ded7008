#include "CoverMode.hpp"
#include "PageEnds.hpp"
#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

#include <bit>

namespace orv {

// Cover sheets: the body media goes in front of the first body page, the back
// cover's media in front of the first page printed on it, or in front of the
// trailer for a blank back cover. The texts come from the setup pass.

using namespace coverMode;

namespace {

int bitCount(int32_t bits) {
    return std::popcount(static_cast<uint32_t>(bits));
}

// The chosen sides a job of n pages can print on, when k printed sides were
// chosen: a job with fewer pages than printed sides gives them up from the
// back.
int32_t printedSidesThatFit(int32_t cm, int64_t n, int k) {
    const int64_t d = k - n;
    if (d == 3) return frontOutside;
    if (d == 2) return n == 1 ? frontOutside : frontPrinted;
    if (d == 1) {
        if (n == 1) return frontOutside;
        if (n == 2) return cm & ~backPrinted;
        return cm & ~backOutside;
    }
    return cm;
}

// Whether the front cover still waits for its media in front of the first
// page. A job of one page, or of two pages on both front sides, keeps no
// printed cover side (cm becomes 0).
bool frontCoverPending(int32_t& cm, int64_t n) {
    if (n == 1) {
        cm = 0;
        return true;
    }
    if (n == 2) {
        if ((cm & frontPrinted) == frontPrinted) {
            cm = 0;
            return true;
        }
        return !(cm & backPrinted);
    }
    if (n == 3) {
        if ((cm & frontPrinted) == frontPrinted) return !(cm & backPrinted);
        if (cm & frontPrinted) return (cm & backPrinted) != backPrinted;
        return true;
    }
    return true;
}

} // namespace

bool PublishingEngine::coverWorkPending() const {
    const int32_t cm = converter_.features.covermodeCode;
    return (cm & backPrinted) || blankBackPending_ || (frontPending_ && (cm & frontPrinted));
}

// Fits the chosen cover sides to the page count (once, at the start).
void PublishingEngine::normaliseCovers() {
    int32_t cm = converter_.features.covermodeCode;
    const int64_t n = pageCount_;
    // Until the body media's text goes in, the pages are printed on the front
    // cover when one was selected in front of the first page. When the covers
    // take every page that text never comes, and no page is a body page.
    frontDoneAt_ = converter_.progress.frontCoverWritten ? kNever : kBefore;
    // The setup pass wrote the back cover right after the blank front cover:
    // every page is printed on the back cover.
    if (converter_.progress.backCoverWritten) backPlacedAt_ = kBefore;
    if (cm == 0) {
        frontPending_ = true;
        blankBackPending_ = false;
        bodyCount_ = 0;
        backSides_ = 0;
        return;
    }
    const int k = bitCount(cm & printedSides);
    bodyCount_ = (jobSideNup() ? ceilDiv(n, nup_) : n) - k;

    cm = printedSidesThatFit(cm, n, k);
    frontPending_ = frontCoverPending(cm, n);

    if (cm & blankFront) {
        cm &= ~blankFront;
        blankBackPending_ = false;
    } else if ((cm & blankFrontAndBack) ||
               (converter_.features.bothCoversChosen() && !(cm & backPrinted))) {
        cm &= ~blankFrontAndBack;
        blankBackPending_ = true;
    } else {
        blankBackPending_ = false;
    }
    backSides_ = bitCount(cm & backPrinted);
    if (converter_.progress.backCoverWritten) {
        cm &= ~backPrinted;
        blankBackPending_ = false;
    }
    converter_.features.covermodeCode = cm;
}

void PublishingEngine::coverSteps() {
    if (!frontCoverStep()) return;
    if (converter_.features.covermodeCode & backPrinted)
        backCoverStep();
    else
        blankBackStep();
}

// Returns whether the back-cover steps may run in this pass.
bool PublishingEngine::frontCoverStep() {
    int32_t& cm = converter_.features.covermodeCode;
    if (frontPending_ && (cm & frontPrinted)) {
        const bool both = (cm & frontPrinted) == frontPrinted;
        auto p = locate(MarkerTarget::page(both ? 2 * pageStep() + 1 : pageStep() + 1));
        // The back cover never comes before the body has begun.
        if (!p) return false;
        std::string& cvmedia = converter_.texts.cvmediaStr;
        cvmedia = wrapText("\nsetpagedevice\n%@\n", cvmedia);
        if (converter_.layout.duplexFlag && (cm & frontOutside) && !(cm & frontInside))
            cvmedia = wrapText(kFrontCoverInsideBlank[pageEnds()], cvmedia);
        insert(*p, cvmedia);
        if (cm & frontInside) {
            cm &= ~frontInside;
            frontPagesUsed_ += pageStep();
        }
        if (cm & frontOutside) {
            cm &= ~frontOutside;
            frontPagesUsed_ += pageStep();
        }
        frontDoneAt_ = streamPosition(*p);
    }
    frontPending_ = false;
    return (cm & backPrinted) || blankBackPending_;
}

void PublishingEngine::backCoverStep() {
    int32_t& cm = converter_.features.covermodeCode;
    const int64_t n = pageCount_;
    // Under job-side N-up N counts pages; otherwise the markers and N count sheets.
    const int64_t sheets = jobSideNup() ? ceilDiv(n, nup_) : n;
    const int64_t backSheet = sheets > 1 && (cm & backPrinted) == backPrinted ? sheets - 1 : sheets;
    auto p = locate(MarkerTarget::page(jobSideNup() ? (backSheet - 1) * nup_ + 1 : backSheet));
    if (!p) return;
    std::string& back = converter_.texts.backCoverStr;
    if (converter_.layout.duplexFlag) {
        const int64_t x = jobSideNup() ? ceilDiv(parityBase_, nup_) : parityBase_;
        if ((bodyCount_ - x) % 2 != 0)
            back = wrapText(kBodySheetEndBeforeBackCover[pageEnds()], back);
    }
    insert(*p, back, Insertion::BackCover);
    backPlacedAt_ = streamPosition(*p);
    cm &= ~backPrinted;
}

void PublishingEngine::blankBackStep() {
    if (frontPending_ || !blankBackPending_) return;
    auto p = locate(MarkerTarget::trailer());
    if (!p) return;
    std::string& back = converter_.texts.backCoverStr;
    if (converter_.layout.duplexFlag && (bodyCount_ - parityBase_) % 2 != 0)
        back = wrapText(kBodySheetEndBeforeBlankBackCover[pageEnds()], back);
    insert(*p, back, Insertion::BackCover);
    blankBackPending_ = false;
}

} // namespace orv
