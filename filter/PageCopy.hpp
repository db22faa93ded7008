#pragma once

#include "ByteStream.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace orv {

// A page printed a second time on a copy interleaf, read again from the spool
// file rather than kept in memory.
//
// Running a page's text twice is not always harmless. PostScript made from
// PDF by Ghostscript (what CUPS makes of every PDF and text job) defines
// numbered PDF objects on each page ("4 0 obj ... endobj"), and its reader
// refuses to define an object twice: the repeat would stop the whole job. The
// copy therefore gives the objects defined on the page new numbers, and
// references to them ("4 0 R") follow; objects defined elsewhere keep theirs.
// Stream data ("stream" ... "endstream") is passed over by its /Length, so
// binary data is never touched.
//
// A page that cannot be copied safely (a stream of unknown length, object
// numbers beyond the renumbering range, too many objects, the copy's end
// marker inside the page) gets a blank interleaf instead; `reason` says why.
class PageCopy {
  public:
    // What ends the copy for the interpreter; the first character recurs nowhere in it.
    static constexpr std::string_view kEndMarker = "%OrvantaInterleafCopyEnd";
    // Added to the number of every object the page defines.
    static constexpr int64_t kRenumbering = 1000000000;
    static constexpr std::size_t kMaxObjects = 65536;
    // The copy holds back at most about this many bytes of the page at a time
    // (renumbering lengthens them a little), whatever its tokens.
    static constexpr std::size_t kHeldBackLimit = 64 * 1024;

    // Reads [from, to) of `file` and decides whether the copy can be made.
    PageCopy(ByteStream& file, int64_t from, int64_t to);

    bool possible() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }
    std::size_t renumbered() const { return defined_.size(); }

    // Writes the page's bytes with the objects renumbered.
    void write(const std::function<void(std::string_view)>& sink) const;

  private:
    void forEachBlock(const std::function<void(std::string_view)>& use) const;

    ByteStream& file_;
    int64_t from_, to_;
    bool verbatim_ = false; // nothing to renumber
    std::unordered_set<int64_t> defined_;
    std::string reason_;
};

// The PostScript around a copy: the interleaf media is selected, the page
// runs once more from the job's own bytes, and when it stops with an error the
// interleaf comes out blank while the job goes on. `open` goes in front of
// the page's bytes, `close` behind them; `pageEnd` ejects a blank interleaf.
std::string copyInterleafOpen(std::string_view selectMedia);
std::string copyInterleafClose(std::string_view pageEnd);

} // namespace orv
