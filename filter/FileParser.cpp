#include "FileParser.hpp"

namespace orv {

FileParser::FileParser(std::shared_ptr<FileHandle> fileHandle)
    : fileHandle_(std::move(fileHandle)) {
    inputBuffer_.reserve(kBlockSize);
}

void FileParser::fillBuffer() {
    if (!fileHandle_) return;
    inputBuffer_.resize(kBlockSize);
    std::size_t got = fileHandle_->read(inputBuffer_.data(), kBlockSize);
    inputBuffer_.resize(got);
    bufferIndex_ = 0;
}

const Line* FileParser::nextLine() {
    hasLine_ = false;
    currentLine_.clear();
    if (!fileHandle_) return nullptr;
    if (inputBuffer_.empty()) fillBuffer();
    if (inputBuffer_.empty()) return nullptr;

    std::size_t start = bufferIndex_;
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
            } else {
                ++bufferIndex_;
                continue;
            }
            currentLine_.append(inputBuffer_, start, end - start);
            bufferIndex_ = static_cast<uint32_t>(end);
            break;
        }
        if (start < inputBuffer_.size()) currentLine_.append(inputBuffer_, start);
        fillBuffer();
        start = 0;
    }
    currentLine_.push_back('\0');
    hasLine_ = true;
    return &currentLine_;
}

} // namespace orv
