// pdehost's script language on arbitrary text, run by the real host against
// the test panel and a fixture PPD, exactly as `pdehost --ppd ... TestPanel`
// with the input on standard input.
#include "Alert.hpp"
#include "PdehostCommand.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// A private preference folder, so that no run touches the user's own.
const std::string& preferenceFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/orv-fuzz-prefs-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/nonexistent");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    orv::runPdehost({"--ppd", FIXTURE_PPD, "--prefs", preferenceFolder(), "--plugin-dir",
                     TEST_PLUGIN_DIR, "TestPanel"},
                    script, out, err, {});
    orv::clearShownAlerts(); // the record is process-wide; one run's alerts are its own
    return 0;
}
