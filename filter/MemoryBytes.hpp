#pragma once

#include "ByteStream.hpp"

#include <string>

namespace orv {

// A byte stream held in memory, for running the filter without files: the
// job to read, the spool and the printer's stream in tests and fuzzing.
class MemoryBytes : public ByteStream {
  public:
    explicit MemoryBytes(std::string name, std::string bytes = {})
        : name_(std::move(name)), bytes_(std::move(bytes)) {}

    const std::string& name() const override { return name_; }
    std::size_t read(char* buffer, std::size_t size) override;
    std::size_t readAt(int64_t offset, char* buffer, std::size_t size) override;
    int64_t position() const override { return static_cast<int64_t>(at_); }
    void seek(int64_t offset) override;
    void writeAll(std::string_view bytes) override;
    using ByteStream::writeAll;

    const std::string& bytes() const { return bytes_; }

  private:
    std::string name_;
    std::string bytes_;
    std::size_t at_ = 0;
};

} // namespace orv
