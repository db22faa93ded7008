/*
 * Turns a tree of layout nodes into live views and wires them to the objects that own them.
 * loadLayout drives the work: build walks the tree recursively, making each view, copying the
 * node's state onto it, binding its outlet and attaching its action. Stepper links are only
 * collected on the way and are resolved once the whole tree exists. Outlets and actions must be
 * registered before a load, because an undeclared name throws. Once everything is bound, the root
 * is stored and the owners are woken.
 */
#include "LayoutOwner.hpp"

#include "Bundle.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "Stepper.hpp"
#include "TabView.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <algorithm>

namespace orv {

namespace {

// Supplies the stock class for a node without a make function. The node itself is read only for
// the radio matrix, whose grid size is fixed at construction.
std::unique_ptr<View> makeOfKind(LayoutKind kind, const LayoutNode& node) {
    switch (kind) {
    case LayoutKind::View:
        return std::make_unique<View>();
    case LayoutKind::Box:
        return std::make_unique<Box>();
    case LayoutKind::Window:
        return std::make_unique<Window>();
    case LayoutKind::Button:
        return std::make_unique<Button>();
    case LayoutKind::CheckBox:
        return std::make_unique<CheckBox>();
    case LayoutKind::RadioButton:
        return std::make_unique<RadioButton>();
    case LayoutKind::RadioMatrix:
        return std::make_unique<RadioMatrix>(node.rows, node.columns);
    case LayoutKind::PopUp:
        return std::make_unique<PopUpButton>();
    case LayoutKind::TextField:
        return std::make_unique<TextField>();
    // There is no separate class for this kind, so isOfKind accepts a TextField for both text
    // kinds.
    case LayoutKind::SecureField: {
        auto field = std::make_unique<TextField>();
        field->setSecure(true);
        return field;
    }
    case LayoutKind::Stepper:
        return std::make_unique<Stepper>();
    case LayoutKind::TabView:
        return std::make_unique<TabView>();
    case LayoutKind::Tab:
        return std::make_unique<TabViewItem>();
    case LayoutKind::Table:
        return std::make_unique<TableView>();
    }
    // Catches a kind that no case matches. isOfKind answers false for the same kind, so build
    // still rejects the node.
    return std::make_unique<View>();
}

// True when `view` is of the class the kind stands for (or derives from it).
bool isOfKind(View& view, LayoutKind kind) {
    switch (kind) {
    case LayoutKind::View:
        return true;
    case LayoutKind::Box:
        return dynamic_cast<Box*>(&view);
    case LayoutKind::Window:
        return dynamic_cast<Window*>(&view);
    case LayoutKind::Button:
        return dynamic_cast<Button*>(&view);
    case LayoutKind::CheckBox:
        return dynamic_cast<CheckBox*>(&view);
    case LayoutKind::RadioButton:
        return dynamic_cast<RadioButton*>(&view);
    case LayoutKind::RadioMatrix:
        return dynamic_cast<RadioMatrix*>(&view);
    case LayoutKind::PopUp:
        return dynamic_cast<PopUpButton*>(&view);
    case LayoutKind::TextField:
    case LayoutKind::SecureField:
        return dynamic_cast<TextField*>(&view);
    case LayoutKind::Stepper:
        return dynamic_cast<Stepper*>(&view);
    case LayoutKind::TabView:
        return dynamic_cast<TabView*>(&view);
    case LayoutKind::Tab:
        return dynamic_cast<TabViewItem*>(&view);
    case LayoutKind::Table:
        return dynamic_cast<TableView*>(&view);
    }
    return false;
}

// Goes by the class of the view, not the kind of the node, so a custom subclass gets the same
// state as the stock class. The node's action is attached later, in build.
void applyNodeState(View& view, const LayoutNode& node) {
    view.setTitle(node.title);
    view.setIdentifier(node.outlet);
    view.setFrameSize(node.size);
    view.setHidden(node.hidden);
    if (auto* control = dynamic_cast<Control*>(&view)) {
        control->setEnabled(node.enabled);
        control->setTag(node.tag);
    }
    if (auto* box = dynamic_cast<CheckBox*>(&view)) box->setState(node.state);
    if (auto* stepper = dynamic_cast<Stepper*>(&view)) {
        // The node's own limits must be in place before the value is set.
        if (node.range) stepper->setRange(*node.range);
        stepper->setIntValue(node.state);
    }
    if (auto* popUp = dynamic_cast<PopUpButton*>(&view))
        for (const auto& item : node.items)
            popUp->addItemWithTitle(item);
    if (auto* matrix = dynamic_cast<RadioMatrix*>(&view)) {
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            // Items fill the grid row by row: with 3 columns, item 5 lands in row 5 / 3 = 1,
            // column 5 % 3 = 2. The minimum of 1 prevents a division by zero, and items without a
            // cell are skipped.
            int columns = std::max(1, node.columns);
            if (auto* cell =
                    matrix->cellAt(static_cast<int>(i) / columns, static_cast<int>(i) % columns))
                cell->title = node.items[i];
        }
    }
    if (auto* table = dynamic_cast<TableView*>(&view)) table->tableColumns() = node.tableColumns;
    if (auto* field = dynamic_cast<TextField*>(&view)) {
        field->setStringValue(node.items.empty() ? "" : node.items.front());
        field->setConcealedInDumps(node.concealedInDumps);
    }
}

} // namespace

LayoutOwner::~LayoutOwner() = default;

// Called from the Outlet constructor, so the order here is the order of construction. Only the
// address is kept, so the outlet has to live as long as its owner.
void LayoutOwner::registerOutlet(std::string_view name, OutletBase& outlet) {
    outlets_.emplace_back(std::string(name), &outlet);
}

// A second registration under a name replaces the first, also for views already loaded, since they
// look the handler up by name.
void LayoutOwner::registerAction(std::string name, ActionHandler handler) {
    actions_.insert_or_assign(std::move(name), std::move(handler));
}

std::vector<std::pair<std::string, View*>> LayoutOwner::outlets() const {
    std::vector<std::pair<std::string, View*>> out;
    for (const auto& [name, outlet] : outlets_)
        out.emplace_back(name, outlet->boundView());
    return out;
}

// Null means either an unknown name or a declared outlet that is still unbound.
View* LayoutOwner::outletView(std::string_view name) const {
    for (const auto& [outletName, outlet] : outlets_)
        if (outletName == name) return outlet->boundView();
    return nullptr;
}

bool LayoutOwner::performAction(std::string_view name, Control& sender) {
    auto it = actions_.find(name);
    if (it == actions_.end()) return false;
    // The copy keeps the handler alive if it registers a new action under its own name while
    // running.
    auto handler = it->second;
    handler(sender);
    return true;
}

// A node's owner applies to that node alone: a child that names none goes back to this object,
// even below a node of another owner.
std::unique_ptr<View> LayoutOwner::build(const LayoutNode& node,
                                         const std::map<std::string, LayoutOwner*>& others,
                                         std::vector<LayoutOwner*>& involved,
                                         std::vector<FollowLink>& follows) {
    LayoutOwner* owner = this;
    if (!node.owner.empty()) {
        auto it = others.find(node.owner);
        if (it == others.end() || !it->second)
            throw LayoutError("layout names the owner \"" + node.owner + "\", which was not given");
        owner = it->second;
    }
    // Each owner is listed once, however many nodes name it, so it is woken once per load.
    if (std::find(involved.begin(), involved.end(), owner) == involved.end())
        involved.push_back(owner);

    std::unique_ptr<View> view = node.make ? node.make() : makeOfKind(node.kind, node);
    if (!view || !isOfKind(*view, node.kind))
        throw LayoutError("the custom class of \"" + node.outlet + "\" is not of its kind");
    applyNodeState(*view, node);
    if (!node.follows.empty()) {
        auto* field = dynamic_cast<TextField*>(view.get());
        if (!field)
            throw LayoutError("\"" + node.outlet + "\" follows a stepper but is no text field");
        // The stepper is kept by name because it may come later in the tree. The field pointer
        // stays valid, since moving the unique_ptr does not move the view.
        follows.push_back(FollowLink{field, node.follows});
    }

    if (!node.outlet.empty()) {
        auto it = std::find_if(owner->outlets_.begin(), owner->outlets_.end(),
                               [&](const auto& o) { return o.first == node.outlet; });
        if (it == owner->outlets_.end())
            throw LayoutError("the owner has no outlet \"" + node.outlet + "\"");
        if (!it->second->bind(*view))
            throw LayoutError("outlet \"" + node.outlet + "\" cannot hold a " +
                              std::string(view->kind()));
    }
    if (!node.action.empty()) {
        auto* control = dynamic_cast<Control*>(view.get());
        if (!control) throw LayoutError("\"" + node.outlet + "\" has an action but is no control");
        // An unknown action has to fail here, because the lambda below drops the false that
        // performAction would answer at click time. The lambda holds a bare pointer, so the owner
        // must outlive the view.
        auto it = owner->actions_.find(node.action);
        if (it == owner->actions_.end())
            throw LayoutError("the owner has no action \"" + node.action + "\"");
        // Look the handler up at each call, as the platform sends by name.
        control->setAction(
            [owner, name = node.action](Control& sender) { owner->performAction(name, sender); });
    }
    for (const auto& child : node.children) {
        auto built = build(child, others, involved, follows);
        if (auto* tabs = dynamic_cast<TabView*>(view.get())) {
            auto* item = dynamic_cast<TabViewItem*>(built.get());
            if (!item) throw LayoutError("a tab view holds only tabs");
            // Released only after the cast has succeeded, so that on a throw the view is still
            // owned by built.
            built.release();
            tabs->addTabViewItem(std::unique_ptr<TabViewItem>(item));
        } else {
            view->addSubview(std::move(built));
        }
    }
    return view;
}

View& LayoutOwner::loadLayout(const LayoutNode& layout,
                              const std::map<std::string, LayoutOwner*>& others) {
    std::vector<LayoutOwner*> involved;
    std::vector<FollowLink> follows;
    auto root = build(layout, others, involved, follows);
    for (const FollowLink& link : follows) {
        // The cast gives null both for a name that is not found and for a view of another class,
        // so one error covers both.
        auto* stepper = dynamic_cast<Stepper*>(root->findView(link.stepper));
        if (!stepper)
            throw LayoutError("\"" + link.field->identifier() + "\" follows \"" + link.stepper +
                              "\", which is no stepper of the layout");
        link.field->followStepper(stepper);
    }
    // Stored before anyone is woken, so awakeFromNib already finds the root among the top-level
    // objects. The returned reference survives later loads, as a growing vector moves the pointers
    // and not the views.
    topLevel_.push_back(std::move(root));
    View& loaded = *topLevel_.back();
    // Others first: the file's owner may rely on its controllers being awake.
    for (LayoutOwner* owner : involved)
        if (owner != this) owner->awakeFromNib();
    // This owner is woken even when every node named another one.
    awakeFromNib();
    return loaded;
}

// Null means only that the bundle has no such layout; one that exists but cannot be built throws
// LayoutError.
View* LayoutOwner::loadNibNamed(const Bundle& bundle, std::string_view name,
                                const std::map<std::string, LayoutOwner*>& others) {
    const LayoutNode* layout = bundle.layoutNamed(name);
    return layout ? &loadLayout(*layout, others) : nullptr;
}

} // namespace orv
