#pragma once

#include "Control.hpp"
#include "Layout.hpp"
#include "Outlet.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class Bundle;
class TextField;

// An object that layouts are loaded with: it declares its outlets and actions
// by name and keeps the top-level objects (views, windows) of what it loaded.
class LayoutOwner {
  public:
    using ActionHandler = std::function<void(Control& sender)>;

    LayoutOwner() = default;
    LayoutOwner(const LayoutOwner&) = delete;
    LayoutOwner& operator=(const LayoutOwner&) = delete;
    virtual ~LayoutOwner();

    // Called once per loaded layout, after every outlet and action is bound.
    virtual void awakeFromNib() {}

    // Builds `layout`, binds it to this owner (and to `others` for nodes that
    // name one), keeps its root, then calls awakeFromNib on the owners
    // involved (others first). Answers the root. Throws LayoutError.
    View& loadLayout(const LayoutNode& layout,
                     const std::map<std::string, LayoutOwner*>& others = {});
    // The same with the layout the bundle holds under that name; none when it holds none.
    View* loadNibNamed(const Bundle& bundle, std::string_view name,
                       const std::map<std::string, LayoutOwner*>& others = {});

    // Outlets in the order they were declared, with their controls (none when unbound).
    std::vector<std::pair<std::string, View*>> outlets() const;
    View* outletView(std::string_view name) const;
    const std::vector<std::unique_ptr<View>>& topLevelObjects() const { return topLevel_; }
    // Runs the named action as the layout would; false when there is none.
    bool performAction(std::string_view name, Control& sender);

  protected:
    void registerAction(std::string name, ActionHandler handler);
    template <class T> void registerAction(std::string name, void (T::*method)(Control&)) {
        T* self = static_cast<T*>(this);
        registerAction(std::move(name),
                       [self, method](Control& sender) { (self->*method)(sender); });
    }

  private:
    template <class C> friend class Outlet;
    struct FollowLink {
        TextField* field;
        std::string stepper;
    };
    void registerOutlet(std::string_view name, OutletBase& outlet);
    std::unique_ptr<View> build(const LayoutNode& node,
                                const std::map<std::string, LayoutOwner*>& others,
                                std::vector<LayoutOwner*>& involved,
                                std::vector<FollowLink>& follows);

    std::vector<std::pair<std::string, OutletBase*>> outlets_;
    std::map<std::string, ActionHandler, std::less<>> actions_;
    std::vector<std::unique_ptr<View>> topLevel_;
};

template <class C> Outlet<C>::Outlet(LayoutOwner& owner, std::string_view name) {
    owner.registerOutlet(name, *this);
}

} // namespace orv
