#pragma once

#include "PpdCatalog.hpp"

#include <pappl/pappl.h>

namespace orv {

// One document of a job to the printer: its settings checked and turned
// into the filter's options and the PPD's setup code, the document made DSC
// PostScript, given that setup, rewritten by the filter's core in process
// and sent to the device. A job whose settings break their rules, or that
// the tools or the filter cannot convert, is stopped with a message that
// names the setting (never a secret's value) and sends nothing.
bool printJobDocument(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                      const PpdCatalog& ppd, const char* path, const char* format);

// The largest document the application prints, in bytes; a larger one is
// stopped unprinted. 256 MiB unless the server is started with another.
long long maxDocumentBytes();
void setMaxDocumentBytes(long long bytes);

} // namespace orv
