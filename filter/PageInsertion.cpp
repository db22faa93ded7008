#include "PageEnds.hpp"
#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

#include <algorithm>

namespace orv {

// Page insertion: a sheet of the insert media in front of each listed page,
// blank (mode 0), with the listed page on its front (1), on its back (2), or
// with the listed page and the one after it on its two sides (3).

namespace {

constexpr std::size_t kMaxEntries = 10;

// Any other mode (pageinsertCode) inserts nothing.
bool isInsertMode(int32_t mode) {
    return mode >= insertMode::blankSheet && mode <= insertMode::pagePair;
}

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
    std::string_view list = converter_.features.pageinsertValue;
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
    if (!isInsertMode(converter_.features.pageinsertCode) || insertIndex_ >= insertList_.size() ||
        nextInsertPage_ < 0)
        return false;
    return insertOpen_ ||
           (firstBodyPage_ <= nextInsertPage_ && nextInsertPage_ <= pageCount_ - backSides_);
}

bool PublishingEngine::insertionEntryOpen() const {
    if (!isInsertMode(converter_.features.pageinsertCode)) return false;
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

bool PublishingEngine::gapIsEven() const {
    return gap_ % 2 == 0;
}

void PublishingEngine::pageInsertionStep() {
    std::size_t from = 0;
    while (insertionEntryOpen()) {
        auto p = locate(nextInsertPage_ > pageCount_ ? MarkerTarget::trailer()
                                                     : MarkerTarget::page(nextInsertPage_),
                        from);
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
    switch (converter_.features.pageinsertCode) {
    case insertMode::blankSheet:
        insertBlankSheet(offset);
        return;
    case insertMode::pageOnFront:
        insertSheetWithPageOnFront(offset);
        return;
    case insertMode::pageOnBack:
        insertSheetWithPageOnBack(offset);
        return;
    case insertMode::pagePair:
        insertSheetWithPagePair(offset);
        return;
    default:
        return;
    }
}

void PublishingEngine::insertBlankSheet(std::size_t offset) {
    computeGap(nextInsertPage_);
    if (!converter_.layout.duplexFlag)
        insertSheetText(offset, kBlankSheetOneSided);
    else
        insertSheetText(offset, gapIsEven() ? kBlankSheetTwoSidedEvenGap : kBlankSheetTwoSided);
    parityBase_ = relativePage_ - pageStep();
    takeNextEntry();
}

void PublishingEngine::insertSheetWithPageOnFront(std::size_t offset) {
    if (insertOpen_) {
        closeSheet(offset, converter_.layout.duplexFlag ? kCloseSheetWithBlankBack : kCloseSheet);
        return;
    }
    computeGap(nextInsertPage_);
    openSheetForFront(offset, converter_.layout.duplexFlag && gapIsEven());
    keepSheetOpenFor(nextInsertPage_, 1);
}

void PublishingEngine::insertSheetWithPageOnBack(std::size_t offset) {
    if (insertOpen_) {
        closeSheet(offset, kCloseSheet);
        return;
    }
    // The same texts whether or not the job is two-sided.
    computeGap(nextInsertPage_);
    insertSheetText(offset, gapIsEven() ? kOpenSheetForBackEvenGap : kOpenSheetForBack);
    keepSheetOpenFor(nextInsertPage_, 1);
}

void PublishingEngine::insertSheetWithPagePair(std::size_t offset) {
    if (insertOpen_)
        closeSheetOfPagePair(offset);
    else
        openSheetForPagePair(offset);
}

// The listed page goes on the sheet's front and the page after it on its
// back, unless that page is listed too or the sheet holds the last body page.
void PublishingEngine::openSheetForPagePair(std::size_t offset) {
    const int64_t page = nextInsertPage_;
    computeGap(page);
    if (!pairSwitch_)
        openSheetForFront(offset, gapIsEven());
    else
        insertSheetText(offset, gapIsEven() ? kOpenSheetAfterSwitchEvenGap : kOpenSheetAfterSwitch);
    const bool nextListedFollows =
        insertIndex_ + 1 < insertList_.size() && insertList_[insertIndex_ + 1] == page + pageStep();
    keepSheetOpenFor(page, nextListedFollows || page >= pageCount_ - backSides_ ? 1 : 2);
    pairSwitch_ = false;
}

void PublishingEngine::closeSheetOfPagePair(std::size_t offset) {
    const int64_t step = pageStep();
    if (relativePage_ != parityBase_ || nextInsertPage_ != insertList_[insertIndex_] + step) {
        closeSheet(offset, kCloseSheet);
    } else if (insertIndex_ + 2 >= insertList_.size() ||
               insertList_[insertIndex_ + 1] != insertList_[insertIndex_ + 2] - step) {
        parityBase_ = relativePage_;
        closeSheet(offset, kCloseSheetWithBlankBack);
    } else {
        // The next two entries continue the run: close this sheet and open the next.
        insertSheetText(offset, kSwitchSheet);
        insertIndex_ += 2;
        nextInsertPage_ = insertList_[insertIndex_];
        insertOpen_ = false;
        pairSwitch_ = true;
        parityBase_ = relativePage_;
    }
}

void PublishingEngine::insertSheetText(std::size_t offset, const PageEndTexts& texts) {
    insert(offset, wrapText(texts[pageEnds()], converter_.texts.pimediaStr));
}

void PublishingEngine::openSheetForFront(std::size_t offset, bool endBodyPageFirst) {
    insertSheetText(offset, endBodyPageFirst ? kOpenSheetForFrontEvenGap : kOpenSheetForFront);
}

void PublishingEngine::keepSheetOpenFor(int64_t page, int64_t pages) {
    nextInsertPage_ = page + pages * pageStep();
    parityBase_ = relativePage_ + pages - 1;
    insertOpen_ = true;
}

void PublishingEngine::closeSheet(std::size_t offset, const PageEndTexts& closing) {
    insertSheetText(offset, closing);
    takeNextEntry();
    insertOpen_ = false;
}

} // namespace orv
