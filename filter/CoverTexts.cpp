/*
 * Fits the chosen cover sides to a one-page job and builds the PostScript texts that select cover
 * media, pass over blank cover sides and return to the body media. The setup pass calls the three
 * functions in order: the reduction before it captures media, the page ends once capture is over,
 * the finish after "%%EndSetup" is queued. They share covermodeCode and the texts in c.texts,
 * which each wrap encloses in one more layer. Texts not queued here stay in c.texts for later
 * insertion between pages.
 */
#include "CoverMode.hpp"
#include "JobSetupPass.hpp"
#include "PageDevice.hpp"
#include "PageEnds.hpp"

namespace orv {

namespace {

using namespace coverMode;

// Depends on pdfFlag, which convertProlog sets, so the answer holds only once the prolog has been
// copied.
PageEnds pageEndsOf(const PrintableDataConverter& c) {
    return pageEndsFor(c.layout.nup, c.layout.pdfFlag, c.layout.borderFlag);
}

// Sets t to `format` with its "%@" replaced by t.
void wrap(std::string& t, std::string_view format) {
    // Only `format` is searched, so a "%@" already inside t stays as it is. `format` must contain
    // the mark. Repeated calls nest outwards: the last format applied runs first and ends last.
    std::size_t at = format.find("%@");
    t = std::string(format.substr(0, at)) + t + std::string(format.substr(at + 2));
}

bool has(int32_t code, int32_t bits) {
    return (code & bits) != 0;
}

constexpr std::string_view kPageDeviceAround = "\ncurrentpagedevice\n%@\nsetpagedevice\n";
// Leaves the current page device on the operand stack; the setpagedevice that frontCoverStep puts
// before cvmediaStr takes it off again.
constexpr std::string_view kPageDeviceBefore = "\ncurrentpagedevice\n%@\n";

} // namespace

namespace cover {

// Must run before the setup pass derives its pending flags from the cover code. One page with both
// front sides and no back side chosen keeps just frontOutside.
void reduceForOnePage(PrintableDataConverter& c) {
    if (c.jobInfo.originalPageCount != 1) return;
    int32_t& code = c.features.covermodeCode;
    if (has(code, frontOutside | frontInside)) {
        bool backPrinted = has(code, backOutside | backInside);
        code &= ~(backOutside | backInside);
        if (!backPrinted && has(code, frontOutside) && has(code, frontInside)) code &= ~frontInside;
    } else if (has(code, backOutside) && has(code, backInside)) {
        code &= ~backOutside;
    }
}

void addCapturePageEnds(PrintableDataConverter& c) {
    const int32_t code = c.features.covermodeCode;
    const PageEnds ends = pageEndsOf(c);
    std::string& back = c.texts.backCoverStr;
    std::string& front = c.texts.frontCoverStr;

    if (has(code, backOutside) && !has(code, backInside))
        wrap(back, kBackOutsideOnly[ends]);
    else if (has(code, blankFrontAndBack) && c.layout.duplexFlag)
        wrap(back, kBlankCoversBackTwoSided[ends]);
    else if (has(code, blankFrontAndBack))
        wrap(back, kBlankCoversBackOneSided[ends]);

    if ((has(code, frontInside) && !has(code, frontOutside)) ||
        has(code, blankFront | blankFrontAndBack))
        wrap(front, kFrontOutsideBlank[ends]);

    // A two-sheet document printed on both covers. Only under job-side N-up
    // does the page count count pages; otherwise it counts sheets.
    const int32_t perSheet = ends == PageEnds::JobSideNup ? c.layout.nup : 1;
    // With 8 pages at 4 per sheet, 8 / 4 gives the two sheets; without job-side N-up the count
    // itself must be 2.
    if (c.jobInfo.originalPageCount / static_cast<uint32_t>(perSheet) == 2 &&
        has(code, frontOutside) && has(code, frontInside) && has(code, backOutside | backInside))
        wrap(back, kTwoSheetBackCover[ends]);
}

void finishAtEndOfSetup(PrintableDataConverter& c) {
    const int32_t code = c.features.covermodeCode;
    if (code == 0) return;
    const PageEnds ends = pageEndsOf(c);
    const bool jobSide = ends == PageEnds::JobSideNup;
    const uint32_t pages = c.jobInfo.originalPageCount;
    const bool frontPrinted = has(code, frontOutside | frontInside);
    const bool backPrinted = has(code, backOutside | backInside);
    std::string& front = c.texts.frontCoverStr;
    std::string& back = c.texts.backCoverStr;
    std::string& media = c.texts.cvmediaStr;

    if (has(code, blankFront | blankFrontAndBack)) {
        if (c.layout.duplexFlag) wrap(front, kFrontBlankSide[ends]);
        // Applied after the blank side, so that side is still put out on the cover media before
        // the old page device returns.
        wrap(front, kPageDeviceAround);
        c.queueToWriteString(withSystemSetPageDevice(front));
        if (jobSide) {
            wrap(media, kEndNupSheet);
            wrap(back, kEndNupSheet);
        }
        // No page is printed on the front cover, so the body media follows it at once.
        c.queueToWriteString(withSystemSetPageDevice(media));
    } else if (!backPrinted && c.features.bothCoversChosen()) {
        wrap(back, (c.layout.duplexFlag ? kBackBlankSides : kBackBlankSide)[ends]);
        if (jobSide) {
            wrap(front, kEndNupSheet);
            wrap(media, kEndNupSheet);
        }
        wrap(front, kPageDeviceBefore);
    } else if (!frontPrinted && backPrinted && c.features.bothCoversChosen()) {
        wrap(front, (c.layout.duplexFlag ? kFrontBlankSides : kFrontBlankSide)[ends]);
        wrap(front, kPageDeviceAround);
        c.queueToWriteString(withSystemSetPageDevice(front));
        if (jobSide) {
            wrap(back, kEndNupSheet);
            wrap(media, kEndNupSheet);
        }
        c.queueToWriteString(withSystemSetPageDevice(media));
        const bool twoSheets =
            pages == 2 || (jobSide && pages / static_cast<uint32_t>(c.layout.nup) == 2);
        const bool oneSheet =
            pages == 1 || (jobSide && pages / static_cast<uint32_t>(c.layout.nup) == 1);
        if ((twoSheets && has(code, backOutside) && has(code, backInside)) ||
            (oneSheet && backPrinted)) {
            c.queueToWriteString(withSystemSetPageDevice(back));
            // Tells normaliseCovers that the back cover is already placed, so it clears the back
            // bits and the text is not inserted twice.
            c.progress.backCoverWritten = true;
        }
    } else {
        if (jobSide) {
            wrap(front, kEndNupSheet);
            wrap(back, kEndNupSheet);
            wrap(media, kEndNupSheet);
        }
        wrap(front, kPageDeviceBefore);
    }
}

} // namespace cover

} // namespace orv
