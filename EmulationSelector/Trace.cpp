#include "Trace.hpp"

#include <cstdarg>

namespace orv {

namespace {
std::FILE* glTraceStream = nullptr;
}

void setTraceStream(std::FILE* stream) {
    glTraceStream = stream;
}

std::FILE* traceStream() {
    return glTraceStream ? glTraceStream : stdout;
}

void trace(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(traceStream(), format, arguments);
    va_end(arguments);
    // Each step is visible at once, also when the tool hangs in a USB call.
    std::fflush(traceStream());
}

} // namespace orv
