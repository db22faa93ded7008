#include "CoverMode.hpp"
#include "JobSetupPass.hpp"
#include "PageDevice.hpp"

namespace orv {

namespace {

using namespace coverMode;

// Which family of page ends the generated texts use.
enum class PageEnds { JobSideNup, PlainNup, Single };

PageEnds pageEnds(const PrintableDataConverter& c) {
    if (c.nup <= 1) return PageEnds::Single;
    return c.pdfFlag ? PageEnds::JobSideNup : PageEnds::PlainNup;
}

// Sets t to `format` with its "%@" replaced by t.
void wrap(std::string& t, std::string_view format) {
    std::size_t at = format.find("%@");
    t = std::string(format.substr(0, at)) + t + std::string(format.substr(at + 2));
}

// The text for the page-end case; `single` with a border, `singlePlain` without.
std::string_view pick(const PrintableDataConverter& c, std::string_view jobSide,
                      std::string_view plain, std::string_view single,
                      std::string_view singlePlain) {
    switch (pageEnds(c)) {
    case PageEnds::JobSideNup:
        return jobSide;
    case PageEnds::PlainNup:
        return plain;
    case PageEnds::Single:
        break;
    }
    return c.borderFlag ? single : singlePlain;
}

bool has(int32_t code, int32_t bits) {
    return (code & bits) != 0;
}

constexpr std::string_view kFinalPage =
    "\nfinalpage\n%@\nuserdict/showpage/nupshowpage load put\nstartnup\n";
constexpr std::string_view kPageDeviceAround = "\ncurrentpagedevice\n%@\nsetpagedevice\n";
constexpr std::string_view kPageDeviceBefore = "\ncurrentpagedevice\n%@\n";

} // namespace

namespace cover {

void reduceForOnePage(PrintableDataConverter& c) {
    if (c.jobInfo.originalPageCount != 1) return;
    int32_t& code = c.covermodeCode;
    if (has(code, frontOutside | frontInside)) {
        bool backPrinted = has(code, backOutside | backInside);
        code &= ~(backOutside | backInside);
        if (!backPrinted && has(code, frontOutside) && has(code, frontInside)) code &= ~frontInside;
    } else if (has(code, backOutside) && has(code, backInside)) {
        code &= ~backOutside;
    }
}

void addCapturePageEnds(PrintableDataConverter& c) {
    const int32_t code = c.covermodeCode;
    const bool jobSide = pageEnds(c) == PageEnds::JobSideNup;
    std::string& back = c.backCoverStr;
    std::string& front = c.frontCoverStr;

    // The back cover: wrapped for job-side N-up, appended to otherwise.
    auto backEnds = [&](std::string_view jobSideFormat, std::string_view plain,
                        std::string_view single, std::string_view singlePlain) {
        if (jobSide)
            wrap(back, jobSideFormat);
        else
            back += pick(c, "", plain, single, singlePlain);
    };
    if (has(code, backOutside) && !has(code, backInside))
        backEnds("%@\nshowpage\n", "ESPshowpage\n", "showpage\n", "showpage\n");
    else if (has(code, blankFrontAndBack) && c.duplexFlag)
        backEnds("%@\nshowpage\nshowpage\n", "ESPshowpage\nESPshowpage\n",
                 "ESPshowpage\nESPshowpage\n", "showpage\nshowpage\n");
    else if (has(code, blankFrontAndBack))
        backEnds("%@\nshowpage\n", "ESPshowpage\n", "ESPshowpage\n", "showpage\n");

    if ((has(code, frontInside) && !has(code, frontOutside)) ||
        has(code, blankFront | blankFrontAndBack))
        wrap(front, pick(c, "%@\nshowpage\n", "\n%@\nESPshowpage\n", "\n%@\nESPshowpage\n",
                         "\n%@\nshowpage\n"));

    // A two-sheet document printed on both covers. Only under job-side N-up
    // does the page count count pages; otherwise it counts sheets.
    const int32_t perSheet = jobSide ? c.nup : 1;
    if (c.jobInfo.originalPageCount / static_cast<uint32_t>(perSheet) == 2 &&
        has(code, frontOutside) && has(code, frontInside) && has(code, backOutside | backInside))
        wrap(back, pick(c,
                        "\nsetpagedevice\n%@\nfinalpage\nshowpage\nuserdict/showpage/nupshowpage "
                        "load put\nstartnup\n",
                        "\nsetpagedevice\n%@\nESPshowpage\n", "\nsetpagedevice\n%@\nshowpage\n",
                        "\nsetpagedevice\n%@\nshowpage\n"));
}

void finishAtEndOfSetup(PrintableDataConverter& c) {
    const int32_t code = c.covermodeCode;
    if (code == 0) return;
    const bool jobSide = pageEnds(c) == PageEnds::JobSideNup;
    const uint32_t pages = c.jobInfo.originalPageCount;
    const bool frontPrinted = has(code, frontOutside | frontInside);
    const bool backPrinted = has(code, backOutside | backInside);
    std::string& front = c.frontCoverStr;
    std::string& back = c.backCoverStr;
    std::string& media = c.cvmediaStr;

    if (has(code, blankFront | blankFrontAndBack)) {
        if (c.duplexFlag)
            wrap(front, pick(c,
                             "\nfinalpage\n%@\nshowpage\nuserdict/showpage/nupshowpage load "
                             "put\nstartnup\n",
                             "\n%@\nESPshowpage\n", "\n%@\nESPshowpage\n", "\n%@\nshowpage\n"));
        wrap(front, kPageDeviceAround);
        c.queueToWriteString(withSystemSetPageDevice(front));
        if (jobSide) {
            wrap(media, kFinalPage);
            wrap(back, kFinalPage);
        }
        c.queueToWriteString(withSystemSetPageDevice(media));
    } else if (!backPrinted && c.covermodeButtonState == 2) {
        if (jobSide)
            wrap(back, c.duplexFlag ? "\nfinalpage\n%@\nshowpage\nshowpage\nuserdict/showpage/"
                                      "nupshowpage load put\nstartnup\n"
                                    : "\nfinalpage\n%@\nshowpage\nuserdict/showpage/nupshowpage "
                                      "load put\nstartnup\n");
        else if (c.duplexFlag)
            back += pick(c, "", "ESPshowpage\nESPshowpage\n", "ESPshowpage\nESPshowpage\n",
                         "showpage\nshowpage\n");
        else
            back += pick(c, "", "ESPshowpage\n", "ESPshowpage\n", "showpage\n");
        if (jobSide) {
            wrap(front, kFinalPage);
            wrap(media, kFinalPage);
        }
        wrap(front, kPageDeviceBefore);
    } else if (!frontPrinted && backPrinted && c.covermodeButtonState == 2) {
        if (c.duplexFlag)
            wrap(front, pick(c,
                             "\nfinalpage\n%@\nshowpage\nshowpage\nuserdict/showpage/nupshowpage "
                             "load put\nstartnup\n",
                             "\n%@\nESPshowpage\nESPshowpage\n", "\n%@\nESPshowpage\nESPshowpage\n",
                             "\n%@\nshowpage\nshowpage\n"));
        else
            wrap(front, pick(c,
                             "\nfinalpage\n%@\nshowpage\nuserdict/showpage/nupshowpage load "
                             "put\nstartnup\n",
                             "\n%@\nESPshowpage\n", "\n%@\nESPshowpage\n", "\n%@\nshowpage\n"));
        wrap(front, kPageDeviceAround);
        c.queueToWriteString(withSystemSetPageDevice(front));
        if (jobSide) {
            wrap(back, kFinalPage);
            wrap(media, kFinalPage);
        }
        c.queueToWriteString(withSystemSetPageDevice(media));
        const bool twoSheets = pages == 2 || (jobSide && pages / static_cast<uint32_t>(c.nup) == 2);
        const bool oneSheet = pages == 1 || (jobSide && pages / static_cast<uint32_t>(c.nup) == 1);
        if ((twoSheets && has(code, backOutside) && has(code, backInside)) ||
            (oneSheet && backPrinted)) {
            c.queueToWriteString(withSystemSetPageDevice(back));
            c.backCoverWritten = true;
        }
    } else {
        if (jobSide) {
            wrap(front, kFinalPage);
            wrap(back, kFinalPage);
            wrap(media, kFinalPage);
        }
        wrap(front, kPageDeviceBefore);
    }
}

} // namespace cover

} // namespace orv
