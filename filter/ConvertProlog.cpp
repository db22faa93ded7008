#include "PrintableDataConverter.hpp"
#include "WatermarkProcedures.hpp"

namespace orv {

namespace {

// True for a line that defines the name "/ep" itself, not a longer name such
// as "/eparen" (glyph-name lists of converted PDF jobs begin that way).
bool definesEp(const Line& line) {
    if (!hasPrefix(line, "/ep")) return false;
    if (line.size() <= 3) return true;
    // White space, a delimiter or the line end: the name ends after "/ep".
    return std::string_view(" \t\r\n\f\0{}[]()<>/%", 16).find(line[3]) != std::string_view::npos;
}

} // namespace

// Copies the prolog; with the watermark on, hooks the drawing into the job's
// own page-end procedure ("/ep", "/endp" ... "pm restore", "/pgrs").
// Expects currentLine() to be the "%%BeginProlog" line; leaves it on the line
// after "%%EndProlog" (or at the end of the input).
void PrintableDataConverter::convertProlog() {
    layout.pdfFlag = false;
    const bool watermarkOn = features.watermarkOn();
    const Line* line = printableData->currentLine();

    // Writes `line` unless it ends the prolog; true when it did.
    auto endsProlog = [this](const Line* l) {
        if (!hasPrefix(*l, "%%EndProlog")) return false;
        queueToWriteLine(*l);
        printableData->nextLine();
        return true;
    };
    // The line after a hook is copied without a rule, but "%%EndProlog" there
    // still ends the pass.
    auto copyNextUnlessEnd = [&]() {
        line = printableData->nextLine();
        if (!line) return false;
        if (endsProlog(line)) return false;
        queueToWriteLine(*line);
        return true;
    };

    for (; line; line = printableData->nextLine()) {
        if (endsProlog(line)) return;
        if (!watermarkOn) {
            queueToWriteLine(*line);
            continue;
        }
        if (definesEp(*line)) {
            queueToWriteString(kWatermarkEpHook);
            progress.watermarkHookPlaced = true;
        } else if (!layout.pdfFlag && hasPrefix(*line, "/endp")) {
            queueToWriteLine(*line);
            if (!copyNextUnlessEnd()) return;
            line = printableData->nextLine();
            if (!line) return;
            if (hasPrefix(*line, "pm restore")) {
                queueToWriteString(kWatermarkPmRestoreHook);
                layout.pdfFlag = true;
                progress.watermarkHookPlaced = true;
            } else {
                if (endsProlog(line)) return;
                queueToWriteLine(*line);
            }
        } else if (!layout.pdfFlag && hasPrefix(*line, "/pgrs")) {
            queueToWriteLine(*line);
            line = printableData->nextLine();
            if (!line) return;
            if (endsProlog(line)) return;
            queueToWriteString(layout.nup > 1 ? kWatermarkPgrsNupHook : kWatermarkPgrsHook);
            layout.pdfFlag = true;
            progress.watermarkHookPlaced = true;
        } else {
            queueToWriteLine(*line);
            continue;
        }
        if (!copyNextUnlessEnd()) return;
    }
}

} // namespace orv
