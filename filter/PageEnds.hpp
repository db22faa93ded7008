#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// The page ends of the PostScript that the filter generates at page
// boundaries (cover sheets, inserted sheets, interleaves). Which page end a
// text needs depends on how the job's pages are laid out on the sheets, so
// each such text is kept here once, in the form each layout needs. %@ marks
// where a text takes the media selection or the text it wraps.
namespace orv {

// Restarts the job's own N-up layout after a generated page.
inline constexpr std::string_view kRestartNup =
    "\nuserdict/showpage/nupshowpage load put\nstartnup\n";

// How the job's pages reach the sheets, which decides the page ends a generated text uses.
enum class PageEnds {
    JobSideNup,     // N-up laid out by the job's own procedures: the texts end its
                    // sheet with "finalpage" and restart the N-up afterwards
    PlainNup,       // N-up laid out by the spooler: "ESPshowpage"
    SingleBordered, // one page a side, with a border: mostly "ESPshowpage"
    Single,         // one page a side: "showpage"
};

constexpr PageEnds pageEndsFor(int32_t nup, bool pdfFlag, bool borderFlag) {
    if (nup <= 1) return borderFlag ? PageEnds::SingleBordered : PageEnds::Single;
    return pdfFlag ? PageEnds::JobSideNup : PageEnds::PlainNup;
}

// A generated text made of literal parts, joined when compiling so that a
// shared part such as kRestartNup is spelled once.
class JoinedText {
  public:
    template <std::size_t N>
    consteval JoinedText(const char (&literal)[N])
        : JoinedText({std::string_view(literal, N - 1)}) {}

    consteval JoinedText(std::initializer_list<std::string_view> parts) {
        for (std::string_view part : parts)
            for (char c : part) {
                if (size_ == chars_.size()) throw "a generated text is longer than its capacity";
                chars_[size_++] = c;
            }
    }

    constexpr operator std::string_view() const { return {chars_.data(), size_}; }

  private:
    std::array<char, 144> chars_{};
    std::size_t size_ = 0;
};

// One generated text in the form each case of PageEnds needs.
struct PageEndTexts {
    JoinedText jobSideNup, plainNup, singleBordered, single;

    static consteval PageEndTexts inEveryCase(JoinedText text) { return {text, text, text, text}; }

    constexpr std::string_view operator[](PageEnds ends) const {
        switch (ends) {
        case PageEnds::JobSideNup:
            return jobSideNup;
        case PageEnds::PlainNup:
            return plainNup;
        case PageEnds::SingleBordered:
            return singleBordered;
        case PageEnds::Single:
            break;
        }
        return single;
    }
};

// The word that ends a generated page; under job-side N-up the plain "showpage".
inline constexpr PageEndTexts kPageEndWord{
    .jobSideNup = "showpage",
    .plainNup = "ESPshowpage",
    .singleBordered = "ESPshowpage",
    .single = "showpage",
};

// Under job-side N-up: ends the job's current N-up sheet in front of the
// text and restarts the N-up behind it.
inline constexpr JoinedText kEndNupSheet{"\nfinalpage\n%@", kRestartNup};

// --- Inserted sheets (page insertion); %@ is the insert media selection.
// Each opening saves the page device and selects the insert media; each
// closing restores the page device. The even-gap forms first end the last
// body page, whose sheet's back would otherwise stay empty.

// A blank inserted sheet, opened and closed in one text.
inline constexpr PageEndTexts kBlankSheetOneSided{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\nshowpage\n%@\nshowpage", kRestartNup,
                   "setpagedevice\nrestore\n"},
    .plainNup = "save\ncurrentpagedevice\n%@\nESPshowpage\nsetpagedevice\nrestore\n",
    .singleBordered = "save\ncurrentpagedevice\n%@\nESPshowpage\nsetpagedevice\nrestore\n",
    .single = "save\ncurrentpagedevice\n%@\nshowpage\nsetpagedevice\nrestore\n",
};
inline constexpr PageEndTexts kBlankSheetTwoSided{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\n%@\nshowpage\nshowpage", kRestartNup,
                   "setpagedevice\nrestore\n"},
    .plainNup = "save\ncurrentpagedevice\n%@\nESPshowpage\nESPshowpage\nsetpagedevice\nrestore\n",
    .singleBordered =
        "save\ncurrentpagedevice\n%@\nESPshowpage\nESPshowpage\nsetpagedevice\nrestore\n",
    .single = "save\ncurrentpagedevice\n%@\nshowpage\nshowpage\nsetpagedevice\nrestore\n",
};
inline constexpr PageEndTexts kBlankSheetTwoSidedEvenGap{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\nshowpage\n%@\nshowpage\nshowpage",
                   kRestartNup, "setpagedevice\nrestore\n"},
    .plainNup =
        "ESPshowpage\nsave\ncurrentpagedevice\n%@\nESPshowpage\nESPshowpage\nsetpagedevice\n"
        "restore\n",
    .singleBordered = "ESPshowpage\nsave\ncurrentpagedevice\n%@\nESPshowpage\nESPshowpage\n"
                      "setpagedevice\nrestore\n",
    .single = "showpage\nsave\ncurrentpagedevice\n%@\nshowpage\nshowpage\nsetpagedevice\nrestore\n",
};

// Opens a sheet whose front takes the listed page.
inline constexpr PageEndTexts kOpenSheetForFront{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\n%@", kRestartNup},
    .plainNup = "save\ncurrentpagedevice\n%@\n",
    .singleBordered = "save\ncurrentpagedevice\n%@\n",
    .single = "save\ncurrentpagedevice\n%@\n",
};
inline constexpr PageEndTexts kOpenSheetForFrontEvenGap{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\nshowpage\n%@", kRestartNup},
    .plainNup = "ESPshowpage\nsave\ncurrentpagedevice\n%@\n",
    .singleBordered = "ESPshowpage\nsave\ncurrentpagedevice\n%@\n",
    .single = "showpage\nsave\ncurrentpagedevice\n%@\n",
};

// Opens a sheet whose back takes the listed page: the page end after the
// media selection leaves its front blank.
inline constexpr PageEndTexts kOpenSheetForBack{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\n%@\nshowpage", kRestartNup},
    .plainNup = "save\ncurrentpagedevice\n%@\nESPshowpage\n",
    .singleBordered = "save\ncurrentpagedevice\n%@\nESPshowpage\n",
    .single = "save\ncurrentpagedevice\n%@\nshowpage\n",
};
inline constexpr PageEndTexts kOpenSheetForBackEvenGap{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\nshowpage\n%@\nshowpage", kRestartNup},
    .plainNup = "ESPshowpage\nsave\ncurrentpagedevice\n%@\nESPshowpage\n",
    .singleBordered = "ESPshowpage\nsave\ncurrentpagedevice\n%@\nESPshowpage\n",
    .single = "showpage\nsave\ncurrentpagedevice\n%@\nshowpage\n",
};

// Closes a sheet behind the pages it took.
inline constexpr PageEndTexts kCloseSheet = PageEndTexts::inEveryCase("\nsetpagedevice\nrestore\n");
// Closes a sheet that took one page on its front: the extra page end leaves its back blank.
inline constexpr PageEndTexts kCloseSheetWithBlankBack{
    .jobSideNup = "\nsave\ncurrentpagedevice\nfinalpage\nshowpage\nsetpagedevice\nrestore\n"
                  "setpagedevice\nrestore\n",
    .plainNup = "\nESPshowpage\nsetpagedevice\nrestore\n",
    .singleBordered = "\nESPshowpage\nsetpagedevice\nrestore\n",
    .single = "\nshowpage\nsetpagedevice\nrestore\n",
};

// A run of listed pages, each on the front of a sheet of its own: the switch
// closes one sheet and opens the next; the opening after a switch closes the
// sheet the switch opened.
inline constexpr PageEndTexts kSwitchSheet{
    .jobSideNup = {"\nsave\ncurrentpagedevice\nfinalpage\nshowpage\n%@", kRestartNup},
    .plainNup = "\nESPshowpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
    .singleBordered = "\nESPshowpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
    .single = "\nshowpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
};
inline constexpr PageEndTexts kOpenSheetAfterSwitch{
    .jobSideNup = {"\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\nfinalpage\n%@", kRestartNup},
    .plainNup = "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
    .singleBordered = "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
    .single = "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
};
inline constexpr PageEndTexts kOpenSheetAfterSwitchEvenGap{
    .jobSideNup = {"\nfinalpage\nshowpage\n%@", kRestartNup},
    .plainNup = "ESPshowpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
    .singleBordered = "ESPshowpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
    .single = "showpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n",
};

// --- Interleaves; %@ is the interleaf media selection.

// A blank interleaf: selects the interleaf media and ejects one blank page.
inline constexpr PageEndTexts kBlankInterleaf{
    .jobSideNup = {"save\ncurrentpagedevice\nfinalpage\n%@\nshowpage", kRestartNup},
    .plainNup = "save\ncurrentpagedevice\n%@ESPshowpage\nsetpagedevice\nrestore\n",
    .singleBordered = "save\ncurrentpagedevice\n%@ESPshowpage\nsetpagedevice\nrestore\n",
    .single = "save\ncurrentpagedevice\n%@showpage\nsetpagedevice\nrestore\n",
};
// The media selection in front of a copy interleaf.
inline constexpr PageEndTexts kCopyInterleafMedia{
    .jobSideNup = {"finalpage\n%@", kRestartNup},
    .plainNup = "%@",
    .singleBordered = "%@",
    .single = "%@",
};

// --- Cover sheets placed among the pages; %@ is the cover or body media text.

// In front of the body media selection: the extra page end leaves the front cover's inside blank.
inline constexpr PageEndTexts kFrontCoverInsideBlank{
    .jobSideNup = "\nshowpage\n%@",
    .plainNup = "\nESPshowpage\n%@",
    .singleBordered = "\nESPshowpage\n%@",
    .single = "\nshowpage\n%@",
};
// In front of the back cover: ends a body sheet whose back would stay empty,
// so that the back cover starts on a sheet of its own.
inline constexpr PageEndTexts kBodySheetEndBeforeBackCover{
    .jobSideNup = "\nfinalpage\nshowpage\n%@",
    .plainNup = "\nESPshowpage\n%@",
    .singleBordered = "\nESPshowpage\n%@",
    .single = "\nshowpage\n%@",
};
inline constexpr PageEndTexts kBodySheetEndBeforeBlankBackCover{
    .jobSideNup = {"\nfinalpage\nshowpage\n%@", kRestartNup},
    .plainNup = "\nESPshowpage\n%@",
    .singleBordered = "\nESPshowpage\n%@",
    .single = "\nshowpage\n%@",
};
// The back cover of a one-page job with a front cover, placed at the trailer.
// When the page goes on the front cover's outside alone, two-sided, the page
// end in front leaves the cover's inside blank.
inline constexpr PageEndTexts kOnePageBackCover{
    .jobSideNup = kEndNupSheet,
    .plainNup = "%@",
    .singleBordered = "%@",
    .single = "%@",
};
inline constexpr PageEndTexts kOnePageBackCoverAfterBlankInside{
    .jobSideNup = {"\nfinalpage\nshowpage\n%@", kRestartNup},
    .plainNup = "\nESPshowpage\n%@\n",
    .singleBordered = "\nESPshowpage\n%@\n",
    .single = "\nshowpage\n%@\n",
};

// --- Cover texts prepared by the setup pass; %@ is the cover text so far.

// When the cover media block is captured. A back cover printed on its outside only:
inline constexpr PageEndTexts kBackOutsideOnly{
    .jobSideNup = "%@\nshowpage\n",
    .plainNup = "%@ESPshowpage\n",
    .singleBordered = "%@showpage\n",
    .single = "%@showpage\n",
};
// Blank front and back covers: the back cover, two-sided or one-sided.
inline constexpr PageEndTexts kBlankCoversBackTwoSided{
    .jobSideNup = "%@\nshowpage\nshowpage\n",
    .plainNup = "%@ESPshowpage\nESPshowpage\n",
    .singleBordered = "%@ESPshowpage\nESPshowpage\n",
    .single = "%@showpage\nshowpage\n",
};
inline constexpr PageEndTexts kBlankCoversBackOneSided{
    .jobSideNup = "%@\nshowpage\n",
    .plainNup = "%@ESPshowpage\n",
    .singleBordered = "%@ESPshowpage\n",
    .single = "%@showpage\n",
};
// A front cover printed on its inside only, or blank: its blank outside.
inline constexpr PageEndTexts kFrontOutsideBlank{
    .jobSideNup = "%@\nshowpage\n",
    .plainNup = "\n%@\nESPshowpage\n",
    .singleBordered = "\n%@\nESPshowpage\n",
    .single = "\n%@\nshowpage\n",
};
// The back cover of a two-sheet document printed on both covers, behind the
// body media selection.
inline constexpr PageEndTexts kTwoSheetBackCover{
    .jobSideNup = {"\nsetpagedevice\n%@\nfinalpage\nshowpage", kRestartNup},
    .plainNup = "\nsetpagedevice\n%@\nESPshowpage\n",
    .singleBordered = "\nsetpagedevice\n%@\nshowpage\n",
    .single = "\nsetpagedevice\n%@\nshowpage\n",
};

// At the end of the setup: a blank side, or both sides, of the front or back cover.
inline constexpr PageEndTexts kFrontBlankSide{
    .jobSideNup = {"\nfinalpage\n%@\nshowpage", kRestartNup},
    .plainNup = "\n%@\nESPshowpage\n",
    .singleBordered = "\n%@\nESPshowpage\n",
    .single = "\n%@\nshowpage\n",
};
inline constexpr PageEndTexts kFrontBlankSides{
    .jobSideNup = {"\nfinalpage\n%@\nshowpage\nshowpage", kRestartNup},
    .plainNup = "\n%@\nESPshowpage\nESPshowpage\n",
    .singleBordered = "\n%@\nESPshowpage\nESPshowpage\n",
    .single = "\n%@\nshowpage\nshowpage\n",
};
inline constexpr PageEndTexts kBackBlankSide{
    .jobSideNup = {"\nfinalpage\n%@\nshowpage", kRestartNup},
    .plainNup = "%@ESPshowpage\n",
    .singleBordered = "%@ESPshowpage\n",
    .single = "%@showpage\n",
};
inline constexpr PageEndTexts kBackBlankSides{
    .jobSideNup = {"\nfinalpage\n%@\nshowpage\nshowpage", kRestartNup},
    .plainNup = "%@ESPshowpage\nESPshowpage\n",
    .singleBordered = "%@ESPshowpage\nESPshowpage\n",
    .single = "%@showpage\nshowpage\n",
};

} // namespace orv
