#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The checks every request to the dialog's loopback server passes before it
// reaches a handler. The server can print and sees access codes, so a request
// must come from the page this run opened: it names the loopback and our port
// in Host (no DNS rebinding), carries the run's token (from the printed address
// once, then in a cookie the page's scripts cannot read), and, when it changes
// state, comes from our own origin.
class RequestGate {
  public:
    static constexpr std::string_view kCookieName = "orv_print_token";

    RequestGate(std::string token, int port);

    // 32 random bytes from the kernel, as 64 hex digits.
    static std::string makeToken();

    const std::string& token() const { return token_; }
    int port() const { return port_; }
    // The address the user opens: http://127.0.0.1:<port>/?token=<token>
    std::string startAddress() const;
    // "orv_print_token=<token>; Path=/; HttpOnly; SameSite=Strict"
    std::string cookieHeader() const;

    // Host is "127.0.0.1:<port>" or "localhost:<port>", nothing else.
    bool hostAllowed(std::string_view host) const;
    // The token from a Cookie header value, compared in constant time.
    bool cookieCarriesToken(std::string_view cookieHeader) const;
    bool tokenMatches(std::string_view candidate) const;
    // A state change needs Origin to be our own origin, the one Host named.
    bool originAllowed(std::string_view origin, std::string_view host) const;

    // Why a request is refused (none when it may pass). `queryToken` is the
    // token given in the query of the start address, if any.
    struct Request {
        std::string_view method;
        std::string_view host;
        std::string_view cookie;
        std::string_view origin;
        std::optional<std::string_view> queryToken;
    };
    std::optional<std::string> refusal(const Request& request) const;
    static bool changesState(std::string_view method);

  private:
    std::string token_;
    int port_;
};

} // namespace orv
