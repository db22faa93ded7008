#pragma once

#include <map>
#include <string>
#include <string_view>

namespace orv {

// The recorded job options: a fixed set of keys, each mapped to its first
// non-empty value (empty means "not given"). Parsing only replaces values.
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

// The recorded options and the job spooling choice table of this run.
extern PrintTicketDictionary* printTicketVariables;
extern std::map<std::string, int, std::less<>>* optionNames;

void BuildAllDictionaries();
void DestroyAllDictionaries();

// Job spooling number of a "ZRCollate" choice name; 0 for unknown or empty.
int jobSpoolingNumber(std::string_view choice);

// Option keys, as the print system and the panels spell them.
namespace key {
inline constexpr const char* watermarkState = "OxWatermarkState";
inline constexpr const char* watermarkCustomText = "OxWatermarkCustomText";
inline constexpr const char* coverModeValue = "OxCoverModeValue";
inline constexpr const char* coverModeButtonState = "OxCovermodeRadioButtonState";
inline constexpr const char* transparencyInterleaving = "OxTransparencyinterleavingValue";
inline constexpr const char* pageInsertState = "OxPageinsertState";
inline constexpr const char* pageInsertValue = "OxPageinsertValue";
inline constexpr const char* pageInsertNums = "OxPageinsertNums";
inline constexpr const char* managementCode = "ManagementCodeValue";
inline constexpr const char* jobNameLength = "JobNameLengthValue";
inline constexpr const char* jobName = "JobNameValue";
inline constexpr const char* accessCode = "AccessCodeValue";
inline constexpr const char* boxNumber = "BoxNumberValue";
inline constexpr const char* boxNumberLength = "BoxNumberLength";
inline constexpr const char* boxPassword = "BoxPasswordValue";
inline constexpr const char* boxPasswordLength = "BoxPasswordLength";
inline constexpr const char* zrCollate = "ZRCollate";
inline constexpr const char* jobOwner = "com.apple.print.JobInfo.PMJobOwner";
inline constexpr const char* duplexing = "com.apple.print.PrintSettings.PMDuplexing..n.";
inline constexpr const char* numberUp = "number-up";
inline constexpr const char* layoutRows = "com.apple.print.PrintSettings.PMLayoutRows..n.";
inline constexpr const char* layoutColumns = "com.apple.print.PrintSettings.PMLayoutColumns..n.";
inline constexpr const char* inputSlot = "InputSlot";
inline constexpr const char* unspecified = "OxUnspecified";
inline constexpr const char* orientation =
    "com.apple.print.subTicket.page_format_ticket..d.com.apple.print.PageFormat.PMOrientation..n.";
inline constexpr const char* pageBorder = "page-border";
// CUPS's own duplex options, read when the platform's duplex key is absent.
inline constexpr const char* sides = "sides";
inline constexpr const char* duplex = "Duplex";
} // namespace key

} // namespace orv
