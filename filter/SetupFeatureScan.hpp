#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Notes the PPD choices that the job's setup selects ("%%BeginFeature: *Option
// Choice" lines, as pstops writes them for the queue's defaults and the job's
// choices) while the job is copied into the spool file. Looks only at line
// starts, keeps at most one short line head, and stops at "%%EndSetup" or the
// first page, so the copy keeps its speed and memory whatever the job holds.
class SetupFeatureScan {
  public:
    // The job's next bytes, in order, cut anywhere.
    void feed(std::string_view bytes);
    // The choice the setup selects for `option`; none when it selects none.
    std::optional<std::string> choiceOf(std::string_view option) const;
    // The value of a custom choice the setup selects for `option` (a queue
    // default such as "*DefaultOrvAccountID: Custom.4242", which pstops writes
    // as "*CustomOrvAccountID True" with the value on the next line); none
    // when it selects no custom value.
    std::optional<std::string> customValueOf(std::string_view option) const;

  private:
    void endLine();

    // Long enough for the longest custom value of the shipped PPD, escaped.
    static constexpr std::size_t kHeadLength = 512;
    std::string head_;      // the current line's first bytes
    bool skipping_ = false; // the current line is longer than the head
    bool done_ = false;
    std::map<std::string, std::string, std::less<>> choices_; // first choice per option
    std::map<std::string, std::string, std::less<>> customValues_;
    std::string pendingCustom_; // the option whose custom value is the next line
};

} // namespace orv
