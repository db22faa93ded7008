/*
 * Carries one document from a PAPPL job to the printer through a chain of temporary files:
 * converted PostScript, the same with setup code added, the filter's spool and its final output.
 * The job's attributes are first flattened into plain settings and made into a ticket, so a wrong
 * value ends the job before any conversion. A step that fails reports through stop(), and the
 * device is written only once the whole chain has succeeded. The size limit and the lock on the
 * filter's core are shared by all jobs.
 */
#include "JobPrinting.hpp"

#include "DocumentConversion.hpp"
#include "FileHandle.hpp"
#include "FilterEntry.hpp"
#include "FilterError.hpp"
#include "GestaltWrapper.hpp"
#include "JobSecrets.hpp"
#include "JobTicket.hpp"
#include "PostScriptSetup.hpp"
#include "TemporaryFileManager.hpp"
#include "VendorAttributes.hpp"

#include <atomic>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

std::atomic<long long> maxBytes{256LL * 1024 * 1024};

// The filter's core keeps its state in process-wide variables: one job at a time.
std::mutex filterCoreLock;

// The first value as text: strings as they are, booleans "true"/"false".
std::string textOf(ipp_attribute_t* attribute) {
    if (!attribute) return "";
    switch (ippGetValueTag(attribute)) {
    case IPP_TAG_BOOLEAN:
        return ippGetBoolean(attribute, 0) ? "true" : "false";
    case IPP_TAG_INTEGER:
    case IPP_TAG_ENUM:
        return std::to_string(ippGetInteger(attribute, 0));
    default:
        break;
    }
    if (const char* text = ippGetString(attribute, 0, nullptr)) return text;
    return "";
}

std::string memberText(ipp_t* collection, const char* name) {
    return collection ? textOf(ippFindAttribute(collection, name, IPP_TAG_ZERO)) : "";
}

// A sheet's media-col: its media-source, else its media-type; "" for none.
std::string sheetMedia(ipp_t* sheet) {
    // Each lookup may come back empty: a missing sheet, media-col or member falls through as a
    // null pointer and ends as "".
    ipp_attribute_t* media =
        sheet ? ippFindAttribute(sheet, "media-col", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    ipp_t* col = media ? ippGetCollection(media, 0) : nullptr;
    std::string source = memberText(col, "media-source");
    return source.empty() ? memberText(col, "media-type") : source;
}

ipp_t* collectionOf(pappl_job_t* job, std::string_view name) {
    ipp_attribute_t* attribute = papplJobGetAttribute(job, std::string(name).c_str());
    // An attribute of another type counts as absent, so callers only have to check for null.
    return attribute && ippGetValueTag(attribute) == IPP_TAG_BEGIN_COLLECTION
               ? ippGetCollection(attribute, 0)
               : nullptr;
}

// The job's own vendor values, and the printer's defaults (those the web
// interface sets) for the others: PAPPL hands the driver only the job's.
JobSettings settingsOf(pappl_job_t* job, const pappl_pr_options_t& options) {
    JobSettings settings;
    ipp_t* printer = papplPrinterGetDriverAttributes(papplJobGetPrinter(job));
    for (const VendorAttribute& vendor : kVendorAttributes) {
        if (isSecret(vendor)) continue;
        const std::string name(vendor.name);
        // The two maps are kept apart because the ticket ranks standard attributes between them:
        // above a printer default, below a value the job named itself.
        if (ipp_attribute_t* own = papplJobGetAttribute(job, name.c_str()))
            settings.vendorFromJob[name] = textOf(own);
        else if (ipp_attribute_t* byDefault =
                     ippFindAttribute(printer, (name + "-default").c_str(), IPP_TAG_ZERO))
            settings.vendor[name] = textOf(byDefault);
    }
    // PAPPL hands over a set of attributes that the caller must free. This has to wait until after
    // the loop, as the defaults found there point into it; textOf has copied their values by then.
    ippDelete(printer);
    // Claiming removes the secrets from the store, so this function can get them only once for a
    // job.
    settings.secrets = claimJobSecrets(job);
    settings.mediaSize = options.media.size_name;
    settings.mediaSource = options.media.source;
    settings.mediaType = options.media.type;
    // Any value other than the two duplex ones, automatic included, counts as one-sided.
    settings.sides = options.sides == PAPPL_SIDES_TWO_SIDED_LONG_EDGE    ? "two-sided-long-edge"
                     : options.sides == PAPPL_SIDES_TWO_SIDED_SHORT_EDGE ? "two-sided-short-edge"
                                                                         : "one-sided";
    settings.monochrome = options.print_color_mode == PAPPL_COLOR_MODE_MONOCHROME;
    settings.copies = options.copies;
    settings.jobAccountID =
        textOf(papplJobGetAttribute(job, std::string(ippAttribute::jobAccountID).c_str()));
    ipp_t* front = collectionOf(job, ippAttribute::coverFront);
    ipp_t* back = collectionOf(job, ippAttribute::coverBack);
    settings.coverFront = memberText(front, "cover-type");
    settings.coverBack = memberText(back, "cover-type");
    // The back cover's media is looked at only when there is no front cover collection, even if
    // the front names no media.
    settings.coverMedia = sheetMedia(front ? front : back);
    if (ipp_attribute_t* inserts =
            papplJobGetAttribute(job, std::string(ippAttribute::insertSheet).c_str())) {
        for (int i = 0; i < ippGetCount(inserts); ++i) {
            ipp_t* sheet = ippGetCollection(inserts, i);
            ipp_attribute_t* after =
                sheet ? ippFindAttribute(sheet, "insert-after-page-number", IPP_TAG_INTEGER)
                      : nullptr;
            // A sheet without a page number adds no insert position, yet it can still supply the
            // media. The first sheet that names any media decides it for all inserts.
            if (after) settings.insertAfterPages.push_back(ippGetInteger(after, 0));
            if (settings.insertMedia.empty()) settings.insertMedia = sheetMedia(sheet);
        }
    }
    return settings;
}

PageGeometry geometryOf(const std::string& pageSize) {
    PageGeometry page{pageSize};
    // PWG sizes are in hundredths of a millimetre, 2540 to the inch, and are rounded to whole
    // points: A4 is 21000 by 29700, which gives 595 by 842. A name CUPS does not know leaves both
    // sides at 0.
    if (pwg_media_t* media = pwgMediaForPPD(pageSize.c_str())) {
        page.widthPoints = static_cast<int>(media->width * 72.0 / 2540.0 + 0.5);
        page.heightPoints = static_cast<int>(media->length * 72.0 / 2540.0 + 0.5);
    }
    return page;
}

// -1 for no file: PAPPL streams raster documents and keeps none.
long long sizeOf(const char* path) {
    struct stat info {};
    return path && ::stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

std::string copiesCode(int copies) {
    // A single copy needs no code, so the setup then holds only the PPD's part.
    if (copies <= 1) return "";
    const std::string n = std::to_string(copies);
    return "%%BeginNonPPDFeature: NumCopies " + n + "\n<</NumCopies " + n +
           ">> setpagedevice\n%%EndNonPPDFeature\n";
}

bool stop(pappl_job_t* job, const std::string& reason) {
    // The reason is passed as an argument and not as the format, since it may contain a percent
    // sign. The false result lets callers write "return stop(...)".
    papplJobSetMessage(job, "%s", reason.c_str());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Not printed: %s", reason.c_str());
    return false;
}

bool sendToDevice(pappl_job_t* job, pappl_device_t* device, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char buffer[65536];
    // The last, short block makes read() fail although bytes have arrived, so gcount() is checked
    // too. A file of 70000 bytes goes out as 65536 and then 4464; the next read yields 0 and ends
    // the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (papplDeviceWrite(device, buffer, static_cast<std::size_t>(in.gcount())) < 0)
            return stop(job, "The printer does not take the job.");
    }
    papplDeviceFlush(device);
    return true;
}

} // namespace

long long maxDocumentBytes() {
    return maxBytes;
}

void setMaxDocumentBytes(long long bytes) {
    maxBytes = bytes;
}

bool printJobDocument(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                      const PpdCatalog& ppd, const char* path, const char* format) {
    const JobSettings settings = settingsOf(job, *options);
    // The client's document; a raster job's page images are ours, and a
    // streamed raster document is not kept as a file.
    if (sizeOf(papplJobGetFilename(job)) > maxDocumentBytes())
        return stop(job, "The document is larger than this printer takes.");
    JobTicket ticket;
    try {
        ticket = ticketForJob(settings, ppd);
    } catch (const TicketError& error) {
        return stop(job, error.what());
    }

    // Removed, with their contents, when the job is done.
    TemporaryFileManager files;
    std::string paths[4];
    std::shared_ptr<FileHandle> handles[4];
    for (int i = 0; i < 4; ++i) {
        handles[i] = files.newTemporaryFile();
        if (!handles[i]) return stop(job, "No room for the job's temporary files.");
        // The path is that of the newest entry in the manager's list, so it must be read before
        // the next file is created.
        paths[i] = files.fileList().back().one;
    }
    const std::string& document = paths[0];
    const std::string& structured = paths[1];
    const std::string& printerReady = paths[3];
    if (std::string failed =
            convertToPostScript(path, format, geometryOf(ticket.pageSize), document);
        !failed.empty())
        return stop(job, failed);
    int documentPages = 0;
    {
        // The block closes both streams before the filter runs; without that, the end of the
        // structured file could still sit in the stream's buffer.
        std::ifstream in(document, std::ios::binary);
        std::ofstream out(structured, std::ios::binary | std::ios::trunc);
        documentPages =
            writeWithSetup(in, out, ppd.setupCode(ticket.choices) + copiesCode(ticket.copies));
        if (documentPages < 0)
            return stop(job, "The document is not PostScript with structuring comments.");
    }
    const std::shared_ptr<FileHandle>& structuredJob = handles[1];
    const std::shared_ptr<FileHandle>& spool = handles[2];
    // A null name or user becomes "", as a std::string must not be built from null. Both strings
    // outlive the convertJob call, which gets pointers into them.
    const std::string title = papplJobGetName(job) ? papplJobGetName(job) : "";
    const std::string user = papplJobGetUsername(job) ? papplJobGetUsername(job) : "";
    int pages = 0;
    try {
        std::lock_guard lock(filterCoreLock);
        GestaltWrapper::getSystemVersion(&versionNumber);
        convertJob({title.c_str(), user.c_str(), ticket.optionList.c_str(), nullptr, 0},
                   structuredJob, spool, handles[3]);
        // Read while the lock is still held, because the next job's conversion may change this
        // process-wide count.
        pages = totalPageNum;
    } catch (const FilterError& error) {
        return stop(job, error.what());
    }
    // The filter's count from the job's trailer, else the document's pages.
    papplJobSetImpressions(job, pages > 0 ? pages : documentPages);
    // The lock was released at the end of the try block, so a slow printer does not hold up the
    // conversion of other jobs.
    return sendToDevice(job, device, printerReady);
}

} // namespace orv
