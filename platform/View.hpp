#pragma once

#include "Geometry.hpp"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class Window;

// A node of a panel's view tree. Views own their subviews; a host walks the
// tree in layout order to render or drive a panel without knowing its class.
class View {
  public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    // Short word naming the kind of control, used by dumps ("view", "checkbox", ...).
    virtual std::string_view kind() const { return "view"; }
    // One line of state after the kind and name, without a newline.
    virtual void describeState(std::ostream& out) const;

    // The outlet name the layout gave this view (empty when it has none).
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Hidden itself or inside a hidden view.
    bool isHiddenOrHasHiddenAncestor() const;
    Size frameSize() const { return size_; }
    void setFrameSize(Size size) { size_ = size; }
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool flag) { needsDisplay_ = flag; }

    View& addSubview(std::unique_ptr<View> view);
    std::unique_ptr<View> removeSubview(View& view);
    const std::vector<std::unique_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    // The window the view is in, or none.
    virtual Window* window() const;
    // Shows a root view in a window that does not own it (a host placing a
    // panel's view in its dialog); none takes it out again.
    void setHostWindow(Window* window) { hostWindow_ = window; }
    // Called when the view stops being its window's first responder.
    virtual void resignFirstResponder() {}

    // Depth first, this view first: the order the layout declares.
    void forEachInLayoutOrder(const std::function<void(View&, int depth)>& visit, int depth = 0);
    // First view in layout order with that identifier, or else that title.
    View* findView(std::string_view name);

  private:
    std::string identifier_;
    std::string title_;
    Size size_;
    bool hidden_ = false;
    bool needsDisplay_ = false;
    View* superview_ = nullptr;
    Window* hostWindow_ = nullptr;
    std::vector<std::unique_ptr<View>> subviews_;
};

// A box: a view that groups others, with or without a border.
class Box : public View {
  public:
    std::string_view kind() const override { return "box"; }
    void describeState(std::ostream& out) const override;
    bool hasBorder() const { return border_; }
    void setBorder(bool border) { border_ = border; }

  private:
    bool border_ = true;
};

// Writes a string in double quotes with backslash escapes, as dumps show texts.
void writeQuoted(std::ostream& out, std::string_view text);

// Writes one line per view of the tree, indented by depth, in layout order.
void dumpViewTree(View& root, std::ostream& out);

} // namespace orv
