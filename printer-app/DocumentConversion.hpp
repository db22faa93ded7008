#pragma once

#include <string>
#include <string_view>

namespace orv {

// Document formats the application converts to PostScript.
namespace mimeType {
inline constexpr const char* postScript = "application/postscript";
inline constexpr const char* pdf = "application/pdf";
inline constexpr const char* text = "text/plain";
} // namespace mimeType

struct PageGeometry {
    std::string ppdName; // the PPD's PageSize choice ("A4")
    int widthPoints = 0, heightPoints = 0;
};

// Converts a document to DSC PostScript with Debian's own tools: poppler's
// pdftops for PDF, enscript for plain text (UTF-8 written in Latin 1, which
// enscript reads), Ghostscript's ps2write for
// PostScript without document structuring comments (DSC PostScript is
// copied). Writes `output`; answers "" or why it failed.
std::string convertToPostScript(const std::string& input, std::string_view format,
                                const PageGeometry& page, const std::string& output);

} // namespace orv
