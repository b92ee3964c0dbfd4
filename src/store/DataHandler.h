#pragma once
// The session's store of one record kind: the records by key (held in the map's nodes, one per
// key; a record stays in place until it is removed or changed while a view's row shares it) and the
// keys stored and removed since the grid windows last refreshed, in arrival order. Storing and
// removing push nothing while the initial load runs (the loading flag), since every window is
// refilled completely after it. The map's nodes come from its own pool (NodePool): a store emptied
// keeps their memory for the next load.
//
// The rows of the windows' views share the stored records (Share) rather than copy them, and each
// row shows its record as of its window's last refresh: a record that a row shares is never changed
// in place. Storing under its key, changing it (Change) or removing it puts a new node in its place
// or takes it out, and the shared node stays as it was for its rows, the last of which frees it.
// Records are read through Find, changed through Store, Emplace and Change. Not copied. GUI thread
// only.
#include <utility>

#include "store/BaseKey.h"
#include "store/InterfaceKeyVector.h"
#include "store/RecordMap.h"
#include "store/SharedRecord.h"

template <class T>
class DataHandler {
public:
    DataHandler() = default;
    // A store whose map's pool is made with sizes of chunk other than its default ones.
    explicit DataHandler(const NodePool::Sizes& sizes) : Records(sizes) {}
    DataHandler(const DataHandler&) = delete;
    DataHandler& operator=(const DataHandler&) = delete;

    // The record under key, or null; never inserts.
    const T* Find(BaseKey key) const {
        const auto at = Records.find(key);
        return at == Records.end() ? nullptr : &at->second;
    }
    // The record under key, to be changed in place (the caller pushes its key on ChangedKeys), or
    // null: a record that a row shares is first copied into a node of its own, which takes its place.
    T* Change(BaseKey key) {
        const auto at = Records.find(key);
        return at == Records.end() ? nullptr : &Records.Writable(at);
    }
    // The record under key lent to a view's row, or an empty share when absent.
    SharedRecord<T> Share(BaseKey key) const {
        const auto at = Records.find(key);
        return at == Records.end() ? SharedRecord<T>() : Records.Share(at);
    }
    // Assigns the record into the one under its key, or adds a copy; pushes the key on
    // ChangedKeys unless loading. Returns the stored record. A key above every stored one (records
    // arriving in key order) is added at the end without a search.
    T* Store(const T& record, bool loading) { return Store(record, record.GetKey(), loading); }
    // The same under key, which the caller knows to be the record's own.
    T* Store(const T& record, const BaseKey& key, bool loading) { return Emplace(key, loading, record); }
    // The same with the record T(args...) made in its place: assigned into the one under key (made
    // in a new node when a row shares that one), or made in the new node, with no copy of it made
    // first. The caller may complete it there.
    template <class... Args>
    T* Emplace(const BaseKey& key, bool loading, Args&&... args) {
        auto at = Records.IsAboveAll(key) ? Records.end() : Records.lower_bound(key);
        T* record;
        if (at != Records.end() && at->first == key) {
            record = &Records.Assign(at, std::forward<Args>(args)...);
        } else {
            record = &Records.Writable(Records.emplace_hint(at, key, std::forward<Args>(args)...));
        }
        if (!loading) ChangedKeys.push_back(key);
        return record;
    }
    // Deletes the record under key (a shared one is kept for its rows) and pushes the key on
    // RemovedKeys unless loading; an absent key changes nothing.
    void Remove(const BaseKey& key, bool loading) {
        const auto at = Records.find(key);
        if (at == Records.end()) return;
        Records.erase(at);
        if (!loading) RemovedKeys.push_back(key);
    }
    // Deletes every record (shared ones are kept for their rows); the key lists stay as they are.
    void DeleteAll() { Records.clear(); }

    RecordMap<T, true> Records;
    InterfaceKeyVector ChangedKeys;
    InterfaceKeyVector RemovedKeys;
};
