/*
 * Turns the fixed table of vendor attributes into what the driver announces over IPP and into the
 * texts the web interface shows for them. Both walks follow the table's order, pass over an option
 * the PPD lacks, and ask the free-value table first, so a free value is never treated as a choice
 * or a boolean. Choice names become keywords through the same ippKeywordFor everywhere, which lets
 * a text's key and a job's value meet the announced keyword again.
 */
#include "VendorAttributes.hpp"

#include "IppKeyword.hpp"
#include "ValueRules.hpp"

#include <algorithm>

namespace orv {

namespace {

// Puts a backslash before a quote or a backslash, which would otherwise end the string early or
// change the next character: A"B comes out as "A\"B".
std::string quotedForStrings(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

constexpr std::string_view kSecretNote = ", given with each job only";

} // namespace

const FreeValueSetting* freeValueOf(const VendorAttribute& attribute) {
    auto it =
        std::ranges::find(kFreeValueSettings, attribute.ppdOption, &FreeValueSetting::ppdOption);
    return it == kFreeValueSettings.end() ? nullptr : &*it;
}

const VendorAttribute* vendorAttributeNamed(std::string_view name) {
    auto it = std::ranges::find(kVendorAttributes, name, &VendorAttribute::name);
    return it == kVendorAttributes.end() ? nullptr : &*it;
}

bool isSecret(const VendorAttribute& attribute) {
    const FreeValueSetting* row = freeValueOf(attribute);
    return row && row->secret;
}

// Converts each choice's name instead of turning the keyword back, so no reverse conversion is
// needed. If two names give the same keyword, the first in the PPD's order wins. The pointer looks
// into option.choices and lasts no longer than they do.
const PpdChoice* choiceForKeyword(const PpdOption& option, std::string_view keyword) {
    auto it = std::ranges::find_if(option.choices, [&](const PpdChoice& choice) {
        return ippKeywordFor(choice.name) == keyword;
    });
    return it == option.choices.end() ? nullptr : &*it;
}

// The views returned look into the constant table, so they stay valid after the call.
std::vector<std::string_view> describeVendorAttributes(const PpdCatalog& ppd, ipp_t* attributes) {
    std::vector<std::string_view> names;
    for (const VendorAttribute& attribute : kVendorAttributes) {
        const PpdOption* option = ppd.option(attribute.ppdOption);
        if (!option) continue;
        const std::string supported = std::string(attribute.name) + "-supported";
        const std::string byDefault = std::string(attribute.name) + "-default";
        if (const FreeValueSetting* row = freeValueOf(attribute)) {
            if (row->secret) {
                // No default: PAPPL's web interface has no field for a text
                // -supported value, so no code can be stored there or shown.
                ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_TEXT, supported.c_str(), nullptr,
                             "");
                names.push_back(attribute.name);
                continue;
            }
            // Without a -supported value PAPPL's web interface gives a text box.
            ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_TEXT, byDefault.c_str(), nullptr, "");
        } else if (option->boolean) {
            ippAddBoolean(attributes, IPP_TAG_PRINTER, supported.c_str(), 1);
            ippAddBoolean(attributes, IPP_TAG_PRINTER, byDefault.c_str(),
                          option->defaultChoice == "True");
        } else {
            // The strings are all in place before a pointer is taken: were both lists filled in
            // one loop, a growing vector would move the strings and could leave earlier pointers
            // dangling.
            std::vector<std::string> keywords;
            for (const PpdChoice& choice : option->choices)
                keywords.push_back(ippKeywordFor(choice.name));
            std::vector<const char*> values;
            for (const std::string& keyword : keywords)
                values.push_back(keyword.c_str());
            ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, supported.c_str(),
                          static_cast<int>(values.size()), nullptr, values.data());
            ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, byDefault.c_str(), nullptr,
                         ippKeywordFor(option->defaultChoice).c_str());
        }
        names.push_back(attribute.name);
    }
    return names;
}

std::string vendorAttributeStrings(const PpdCatalog& ppd) {
    std::string strings;
    for (const VendorAttribute& attribute : kVendorAttributes) {
        const PpdOption* option = ppd.option(attribute.ppdOption);
        if (!option) continue;
        // PAPPL's web interface has no field for a secret; its row says why.
        const std::string label =
            isSecret(attribute) ? option->text + std::string(kSecretNote) : option->text;
        strings += quotedForStrings(attribute.name) + " = " + quotedForStrings(label) + ";\n";
        // These have no keywords to name, so their label is their only line; a choice option gets
        // a further line per keyword.
        if (freeValueOf(attribute) || option->boolean) continue;
        for (const PpdChoice& choice : option->choices)
            strings +=
                quotedForStrings(std::string(attribute.name) + "." + ippKeywordFor(choice.name)) +
                " = " + quotedForStrings(choice.text) + ";\n";
    }
    return strings;
}

} // namespace orv
