#include "Stepper.hpp"

#include "DecimalText.hpp"
#include "TextField.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv {

Stepper::~Stepper() {
    // Followers hold a plain pointer back to the stepper, which would dangle if it were not
    // cleared here.
    for (TextField* field : followers_)
        field->followed_ = nullptr;
}

void Stepper::setIntValue(int value) {
    value_ = value;
    showInFollowers();
}

// The current value is left alone even if it now lies outside; the next click brings it back in.
void Stepper::setRange(int minimum, int maximum, int increment) {
    range_.minimum = minimum;
    range_.maximum = maximum < minimum ? minimum : maximum;
    range_.increment = increment > 0 ? increment : 1;
}

bool Stepper::step(int delta) {
    if (!beginUserGesture()) return false;
    long long next = static_cast<long long>(value_) + delta;
    if (next > range_.maximum) next = wraps_ ? range_.minimum : range_.maximum;
    if (next < range_.minimum) next = wraps_ ? range_.maximum : range_.minimum;
    if (next == value_) return false;
    setIntValue(static_cast<int>(next));
    sendAction();
    return true;
}

void Stepper::takeIntValueFromText(std::string_view text) {
    setIntValue(static_cast<int>(
        std::clamp<std::int64_t>(leadingInteger(text), range_.minimum, range_.maximum)));
}

void Stepper::showInFollowers() {
    for (TextField* field : followers_)
        field->setStringValue(std::to_string(value_));
}

void Stepper::describeState(std::ostream& out) const {
    out << "value=" << value_ << " range=" << range_.minimum << ".." << range_.maximum;
    if (range_.increment != 1) out << " step=" << range_.increment;
    out << ' ';
    Control::describeState(out);
}

} // namespace orv
