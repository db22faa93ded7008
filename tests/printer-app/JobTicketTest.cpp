// A job's settings as the printer application receives them, turned into
// the filter's options argument and the PPD choices for the setup, on the
// shipped PPD.
#include "JobTicket.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using orv::JobSettings;

// Both catalogs are opened on the first call, whichever is asked for, and kept until exit, so the
// returned reference stays valid from test to test. The argument picks the printer with or without
// the lower trays.
const orv::PpdCatalog& pell(bool lowerTrays = true) {
    static auto withTrays = orv::PpdCatalog::open(SOURCE_DIR "/ppd/orvanta-pell.ppd", true);
    static auto twoTrays = orv::PpdCatalog::open(SOURCE_DIR "/ppd/orvanta-pell.ppd", false);
    return lowerTrays ? *withTrays : *twoTrays;
}

bool chose(const orv::JobTicket& ticket, const std::string& option, const std::string& choice) {
    return std::ranges::find(ticket.choices, std::pair(option, choice)) != ticket.choices.end();
}

struct TicketCase {
    const char* name;
    // Changes a default JobSettings, so a row sets just what differs from a job without settings.
    std::function<void(JobSettings&)> settings;
    std::vector<std::string> words;                           // in the options argument
    std::vector<std::pair<std::string, std::string>> choices; // marked for the setup
};

const TicketCase kCases[] = {
    {"PrivatePrintWithCode",
     [](JobSettings& s) {
         // The code travels among the secrets as text, which keeps its leading zero: 0426 comes
         // out as Custom.0426.
         s.vendorFromJob["orvanta-job-storage"] = "private-print";
         s.secrets["orvanta-access-code"] = "0426";
     },
     {"ZRCollate=PrivatePrint", "OrvAccessCode=Custom.0426"},
     {{"ZRCollate", "PrivatePrint"}}},
    {"StandardMediaSidesColour",
     [](JobSettings& s) {
         s.mediaSize = "na_letter_8.5x11in";
         s.mediaSource = "tray-1";
         s.mediaType = "thick";
         s.sides = "two-sided-long-edge";
         s.monochrome = true;
     },
     {"PageSize=Letter", "InputSlot=Tray1", "Duplex=DuplexNoTumble", "ColorModel=Gray"},
     {{"PageSize", "Letter"}, {"PageRegion", "Letter"}, {"MediaType", "Thick"}}},
    {"JobAccountId", [](JobSettings& s) { s.jobAccountID = "77"; }, {"OrvAccountID=Custom.77"}, {}},
    {"VendorAccountBeatsJobAccountId",
     [](JobSettings& s) {
         // Both settings name an account; the job's vendor attribute has to win, giving 88.
         s.jobAccountID = "77";
         s.vendorFromJob["orvanta-account-id"] = "88";
     },
     {"OrvAccountID=Custom.88"},
     {}},
    {"PwgCoversAndInsertSheets",
     [](JobSettings& s) {
         // Two blank covers merge into one choice. The insert positions move up by one, from the
         // page before the sheet to the page after it: {2, 4} becomes 3,5.
         s.coverFront = "print-none";
         s.coverBack = "print-none";
         s.insertAfterPages = {2, 4};
     },
     {"OrvCoverSheets=FrontBackBlank", "OrvInsertSheets=Blank", "OrvInsertPages=Custom.3,5"},
     {}},
    {"PwgSheetMedia",
     [](JobSettings& s) {
         // The cover's media names a tray and the insert's a type, yet both have to end up as
         // media type options in the setup.
         s.coverFront = "print-front";
         s.coverMedia = "tray-1";
         s.insertAfterPages = {1};
         s.insertMedia = "colored";
     },
     {"OrvCoverSheets=FrontOutside"},
     {{"CoverMediaType", "Tray1"}, {"PageMediaType", "Colored"}}},
    {"PrinterDefaultWhenTheJobNamesNone",
     [](JobSettings& s) {
         // These go in vendor, not vendorFromJob: they stand for the printer's defaults, which
         // count when the job names no value of its own.
         s.vendor["orvanta-watermark"] = "true";
         s.vendor["orvanta-watermark-color"] = "red";
     },
     {"OrvPrintWatermark=True", "WmColor=Red"},
     {{"WmColor", "Red"}}},
    {"TextEscapedAsCupsdDoes",
     [](JobSettings& s) { s.vendorFromJob["orvanta-watermark-own-text"] = "Top 'Secret'"; },
     {"OrvWatermarkText=Custom.Top\\ \\'Secret\\'"},
     {}},
};

class JobTicket : public ::testing::TestWithParam<TicketCase> {};

TEST_P(JobTicket, CarriesEverySetting) {
    JobSettings settings;
    GetParam().settings(settings);
    const orv::JobTicket ticket = orv::ticketForJob(settings, pell());
    // The spaces around a word make it match a whole option: Custom.3 would not pass for
    // Custom.3,5. One is put in front of the list for its first word; the list itself has to end
    // with one for its last.
    for (const std::string& word : GetParam().words)
        EXPECT_NE((" " + ticket.optionList).find(" " + word + " "), std::string::npos)
            << word << " in " << ticket.optionList;
    for (const auto& [option, choice] : GetParam().choices)
        EXPECT_TRUE(chose(ticket, option, choice)) << option << "=" << choice;
}

INSTANTIATE_TEST_SUITE_P(Settings, JobTicket, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::function<void(JobSettings&)> settings;
    const char* named; // the attribute the message names
};

// BackCoverOnly differs from the other rows: print-none is a valid value, as the covers row above
// shows, but a back cover without a front one has no matching choice and is refused.
const RefusedCase kRefused[] = {
    {"UnknownKeyword", [](JobSettings& s) { s.vendorFromJob["orvanta-cover-sheets"] = "sideways"; },
     "orvanta-cover-sheets"},
    {"CodeNotFourDigits", [](JobSettings& s) { s.secrets["orvanta-access-code"] = "12a4"; },
     "orvanta-access-code"},
    {"AccountNotDigits", [](JobSettings& s) { s.vendorFromJob["orvanta-account-id"] = "x1"; },
     "orvanta-account-id"},
    {"BackCoverOnly", [](JobSettings& s) { s.coverBack = "print-none"; }, "cover-back"},
    // Tray 3 is no choice of a printer without the lower trays.
    {"TrayNotInstalled", [](JobSettings& s) { s.vendorFromJob["orvanta-cover-media"] = "tray-3"; },
     "orvanta-cover-media"},
};

class RefusedTicket : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTicket, NamesTheAttributeNotTheSecret) {
    JobSettings settings;
    GetParam().settings(settings);
    try {
        // The last row depends on the catalog without the lower trays, where tray-3 is no choice.
        orv::ticketForJob(settings, pell(false));
        // Reached when nothing was thrown. An exception of another type passes the catch below and
        // fails the test in googletest.
        FAIL() << "accepted";
    } catch (const orv::TicketError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
        // This is the bad code of the CodeNotFourDigits row: the message may name the attribute
        // but must not repeat the secret.
        EXPECT_EQ(message.find("12a4"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedTicket, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
