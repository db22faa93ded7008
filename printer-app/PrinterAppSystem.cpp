/*
 * Builds the PAPPL system from the command's options and restores its saved state. createSystem
 * works in a fixed order: folders, options, the system itself, then drivers, filters, texts and
 * the event callback, and the saved state last, because restoring printers needs the drivers
 * registered. The helpers above it choose the paths by user and translate option values. The state
 * path is kept for the whole run, as each later save uses it.
 */
#include "PrinterAppSystem.hpp"

#include "DriverModels.hpp"
#include "JobPrinting.hpp"
#include "JobSecrets.hpp"
#include "OrvantaDriver.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

const char* option(const char* name, int count, cups_option_t* options) {
    return cupsGetOption(name, count, options);
}

// Commas around both the list and the word make only whole entries match: "tls" is not found in
// "no-tls,web-remote". Spaces are not trimmed, so an entry after a comma and a space is not found.
bool listed(const char* list, const char* word) {
    if (!list) return false;
    const std::string all = std::string(",") + list + ",";
    return all.find(std::string(",") + word + ",") != std::string::npos;
}

// Where PAPPL's own main loop keeps state and spool: system paths for root,
// the user's configuration folder otherwise.
std::string userFolder() {
    // An empty variable counts as unset. Without HOME the folder is /tmp/.config.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/.config";
}

std::string statePath() {
    if (::getuid() == 0) return std::string("/var/lib/") + kAppName + ".state";
    return userFolder() + "/" + kAppName + ".state";
}

std::string defaultSpool() {
    if (::getuid() == 0) return std::string("/var/spool/") + kAppName;
    return userFolder() + "/" + kAppName + ".d";
}

// No name gives warn, while a name that is not recognised gives info.
pappl_loglevel_t logLevel(const char* name) {
    if (!name) return PAPPL_LOGLEVEL_WARN;
    if (std::strcmp(name, "fatal") == 0) return PAPPL_LOGLEVEL_FATAL;
    if (std::strcmp(name, "error") == 0) return PAPPL_LOGLEVEL_ERROR;
    if (std::strcmp(name, "warn") == 0) return PAPPL_LOGLEVEL_WARN;
    return PAPPL_LOGLEVEL_INFO; // "info", and "debug" refused
}

} // namespace

pappl_system_t* createSystem(int count, cups_option_t* options, void*) {
    // Static because the save callback registered at the end keeps a pointer to these characters
    // after this function has returned.
    static std::string state = statePath();
    // The user's folder is created before the spool folder, as mkdir makes only the last part of a
    // path and the default spool lies inside it. Both are open to their owner alone, and one that
    // already exists is left as it is.
    std::string spool = option("spool-directory", count, options)
                            ? option("spool-directory", count, options)
                            : defaultSpool();
    ::mkdir(userFolder().c_str(), 0700);
    ::mkdir(spool.c_str(), 0700);
    const char* serverOptions = option("server-options", count, options);
    // Only the exact word "true" counts, and the option is tested for presence first because
    // strcmp must not be given null.
    const bool privateServer = option("private-server", count, options) &&
                               std::strcmp(option("private-server", count, options), "true") == 0;
    pappl_soptions_t soptions = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE |
                                PAPPL_SOPTIONS_WEB_SECURITY | PAPPL_SOPTIONS_WEB_TLS;
    if (listed(serverOptions, "no-tls")) soptions |= PAPPL_SOPTIONS_NO_TLS;
    if (listed(serverOptions, "web-remote")) soptions |= PAPPL_SOPTIONS_WEB_REMOTE;
    if (listed(serverOptions, "web-network")) soptions |= PAPPL_SOPTIONS_WEB_NETWORK;
    const char* portText = option("server-port", count, options);
    // Port 0, also the result for text that is not a number, leaves the choice of port to PAPPL.
    const int port = portText ? std::atoi(portText) : 0;
    const char* logFile = option("log-file", count, options);
    const char* levelName = option("log-level", count, options);
    const char* hostname = option("listen-hostname", count, options);

    pappl_system_t* system =
        papplSystemCreate(soptions, "Orvanta Printer Application", port, "_print,_universal",
                          spool.c_str(), logFile ? logFile : "syslog", logLevel(levelName),
                          option("auth-service", count, options), false);
    if (!system) return nullptr;
    // The level was already lowered to info by logLevel; the warning waits until here because
    // papplLog needs the system.
    if (levelName && std::strcmp(levelName, "debug") == 0)
        papplLog(system, PAPPL_LOGLEVEL_WARN,
                 "Log level debug is not offered: PAPPL would log job attributes, access codes "
                 "included. Logging at info.");
    // The main loop adds the local socket its sub-commands use.
    if (!privateServer) papplSystemAddListeners(system, hostname ? hostname : nullptr);
    if (const char* group = option("admin-group", count, options))
        papplSystemSetAdminGroup(system, group);
    // Given in bytes; without the option the limit is not touched here.
    if (const char* limit = option("max-document-size", count, options))
        setMaxDocumentBytes(std::atoll(limit));

    papplSystemSetPrinterDrivers(system, driverCount(), drivers(), driverForDevice, printerCreated,
                                 fillDriverData, nullptr);
    addDocumentFilters(system);
    papplSystemAddStringsData(system, "/en.strings", "en", vendorStringsFile());
    // In place before the state is loaded, so events raised during loading reach it too.
    papplSystemSetEventCallback(system, onSystemEvent, nullptr);
    papplSystemSetFooterHTML(system, "Orvanta Printer Application");
    // The result is not checked: on a first start there is no state file to load.
    papplSystemLoadState(system, state.c_str());
    // papplSystemSaveState takes the file name as its second argument, which is where PAPPL passes
    // the callback's data pointer.
    papplSystemSetSaveCallback(system, reinterpret_cast<pappl_save_cb_t>(papplSystemSaveState),
                               const_cast<char*>(state.c_str()));
    return system;
}

} // namespace orv
