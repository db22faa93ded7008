#pragma once

#include "Trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv {

// Sends the tool's trace to memory for the life of the object.
class TraceCapture {
  public:
    TraceCapture() : stream_(open_memstream(&buffer_, &size_)) { setTraceStream(stream_); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    ~TraceCapture() {
        setTraceStream(nullptr);
        std::fclose(stream_);
        std::free(buffer_);
    }
    std::string text() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::FILE* stream_;
};

} // namespace orv
