/*
 * Stores print settings as escaped name=value lines and reads them back. Reading splits the whole
 * text into words and hands over a result only when each word has a name and a value. Writing
 * escapes both sides, so that splitting the file again can tell names, values and words apart.
 */
#include "SettingsFile.hpp"

#include "JobOptions.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {

ErrorText readSettingsFile(const std::string& path, PrintSettings& settings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // `settings` keeps what the caller passed in, since nothing is assigned on this path.
        if (!std::filesystem::exists(path)) return std::nullopt;
        return path + ": cannot be read";
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    PrintSettings read;
    for (const OptionWord& word : splitOptionWords(bytes.str())) {
        if (!word.value || word.name.empty())
            return path + ":" + std::to_string(word.line) + ": expected name=value, found \"" +
                   word.text + "\"";
        read.setValue(word.name, *word.value);
    }
    settings = std::move(read);
    return std::nullopt;
}

ErrorText writeSettingsFile(const std::string& path, const PrintSettings& settings) {
    // Written beside the old file and renamed over it, so a failed write never
    // leaves half a settings file.
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return temporary + ": " + std::strerror(errno);
        for (const auto& [name, value] : settings.dictionary())
            out << escapeOptionWord(name) << '=' << escapeOptionWord(value) << '\n';
        // Closing flushes the buffered bytes, so a full disk shows in the stream's state before
        // the rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            return temporary + ": cannot be written";
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary);
        return path + ": " + ec.message();
    }
    return std::nullopt;
}

} // namespace orv
