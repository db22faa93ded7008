/*
 * Runs a text field's editing session: beginEditing takes the focus and saves the current text,
 * typed and pasted changes pass through applyEdit, and endEditing settles the text, feeds the
 * followed stepper and sends the action. The edits share text_, so each one builds on what the
 * formatter let through before it.
 */
#include "TextField.hpp"

#include "DecimalText.hpp"
#include "Stepper.hpp"
#include "Utf8Text.hpp"
#include "Window.hpp"

#include <algorithm>

namespace orv {

TextField::~TextField() {
    // Takes this field out of the stepper's list, which would otherwise keep a pointer to a
    // destroyed field.
    followStepper(nullptr);
}

void TextField::followStepper(Stepper* stepper) {
    // Unlinking comes first, so following the same stepper twice still leaves one entry in its
    // list.
    if (followed_) std::erase(followed_->followers_, this);
    followed_ = stepper;
    if (!stepper) return;
    stepper->followers_.push_back(this);
    setStringValue(std::to_string(stepper->intValue()));
}

int TextField::intValue() const {
    return leadingInteger32(text_);
}

bool TextField::beginEditing() {
    if (!acceptsUserInput() || !editable_) return false;
    if (!editing_) {
        // The focus moves before the text is saved: the previous responder ends its editing here,
        // and the action it sends may still change this field's text.
        if (Window* w = window()) w->makeFirstResponder(this);
        editing_ = true;
        textBeforeEditing_ = text_;
    }
    return true;
}

void TextField::applyEdit(std::string candidate) {
    if (!formatter_) {
        text_ = std::move(candidate);
        return;
    }
    std::optional<std::string> replacement;
    bool accepted = formatter_->isPartialStringValidNewEditingString(candidate, &replacement);
    if (accepted)
        text_ = replacement ? *replacement : std::move(candidate);
    else if (replacement)
        text_ = *replacement;
}

bool TextField::typeReplacingText(std::string_view text) {
    if (!beginEditing()) return false;
    if (text.empty()) applyEdit(std::string());
    // The first character replaces the selected text; the rest are appended.
    bool first = true;
    for (std::size_t i = 0; i < text.size();) {
        // A multi-byte character is one edit: "€" takes three bytes but reaches the formatter
        // whole.
        std::size_t n = utf8SequenceLength(static_cast<unsigned char>(text[i]));
        if (i + n > text.size()) n = text.size() - i;
        std::string candidate = first ? std::string() : text_;
        candidate.append(text.substr(i, n));
        applyEdit(std::move(candidate));
        first = false;
        i += n;
    }
    return true;
}

bool TextField::pasteText(std::string_view text) {
    if (!beginEditing()) return false;
    applyEdit(text_ + std::string(text));
    return true;
}

void TextField::endEditing() {
    if (!editing_) return;
    // Cleared before the action goes out, so a focus change made by a handler finds the editing
    // over and cannot send the action twice.
    editing_ = false;
    if (formatter_) {
        ObjectValue value;
        bool accepted = formatter_->getObjectValueForString(&value, text_);
        // Only a string value replaces the text. An accepted number leaves it as typed; a refusal
        // with a number or no value restores the saved text and skips both stepper and action.
        if (auto* shown = std::get_if<std::string>(&value))
            text_ = *shown;
        else if (!accepted) {
            text_ = textBeforeEditing_;
            return;
        }
    }
    if (followed_) followed_->takeIntValueFromText(text_);
    sendAction();
}

bool TextField::performClick() {
    // A click in a field starts editing it; Return is endEditing.
    return beginEditing();
}

void TextField::describeState(std::ostream& out) const {
    out << "text=";
    // One star per byte, not per character: "é" in UTF-8 shows as two.
    if (secure_ || concealedInDumps_)
        writeQuoted(out, std::string(text_.size(), '*'));
    else
        writeQuoted(out, text_);
    if (!editable_) out << " readonly";
    if (!selectable_) out << " unselectable";
    if (editing_) out << " editing";
    if (textColor_ != "black") out << " color=" << textColor_;
    if (backgroundColor_ != "white") out << " background=" << backgroundColor_;
    out << ' ';
    Control::describeState(out);
}

} // namespace orv
