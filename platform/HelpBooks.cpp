/*
 * Maps help book names to their folders and opens pages from them. AHRegisterHelpBook fills the
 * map from a bundle, and AHGotoPage looks a book up there, checks the page, records it and passes
 * it to the viewer if one is set. A book must therefore be registered before it can be opened.
 */
#include "HelpBooks.hpp"

#include <algorithm>
#include <map>

namespace orv {

namespace fs = std::filesystem;

namespace {

std::map<std::string, fs::path, std::less<>> gBooks;
std::vector<fs::path> gShown;
HelpViewer* gViewer = nullptr;

} // namespace

int AHRegisterHelpBook(const fs::path& bundleLocation) {
    std::error_code ec;
    fs::directory_iterator it(bundleLocation / "Help", ec);
    if (ec) return kHelpNoError;
    for (const auto& entry : it) {
        // The folder's name is the book's name; a later bundle with the same book name takes over
        // the entry.
        if (entry.is_directory(ec) && fs::is_regular_file(entry.path() / "index.html", ec))
            gBooks[entry.path().filename().string()] = entry.path();
    }
    return kHelpNoError;
}

int AHGotoPage(std::string_view bookName, std::optional<std::string_view> path,
               std::optional<std::string_view> /*anchor*/) {
    auto book = gBooks.find(bookName);
    if (book == gBooks.end()) return kHelpBookNotFound;
    fs::path page = book->second / (path ? fs::path(*path) : fs::path("index.html"));
    // A page name must not lead out of its book.
    fs::path normal = page.lexically_normal();
    // The page lies inside the book only if the comparison gets through all parts of the book's
    // path. For book /b/Help/A, "../B/x.html" becomes /b/Help/B/x.html, which differs at A, so the
    // page is not found.
    auto [bookEnd, pageIt] =
        std::mismatch(book->second.begin(), book->second.end(), normal.begin(), normal.end());
    std::error_code ec;
    if (bookEnd != book->second.end() || !fs::is_regular_file(normal, ec)) return kHelpPageNotFound;
    gShown.push_back(normal);
    // The page is already recorded, so it stays listed even when the viewer fails.
    if (gViewer && !gViewer->show(normal)) return kHelpViewerFailed;
    return kHelpNoError;
}

std::optional<fs::path> helpBookLocation(std::string_view bookName) {
    auto book = gBooks.find(bookName);
    if (book == gBooks.end()) return std::nullopt;
    return book->second;
}

void setHelpViewer(HelpViewer* viewer) {
    gViewer = viewer;
}
const std::vector<fs::path>& shownHelpPages() {
    return gShown;
}

void clearHelpRegistry() {
    gBooks.clear();
    gShown.clear();
}

} // namespace orv
