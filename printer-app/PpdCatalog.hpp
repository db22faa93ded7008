#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct ppd_file_s ppd_file_t;

namespace orv {

struct PpdChoice {
    std::string name; // the PPD keyword
    std::string text; // as a person reads it, UTF-8
};

struct PpdOption {
    std::string name;
    std::string text;
    std::string defaultChoice;
    bool boolean = false;
    std::vector<PpdChoice> choices; // those the installed options allow
    const PpdChoice* choice(std::string_view name) const;
};

using PpdChoices = std::vector<std::pair<std::string, std::string>>; // option, choice

// The shipped PPD as libcups reads it, for one printer set-up (with or
// without the lower trays): its options with the choices the installed
// options allow, and the feature code that pstops would put in a job's setup
// for a set of choices. Safe to use from several job threads.
class PpdCatalog {
  public:
    // nullptr when the file cannot be read as a PPD.
    static std::unique_ptr<PpdCatalog> open(const std::string& path, bool lowerTraysInstalled);
    ~PpdCatalog();

    const PpdOption* option(std::string_view name) const;
    const std::string& modelName() const { return modelName_; }
    const std::string& deviceId() const { return deviceId_; }
    bool colorDevice() const { return colorDevice_; }
    int pagesPerMinute() const { return pagesPerMinute_; }

    // The "[{ %%BeginFeature: ... %%EndFeature } stopped cleartomark" blocks
    // of the document and any-setup sections, in the PPD's order, for the
    // defaults with `choices` marked over them (choices the PPD does not
    // have, or that conflict with the installed options, are left out).
    std::string setupCode(const PpdChoices& choices) const;

  private:
    PpdCatalog() = default;
    ppd_file_t* ppd_ = nullptr;
    bool lowerTraysInstalled_ = true;
    std::vector<PpdOption> options_;
    std::string modelName_, deviceId_;
    bool colorDevice_ = false;
    int pagesPerMinute_ = 0;
    mutable std::mutex marking_; // libcups marks choices inside the PPD object
};

// The shipped PPD's path: $ORVANTA_PRINTER_APP_PPD when set, else where the
// package installs it.
std::string shippedPpdPath();

} // namespace orv
