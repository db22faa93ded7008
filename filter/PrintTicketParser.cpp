#include "PrintTicketParser.hpp"

#include "JobOptions.hpp"

namespace orv {

namespace {

// Index of the first unescaped byte in `stops` at or after `from`, or the size.
std::size_t findUnescaped(std::string_view text, std::size_t from, std::string_view stops) {
    std::size_t i = from;
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
            continue;
        }
        if (stops.find(text[i]) != std::string_view::npos) return i;
        ++i;
    }
    return text.size();
}

} // namespace

PrintTicketParser::Range
PrintTicketParser::nextTokenRangeFromStartingFromTheEndOf(std::string_view text, Range previous) {
    // The first token starts at 0; later ones one byte after the previous end.
    std::size_t start = previous == Range{} ? 0 : previous.location + previous.length + 1;
    if (start >= text.size()) return previous;
    std::size_t end = findUnescaped(text, start, " ");
    return Range{start, end - start};
}

std::string_view PrintTicketParser::variableNameFromToken(std::string_view token) {
    return token.substr(0, findUnescaped(token, 0, "= "));
}

std::optional<std::string_view> PrintTicketParser::variableValueFromToken(std::string_view token) {
    std::size_t split = findUnescaped(token, 0, "= ");
    if (split + 1 >= token.size()) return std::nullopt;
    return token.substr(split + 1);
}

bool PrintTicketParser::parseAndRecordInside(const char* argument,
                                             PrintTicketDictionary* dictionary) {
    if (!argument || !dictionary) return false;
    std::string_view text(argument);
    Range previous{};
    for (;;) {
        Range range = nextTokenRangeFromStartingFromTheEndOf(text, previous);
        // The scanner hands back the previous range when it is done; an empty
        // first token (a list that begins with a space) equals the start too.
        if (range == previous) break;
        previous = range;
        if (range.length == 0) continue;
        std::string_view token = text.substr(range.location, range.length);
        std::string_view name = variableNameFromToken(token);
        auto value = variableValueFromToken(token);
        if (!value) {
            // CUPS writes a Boolean option set without a value as `Opt` or `noOpt`.
            auto [option, word] = booleanWord(name);
            name = option;
            value = word;
        }
        if (value && dictionary->hasKey(name) && dictionary->value(name).empty())
            dictionary->setValue(name, *value);
    }
    return true;
}

std::pair<std::string_view, std::optional<std::string_view>>
PrintTicketParser::booleanWord(std::string_view word) {
    auto isBoolean = [](std::string_view name) {
        const SwitchingOption* option = switchingOptionNamed(name);
        return option && option->boolean;
    };
    if (isBoolean(word)) return {word, "True"};
    if (word.starts_with("no") && isBoolean(word.substr(2))) return {word.substr(2), "False"};
    return {word, std::nullopt};
}

std::string cleanUpPrintTicketString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ' ') {
            out.push_back(' ');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace orv
