#pragma once

#include "JobOptions.hpp"
#include "PpdCatalog.hpp"

#include <array>
#include <cups/ipp.h>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A job setting offered over IPP as a vendor attribute: a PPD option's
// choices as keywords (a PPD Boolean as a boolean), or a free value of the
// job option table as text (the box number as an integer), checked by the
// table's rule.
struct VendorAttribute {
    std::string_view name;
    std::string_view ppdOption;
};

inline constexpr std::array kVendorAttributes = {
    VendorAttribute{ippVendorAttribute::jobStorage, ppdOption::jobStorage},
    VendorAttribute{ippVendorAttribute::accessCode, ppdOption::accessCode},
    VendorAttribute{ippVendorAttribute::boxNumber, ppdOption::boxNumber},
    VendorAttribute{ippVendorAttribute::boxPassword, ppdOption::boxPassword},
    VendorAttribute{ippVendorAttribute::jobName, ppdOption::jobName},
    VendorAttribute{ippVendorAttribute::accountID, ppdOption::accountID},
    VendorAttribute{ippVendorAttribute::watermark, ppdOption::watermark},
    VendorAttribute{ippVendorAttribute::watermarkText, ppdOption::watermarkTextChoice},
    VendorAttribute{ippVendorAttribute::watermarkOwnText, ppdOption::watermarkText},
    VendorAttribute{ippVendorAttribute::watermarkFont, ppdOption::watermarkFont},
    VendorAttribute{ippVendorAttribute::watermarkColor, ppdOption::watermarkColor},
    VendorAttribute{ippVendorAttribute::watermarkStyle, ppdOption::watermarkStyle},
    VendorAttribute{ippVendorAttribute::watermarkAngle, ppdOption::watermarkAngle},
    VendorAttribute{ippVendorAttribute::watermarkSize, ppdOption::watermarkSize},
    VendorAttribute{ippVendorAttribute::watermarkTransparency, ppdOption::watermarkTransparency},
    VendorAttribute{ippVendorAttribute::watermarkIntensity, ppdOption::watermarkIntensity},
    VendorAttribute{ippVendorAttribute::watermarkPlacement, ppdOption::watermarkPlacement},
    VendorAttribute{ippVendorAttribute::coverSheets, ppdOption::coverSheets},
    VendorAttribute{ippVendorAttribute::coverMedia, ppdOption::coverMedia},
    VendorAttribute{ippVendorAttribute::insertSheets, ppdOption::insertSheets},
    VendorAttribute{ippVendorAttribute::insertPages, ppdOption::insertPages},
    VendorAttribute{ippVendorAttribute::insertMedia, ppdOption::insertMedia},
    VendorAttribute{ippVendorAttribute::interleave, ppdOption::interleave},
    VendorAttribute{ippVendorAttribute::interleaveMedia, ppdOption::interleafMedia},
};

// The free-value row of an attribute; nullptr for a choice attribute.
const FreeValueSetting* freeValueOf(const VendorAttribute& attribute);
const VendorAttribute* vendorAttributeNamed(std::string_view name);
// A secret (access code, box password) has no default: none is stored, and
// the web interface has nothing to show.
bool isSecret(const VendorAttribute& attribute);

// The PPD choice a keyword value names; nullptr when the option has none.
const PpdChoice* choiceForKeyword(const PpdOption& option, std::string_view keyword);

// Adds the attributes to the driver's attributes and answers the names of
// those that are the driver's vendor attributes, in table order: a choice
// with NAME-supported and NAME-default, a free text with NAME-default only
// (PAPPL's web interface shows a text box for it), a secret with a text
// NAME-supported only (no default, and no field in the web interface). An attribute whose PPD
// option is missing is left out.
std::vector<std::string_view> describeVendorAttributes(const PpdCatalog& ppd, ipp_t* attributes);

// The web interface's texts for the attributes and their choices, from the
// PPD's own texts, as a strings file ("name" = "text";).
std::string vendorAttributeStrings(const PpdCatalog& ppd);

} // namespace orv
