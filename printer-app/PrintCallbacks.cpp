/*
 * Brings every kind of job to printJobDocument by way of printDocument, which first finds the
 * printer's PPD. PostScript files and the filtered formats go there directly. Raster jobs are
 * first collected by the raster callbacks in a PostScript file, with a RasterJob held as the job's
 * data from start to end. rasterEndJob then prints that file and releases everything.
 */
#include "PrintCallbacks.hpp"

#include "DocumentConversion.hpp"
#include "DriverModels.hpp"
#include "JobPrinting.hpp"
#include "RasterPostScript.hpp"

#include <algorithm>
#include <string>
#include <unistd.h>

namespace orv {

namespace {

// The resolution when a raster header names none.
constexpr int kDefaultResolution = 300;

// Without a PPD the job fails with a message that its owner can read, before anything is sent to
// the device.
bool printDocument(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   const char* path, const char* format) {
    const PpdCatalog* ppd = ppdOfPrinter(papplJobGetPrinter(job));
    if (!ppd) {
        papplJobSetMessage(job, "The printer's PPD cannot be read.");
        return false;
    }
    return printJobDocument(job, options, device, *ppd, path, format);
}

bool printNativeFile(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    return printDocument(job, options, device, papplJobGetFilename(job), papplJobGetFormat(job));
}

// Raster jobs (PWG and Apple raster, JPEG, PNG) become a PostScript
// document in the job's own file, printed like any other at the job's end.
struct RasterJob {
    // Closed by rasterEndJob separately from the writer, which only writes through it.
    std::FILE* file = nullptr;
    std::string path;
    RasterPostScript* writer = nullptr;
};

bool rasterStartJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    auto* raster = new RasterJob;
    char path[1024];
    int fd = papplJobOpenFile(job, path, sizeof path, nullptr, "ps", "w");
    // Nothing is attached to the job yet, so the record is deleted here; rasterEndJob would not
    // find it.
    if (fd < 0 || !(raster->file = fdopen(fd, "w"))) {
        delete raster;
        return false;
    }
    raster->path = path;
    raster->writer = new RasterPostScript(raster->file);
    raster->writer->beginDocument();
    // PAPPL hands the job to each later raster callback, which gets its record back from here.
    papplJobSetData(job, raster);
    return true;
}

bool rasterStartPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned) {
    auto* raster = static_cast<RasterJob*>(papplJobGetData(job));
    const auto& header = options->header;
    // With 24 bits a pixel and 8 a colour this is 3, with 8 and 8 it is 1.
    const unsigned components = header.cupsBitsPerPixel / header.cupsBitsPerColor;
    // The raster covers the whole page.
    const double dpiX = header.HWResolution[0] ? header.HWResolution[0] : kDefaultResolution;
    const double dpiY = header.HWResolution[1] ? header.HWResolution[1] : kDefaultResolution;
    // Turns pixels into points: 2550 pixels at 300 dpi are 2550 * 72 / 300 = 612 points, the width
    // of a Letter page.
    raster->writer->beginPage(header.cupsWidth, header.cupsHeight, components,
                              header.cupsWidth * 72.0 / dpiX, header.cupsHeight * 72.0 / dpiY);
    return true;
}

bool rasterWriteLine(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned,
                     const unsigned char* line) {
    static_cast<RasterJob*>(papplJobGetData(job))->writer->writeLine(line);
    return true;
}

bool rasterEndPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
    static_cast<RasterJob*>(papplJobGetData(job))->writer->endPage();
    return true;
}

bool rasterEndJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    auto* raster = static_cast<RasterJob*>(papplJobGetData(job));
    // Detached first, so the job no longer points at a record that is about to be deleted.
    papplJobSetData(job, nullptr);
    raster->writer->endDocument();
    const bool written = !raster->writer->failed();
    // Closing flushes the buffered PostScript, and must come before printDocument opens the file
    // by its path. The writer's result is read above, while its stream is still open.
    std::fclose(raster->file);
    delete raster->writer;
    // An incompletely written document is not sent. The file is removed in either case, and the
    // record goes last because it holds the path.
    const bool printed =
        written && printDocument(job, options, device, raster->path.c_str(), mimeType::postScript);
    ::unlink(raster->path.c_str());
    delete raster;
    return printed;
}

// Identify-Printer: the message on the printer's panel, by PJL.
void identify(pappl_printer_t* printer, pappl_identify_actions_t, const char* message) {
    pappl_device_t* device = papplPrinterOpenDevice(printer);
    if (!device) return;
    // A missing or empty message is replaced by the application's name.
    std::string text = message && *message ? message : "Orvanta Printer Application";
    // A PJL string ends at a quote and holds no control characters.
    std::erase_if(text, [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
    // Each doubled percent sign prints as one, giving the PJL exit sequence before and after the
    // command. The message is an argument and not part of the format, so percent signs in it are
    // printed as they are.
    papplDevicePrintf(device, "\033%%-12345X@PJL RDYMSG DISPLAY=\"%s\"\r\n\033%%-12345X",
                      text.c_str());
    papplDeviceFlush(device);
    papplPrinterCloseDevice(printer);
}

} // namespace

bool filterDocument(pappl_job_t* job, pappl_device_t* device, void*) {
    // A filter callback is given no print options, unlike the print file callback, so they are
    // created here and deleted after printing.
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, true);
    const bool printed =
        printDocument(job, options, device, papplJobGetFilename(job), papplJobGetFormat(job));
    papplJobDeletePrintOptions(options);
    return printed;
}

void setPrintCallbacks(pappl_pr_driver_data_t* data) {
    // Called for files already in the driver's own format, which fillDriverData sets to
    // PostScript.
    data->printfile_cb = printNativeFile;
    data->rstartjob_cb = rasterStartJob;
    data->rstartpage_cb = rasterStartPage;
    data->rwriteline_cb = rasterWriteLine;
    data->rendpage_cb = rasterEndPage;
    data->rendjob_cb = rasterEndJob;
    data->identify_cb = identify;
    data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
}

} // namespace orv
