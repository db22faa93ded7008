#include "Ghostscript.hpp"
#include "JobSetupPass.hpp"
#include "SectionRun.hpp"

#include <algorithm>

using namespace orv;

namespace {

// Media selections the setup pass captures for the sheets it generates, each
// with a line far longer than the reader holds whole. A selection is either
// captured whole, long line and all, or not at all: never its cut head.

struct CaptureCase {
    const char* name;
    const char* feature; // the block's "%%BeginFeature: *" words
    std::string options;
    std::size_t copies; // of the selection in the output: the setup's and the sheets'
};

const std::string kPrintedFrontCover = "OxCoverModeValue=1 OxCovermodeRadioButtonState=1";
const CaptureCase kCaptures[] = {
    // Written in the setup, and again after the cover to select the body media.
    {"InputSlot", "InputSlot Tray2", "InputSlot=Tray2 " + kPrintedFrontCover, 2},
    {"CoverMedia", "CoverMediaType Thick", kPrintedFrontCover, 1},
    {"InterleafMedia", "TransMediaType Trans", "OxTransparencyinterleavingValue=1", 3},
    {"InsertMedia", "PageMediaType Insert",
     "OxPageinsertState=On OxPageinsertValue=0 OxPageinsertNums=2", 1},
};

// The code's two forms: the long string on the line of the selection, or on
// the line before it (the head of the cut line ends inside the string).
struct CodeForm {
    const char* name;
    std::string (*code)(const std::string& pad);
};
const CodeForm kForms[] = {
    {"OneLine",
     [](const std::string& pad) {
         return "(" + pad + ") pop <</MediaPosition 2>> setpagedevice\n";
     }},
    {"TwoLines",
     [](const std::string& pad) {
         return "/OrvPad (" + pad + ") def\n<</MediaPosition 2>> setpagedevice\n";
     }},
};

std::string block(const std::string& feature, const std::string& code) {
    return "[{\n%%BeginFeature: *" + feature + "\n" + code +
           "%%EndFeature\n} stopped cleartomark\n";
}

// Three pages, the block in the setup, followed by a cover media block.
std::string jobWith(const char* feature, const std::string& code) {
    std::string job = "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
                      "%%BeginSetup\n" +
                      block(feature, code);
    if (std::string(feature).rfind("CoverMediaType", 0) != 0)
        job += block("CoverMediaType Thick", "<</MediaPosition 3>> setpagedevice\n");
    job += "%%EndSetup\n";
    for (int k = 1; k <= 3; ++k)
        job += "%%Page: " + std::to_string(k) + " " + std::to_string(k) + "\nshowpage\n";
    return job + "%%Trailer\n%%Pages: 3\n%%EOF\n";
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

// What Ghostscript makes of a printer-ready job: its sides, or -1 on an error.
long sidesPrinted(const std::string& printerReady, const ScratchDirectory& tmp) {
    writeFile(tmp.file("job.prn"), printerReady);
    GhostscriptReading gs = interpretWithGhostscript(tmp.file("job.prn"));
    const bool failed = gs.exitStatus != 0 || gs.messages.find("Error") != std::string::npos;
    return failed ? -1 : static_cast<long>(gs.pages.size());
}

// A long line (300 KiB) goes into every generated sheet, as its short stand-in
// does, and the job prints as the one with the short line.
TEST(LongCapture, LongLinesOfACapturedSelectionGoWhole) {
    const std::string shortPad = "short-pad";
    const std::string longPad(300 * 1024, 'p');
    ScratchDirectory tmp;
    for (const CaptureCase& c : kCaptures)
        for (const CodeForm& form : kForms) {
            SCOPED_TRACE(std::string(c.name) + " " + form.name);
            const std::string shortOut = runJob(jobWith(c.feature, form.code(shortPad)), c.options);
            const std::string longOut = runJob(jobWith(c.feature, form.code(longPad)), c.options);
            EXPECT_EQ(occurrences(shortOut, shortPad), c.copies);
            EXPECT_TRUE(longOut == replacedAll(shortOut, shortPad, longPad))
                << "output sizes " << longOut.size() << " and "
                << replacedAll(shortOut, shortPad, longPad).size();
            EXPECT_EQ(sidesPrinted(longOut, tmp), sidesPrinted(shortOut, tmp));
        }
}

// A selection longer than the pass captures is not captured at all: the
// generated sheets select no media of their own, and the job still prints
// all of its sheets.
TEST(LongCapture, ASelectionTooLongToCaptureCapturesNothing) {
    const std::string hugePad(JobSetupPass::kCapturedLineLimit + 4096, 'p');
    ScratchDirectory tmp;
    for (const CaptureCase& c : kCaptures)
        for (const CodeForm& form : kForms) {
            SCOPED_TRACE(std::string(c.name) + " " + form.name);
            const std::string harmless = runJob(jobWith(c.feature, "<<>> pop\n"), c.options);
            const std::string out = runJob(jobWith(c.feature, form.code(hugePad)), c.options);
            // The input slot's own code is written where it stands; none is
            // copied into a sheet.
            const std::size_t written = std::string(c.name) == "InputSlot" ? 1 : 0;
            EXPECT_EQ(occurrences(out, "(" + std::string(64, 'p')), written);
            const long sides = sidesPrinted(harmless, tmp);
            EXPECT_GT(sides, 0);
            EXPECT_EQ(sidesPrinted(out, tmp), sides);
        }
}

} // namespace
