#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The dialog's print settings: string values under string keys. A missing
// key and an empty value are different things; writing no value clears a key.
class PrintSettings {
  public:
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    std::optional<std::string> value(std::string_view key) const;
    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    void setValue(std::string_view key, std::optional<std::string_view> value);
    const Dictionary& dictionary() const { return values_; }
    void clear() { values_.clear(); }

  private:
    Dictionary values_;
};

// The printing services' calls, as the panels use them.
inline constexpr int kPrintSettingsNoError = 0;
inline constexpr int kPrintSettingsKeyNotFound = 1;

// 0 and the value when the key is present, kPrintSettingsKeyNotFound otherwise.
int PMPrintSettingsGetValue(const PrintSettings& settings, std::string_view key,
                            std::string* value);
// No value clears the key. `locked` is accepted for the panels' calls and has no effect here.
int PMPrintSettingsSetValue(PrintSettings& settings, std::string_view key,
                            std::optional<std::string_view> value, bool locked = false);
PrintSettings::Dictionary PMPrintSettingsCopyAsDictionary(const PrintSettings& settings);

// Duplex modes as the printing services number them.
inline constexpr int kPMDuplexNone = 1;
inline constexpr int kPMDuplexNoTumble = 2;
inline constexpr int kPMDuplexTumble = 3;

// The duplex mode the settings ask for: the PPD option "Duplex" (DuplexNoTumble,
// DuplexTumble) or the job attribute "sides" (two-sided-long-edge,
// two-sided-short-edge); one-sided otherwise.
int PMGetDuplex(const PrintSettings& settings);

} // namespace orv
