#include "SettingsFile.hpp"

#include "FileReplace.hpp"
#include "JobOptions.hpp"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

ErrorText readSettingsFile(const std::string& path, PrintSettings& settings) {
    std::string text;
    bool missing = false;
    if (ErrorText error = readFileWithLimit(path, kSettingsFileLimit, text, missing)) return error;
    if (missing) return std::nullopt;
    PrintSettings read;
    for (const OptionWord& word : splitOptionWords(text)) {
        if (!word.value || word.name.empty())
            return path + ":" + std::to_string(word.line) + ": expected name=value, found \"" +
                   word.text + "\"";
        read.setValue(word.name, *word.value);
    }
    settings = std::move(read);
    return std::nullopt;
}

ErrorText checkSettingsFileWritable(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return std::nullopt;
    // The owner's write bit counts even for root, whom access() lets write anything.
    if (!(existing.st_mode & S_IWUSR) || ::access(path.c_str(), W_OK) != 0)
        return path + ": is read-only; the settings are not written";
    return std::nullopt;
}

ErrorText writeSettingsFile(const std::string& path, const PrintSettings& settings) {
    std::string text;
    for (const auto& [name, value] : settings.dictionary())
        text += escapeOptionWord(name) + '=' + escapeOptionWord(value) + '\n';
    // The file may hold an access code or a box password: it is the owner's
    // alone. A read-only file is left as it is: the atomic rename would
    // replace it whatever its mode.
    if (ErrorText error = checkSettingsFileWritable(path)) return error;
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & S_IRWXU;
    return replaceFileAtomically(path, text, mode);
}

} // namespace orv
