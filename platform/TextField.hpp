#pragma once

#include "Control.hpp"
#include "TextFormatter.hpp"

#include <memory>

namespace orv {

class Stepper;

// A text field. The user's edits go through its formatter: a refused edit
// keeps the old text, a refused edit with a replacement shows the replacement.
// The action is sent when editing ends (Return, or the field gives up focus).
class TextField : public Control {
  public:
    TextField() = default;
    ~TextField() override;

    std::string_view kind() const override { return secure_ ? "securefield" : "textfield"; }
    void describeState(std::ostream& out) const override;

    const std::string& stringValue() const { return text_; }
    // Programmatic: no formatter check, ends no editing.
    void setStringValue(std::string text) { text_ = std::move(text); }
    int intValue() const;

    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool flag) { selectable_ = flag; }
    bool isSecure() const { return secure_; }
    void setSecure(bool flag) { secure_ = flag; }
    // A text the user sees on screen but no dump records (an access code):
    // dumps show it as stars, as they do a secure field's.
    bool isConcealedInDumps() const { return concealedInDumps_; }
    void setConcealedInDumps(bool flag) { concealedInDumps_ = flag; }
    // Colour names only; the headless layer shows them in dumps.
    const std::string& textColor() const { return textColor_; }
    void setTextColor(std::string name) { textColor_ = std::move(name); }
    const std::string& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::string name) { backgroundColor_ = std::move(name); }

    TextFormatter* formatter() const { return formatter_.get(); }
    void setFormatter(std::unique_ptr<TextFormatter> formatter) {
        formatter_ = std::move(formatter);
    }

    // Shows the stepper's value now and after every change of it; when the
    // user ends an edit here, the stepper takes the typed number (kept within
    // its range) and the field shows the stepper's value before its action
    // goes out. None ends the link.
    void followStepper(Stepper* stepper);
    Stepper* followedStepper() const { return followed_; }

    // The user selects all the text and types `text` character by character
    // (each character one edit); an empty text deletes the selection. Needs the
    // field reachable and editable. Leaves the field editing.
    bool typeReplacingText(std::string_view text);
    // The user pastes `text` at the end: one edit.
    bool pasteText(std::string_view text);
    bool isEditing() const { return editing_; }
    // Ends editing as Return does: the formatter turns the text into the value
    // (a refusal with a value shows the value; without one the text from before
    // the editing comes back and no action is sent), then the action goes out.
    void endEditing();
    bool performClick() override;
    // Giving up focus ends the editing.
    void resignFirstResponder() override { endEditing(); }

  private:
    friend class Stepper;
    bool beginEditing();
    void applyEdit(std::string candidate);

    std::string text_;
    std::string textBeforeEditing_;
    bool editable_ = true;
    bool selectable_ = true;
    bool secure_ = false;
    bool concealedInDumps_ = false;
    bool editing_ = false;
    std::string textColor_ = "black";
    std::string backgroundColor_ = "white";
    std::unique_ptr<TextFormatter> formatter_;
    Stepper* followed_ = nullptr;
};

} // namespace orv
