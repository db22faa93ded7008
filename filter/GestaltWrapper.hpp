#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

struct VersionNumber {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t update = 0;
};

// The host version. This platform has no system query for it, so it comes
// from the environment variable ORVFILTER_HOST_VERSION: either "major.minor.update"
// or a combined BCD value such as "0x1049" (10.4.9). The default, 10.5.0, keeps
// the kana clean-up of job and user names off (it applies up to minor 4).
class GestaltWrapper {
  public:
    static void getSystemVersion(VersionNumber* version);
    // Decodes one combined value: one decimal digit per 4-bit group.
    static VersionNumber decodeCombinedVersion(uint32_t combined);
    // Parses either form; false when the text is neither.
    static bool parseVersion(std::string_view text, VersionNumber* version);
};

inline constexpr const char* kHostVersionVariable = "ORVFILTER_HOST_VERSION";
inline constexpr VersionNumber kDefaultHostVersion{10, 5, 0};

} // namespace orv
