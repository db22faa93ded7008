#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

// A byte stream over a file descriptor. Reads and writes retry interrupted
// and partial transfers, so no byte is lost or written twice; any other
// failure raises FilterError.
class FileHandle {
  public:
    // Takes the descriptor; closes it when the handle goes if `owned`.
    FileHandle(int fd, bool owned, std::string name);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    static std::shared_ptr<FileHandle> standardInput();
    static std::shared_ptr<FileHandle> standardOutput();

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }

    // Up to `size` bytes; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    // Up to `size` bytes from `offset`, leaving the stream position alone; 0
    // at the end of the file.
    std::size_t readAt(int64_t offset, char* buffer, std::size_t size);
    // The stream position, or -1 when the descriptor cannot seek (a pipe).
    int64_t position() const;
    void writeAll(std::string_view bytes);
    void writeAll(const char* bytes, std::size_t size) { writeAll(std::string_view(bytes, size)); }

  private:
    int fd_;
    bool owned_;
    std::string name_;
};

} // namespace orv
