#pragma once

#include <string>

namespace orv {

// Opens the dialog's address in the user's browser with xdg-open, without a
// shell. The address carries the run's token, so it is not put on a command
// line that any local user could read: xdg-open gets a small page, readable
// by the user only, that forwards the browser to the address.
// The launcher page is removed when its BrowserLaunch goes: keep it until the
// browser has read it (an already running browser may read it only after
// xdg-open has returned).
struct BrowserLaunch {
    std::string error; // empty when xdg-open was started
    std::string launcherFile;

    BrowserLaunch() = default;
    BrowserLaunch(BrowserLaunch&& other) noexcept;
    BrowserLaunch& operator=(BrowserLaunch&&) = delete;
    BrowserLaunch(const BrowserLaunch&) = delete;
    ~BrowserLaunch();
};
BrowserLaunch openInBrowser(const std::string& address);

} // namespace orv
