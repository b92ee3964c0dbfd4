/*
 * Keeps the last keys pressed, as many as the longest path has, and after each key compares every
 * path with the end of that run.
 */
#include "toolkit/TypedKeyPath.h"

#include <algorithm>

void TypedKeyPath::AddPath(std::vector<Key> path) {
    // An empty path would match after every key.
    if (path.empty()) return;
    longest_ = std::max(longest_, path.size());
    paths_.push_back(std::move(path));
}

bool TypedKeyPath::Press(Key key) {
    if (paths_.empty()) return false;
    pressed_.push_back(key);
    if (pressed_.size() > longest_) pressed_.erase(pressed_.begin());
    if (std::none_of(paths_.begin(), paths_.end(), [this](const auto& path) { return Ends(path); }))
        return false;
    pressed_.clear();
    return true;
}

bool TypedKeyPath::Ends(const std::vector<Key>& path) const {
    if (path.size() > pressed_.size()) return false;
    const std::size_t from = pressed_.size() - path.size();
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Key& typed = pressed_[from + i];
        // With Alt loose, Alt+F then Alt+X matches the path Alt+F, X; a plain F then X does not.
        const unsigned allowed = i == 0 ? 0 : loose_;
        if (typed.code != path[i].code || (typed.modifiers & ~allowed) != (path[i].modifiers & ~allowed))
            return false;
    }
    return true;
}
