/*
 * Translates a job's settings into what the filter and the PPD need: a list of marked choices and
 * an options string. Standard attributes are handled first, then each vendor attribute in table
 * order, with its value taken from the first source that has one. Values are matched to PPD
 * choices by their IPP keyword, so the PPD's own spelling is what comes out. A vendor value or
 * cover pair that does not fit raises TicketError, and no ticket is returned.
 */
#include "JobTicket.hpp"

#include "IppKeyword.hpp"
#include "ValueRules.hpp"
#include "VendorAttributes.hpp"

#include <cups/cups.h>

namespace orv {

namespace {

// The printer's own PPD choices for the standard attributes, as CUPS names them.
constexpr std::string_view kGrayModel = "Gray";
constexpr std::string_view kOneSided = "None";
constexpr std::string_view kLongEdge = "DuplexNoTumble";
constexpr std::string_view kShortEdge = "DuplexTumble";

// PWG 5100.3 cover-type values.
constexpr std::string_view kNoCover = "no-cover";
constexpr std::string_view kPrintNone = "print-none";
constexpr std::string_view kPrintFront = "print-front";
constexpr std::string_view kPrintBack = "print-back";
constexpr std::string_view kPrintBoth = "print-both";

// One pair of cover types the printer can make, and the PPD choice for it. A pair without a row is
// refused.
struct CoverRow {
    std::string_view front, back; // "" for an absent cover
    std::string_view choice;
};
// A back cover's outside is its back side.
constexpr CoverRow kCoverRows[] = {
    {kPrintNone, "", coverChoice::frontBlank},
    {kPrintFront, "", coverChoice::frontOutside},
    {kPrintBoth, "", coverChoice::frontBothSides},
    {kPrintNone, kPrintNone, coverChoice::frontBackBlank},
    {kPrintFront, kPrintNone, coverChoice::frontOutsideBackBlank},
    {kPrintFront, kPrintBack, coverChoice::frontBackOutside},
    {kPrintBoth, kPrintBoth, coverChoice::frontBackBothSides},
};

// Serves for one build() call, since the ticket is filled by appending. It holds references, so
// the settings and the PPD must outlive it.
class TicketBuilder {
  public:
    TicketBuilder(const JobSettings& settings, const PpdCatalog& ppd)
        : settings_(settings), ppd_(ppd) {}

    JobTicket build() {
        // Zero or a negative count is taken as one copy.
        ticket_.copies = settings_.copies > 0 ? settings_.copies : 1;
        standardChoices();
        for (const VendorAttribute& attribute : kVendorAttributes)
            vendorSetting(attribute);
        return ticket_;
    }

  private:
    void choose(std::string_view option, std::string_view choice) {
        // Both outputs are extended together so that the setup code and the filter see the same
        // choice. Each option word ends with a space that parts it from the next.
        ticket_.choices.emplace_back(option, choice);
        ticket_.optionList += optionWord(option, choice) + " ";
    }

    // The PPD choice whose IPP keyword is `keyword`; none for "".
    void chooseByKeyword(std::string_view option, const std::string& keyword) {
        const PpdOption* row = ppd_.option(option);
        if (keyword.empty() || !row) return;
        // A keyword the PPD does not offer is passed over without an error, and the PPD's default
        // then applies. Vendor attributes are stricter and throw.
        if (const PpdChoice* choice = choiceForKeyword(*row, keyword)) choose(option, choice->name);
    }

    void standardChoices() {
        if (const PpdOption* sizes = ppd_.option(ppdOption::pageSize)) {
            // The default stands when the job names no size or one the PPD lacks. The loop runs to
            // the end, so if two choices share a PWG size the later one wins.
            ticket_.pageSize = sizes->defaultChoice;
            for (const PpdChoice& size : sizes->choices) {
                pwg_media_t* media = pwgMediaForPPD(size.name.c_str());
                if (media && settings_.mediaSize == media->pwg) ticket_.pageSize = size.name;
            }
            choose(ppdOption::pageSize, ticket_.pageSize);
            choose(ppdOption::pageRegion, ticket_.pageSize);
        }
        chooseByKeyword(ppdOption::inputSlot, settings_.mediaSource);
        chooseByKeyword(ppdOption::mediaType, settings_.mediaType);
        if (settings_.sides == "two-sided-long-edge")
            choose(ppdOption::duplex, kLongEdge);
        else if (settings_.sides == "two-sided-short-edge")
            choose(ppdOption::duplex, kShortEdge);
        else if (!settings_.sides.empty())
            choose(ppdOption::duplex, kOneSided);
        if (settings_.monochrome) choose(ppdOption::colorModel, kGrayModel);
    }

    // The value of a vendor attribute: a secret from the store, the job's
    // own, a standard attribute that carries the same setting, the default.
    std::string valueOf(const VendorAttribute& attribute) const {
        // A secret has no other source: if none was stored the value is "", and neither the job's
        // own values nor the defaults are asked.
        if (isSecret(attribute)) {
            auto secret = settings_.secrets.find(attribute.name);
            return secret == settings_.secrets.end() ? "" : secret->second;
        }
        // An entry the job named ends the search even when its text is empty, so the printer's
        // default does not come back in its place.
        if (auto own = settings_.vendorFromJob.find(attribute.name);
            own != settings_.vendorFromJob.end())
            return own->second;
        if (std::string standard = standardValue(attribute); !standard.empty()) return standard;
        auto byDefault = settings_.vendor.find(attribute.name);
        return byDefault == settings_.vendor.end() ? "" : byDefault->second;
    }

    std::string standardValue(const VendorAttribute& attribute) const {
        if (attribute.name == ippVendorAttribute::accountID) return settings_.jobAccountID;
        if (attribute.name == ippVendorAttribute::coverSheets) return coverKeyword();
        if (attribute.name == ippVendorAttribute::coverMedia) return settings_.coverMedia;
        if (attribute.name == ippVendorAttribute::insertMedia) return settings_.insertMedia;
        if (attribute.name == ippVendorAttribute::insertSheets &&
            !settings_.insertAfterPages.empty())
            return ippKeywordFor(insertChoice::blank);
        if (attribute.name == ippVendorAttribute::insertPages) {
            std::string pages;
            // An insert is given by the page it follows but listed by the page after it: inserts
            // after pages 2 and 5 become "3,6".
            for (int after : settings_.insertAfterPages)
                pages += (pages.empty() ? "" : ",") + std::to_string(after + 1);
            return pages;
        }
        return "";
    }

    std::string coverKeyword() const {
        auto present = [](const std::string& type) {
            // "no-cover" and a missing cover are treated alike, so both match the empty fields of
            // the table.
            return type.empty() || type == kNoCover ? "" : type;
        };
        const std::string front = present(settings_.coverFront);
        const std::string back = present(settings_.coverBack);
        if (front.empty() && back.empty()) return "";
        // Each row names a front cover, so a back cover alone finds no match and throws, as does a
        // front of "print-back".
        for (const CoverRow& row : kCoverRows)
            if (row.front == front && row.back == back) return ippKeywordFor(row.choice);
        throw TicketError("cover-front and cover-back: this printer cannot print these covers");
    }

    void vendorSetting(const VendorAttribute& attribute) {
        const PpdOption* option = ppd_.option(attribute.ppdOption);
        // Attributes whose option this PPD lacks are skipped before their value is looked up, so
        // they raise no error.
        if (!option) return;
        const std::string value = valueOf(attribute);
        if (value.empty()) return;
        // Free values are checked against a rule instead of the PPD's choices. The error message
        // leaves the value out, because it could be a secret.
        if (const FreeValueSetting* row = freeValueOf(attribute)) {
            // The page list's rule depends on the layout; the filter checks it.
            if (row->rule != ValueRule::pageList && !followsRule(row->rule, value))
                throw TicketError(std::string(attribute.name) + ": not a valid " +
                                  std::string(row->name));
            // A free value goes only into the options string and not into the choices, so the
            // PPD's setup code is built without it.
            ticket_.optionList +=
                optionWord(attribute.ppdOption, std::string(optionValue::customPrefix) + value) +
                " ";
            return;
        }
        const PpdChoice* choice = choiceForKeyword(*option, value);
        if (!choice)
            throw TicketError(std::string(attribute.name) + ": unsupported value \"" + value +
                              "\"");
        choose(attribute.ppdOption, choice->name);
    }

    const JobSettings& settings_;
    const PpdCatalog& ppd_;
    JobTicket ticket_;
};

} // namespace

JobTicket ticketForJob(const JobSettings& settings, const PpdCatalog& ppd) {
    return TicketBuilder(settings, ppd).build();
}

std::string optionWord(std::string_view name, std::string_view value) {
    std::string word(name);
    word += '=';
    for (char c : value) {
        if (c == '\t' || c == '\n' || c == '\r') {
            word += "\\ ";
            continue;
        }
        if (c == ' ' || c == '\\' || c == '"' || c == '\'') word += '\\';
        word += c;
    }
    return word;
}

} // namespace orv
