#include "CoverMode.hpp"
#include "JobSetupPass.hpp"
#include "WatermarkProcedures.hpp"

namespace orv {

// Completes the setup's feature code with the job's codes and prepares the
// cover texts. Expects currentLine() just after "%%EndProlog"; leaves it on
// the line after "%%EndSetup" (or at the end of the input).
void PrintableDataConverter::convertJobSetup() {
    JobSetupPass(*this).run();
}

JobSetupPass::JobSetupPass(PrintableDataConverter& converter) : converter_(converter) {}

const PrintTicketDictionary& JobSetupPass::options() const {
    return converter_.options ? *converter_.options : noOptions();
}

void JobSetupPass::run() {
    for (line_ = c().printableData->currentLine(); line_ && !hasPrefix(*line_, "%%BeginSetup");
         next())
        writeLine(*line_);
    if (!line_) {
        // No setup, so no cover media: cover mode cannot work in this job.
        c().features.covermodeCode = 0;
        return;
    }

    cover::reduceForOnePage(c());
    holdPending = c().jobInfo.accessCodeFound || c().jobInfo.jobSpooling == kCustomBoxSpooling;
    managementPending = c().jobInfo.managmentCodeFound;
    coverPending = c().features.coversOn();
    interleafPending = c().features.interleavingOn();
    insertPending = c().features.pageInsertOn();
    slotPending = !options().value(key::inputSlot).empty();
    watermarkTextPending = !options().value(key::watermarkCustomText).empty();
    dropCoverMedia = !c().features.coversOn();
    dropInsertMedia = !c().features.pageInsertOn();
    dropInterleafMedia = !c().features.interleavingOn();

    writeLine(*line_);
    next();
    while (line_) {
        if (hasPrefix(*line_, "%%EndSetup")) {
            endOfSetup();
            return;
        }
        if (!applyFirstRule()) {
            writeLine(*line_);
            next();
        }
    }
    // The input ended inside the setup: nothing is added.
    if (coverPending) c().features.covermodeCode = 0;
    finishCoverCapture();
}

void JobSetupPass::finishCoverCapture() {
    if (!capturePageEndsPending) return;
    capturePageEndsPending = false;
    cover::addCapturePageEnds(c());
}

bool JobSetupPass::applyFirstRule() {
    return dropBlock(dropCoverMedia, "%%BeginFeature: *CoverMediaType") ||
           dropBlock(dropInsertMedia, "%%BeginFeature: *PageMediaType") ||
           dropBlock(dropInterleafMedia, "%%BeginFeature: *TransMediaType") || holdRule() ||
           inputSlotRule() || duplexRule() || managementRule() || watermarkTextRule() ||
           coverRule() ||
           (c().features.interleavingOn() &&
            mediaCaptureRule(interleafPending, "%%BeginFeature: *TransMediaType",
                             c().texts.timediaStr)) ||
           (c().features.pageInsertOn() &&
            mediaCaptureRule(insertPending, "%%BeginFeature: *PageMediaType",
                             c().texts.pimediaStr)) ||
           mediaRule();
}

void JobSetupPass::endOfSetup() {
    // Without the cover media block the cover texts would lack the page
    // device they restore: cover mode is off for the whole job.
    if (coverPending) c().features.covermodeCode = 0;
    // An account ID with no accounting block to complete (a job from a
    // dialog that set only the ID, or from an IPP client's job-account-id):
    // the block is written here, so that the account is not lost.
    if (managementPending) {
        managementPending = false;
        write("[{\n%%BeginFeature: *" + std::string(ppdOption::accounting) + " " +
              std::string(ppdChoice::accountID) + "\n");
        write(managementLine());
        write("%%EndFeature\n} stopped cleartomark\n");
    }
    finishCoverCapture();
    write(watermarkFontReencoding);
    if (c().features.watermarkOn() && !c().progress.watermarkHookPlaced) {
        write(watermarkEndPageHook());
        c().progress.watermarkHookPlaced = true;
    }
    if (generatedPageEndsUseEspShowpage()) write(kEspShowpageFallback);
    writeLine(*line_);
    cover::finishAtEndOfSetup(c());
    next();
}

bool JobSetupPass::generatedPageEndsUseEspShowpage() {
    const bool jobSideNup = c().layout.pdfFlag && c().layout.nup > 1;
    return c().features.publishingOn() && !jobSideNup &&
           (c().layout.nup > 1 || c().layout.borderFlag);
}

} // namespace orv
