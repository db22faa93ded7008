#pragma once

#include <string>
#include <vector>

namespace orv {

// The angles a PPD's "WmAngle" option offers, as the angle stepper and its
// text field use them. Choices whose keyword is not a plain decimal integer
// are not angles and are left out; the rest are kept in ascending order.
class AngleChoices {
  public:
    struct Angle {
        int degrees = 0;
        std::string keyword;
    };

    AngleChoices() = default;
    explicit AngleChoices(const std::vector<std::string>& keywords);

    bool empty() const { return angles_.empty(); }
    const std::vector<Angle>& angles() const { return angles_; }
    // The stepper's range and step: the smallest and largest angle, and the
    // greatest common divisor of the gaps between them (1 for a single angle).
    int minimum() const { return angles_.empty() ? 0 : angles_.front().degrees; }
    int maximum() const { return angles_.empty() ? 0 : angles_.back().degrees; }
    int step() const { return step_; }

    // The offered angle closest to `degrees`; on a tie the smaller angle.
    // Needs a non-empty list.
    const Angle& nearest(long long degrees) const;
    // The offered angle that a stepper click moving from `from` to `to` lands
    // on: `to` when offered, else the next offered angle past `from` in the
    // direction of the move, wrapping around the ends.
    const Angle& afterStep(int from, int to) const;
    // The angle whose keyword is exactly `keyword`, or none.
    const Angle* withKeyword(const std::string& keyword) const;

  private:
    std::vector<Angle> angles_;
    int step_ = 1;
};

} // namespace orv
