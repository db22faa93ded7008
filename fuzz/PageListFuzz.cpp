// The publishing panel's page list parser on arbitrary text, with the first
// byte choosing the panel's state (sides, cover mode, a smaller limit). A list
// it accepts must keep its contract: sorted, distinct, inside the bounds.
#include "parseNum.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t state = data[0];
    const bool twoSided = state & 1;
    const int coverModeValue = (state >> 1) & 63;
    const int limit = state & 128 ? 3 : orv::kPageInsertPageLimit;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::array<int, orv::kPageInsertPageLimit> pages{};
    int count = -1;
    int code = orv::ParsePageNumber(text, std::span<int>(pages.data(), limit), count, twoSided,
                                    coverModeValue, orv::kPageInsertMaximumPage, limit);
    if (code != orv::kPageListOK) return 0;
    if (count < 0 || count > limit) std::abort();
    for (int i = 0; i < count; ++i) {
        if (pages[i] < 2 || pages[i] > orv::kPageInsertMaximumPage) std::abort();
        if (i > 0 && pages[i] <= pages[i - 1]) std::abort();
    }
    return 0;
}
