// The whole filter in process: the first line of the input is the option list
// (cut at its first zero byte, as argv would be), the rest is the job. Job,
// spool and printer's stream are in memory. A job the filter cannot convert
// must end in FilterError, never in a crash or a sanitizer report.
#include "FilterEntry.hpp"
#include "FilterError.hpp"
#include "MemoryBytes.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    std::string options(input.substr(0, newline));
    options.resize(std::strlen(options.c_str()));
    const std::string_view job =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    auto in = std::make_shared<orv::MemoryBytes>("the job", std::string(job));
    auto spool = std::make_shared<orv::MemoryBytes>("the spool");
    auto printer = std::make_shared<orv::MemoryBytes>("the printer");
    orv::JobArguments arguments;
    arguments.title = "fuzzed title";
    arguments.user = "fuzz";
    arguments.options = options.c_str();
    try {
        orv::convertJob(arguments, in, spool, printer);
    } catch (const orv::FilterError&) {
        // A refused job (a box password too long, for one) is an answer.
    }
    return 0;
}
