/*
 * Hands the arguments after the program name, the standard streams and the executable's path to
 * runPdehost, whose answer becomes the exit code.
 */
#include "PdehostCommand.hpp"

#include <filesystem>
#include <iostream>

int main(int argc, char* argv[]) {
    std::error_code ec;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return orv::runPdehost(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                           std::cerr, executable);
}
