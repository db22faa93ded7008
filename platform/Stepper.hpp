#pragma once

#include "Control.hpp"

#include <vector>

namespace orv {

class TextField;

// A stepper's range and step, as a layout or a panel sets them.
struct StepperRange {
    int minimum = 0;
    int maximum = 59;
    int increment = 1;
    bool operator==(const StepperRange&) const = default;
};

// Up and down arrows over an integer value kept within [minimum, maximum].
// Text fields may follow it (see TextField::followStepper): they show every
// new value, and a number typed into one becomes the stepper's value.
class Stepper : public Control {
  public:
    Stepper() = default;
    ~Stepper() override;

    std::string_view kind() const override { return "stepper"; }
    void describeState(std::ostream& out) const override;

    int intValue() const { return value_; }
    // Programmatic: any value, the range is not applied; followers show it.
    void setIntValue(int value);
    int minValue() const { return range_.minimum; }
    int maxValue() const { return range_.maximum; }
    int increment() const { return range_.increment; }
    const StepperRange& range() const { return range_; }
    // A maximum below the minimum becomes the minimum; a step below 1 becomes 1.
    void setRange(int minimum, int maximum, int increment);
    void setRange(const StepperRange& range) {
        setRange(range.minimum, range.maximum, range.increment);
    }
    bool valueWraps() const { return wraps_; }
    void setValueWraps(bool flag) { wraps_ = flag; }

    // One user click on an arrow; sends the action when the value moved.
    bool clickUp() { return step(range_.increment); }
    bool clickDown() { return step(-range_.increment); }
    bool performClick() override { return clickUp(); }

    // The value from a follower's text: its leading number, kept within the range.
    void takeIntValueFromText(std::string_view text);

  private:
    friend class TextField;
    bool step(int delta);
    void showInFollowers();

    int value_ = 0;
    StepperRange range_;
    bool wraps_ = false;
    std::vector<TextField*> followers_;
};

} // namespace orv
