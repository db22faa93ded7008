/*
 * Reduces PPD keywords to a sorted list of distinct angles and answers lookups on it. The
 * constructor filters and sorts once; nearest and afterStep then rely on the ascending order and
 * on at least one angle being present.
 */
#include "AngleChoices.hpp"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

namespace orv {

namespace {

constexpr long long kFullTurn = 360;

// The whole text must be consumed, and from_chars takes a leading minus but no plus, so "+45" and
// "45deg" both give nothing.
std::optional<long long> parseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

long long distance(long long a, long long b) {
    return a > b ? a - b : b - a;
}

} // namespace

AngleChoices::AngleChoices(const std::vector<std::string>& keywords) {
    for (const auto& keyword : keywords) {
        auto value = parseInteger(keyword);
        if (!value || *value < -kFullTurn || *value > kFullTurn) continue;
        int degrees = static_cast<int>(*value);
        // "045" and "45" are the same angle; the first keyword stays, and withKeyword does not
        // find the other.
        bool known = std::any_of(angles_.begin(), angles_.end(),
                                 [&](const Angle& a) { return a.degrees == degrees; });
        if (!known) angles_.push_back({degrees, keyword});
    }
    std::sort(angles_.begin(), angles_.end(),
              [](const Angle& a, const Angle& b) { return a.degrees < b.degrees; });
    // Starting at 0 works because gcd(0, x) is x. For 0, 45, 90 and 180 the gaps 45, 45 and 90
    // give a step of 45.
    int gaps = 0;
    for (std::size_t i = 1; i < angles_.size(); ++i)
        gaps = std::gcd(gaps, angles_[i].degrees - angles_[i - 1].degrees);
    step_ = gaps > 0 ? gaps : 1;
}

const AngleChoices::Angle& AngleChoices::nearest(long long degrees) const {
    const Angle* best = &angles_.front();
    for (const Angle& angle : angles_)
        if (distance(angle.degrees, degrees) < distance(best->degrees, degrees)) best = &angle;
    return *best;
}

// With 0, 45, 90 and 180, a move from 90 to 135 lands on 180, from 180 to 135 on 90, and from 180
// to 225 wraps to 0.
const AngleChoices::Angle& AngleChoices::afterStep(int from, int to) const {
    for (const Angle& angle : angles_)
        if (angle.degrees == to) return angle;
    if (to > from) {
        for (const Angle& angle : angles_)
            if (angle.degrees > from) return angle;
        return angles_.front();
    }
    for (auto it = angles_.rbegin(); it != angles_.rend(); ++it)
        if (it->degrees < from) return *it;
    return angles_.back();
}

const AngleChoices::Angle* AngleChoices::withKeyword(const std::string& keyword) const {
    for (const Angle& angle : angles_)
        if (angle.keyword == keyword) return &angle;
    return nullptr;
}

} // namespace orv
