/*
 * Runs Ghostscript on printer-ready jobs and turns its output into values a test can compare. Each
 * kind of reading starts from the same base command and picks a device: bbox for the marked area
 * of each page, ppmraw for pixels, txtwrite for text. Rendered pages pass through numbered PPM
 * files, which readPpm parses into the Raster that redPixels counts on.
 */
#include "Ghostscript.hpp"

#include "RunProgram.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

std::vector<std::string> ghostscriptCommand(const std::string& device) {
    return {findProgram("gs"), "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device};
}

GhostscriptReading interpretWithGhostscript(const std::vector<std::string>& files) {
    ProgramRun gs;
    gs.arguments = ghostscriptCommand("bbox");
    // FIXEDMEDIA holds the page at A4, 595 by 842 points, whatever size the job asks for.
    for (const char* media :
         {"-dDEVICEWIDTHPOINTS=595", "-dDEVICEHEIGHTPOINTS=842", "-dFIXEDMEDIA"})
        gs.arguments.push_back(media);
    gs.arguments.insert(gs.arguments.end(), files.begin(), files.end());
    ProgramResult r = runProgram(gs);
    GhostscriptReading reading;
    reading.exitStatus = r.exitStatus;
    reading.messages = r.out;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        PageBox box;
        // The bbox device reports on standard error, with a whole-number and a high-resolution
        // line per page. Only the latter makes a page, the former is dropped, and other lines are
        // kept as messages.
        if (std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box.x0, &box.y0,
                        &box.x1, &box.y1) == 4)
            reading.pages.push_back(box);
        else if (line.rfind("%%BoundingBox:", 0) != 0)
            reading.messages += line + "\n";
    }
    return reading;
}

int Raster::redPixels(double x0, double y0, double x1, double y1) const {
    int n = 0;
    for (int y = int(y0 * height); y < int(y1 * height); ++y)
        for (int x = int(x0 * width); x < int(x1 * width); ++x) {
            std::size_t i = (std::size_t(y) * width + x) * 3;
            // The pixels are held as char, which may be signed, so 255 would otherwise compare as
            // -1.
            auto c = [&](int k) { return static_cast<unsigned char>(pixels[i + k]); };
            n += c(0) > 200 && c(1) < 80 && c(2) < 80;
        }
    return n;
}

// "P6", width, height, maximum value (comment lines may come between them),
// one white-space byte, then the pixels.
Raster readPpm(const std::string& path) {
    std::string ppm = readFile(path);
    Raster raster;
    if (ppm.compare(0, 2, "P6") != 0) return raster;
    std::size_t at = 2;
    int fields[3] = {0, 0, 0};
    for (int& field : fields) {
        while (at < ppm.size() &&
               (std::isspace(static_cast<unsigned char>(ppm[at])) || ppm[at] == '#'))
            at = ppm[at] == '#' ? ppm.find('\n', at) : at + 1;
        while (at < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[at])))
            field = field * 10 + (ppm[at++] - '0');
    }
    if (at >= ppm.size() || fields[0] <= 0 || fields[1] <= 0) return raster;
    raster.width = fields[0];
    raster.height = fields[1];
    // Skips exactly one byte, since the first pixel bytes may themselves have the value of a
    // white-space character.
    raster.pixels = ppm.substr(at + 1);
    if (!raster.valid()) raster = {};
    return raster;
}

Rendering renderPages(const std::string& printerReadyJob, const std::string& prefix, int dpi,
                      int lastPage) {
    ProgramRun gs;
    gs.arguments = ghostscriptCommand("ppmraw");
    gs.arguments.push_back("-r" + std::to_string(dpi));
    // Zero or less renders the whole job.
    if (lastPage > 0) gs.arguments.push_back("-dLastPage=" + std::to_string(lastPage));
    for (const std::string& rest : {std::string("-o"), prefix + "-%d.ppm", printerReadyJob})
        gs.arguments.push_back(rest);
    ProgramResult r = runProgram(gs);
    Rendering rendering;
    rendering.exitStatus = r.exitStatus;
    rendering.messages = r.out + r.err;
    for (int page = 1;; ++page) {
        std::string path = prefix + "-" + std::to_string(page) + ".ppm";
        if (!std::filesystem::exists(path)) break;
        rendering.pages.push_back(readPpm(path));
        // Removed once read, so that a later, shorter job with the same prefix does not pick up
        // old pages.
        std::filesystem::remove(path);
    }
    return rendering;
}

DrawnText drawnText(const std::string& printerReadyJob) {
    ProgramRun gs;
    gs.arguments = ghostscriptCommand("txtwrite");
    // Text goes to standard output, where -q keeps Ghostscript's start-up lines from mixing with
    // it.
    for (const std::string& rest : {std::string("-sOutputFile=-"), printerReadyJob})
        gs.arguments.push_back(rest);
    ProgramResult r = runProgram(gs);
    return {r.exitStatus, r.out, r.err};
}
