#pragma once

#include "View.hpp"

#include <functional>

namespace orv {

// A view the user can act on. It carries its action to its owner: the layout
// binds the action to the owner's handler of that name.
class Control : public View {
  public:
    using Action = std::function<void(Control& sender)>;

    std::string_view kind() const override { return "control"; }
    void describeState(std::ostream& out) const override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }

    // What a user can reach: enabled and not hidden.
    bool acceptsUserInput() const { return enabled_ && !isHiddenOrHasHiddenAncestor(); }
    // Sends the action to the owner, whatever the state (the platform's sendAction).
    void sendAction();
    // A mouse click: acts only when the user can reach the control. Answers whether it acted.
    virtual bool performClick();

  protected:
    // Starts a user's gesture on this control (a click, a pick, a key): false
    // when the user cannot reach it. Otherwise the edit in progress in another
    // field of the window is committed first (the first responder resigns and
    // takes the focus back), so that the action sees the typed text and may
    // clear it; no later refresh can then bring it back. The commit's own
    // action may have disabled or hidden this control: that is checked after.
    bool beginUserGesture();

  private:
    bool enabled_ = true;
    int tag_ = 0;
    Action action_;
};

// A push button.
class Button : public Control {
  public:
    std::string_view kind() const override;
};

// A check box: a click toggles the state, then sends the action.
class CheckBox : public Button {
  public:
    std::string_view kind() const override { return "checkbox"; }
    void describeState(std::ostream& out) const override;
    int state() const { return state_; }
    void setState(int state) { state_ = state ? 1 : 0; }
    bool performClick() override;

  private:
    int state_ = 0;
};

// A single radio button: a click turns it on (it never turns itself off)
// and sends the action; the owner turns its partners off.
class RadioButton : public CheckBox {
  public:
    std::string_view kind() const override { return "radiobutton"; }
    bool performClick() override;
};

} // namespace orv
