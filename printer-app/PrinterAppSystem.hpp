#pragma once

#include <cups/cups.h>
#include <pappl/pappl.h>

namespace orv {

inline constexpr const char* kAppName = "orvanta-printer-app";

// The main loop's system callback: the PAPPL system with the Orvanta
// drivers, the document filters, the web interface's texts and the event
// callback that keeps access codes out of job attributes. Takes the main
// loop's usual options (log-file, log-level, server-port, listen-hostname,
// spool-directory, server-options, private-server, admin-group,
// auth-service) and max-document-size (bytes). The debug log level is
// refused: PAPPL logs every request's attributes there, codes included.
pappl_system_t* createSystem(int optionCount, cups_option_t* options, void* data);

} // namespace orv
