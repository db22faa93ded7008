/*
 * Answers reads of print settings in two layers: the stored map comes first, and only when it
 * lacks the key does the host's provider run to build a derived dictionary. Writes touch the
 * stored map alone, so a stored value hides a derived one until it is cleared. The free functions
 * put these reads and writes behind status codes and plain integers.
 */
#include "PrintSettings.hpp"

namespace orv {

std::optional<std::string> PrintSettings::value(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> PrintSettings::effectiveValue(std::string_view key) const {
    // A stored empty string counts as set and ends the search here.
    if (auto set = value(key)) return set;
    if (!derived_) return std::nullopt;
    // The provider receives these settings, so it has to read them with value(): calling
    // effectiveValue() for a missing key would run the provider again without end.
    Dictionary derived = derived_(*this);
    auto it = derived.find(key);
    if (it == derived.end()) return std::nullopt;
    return it->second;
}

void PrintSettings::setValue(std::string_view key, std::optional<std::string_view> value) {
    if (!value) {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
        return;
    }
    values_.insert_or_assign(std::string(key), std::string(*value));
}

int PMPrintSettingsGetValue(const PrintSettings& settings, std::string_view key,
                            std::string* value) {
    auto found = settings.effectiveValue(key);
    if (!found) return kPrintSettingsKeyNotFound;
    // A null `value` makes the call a pure presence test; when the key is missing, the caller's
    // string keeps its old content.
    if (value) *value = std::move(*found);
    return kPrintSettingsNoError;
}

int PMPrintSettingsSetValue(PrintSettings& settings, std::string_view key,
                            std::optional<std::string_view> value, bool /*locked*/) {
    settings.setValue(key, value);
    return kPrintSettingsNoError;
}

PrintSettings::Dictionary PMPrintSettingsCopyAsDictionary(const PrintSettings& settings) {
    PrintSettings::Dictionary all = settings.dictionary();
    all.merge(settings.derivedValues()); // keeps the settings' own values
    return all;
}

int PMGetDuplex(const PrintSettings& settings) {
    if (auto duplex = settings.effectiveValue("Duplex")) {
        if (*duplex == "DuplexNoTumble") return kPMDuplexNoTumble;
        if (*duplex == "DuplexTumble") return kPMDuplexTumble;
        // A "Duplex" that is present but names neither two-sided mode means one-sided, and "sides"
        // is then not consulted, even if it says "two-sided-long-edge".
        return kPMDuplexNone;
    }
    if (auto sides = settings.value("sides")) {
        if (*sides == "two-sided-long-edge") return kPMDuplexNoTumble;
        if (*sides == "two-sided-short-edge") return kPMDuplexTumble;
    }
    return kPMDuplexNone;
}

} // namespace orv
