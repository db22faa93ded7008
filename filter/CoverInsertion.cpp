#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

#include <bit>

// Cover sheets: the body media goes in front of the first body page, the back
// cover's media in front of the first page printed on it, or in front of the
// trailer for a blank back cover. The texts come from the setup pass.

namespace {

constexpr const char* kRestartNup = "\nuserdict/showpage/nupshowpage load put\nstartnup\n";

int bitCount(int32_t bits) {
    return std::popcount(static_cast<uint32_t>(bits));
}

} // namespace

bool PublishingEngine::coverWorkPending() const {
    const int32_t cm = converter_.covermodeCode;
    return (cm & 12) || blankBackPending_ || (frontPending_ && (cm & 3));
}

// Fits the chosen cover sides to the page count (once, at the start).
void PublishingEngine::normaliseCovers() {
    int32_t cm = converter_.covermodeCode;
    const int64_t n = pageCount_;
    if (cm == 0) {
        frontPending_ = true;
        blankBackPending_ = false;
        bodyCount_ = 0;
        backSides_ = 0;
        frontDoneAt_ = kBefore;
        return;
    }
    const int k = bitCount(cm & 15);
    bodyCount_ = (jobSideNup() ? ceilDiv(n, nup_) : n) - k;

    const int64_t d = k - n;
    if (d == 3) {
        cm = 1;
    } else if (d == 2) {
        cm = n == 1 ? 1 : 3;
    } else if (d == 1) {
        if (n == 1)
            cm = 1;
        else if (n == 2)
            cm &= ~12;
        else
            cm &= ~4;
    }

    if (n == 1) {
        cm = 0;
        frontPending_ = true;
    } else if (n == 2) {
        if ((cm & 3) == 3) {
            cm = 0;
            frontPending_ = true;
        } else {
            frontPending_ = !(cm & 12);
        }
    } else if (n == 3) {
        if ((cm & 3) == 3)
            frontPending_ = !(cm & 12);
        else if (cm & 3)
            frontPending_ = (cm & 12) != 12;
        else
            frontPending_ = true;
    } else {
        frontPending_ = true;
    }

    if (cm & 16) {
        cm &= ~16;
        blankBackPending_ = false;
    } else if ((cm & 32) || (converter_.covermodeButtonState == 2 && !(cm & 12))) {
        cm &= ~32;
        blankBackPending_ = true;
    } else {
        blankBackPending_ = false;
    }
    backSides_ = bitCount(cm & 12);
    if (converter_.backCoverWritten) {
        // The setup pass wrote it right after the blank front cover.
        cm &= ~12;
        blankBackPending_ = false;
    }
    converter_.covermodeCode = cm;
    frontDoneAt_ = (frontPending_ && (cm & 3)) ? kNever : kBefore;
}

void PublishingEngine::coverSteps() {
    if (!frontCoverStep()) return;
    if (converter_.covermodeCode & 12)
        backCoverStep();
    else
        blankBackStep();
}

// Returns whether the back-cover steps may run in this pass.
bool PublishingEngine::frontCoverStep() {
    int32_t& cm = converter_.covermodeCode;
    if (frontPending_ && (cm & 3)) {
        const bool both = (cm & 3) == 3;
        const MarkerTarget target{
            both ? thirdPageMarker_.text : secondPageMarker_.text,
            both ? 2 * pageStep() + 1 : pageStep() + 1,
        };
        auto p = locateMarker({window_, chunkLength_}, target);
        // The back cover never comes before the body has begun.
        if (!p) return false;
        std::string& cvmedia = converter_.cvmediaStr;
        cvmedia = wrapText("\nsetpagedevice\n%@\n", cvmedia);
        if (converter_.duplexFlag && (cm & 1) && !(cm & 2)) {
            // The extra page end leaves the front cover's inside blank.
            cvmedia = wrapText(jobSideNup() ? "\nshowpage\n%@" : pageEnd() + "%@", cvmedia);
        }
        insert(*p, cvmedia);
        if (cm & 2) {
            cm &= ~2;
            frontPagesUsed_ += pageStep();
        }
        if (cm & 1) {
            cm &= ~1;
            frontPagesUsed_ += pageStep();
        }
        frontDoneAt_ = streamPosition(*p);
    }
    frontPending_ = false;
    return (cm & 12) || blankBackPending_;
}

void PublishingEngine::backCoverStep() {
    int32_t& cm = converter_.covermodeCode;
    const int64_t n = pageCount_;
    // Under job-side N-up N counts pages; otherwise the markers and N count sheets.
    const int64_t sheets = jobSideNup() ? ceilDiv(n, nup_) : n;
    MarkerTarget target;
    if (sheets > 1 && (cm & 12) == 12)
        target = {secondLastPageMarker_.text, jobSideNup() ? (sheets - 2) * nup_ + 1 : sheets - 1};
    else
        target = {lastPageMarker_.text, jobSideNup() ? (sheets - 1) * nup_ + 1 : sheets};
    auto p = locateMarker({window_, chunkLength_}, target);
    if (!p) return;
    std::string& back = converter_.backCoverStr;
    if (converter_.duplexFlag) {
        const int64_t x = jobSideNup() ? ceilDiv(parityBase_, nup_) : parityBase_;
        // A body sheet whose back would stay empty is finished first, so
        // that the back cover starts on a sheet of its own.
        if ((bodyCount_ - x) % 2 != 0)
            back = wrapText(jobSideNup() ? "\nfinalpage\nshowpage\n%@" : pageEnd() + "%@", back);
    }
    insert(*p, back, Insertion::BackCover);
    backPlacedAt_ = streamPosition(*p);
    cm &= ~12;
}

void PublishingEngine::blankBackStep() {
    if (frontPending_ || !blankBackPending_) return;
    auto p = locateMarker({window_, chunkLength_}, {"%%Tr", {}});
    if (!p) return;
    std::string& back = converter_.backCoverStr;
    if (converter_.duplexFlag && (bodyCount_ - parityBase_) % 2 != 0) {
        back = jobSideNup() ? wrapText(std::string("\nfinalpage\nshowpage\n%@") + kRestartNup, back)
                            : wrapText(pageEnd() + "%@", back);
    }
    insert(*p, back, Insertion::BackCover);
    blankBackPending_ = false;
}
