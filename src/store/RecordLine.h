#pragma once
// The line writer of a record type X (RowLine): the texts of a walk's fields written straight from
// X's fields, each by its value type's own text writer (MTInterface<T>::WriteFieldText, the one
// its column's WriteText calls), so that the texts are the columns' byte for byte without a call
// through a column per cell. Fields shown in X's own order (the columns as declared, some hidden)
// are written by one pass over X's fields; fields in any other order go through a table of the
// fields' writers. Only columns that read a field of X (a field of a record within X included)
// with the plain column of its type, at its offset, are written so; fields with any other column
// among them get no line writer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "fields/MFieldList.h"
#include "fields/MInterfaceFormat.h"
#include "fields/MTInterface.h"
#include "store/RowCells.h"
#include "store/RowLine.h"

// The number of columns that record type X gives: those of its base levels, then those of its own
// fields, a field that is a record by its own columns.
template <MDescribedRecord X>
constexpr std::size_t RecordLineLeafCount();

template <class Field>
constexpr std::size_t RecordLineLeafCountOf() {
    if constexpr (MDescribedRecord<typename Field::Type>) {
        return RecordLineLeafCount<typename Field::Type>();
    } else {
        return 1;
    }
}

// The fields of X's own level, as a tuple type.
template <MDescribedRecord X>
using RecordLineFields = decltype(kFieldList<X>.fields);

template <MDescribedRecord X>
constexpr std::size_t RecordLineBaseLeafCount() {
    using Base = typename std::remove_cvref_t<decltype(kFieldList<X>)>::BaseRecord;
    if constexpr (std::is_void_v<Base>) {
        return 0;
    } else {
        return RecordLineLeafCount<Base>();
    }
}

// The first column of each field of X's own level, counted from the level's first; the last entry
// is the level's number of columns.
template <MDescribedRecord X>
constexpr auto kRecordLineFirstLeaves = []<std::size_t... I>(std::index_sequence<I...>) {
    std::array<std::size_t, sizeof...(I) + 1> first{};
    std::size_t next = 0;
    ((first[I] = next, next += RecordLineLeafCountOf<std::tuple_element_t<I, RecordLineFields<X>>>()), ...);
    first[sizeof...(I)] = next;
    return first;
}
(std::make_index_sequence<std::tuple_size_v<RecordLineFields<X>>>{});

template <MDescribedRecord X>
constexpr std::size_t RecordLineLeafCount() {
    return RecordLineBaseLeafCount<X>() + kRecordLineFirstLeaves<X>.back();
}

// Column K of record type X: the value type of the field it reads (Type) and that field of a
// record (Of). A column of a base level is the base's; one of X's own level is its field's, or,
// when that field is a record, that record's column.
template <MDescribedRecord X, std::size_t K, bool InBase = (K < RecordLineBaseLeafCount<X>())>
struct RecordLineLeaf;

template <class Field, std::size_t K, bool Nested = MDescribedRecord<typename Field::Type>>
struct RecordLineFieldLeaf {
    using Type = typename Field::Type;
    static const Type& Of(const Type& value) { return value; }
};

template <class Field, std::size_t K>
struct RecordLineFieldLeaf<Field, K, true> {
    using Inner = RecordLineLeaf<typename Field::Type, K>;
    using Type = typename Inner::Type;
    static const Type& Of(const typename Field::Type& value) { return Inner::Of(value); }
};

template <MDescribedRecord X, std::size_t K>
struct RecordLineLeaf<X, K, true> {
    using Base = typename std::remove_cvref_t<decltype(kFieldList<X>)>::BaseRecord;
    using Inner = RecordLineLeaf<Base, K>;
    using Type = typename Inner::Type;
    static const Type& Of(const X& record) { return Inner::Of(static_cast<const Base&>(record)); }
};

template <MDescribedRecord X, std::size_t K>
struct RecordLineLeaf<X, K, false> {
    static constexpr std::size_t kOwn = K - RecordLineBaseLeafCount<X>();
    // The field of the level that gives column kOwn.
    static constexpr std::size_t kField = [] {
        std::size_t field = 0;
        while (kRecordLineFirstLeaves<X>[field + 1] <= kOwn) ++field;
        return field;
    }();
    using Field = std::tuple_element_t<kField, RecordLineFields<X>>;
    using Inner = RecordLineFieldLeaf<Field, kOwn - kRecordLineFirstLeaves<X>[kField]>;
    using Type = typename Inner::Type;
    static const Type& Of(const X& record) {
        return Inner::Of(static_cast<const typename Field::Owner&>(record).*
                         (std::get<kField>(kFieldList<X>.fields).member));
    }
};

template <MDescribedRecord X>
class RecordLine final : public RowLine {
public:
    // The line writer of fields (format's field indices, RowCells::kRowNumber, RowCells::kNoText)
    // of rows of format's record type X; null when a field is not one that it writes.
    static std::unique_ptr<RowLine> Make(const MInterfaceFormat& format, std::span<const int> fields) {
        auto line = std::unique_ptr<RecordLine>(new RecordLine(format));
        line->order_.reserve(fields.size());
        for (const int field : fields) {
            // A field that is not a column's (the row number, none) is the row's to write.
            int leaf = field == RowCells::kRowNumber ? RowCells::kRowNumber : RowCells::kNoText;
            if (field >= 0 && field < format.GetCount()) {
                leaf = LeafOf(format.GetColumn(field));
                if (leaf < 0) return nullptr;
            }
            line->order_.push_back(leaf);
        }
        line->inOwnOrder_ = !line->order_.empty();
        for (std::size_t i = 0; i < line->order_.size(); ++i) {
            const int leaf = line->order_[i];
            if (leaf < 0 || (i > 0 && leaf <= line->order_[i - 1])) line->inOwnOrder_ = false;
        }
        if (line->inOwnOrder_) {
            for (const int leaf : line->order_) line->shown_[static_cast<std::size_t>(leaf)] = true;
            line->last_ = line->order_.back();
        }
        return line;
    }

    int Write(const RowCells& row, char separator, bool separatorAfterLast, char* dest,
              int room) const override {
        if (&row.Format() != format_ || room <= 0) return -1;
        const X& record = *static_cast<const X*>(row.Record());
        // One place is kept for the separator after the last text.
        const int textRoom = separatorAfterLast ? room - 1 : room;
        int used = inOwnOrder_ ? WriteInOwnOrder(record, separator, dest, textRoom)
                               : WriteInOrder(row, record, separator, dest, textRoom);
        if (used >= 0 && separatorAfterLast && !order_.empty()) dest[used++] = separator;
        return used;
    }

private:
    static constexpr std::size_t kLeafCount = RecordLineLeafCount<X>();
    template <std::size_t K>
    using Leaf = RecordLineLeaf<X, K>;
    // Whether leaf K is a field that a column of its own type writes.
    template <std::size_t K>
    static constexpr bool kWritable = MValueType<typename Leaf<K>::Type>;
    using Writer = int (*)(const X&, char*, int);

    explicit RecordLine(const MInterfaceFormat& format) : format_(&format) {}

    template <std::size_t K>
    static const auto& FieldAt(const X& record) {
        return Leaf<K>::Of(record);
    }
    template <std::size_t K>
    static int WriteLeaf(const X& record, char* dest, int room) {
        if constexpr (kWritable<K>) {
            return MTInterface<typename Leaf<K>::Type>::WriteFieldText(FieldAt<K>(record), dest, room);
        } else {
            return 0;
        }
    }
    // The leaf whose field the column reads, -1 when none.
    static int LeafOf(const MInterface& column) {
        static const X prototype{};
        const auto base = reinterpret_cast<std::uintptr_t>(&prototype);
        int found = -1;
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            (
                [&] {
                    if constexpr (kWritable<K>) {
                        using Column = MTInterface<typename Leaf<K>::Type>;
                        if (found < 0 && typeid(column) == typeid(Column) &&
                            static_cast<const Column&>(column).Position() ==
                                reinterpret_cast<std::uintptr_t>(&FieldAt<K>(prototype)) - base)
                            found = static_cast<int>(K);
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<kLeafCount>{});
        return found;
    }

    // Writes leaf K when it is shown, and the separator after it unless it is the last one; false
    // when the line does not fit.
    template <std::size_t K>
    [[gnu::always_inline]] bool WriteShown(const X& record, char separator, char* line, int room,
                                           int& used) const {
        if (!shown_[K]) return true;
        const int length = WriteLeaf<K>(record, line + used, room - used);
        if (length < 0) return false;
        used += length;
        if (static_cast<int>(K) == last_) return true;
        if (used >= room) return false;
        line[used++] = separator;
        return true;
    }
    // The shown leaves in X's order, separated; the line's length, -1 when it does not fit.
    int WriteInOwnOrder(const X& record, char separator, char* line, int room) const {
        int used = 0;
        const bool fits = [&]<std::size_t... K>(std::index_sequence<K...>) {
            return (WriteShown<K>(record, separator, line, room, used) && ...);
        }
        (std::make_index_sequence<kLeafCount>{});
        return fits ? used : -1;
    }
    // The fields in the walk's order, each through the table of writers.
    int WriteInOrder(const RowCells& row, const X& record, char separator, char* line, int room) const {
        static constexpr auto kWriters = []<std::size_t... K>(std::index_sequence<K...>) {
            return std::array<Writer, kLeafCount>{&WriteLeaf<K>...};
        }
        (std::make_index_sequence<kLeafCount>{});
        int used = 0;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (i > 0) {
                if (used >= room) return -1;
                line[used++] = separator;
            }
            const int leaf = order_[i];
            const int length =
                leaf >= 0 ? kWriters[static_cast<std::size_t>(leaf)](record, line + used, room - used)
                          : row.Write(leaf, line + used, room - used);
            if (length < 0) return -1;
            used += length;
        }
        return used;
    }

    const MInterfaceFormat* format_;
    std::vector<int> order_;  // by field of the walk: its leaf, or RowCells::kRowNumber, kNoText
    bool inOwnOrder_ = false;
    std::array<bool, kLeafCount> shown_{};
    int last_ = -1;
};
