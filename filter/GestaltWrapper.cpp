/*
 * Works out the host version from an environment setting, written either as packed hexadecimal or
 * as dotted decimal. getSystemVersion stores the default first and lets parseVersion overwrite it,
 * which happens only once the whole text has parsed, so a malformed setting leaves the default in
 * place. Both forms go through parseInt, which rejects empty text and trailing characters.
 */
#include "GestaltWrapper.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

namespace orv {

VersionNumber GestaltWrapper::decodeCombinedVersion(uint32_t combined) {
    VersionNumber v;
    // The major takes two digits: 0x1049 gives 10 * 1 + 0 = 10, then minor 4 and update 9.
    v.major = static_cast<int32_t>(10 * ((combined >> 12) & 0xF) + ((combined >> 8) & 0xF));
    v.minor = static_cast<int32_t>((combined >> 4) & 0xF);
    v.update = static_cast<int32_t>(combined & 0xF);
    return v;
}

namespace {

bool parseInt(std::string_view text, int base, uint32_t* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

bool GestaltWrapper::parseVersion(std::string_view text, VersionNumber* version) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        uint32_t combined;
        if (!parseInt(text.substr(2), 16, &combined)) return false;
        *version = decodeCombinedVersion(combined);
        return true;
    }
    uint32_t parts[3] = {0, 0, 0};
    std::size_t count = 0;
    while (count < 3) {
        std::size_t dot = text.find('.');
        if (!parseInt(text.substr(0, dot), 10, &parts[count])) return false;
        ++count;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
        if (count == 3) return false;
    }
    version->major = static_cast<int32_t>(parts[0]);
    version->minor = static_cast<int32_t>(parts[1]);
    version->update = static_cast<int32_t>(parts[2]);
    return true;
}

void GestaltWrapper::getSystemVersion(VersionNumber* version) {
    if (!version) return;
    *version = kDefaultHostVersion;
    const char* setting = std::getenv(kHostVersionVariable);
    if (setting && *setting) parseVersion(setting, version);
}

} // namespace orv
