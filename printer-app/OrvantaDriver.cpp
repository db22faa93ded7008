/*
 * Describes the printer to PAPPL from the PPD that driverState finds for a driver name.
 * fillDriverData sets the single-valued capabilities and leaves sizes, trays and media types to
 * fillMedia; printerCreated later reads the result back to choose the toner supplies.
 * driverForDevice compares a device ID with the PPD's own, and detectText answers the text format
 * that addDocumentFilters registers a filter for. The lists in the driver data are bare pointers,
 * so their strings go through the DriverState's keep instead of staying in local variables.
 */
#include "OrvantaDriver.hpp"

#include "DocumentConversion.hpp"
#include "DriverModels.hpp"
#include "IppKeyword.hpp"
#include "PrintCallbacks.hpp"
#include "VendorAttributes.hpp"

#include <cstring>
#include <string>

namespace orv {

namespace {

constexpr int kResolution = 300;
// The PPD's imageable area leaves 12 points on each side: 4.23 mm.
constexpr int kMarginHundredthsMm = 423;

// Taking the array by reference keeps its size in the type, so sizeof is 64 here and not the size
// of a pointer. strncpy writes no terminator when the source has 63 characters or more, hence the
// explicit one; longer names are cut.
void copyName(char (&to)[64], const char* from) {
    std::strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

// The counters in data are raised from the values they arrive with, so they must be zero on entry.
void fillMedia(pappl_pr_driver_data_t* data, DriverState& state) {
    const PpdCatalog& ppd = *state.ppd;
    std::string defaultSize;
    if (const PpdOption* sizes = ppd.option(ppdOption::pageSize)) {
        for (const PpdChoice& size : sizes->choices) {
            pwg_media_t* media = pwgMediaForPPD(size.name.c_str());
            // A size without a PWG equivalent is left out, and so are sizes past PAPPL's limit. A
            // default size dropped this way leaves defaultSize unset.
            if (!media || data->num_media >= PAPPL_MAX_MEDIA) continue;
            data->media[data->num_media++] = state.keep(media->pwg);
            if (size.name == sizes->defaultChoice) defaultSize = media->pwg;
        }
    }
    int defaultSource = 0;
    if (const PpdOption* slots = ppd.option(ppdOption::inputSlot)) {
        for (const PpdChoice& slot : slots->choices) {
            if (data->num_source >= PAPPL_MAX_SOURCE) break;
            // The index is taken before the count goes up: when the third slot is the default,
            // defaultSource is 2, which is also that tray's place in media_ready.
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
    // Each tray is reported as loaded with the default size and the first media type, since the
    // PPD tells what fits and not what is loaded. Without a known default size the loop does not
    // run and media_ready stays as it came in.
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
    // Must follow the loop, as it copies the finished entry of the default tray. With no trays the
    // index is still 0.
    data->media_default = data->media_ready[defaultSource];
}

} // namespace

bool fillDriverData(pappl_system_t* system, const char* driverName, const char*, const char*,
                    pappl_pr_driver_data_t* data, ipp_t** attributes, void*) {
    DriverState* state = driverState(driverName);
    if (!state) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Driver %s: the PPD %s cannot be read.", driverName,
                 shippedPpdPath().c_str());
        return false;
    }
    const PpdCatalog& ppd = *state->ppd;
    setPrintCallbacks(data);
    data->format = mimeType::postScript;
    std::strncpy(data->make_and_model, ppd.modelName().c_str(), sizeof data->make_and_model - 1);
    data->ppm = ppd.pagesPerMinute();
    // A colour speed of 0 marks a monochrome device; for a colour device the PPD's single
    // throughput figure serves for both speeds.
    data->ppm_color = ppd.colorDevice() ? ppd.pagesPerMinute() : 0;
    data->kind = PAPPL_KIND_DOCUMENT;
    data->orient_default = IPP_ORIENT_NONE;
    data->quality_default = IPP_QUALITY_NORMAL;
    // Eight-bit grey and sRGB give one or three bytes a pixel, the two layouts RasterPostScript
    // has an image operator for.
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
    // The catalog has already dropped choices the installed options rule out, so a duplex option
    // may be left with a single choice. That one choice offers nothing to select, and the printer
    // is then described as one-sided.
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
    // The attributes go into the IPP object, while the driver data lists just their names; names
    // past PAPPL's limit are not listed.
    for (std::string_view name : describeVendorAttributes(ppd, *attributes))
        if (data->num_vendor < PAPPL_MAX_VENDOR)
            data->vendor[data->num_vendor++] = state->keep(std::string(name));
    return true;
}

void printerCreated(pappl_printer_t* printer, void*) {
    // The levels are not known: the printer reports none over PostScript.
    pappl_supply_t supplies[4] = {};
    // Both arrays run in the same order with black first, so a count of 1 takes just the black
    // toner.
    const pappl_supply_color_t colors[] = {PAPPL_SUPPLY_COLOR_BLACK, PAPPL_SUPPLY_COLOR_CYAN,
                                           PAPPL_SUPPLY_COLOR_MAGENTA, PAPPL_SUPPLY_COLOR_YELLOW};
    const char* names[] = {"Black Toner", "Cyan Toner", "Magenta Toner", "Yellow Toner"};
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    // Tests the colour bit that fillDriverData sets for a colour PPD, so the driver data has to be
    // filled before this runs.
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
    cups_option_t* pairs = nullptr;
    const int count = papplDeviceParseID(deviceId, &pairs);
    // Looks up the long key first and the short one after it. The result is a copy, because the
    // option array that owns the text is freed below.
    auto value = [&](const char* longName, const char* shortName) {
        const char* v = cupsGetOption(longName, count, pairs);
        if (!v) v = cupsGetOption(shortName, count, pairs);
        return std::string(v ? v : "");
    };
    const std::string maker = value("MANUFACTURER", "MFG");
    const std::string model = value("MODEL", "MDL");
    cupsFreeOptions(count, pairs);
    DriverState* state = driverState(defaultDriverName());
    if (!state) return nullptr;
    // The closing semicolon in the search text makes a value match to its end: a device model "X
    // 10" is not found in "MDL:X 100;". The PPD's ID has to use the short keys MFG and MDL,
    // whichever form the device sends.
    const std::string expected = state->ppd->deviceId();
    // The PPD's own device ID names the maker and model it is for.
    if (!maker.empty() && !model.empty() &&
        expected.find("MFG:" + maker + ";") != std::string::npos &&
        expected.find("MDL:" + model + ";") != std::string::npos)
        return defaultDriverName();
    return nullptr;
}

// Plain text has no signature: data that is all printable UTF-8 (or
// ASCII) and white space is taken for it; PAPPL knows the other formats.
const char* detectText(const unsigned char* header, size_t size, void*) {
    // Bytes from 0x80 up pass without their UTF-8 sequences being checked, so a character cut in
    // two at the end of the header does not matter. A single NUL or other control character, apart
    // from the four white space ones below, rules text out.
    if (size == 0) return nullptr;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = header[i];
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') return nullptr;
        if (c == 0x7f) return nullptr;
    }
    return mimeType::text;
}

void addDocumentFilters(pappl_system_t* system) {
    // The format detectText answers has to be the one registered for the text filter below. Both
    // filters share filterDocument, which passes the job's format on.
    papplSystemSetMIMECallback(system, detectText, nullptr);
    papplSystemAddMIMEFilter(system, mimeType::pdf, mimeType::postScript, filterDocument, nullptr);
    papplSystemAddMIMEFilter(system, mimeType::text, mimeType::postScript, filterDocument, nullptr);
}

const char* vendorStringsFile() {
    // Built once, on the first call, so the pointer returned stays valid while the program runs.
    // If the PPD cannot be read at that moment, the texts stay empty until a restart.
    static const std::string strings = [] {
        DriverState* state = driverState(defaultDriverName());
        return state ? vendorAttributeStrings(*state->ppd) : std::string();
    }();
    return strings.c_str();
}

} // namespace orv
