#pragma once

#include "View.hpp"

namespace orv {

// A window: the root of a view tree, with a title, a first responder and a
// visible flag. `update()` is what the event loop does after each event: it
// posts "NSWindowDidUpdateNotification" with the window as sender.
class Window : public View {
  public:
    static constexpr std::string_view kDidUpdateNotification = "NSWindowDidUpdateNotification";

    ~Window() override;
    std::string_view kind() const override { return "window"; }
    void describeState(std::ostream& out) const override;
    Window* window() const override { return const_cast<Window*>(this); }

    bool isVisible() const { return visible_; }
    void orderFront() { visible_ = true; }
    void orderOut() { visible_ = false; }

    View* firstResponder() const { return firstResponder_; }
    // The previous responder resigns first (a text field ends its editing).
    void makeFirstResponder(View* view);
    // Ends the editing of the first responder and forgets it.
    void endEditingFor() { makeFirstResponder(nullptr); }

    void update();

  private:
    bool visible_ = false;
    View* firstResponder_ = nullptr;
};

} // namespace orv
