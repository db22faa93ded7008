#include "PostScriptSetup.hpp"

#include <initializer_list>
#include <string>

namespace orv {

namespace {

bool startsWith(const std::string& line, std::string_view prefix) {
    return std::string_view(line).starts_with(prefix);
}

// A line with its terminator, as read; false at the end.
bool readLine(std::istream& in, std::string& line) {
    line.clear();
    if (!std::getline(in, line)) return false;
    if (!in.eof()) line += '\n';
    return true;
}

// The header ends at "%%EndComments" or at the first line that is no comment.
bool endsHeader(const std::string& line) {
    return !startsWith(line, "%") || startsWith(line, "%%BeginProlog") ||
           startsWith(line, "%%BeginSetup") || startsWith(line, "%%Page:");
}

// The document copied section by section; `line` is the line read and not
// yet written, `more` whether there is one.
class SectionCopy {
  public:
    SectionCopy(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // The header comments, ended by "%%EndComments" (added where the header
    // ends without it). False for a document that is no DSC PostScript.
    bool copyHeader() {
        if (!readLine(in_, line_) || !startsWith(line_, "%!PS-Adobe-")) return false;
        out_ << line_;
        while ((more_ = readLine(in_, line_))) {
            if (startsWith(line_, "%%EndComments")) {
                out_ << line_;
                more_ = readLine(in_, line_);
                return true;
            }
            if (endsHeader(line_)) {
                out_ << "%%EndComments\n";
                return true;
            }
            out_ << line_;
        }
        return true;
    }

    // The document's own prolog up to "%%EndProlog" (and what follows it up to
    // the setup), else an empty one in front of whatever comes first.
    void copyProlog() {
        copyUntil({"%%BeginProlog", "%%BeginSetup", "%%Page:"});
        if (!more_ || !startsWith(line_, "%%BeginProlog")) {
            out_ << "%%BeginProlog\n%%EndProlog\n";
            return;
        }
        out_ << line_;
        while ((more_ = readLine(in_, line_)) && !startsWith(line_, "%%EndProlog"))
            out_ << line_;
        if (more_) out_ << line_;
        more_ = readLine(in_, line_);
        copyUntil({"%%BeginSetup", "%%Page:", "%%Trailer"});
    }

    // A setup that opens with `setupCode`, then the document's own.
    void writeSetup(std::string_view setupCode) {
        out_ << "%%BeginSetup\n" << setupCode;
        if (more_ && startsWith(line_, "%%BeginSetup")) {
            while ((more_ = readLine(in_, line_)) && !startsWith(line_, "%%EndSetup"))
                out_ << line_;
            more_ = more_ && readLine(in_, line_);
        }
        out_ << "%%EndSetup\n";
    }

    // The pages and the trailer, which ends with the page count; answers the
    // count of "%%Page:" comments before the trailer.
    int copyPages() {
        int pages = 0;
        bool trailer = false;
        while (more_) {
            if (startsWith(line_, "%%Page:") && !trailer) ++pages;
            if (startsWith(line_, "%%Trailer")) trailer = true;
            // The count and the end are written below, last.
            const bool countOrEnd =
                trailer && (startsWith(line_, "%%Pages:") || startsWith(line_, "%%EOF"));
            if (!countOrEnd) out_ << line_;
            if (!line_.empty() && line_.back() != '\n' && !countOrEnd) out_ << '\n';
            more_ = readLine(in_, line_);
        }
        if (!trailer) out_ << "%%Trailer\n";
        out_ << "%%Pages: " << pages << "\n%%EOF\n";
        return pages;
    }

  private:
    // Copies lines until one starts with one of `ends` (left unwritten).
    void copyUntil(std::initializer_list<std::string_view> ends) {
        auto atEnd = [&] {
            for (std::string_view end : ends)
                if (startsWith(line_, end)) return true;
            return false;
        };
        while (more_ && !atEnd()) {
            out_ << line_;
            more_ = readLine(in_, line_);
        }
    }

    std::istream& in_;
    std::ostream& out_;
    std::string line_;
    bool more_ = false;
};

} // namespace

int writeWithSetup(std::istream& in, std::ostream& out, std::string_view setupCode) {
    SectionCopy copy(in, out);
    if (!copy.copyHeader()) return -1;
    copy.copyProlog();
    copy.writeSetup(setupCode);
    int pages = copy.copyPages();
    return out ? pages : -1;
}

} // namespace orv
