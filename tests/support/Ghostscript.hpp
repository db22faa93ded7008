#pragma once

#include <string>
#include <vector>

// What Ghostscript makes of a printer-ready job, for the tests that check what
// a printer would put on paper: each page's bounding box (device bbox) and
// the rendered pages (device ppmraw). Ghostscript runs with -dSAFER.

// gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=<device>; the caller adds the rest.
std::vector<std::string> ghostscriptCommand(const std::string& device);

struct PageBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct GhostscriptReading {
    int exitStatus = -1;
    std::vector<PageBox> pages; // one per rendered page (A4 media, fixed)
    std::string messages;       // what gs printed (errors land on stdout)
};
// The files run one after the other (a probe in front of a job, say).
GhostscriptReading interpretWithGhostscript(const std::vector<std::string>& files);
inline GhostscriptReading interpretWithGhostscript(const std::string& printerReadyJob) {
    return interpretWithGhostscript(std::vector<std::string>{printerReadyJob});
}

// A rendered page: RGB pixels, row by row from the top.
struct Raster {
    int width = 0, height = 0;
    std::string pixels;
    bool valid() const { return width > 0 && pixels.size() == std::size_t(width) * height * 3; }
    // Red pixels in the part of the page from (x0, y0) to (x1, y1), given as
    // fractions of its width and height; the whole page by default.
    int redPixels(double x0 = 0, double y0 = 0, double x1 = 1, double y1 = 1) const;
};
// A binary PPM file; an invalid raster when it is none.
Raster readPpm(const std::string& path);

struct Rendering {
    int exitStatus = -1;
    std::string messages;
    std::vector<Raster> pages;
};
// Renders the job's pages, up to `lastPage` (0: all), at `dpi` into the files
// `<prefix>-1.ppm`, `<prefix>-2.ppm`, …
Rendering renderPages(const std::string& printerReadyJob, const std::string& prefix, int dpi,
                      int lastPage = 0);

// The text a job draws, as Ghostscript's text extraction (device txtwrite)
// reads it from the glyphs: UTF-8, one line per line of text on the page. A
// glyph drawn from the wrong encoding shows as the character it really is.
struct DrawnText {
    int exitStatus = -1;
    std::string text;
    std::string messages;
};
DrawnText drawnText(const std::string& printerReadyJob);
