#include "OrvantaDriver.hpp"

#include "DocumentConversion.hpp"
#include "IppKeyword.hpp"
#include "JobPrinting.hpp"
#include "PpdCatalog.hpp"
#include "RasterPostScript.hpp"
#include "VendorAttributes.hpp"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace orv {

namespace {

constexpr int kResolution = 300;
// The PPD's imageable area leaves 12 points on each side: 4.23 mm.
constexpr int kMarginHundredthsMm = 423;

struct Model {
    const char* name;
    const char* description;
    bool lowerTrays;
};
constexpr Model kModels[] = {
    {"orvanta_pell", "Orvanta Pell (Trays 1 to 4)", true},
    {"orvanta_pell_two_trays", "Orvanta Pell (Trays 1 and 2)", false},
};

pappl_pr_driver_t driverList[] = {
    {kModels[0].name, kModels[0].description, nullptr, nullptr},
    {kModels[1].name, kModels[1].description, nullptr, nullptr},
};

// What a driver keeps for its printers: the PPD and the names PAPPL points at.
struct DriverState {
    std::unique_ptr<PpdCatalog> ppd;
    std::deque<std::string> names;
    std::mutex namesLock;
    const char* keep(std::string name) {
        std::lock_guard lock(namesLock);
        return names.emplace_back(std::move(name)).c_str();
    }
};

std::mutex driversLock;
std::map<std::string, DriverState>& driverStates() {
    static std::map<std::string, DriverState> states;
    return states;
}

const Model* modelNamed(const char* name) {
    for (const Model& model : kModels)
        if (std::strcmp(model.name, name) == 0) return &model;
    return nullptr;
}

DriverState* driverState(const char* driverName) {
    const Model* model = modelNamed(driverName);
    if (!model) return nullptr;
    std::lock_guard lock(driversLock);
    DriverState& state = driverStates()[driverName];
    if (!state.ppd) state.ppd = PpdCatalog::open(shippedPpdPath(), model->lowerTrays);
    return state.ppd ? &state : nullptr;
}

const PpdCatalog* ppdOfJob(pappl_job_t* job) {
    DriverState* state = driverState(papplPrinterGetDriverName(papplJobGetPrinter(job)));
    return state ? state->ppd.get() : nullptr;
}

void copyName(char (&to)[64], const char* from) {
    std::strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

bool printDocument(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   const char* path, const char* format) {
    const PpdCatalog* ppd = ppdOfJob(job);
    if (!ppd) {
        papplJobSetMessage(job, "The printer's PPD cannot be read.");
        return false;
    }
    return printJobDocument(job, options, device, *ppd, path, format);
}

bool printNativeFile(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    return printDocument(job, options, device, papplJobGetFilename(job), papplJobGetFormat(job));
}

bool filterDocument(pappl_job_t* job, pappl_device_t* device, void*) {
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, true);
    const bool printed =
        printDocument(job, options, device, papplJobGetFilename(job), papplJobGetFormat(job));
    papplJobDeletePrintOptions(options);
    return printed;
}

// Raster jobs (PWG and Apple raster, JPEG, PNG) become a PostScript
// document in the job's own file, printed like any other at the job's end.
struct RasterJob {
    std::FILE* file = nullptr;
    std::string path;
    RasterPostScript* writer = nullptr;
};

bool rasterStartJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    auto* raster = new RasterJob;
    char path[1024];
    int fd = papplJobOpenFile(job, path, sizeof path, nullptr, "ps", "w");
    if (fd < 0 || !(raster->file = fdopen(fd, "w"))) {
        delete raster;
        return false;
    }
    raster->path = path;
    raster->writer = new RasterPostScript(raster->file);
    raster->writer->beginDocument();
    papplJobSetData(job, raster);
    return true;
}

bool rasterStartPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned) {
    auto* raster = static_cast<RasterJob*>(papplJobGetData(job));
    const auto& header = options->header;
    const unsigned components = header.cupsBitsPerPixel / header.cupsBitsPerColor;
    // The raster covers the whole page.
    const double dpiX = header.HWResolution[0] ? header.HWResolution[0] : kResolution;
    const double dpiY = header.HWResolution[1] ? header.HWResolution[1] : kResolution;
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
    papplJobSetData(job, nullptr);
    raster->writer->endDocument();
    const bool written = !raster->writer->failed();
    std::fclose(raster->file);
    delete raster->writer;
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
    std::string text = message && *message ? message : "Orvanta Printer Application";
    // A PJL string ends at a quote and holds no control characters.
    std::erase_if(text, [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; });
    papplDevicePrintf(device, "\033%%-12345X@PJL RDYMSG DISPLAY=\"%s\"\r\n\033%%-12345X",
                      text.c_str());
    papplDeviceFlush(device);
    papplPrinterCloseDevice(printer);
}

void fillMedia(pappl_pr_driver_data_t* data, DriverState& state) {
    const PpdCatalog& ppd = *state.ppd;
    std::string defaultSize;
    if (const PpdOption* sizes = ppd.option(ppdOption::pageSize)) {
        for (const PpdChoice& size : sizes->choices) {
            pwg_media_t* media = pwgMediaForPPD(size.name.c_str());
            if (!media || data->num_media >= PAPPL_MAX_MEDIA) continue;
            data->media[data->num_media++] = state.keep(media->pwg);
            if (size.name == sizes->defaultChoice) defaultSize = media->pwg;
        }
    }
    int defaultSource = 0;
    if (const PpdOption* slots = ppd.option(ppdOption::inputSlot)) {
        for (const PpdChoice& slot : slots->choices) {
            if (data->num_source >= PAPPL_MAX_SOURCE) break;
            if (slot.name == slots->defaultChoice) defaultSource = data->num_source;
            data->source[data->num_source++] = state.keep(ippKeywordFor(slot.name));
        }
    }
    if (const PpdOption* types = ppd.option(ppdOption::mediaType)) {
        for (const PpdChoice& type : types->choices)
            if (data->num_type < PAPPL_MAX_TYPE)
                data->type[data->num_type++] = state.keep(ippKeywordFor(type.name));
    }
    data->left_right = data->bottom_top = kMarginHundredthsMm;
    pwg_media_t* size = pwgMediaForPWG(defaultSize.c_str());
    for (int i = 0; i < data->num_source && size; ++i) {
        pappl_media_col_t& ready = data->media_ready[i];
        copyName(ready.size_name, size->pwg);
        ready.size_width = size->width;
        ready.size_length = size->length;
        ready.bottom_margin = ready.top_margin = data->bottom_top;
        ready.left_margin = ready.right_margin = data->left_right;
        copyName(ready.source, data->source[i]);
        if (data->num_type > 0) copyName(ready.type, data->type[0]);
    }
    data->media_default = data->media_ready[defaultSource];
}

} // namespace

int driverCount() {
    return static_cast<int>(std::size(driverList));
}

pappl_pr_driver_t* drivers() {
    return driverList;
}

bool fillDriverData(pappl_system_t* system, const char* driverName, const char*, const char*,
                    pappl_pr_driver_data_t* data, ipp_t** attributes, void*) {
    DriverState* state = driverState(driverName);
    if (!state) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Driver %s: the PPD %s cannot be read.", driverName,
                 shippedPpdPath().c_str());
        return false;
    }
    const PpdCatalog& ppd = *state->ppd;
    data->printfile_cb = printNativeFile;
    data->identify_cb = identify;
    data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    data->rstartjob_cb = rasterStartJob;
    data->rstartpage_cb = rasterStartPage;
    data->rwriteline_cb = rasterWriteLine;
    data->rendpage_cb = rasterEndPage;
    data->rendjob_cb = rasterEndJob;
    data->format = mimeType::postScript;
    std::strncpy(data->make_and_model, ppd.modelName().c_str(), sizeof data->make_and_model - 1);
    data->ppm = ppd.pagesPerMinute();
    data->ppm_color = ppd.colorDevice() ? ppd.pagesPerMinute() : 0;
    data->kind = PAPPL_KIND_DOCUMENT;
    data->orient_default = IPP_ORIENT_NONE;
    data->quality_default = IPP_QUALITY_NORMAL;
    data->raster_types = PAPPL_PWG_RASTER_TYPE_SGRAY_8 | PAPPL_PWG_RASTER_TYPE_SRGB_8;
    data->color_supported = PAPPL_COLOR_MODE_MONOCHROME;
    data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
    if (ppd.colorDevice()) {
        data->color_supported |= PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_COLOR;
        data->color_default = PAPPL_COLOR_MODE_AUTO;
    }
    data->num_resolution = 1;
    data->x_resolution[0] = data->y_resolution[0] = kResolution;
    data->x_default = data->y_default = kResolution;
    if (const PpdOption* duplex = ppd.option(ppdOption::duplex);
        duplex && duplex->choices.size() > 1) {
        data->duplex = PAPPL_DUPLEX_NORMAL;
        data->sides_supported = PAPPL_SIDES_ONE_SIDED | PAPPL_SIDES_TWO_SIDED_LONG_EDGE |
                                PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
    } else {
        data->sides_supported = PAPPL_SIDES_ONE_SIDED;
    }
    data->sides_default = PAPPL_SIDES_ONE_SIDED;
    fillMedia(data, *state);

    *attributes = ippNew();
    // The printer renders PostScript itself: no choice of rendering intent.
    ippAddString(*attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported",
                 nullptr, "auto");
    ippAddString(*attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default",
                 nullptr, "auto");
    ippAddBoolean(*attributes, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    for (std::string_view name : describeVendorAttributes(ppd, *attributes))
        if (data->num_vendor < PAPPL_MAX_VENDOR)
            data->vendor[data->num_vendor++] = state->keep(std::string(name));
    return true;
}

void printerCreated(pappl_printer_t* printer, void*) {
    // The levels are not known: the printer reports none over PostScript.
    pappl_supply_t supplies[4] = {};
    const pappl_supply_color_t colors[] = {PAPPL_SUPPLY_COLOR_BLACK, PAPPL_SUPPLY_COLOR_CYAN,
                                           PAPPL_SUPPLY_COLOR_MAGENTA, PAPPL_SUPPLY_COLOR_YELLOW};
    const char* names[] = {"Black Toner", "Cyan Toner", "Magenta Toner", "Yellow Toner"};
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    const int count = data.color_supported & PAPPL_COLOR_MODE_COLOR ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        supplies[i].color = colors[i];
        papplCopyString(supplies[i].description, names[i], sizeof supplies[i].description);
        supplies[i].is_consumed = true;
        supplies[i].level = -1;
        supplies[i].type = PAPPL_SUPPLY_TYPE_TONER_CARTRIDGE;
    }
    papplPrinterSetSupplies(printer, count, supplies);
}

const char* driverForDevice(const char*, const char*, const char* deviceId, void*) {
    if (!deviceId) return nullptr;
    int count = 0;
    cups_option_t* pairs = nullptr;
    count = papplDeviceParseID(deviceId, &pairs);
    auto value = [&](const char* longName, const char* shortName) {
        const char* v = cupsGetOption(longName, count, pairs);
        return std::string(v ? v
                           : cupsGetOption(shortName, count, pairs)
                               ? cupsGetOption(shortName, count, pairs)
                               : "");
    };
    const std::string maker = value("MANUFACTURER", "MFG");
    const std::string model = value("MODEL", "MDL");
    cupsFreeOptions(count, pairs);
    DriverState* state = driverState(kModels[0].name);
    if (!state) return nullptr;
    const std::string expected = state->ppd->deviceId();
    // The PPD's own device ID names the maker and model it is for.
    if (!maker.empty() && !model.empty() &&
        expected.find("MFG:" + maker + ";") != std::string::npos &&
        expected.find("MDL:" + model + ";") != std::string::npos)
        return kModels[0].name;
    return nullptr;
}

// Plain text has no signature: data that is all printable UTF-8 (or
// ASCII) and white space is taken for it; PAPPL knows the other formats.
const char* detectText(const unsigned char* header, size_t size, void*) {
    if (size == 0) return nullptr;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = header[i];
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') return nullptr;
        if (c == 0x7f) return nullptr;
    }
    return mimeType::text;
}

void addDocumentFilters(pappl_system_t* system) {
    papplSystemSetMIMECallback(system, detectText, nullptr);
    papplSystemAddMIMEFilter(system, mimeType::pdf, mimeType::postScript, filterDocument, nullptr);
    papplSystemAddMIMEFilter(system, mimeType::text, mimeType::postScript, filterDocument, nullptr);
}

const char* vendorStringsFile() {
    static const std::string strings = [] {
        DriverState* state = driverState(kModels[0].name);
        return state ? vendorAttributeStrings(*state->ppd) : std::string();
    }();
    return strings.c_str();
}

} // namespace orv
