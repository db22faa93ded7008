#pragma once

// Drives the rest-of-job section and the page engine directly: a job is
// written to a spool file, the reader is placed on the line after
// "%%EndSetup" as the setup pass leaves it, the converter's fields are set as
// the setup pass would set them, and outputRestOfJob writes to a file.

#include "FileHandle.hpp"
#include "Ghostscript.hpp"
#include "PageCopy.hpp"
#include "PageDevice.hpp"
#include "PrintableDataConverter.hpp"
#include "RunProgram.hpp"

#include <fcntl.h>
#include <map>
#include <string>
#include <vector>

using namespace orv;

// The converter's groups as the setup pass leaves them for the page engine;
// runRestOfJob sets each group at once. By default no feature is on, the
// front cover is chosen alone, one page a side one-sided, with the interleaf
// and insert media as the setup pass captures them.
struct EngineSettings {
    PrintableDataConverter::FeatureCodes features;
    PrintableDataConverter::LayoutFlags layout;
    PrintableDataConverter::PreparedTexts texts;
    bool backCoverWritten = false;
    uint32_t pageCount = 0;

    EngineSettings() {
        features.covermodeButtonState = coverChoice::frontOnly;
        layout.nup = 1;
        texts.timediaStr = kTimedia;
        texts.pimediaStr = kPimedia;
    }

    // Media selections in the form the setup pass builds them.
    static inline const std::string kTimedia =
        "\nmark{\n\n<</ManualFeed false /DeferredMediaSelection true >> setpagedevice\n"
        "<</MediaType (Interleaf)>> setpagedevice\n\n}stopped cleartomark\n";
    static inline const std::string kPimedia =
        "\nmark{\n\n<</ManualFeed false /DeferredMediaSelection true >> setpagedevice\n"
        "<</MediaType (Insert)>> setpagedevice\n\n}stopped cleartomark\n";
};

// A structured job: a head through "%%EndSetup", pages, a trailer. Page k
// (1-based) is "%%Page: <label k> k\n" followed by its body.
struct TestJob {
    std::string head = "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n%%BeginProlog\n"
                       "%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
    std::vector<std::string> pages; // each with its marker line
    std::string trailer = "%%Trailer\n%%Pages: 0\n%%EOF\n";

    static TestJob make(int count, const std::string& body = "0 0 moveto 72 72 lineto stroke\n",
                        bool parenLabels = false) {
        TestJob job;
        for (int k = 1; k <= count; ++k) {
            std::string label = parenLabels ? "(" + std::to_string(k) + ")" : std::to_string(k);
            job.pages.push_back("%%Page: " + label + " " + std::to_string(k) + "\n" + body +
                                "showpage\n");
        }
        job.trailer = "%%Trailer\n%%Pages: " + std::to_string(count) + "\n%%EOF\n";
        return job;
    }

    std::string text() const { return withInsertions({}); }

    // The job with texts in front of page markers: key k (2..N) goes in front
    // of page k's marker, key N+1 in front of the trailer. Generated texts
    // reach the printer with the system's setpagedevice.
    std::string withInsertions(const std::map<int, std::string>& at) const {
        std::string out = head;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (auto it = at.find(static_cast<int>(i + 1)); it != at.end() && i > 0)
                out += withSystemSetPageDevice(it->second);
            out += pages[i];
        }
        if (auto it = at.find(static_cast<int>(pages.size() + 1)); it != at.end())
            out += withSystemSetPageDevice(it->second);
        return out + trailer;
    }

    // What outputRestOfJob writes: everything after the setup.
    std::string restOf(const std::string& whole) const { return whole.substr(head.size()); }

    // Byte offset of page k's marker (or the trailer for N+1) in text().
    std::size_t offsetOf(int k) const {
        std::size_t at = head.size();
        for (int i = 1; i < k; ++i)
            at += pages[i - 1].size();
        return at;
    }

    // Lengthens page k-1 with a comment line so that page k's marker (the
    // trailer for N+1) begins at `offset` of the file.
    void placeMarkerAt(int k, std::size_t offset) {
        std::size_t now = offsetOf(k);
        if (offset < now + 3) offset += 4096 * ((now + 3 - offset) / 4096 + 1);
        std::string& page = pages[k - 2];
        page.insert(page.size() - std::string("showpage\n").size(),
                    "%" + std::string(offset - now - 2, 'p') + "\n");
    }
};

// Copy interleaves: each page's showpage is noted in front of it, and the
// copy runs the page's bytes once more from a guarded sub-file.
inline const std::string kNoteShowpage = "userdict/OrvPageShowpage/showpage load put\n";

inline std::string copyInterleaf(const std::string& page,
                                 const std::string& media = EngineSettings::kTimedia) {
    return withSystemSetPageDevice(
               copyInterleafOpen("userdict/OrvPageShowpage known{userdict/showpage "
                                 "userdict/OrvPageShowpage get put}if\n" +
                                 media)) +
           page + withSystemSetPageDevice(copyInterleafClose("showpage"));
}

inline std::string runRestOfJob(const std::string& spool, const EngineSettings& s,
                                const ScratchDirectory& tmp) {
    writeFile(tmp.file("spool"), spool);
    int in = ::open(tmp.file("spool").c_str(), O_RDONLY);
    int out = ::open(tmp.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    PrintableDataConverter c(std::make_shared<FileHandle>(in, true, "spool"),
                             std::make_shared<FileHandle>(out, true, "out"));
    c.features = s.features;
    c.layout = s.layout;
    c.texts = s.texts;
    c.progress.backCoverWritten = s.backCoverWritten;
    c.jobInfo.originalPageCount = s.pageCount;
    // Where the setup pass leaves the reader: on the line after "%%EndSetup".
    for (const Line* line = c.printableData->nextLine(); line; line = c.printableData->nextLine())
        if (hasPrefix(*line, "%%EndSetup")) {
            c.printableData->nextLine();
            break;
        }
    c.outputRestOfJob();
    c.flushWriteBuffer();
    return readFile(tmp.file("out"));
}

// Ghostscript on a whole job: exit status and the number of pages it rendered.
struct GsResult {
    int status = -1;
    int pages = 0;
    std::string out;
};

inline GsResult runGhostscript(const std::string& job, const ScratchDirectory& tmp) {
    writeFile(tmp.file("gs.ps"), job);
    GhostscriptReading reading = interpretWithGhostscript(tmp.file("gs.ps"));
    return {reading.exitStatus, static_cast<int>(reading.pages.size()), reading.messages};
}
