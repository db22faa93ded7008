/*
 * Turns one JSON action into input on one view. applyControlAction looks the verb up in a fixed
 * table; the handler found there checks the members it needs, then passes them to the drive
 * functions, or works on the text field directly for edit and commit. No value means success, and
 * a text says why the action was refused.
 */
#include "ControlAction.hpp"

#include "ControlDriver.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <functional>
#include <map>

namespace orv {

namespace {

using nlohmann::json;

// A string member of the action, or none when it is missing or not a string.
std::optional<std::string> text(const json& action, const char* key) {
    // For a JSON value that is not an object, find gives end(), so such an action reads as lacking
    // the member.
    auto it = action.find(key);
    if (it == action.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

using Verb = std::function<std::optional<std::string>(View&, const json&)>;

// Every verb with the members it needs.
std::optional<std::string> need(const json& action, std::initializer_list<const char*> keys) {
    // Handlers dereference text() without a test, which holds only for keys passed here first. The
    // first missing key is named; an empty string counts as present.
    for (const char* key : keys)
        if (!text(action, key))
            return std::string("the action lacks its text member \"") + key + "\"";
    return std::nullopt;
}

// Each character goes through the formatter as it is typed; the field shows
// what it let through and keeps editing.
std::optional<std::string> editField(View& v, const json& a) {
    if (auto e = need(a, {"text"})) return e;
    auto* field = dynamic_cast<TextField*>(&v);
    if (!field) return "not a text field";
    // The text goes to the field before the focus moves, so a field that refuses input does not
    // take the keyboard here.
    if (!field->typeReplacingText(*text(a, "text"))) return "the field takes no input";
    if (Window* window = field->window()) {
        // Skipped when the field already has the keyboard, so further keystrokes do not set the
        // focus again.
        if (window->firstResponder() != field) {
            window->makeFirstResponder(field);
        }
    }
    return std::nullopt;
}

// The edit ends and the field gives up the keyboard.
std::optional<std::string> commitField(View& v) {
    auto* field = dynamic_cast<TextField*>(&v);
    if (!field) return "not a text field";
    // Editing ends before the focus is dropped; committing a field that is not being edited is no
    // error.
    if (field->isEditing()) field->endEditing();
    if (Window* window = field->window())
        if (window->firstResponder() == field) window->makeFirstResponder(nullptr);
    return std::nullopt;
}

const std::map<std::string, Verb, std::less<>>& verbs() {
    static const std::map<std::string, Verb, std::less<>> table = {
        {"click", [](View& v, const json&) { return drive::click(v); }},
        {"tick",
         [](View& v, const json& a) -> std::optional<std::string> {
             // The return type is spelled out because the branches return a literal and an
             // optional.
             auto on = a.find("on");
             if (on == a.end() || !on->is_boolean()) return "tick needs \"on\": true or false";
             return drive::tick(v, on->get<bool>());
         }},
        {"select",
         [](View& v, const json& a) {
             if (auto e = need(a, {"item"})) return e;
             return drive::select(v, *text(a, "item"));
         }},
        {"edit", editField},
        {"commit", [](View& v, const json&) { return commitField(v); }},
        {"step",
         [](View& v, const json& a) {
             if (auto e = need(a, {"direction"})) return e;
             return drive::step(v, *text(a, "direction"));
         }},
        {"header",
         [](View& v, const json& a) {
             if (auto e = need(a, {"column"})) return e;
             return drive::clickHeader(v, *text(a, "column"));
         }},
        {"doubleclick",
         [](View& v, const json& a) {
             if (auto e = need(a, {"row"})) return e;
             return drive::doubleClick(v, *text(a, "row"));
         }},
        {"menu",
         [](View& v, const json& a) {
             if (auto e = need(a, {"row", "item"})) return e;
             return drive::contextMenu(v, *text(a, "row"), *text(a, "item"));
         }},
        {"key",
         [](View& v, const json& a) {
             if (auto e = need(a, {"direction"})) return e;
             return drive::key(v, *text(a, "direction"));
         }},
    };
    return table;
}

} // namespace

std::optional<std::string> applyControlAction(View& view, const json& action) {
    auto verb = text(action, "verb");
    if (!verb) return "the action names no verb";
    auto found = verbs().find(*verb);
    if (found == verbs().end()) return "unknown verb \"" + *verb + "\"";
    return found->second(view, action);
}

} // namespace orv
