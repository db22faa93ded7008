#pragma once

#include "FileHandle.hpp"
#include "LineOps.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// Reads a file in 4096-byte blocks and hands it out line by line. Holds one
// block and the line being assembled; lines longer than a block are gathered
// across blocks. A CR LF split across two blocks gives two lines, so the bytes
// written back out are exactly the bytes read.
class FileParser {
  public:
    static constexpr std::size_t kBlockSize = 4096;

    explicit FileParser(std::shared_ptr<FileHandle> fileHandle);
    static std::unique_ptr<FileParser>
    parserWithFileHandle(std::shared_ptr<FileHandle> fileHandle) {
        return std::make_unique<FileParser>(std::move(fileHandle));
    }

    // The next line, or none at the end of the input; also `currentLine`.
    const Line* nextLine();
    const Line* currentLine() const { return hasLine_ ? &currentLine_ : nullptr; }

    const std::string& inputBuffer() const { return inputBuffer_; }
    uint32_t bufferIndex() const { return bufferIndex_; }
    const std::shared_ptr<FileHandle>& fileHandle() const { return fileHandle_; }

  private:
    void fillBuffer();

    std::shared_ptr<FileHandle> fileHandle_;
    std::string inputBuffer_;
    uint32_t bufferIndex_ = 0;
    Line currentLine_;
    bool hasLine_ = false;
};

} // namespace orv
