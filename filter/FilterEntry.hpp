#pragma once

#include "ByteStream.hpp"
#include "SetupFeatureScan.hpp"

#include <cstdint>
#include <memory>

namespace orv {

// The filter's process-wide state, one instance per run.
extern std::shared_ptr<ByteStream> glPrintableData;
extern std::shared_ptr<ByteStream> glToPrinter;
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
// `spool`, then rewritten from there to `printer`. The process-wide state is
// set up for the run and cleared after it. Raises FilterError when the job
// cannot be read, the printer's stream cannot be written, or the options
// were misread by the filters before this one (optionSwallowingTheRest).
void convertJob(const JobArguments& arguments, const std::shared_ptr<ByteStream>& job,
                const std::shared_ptr<ByteStream>& spool,
                const std::shared_ptr<ByteStream>& printer);

void setJobAndUserNameIfNotSet(const char* title, const char* user);
void setPrintableData(const char* path);
void setToPrinter(const char* path);
// Copies glPrintableData into `spool`, reads the page count from its tail and
// rewinds the spool; answers the job's size in bytes. `setup`, when given,
// notes the PPD choices of the job's setup on the way.
int64_t dumpRawPrintableIntoTempFile(const std::shared_ptr<ByteStream>& spool,
                                     SetupFeatureScan* setup = nullptr);

// The count after "%%Pages: " in a tail window (at most five digits); 0 when absent.
int32_t pageCountFromTail(std::string_view window);

} // namespace orv
