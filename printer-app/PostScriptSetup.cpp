#include "PostScriptSetup.hpp"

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

} // namespace

int writeWithSetup(std::istream& in, std::ostream& out, std::string_view setupCode) {
    std::string line;
    if (!readLine(in, line) || !startsWith(line, "%!PS-Adobe-")) return -1;
    out << line;
    // Header comments.
    bool pending = false; // `line` is read but not yet written
    while (readLine(in, line)) {
        if (startsWith(line, "%%EndComments")) {
            out << line;
            break;
        }
        if (endsHeader(line)) {
            out << "%%EndComments\n";
            pending = true;
            break;
        }
        out << line;
    }
    auto next = [&]() {
        if (pending) {
            pending = false;
            return true;
        }
        return readLine(in, line);
    };
    // Prolog: the document's own up to "%%EndProlog", else an empty one in
    // front of whatever comes first.
    bool more = next();
    while (more && !startsWith(line, "%%BeginProlog") && !startsWith(line, "%%BeginSetup") &&
           !startsWith(line, "%%Page:")) {
        out << line;
        more = readLine(in, line);
    }
    if (more && startsWith(line, "%%BeginProlog")) {
        out << line;
        while ((more = readLine(in, line)) && !startsWith(line, "%%EndProlog"))
            out << line;
        if (more) out << line;
        more = readLine(in, line);
        while (more && !startsWith(line, "%%BeginSetup") && !startsWith(line, "%%Page:") &&
               !startsWith(line, "%%Trailer")) {
            out << line;
            more = readLine(in, line);
        }
    } else {
        out << "%%BeginProlog\n%%EndProlog\n";
    }
    out << "%%BeginSetup\n" << setupCode;
    if (more && startsWith(line, "%%BeginSetup")) {
        while ((more = readLine(in, line)) && !startsWith(line, "%%EndSetup"))
            out << line;
        more = more && readLine(in, line);
    }
    out << "%%EndSetup\n";
    int pages = 0;
    bool trailer = false;
    while (more) {
        if (startsWith(line, "%%Page:") && !trailer) ++pages;
        if (startsWith(line, "%%Trailer")) trailer = true;
        // The count and the end are written below, last.
        const bool countOrEnd =
            trailer && (startsWith(line, "%%Pages:") || startsWith(line, "%%EOF"));
        if (!countOrEnd) out << line;
        if (!line.empty() && line.back() != '\n' && !countOrEnd) out << '\n';
        more = readLine(in, line);
    }
    if (!trailer) out << "%%Trailer\n";
    out << "%%Pages: " << pages << "\n%%EOF\n";
    return out ? pages : -1;
}

} // namespace orv
