#pragma once

#include "RunProgram.hpp"

#include <string>
#include <sys/types.h>
#include <vector>

// The built orvanta-printer-app as a server of its own on 127.0.0.1, TLS
// off, with its state, spool, log and a file: device's folder in one
// scratch folder. Run as root, the server and its sub-commands run as user
// nobody (as the application would run per user), with HOME, XDG_CONFIG_HOME
// and TMPDIR in the folder.
class PrinterAppServer {
  public:
    ~PrinterAppServer() { stop(); }

    // Starts the server in `folder` (which must exist) with the main loop's
    // extra `-o` options, and adds the printer `pell` on the file: device;
    // "" when it answers, else why not.
    std::string start(const std::string& folder, const std::vector<std::string>& options = {});
    void stop();

    // A sub-command of the application (add, submit, jobs, ...).
    ProgramResult app(std::vector<std::string> arguments) const;
    // ipptool -T 60 against the printer, with `-d name=value` definitions.
    ProgramResult ipptool(const std::string& testFile, const std::vector<std::string>& defines,
                          const std::vector<std::string>& flags = {"-t"}) const;

    std::string printerUri() const;
    // What the file: device received for a job of this name ("" when nothing).
    std::string output(const std::string& jobName) const;
    std::string outputPath(const std::string& jobName) const;
    std::string log() const;

    std::string dir;
    int port = -1;
    pid_t pid = -1;
};
