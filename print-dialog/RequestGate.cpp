/*
 * Decides whether a request to the loopback server may pass, and makes the token that decision
 * rests on. The token goes out in the start address and in the cookie, and comes back in the query
 * or the Cookie header. refusal() combines the single checks, which read nothing but the token and
 * port fixed at construction.
 */
#include "RequestGate.hpp"

#include <stdexcept>
#include <sys/random.h>

namespace orv {

RequestGate::RequestGate(std::string token, int port) : token_(std::move(token)), port_(port) {}

std::string RequestGate::makeToken() {
    unsigned char bytes[32];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on from where the last
    // call ended.
    while (filled < sizeof bytes) {
        ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0) throw std::runtime_error("no random bytes for the session token");
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High half first: byte 0xA7 becomes "a7".
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    return token;
}

std::string RequestGate::startAddress() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

std::string RequestGate::cookieHeader() const {
    return std::string(kCookieName) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict";
}

bool RequestGate::hostAllowed(std::string_view host) const {
    const std::string port = ":" + std::to_string(port_);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool RequestGate::tokenMatches(std::string_view candidate) const {
    if (candidate.size() != token_.size()) return false;
    // Collects the differing bits of every position instead of stopping at the first, so the time
    // does not tell how much of a guess was right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token_.size(); ++i)
        difference |= static_cast<unsigned char>(candidate[i] ^ token_[i]);
    return difference == 0;
}

bool RequestGate::cookieCarriesToken(std::string_view header) const {
    // "a=1; orv_print_token=...; b=2": any pair with our name and the token.
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view pair = header.substr(start, end - start);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == kCookieName &&
            tokenMatches(pair.substr(equals + 1)))
            return true;
        // After the last pair end is the header's size, so this step ends the loop.
        start = end + 1;
    }
    return false;
}

bool RequestGate::originAllowed(std::string_view origin, std::string_view host) const {
    return hostAllowed(host) && origin == "http://" + std::string(host);
}

bool RequestGate::changesState(std::string_view method) {
    // Anything unfamiliar counts as a change and needs an Origin.
    return method != "GET" && method != "HEAD";
}

std::optional<std::string> RequestGate::refusal(const Request& request) const {
    if (!hostAllowed(request.host)) return "the Host header does not name this server";
    // The query token counts for GET alone, so a state change needs the cookie.
    bool byQuery =
        request.queryToken && request.method == "GET" && tokenMatches(*request.queryToken);
    if (!byQuery && !cookieCarriesToken(request.cookie)) return "no valid session token";
    if (changesState(request.method) && !originAllowed(request.origin, request.host))
        return "a state change from another origin";
    return std::nullopt;
}

} // namespace orv
