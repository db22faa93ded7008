#pragma once

#include "Control.hpp"

namespace orv {

// Up and down arrows over an integer value kept within [minimum, maximum].
class Stepper : public Control {
  public:
    std::string_view kind() const override { return "stepper"; }
    void describeState(std::ostream& out) const override;

    int intValue() const { return value_; }
    void setIntValue(int value) { value_ = value; }
    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    int increment() const { return increment_; }
    void setRange(int minimum, int maximum, int increment);
    bool valueWraps() const { return wraps_; }
    void setValueWraps(bool flag) { wraps_ = flag; }

    // One user click on an arrow; sends the action when the value moved.
    bool clickUp() { return step(increment_); }
    bool clickDown() { return step(-increment_); }
    bool performClick() override { return clickUp(); }

  private:
    bool step(int delta);

    int value_ = 0;
    int min_ = 0;
    int max_ = 59;
    int increment_ = 1;
    bool wraps_ = false;
};

} // namespace orv
