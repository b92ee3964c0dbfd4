#pragma once
// A stored record as a store lends it to a view's row (DataHandler::Share): its node, and the pool
// of the store's map, which the view keeps so that a node the store has let go of is still freed
// into it by the node's last row. Empty when the store holds no such record. Valid until the store
// changes; a row that takes it holds a share of the node.
#include <memory>

#include "store/BaseKey.h"
#include "store/NodePool.h"
#include "store/RecordNode.h"

template <class T>
struct SharedRecord {
    RecordNode<T>* node = nullptr;
    const std::shared_ptr<NodePool>* pool = nullptr;

    explicit operator bool() const { return node != nullptr; }
    const T& operator*() const { return node->Record(); }
    const T* operator->() const { return &node->Record(); }
    // The key the store holds the record under.
    const BaseKey& Key() const { return node->value.first; }
};
