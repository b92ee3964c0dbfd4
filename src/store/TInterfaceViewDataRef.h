#pragma once
// The reference part of a view row: the record the row shows (a store's record that the row shares,
// or the row's own copy; see TInterfaceViewData), the view's column formatter that every row of
// the view shares, and the row's state, mark and tag. The first record given to a row whose
// formatter is still empty fills the formatter with the columns of T. Owns nothing; one thread.
#include <cstdint>

#include "fields/MInterfaceFormat.h"
#include "store/ColumnFilter.h"
#include "store/PreparedFilter.h"
#include "store/RecordNode.h"

template <class T>
class TInterfaceViewDataRef {
public:
    explicit TInterfaceViewDataRef(MInterfaceFormat* format) : Format(format) {}

    // Points the row at the record in node; an empty formatter collects T's columns from a copy of
    // the record.
    void SetRecord(RecordNode<T>* node) {
        Record = node;
        if (Format->GetCount() != 0) return;
        T prototype(node->Record());
        prototype.FormatObject(*Format);
        Format->MakeRelative(&prototype);
    }
    const T* GetData() const { return &Record->Record(); }
    // The text of a column of the record, held by the column until its next text.
    const char* GetCellText(int column, int* length) const {
        return Format->GetText(GetData(), column, length);
    }
    // Whether the row passes one column filter (see PreparedFilter).
    bool MatchesFilter(const ColumnFilter& filter) const {
        return PreparedFilter(filter).Matches(GetData(), *Format);
    }
    bool MatchesFilter(const PreparedFilter& filter) const { return filter.Matches(GetData(), *Format); }

    RecordNode<T>* Record = nullptr;
    MInterfaceFormat* Format;
    int32_t State = 0;
    int32_t Mark = 0;
    int32_t Tag = 0;
};
