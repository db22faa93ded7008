#pragma once

#include "JobOptionKeys.hpp"

#include <map>
#include <string>
#include <string_view>

namespace orv {

// The recorded job options: a fixed set of keys (the panels' keys, then the
// PPD options and IPP attributes that carry the same settings, JobOptions.hpp),
// each mapped to its first non-empty value (empty means "not given"). Parsing
// only replaces values.
class PrintTicketDictionary {
  public:
    PrintTicketDictionary();

    bool hasKey(std::string_view key) const;
    // The recorded value, or "" for a key that is not in the table.
    const std::string& value(std::string_view key) const;
    // Replaces the value of an existing key; unknown keys are ignored.
    void setValue(std::string_view key, std::string_view value);

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Job spooling number of a "ZRCollate" choice name; 0 for unknown or empty.
int jobSpoolingNumber(std::string_view choice);

} // namespace orv
