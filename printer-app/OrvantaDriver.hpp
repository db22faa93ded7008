#pragma once

#include <pappl/pappl.h>

namespace orv {

// PAPPL's driver callback: media, trays, duplex and colour from the PPD, the
// vendor attributes, and the print callbacks.
bool fillDriverData(pappl_system_t* system, const char* driverName, const char* deviceUri,
                    const char* deviceId, pappl_pr_driver_data_t* data, ipp_t** attributes,
                    void* context);
// PAPPL's printer-created callback: the toner supplies, levels unknown.
void printerCreated(pappl_printer_t* printer, void* context);
// The driver for a printer's IEEE 1284 device ID; nullptr for another printer.
const char* driverForDevice(const char* deviceInfo, const char* deviceUri, const char* deviceId,
                            void* context);

// Registers the document filters (PDF and plain text to the printer's
// PostScript) with the system.
void addDocumentFilters(pappl_system_t* system);

// The web interface's texts for the vendor attributes; empty when the PPD
// cannot be read.
const char* vendorStringsFile();

} // namespace orv
