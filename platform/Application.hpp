#pragma once

#include <functional>

namespace orv {

class Window;

// Modal runs. A panel calls runModalForWindow and gets back the code that
// stopModalWithCode was given, as on the platform. What happens while the
// window is up belongs to the host: it installs a ModalRunner that delivers
// the user's input (pdehost reads further script lines; a test runs a
// scripted callback) until the window's own action stops the run.
class ModalRunner {
  public:
    virtual ~ModalRunner() = default;
    // Delivers input to `window` until `isStopped()` answers true, or gives up.
    virtual void run(Window& window, const std::function<bool()>& isStopped) = 0;
};

inline constexpr int kModalResponseAbort = -1001;

// Installs the host's runner; none restores the default, which gives up at once.
void setModalRunner(ModalRunner* runner);
// Shows the window, runs it modally, hides it, answers the stop code
// (kModalResponseAbort when the runner gave up).
int runModalForWindow(Window& window);
// Ends the innermost modal run with that code.
void stopModalWithCode(int code);
// The window of the innermost modal run, or none.
Window* modalWindow();

} // namespace orv
