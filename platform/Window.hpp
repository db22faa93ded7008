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
    // Commits an edit in progress and keeps the focus where it was: the first
    // responder, if any, resigns and is then made first responder again.
    void flickerFirstResponder();

    void update();

  private:
    bool visible_ = false;
    View* firstResponder_ = nullptr;
};

// Runs `handler` after every update of the window that `view` is in at that
// moment. It works before the view has a window (a panel subscribing at its
// creation) and follows the view into whatever window a host shows it in.
// End it with NotificationCenter::defaultCenter().removeObserver(observer)
// before the view goes.
void observeWindowUpdates(const void* observer, const View& view, std::function<void()> handler);

} // namespace orv
