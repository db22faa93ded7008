/*
 * Cuts the job's bytes into lines and picks the option settings out of its setup. feed() gathers
 * the start of the current line in head_, which persists between calls, and endLine() judges that
 * line once its line feed arrives. A custom option spans two lines, so pendingCustom_ carries its
 * name from the first to the second. Once done_ is set, further bytes are ignored and the two maps
 * stay as they are for the lookups.
 */
#include "SetupFeatureScan.hpp"

#include <cstring>

namespace orv {

namespace {

// The text of a PostScript string literal at the start of `line`, as pstops
// writes a custom parameter: "(" … ")" with backslash escapes; none when the
// line holds no whole literal.
std::optional<std::string> postScriptStringValue(std::string_view line) {
    if (line.empty() || line.front() != '(') return std::nullopt;
    std::string text;
    int depth = 1;
    for (std::size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            char e = line[++i];
            if (e >= '0' && e <= '7') {
                // Up to three octal digits form one byte: \101 gives 1*64 + 0*8 + 1 = 65, the
                // letter A.
                int code = 0;
                for (int digits = 0;
                     digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                     ++digits, ++i)
                    code = code * 8 + (line[i] - '0');
                // The digit loop stops one past the last digit; stepping back lets the outer ++i
                // land on the next unread character.
                --i;
                text.push_back(static_cast<char>(code));
                continue;
            }
            switch (e) {
            case 'n':
                text.push_back('\n');
                break;
            case 'r':
                text.push_back('\r');
                break;
            case 't':
                text.push_back('\t');
                break;
            case 'b':
                text.push_back('\b');
                break;
            case 'f':
                text.push_back('\f');
                break;
            default:
                text.push_back(e);
            }
            continue;
        }
        // Unescaped parentheses may nest: (a(b)c) yields a(b)c, as only the one that brings depth
        // to 0 ends the literal.
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return text;
        text.push_back(c);
    }
    return std::nullopt;
}

std::optional<std::string> entryOf(const std::map<std::string, std::string, std::less<>>& entries,
                                   std::string_view name) {
    auto it = entries.find(name);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

// A custom value line: a string literal, or a number for int and real parameters.
std::optional<std::string> customValueLine(std::string_view line) {
    if (auto text = postScriptStringValue(line)) return text;
    std::string_view token = line.substr(0, line.find_first_of(" \t"));
    if (token.empty()) return std::nullopt;
    return std::string(token);
}

} // namespace

void SetupFeatureScan::feed(std::string_view bytes) {
    while (!done_ && !bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        const std::size_t lineEnd =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                  : bytes.size();
        if (!skipping_) {
            const std::size_t room = kHeadLength - head_.size();
            head_.append(bytes.data(), std::min(room, lineEnd));
            // A line of exactly kHeadLength bytes still counts as whole; one byte more marks it as
            // cut.
            if (lineEnd > room) skipping_ = true;
        }
        // Without a line feed the line may go on in the next call, so head_ and skipping_ are
        // kept.
        if (!found) return;
        endLine();
        bytes.remove_prefix(lineEnd + 1);
    }
}

void SetupFeatureScan::endLine() {
    std::string_view line(head_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A prefix is enough here, so this works for cut lines too.
    if (line.starts_with("%%EndSetup") || line.starts_with("%%Page:")) done_ = true;
    if (!pendingCustom_.empty()) {
        if (!skipping_)
            if (auto value = customValueLine(line)) customValues_.emplace(pendingCustom_, *value);
        // Cleared whether or not a value was read, so a value counts only on the line directly
        // after its feature line.
        pendingCustom_.clear();
    }
    constexpr std::string_view kFeature = "%%BeginFeature: *";
    constexpr std::string_view kCustom = "Custom";
    if (!skipping_ && line.starts_with(kFeature)) {
        line.remove_prefix(kFeature.size());
        const std::size_t space = line.find(' ');
        if (space != std::string_view::npos && space > 0) {
            std::string_view choice = line.substr(space + 1);
            choice = choice.substr(0, choice.find_first_of(" \t"));
            std::string_view option = line.substr(0, space);
            // emplace leaves an existing entry alone, so the first choice wins.
            if (!choice.empty()) choices_.emplace(std::string(option), choice);
            // Set after the pending check above, so this line isn't taken for its own value. The
            // key drops the prefix: CustomOrvAccountID is stored as OrvAccountID.
            if (option.starts_with(kCustom) && choice == "True")
                pendingCustom_ = option.substr(kCustom.size());
        }
    }
    head_.clear();
    skipping_ = false;
}

std::optional<std::string> SetupFeatureScan::customValueOf(std::string_view option) const {
    return entryOf(customValues_, option);
}

std::optional<std::string> SetupFeatureScan::choiceOf(std::string_view option) const {
    return entryOf(choices_, option);
}

} // namespace orv
