/*
 * Keeps a stack of modal runs, so a window can open another while it is itself running.
 * runModalForWindow pushes an entry, lets the runner deliver input until stopModalWithCode fills
 * in the top entry's code, then pops it.
 */
#include "Application.hpp"

#include "Window.hpp"

#include <optional>
#include <vector>

namespace orv {

namespace {

struct ModalRun {
    Window* window;
    std::optional<int> code;
};

ModalRunner* gModalRunner = nullptr;
std::vector<ModalRun> gModalRuns;

} // namespace

void setModalRunner(ModalRunner* runner) {
    gModalRunner = runner;
}

int runModalForWindow(Window& window) {
    gModalRuns.push_back(ModalRun{&window, std::nullopt});
    std::size_t depth = gModalRuns.size();
    window.orderFront();
    window.update();
    // The index is captured, not a reference: a nested run may grow the vector and move its
    // entries.
    if (gModalRunner)
        gModalRunner->run(window, [depth] { return gModalRuns[depth - 1].code.has_value(); });
    int code = gModalRuns[depth - 1].code.value_or(kModalResponseAbort);
    gModalRuns.pop_back();
    window.orderOut();
    return code;
}

void stopModalWithCode(int code) {
    if (!gModalRuns.empty()) gModalRuns.back().code = code;
}

Window* modalWindow() {
    return gModalRuns.empty() ? nullptr : gModalRuns.back().window;
}

} // namespace orv
