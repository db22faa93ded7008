/*
 * Keeps a stream's bytes in one string with a single position shared by read, seek and writeAll;
 * readAt takes its own offset and leaves that position alone.
 */
#include "MemoryBytes.hpp"

#include "FilterError.hpp"

#include <algorithm>
#include <cstring>

namespace orv {

std::size_t MemoryBytes::readAt(int64_t offset, char* buffer, std::size_t size) {
    if (offset < 0) throw FilterError("cannot read " + name_ + " before its start");
    const auto from = static_cast<uint64_t>(offset);
    if (from >= bytes_.size()) return 0;
    const std::size_t got = std::min<std::size_t>(size, bytes_.size() - from);
    std::memcpy(buffer, bytes_.data() + from, got);
    return got;
}

std::size_t MemoryBytes::read(char* buffer, std::size_t size) {
    const std::size_t got = readAt(static_cast<int64_t>(at_), buffer, size);
    at_ += got;
    return got;
}

void MemoryBytes::seek(int64_t offset) {
    if (offset < 0) throw FilterError("cannot seek " + name_ + " before its start");
    // A position past the end is accepted: reads there return 0, and a write first fills the gap
    // with zero bytes.
    at_ = static_cast<std::size_t>(offset);
}

void MemoryBytes::writeAll(std::string_view bytes) {
    if (at_ > bytes_.size()) bytes_.resize(at_, '\0');
    // Overwrites what is there and appends the rest: "XYZ" written at 4 in "abcdef" replaces two
    // bytes and leaves "abcdXYZ".
    bytes_.replace(at_, std::min(bytes.size(), bytes_.size() - at_), bytes);
    at_ += bytes.size();
}

} // namespace orv
