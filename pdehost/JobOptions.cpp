/*
 * Turns print settings into the option list that CUPS parses, and splits escaped text back into
 * words. checkJobOptions reports a setting that cannot be passed on, while collectJobOptions
 * gathers the pairs that flattenJobOptions joins into one list. Names go out unescaped and values
 * escaped, so unwritableOptionName guards the names in both the check and the collection.
 */
#include "JobOptions.hpp"

namespace orv {

namespace {

// The white space of CUPS's option parser (the C locale's isspace).
bool isOptionSpace(char c) {
    // Comparing the bytes directly keeps the result independent of the locale and defined for
    // negative char values.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::string escapeOptionWord(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isOptionSpace(c) || c == '\\' || c == '"' || c == '\'') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string escapeOptionValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (isOptionSpace(c) || c == '\\' || c == '"' || c == '\'' || c == '{' || c == '}')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

ErrorText unwritableOptionName(std::string_view name) {
    if (name.empty()) return "a setting without a name cannot be passed to CUPS";
    // flattenJobOptions writes names without escaping, so the bytes escapeOptionValue would escape
    // are refused here, along with '=' and the zero byte.
    for (char c : name)
        if (isOptionSpace(c) || c == '=' || c == '\\' || c == '"' || c == '\'' || c == '{' ||
            c == '}' || c == '\0')
            return "the setting name \"" + std::string(name) +
                   "\" cannot be passed to CUPS: it holds white space, '=', a backslash, a "
                   "quote, a brace or a zero byte";
    return std::nullopt;
}

ErrorText checkJobOptions(const PrintSettings& settings) {
    for (const auto& [name, value] : settings.dictionary()) {
        if (auto error = unwritableOptionName(name)) return error;
        // submitJob hands the list over as a C string, which a zero byte would cut short.
        if (value.find('\0') != std::string::npos)
            return "the value of \"" + name + "\" cannot be passed to CUPS: it holds a zero byte";
        // However it is escaped here, CUPS's own filters get such a value back
        // unescaped and read it as a collection that swallows the options after
        // it (a private job would print without its hold): refused, not lost.
        if (value.starts_with('{'))
            return "the value of \"" + name +
                   "\" cannot be passed to CUPS: a value that starts "
                   "with '{' is read there as a collection, and the options after it are lost";
    }
    return std::nullopt;
}

std::vector<JobOption> collectJobOptions(const PrintSettings& settings, const PPDView& ppd) {
    std::vector<JobOption> options;
    for (const auto& [name, value] : settings.dictionary())
        if (!unwritableOptionName(name) && value.find('\0') == std::string::npos)
            options.emplace_back(name, value);
    if (!ppd) return options;
    // Choices the host marked beyond the settings (marking PageSize also
    // marks PageRegion, for instance) still belong to the job.
    for (const PPDOption& option : ppd.options()) {
        if (settings.contains(option.keyword)) continue;
        // The loop does not stop at the first marked choice: an option with two marked non-default
        // choices gives two entries under the same keyword.
        for (const PPDChoice& choice : option.choices)
            if (choice.marked && choice.keyword != option.defaultChoice)
                options.emplace_back(option.keyword, choice.keyword);
    }
    return options;
}

std::string flattenJobOptions(const PrintSettings& settings, const PPDView& ppd) {
    std::string out;
    for (const auto& [name, value] : collectJobOptions(settings, ppd)) {
        if (!out.empty()) out.push_back(' ');
        out += name;
        out.push_back('=');
        out += escapeOptionValue(value);
    }
    return out;
}

std::vector<OptionWord> splitOptionWords(std::string_view text) {
    std::vector<OptionWord> words;
    int line = 1;
    bool atLineStart = true;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            atLineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Leading blanks leave atLineStart set, so "  # note" is a comment, while the "#b" in "a
        // #b" is a word.
        if (c == '#' && atLineStart) {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        atLineStart = false;
        OptionWord word;
        word.line = line;
        bool split = false;
        while (i < text.size()) {
            char b = text[i];
            if (b == ' ' || b == '\t' || b == '\n' || b == '\r') break;
            // A backslash that is the last byte of the text has nothing to escape and is kept as
            // an ordinary byte.
            if (b == '\\' && i + 1 < text.size()) {
                // An escaped line feed joins the word but still counts as a line, so later words
                // keep correct numbers; the word itself keeps the line it started on.
                if (text[i + 1] == '\n') ++line;
                (split ? *word.value : word.name).push_back(text[i + 1]);
                word.text.push_back(text[i + 1]);
                i += 2;
                continue;
            }
            // Only the first unescaped '=' splits: a=b=c gives name a and value b=c. "a=" gives an
            // empty value, plain "a" none.
            if (b == '=' && !split) {
                split = true;
                word.value.emplace();
            } else {
                (split ? *word.value : word.name).push_back(b);
            }
            word.text.push_back(b);
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace orv
