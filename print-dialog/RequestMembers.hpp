#pragma once

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orv {

// A member of a page request: an integer (a JSON integer or a string of
// decimal digits only), or a string; none when absent or of another type.
inline std::optional<int> integerMember(const nlohmann::json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc() && end == s.data() + s.size()) return value;
    }
    return std::nullopt;
}

inline std::optional<std::string> stringMember(const nlohmann::json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace orv
