#pragma once
// The records of a store by key, in key order: a map whose records lie each in a node of the map's
// own pool (NodePool), where they stay while stored, and whose order is kept apart from them in
// leaves of up to 128 keys, each key beside its record's node, with the last key of every leaf
// in one array that a search halves first. A record added above every stored one, as the records of
// a load come, is written into the last leaf, or a new one when that is full; no older node is
// touched. Elsewhere it goes into its place in its leaf, a full leaf split in two first. The leaves
// lie in a pool of their own, as the records do, so that a large map's leaves lie in huge pages
// rather than in heap pages each faulted in on its own. A leaf emptied by removals is dropped;
// leaves are not merged otherwise, as the pools' memory is not given back either before the map is
// emptied. An iterator stays valid until a record is added or removed;
// a record's address stays valid while it is stored. Not copied. GUI thread only.
//
// With Shared, the map lends its records to the rows of views (Share; see RecordNode) and never
// changes a lent record in place: its records are read through the map, and changed only through
// Writable and Assign, which give a lent record's key a new node (a copy, or the new value) in its
// place and retire the lent one, kept for its rows; a lent record removed, or the map emptied, is
// retired likewise. The pool outlives the map while a retired node is held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "store/BaseKey.h"
#include "store/NodePool.h"
#include "store/RecordNode.h"
#include "store/SharedRecord.h"

template <class T, bool Shared = false>
class RecordMap {
public:
    using key_type = BaseKey;
    using mapped_type = T;
    using value_type = std::pair<const BaseKey, T>;
    using size_type = std::size_t;

private:
    struct PlainNode {
        template <class... Args>
        explicit PlainNode(const BaseKey& key, Args&&... args)
            : value(std::piecewise_construct, std::forward_as_tuple(key),
                    std::forward_as_tuple(std::forward<Args>(args)...)) {}
        value_type value;
    };
    using Node = std::conditional_t<Shared, RecordNode<T>, PlainNode>;

    static constexpr std::uint32_t kLeafSize = 128;
    // A free node holds the pool's link to the next one.
    static constexpr std::size_t kNodeAlign = std::max(alignof(Node), alignof(void*));
    static_assert(kNodeAlign <= alignof(std::max_align_t));
    struct Leaf {
        std::uint32_t count = 0;
        BaseKey keys[kLeafSize];
        Node* nodes[kLeafSize];
    };
    // A leaf lies in the leaves' own pool, to which it goes back when dropped.
    struct LeafReturn {
        NodePool* pool;
        void operator()(Leaf* leaf) const {
            leaf->~Leaf();
            pool->Deallocate(leaf, sizeof(Leaf));
        }
    };
    using LeafPointer = std::unique_ptr<Leaf, LeafReturn>;

    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = RecordMap::value_type;
        using difference_type = std::ptrdiff_t;
        // A shared map's records are only read through its iterators.
        using pointer = std::conditional_t<Const || Shared, const value_type*, value_type*>;
        using reference = std::conditional_t<Const || Shared, const value_type&, value_type&>;

        Iterator() = default;
        template <bool C = Const, class = std::enable_if_t<C>>
        Iterator(const Iterator<false>& other) : map_(other.map_), leaf_(other.leaf_), slot_(other.slot_) {}

        reference operator*() const { return map_->leaves_[leaf_]->nodes[slot_]->value; }
        pointer operator->() const { return &map_->leaves_[leaf_]->nodes[slot_]->value; }
        Iterator& operator++() {
            if (++slot_ == map_->leaves_[leaf_]->count) {
                ++leaf_;
                slot_ = 0;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--() {
            if (slot_ == 0) slot_ = map_->leaves_[--leaf_]->count;
            --slot_;
            return *this;
        }
        Iterator operator--(int) {
            Iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.leaf_ == b.leaf_ && a.slot_ == b.slot_;
        }

    private:
        friend class RecordMap;
        template <bool>
        friend class Iterator;
        Iterator(const RecordMap* map, std::size_t leaf, std::uint32_t slot)
            : map_(map), leaf_(leaf), slot_(slot) {}

        const RecordMap* map_ = nullptr;
        std::size_t leaf_ = 0;
        std::uint32_t slot_ = 0;
    };

public:
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    RecordMap() = default;
    // A map whose pool is made with sizes of chunk other than its default ones.
    explicit RecordMap(const NodePool::Sizes& sizes) : pool_(std::make_shared<NodePool>(sizes)) {}
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;
    ~RecordMap() { clear(); }

    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, leaves_.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, leaves_.size(), 0}; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Whether key lies above every stored key (an empty map included).
    bool IsAboveAll(const BaseKey& key) const { return lastKeys_.empty() || lastKeys_.back() < key; }

    // The first record whose key is not below key, or end().
    iterator lower_bound(const BaseKey& key) { return LowerBound(key); }
    const_iterator lower_bound(const BaseKey& key) const { return LowerBound(key); }
    iterator find(const BaseKey& key) { return Find(key); }
    const_iterator find(const BaseKey& key) const { return Find(key); }

    // Adds the record T(args...) under key, which must not be stored, and returns it. The record goes
    // just before hint when that is its place (hint the lower bound of key), and is searched for
    // otherwise.
    template <class... Args>
    iterator emplace_hint(const_iterator hint, const BaseKey& key, Args&&... args) {
        if (!IsPlace(hint, key)) hint = LowerBound(key);
        Node* node = NewNode(key, std::forward<Args>(args)...);
        try {
            return Place(hint.leaf_, hint.slot_, key, node);
        } catch (...) {  // no memory for a new leaf: the map as it was
            FreeNode(node);
            throw;
        }
    }
    // The record under key, a default one added when none is stored.
    T& operator[](const BaseKey& key) requires(!Shared) {
        const iterator at = LowerBound(key);
        if (at != end() && at->first == key) return at->second;
        return emplace_hint(at, key)->second;
    }

    // The record at at, to be changed: a lent one is first copied into a new node that takes its
    // place. Iterators stay valid.
    T& Writable(const_iterator at) requires Shared {
        Node*& slot = leaves_[at.leaf_]->nodes[at.slot_];
        if (slot->shares != 0) Replace(slot, slot->Record());
        return slot->value.second;
    }
    // The record at at becomes T(args...): made in a new node in its place when it is lent,
    // assigned in place otherwise. Iterators stay valid.
    template <class... Args>
    T& Assign(const_iterator at, Args&&... args) requires Shared {
        Node*& slot = leaves_[at.leaf_]->nodes[at.slot_];
        if (slot->shares != 0) {
            Replace(slot, std::forward<Args>(args)...);
        } else {
            slot->value.second = T(std::forward<Args>(args)...);
        }
        return slot->value.second;
    }
    // The record at at (not end()), lent to a view's row, which takes a share of its node.
    SharedRecord<T> Share(const_iterator at) const requires Shared {
        return {leaves_[at.leaf_]->nodes[at.slot_], &pool_};
    }

    // Removes the record at at; the record after it, or end().
    iterator erase(const_iterator at) {
        Leaf& leaf = *leaves_[at.leaf_];
        Drop(leaf.nodes[at.slot_]);
        --size_;
        const std::uint32_t after = leaf.count - at.slot_ - 1;
        std::copy_n(leaf.keys + at.slot_ + 1, after, leaf.keys + at.slot_);
        std::copy_n(leaf.nodes + at.slot_ + 1, after, leaf.nodes + at.slot_);
        if (--leaf.count == 0) {
            leaves_.erase(leaves_.begin() + static_cast<std::ptrdiff_t>(at.leaf_));
            lastKeys_.erase(lastKeys_.begin() + static_cast<std::ptrdiff_t>(at.leaf_));
            return {this, at.leaf_, 0};
        }
        lastKeys_[at.leaf_] = leaf.keys[leaf.count - 1];
        if (at.slot_ == leaf.count) return {this, at.leaf_ + 1, 0};
        return {this, at.leaf_, at.slot_};
    }
    // Removes every record.
    void clear() {
        for (const LeafPointer& leaf : leaves_) {
            for (std::uint32_t slot = 0; slot < leaf->count; ++slot) Drop(leaf->nodes[slot]);
        }
        leaves_.clear();
        lastKeys_.clear();
        size_ = 0;
    }

private:
    template <class... Args>
    Node* NewNode(const BaseKey& key, Args&&... args) {
        void* bytes = pool_->Allocate(sizeof(Node), kNodeAlign);
        try {
            return ::new (bytes) Node(key, std::forward<Args>(args)...);
        } catch (...) {
            pool_->Deallocate(bytes, sizeof(Node));
            throw;
        }
    }
    void FreeNode(Node* node) {
        node->~Node();
        pool_->Deallocate(node, sizeof(Node));
    }
    // A node leaving the map: freed, or retired while a row shares it.
    void Drop(Node* node) {
        if constexpr (Shared) {
            if (node->shares != 0) {
                node->holder = Node::Holder::Retired;
                return;
            }
        }
        FreeNode(node);
    }
    // A new node with T(args...) under slot's key takes the lent node's place, which is retired.
    template <class... Args>
    void Replace(Node*& slot, Args&&... args) {
        Node* node = NewNode(slot->value.first, std::forward<Args>(args)...);
        slot->holder = Node::Holder::Retired;
        slot = node;
    }

    iterator LowerBound(const BaseKey& key) const {
        const auto leaf = static_cast<std::size_t>(std::lower_bound(lastKeys_.begin(), lastKeys_.end(), key) -
                                                   lastKeys_.begin());
        if (leaf == leaves_.size()) return {this, leaf, 0};
        const Leaf& in = *leaves_[leaf];
        return {this, leaf,
                static_cast<std::uint32_t>(std::lower_bound(in.keys, in.keys + in.count, key) - in.keys)};
    }
    iterator Find(const BaseKey& key) const {
        const iterator at = LowerBound(key);
        if (at.leaf_ == leaves_.size() || !(leaves_[at.leaf_]->keys[at.slot_] == key))
            return {this, leaves_.size(), 0};
        return at;
    }
    // Whether key goes just before at: above the key before it and below the one at it.
    bool IsPlace(const_iterator at, const BaseKey& key) const {
        if (at.map_ != this) return false;
        if (at.leaf_ == leaves_.size()) return IsAboveAll(key);
        const Leaf& leaf = *leaves_[at.leaf_];
        if (!(key < leaf.keys[at.slot_])) return false;
        if (at.slot_ > 0) return leaf.keys[at.slot_ - 1] < key;
        return at.leaf_ == 0 || lastKeys_[at.leaf_ - 1] < key;
    }
    // Puts key and node at slot of the leaf-th leaf (or after the last record, at end()), splitting
    // a full leaf first; the iterator at it.
    iterator Place(std::size_t leaf, std::uint32_t slot, const BaseKey& key, Node* node) {
        if (leaf == leaves_.size()) {
            // Above every key: at the end of the last leaf, or in a new one.
            if (leaves_.empty() || leaves_.back()->count == kLeafSize) AddLeaf(leaves_.size());
            leaf = leaves_.size() - 1;
            slot = leaves_[leaf]->count;
        } else if (leaves_[leaf]->count == kLeafSize) {
            // The upper half moves to a new leaf after it.
            constexpr std::uint32_t kHalf = kLeafSize / 2;
            Leaf& upper = AddLeaf(leaf + 1);
            Leaf& lower = *leaves_[leaf];
            std::copy_n(lower.keys + kHalf, kHalf, upper.keys);
            std::copy_n(lower.nodes + kHalf, kHalf, upper.nodes);
            upper.count = lower.count = kHalf;
            lastKeys_[leaf + 1] = lastKeys_[leaf];
            lastKeys_[leaf] = lower.keys[kHalf - 1];
            if (slot >= kHalf) {
                ++leaf;
                slot -= kHalf;
            }
        }
        Leaf& in = *leaves_[leaf];
        std::copy_backward(in.keys + slot, in.keys + in.count, in.keys + in.count + 1);
        std::copy_backward(in.nodes + slot, in.nodes + in.count, in.nodes + in.count + 1);
        in.keys[slot] = key;
        in.nodes[slot] = node;
        if (slot == in.count) lastKeys_[leaf] = key;
        ++in.count;
        ++size_;
        return {this, leaf, slot};
    }
    // A new empty leaf at the at-th place; on a failure the map is as it was.
    Leaf& AddLeaf(std::size_t at) {
        const auto place = static_cast<std::ptrdiff_t>(at);
        LeafPointer made(::new (leafPool_.Allocate(sizeof(Leaf), alignof(Leaf))) Leaf,
                         LeafReturn{&leafPool_});
        Leaf& leaf = **leaves_.insert(leaves_.begin() + place, std::move(made));
        try {
            lastKeys_.insert(lastKeys_.begin() + place, BaseKey());
        } catch (...) {
            leaves_.erase(leaves_.begin() + place);
            throw;
        }
        return leaf;
    }

    // Before the leaves, which clear() empties first; shared with the views that hold retired nodes.
    std::shared_ptr<NodePool> pool_ = std::make_shared<NodePool>();
    NodePool leafPool_;  // the leaves' memory, of the default sizes
    std::vector<LeafPointer> leaves_;
    std::vector<BaseKey> lastKeys_;  // the last key of each leaf
    size_type size_ = 0;
};
