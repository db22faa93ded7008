#pragma once

#include "Layout.hpp"
#include "StringTable.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace orv {

// A deliverable's resources: its string table (<bundle>/Localizable.strings),
// its help books (<bundle>/Help/<book>/index.html, see HelpBooks) and its
// layouts, which the deliverable's code registers by name.
class Bundle {
  public:
    // Reads the string table when the folder has one; a faulty table is kept
    // as an error (loadError) and leaves the table empty, so keys show as themselves.
    Bundle(std::string name, std::filesystem::path location);

    const std::string& name() const { return name_; }
    const std::filesystem::path& bundlePath() const { return location_; }
    const std::optional<std::string>& loadError() const { return loadError_; }

    std::string localizedString(std::string_view key) const {
        return strings_.localizedString(key);
    }
    StringTable& stringTable() { return strings_; }
    const StringTable& stringTable() const { return strings_; }

    void registerLayout(std::string name, LayoutNode layout);
    const LayoutNode* layoutNamed(std::string_view name) const;

  private:
    std::string name_;
    std::filesystem::path location_;
    StringTable strings_;
    std::optional<std::string> loadError_;
    std::map<std::string, LayoutNode, std::less<>> layouts_;
};

} // namespace orv
