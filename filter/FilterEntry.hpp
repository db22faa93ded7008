#pragma once

#include "ByteStream.hpp"
#include "GestaltWrapper.hpp"
#include "SetupFeatureScan.hpp"
#include "dictionary.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace orv {

// The filter's process-wide state, kept in FilterEntry.cpp; the converter
// below the entry is handed what it needs. The host version, read once at
// start by orvfilterMain (another caller of convertJob sets it itself), and
// the page count in the tail of the last job convertJob spooled.
extern VersionNumber versionNumber;
extern int32_t totalPageNum;

// CUPS filter entry: "--version", or job-id user title copies options [file].
int orvfilterMain(int argc, char** argv);

// What one job's run takes from the command line.
struct JobArguments {
    const char* title = nullptr;
    const char* user = nullptr;
    const char* options = nullptr;
    const char* jobFile = nullptr; // named on the command line, or none
    int jobFileOpenError = 0;      // why it could not be opened; 0 when it was
};

// One job through the filter: the job's bytes are copied from `job` into
// `spool`, then rewritten from there to `printer`, for the host version in
// versionNumber; totalPageNum is the spool copy's page count after it.
// Raises FilterError when the job
// cannot be read, the printer's stream cannot be written, or the options
// were misread by the filters before this one (optionSwallowingTheRest).
void convertJob(const JobArguments& arguments, const std::shared_ptr<ByteStream>& job,
                const std::shared_ptr<ByteStream>& spool,
                const std::shared_ptr<ByteStream>& printer);

// The job's title and user become its name and owner where the options give
// none; either missing does nothing.
void setJobAndUserNameIfNotSet(PrintTicketDictionary& options, const char* title, const char* user);

// The job as spooled: its size in bytes and the page count of its tail.
struct SpoolCopy {
    int64_t size = 0;
    int32_t pageCount = 0;
};
// Copies `job` into `spool`, reads the page count from its tail and rewinds
// the spool; nothing without either. `setup`, when given, notes the PPD
// choices of the job's setup on the way.
SpoolCopy dumpRawPrintableIntoTempFile(const std::shared_ptr<ByteStream>& job,
                                       const std::shared_ptr<ByteStream>& spool,
                                       SetupFeatureScan* setup = nullptr);

// The count after "%%Pages: " in a tail window (at most five digits); 0 when absent.
int32_t pageCountFromTail(std::string_view window);

} // namespace orv
