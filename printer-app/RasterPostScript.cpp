/*
 * Writes page images as a PostScript document, with pixel rows run-length coded and then put in
 * hexadecimal. The calls have to come in order: beginDocument, then for each page beginPage, its
 * rows through writeLine and endPage, and finally endDocument. beginPage sets the row length that
 * writeLine relies on and counts the pages for the trailer.
 */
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
    // One byte a component: 2550 RGB pixels make 7650 bytes, and writeLine reads exactly that
    // many.
    lineBytes_ = width * components;
    std::fprintf(out_, "%%%%Page: %u %u\n", pages_, pages_);
    // PostScript draws an image into a unit square, which this scale stretches to the page size in
    // points.
    std::fprintf(out_, "gsave %.2f %.2f scale\n", widthPoints, heightPoints);
    // The negative height in the matrix puts the first row at the top of the page.
    std::fprintf(out_,
                 "%u %u 8 [%u 0 0 -%u 0 %u] currentfile /ASCIIHexDecode filter /RunLengthDecode "
                 "filter ",
                 width, height, width, height, height);
    // The image data is read from the program text itself, so the rows must follow this line
    // directly.
    std::fputs(components == 3 ? "false 3 colorimage\n" : "image\n", out_);
}

namespace {

// PostScript's RunLengthDecode records: a length byte 0 to 127 and that many
// plus one bytes as they are, or 257 minus the count (2 to 128) and the byte
// repeated.
void appendRunLength(std::string& out, const unsigned char* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < 128 && bytes[i + run] == bytes[i])
            ++run;
        if (run >= 2) {
            // Five equal bytes give 257 - 5 = 252, then the byte once.
            out += static_cast<char>(257 - run);
            out += static_cast<char>(bytes[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run of two or more.
        std::size_t literal = 1;
        // For A B C C this stops before the first C: length byte 1, A, B, then 255 and C.
        while (i + literal < size && literal < 128 &&
               !(i + literal + 1 < size && bytes[i + literal] == bytes[i + literal + 1]))
            ++literal;
        out += static_cast<char>(literal - 1);
        out.append(reinterpret_cast<const char*>(bytes + i), literal);
        i += literal;
    }
}

} // namespace

void RasterPostScript::writeLine(const unsigned char* pixels) {
    static const char digits[] = "0123456789abcdef";
    std::string encoded;
    appendRunLength(encoded, pixels, lineBytes_);
    // Two digits a byte and a newline, which the hexadecimal filter skips as white space.
    hex_.resize(encoded.size() * 2 + 1);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(encoded[i]);
        hex_[2 * i] = digits[byte >> 4];
        hex_[2 * i + 1] = digits[byte & 15];
    }
    hex_.back() = '\n';
    std::fwrite(hex_.data(), 1, hex_.size(), out_);
}

void RasterPostScript::endPage() {
    // 128 ends the run-length data, ">" the hexadecimal.
    std::fputs("80>\ngrestore showpage\n", out_);
}

void RasterPostScript::endDocument() {
    // Supplies the page count that the header put off with "(atend)".
    std::fprintf(out_, "%%%%Trailer\n%%%%Pages: %u\n%%%%EOF\n", pages_);
}

} // namespace orv
