/*
 * Hands the arguments after the program name and the USB services to runEmulationSelector, whose
 * answer becomes the exit code.
 */
#include "CommandLine.hpp"
#include "LibusbServices.hpp"

#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    orv::LibusbServices usb;
    return orv::runEmulationSelector(arguments, usb);
}
