/*
 * Keeps a tree in which a parent owns its children and a child points back at its parent.
 * Questions about visibility and the window walk upwards; searches and dumps walk downwards
 * through forEachInLayoutOrder, so both see the views in the same order.
 */
#include "View.hpp"

#include <algorithm>
#include <sstream>

namespace orv {

View::~View() = default;

void View::describeState(std::ostream& out) const {
    out << "size=" << size_.width << "x" << size_.height;
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->hidden_) return true;
    return false;
}

// The view must not be null. The returned reference stays valid when more children are added,
// since the vector moves only the owning pointers.
View& View::addSubview(std::unique_ptr<View> view) {
    view->superview_ = this;
    subviews_.push_back(std::move(view));
    return *subviews_.back();
}

// Looks at direct children only and returns null for any other view. The caller becomes the owner,
// so dropping the result destroys the view.
std::unique_ptr<View> View::removeSubview(View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the view.
    std::unique_ptr<View> removed = std::move(*it);
    subviews_.erase(it);
    removed->superview_ = nullptr;
    return removed;
}

// Only the root's host window counts; one set on a view that has a parent is ignored. A Window at
// the root answers with itself.
Window* View::window() const {
    return superview_ ? superview_->window() : hostWindow_;
}

void View::forEachInLayoutOrder(const std::function<void(View&, int)>& visit, int depth) {
    visit(*this, depth);
    // Index loop: a visitor may not add or remove views, but stays safe if it reads.
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        subviews_[i]->forEachInLayoutOrder(visit, depth + 1);
}

// The walk goes on after a title matches, because an identifier found later still wins: for
// "Paper", a child with that identifier beats a root with that title.
View* View::findView(std::string_view name) {
    View* byIdentifier = nullptr;
    View* byTitle = nullptr;
    forEachInLayoutOrder([&](View& v, int) {
        if (!byIdentifier && v.identifier() == name) byIdentifier = &v;
        if (!byTitle && v.title() == name) byTitle = &v;
    });
    return byIdentifier ? byIdentifier : byTitle;
}

void Box::describeState(std::ostream& out) const {
    View::describeState(out);
    if (!border_) out << " borderless";
}

void writeQuoted(std::ostream& out, std::string_view text) {
    out << '"';
    for (char c : text) {
        switch (c) {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\t':
            out << "\\t";
            break;
        // Other bytes, UTF-8 sequences and carriage returns among them, pass through unchanged.
        default:
            out << c;
        }
    }
    out << '"';
}

void dumpViewTree(View& root, std::ostream& out) {
    root.forEachInLayoutOrder([&](View& v, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << v.kind();
        if (!v.identifier().empty()) out << ' ' << v.identifier();
        if (!v.title().empty()) {
            out << ' ';
            writeQuoted(out, v.title());
        }
        // Collected apart first, so that a view with no state gets no stray space.
        std::ostringstream state;
        v.describeState(state);
        if (!state.str().empty()) out << ' ' << state.str();
        // Tells the view's own flag only; a visible child of a hidden box is not marked.
        if (v.isHidden()) out << " hidden";
        out << '\n';
    });
}

} // namespace orv
