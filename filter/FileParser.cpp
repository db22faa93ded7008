/*
 * Splits a byte stream into lines using one reusable block, whose unread part starts at
 * bufferIndex_. nextLine first disposes of what a cut line left behind, then scans for a
 * terminator and copies the bytes into currentLine_, refilling the block when it runs out.
 * restPending_ links the calls: nextLine sets it at a cut, and passRestOfLine clears it and walks
 * on to the line's end. A caller that wants the rest kept must therefore ask before the next
 * nextLine call.
 */
#include "FileParser.hpp"

namespace orv {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

FileParser::FileParser(std::shared_ptr<ByteStream> byteStream)
    : byteStream_(std::move(byteStream)) {
    inputBuffer_.reserve(kBlockSize);
}

void FileParser::fillBuffer() {
    if (!byteStream_) return;
    // Uses the old block's real size, so it must come before the resize: after a block of 100
    // bytes the next one starts 100 further on, not 4096.
    blockOffset_ += static_cast<int64_t>(inputBuffer_.size());
    inputBuffer_.resize(kBlockSize);
    std::size_t got = byteStream_->read(inputBuffer_.data(), kBlockSize);
    inputBuffer_.resize(got);
    bufferIndex_ = 0;
}

bool FileParser::passRestOfLine(std::string* capture, std::size_t limit) {
    if (!restPending_) return true;
    bool whole = true;
    const bool keep = keepRest_ && restSink_;
    // Cleared before the loop, so a second call for the same line returns at once and no byte is
    // passed on twice.
    restPending_ = false;
    keepRest_ = false;
    for (;;) {
        if (bufferIndex_ >= inputBuffer_.size()) {
            fillBuffer();
            if (inputBuffer_.empty()) return whole;
        }
        std::size_t end = bufferIndex_;
        while (end < inputBuffer_.size() && !isLineEnd(inputBuffer_[end]))
            ++end;
        const bool ended = end < inputBuffer_.size();
        if (ended) {
            // The terminator belongs to the rest; a CR that is the block's
            // last byte ends the line by itself, as in nextLine.
            const bool crLf = inputBuffer_[end] == '\r' && end + 1 < inputBuffer_.size() &&
                              inputBuffer_[end + 1] == '\n';
            end += crLf ? 2 : 1;
        }
        const std::string_view piece =
            std::string_view(inputBuffer_).substr(bufferIndex_, end - bufferIndex_);
        if (keep) restSink_(piece);
        if (capture && whole) {
            // After the first piece that does not fit, nothing more is appended, but the loop
            // still runs to the line's end.
            if (capture->size() + piece.size() <= limit)
                capture->append(piece);
            else
                whole = false;
        }
        bufferIndex_ = static_cast<uint32_t>(end);
        if (ended) return whole;
    }
}

const Line* FileParser::nextLine() {
    hasLine_ = false;
    currentLine_.clear();
    if (!byteStream_) return nullptr;
    finishCutLine();
    keepRest_ = false;
    if (inputBuffer_.empty()) fillBuffer();
    if (inputBuffer_.empty()) return nullptr;

    std::size_t start = bufferIndex_;
    lineOffset_ = unreadOffset();
    while (!inputBuffer_.empty()) {
        if (bufferIndex_ < inputBuffer_.size()) {
            char c = inputBuffer_[bufferIndex_];
            std::size_t end = 0;
            if (c == '\r') {
                // A CR that is the block's last byte ends the line by itself.
                bool lfFollows = bufferIndex_ + 1 < inputBuffer_.size() &&
                                 inputBuffer_[bufferIndex_ + 1] == '\n';
                end = bufferIndex_ + (lfFollows ? 2 : 1);
            } else if (c == '\n') {
                end = bufferIndex_ + 1;
            } else if (currentLine_.size() + (bufferIndex_ - start) < kLinePieceLimit) {
                // Terminators are tested first, so 262144 bytes followed by LF still come out as
                // one uncut line.
                ++bufferIndex_;
                continue;
            } else {
                // The line goes on past the limit: its head is the line.
                end = bufferIndex_;
                restPending_ = true;
            }
            currentLine_.append(inputBuffer_, start, end - start);
            bufferIndex_ = static_cast<uint32_t>(end);
            break;
        }
        // Saves the scanned bytes before fillBuffer overwrites them.
        if (start < inputBuffer_.size()) currentLine_.append(inputBuffer_, start);
        fillBuffer();
        start = 0;
    }
    // The NUL counts in the line's size.
    currentLine_.push_back('\0');
    hasLine_ = true;
    return &currentLine_;
}

} // namespace orv
