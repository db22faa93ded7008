#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Help books. A deliverable's bundle carries its books as
//     <bundle>/Help/<book name>/index.html
// Registering the bundle makes its books known by name; opening a book hands
// its start page to the host's help viewer (by default the page is recorded,
// which is what a host without a desktop reports and a test reads).
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Answers whether the page could be shown.
    virtual bool show(const std::filesystem::path& page) = 0;
};

inline constexpr int kHelpNoError = 0;
inline constexpr int kHelpBookNotFound = 1;
inline constexpr int kHelpPageNotFound = 2;
inline constexpr int kHelpViewerFailed = 3;

// Registers every book found in the bundle; an unreadable or absent Help
// folder registers nothing and is not an error.
int AHRegisterHelpBook(const std::filesystem::path& bundleLocation);
// Opens `path` (relative to the book, or its start page when none) of the book.
int AHGotoPage(std::string_view bookName, std::optional<std::string_view> path = std::nullopt,
               std::optional<std::string_view> anchor = std::nullopt);

std::optional<std::filesystem::path> helpBookLocation(std::string_view bookName);
// None restores the recording default.
void setHelpViewer(HelpViewer* viewer);
const std::vector<std::filesystem::path>& shownHelpPages();
void clearHelpRegistry();

} // namespace orv
