/*
 * Renders a print job to one PNG for each printed side, with a mark for the kind of sheet and a
 * label to show. renderPreview runs the steps in one scratch folder: prepareChain sets up a
 * private CUPS filter chain, filterJob runs the job through it, and renderSides has Ghostscript
 * draw the result and report paper types. markMediaChoices plants made-up paper types in the PPD
 * and markSheets finds them in that report, which is how covers and inserted sheets are told from
 * body sides. The steps hand over through files in the folder, so their order is fixed, and the
 * first failure ends the preview with an error text and no sheets.
 */
#include "Preview.hpp"

#include "PageRanges.hpp"
#include "SpawnProcess.hpp"
// By its path: pdehost has a JobOptions.hpp of its own on the include path.
#include "../job-options/JobOptions.hpp"
#include "ErrorText.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ties a PPD option to the paper type its choices are made to set and to the mark a side of that
// type gets. markSheets compares paperType exactly, so it must differ from real paper types in
// use.
struct MediaMarker {
    const char* option;
    const char* paperType;
    const char* mark;
};
constexpr MediaMarker kMarkers[] = {
    {"CoverMediaType", "OrvPreviewCover", "cover"},
    {"PageMediaType", "OrvPreviewInserted", "inserted"},
    {"TransMediaType", "OrvPreviewInterleave", "interleave"},
};

// Has to match what kProbe prints, the space included; the paper type follows, or "-" when there
// is none to print. The probe skips EndPage reason 2, device deactivation, which is not a printed
// side.
constexpr std::string_view kSheetPrefix = "ORVSHEET ";

// Ghostscript prints the paper type of every side it ships; the job's own
// EndPage procedures (the watermark's) chain to this one.
constexpr std::string_view kProbe =
    "<< /EndPage { exch pop dup 2 ne { (ORVSHEET ) print currentpagedevice /MediaType "
    "2 copy known { get dup type /stringtype eq { print } { pop (-) print } ifelse } "
    "{ pop pop (-) print } ifelse (\\n) print flush } if 2 ne } >> setpagedevice\n";

// A file that cannot be opened reads as empty text, which renderPreview uses to notice a missing
// side.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Runs a program without a shell, its output and errors to files; answers the
// exit status, or -1 when it could not start or did not end in time.
int runToFiles(const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
               std::chrono::seconds timeout) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its input, a program that tries to read gets the end of the file at once
    // and does not wait.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The pointers borrow the strings in `args`, which outlives the spawn; the list must end in a
    // null pointer.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = spawnWithDefaultSignals(pid, argv[0], argv.data(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    for (auto deadline = std::chrono::steady_clock::now() + timeout;;) {
        // WNOHANG answers 0 while the child runs, so the loop can watch the deadline between naps
        // of 20 ms.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child still has to be waited for, or it would stay behind as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    // A program ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private folder that goes with the preview.
struct ScratchFolder {
    // Empty when the folder could not be made; users check this before they write anything.
    fs::path path;
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvanta-preview-XXXXXX";
        // mkdtemp writes the real name over the X's in `pattern`, so the path is taken from it
        // afterwards.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form does not throw on a file that cannot be removed, as a destructor
        // must not.
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

std::string stockServerBin() {
    const char* env = std::getenv("CUPS_SERVERBIN");
    return env && *env ? env : "/usr/lib/cups";
}

// Body sides get the plain "Page" here; renderPreview puts page numbers in its place when it knows
// them.
std::string labelFor(const std::string& mark) {
    if (mark == "front-cover") return "Front cover";
    if (mark == "back-cover") return "Back cover";
    if (mark == "inserted") return "Inserted sheet";
    if (mark == "interleave") return "Interleave";
    return "Page";
}

} // namespace

// Lists the selected pages in order, then deals them out nup at a time. With ranges "1-3,5,8-",
// nup 2 and 9 pages, the selection is 1, 2, 3, 5, 8, 9 and the sides read "1-2", "3, 5" and "8-9".
// Sides beyond the selection get an empty text.
std::vector<std::string> pagesOnSides(std::size_t bodySides, int nup, std::string_view ranges,
                                      int pageCount) {
    std::vector<int> selected;
    auto select = [&](int first, int last) {
        // Stopping at pageCount keeps a range such as 1-999999 short, and a range that starts past
        // the end adds nothing.
        for (int p = first; p <= last && p <= pageCount; ++p)
            selected.push_back(p);
    };
    if (ranges.empty()) select(1, pageCount);
    while (!ranges.empty()) {
        std::string_view range = ranges.substr(0, ranges.find(','));
        // Drops the range and its comma; the minimum is for the last range, which has no comma
        // after it.
        ranges.remove_prefix(std::min(ranges.size(), range.size() + 1));
        int first = 0, last = 0;
        std::size_t dash = range.find('-');
        // from_chars stops at the dash, so "3-7" gives 3 here.
        std::from_chars(range.data(), range.data() + range.size(), first);
        if (dash == std::string_view::npos)
            last = first;
        else if (dash + 1 == range.size())
            last = pageCount;
        else
            std::from_chars(range.data() + dash + 1, range.data() + range.size(), last);
        select(std::max(first, 1), last);
    }
    std::vector<std::string> sides;
    const std::size_t perSide = static_cast<std::size_t>(std::max(nup, 1));
    for (std::size_t side = 0; side < bodySides; ++side) {
        std::size_t from = side * perSide, to = std::min(from + perSide, selected.size());
        std::string text;
        bool consecutive = true;
        for (std::size_t i = from + 1; i < to; ++i)
            consecutive = consecutive && selected[i] == selected[i - 1] + 1;
        // A single page is written alone, not as "5-5", and pages with a gap are listed one by
        // one.
        if (from < to && (to - from == 1 || !consecutive)) {
            for (std::size_t i = from; i < to; ++i)
                text += (i > from ? ", " : "") + std::to_string(selected[i]);
        } else if (from < to) {
            text = std::to_string(selected[from]) + "-" + std::to_string(selected[to - 1]);
        }
        sides.push_back(std::move(text));
    }
    return sides;
}

// Answers 0 when the count is not known, which bodySidePages takes as no page numbers at all. A
// PDF is asked through pdfinfo; other files are searched for DSC comments.
int documentPageCount(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    if (head == "%PDF-") {
        ScratchFolder scratch;
        if (scratch.path.empty()) return 0;
        if (runToFiles({"pdfinfo", file}, scratch.path / "info", scratch.path / "err", 30s) != 0)
            return 0;
        std::istringstream info(readFile(scratch.path / "info"));
        // rfind with position 0 tests for a prefix, and atoi skips the blanks that pad the number.
        for (std::string line; std::getline(info, line);)
            if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
        return 0;
    }
    // A DSC header; "(atend)" puts the count in the trailer.
    in.seekg(0);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("%%Pages:", 0) == 0) {
            int value = std::atoi(line.c_str() + 8);
            // The last positive count wins. "(atend)" reads as 0 and is passed over, so the
            // trailer's number is taken.
            if (value > 0) count = value;
        }
    return count;
}

// Works on a copy, so the caller's options keep their values. A secret can travel under its own
// key, its PPD option or one of its IPP attributes, so the name is compared with all of them.
JobOptionList withoutSecrets(const JobOptionList& options) {
    JobOptionList safe = options;
    for (auto& [name, value] : safe)
        for (const FreeValueSetting& setting : kFreeValueSettings) {
            if (!setting.secret) continue;
            bool carries = name == setting.key || name == setting.ppdOption;
            for (std::string_view attribute : setting.ippAttributes)
                carries = carries || (!attribute.empty() && name == attribute);
            if (!carries) continue;
            constexpr std::string_view kCustom = "Custom.";
            std::size_t keep = value.starts_with(kCustom) ? kCustom.size() : 0;
            // The digits become zeros, but the length and the "Custom." prefix stay: "Custom.1234"
            // turns into "Custom.0000".
            value.replace(keep, std::string::npos, value.size() - keep, '0');
        }
    return safe;
}

std::string escapeForOptionParser(std::string_view value) {
    std::string out;
    for (char c : value) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == ',' || c == ':' || c == '/' ||
                     (static_cast<unsigned char>(c) >= 0x80);
        if (!plain) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string markMediaChoices(const std::string& ppdText) {
    std::istringstream in(ppdText);
    std::string line, out;
    while (std::getline(in, line)) {
        for (const MediaMarker& m : kMarkers) {
            // The star in front and the space behind limit this to the option's choice lines;
            // "*DefaultCoverMediaType:" and "*OpenUI *CoverMediaType" do not start this way.
            const std::string prefix = std::string("*") + m.option + " ";
            std::size_t colon = line.find(':');
            if (line.rfind(prefix, 0) == 0 && colon != std::string::npos) {
                // The choice's keyword and text before the colon are kept, so the job still
                // selects it by name; only the code it sends changes, to set the marker paper
                // type.
                line = line.substr(0, colon) + ": \"<</MediaType (" + m.paperType +
                       ")>> setpagedevice\"";
                break;
            }
        }
        out += line;
        out += '\n';
    }
    return out;
}

std::vector<std::string> markSheets(const std::vector<std::string>& mediaTypes) {
    std::vector<std::string> marks;
    for (const auto& type : mediaTypes) {
        // A type that matches no marker, "-" included, is a body side.
        std::string mark = "body";
        for (const MediaMarker& m : kMarkers)
            if (type == m.paperType) mark = m.mark;
        marks.push_back(mark);
    }
    // A cover before the first body side is the front cover, any other the back cover.
    std::size_t firstBody = marks.size();
    // Stops at the first body side. Without one, firstBody stays at the size and any cover counts
    // as a front cover. The types cover, body, body, cover give front-cover, body, body,
    // back-cover.
    for (std::size_t i = 0; i < marks.size() && firstBody == marks.size(); ++i)
        if (marks[i] == "body") firstBody = i;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] == "cover") marks[i] = i < firstBody ? "front-cover" : "back-cover";
    return marks;
}

namespace {

// A private ServerBin in `dir` with CUPS's filters and the product's own, the
// preview's PPD and the probe that reports each side's paper type. The chain
// runs as the caller: as root, CUPS wants the filter root-owned and no folder
// on the way writable by others (mkdtemp gives 0700).
ErrorText prepareChain(const fs::path& dir, const PreviewRequest& request) {
    fs::create_directories(dir / "serverbin/filter");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(stockServerBin() + "/filter", ec))
        if (entry.path().filename() != "orvfilter")
            fs::create_symlink(entry.path(), dir / "serverbin/filter" / entry.path().filename(),
                               ec);
    // The copy sets `ec` anew, so the test below is about the copy alone and not about the links
    // before it.
    fs::copy_file(request.filter, dir / "serverbin/filter/orvfilter", ec);
    if (ec) return "the filter " + request.filter.string() + " could not be copied";
    chmod((dir / "serverbin/filter/orvfilter").c_str(), 0755);
    // cupsfilter gets this file through -c and so looks for its filters in the private folder.
    writeFile(dir / "cups-files.conf", "ServerBin " + (dir / "serverbin").string() + "\n");
    writeFile(dir / "preview.ppd", markMediaChoices(request.ppdText));
    writeFile(dir / "probe.ps", std::string(kProbe));
    return std::nullopt;
}

// The ERROR: lines of a filter log, each as a sentence (no leading space, a
// capital), one a line.
std::string filterErrors(const std::string& log) {
    std::string reasons;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("ERROR:", 0) != 0) continue;
        // Position 6 is just past "ERROR:". With nothing but spaces after it the search finds no
        // position, and the minimum turns that into an empty reason: "ERROR: no paper" gives "No
        // paper".
        std::string reason = l.substr(std::min(l.find_first_not_of(' ', 6), l.size()));
        if (!reason.empty())
            reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        reasons += reason + "\n";
    }
    return reasons;
}

// The job through cupsfilter into dir/job.prn, without its secrets and with
// one copy; the error the dialog shows when it fails.
ErrorText filterJob(const fs::path& dir, const PreviewRequest& request) {
    std::vector<std::string> args = {"cupsfilter",
                                     "-c",
                                     (dir / "cups-files.conf").string(),
                                     "-p",
                                     (dir / "preview.ppd").string(),
                                     "-m",
                                     "printer/orvanta",
                                     "-e",
                                     "-t",
                                     request.title};
    for (const auto& [name, value] : withoutSecrets(request.options)) {
        if (name == "copies") continue; // one set is enough to look at
        args.push_back("-o");
        // Name and value are escaped apart, so the equals sign between them is the only bare one.
        args.push_back(escapeForOptionParser(name) + "=" + escapeForOptionParser(value));
    }
    args.push_back(request.file);
    if (runToFiles(args, dir / "job.prn", dir / "cupsfilter.log", 120s) == 0) return std::nullopt;
    std::string reasons = filterErrors(readFile(dir / "cupsfilter.log"));
    return "The job could not be prepared for the preview." +
           (reasons.empty() ? std::string() : " " + reasons);
}

// Ghostscript renders every side of dir/job.prn to dir/side-NNNN.png; the
// paper type of each side, in order, or none when it failed.
std::optional<std::vector<std::string>> renderSides(const fs::path& dir) {
    // probe.ps is named before job.prn, so its EndPage is in place when the job starts and the
    // job's procedures can chain to it. Ghostscript numbers the files from 1, as renderPreview
    // expects.
    int gs = runToFiles({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r48",
                         "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                         "-sOutputFile=" + (dir / "side-%04d.png").string(),
                         (dir / "probe.ps").string(), (dir / "job.prn").string()},
                        dir / "gs.out", dir / "gs.err", 120s);
    std::vector<std::string> types;
    std::istringstream lines(readFile(dir / "gs.out"));
    for (std::string l; std::getline(lines, l);) {
        // A PostScript error reported in the output fails the preview even when Ghostscript exits
        // with 0.
        if (l.rfind("%%[", 0) == 0 && l.find("Error") != std::string::npos) gs = 1;
        if (l.rfind(kSheetPrefix, 0) == 0) types.push_back(l.substr(kSheetPrefix.size()));
    }
    if (gs != 0) return std::nullopt;
    return types;
}

// Which document pages each body side carries, when the document says how
// many it has; empty otherwise.
std::vector<std::string> bodySidePages(const PreviewRequest& request,
                                       const std::vector<std::string>& marks) {
    int count = documentPageCount(request.file);
    if (count <= 0) return {};
    int nup = 1;
    std::string ranges;
    for (const auto& [name, value] : request.options) {
        // Text that is no number reads as 0 and is raised to one page per side.
        if (name == key::numberUp) nup = std::max(1, std::atoi(value.c_str()));
        if (name == kPageRangesOption) ranges = value;
    }
    // Covers and inserted sheets carry no document pages, so only the body sides share them out.
    return pagesOnSides(static_cast<std::size_t>(std::count(marks.begin(), marks.end(), "body")),
                        nup, ranges, count);
}

} // namespace

PreviewResult renderPreview(const PreviewRequest& request) {
    // The folder goes when this function returns, so the PNGs are read into the result and not
    // passed on as paths.
    ScratchFolder scratch;
    if (scratch.path.empty()) return {{}, "no scratch folder for the preview"};
    const fs::path dir = scratch.path;
    if (ErrorText error = prepareChain(dir, request)) return {{}, *error};
    if (ErrorText error = filterJob(dir, request)) return {{}, *error};
    auto types = renderSides(dir);
    if (!types) return {{}, "Ghostscript could not render the job for the preview."};
    std::vector<std::string> marks = markSheets(*types);
    std::vector<std::string> pages = bodySidePages(request, marks);

    PreviewResult result;
    // Index into `pages`, which has entries for body sides only. For body, inserted, body it is 0
    // at the first side and 1 at the third.
    std::size_t bodySide = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "side-%04zu.png", i + 1);
        std::string png = readFile(dir / name);
        if (png.empty()) return {{}, "Ghostscript rendered fewer sides than it reported."};
        std::string label = labelFor(marks[i]);
        // Without a page count `pages` is empty, and the label stays "Page".
        if (marks[i] == "body" && bodySide < pages.size()) {
            const std::string& onSide = pages[bodySide];
            if (!onSide.empty())
                label =
                    (onSide.find_first_of("-,") == std::string::npos ? "Page " : "Pages ") + onSide;
        }
        if (marks[i] == "body") ++bodySide;
        result.sheets.push_back({std::move(png), marks[i], label});
    }
    return result;
}

} // namespace orv
