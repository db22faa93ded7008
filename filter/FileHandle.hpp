#pragma once

#include "ByteStream.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

// A byte stream over a file descriptor. Reads and writes retry interrupted
// and partial transfers, so no byte is lost or written twice; any other
// failure raises FilterError.
class FileHandle : public ByteStream {
  public:
    // Takes the descriptor; closes it when the handle goes if `owned`.
    FileHandle(int fd, bool owned, std::string name);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    static std::shared_ptr<FileHandle> standardInput();
    static std::shared_ptr<FileHandle> standardOutput();

    int fd() const { return fd_; }
    const std::string& name() const override { return name_; }
    std::size_t read(char* buffer, std::size_t size) override;
    std::size_t readAt(int64_t offset, char* buffer, std::size_t size) override;
    int64_t position() const override;
    void seek(int64_t offset) override;
    void writeAll(std::string_view bytes) override;
    using ByteStream::writeAll;

  private:
    int fd_;
    bool owned_;
    std::string name_;
};

} // namespace orv
