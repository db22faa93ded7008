#include "Stepper.hpp"

namespace orv {

void Stepper::setRange(int minimum, int maximum, int increment) {
    min_ = minimum;
    max_ = maximum < minimum ? minimum : maximum;
    increment_ = increment > 0 ? increment : 1;
}

bool Stepper::step(int delta) {
    if (!acceptsUserInput()) return false;
    long long next = static_cast<long long>(value_) + delta;
    if (next > max_) next = wraps_ ? min_ : max_;
    if (next < min_) next = wraps_ ? max_ : min_;
    if (next == value_) return false;
    value_ = static_cast<int>(next);
    sendAction();
    return true;
}

void Stepper::describeState(std::ostream& out) const {
    out << "value=" << value_ << " range=" << min_ << ".." << max_ << ' ';
    Control::describeState(out);
}

} // namespace orv
