#pragma once
// A record as a store holds it, with its key, in a node of the store's pool, together with the
// number of view rows that show it (its shares) and who holds the node. While a row shares it the
// store never changes it in place (see RecordMap): the node then goes out of the store as it is
// (retired), and its last row frees it. A row that must keep a value no store holds (a record
// given from elsewhere, a cell edited in the row) holds a node of its own, from the heap. GUI
// thread only.
#include <cstdint>
#include <tuple>
#include <utility>

#include "store/BaseKey.h"
#include "store/NodePool.h"

template <class T>
struct RecordNode {
    enum class Holder : uint8_t {
        Map,      // stored in its map
        Retired,  // out of its map, kept for the rows that share it
        Row,      // a row's own copy
    };

    template <class... Args>
    explicit RecordNode(const BaseKey& key, Args&&... args)
        : value(std::piecewise_construct, std::forward_as_tuple(key),
                std::forward_as_tuple(std::forward<Args>(args)...)) {}
    RecordNode(const RecordNode&) = delete;
    RecordNode& operator=(const RecordNode&) = delete;

    const T& Record() const { return value.second; }

    // A row's own copy of record.
    static RecordNode* NewOwn(const T& record) {
        auto* node = new RecordNode(BaseKey(), record);
        node->holder = Holder::Row;
        node->shares = 1;
        return node;
    }

    void Share() { ++shares; }
    // A row lets go of the node: the last one frees a retired node into pool (its map's) and its own
    // copy to the heap.
    void Unshare(NodePool* pool) {
        if (--shares != 0) return;
        if (holder == Holder::Row) {
            delete this;
        } else if (holder == Holder::Retired) {
            this->~RecordNode();
            pool->Deallocate(this, sizeof(RecordNode));
        }
    }

    std::pair<const BaseKey, T> value;
    uint32_t shares = 0;
    Holder holder = Holder::Map;
};
