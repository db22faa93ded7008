#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The checks every request to the dialog's loopback server passes before it
// reaches a handler. The server can print and sees access codes, so a request
// must come from the page this run opened: it names the loopback and our port
// in Host (no DNS rebinding), and an API request carries the run's token in a
// request header, which only the page's own script sets. The token reaches the
// page in the fragment of the printed address, which the browser never sends
// anywhere; there is no cookie, so no other service on the loopback ever
// receives it, and two dialogs in one browser do not meet. A state change
// also comes from our own origin.
//
// The page's own files are the same for everyone and pass with a good Host
// only. Preview sheets and help pages, which an <img> or a frame loads without
// the header, carry a second per-run key in their path (`mediaKey`).
class RequestGate {
  public:
    static constexpr std::string_view kTokenHeader = "X-Orvanta-Token";

    RequestGate(std::string token, std::string mediaKey, int port);

    // 32 random bytes from the kernel, as 64 hex digits.
    static std::string makeToken();

    const std::string& token() const { return token_; }
    const std::string& mediaKey() const { return mediaKey_; }
    int port() const { return port_; }
    // The address the user opens: http://127.0.0.1:<port>/#token=<token>
    std::string startAddress() const;

    // Host is "127.0.0.1:<port>" or "localhost:<port>", nothing else.
    bool hostAllowed(std::string_view host) const;
    // Compared in constant time.
    bool tokenMatches(std::string_view candidate) const;
    bool mediaKeyMatches(std::string_view candidate) const;
    // A state change needs Origin to be our own origin, the one Host named.
    bool originAllowed(std::string_view origin, std::string_view host) const;

    // How much of the gate a request must pass.
    enum class Access {
        publicFile, // one of the page's own files: Host only
        byMediaKey, // a preview sheet or help page: Host, then its handler checks the key
        api,        // everything else: Host, token, and Origin for a state change
    };
    // Why a request is refused (none when it may pass).
    struct Request {
        std::string_view method;
        std::string_view host;
        std::string_view token; // the token header's value
        std::string_view origin;
        Access access = Access::api;
    };
    std::optional<std::string> refusal(const Request& request) const;
    static bool changesState(std::string_view method);

  private:
    static bool sameInConstantTime(std::string_view a, std::string_view b);

    std::string token_;
    std::string mediaKey_;
    int port_;
};

} // namespace orv
