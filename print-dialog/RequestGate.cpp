/*
 * Decides from the strings of one request whether it may go on, and builds the address that hands
 * the token to the page. refusal() checks Host first and then branches on the access class: api
 * requests need the token, while the other classes are limited to GET and HEAD. A byMediaKey
 * request gets through without its key being looked at, so its handler has to call
 * mediaKeyMatches().
 */
#include "RequestGate.hpp"

#include <stdexcept>
#include <sys/random.h>

namespace orv {

RequestGate::RequestGate(std::string token, std::string mediaKey, int port)
    : token_(std::move(token)), mediaKey_(std::move(mediaKey)), port_(port) {}

std::string RequestGate::makeToken() {
    unsigned char bytes[32];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        // getrandom may return fewer bytes than asked, so the loop goes on from the filled offset.
        ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0) throw std::runtime_error("no random bytes for the session token");
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xA7 gives "a", then "7".
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    return token;
}

std::string RequestGate::startAddress() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/#token=" + token_;
}

bool RequestGate::hostAllowed(std::string_view host) const {
    const std::string port = ":" + std::to_string(port_);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool RequestGate::sameInConstantTime(std::string_view a, std::string_view b) {
    // Differing lengths return early; for equal ones the loop collects every difference, so its
    // time does not show where the first mismatch is.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool RequestGate::tokenMatches(std::string_view candidate) const {
    return sameInConstantTime(candidate, token_);
}

bool RequestGate::mediaKeyMatches(std::string_view candidate) const {
    return sameInConstantTime(candidate, mediaKey_);
}

bool RequestGate::originAllowed(std::string_view origin, std::string_view host) const {
    return hostAllowed(host) && origin == "http://" + std::string(host);
}

bool RequestGate::changesState(std::string_view method) {
    return method != "GET" && method != "HEAD";
}

std::optional<std::string> RequestGate::refusal(const Request& request) const {
    if (!hostAllowed(request.host)) return "the Host header does not name this server";
    if (request.access != Access::api) {
        if (changesState(request.method)) return "a state change from another origin";
        return std::nullopt;
    }
    if (!tokenMatches(request.token)) return "no valid session token";
    if (changesState(request.method) && !originAllowed(request.origin, request.host))
        return "a state change from another origin";
    return std::nullopt;
}

} // namespace orv
