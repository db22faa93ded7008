#include "CommandLine.hpp"

#include "Trace.hpp"
#include "theController.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace orv {

namespace {

constexpr const char* cUsage =
    "Usage: EmulationSelector --auto | --plain\n"
    "Switches the PostScript emulation of the Orvanta printers on USB.\n"
    "  --auto   automatic emulation (ZPDL Auto mode)\n"
    "  --plain  fixed emulation (ZPDL mode)\n"
    "Needs write access to the USB printers: run it as root or add a udev rule.\n";

// Shows an alert as one line after the trace: the title, and the message if any.
class ConsoleAlertPanel : public AlertPanel {
  public:
    void runInformationalAlertPanel(std::string_view title, std::string_view message,
                                    std::string_view) override {
        show(title, message);
    }
    void runAlertPanel(std::string_view title, std::string_view message,
                       std::string_view) override {
        show(title, message);
        failed = true;
    }

    bool failed = false;

  private:
    static void show(std::string_view title, std::string_view message) {
        std::string line(title);
        if (!message.empty()) line.append(": ").append(message);
        trace("%s\n", line.c_str());
    }
};

// A trace or usage that did not reach its reader is a failed run: the user
// would otherwise see a success status with nothing to show for it.
int checkedOutput(int status, std::FILE* stream) {
    if (std::fflush(stream) == 0 && !std::ferror(stream)) return status;
    const int error = errno;
    std::fprintf(stderr, "EmulationSelector: cannot write the output: %s\n",
                 error ? std::strerror(error) : "write error");
    return 1;
}

} // namespace

int runEmulationSelector(std::span<const std::string_view> arguments, UsbServices& usb) {
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(cUsage, stdout);
        return checkedOutput(0, stdout);
    }
    const bool autoMode = arguments.size() == 1 && arguments[0] == "--auto";
    const bool plainMode = arguments.size() == 1 && arguments[0] == "--plain";
    if (!autoMode && !plainMode) {
        std::fputs(cUsage, stderr);
        return 2;
    }
    ConsoleAlertPanel alerts;
    theController controller(usb, alerts);
    if (autoMode)
        controller.ZPDLAuto();
    else
        controller.ZPDLOnly();
    return checkedOutput(alerts.failed ? 1 : 0, traceStream());
}

} // namespace orv
