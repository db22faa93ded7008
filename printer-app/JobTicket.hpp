#pragma once

#include "PpdCatalog.hpp"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

// A job's settings as the printer application receives them, free of PAPPL:
// the vendor attributes the job named (`given`) and the printer's defaults
// for the others, the standard attributes, and the secrets taken out of the
// job when it was created.
struct JobSettings {
    std::map<std::string, std::string, std::less<>> vendor;        // name -> value as text
    std::map<std::string, std::string, std::less<>> vendorFromJob; // those the job itself named
    std::map<std::string, std::string, std::less<>> secrets;       // vendor name -> value
    std::string mediaSize;   // PWG self-describing name, "" for the default
    std::string mediaSource; // PWG keyword ("tray-2"), "" for the default
    std::string mediaType;   // PWG keyword, "" for the default
    std::string sides;       // "one-sided", "two-sided-long-edge", "two-sided-short-edge"
    bool monochrome = false;
    int copies = 1;
    std::string jobAccountID; // job-account-id, "" when absent
    // PWG 5100.3: cover-type of cover-front / cover-back, "" when absent,
    // and the media-source (else media-type) of their media-col.
    std::string coverFront, coverBack, coverMedia;
    // insert-after-page-number of each insert-sheet, and the media as above.
    std::vector<int> insertAfterPages;
    std::string insertMedia;
};

// What the filter's core is given for the job.
struct JobTicket {
    PpdChoices choices;     // marked over the PPD's defaults for the setup
    std::string optionList; // the filter's options argument
    int copies = 1;
    std::string pageSize; // the PPD's PageSize choice
};

// Raised for a value that is not supported or breaks its rule; the message
// names the attribute, never a secret's value.
class TicketError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

JobTicket ticketForJob(const JobSettings& settings, const PpdCatalog& ppd);

// One option word for the filter's options argument, escaped as cupsd does
// (space, backslash and quotes; tabs and newlines become escaped spaces).
std::string optionWord(std::string_view name, std::string_view value);

} // namespace orv
