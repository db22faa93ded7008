#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Where the filter reads and writes bytes: files in the filter (FileHandle),
// memory in tests and in the in-process fuzz target (MemoryBytes). Reads give
// what there is; writes put every byte. Any failure raises FilterError.
class ByteStream {
  public:
    virtual ~ByteStream() = default;

    // For messages: "standard input", "the spool file /tmp/...".
    virtual const std::string& name() const = 0;
    // Up to `size` bytes from the position; 0 at the end.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Up to `size` bytes from `offset`, leaving the position alone; 0 at the end.
    virtual std::size_t readAt(int64_t offset, char* buffer, std::size_t size) = 0;
    // The position, or -1 when the stream cannot seek (a pipe).
    virtual int64_t position() const = 0;
    // Moves the position to `offset` from the start.
    virtual void seek(int64_t offset) = 0;
    // Writes at the position and moves it past the bytes.
    virtual void writeAll(std::string_view bytes) = 0;

    void writeAll(const char* bytes, std::size_t size) { writeAll(std::string_view(bytes, size)); }
};

} // namespace orv
