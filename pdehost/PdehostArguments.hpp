#pragma once

#include "ErrorText.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// What pdehost's command line asks for.
struct PdehostArguments {
    std::string ppd;
    std::string settings;
    std::string script;
    std::vector<std::filesystem::path> pluginDirs;
    std::vector<std::string> deliverables;
    std::string submitQueue;
    std::string submitFile;
    bool help = false;
};

// The one-line synopsis, and the option part of --help.
std::string_view pdehostSynopsis();
std::string_view pdehostOptionsText();

// Reads the command line (without the program name) into `args`; an error
// text for a fault in it. --prefs takes effect at once.
ErrorText parsePdehostArguments(const std::vector<std::string>& arguments, PdehostArguments& args);

} // namespace orv
