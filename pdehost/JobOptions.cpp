#include "JobOptions.hpp"

namespace orv {

std::string escapeOptionWord(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\' || c == '"' || c == '\'')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string flattenJobOptions(const PrintSettings& settings, ppd_file_t* ppd) {
    std::string out;
    auto add = [&](std::string_view name, std::string_view value) {
        if (!out.empty()) out.push_back(' ');
        out += escapeOptionWord(name);
        out.push_back('=');
        out += escapeOptionWord(value);
    };
    for (const auto& [name, value] : settings.dictionary())
        add(name, value);
    if (!ppd) return out;
    // Choices the host marked beyond the settings (marking PageSize also
    // marks PageRegion, for instance) still belong to the job.
    for (int g = 0; g < ppd->num_groups; ++g) {
        for (int o = 0; o < ppd->groups[g].num_options; ++o) {
            const ppd_option_t& option = ppd->groups[g].options[o];
            if (settings.contains(option.keyword)) continue;
            for (int c = 0; c < option.num_choices; ++c) {
                const ppd_choice_t& choice = option.choices[c];
                if (choice.marked && std::string_view(choice.choice) != option.defchoice)
                    add(option.keyword, choice.choice);
            }
        }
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
            if (b == '\\' && i + 1 < text.size()) {
                if (text[i + 1] == '\n') ++line;
                (split ? *word.value : word.name).push_back(text[i + 1]);
                word.text.push_back(text[i + 1]);
                i += 2;
                continue;
            }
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
