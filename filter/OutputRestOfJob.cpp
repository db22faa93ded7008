#include "CoverMode.hpp"
#include "FilterError.hpp"
#include "PageDevice.hpp"
#include "PageEnds.hpp"
#include "PrintableDataConverter.hpp"
#include "PublishingEngine.hpp"

#include <exception>

namespace orv {

// Writes the line after "%%EndSetup" and the front cover text, then hands the
// rest of the job (the unread rest of the reader's block first) to the page
// engine when a publishing feature is on, or copies it unchanged. The engine
// sees every page marker after the setup, so the back cover is placed by its
// cover steps and never here.
// Expects currentLine() to be the line after "%%EndSetup"; reads the spool file to its end.
void PrintableDataConverter::outputRestOfJob() {
    if (const Line* line = printableData->currentLine(); line && !line->empty())
        queueToWriteLine(*line);
    // A cut line ends before the cover text goes in.
    printableData->finishCutLine();
    std::string_view block = printableData->inputBuffer();
    std::string_view rest =
        block.substr(std::min<std::size_t>(printableData->bufferIndex(), block.size()));

    const int64_t pages = jobInfo.originalPageCount;
    const bool frontPrinting = features.covermodeCode & coverMode::frontPrinted;
    const bool backPrinting = features.covermodeCode & coverMode::backPrinted;
    if (frontPrinting) queueToWriteString(withSystemSetPageDevice(texts.frontCoverStr));
    progress.frontCoverWritten = frontPrinting;
    if (pages == 1 && backPrinting) {
        // The setup pass has already written the back cover of a one-page job.
        features.covermodeCode = 0;
    } else if (pages == 1 && frontPrinting) {
        // The one-page job's back cover, placed by the engine at the trailer.
        const PageEndTexts& ends =
            layout.duplexFlag && features.covermodeCode == coverMode::frontOutside
                ? kOnePageBackCoverAfterBlankInside
                : kOnePageBackCover;
        texts.backCoverStr = wrapText(
            ends[pageEndsFor(layout.nup, layout.pdfFlag, layout.borderFlag)], texts.backCoverStr);
    }
    flushWriteBuffer();

    try {
        if (features.publishingOn()) {
            processPublishingFuncs(rest);
        } else {
            // Unchanged, in large blocks: the job's bytes as they are.
            ChunkStream stream(rest, printableData->byteStream());
            EngineOutput output(destination);
            stream.drain(output);
            output.flush();
        }
    } catch (const FilterError&) {
        throw; // the printer's stream failed: the job must not count as printed
    } catch (const std::exception&) {
        // Anything else ends the job here, as far as it was written.
    }
}

} // namespace orv
