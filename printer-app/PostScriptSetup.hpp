#pragma once

#include <istream>
#include <ostream>
#include <string_view>

namespace orv {

// Writes a DSC PostScript document as pstops hands it to a filter: the
// header comments, a prolog (an empty one when the document has none), and a
// setup that opens with `setupCode` followed by the document's own setup
// (a setup of its own when the document has none), then the pages, and a
// trailer that ends with the page count, which the filter reads from the
// job's last bytes. The document's bytes are copied unchanged otherwise. Answers the number of
// "%%Page:" comments, or -1 for input that does not begin with "%!PS-Adobe-"
// or output that cannot be written.
int writeWithSetup(std::istream& document, std::ostream& out, std::string_view setupCode);

} // namespace orv
