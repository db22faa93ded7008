/*
 * Prepares what the end-to-end tests need and reads back what the chain produced. A test first
 * asks whether the chain can run, then builds a ServerBin in its scratch folder; the configuration
 * file written there is what points cupsfilter at the private filters. The resulting job is read
 * in two ways: its header is split into lines as text, and Ghostscript executes a saved copy to
 * report the media of each sheet. Setup failures throw, while program exit codes are handed back
 * to the caller.
 */
#include "ChainHarness.hpp"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool runningAsRoot() {
    return geteuid() == 0;
}

// Root is checked first, then the programs in the order given; the first one missing is the only
// one named.
std::string chainUnavailableReason(const std::vector<std::string>& programs) {
    if (!runningAsRoot())
        return "needs root: CUPS runs only root-owned filters from a private ServerBin";
    for (const auto& p : programs)
        if (findProgram(p).empty()) return p + " is not installed (scripts/bootstrap installs it)";
    return "";
}

std::string shippedPpd() {
    return std::string(SOURCE_DIR) + "/ppd/orvanta-pell.ppd";
}

std::string samplePostScript() {
    return std::string(SOURCE_DIR) + "/examples/quarterly-report.ps";
}

std::string samplePdf() {
    const std::string pdf = std::string(E2E_WORK_DIR) + "/quarterly-report.pdf";
    // A PDF from an earlier run is taken as it is, so delete it after changing the PostScript
    // sample.
    if (fs::exists(pdf)) return pdf;
    // Several test processes may get here at once: each writes its own file
    // and renames it into place.
    const std::string part = pdf + "." + std::to_string(getpid());
    ProgramRun gs;
    gs.arguments = {findProgram("gs"),   "-q", "-dSAFER", "-dBATCH",         "-dNOPAUSE",
                    "-sDEVICE=pdfwrite", "-o", part,      samplePostScript()};
    ProgramResult r = runProgram(gs);
    if (r.exitStatus != 0)
        throw std::runtime_error("gs could not make the sample PDF: " + r.out + r.err);
    fs::rename(part, pdf);
    return pdf;
}

// `dir` must be fresh: creating a link or copying the filter throws when the target already
// exists.
ServerBin makeServerBin(const std::string& dir) {
    ServerBin sb;
    sb.root = dir + "/serverbin";
    sb.filterDir = sb.root + "/filter";
    sb.cupsFilesConf = dir + "/cups-files.conf";
    fs::create_directories(sb.filterDir);
    const std::string stock = "/usr/lib/cups";
    // An orvfilter installed on this machine must not stand in for the built one.
    for (const auto& entry : fs::directory_iterator(stock + "/filter"))
        if (entry.path().filename() != "orvfilter")
            fs::create_symlink(entry.path(), sb.filterDir + "/" + entry.path().filename().string());
    fs::create_directory_symlink(stock + "/daemon", sb.root + "/daemon");
    fs::create_directory_symlink(stock + "/backend", sb.root + "/backend");
    const std::string filter = sb.filterDir + "/orvfilter";
    // A copy, not a link, so that the change of owner and mode leaves the build's own binary
    // alone.
    fs::copy_file(ORVFILTER_PATH, filter);
    if (chown(filter.c_str(), 0, 0) != 0 || chmod(filter.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + filter + " root-owned 0755");
    // Filters may run as another user, such as lp under cupsd, who must be able to search each
    // folder down to the filter.
    for (const auto& d : {dir, sb.root, sb.filterDir})
        chmod(d.c_str(), 0755);
    writeFile(sb.cupsFilesConf, "ServerBin " + sb.root + "\n");
    return sb;
}

ProgramResult runCupsfilter(const ServerBin& serverBin, const CupsfilterRun& run) {
    ProgramRun p;
    p.arguments = {findProgram("cupsfilter"),
                   "-c",
                   serverBin.cupsFilesConf,
                   "-p",
                   run.ppd.empty() ? shippedPpd() : run.ppd,
                   "-m",
                   "printer/orvanta-pell",
                   "-e",
                   "-t",
                   run.title};
    if (!run.contentType.empty()) {
        p.arguments.push_back("-i");
        p.arguments.push_back(run.contentType);
    }
    for (const auto& o : run.options) {
        p.arguments.push_back("-o");
        p.arguments.push_back(o);
    }
    p.arguments.push_back(run.input);
    return runProgram(p);
}

SheetProbe probeSheets(const std::string& printerReadyJob) {
    const std::string probe = printerReadyJob + ".probe.ps";
    // EndPage gets a page count and a reason code. The count is dropped; reason 2 means the device
    // is being deactivated, so nothing is printed and the closing "2 ne" yields false. For 0
    // (showpage) or 1 (copypage) it prints the line and yields true, so the page still comes out.
    writeFile(probe, "<< /EndPage { exch pop dup 2 ne { (SHEET ) print currentpagedevice "
                     "/MediaPosition 2 copy known { get } { pop pop null } ifelse == } if 2 ne } "
                     ">> setpagedevice\n");
    ProgramRun gs;
    gs.arguments = ghostscriptCommand("nullpage");
    gs.arguments.push_back(probe);
    gs.arguments.push_back(printerReadyJob);
    ProgramResult r = runProgram(gs);
    SheetProbe sheets;
    sheets.exitStatus = r.exitStatus;
    std::istringstream lines(r.out + r.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("SHEET ", 0) == 0) {
            // "SHEET " is six characters long: "SHEET 1" is stored as "1".
            sheets.media.push_back(line.substr(6));
            continue;
        }
        sheets.messages += line + "\n";
        if ((line.rfind("%%[", 0) == 0 && line.find("Error") != std::string::npos) ||
            line.find("Error:") != std::string::npos)
            sheets.errorReported = true;
    }
    return sheets;
}

// Without a "%!PS-Adobe" line the whole job is returned, and an empty job gives no lines. A final
// line feed adds no empty entry.
std::vector<std::string> jobLanguageLines(const std::string& printerReadyJob) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < printerReadyJob.size()) {
        std::size_t end = printerReadyJob.find('\n', start);
        if (end == std::string::npos) end = printerReadyJob.size();
        std::string line = printerReadyJob.substr(start, end - start);
        if (line.rfind("%!PS-Adobe", 0) == 0) break;
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
