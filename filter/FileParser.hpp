#pragma once

#include "ByteStream.hpp"
#include "LineOps.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

// Reads a stream in 4096-byte blocks and hands it out line by line. Holds one
// block and the line being assembled; lines longer than a block are gathered
// across blocks. A CR LF split across two blocks gives two lines, so the bytes
// written back out are exactly the bytes read.
//
// A line longer than kLinePieceLimit is cut: its first kLinePieceLimit bytes
// are handed out as the line (without a terminator) and the rest of it never
// is. The rest follows its head: on the next call it goes to the rest sink
// when keepRestOfLine() was called for the head (the head was written as it
// is), and is dropped otherwise (the head was dropped or replaced). So memory
// stays bounded for any line, and no rule sees more than a line's start.
class FileParser {
  public:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kLinePieceLimit = 256 * 1024;
    using RestSink = std::function<void(std::string_view)>;

    explicit FileParser(std::shared_ptr<ByteStream> byteStream);
    static std::unique_ptr<FileParser>
    parserWithByteStream(std::shared_ptr<ByteStream> byteStream) {
        return std::make_unique<FileParser>(std::move(byteStream));
    }

    // The next line, or none at the end of the input; also `currentLine`.
    const Line* nextLine();
    const Line* currentLine() const { return hasLine_ ? &currentLine_ : nullptr; }

    // The current line is the head of a longer line; see the class comment.
    bool lineIsCut() const { return hasLine_ && restPending_; }
    void keepRestOfLine() { keepRest_ = true; }
    void setRestOfLineSink(RestSink sink) { restSink_ = std::move(sink); }
    // Deals with the rest of a cut current line now, as the next call would.
    void finishCutLine() { passRestOfLine(nullptr, 0); }
    // The same, and also appends the rest to `into` as long as `into` stays
    // within `limit` bytes. Answers whether all of it did (true when the
    // current line is not cut): a selection captured from a long line is
    // then whole, or the caller knows it is not.
    bool gatherRestOfLine(std::string& into, std::size_t limit) {
        return passRestOfLine(&into, limit);
    }

    // Stream offsets: of the current line's first byte, and of the first
    // byte not yet handed out (nor passed on).
    int64_t lineOffset() const { return lineOffset_; }
    int64_t unreadOffset() const { return blockOffset_ + bufferIndex_; }

    // The block and the index of its first byte not yet handed out: the rest
    // of a cut line starts there.
    const std::string& inputBuffer() const { return inputBuffer_; }
    uint32_t bufferIndex() const { return bufferIndex_; }
    const std::shared_ptr<ByteStream>& byteStream() const { return byteStream_; }

  private:
    void fillBuffer();
    bool passRestOfLine(std::string* capture, std::size_t limit);

    std::shared_ptr<ByteStream> byteStream_;
    std::string inputBuffer_;
    uint32_t bufferIndex_ = 0;
    int64_t blockOffset_ = 0; // stream offset of the block's first byte
    int64_t lineOffset_ = 0;
    Line currentLine_;
    bool hasLine_ = false;
    bool restPending_ = false;
    bool keepRest_ = false;
    RestSink restSink_;
};

} // namespace orv
