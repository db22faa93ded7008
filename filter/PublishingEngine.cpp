/*
 * Streams the job to the destination in chunks and puts covers, inserted sheets and interleaves at
 * the page boundaries found on the way. ChunkStream supplies the bytes, the scanner sees them one
 * chunk ahead, the steps queue insertions for the current window, and writeChunk merges those with
 * the job's bytes into EngineOutput. Marker positions count from the first byte handed to run,
 * while insertion offsets count from the window's start; chunkStart_ links the two. Once no
 * feature has work left, the remaining bytes are passed through without scanning.
 */
#include "PublishingEngine.hpp"

#include "CoverMode.hpp"
#include "PageCopy.hpp"
#include "PageDevice.hpp"
#include "PrintableDataConverter.hpp"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kOutputBlock = 64 * 1024;

// A zero byte counts too, since PostScript treats it as white space.
bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

} // namespace

// --- ChunkStream

ChunkStream::ChunkStream(std::string_view rest, std::shared_ptr<ByteStream> file)
    : rest_(rest), file_(std::move(file)), block_(new char[kReadBlock]) {}

// Call only when the block is used up, because it overwrites it. A read of zero bytes marks the
// end for good, so the file is not read again.
bool ChunkStream::refill() {
    if (atEnd_ || !file_) return false;
    blockSize_ = file_->read(block_.get(), kReadBlock);
    blockUsed_ = 0;
    if (blockSize_ == 0) atEnd_ = true;
    return blockSize_ > 0;
}

// An empty chunk means the end of the stream. Short file reads are joined until kChunkSize is
// reached, so apart from the first chunk only the last can be smaller.
void ChunkStream::next(std::string& chunk) {
    chunk.clear();
    if (!rest_.empty()) {
        // The reader's block ends on a 4096-byte border of the file, so the
        // chunks after this one keep the file's borders.
        chunk.assign(rest_);
        rest_ = {};
        return;
    }
    while (chunk.size() < kChunkSize) {
        if (blockUsed_ == blockSize_ && !refill()) break;
        std::size_t take = std::min(kChunkSize - chunk.size(), blockSize_ - blockUsed_);
        chunk.append(block_.get() + blockUsed_, take);
        blockUsed_ += take;
    }
}

// Hands over what is left of the current block before reading on, so it can take over after any
// number of next calls.
void ChunkStream::drain(EngineOutput& output) {
    output.write(rest_);
    rest_ = {};
    for (;;) {
        if (blockUsed_ == blockSize_ && !refill()) break;
        output.write(std::string_view(block_.get() + blockUsed_, blockSize_ - blockUsed_));
        blockUsed_ = blockSize_;
    }
}

// --- EngineOutput

EngineOutput::EngineOutput(std::shared_ptr<ByteStream> destination)
    : destination_(std::move(destination)) {
    buffer_.reserve(kOutputBlock);
}

// With 60000 bytes held, 10000 more would pass the 65536 limit, so the held ones go out first and
// the new ones are buffered. A piece of a full block or more skips the buffer, after that flush,
// which keeps the order.
void EngineOutput::write(std::string_view bytes) {
    if (bytes.empty()) return;
    // Remembered apart from the buffer, so the spacing checks still work after a flush.
    lastByte_ = bytes.back();
    if (buffer_.size() + bytes.size() > kOutputBlock) {
        flush();
        if (bytes.size() >= kOutputBlock) {
            if (destination_) destination_->writeAll(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void EngineOutput::flush() {
    if (!buffer_.empty() && destination_) destination_->writeAll(buffer_);
    buffer_.clear();
}

// --- PublishingEngine

PublishingEngine::PublishingEngine(PrintableDataConverter& converter)
    : converter_(converter), output_(converter.destination) {}

bool PublishingEngine::jobSideNup() const {
    return converter_.layout.pdfFlag && nup_ > 1;
}

PageEnds PublishingEngine::pageEnds() const {
    return pageEndsFor(nup_, converter_.layout.pdfFlag, converter_.layout.borderFlag);
}

// Rounds up: 7 by 2 is 3.5 and gives 4. The divisor must not be zero.
int64_t PublishingEngine::ceilDiv(int64_t a, int64_t b) const {
    return static_cast<int64_t>(std::ceil(static_cast<double>(a) / static_cast<double>(b)));
}

// The file position has to be taken before the first readChunk, which moves the file on.
void PublishingEngine::run(std::string_view rest) {
    std::shared_ptr<ByteStream> file =
        converter_.printableData ? converter_.printableData->byteStream() : nullptr;
    stream_ = std::make_unique<ChunkStream>(rest, file);
    // Copy interleaves read pages again from the spool file: stream position 0
    // (the first byte of `rest`) lies just behind the reader's last line.
    if (const int64_t at = file ? file->position() : -1; at >= 0)
        fileBase_ = at - static_cast<int64_t>(rest.size());
    // The page begins with the reader's last line (already written), whole.
    if (const FileParser* reader = converter_.printableData.get();
        reader && reader->currentLine()) {
        pageStart_ = reader->lineOffset() - reader->unreadOffset();
        // The scanner reads that line too: it may open declared data or a
        // document. A line cut short has had its rest passed on already.
        const Line& line = *reader->currentLine();
        const std::string_view bytes(line.data(), line.size() - 1); // without the added zero
        if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) {
            // A negative start lets the line end exactly at position 0, where `rest` begins: a
            // line of 14 bytes starts at -14.
            scanner_ = MarkerScanner(-static_cast<int64_t>(bytes.size()));
            scanner_.feed(bytes);
        }
    }
    start();
    readChunk(window_);
    // The second chunk is read ahead so that a comment line starting in the window and ending in
    // the next chunk is already complete for the scanner when the window is handled.
    readChunk(next_);
    while (!window_.empty()) {
        if (!workLeft()) {
            // Nothing more to insert: the rest goes out as it is.
            writeJobBytes(window_);
            writeJobBytes(next_);
            stream_->drain(output_);
            break;
        }
        handleChunk();
        ++chunksDone_;
        chunkStart_ += static_cast<int64_t>(chunkLength_);
        // The swap reuses both strings' memory; readChunk then clears and refills the one just
        // written.
        window_.swap(next_);
        readChunk(next_);
    }
    output_.flush();
}

void PublishingEngine::start() {
    pageCount_ = static_cast<int32_t>(converter_.jobInfo.originalPageCount);
    nup_ = converter_.layout.nup;
    firstBodyPage_ =
        (converter_.features.covermodeCode & coverMode::frontPrinted) == coverMode::frontPrinted
            ? 3
            : 2;
    parseInsertList();
    normaliseCovers();
    if (!converter_.features.interleavingOn()) interleafFinished_ = true;
}

bool PublishingEngine::workLeft() const {
    return coverWorkPending() || insertionPending() || interleavingActive();
}

// Only queues the text; nothing is written before writeChunk. The offset counts from the window's
// start, and the rank orders texts that share an offset.
void PublishingEngine::insert(std::size_t offset, std::string text, Insertion::Rank rank) {
    insertions_.push_back({offset, rank, withSystemSetPageDevice(text), nullptr, {}});
}

// With 4 pages per side, page 6 is on side 2. When the job itself lays out the pages, the marker
// is that of the side's first page, 4 * 1 + 1 = 5; otherwise there is one marker per side and the
// answer is 2.
int64_t PublishingEngine::markerForDocumentPage(int64_t page) const {
    if (nup_ <= 1 || page < 1) return page;
    const int64_t side = (page + nup_ - 1) / nup_;
    return jobSideNup() ? nup_ * (side - 1) + 1 : side;
}

void PublishingEngine::recordInsertedSheet(int64_t position, bool open) {
    // Only the last change at or before the current page's start still matters.
    auto& changes = insertedSheetChanges_;
    // With changes at 100, 300 and 700 and a page start of 500, the one at 100 goes and the one at
    // 300 stays, as it still gives the state at 500.
    while (changes.size() > 1 && changes[1].first <= pageStart_)
        changes.erase(changes.begin());
    changes.emplace_back(position, open);
}

// Relies on changes being recorded in rising position, since the walk stops at the first later
// one. A change exactly at the position counts, and without an earlier change the answer is false.
bool PublishingEngine::onInsertedSheet(int64_t position) const {
    bool open = false;
    for (const auto& [at, openAfter] : insertedSheetChanges_) {
        if (at > position) break;
        open = openAfter;
    }
    return open;
}

void PublishingEngine::readChunk(std::string& chunk) {
    stream_->next(chunk);
    if (chunk.empty())
        scanner_.finish();
    else
        scanner_.feed(chunk);
}

std::optional<std::size_t> PublishingEngine::locate(const MarkerTarget& target,
                                                    std::size_t from) const {
    // The upper bound includes the window's end, so a marker on the first byte of the next chunk
    // is found and yields an offset equal to chunkLength_.
    auto at = scanner_.find(target, streamPosition(from), streamPosition(chunkLength_));
    if (!at) return std::nullopt;
    return static_cast<std::size_t>(*at - chunkStart_);
}

void PublishingEngine::handleChunk() {
    // Must be set before the steps run, because locate takes its upper bound from it.
    chunkLength_ = window_.size();
    scanner_.forget(chunkStart_);
    insertions_.clear();
    if (coverWorkPending() || insertionPending()) {
        coverSteps();
        pageInsertionStep();
    }
    interleavingStep();
    writeChunk();
}

void PublishingEngine::writeJobBytes(std::string_view bytes) {
    if (bytes.empty()) return;
    if (afterInsertion_ && !isSpace(output_.lastByte()) && !isSpace(bytes.front()))
        output_.write("\n");
    // Empty pieces return before this, so the flag lasts, even into the next chunk, until job
    // bytes really follow the insertion.
    afterInsertion_ = false;
    output_.write(bytes);
}

void PublishingEngine::writeChunk() {
    // Stable, so insertions with equal offset and rank keep the order in which they were queued.
    // The rising offsets also keep the subtraction below from going under zero.
    std::stable_sort(insertions_.begin(), insertions_.end(),
                     [](const Insertion& a, const Insertion& b) {
                         return a.offset != b.offset ? a.offset < b.offset : a.rank < b.rank;
                     });
    std::string_view chunk(window_.data(), chunkLength_);
    std::size_t written = 0;
    for (const Insertion& insertion : insertions_) {
        // An entry without text is dropped whole, together with any page copy it holds.
        if (insertion.text.empty()) continue;
        writeJobBytes(chunk.substr(written, insertion.offset - written));
        written = insertion.offset;
        // Generated words never run into the words around them.
        if (!isSpace(output_.lastByte()) && !isSpace(insertion.text.front())) output_.write("\n");
        output_.write(insertion.text);
        if (insertion.copy) {
            insertion.copy->write([this](std::string_view bytes) { output_.write(bytes); });
            // insert has treated only the opening text, so the closing text gets the same
            // treatment here.
            output_.write(withSystemSetPageDevice(insertion.copyClose));
        }
        afterInsertion_ = true;
    }
    writeJobBytes(chunk.substr(written));
    insertions_.clear();
}

// Puts the text in place of each "%@" and adds a line feed where two words would touch: "save
// %@restore" with "x" gives "save x", a line feed and "restore". A "%@" inside the text itself is
// not replaced again.
std::string wrapText(std::string_view format, std::string_view text) {
    std::string result;
    result.reserve(format.size() + text.size() + 2);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%@") != 0) {
            result += format[i];
            continue;
        }
        if (!text.empty() && !result.empty() && !isSpace(result.back()) && !isSpace(text.front()))
            result += '\n';
        result.append(text);
        ++i;
        if (!text.empty() && i + 1 < format.size() && !isSpace(text.back()) &&
            !isSpace(format[i + 1]))
            result += '\n';
    }
    return result;
}

void PrintableDataConverter::processPublishingFuncs(std::string_view rest) {
    // The engine writes to the destination through its own buffer, so bytes still queued here
    // would otherwise land behind its output.
    flushWriteBuffer();
    PublishingEngine(*this).run(rest);
}

} // namespace orv
