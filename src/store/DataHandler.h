#pragma once
// The session's store of one record kind: the records by key (held in the map's nodes, one per
// key; a record stays in place until it is removed) and the keys stored and removed since the
// grid windows last refreshed, in arrival order. Storing and
// removing push nothing while the initial load runs (the loading flag), since every window is
// refilled completely after it. The map's nodes come from its own pool (NodePool): a store emptied
// keeps their memory for the next load. Not copied. GUI thread only.
#include <utility>

#include "store/BaseKey.h"
#include "store/InterfaceKeyVector.h"
#include "store/RecordMap.h"

template <class T>
class DataHandler {
public:
    DataHandler() = default;
    // A store whose map's pool is made with sizes of chunk other than its default ones.
    explicit DataHandler(const NodePool::Sizes& sizes) : Records(sizes) {}
    DataHandler(const DataHandler&) = delete;
    DataHandler& operator=(const DataHandler&) = delete;

    // The record under key, or null; never inserts.
    T* Find(BaseKey key) {
        const auto at = Records.find(key);
        return at == Records.end() ? nullptr : &at->second;
    }
    const T* Find(BaseKey key) const {
        const auto at = Records.find(key);
        return at == Records.end() ? nullptr : &at->second;
    }
    // Assigns the record into the one under its key, or adds a copy; pushes the key on
    // ChangedKeys unless loading. Returns the stored record. A key above every stored one (records
    // arriving in key order) is added at the end without a search.
    T* Store(const T& record, bool loading) { return Store(record, record.GetKey(), loading); }
    // The same under key, which the caller knows to be the record's own.
    T* Store(const T& record, const BaseKey& key, bool loading) { return Emplace(key, loading, record); }
    // The same with the record T(args...) made in its place: assigned into the one under key, or
    // made in the new node, with no copy of it made first. The caller may complete it there.
    template <class... Args>
    T* Emplace(const BaseKey& key, bool loading, Args&&... args) {
        auto at = Records.IsAboveAll(key) ? Records.end() : Records.lower_bound(key);
        if (at != Records.end() && at->first == key) {
            at->second = T(std::forward<Args>(args)...);
        } else {
            at = Records.emplace_hint(at, key, std::forward<Args>(args)...);
        }
        if (!loading) ChangedKeys.push_back(key);
        return &at->second;
    }
    // Deletes the record under key and pushes the key on RemovedKeys unless loading; an absent
    // key changes nothing.
    void Remove(const BaseKey& key, bool loading) {
        const auto at = Records.find(key);
        if (at == Records.end()) return;
        Records.erase(at);
        if (!loading) RemovedKeys.push_back(key);
    }
    // Deletes every record; the key lists stay as they are.
    void DeleteAll() { Records.clear(); }

    RecordMap<T> Records;
    InterfaceKeyVector ChangedKeys;
    InterfaceKeyVector RemovedKeys;
};
