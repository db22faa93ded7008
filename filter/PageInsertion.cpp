#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

#include <algorithm>

namespace orv {

// Page insertion: a sheet of the insert media in front of each listed page,
// blank (mode 0), with the listed page on its front (1), on its back (2), or
// with the listed page and the one after it on its two sides (3).

namespace {

constexpr std::size_t kMaxEntries = 10;
constexpr const char* kRestartNup = "\nuserdict/showpage/nupshowpage load put\nstartnup\n";

bool isListSeparator(char c) {
    return c == ',' || c == '\\' || c == ' ';
}

} // namespace

// The recorded list ("3,5,9," or with escaped spaces) becomes at most 10
// page numbers, ascending and without repeats: the list may come from any
// option list, and each target must lie behind the one before it. The user
// lists pages of the document; under N-up a sheet goes in front of the sheet
// (side) that holds the listed page, so pages of one sheet name the same one.
void PublishingEngine::parseInsertList() {
    insertList_.clear();
    insertIndex_ = 0;
    nextInsertPage_ = 0;
    if (!converter_.hasPageinsertValue) return;
    std::string_view list = converter_.pageinsertValue;
    std::size_t i = 0;
    while (i < list.size() && insertList_.size() < kMaxEntries) {
        while (i < list.size() && isListSeparator(list[i]))
            ++i;
        if (i == list.size()) break;
        int64_t value = 0;
        std::size_t j = i;
        for (; j < list.size() && list[j] >= '0' && list[j] <= '9'; ++j)
            value = std::min<int64_t>(value * 10 + (list[j] - '0'), INT32_MAX);
        while (j < list.size() && !isListSeparator(list[j]))
            ++j;
        i = j;
        insertList_.push_back(markerForDocumentPage(value));
    }
    std::sort(insertList_.begin(), insertList_.end());
    insertList_.erase(std::unique(insertList_.begin(), insertList_.end()), insertList_.end());
    if (!insertList_.empty()) nextInsertPage_ = insertList_.front();
}

// True while a listed page can still be reached: the entry test can pass now
// or later (targets only move forward).
bool PublishingEngine::insertionPending() const {
    const int32_t mode = converter_.pageinsertCode;
    if (mode < 0 || mode > 3 || insertIndex_ >= insertList_.size() || nextInsertPage_ < 0)
        return false;
    return insertOpen_ ||
           (firstBodyPage_ <= nextInsertPage_ && nextInsertPage_ <= pageCount_ - backSides_);
}

bool PublishingEngine::insertionEntryOpen() const {
    const int32_t mode = converter_.pageinsertCode;
    // Any other mode inserts nothing.
    if (mode < 0 || mode > 3) return false;
    return (nextInsertPage_ <= pageCount_ - backSides_ || insertOpen_) &&
           insertIndex_ < insertList_.size() && firstBodyPage_ <= nextInsertPage_;
}

void PublishingEngine::takeNextEntry() {
    if (insertIndex_ + 1 >= insertList_.size()) {
        nextInsertPage_ = -1;
    } else {
        ++insertIndex_;
        nextInsertPage_ = insertList_[insertIndex_];
    }
}

// relativePage and the two-sided gap g for a sheet opened at `page`; an even g
// means the last body sheet's back is still empty.
void PublishingEngine::computeGap(int64_t page) {
    relativePage_ = page - frontPagesUsed_;
    gap_ = relativePage_ - parityBase_;
    if (jobSideNup()) gap_ = ceilDiv(gap_, nup_);
}

void PublishingEngine::pageInsertionStep() {
    std::size_t from = 0;
    while (insertionEntryOpen()) {
        MarkerTarget target = nextInsertPage_ > pageCount_
                                  ? MarkerTarget{"%%Tr", {}}
                                  : MarkerTarget{pageMarker(nextInsertPage_), nextInsertPage_};
        auto p = locateMarker({window_, chunkLength_}, target, from);
        if (!p) return;
        const int64_t before = nextInsertPage_;
        const bool wasOpen = insertOpen_;
        const std::size_t made = insertions_.size();
        insertAtPage(*p);
        if (insertions_.size() != made)
            recordInsertedSheet(streamPosition(*p), insertOpen_ || pairSwitch_);
        if (nextInsertPage_ == before && insertOpen_ == wasOpen) return; // no progress
        from = *p;
    }
}

void PublishingEngine::insertAtPage(std::size_t offset) {
    const int32_t mode = converter_.pageinsertCode;
    const bool nupJob = jobSideNup();
    const bool twoSided = converter_.duplexFlag;
    const std::string word(pageEndWord());
    const std::string& media = converter_.pimediaStr;
    const int64_t step = pageStep();
    const int64_t page = nextInsertPage_;
    auto put = [&](const std::string& format) { insert(offset, wrapText(format, media)); };
    const std::string restart = kRestartNup;

    // Mode 1's opening, also used by mode 3.
    auto openFront = [&](bool evenGap) {
        if (evenGap)
            put(nupJob ? "save\ncurrentpagedevice\nfinalpage\nshowpage\n%@" + restart
                       : word + "\nsave\ncurrentpagedevice\n%@\n");
        else
            put(nupJob ? "save\ncurrentpagedevice\nfinalpage\n%@" + restart
                       : "save\ncurrentpagedevice\n%@\n");
    };
    // Mode 1's two-sided closing: the extra page end leaves the sheet's back blank.
    auto closeWithBlankBack = [&] {
        put(nupJob ? "\nsave\ncurrentpagedevice\nfinalpage\nshowpage\nsetpagedevice\nrestore\n"
                     "setpagedevice\nrestore\n"
                   : "\n" + word + "\nsetpagedevice\nrestore\n");
    };
    const std::string plainClose = "\nsetpagedevice\nrestore\n";

    switch (mode) {
    case 0: {
        computeGap(page);
        const bool even = gap_ % 2 == 0;
        if (twoSided && even)
            put(nupJob ? "save\ncurrentpagedevice\nfinalpage\nshowpage\n%@\nshowpage\nshowpage" +
                             restart + "setpagedevice\nrestore\n"
                       : word + "\nsave\ncurrentpagedevice\n%@\n" + word + "\n" + word +
                             "\nsetpagedevice\nrestore\n");
        else if (twoSided)
            put(nupJob ? "save\ncurrentpagedevice\nfinalpage\n%@\nshowpage\nshowpage" + restart +
                             "setpagedevice\nrestore\n"
                       : "save\ncurrentpagedevice\n%@\n" + word + "\n" + word +
                             "\nsetpagedevice\nrestore\n");
        else
            put(nupJob ? "save\ncurrentpagedevice\nfinalpage\nshowpage\n%@\nshowpage" + restart +
                             "setpagedevice\nrestore\n"
                       : "save\ncurrentpagedevice\n%@\n" + word + "\nsetpagedevice\nrestore\n");
        parityBase_ = relativePage_ - step;
        takeNextEntry();
        return;
    }
    case 1:
        if (!insertOpen_) {
            computeGap(page);
            openFront(twoSided && gap_ % 2 == 0);
            nextInsertPage_ = page + step;
            parityBase_ = relativePage_;
            insertOpen_ = true;
        } else {
            if (twoSided)
                closeWithBlankBack();
            else
                put(plainClose);
            takeNextEntry();
            insertOpen_ = false;
        }
        return;
    case 2:
        if (!insertOpen_) {
            computeGap(page);
            // The page end after the media selection leaves the sheet's front blank.
            if (gap_ % 2 == 0)
                put(nupJob ? "save\ncurrentpagedevice\nfinalpage\nshowpage\n%@\nshowpage" + restart
                           : word + "\nsave\ncurrentpagedevice\n%@\n" + word + "\n");
            else
                put(nupJob ? "save\ncurrentpagedevice\nfinalpage\n%@\nshowpage" + restart
                           : "save\ncurrentpagedevice\n%@\n" + word + "\n");
            nextInsertPage_ = page + step;
            parityBase_ = relativePage_;
            insertOpen_ = true;
        } else {
            put(plainClose);
            takeNextEntry();
            insertOpen_ = false;
        }
        return;
    case 3:
        if (!insertOpen_) {
            computeGap(page);
            const bool even = gap_ % 2 == 0;
            if (!pairSwitch_)
                openFront(even);
            else if (even)
                put(nupJob ? "\nfinalpage\nshowpage\n%@" + restart
                           : word + "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n");
            else
                put(nupJob ? "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\nfinalpage\n%@" +
                                 restart
                           : "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n");
            const bool nextListedFollows = insertIndex_ + 1 < insertList_.size() &&
                                           insertList_[insertIndex_ + 1] == page + step;
            if (nextListedFollows || page >= pageCount_ - backSides_) {
                // The sheet gets no second body page.
                nextInsertPage_ = page + step;
                parityBase_ = relativePage_;
            } else {
                parityBase_ = relativePage_ + 1;
                nextInsertPage_ = page + 2 * step;
            }
            insertOpen_ = true;
            pairSwitch_ = false;
            return;
        }
        if (relativePage_ != parityBase_ || nextInsertPage_ != insertList_[insertIndex_] + step) {
            put(plainClose);
            takeNextEntry();
            insertOpen_ = false;
        } else if (insertIndex_ + 2 >= insertList_.size() ||
                   insertList_[insertIndex_ + 1] != insertList_[insertIndex_ + 2] - step) {
            closeWithBlankBack();
            parityBase_ = relativePage_;
            takeNextEntry();
            insertOpen_ = false;
        } else {
            // The next two entries continue the run: close this sheet and open the next.
            put(nupJob ? "\nsave\ncurrentpagedevice\nfinalpage\nshowpage\n%@" + restart
                       : "\n" + word + "\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n%@\n");
            insertIndex_ += 2;
            nextInsertPage_ = insertList_[insertIndex_];
            insertOpen_ = false;
            pairSwitch_ = true;
            parityBase_ = relativePage_;
        }
        return;
    default:
        return;
    }
}

} // namespace orv
