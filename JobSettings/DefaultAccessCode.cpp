#include "DefaultAccessCode.hpp"

#include "Preferences.hpp"
#include "ValueRules.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/random.h>

namespace orv {

namespace {

constexpr std::uint16_t kCodeCount = 10000;
// The largest multiple of kCodeCount below 2^16: draws at or above it are
// thrown away so that no code is more likely than another.
constexpr std::uint32_t kDrawLimit = 65536 / kCodeCount * kCodeCount;
constexpr int kDrawAttempts = 64;

bool randomBytes(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = getrandom(bytes + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> drawAccessCode() {
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        std::uint16_t draw = 0;
        if (!randomBytes(&draw, sizeof draw)) return std::nullopt;
        if (draw >= kDrawLimit) continue;
        char text[8];
        std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(draw % kCodeCount));
        return std::string(text);
    }
    return std::nullopt;
}

bool isFourDigitCode(std::string_view code) {
    return isValidAccessCode(code);
}

std::optional<std::string> userDefaultAccessCode() {
    // A store of our own on the user's file: a code that could not be written
    // must not stay pending in the process-wide store and be offered later.
    PreferenceStore store(currentUserPreferences().folder());
    if (store.synchronize()) return std::nullopt;
    if (auto stored = store.copyValue(kDefaultAccessCodeKey)) {
        const auto* code = std::get_if<std::string>(&*stored);
        if (code && isFourDigitCode(*code)) return *code;
    }
    std::optional<std::string> code = drawAccessCode();
    if (!code) return std::nullopt;
    store.setValue(kDefaultAccessCodeKey, *code);
    if (store.synchronize()) return std::nullopt;
    return code;
}

} // namespace orv
