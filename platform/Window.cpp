#include "Window.hpp"

#include "NotificationCenter.hpp"

namespace orv {

Window::~Window() {
    // Observers watching this window must not be called for a later window at the same address.
    NotificationCenter::defaultCenter().forgetSender(this);
}

void Window::makeFirstResponder(View* view) {
    if (view == firstResponder_) return;
    View* previous = firstResponder_;
    firstResponder_ = view;
    if (previous) previous->resignFirstResponder();
}

void Window::update() {
    NotificationCenter::defaultCenter().post(kDidUpdateNotification, this);
}

void Window::describeState(std::ostream& out) const {
    View::describeState(out);
    out << (visible_ ? " visible" : " offscreen");
}

} // namespace orv
