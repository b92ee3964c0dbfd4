#pragma once
// One row of a view: the reference part and the row's hold on the record it shows. A row given a
// store's record shares it (ShareData; the store keeps a shared record unchanged, see DataHandler),
// so that it shows the record as of its window's last refresh without a copy of it; a row keeps a
// copy of its own only of what no store holds for it: a record given from elsewhere (SetData), or
// a record whose cell was edited in the row (SetCellText, which copies the shared record first).
// A row that shares a store's record is let go (Release) by its view, with the store's pool, before
// it is destroyed; a row holding its own copy frees it. Not copyable.
#include "store/NodePool.h"
#include "store/RecordNode.h"
#include "store/TInterfaceViewDataRef.h"

template <class T>
class TInterfaceViewData : public TInterfaceViewDataRef<T> {
public:
    using Node = RecordNode<T>;

    // A row with its own copy of source.
    TInterfaceViewData(const T* source, MInterfaceFormat* format) : TInterfaceViewDataRef<T>(format) {
        this->SetRecord(Node::NewOwn(*source));
    }
    // A row sharing a store's record.
    TInterfaceViewData(Node* stored, MInterfaceFormat* format) : TInterfaceViewDataRef<T>(format) {
        stored->Share();
        this->SetRecord(stored);
    }
    // A shared record has been let go by the view; the row's own copy goes with the row.
    ~TInterfaceViewData() {
        if (this->Record && OwnsCopy()) delete this->Record;
    }
    TInterfaceViewData(const TInterfaceViewData&) = delete;
    TInterfaceViewData& operator=(const TInterfaceViewData&) = delete;

    // The row shows a copy of source: its own copy is overwritten, a shared record let go.
    void SetData(const T* source, NodePool* pool) {
        if (OwnsCopy()) {
            this->Record->value.second = *source;
            return;
        }
        Node* own = Node::NewOwn(*source);
        Release(pool);
        this->Record = own;
    }
    // The row shows a store's record, which it shares; what it held is let go.
    void ShareData(Node* stored, NodePool* pool) {
        if (stored == this->Record) return;
        stored->Share();
        Release(pool);
        this->Record = stored;
    }
    // Sets a column of the row's record from text, unchecked: a shared record is copied first, so
    // that only the row's copy changes.
    void SetCellText(int column, const char* text, NodePool* pool) {
        if (!OwnsCopy()) SetData(this->GetData(), pool);
        this->Format->SetText(&this->Record->value.second, column, text);
    }
    // Lets go of the record: a shared one is left to its store, or freed into pool when the store
    // has let it go and this was its last row; an own copy is freed.
    void Release(NodePool* pool) {
        this->Record->Unshare(pool);
        this->Record = nullptr;
    }
    bool OwnsCopy() const { return this->Record->holder == Node::Holder::Row; }
};
