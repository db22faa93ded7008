/*
 * Loads the string table once, at construction, and looks up layouts by their registered names.
 */
#include "Bundle.hpp"

namespace orv {

Bundle::Bundle(std::string name, std::filesystem::path location)
    : name_(std::move(name)), location_(std::move(location)) {
    std::error_code ec;
    auto table = location_ / "Localizable.strings";
    if (std::filesystem::exists(table, ec)) loadError_ = strings_.loadFile(table.string());
}

void Bundle::registerLayout(std::string name, LayoutNode layout) {
    // A second layout under the same name is assigned over the first, so pointers from layoutNamed
    // then show the new one.
    layouts_.insert_or_assign(std::move(name), std::move(layout));
}

const LayoutNode* Bundle::layoutNamed(std::string_view name) const {
    auto it = layouts_.find(name);
    return it == layouts_.end() ? nullptr : &it->second;
}

} // namespace orv
