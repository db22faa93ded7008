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

  private:
    void endLine();

    static constexpr std::size_t kHeadLength = 128;
    std::string head_;      // the current line's first bytes
    bool skipping_ = false; // the current line is longer than the head
    bool done_ = false;
    std::map<std::string, std::string, std::less<>> choices_; // first choice per option
};

} // namespace orv
