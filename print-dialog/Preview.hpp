#pragma once

#include "CupsQueue.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace orv {

// The preview of the finished set: the first file goes through CUPS's own
// filter chain and the product's filter with the queue's PPD (cupsfilter, in
// a private ServerBin), and Ghostscript renders every sheet side the printer
// would get. Each is marked with what it is. The marks are read from the job
// itself: the preview's copy of the PPD gives the cover, inserted-sheet and
// interleave media a paper type of their own, and Ghostscript reports the
// paper type of every side it renders.
struct PreviewSheet {
    std::string png;
    std::string mark;  // front-cover, back-cover, inserted, interleave, body
    std::string label; // "Front cover", ...
};
struct PreviewRequest {
    std::string ppdText; // the queue's PPD
    std::string file;
    std::string title;
    JobOptionList options;
    std::filesystem::path filter; // orvfilter
};
struct PreviewResult {
    std::vector<PreviewSheet> sheets;
    std::string error;
};
PreviewResult renderPreview(const PreviewRequest& request);

// The preview's copy of a PPD: every choice of the three media options sets
// its marker paper type instead of its own code.
std::string markMediaChoices(const std::string& ppdText);

// The document pages on each body side, in order, as CUPS lays them out:
// the pages `ranges` selects (a page-ranges list, empty for all) of
// `pageCount`, `nup` to a side. "3" or "3-4" (or "3, 5" when the range
// skips); a side past the selection gets "".
std::vector<std::string> pagesOnSides(std::size_t bodySides, int nup, std::string_view ranges,
                                      int pageCount);
// The document's page count from its own header (a DSC "%%Pages:" line or,
// for a PDF, pdfinfo), or 0 when it does not say.
int documentPageCount(const std::string& file);

// Classifies sides from the paper types Ghostscript reported, in order.
std::vector<std::string> markSheets(const std::vector<std::string>& mediaTypes);

// The options as the preview's chain gets them: the chain puts every option
// on command lines (cupsfilter's, each filter's), so the value of a secret
// setting of the job options table, under any name that carries it (the
// panels' key, its PPD option, its IPP attribute), is replaced by as many
// zeros ("Custom." kept). The sheets do not show it: it only goes to the
// printer's job header.
JobOptionList withoutSecrets(const JobOptionList& options);

// Escapes a value for cupsParseOptions, which reads `-o` arguments: every
// byte but letters, digits and a few plain marks gets a backslash.
std::string escapeForOptionParser(std::string_view value);

} // namespace orv
