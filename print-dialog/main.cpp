/*
 * Runs the command on the standard streams; if the link cannot be read, the executable path stays
 * empty.
 */
#include "PrintCommand.hpp"

#include <filesystem>
#include <iostream>

int main(int argc, char* argv[]) {
    std::error_code ec;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return orv::runOrvantaPrint(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr, executable);
}
