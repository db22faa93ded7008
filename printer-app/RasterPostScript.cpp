#include "RasterPostScript.hpp"

namespace orv {

void RasterPostScript::beginDocument() {
    std::fputs("%!PS-Adobe-3.0\n%%Creator: orvanta-printer-app\n%%Pages: (atend)\n"
               "%%EndComments\n%%BeginProlog\n%%EndProlog\n",
               out_);
}

void RasterPostScript::beginPage(unsigned width, unsigned height, unsigned components,
                                 double widthPoints, double heightPoints) {
    ++pages_;
    lineBytes_ = width * components;
    std::fprintf(out_, "%%%%Page: %u %u\n", pages_, pages_);
    std::fprintf(out_, "gsave %.2f %.2f scale\n", widthPoints, heightPoints);
    std::fprintf(out_, "%u %u 8 [%u 0 0 -%u 0 %u] currentfile /ASCIIHexDecode filter ", width,
                 height, width, height, height);
    std::fputs(components == 3 ? "false 3 colorimage\n" : "image\n", out_);
}

void RasterPostScript::writeLine(const unsigned char* pixels) {
    static const char digits[] = "0123456789abcdef";
    hex_.resize(std::size_t(lineBytes_) * 2 + 1);
    for (unsigned i = 0; i < lineBytes_; ++i) {
        hex_[2 * i] = digits[pixels[i] >> 4];
        hex_[2 * i + 1] = digits[pixels[i] & 15];
    }
    hex_.back() = '\n';
    std::fwrite(hex_.data(), 1, hex_.size(), out_);
}

void RasterPostScript::endPage() {
    std::fputs(">\ngrestore showpage\n", out_);
}

void RasterPostScript::endDocument() {
    std::fprintf(out_, "%%%%Trailer\n%%%%Pages: %u\n%%%%EOF\n", pages_);
}

} // namespace orv
