#include "StringTable.hpp"

#include "FileReplace.hpp"

namespace orv {

namespace {

// A cursor over text it does not own: the viewed characters must outlive the scanner. Its reading
// methods skip blanks first and advance as they match, with no way back.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Skips white space and comments; false at the end.
    bool skipBlank() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                // Stops on the newline without consuming it, so that the newline branch counts the
                // line.
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (text_.substr(pos_, 2) == "/*") {
                std::size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) end = text_.size() - 2;
                // Newlines inside the comment are counted to keep later error lines right.
                for (std::size_t i = pos_; i < end; ++i)
                    line_ += text_[i] == '\n';
                pos_ = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    bool expect(char c) {
        skipBlank();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::optional<std::string> quoted() {
        if (!expect('"')) return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return out;
            // A raw newline ends the attempt, so a forgotten closing quote is reported at its own
            // entry instead of running into the next ones.
            if (c == '\n') return std::nullopt;
            if (c == '\\' && pos_ < text_.size()) {
                char e = text_[pos_++];
                // Other escaped characters stand for themselves, which covers \" and \\.
                out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
            } else {
                out.push_back(c);
            }
        }
        return std::nullopt;
    }

    int line() const { return line_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

std::optional<std::string> StringTable::loadFile(const std::string& path) {
    std::string bytes;
    bool missing = false;
    if (ErrorText error = readFileWithLimit(path, kStringTableFileLimit, bytes, missing))
        return error;
    if (missing) return path + ": cannot be read";
    if (auto error = parse(bytes)) return path + ":" + *error;
    return std::nullopt;
}

std::optional<std::string> StringTable::parse(std::string_view text) {
    std::map<std::string, std::string, std::less<>> entries;
    Scanner scan(text);
    while (scan.skipBlank()) {
        // Taken before the entry is read, so an error names the line where the entry begins even
        // if it spans several.
        int line = scan.line();
        auto key = scan.quoted();
        bool equals = key && scan.expect('=');
        auto value = equals ? scan.quoted() : std::nullopt;
        if (!value || !scan.expect(';'))
            return std::to_string(line) + ": expected \"key\" = \"text\";";
        // When a key occurs twice, the later text wins.
        entries[*key] = *value;
    }
    entries_ = std::move(entries);
    return std::nullopt;
}

std::string StringTable::localizedString(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string(key) : it->second;
}

} // namespace orv
