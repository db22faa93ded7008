#pragma once

#include "View.hpp"

#include <new>
#include <string_view>

namespace orv {

class LayoutOwner;

// A control that is not there: each access hands out a freshly made default
// control, so reads give defaults and writes vanish. That is exactly "before
// the layout is loaded, operations on controls have no effect".
template <class C> C& inertInstance() {
    static C* instance = new C();
    instance->~C();
    new (instance) C();
    return *instance;
}

class OutletBase {
  public:
    virtual ~OutletBase() = default;
    // False when the view is not of the outlet's class.
    virtual bool bind(View& view) = 0;
    virtual View* boundView() const = 0;
};

// An owner's field that the layout connects to one of its controls.
// Declared as a member with its name:  Outlet<CheckBox> CmCheckBox{*this, "CmCheckBox"};
template <class C> class Outlet final : public OutletBase {
  public:
    Outlet(LayoutOwner& owner, std::string_view name);
    Outlet(const Outlet&) = delete;
    Outlet& operator=(const Outlet&) = delete;

    bool bind(View& view) override {
        auto* control = dynamic_cast<C*>(&view);
        if (!control) return false;
        control_ = control;
        return true;
    }
    View* boundView() const override { return control_; }

    C* operator->() const { return control_ ? control_ : &inertInstance<C>(); }
    C& operator*() const { return *operator->(); }
    // The bound control or none.
    C* get() const { return control_; }
    explicit operator bool() const { return control_ != nullptr; }

  private:
    C* control_ = nullptr;
};

} // namespace orv
