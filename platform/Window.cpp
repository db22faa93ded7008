/*
 * Tracks which view has the focus and announces window updates through the shared notification
 * centre. Observers are tied to a view, and its window is looked up anew at each update.
 */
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
    // Set before the old responder resigns, so an action sent from there already sees the new
    // focus, and asking for the same view again does nothing.
    firstResponder_ = view;
    if (previous) previous->resignFirstResponder();
}

void Window::flickerFirstResponder() {
    View* responder = firstResponder_;
    if (!responder) return;
    makeFirstResponder(nullptr);
    makeFirstResponder(responder);
}

void Window::update() {
    NotificationCenter::defaultCenter().post(kDidUpdateNotification, this);
}

void Window::describeState(std::ostream& out) const {
    View::describeState(out);
    out << (visible_ ? " visible" : " offscreen");
}

void observeWindowUpdates(const void* observer, const View& view, std::function<void()> handler) {
    NotificationCenter::defaultCenter().addObserver(
        observer, std::string(Window::kDidUpdateNotification), nullptr,
        [&view, handler = std::move(handler)](const void* sender) {
            // Without the null check, a null sender would match a view that is in no window.
            if (sender && view.window() == sender) handler();
        });
}

} // namespace orv
