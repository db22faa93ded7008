#include "PanelDeliverable.hpp"

#include <dlfcn.h>

namespace orv {

namespace fs = std::filesystem;

namespace {

// The deliverable's library: a path only to a regular file named *.so, a bare
// name (never a path fragment) looked for in the folders in order. Empty,
// with the reason in `error`, when there is none.
fs::path findLibrary(std::string_view nameOrPath, const std::vector<fs::path>& searchDirs,
                     std::string& error) {
    std::error_code ec;
    if (nameOrPath.find('/') != std::string_view::npos) {
        fs::path library(nameOrPath);
        if (!fs::exists(fs::symlink_status(library, ec))) {
            error = library.string() + ": no such file";
            return {};
        }
        if (library.extension() != ".so" || !fs::is_regular_file(library, ec)) {
            error = library.string() + ": refused: a deliverable is a regular file named NAME.so";
            return {};
        }
        return library;
    }
    if (nameOrPath.empty() || nameOrPath == "." || nameOrPath == "..") {
        error = "\"" + std::string(nameOrPath) + "\" is not a deliverable name";
        return {};
    }
    for (const fs::path& dir : searchDirs) {
        fs::path candidate = dir / (std::string(nameOrPath) + ".so");
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    error = "no deliverable \"" + std::string(nameOrPath) + "\" (" + std::string(nameOrPath) +
            ".so) in " + listOfFolders(searchDirs);
    return {};
}

} // namespace

std::unique_ptr<PanelDeliverable> PanelDeliverable::load(std::string_view nameOrPath,
                                                         const std::vector<fs::path>& searchDirs,
                                                         std::string& error) {
    fs::path library = findLibrary(nameOrPath, searchDirs, error);
    if (library.empty()) return nullptr;
    std::string name = library.stem().string();
    fs::path bundleDir = library.parent_path() / (name + ".bundle");

    auto deliverable = std::unique_ptr<PanelDeliverable>(new PanelDeliverable());
    // Kept mapped after dlclose: objects made by the deliverable (its inert
    // controls, its statics) may outlive the plug-in until the process ends.
    deliverable->handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!deliverable->handle_) {
        const char* message = dlerror();
        error = message ? message : library.string() + ": cannot be loaded";
        return nullptr;
    }
    auto entry = reinterpret_cast<PDEPluginEntryPoint>(
        dlsym(deliverable->handle_, kPDEPluginEntryPointName));
    if (!entry) {
        error = library.string() + ": no entry point " + kPDEPluginEntryPointName;
        return nullptr;
    }
    deliverable->bundle_ = std::make_unique<Bundle>(name, bundleDir);
    if (deliverable->bundle_->loadError()) {
        error = *deliverable->bundle_->loadError();
        return nullptr;
    }
    deliverable->plugin_.reset(entry(kPDEPluginInterfaceVersion, *deliverable->bundle_));
    if (!deliverable->plugin_) {
        error = library.string() + ": the plug-in could not be made";
        return nullptr;
    }
    return deliverable;
}

PanelDeliverable::~PanelDeliverable() {
    plugin_.reset(); // its panels first, while the bundle they borrow is still here
    bundle_.reset();
    if (handle_) dlclose(handle_);
}

std::string listOfFolders(const std::vector<fs::path>& dirs) {
    if (dirs.empty()) return "no folder";
    std::string list;
    for (const auto& dir : dirs)
        list += (list.empty() ? "" : ", ") + dir.string();
    return list;
}

std::vector<fs::path> defaultDeliverableDirs(const fs::path& executable) {
    std::vector<fs::path> dirs;
    // "/x/bin/pdehost" gives "/x/lib"; an empty path leaves just the installed folder.
    if (!executable.empty()) dirs.push_back(executable.parent_path().parent_path() / "lib");
    dirs.push_back(ORV_PDE_INSTALL_DIR);
    return dirs;
}

} // namespace orv
