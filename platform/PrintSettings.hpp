#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The dialog's print settings: string values under string keys. A missing
// key and an empty value are different things; writing no value clears a key.
//
// A host may add derived values: what the rest of the dialog implies without
// a setting of its own (the duplex mode of the marked PPD choice, the n-up
// flag of the layout). The panels' reads below see them where the settings
// lack the key; they are never part of dictionary(), so they never become job
// options of their own.
class PrintSettings {
  public:
    using Dictionary = std::map<std::string, std::string, std::less<>>;
    using DerivedValues = std::function<Dictionary(const PrintSettings&)>;

    std::optional<std::string> value(std::string_view key) const;
    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    void setValue(std::string_view key, std::optional<std::string_view> value);
    const Dictionary& dictionary() const { return values_; }
    void clear() { values_.clear(); }

    // Asked afresh at every read; none removes it. Not copied with the settings.
    void setDerivedValues(DerivedValues provider) { derived_ = std::move(provider); }
    Dictionary derivedValues() const { return derived_ ? derived_(*this) : Dictionary(); }
    // The setting, else the derived value.
    std::optional<std::string> effectiveValue(std::string_view key) const;

    PrintSettings() = default;
    PrintSettings(const PrintSettings& other) : values_(other.values_) {}
    PrintSettings& operator=(const PrintSettings& other) {
        values_ = other.values_;
        return *this;
    }
    PrintSettings(PrintSettings&& other) noexcept : values_(std::move(other.values_)) {}
    PrintSettings& operator=(PrintSettings&& other) noexcept {
        values_ = std::move(other.values_);
        return *this;
    }

  private:
    Dictionary values_;
    DerivedValues derived_;
};

// The printing services' calls, as the panels use them.
inline constexpr int kPrintSettingsNoError = 0;
inline constexpr int kPrintSettingsKeyNotFound = 1;

// 0 and the value when the key is present (as a setting or a derived value),
// kPrintSettingsKeyNotFound otherwise.
int PMPrintSettingsGetValue(const PrintSettings& settings, std::string_view key,
                            std::string* value);
// No value clears the key. `locked` is accepted for the panels' calls and has no effect here.
int PMPrintSettingsSetValue(PrintSettings& settings, std::string_view key,
                            std::optional<std::string_view> value, bool locked = false);
// The settings with the derived values for the keys they lack.
PrintSettings::Dictionary PMPrintSettingsCopyAsDictionary(const PrintSettings& settings);

// The dialog's n-up layout flag in the dictionary: "1" when the layout puts
// more than one page on a sheet, "0" otherwise (a host derives it).
inline constexpr std::string_view kPMLayoutNUpKey = "com.apple.print.PrintSettings.PMLayoutNUp";

// Duplex modes as the printing services number them.
inline constexpr int kPMDuplexNone = 1;
inline constexpr int kPMDuplexNoTumble = 2;
inline constexpr int kPMDuplexTumble = 3;

// The duplex mode the settings ask for: the PPD option "Duplex" (DuplexNoTumble,
// DuplexTumble; a setting or else a derived value) or the job attribute
// "sides" (two-sided-long-edge, two-sided-short-edge); one-sided otherwise.
int PMGetDuplex(const PrintSettings& settings);

} // namespace orv
