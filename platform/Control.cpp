#include "Control.hpp"

#include "Window.hpp"

namespace orv {

void Control::describeState(std::ostream& out) const {
    out << (enabled_ ? "enabled" : "disabled");
    if (tag_ != 0) out << " tag=" << tag_;
}

void Control::sendAction() {
    // Copy first: the handler may replace this control's action.
    if (Action action = action_) action(*this);
}

bool Control::beginUserGesture() {
    if (!acceptsUserInput()) return false;
    if (Window* w = window(); w && w->firstResponder() && w->firstResponder() != this)
        w->flickerFirstResponder();
    return acceptsUserInput();
}

bool Control::performClick() {
    if (!beginUserGesture()) return false;
    sendAction();
    return true;
}

// Out of line, so that the class has one home for its type information.
std::string_view Button::kind() const {
    return "button";
}

void CheckBox::describeState(std::ostream& out) const {
    out << "state=" << state_ << ' ';
    Control::describeState(out);
}

bool CheckBox::performClick() {
    if (!beginUserGesture()) return false;
    state_ = state_ ? 0 : 1;
    sendAction();
    return true;
}

bool RadioButton::performClick() {
    if (!beginUserGesture()) return false;
    setState(1);
    sendAction();
    return true;
}

} // namespace orv
