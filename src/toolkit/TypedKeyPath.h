#pragma once
// Recognises a command typed as a path of keys: a menu's mnemonic with Alt and then its item's
// (Alt+F, X for File, Exit), or a single shortcut. Fed every key pressed (keys that only change
// the modifiers are left out by the caller), it tells when the keys pressed last make one of its
// paths. The first key of a path must come with its modifiers exactly; a later one, as an open menu
// takes its items' mnemonics, with or without Alt or Shift. Key codes and modifiers are the
// caller's, compared as given.
#include <cstddef>
#include <vector>

class TypedKeyPath {
public:
    struct Key {
        int code = 0;
        unsigned modifiers = 0;
    };
    // The modifiers a later key of a path may come with: `loose` (Alt and Shift, say).
    explicit TypedKeyPath(unsigned loose = 0) : loose_(loose) {}

    void AddPath(std::vector<Key> path);
    bool Empty() const { return paths_.empty(); }
    // One key pressed: whether it ends one of the paths. The keys of a path found are forgotten.
    bool Press(Key key);
    void Forget() { pressed_.clear(); }

private:
    bool Ends(const std::vector<Key>& path) const;

    std::vector<std::vector<Key>> paths_;
    std::vector<Key> pressed_;  // the last ones, as many as the longest path has
    std::size_t longest_ = 0;
    unsigned loose_;
};
