#pragma once

#include <cstdio>
#include <string>

namespace orv {

// Writes raster pages (8-bit grey or RGB, top row first) as a DSC
// PostScript document, one image per page scaled to the page. The data is
// run-length encoded (blank paper costs little) and then written in
// hexadecimal, one raster line a text line, so that no data line can pass
// for a structuring comment.
class RasterPostScript {
  public:
    explicit RasterPostScript(std::FILE* out) : out_(out) {}
    void beginDocument();
    void beginPage(unsigned width, unsigned height, unsigned components, double widthPoints,
                   double heightPoints);
    void writeLine(const unsigned char* pixels);
    void endPage();
    void endDocument();
    bool failed() const { return std::ferror(out_) != 0; }

  private:
    std::FILE* out_;
    unsigned pages_ = 0, lineBytes_ = 0;
    std::string hex_;
};

} // namespace orv
