#pragma once

#include <pappl/pappl.h>

namespace orv {

// How a job reaches the printer: the native PostScript file, the document
// filters' formats (PDF, plain text) and the raster formats (PWG and Apple
// raster, JPEG, PNG, written as a PostScript document of page images) all
// go through printJobDocument. Identify-Printer shows a message on the
// printer's panel by PJL.
void setPrintCallbacks(pappl_pr_driver_data_t* data);

// PAPPL's filter callback for the document formats.
bool filterDocument(pappl_job_t* job, pappl_device_t* device, void* data);

} // namespace orv
