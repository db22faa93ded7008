#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// A deliverable's texts by key. The file holds lines of the form
//     "key" = "text";
// with \" \\ \n \t escapes, blank lines and /* */ or // comments.
// A key the table lacks is its own text.
// Only a regular file of at most this size is read.
inline constexpr std::size_t kStringTableFileLimit = 1024 * 1024;

class StringTable {
  public:
    // Replaces the table by the file's entries; an error text (with the line
    // number) when the file cannot be read or a line is malformed.
    std::optional<std::string> loadFile(const std::string& path);
    std::optional<std::string> parse(std::string_view text);

    std::string localizedString(std::string_view key) const;
    bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    void set(std::string key, std::string text) { entries_[std::move(key)] = std::move(text); }
    std::size_t size() const { return entries_.size(); }

  private:
    std::map<std::string, std::string, std::less<>> entries_;
};

} // namespace orv
