#pragma once

#include "FileHandle.hpp"

#include <cstdint>
#include <memory>

namespace orv {

// The filter's process-wide state, one instance per run.
extern std::shared_ptr<FileHandle> glPrintableData;
extern std::shared_ptr<FileHandle> glToPrinter;
extern int32_t totalPageNum;

// CUPS filter entry: "--version", or job-id user title copies options [file].
int orvfilterMain(int argc, char** argv);

void setJobAndUserNameIfNotSet(const char* title, const char* user);
void setPrintableData(const char* path);
void setToPrinter(const char* path);
// Copies glPrintableData into `spool` and reads the page count from its tail.
void dumpRawPrintableIntoTempFile(const std::shared_ptr<FileHandle>& spool);

// The count after "%%Pages: " in a tail window (at most five digits); 0 when absent.
int32_t pageCountFromTail(std::string_view window);

} // namespace orv
