#pragma once

namespace orv {

// Sizes are in the layout's own units; the headless layer measures text as
// kCharacterWidth units per character (see TableView).
struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

} // namespace orv
