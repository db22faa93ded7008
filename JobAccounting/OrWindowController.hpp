#pragma once

#include "AccountTableDataSource.hpp"
#include "LayoutOwner.hpp"
#include "Window.hpp"

#include <memory>

namespace orv {

class Bundle;
class JobAccountingPDE;

// The base of the account windows' controllers: it holds the account list
// shown, owns its window (loaded from a layout with the controller as owner)
// and redraws it at the window's next update after something changed.
class OrWindowController : public LayoutOwner {
  public:
    // The tag of a Cancel button: the result that means nothing changed.
    static constexpr int kCancelTag = 200;

    explicit OrWindowController(JobAccountingPDE& mainPDE);
    ~OrWindowController() override;

    // Loads the window layout of that name and watches the window's updates.
    void loadWindow(const Bundle& bundle, std::string_view layoutName);
    Window* window() const { return window_.get(); }

    // The model shown; the next update redraws.
    virtual void setTableDataSource(std::shared_ptr<AccountTableDataSource> model);
    const std::shared_ptr<AccountTableDataSource>& accounts() const { return accounts_; }
    virtual void updateUI() {}
    // Closes the window and ends the modal run with the button's tag.
    void cancelAction(Control& sender);
    // As the window's delegate: redraws when something changed.
    void windowDidUpdate();

  protected:
    void closeWithCode(int code);

    bool needToRefreshUI = false;
    bool initialized = false;
    std::shared_ptr<AccountTableDataSource> accounts_;
    JobAccountingPDE& mainPDE;
    Outlet<Window> window_{*this, "window"};
};

} // namespace orv
