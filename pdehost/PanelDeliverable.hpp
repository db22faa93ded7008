#pragma once

#include "Bundle.hpp"
#include "PDEPlugin.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// A panel deliverable loaded by the host: its shared library
// (<dir>/<name>.so), its bundle (<dir>/<name>.bundle/) and the plug-in made
// through the library's one entry point.
class PanelDeliverable {
  public:
    // `nameOrPath` is a deliverable name looked up in `searchDirs` in order,
    // or a path to the library (it contains a '/'). Answers none and sets
    // `error` when it cannot be loaded.
    static std::unique_ptr<PanelDeliverable>
    load(std::string_view nameOrPath, const std::vector<std::filesystem::path>& searchDirs,
         std::string& error);
    ~PanelDeliverable();

    const std::string& name() const { return bundle_->name(); }
    Bundle& bundle() { return *bundle_; }
    PDEPlugin& plugin() { return *plugin_; }

  private:
    PanelDeliverable() = default;
    void* handle_ = nullptr;
    std::unique_ptr<Bundle> bundle_;
    std::unique_ptr<PDEPlugin> plugin_;
};

// The panels of the print dialog, loaded when none is named.
inline constexpr std::string_view kDefaultDeliverables[] = {"OXPublishing", "OXWatermark",
                                                            "OrvantaJobSettings", "OXAccountID"};

// "a, b, c" for an error message.
std::string listOfFolders(const std::vector<std::filesystem::path>& dirs);

// Where pdehost looks for deliverables: the build tree's lib folder beside its
// own bin folder, then the installed folder.
std::vector<std::filesystem::path> defaultDeliverableDirs(const std::filesystem::path& executable);

} // namespace orv
