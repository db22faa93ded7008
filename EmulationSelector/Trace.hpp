#pragma once

#include <cstdio>

namespace orv {

// The tool's step-by-step trace. It goes to standard output; tests point it
// at a memory stream.
void setTraceStream(std::FILE* stream);
std::FILE* traceStream();

// printf-style; the format carries its own line end.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace orv
