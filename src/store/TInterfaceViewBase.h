#pragma once
// The keyed view over the rows of one record type T (see InterfaceView). Rows enter through
// UpdateRow and are held once, in the all-rows map ordered by key, which owns them (its nodes
// never move, so row pointers stay valid); a hash index finds a row by its key without walking the
// map. Two row sequences give the arrival order (AllKeys) and the display order (DisplayedKeys); a
// row is displayed exactly when DisplayedKeys holds it. Index lookups, finding a row's displayed
// index and removals are logarithmic (RowSequence).
//
// A row given a store's record (UpdateRow of a SharedRecord) shares it: the store keeps it
// unchanged for the row until the window's refresh gives the row the record's new node, or takes
// the row away. The view keeps the pool of the store whose records its rows share, into which a
// row frees a node the store let go of; it shares the records of one store at a time and copies a
// record of any other. A row keeps a copy of its own of a record given from elsewhere, and of one
// whose cell is edited in the view.
//
// Sorting: the columns of the last full sort are kept with the rows that may stand out of place
// since (rows appended to the display, displayed rows whose record changed). With the same columns
// and fewer than an eighth of the displayed rows out of place, SortRows takes those rows out and
// puts them back at their places by binary searches run side by side; otherwise it sorts all
// displayed rows, taken in key order, stably. Both give the order of (sort columns, key). Once an
// eighth of the display stands out of place (a new window's fill), its rows are no longer listed
// one by one: the next sort is a full one.
//
// K and R are the key and row types: BaseKey and TInterfaceViewData<T>. GUI thread only.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/MError.h"
#include "core/ReplacedFile.h"
#include "core/ReusedAllocator.h"
#include "fields/MCSVWriter.h"
#include "fields/MInterfaceFormat.h"
#include "store/BaseKey.h"
#include "store/InterfaceView.h"
#include "store/NodePool.h"
#include "store/PreparedFilter.h"
#include "store/RecordLine.h"
#include "store/RecordMap.h"
#include "store/RecordNode.h"
#include "store/RowKeyIndex.h"
#include "store/RowSequence.h"
#include "store/SharedRecord.h"
#include "store/SortKeyEntries.h"
#include "store/TInterfaceViewData.h"
#include "store/WorkTick.h"

template <class T, class K = BaseKey, class R = TInterfaceViewData<T>>
class TInterfaceViewBase : public InterfaceView {
    static_assert(std::is_same_v<K, BaseKey> && std::is_same_v<R, TInterfaceViewData<T>>);

protected:
    // One row with its key and its places in the two sequences (those first, so that a search
    // by key or in a sequence reads the row's first bytes only), and its hold on its record.
    struct ViewRow {
        // With its own copy of record, or sharing a stored one.
        ViewRow(const BaseKey& rowKey, const T* record, MInterfaceFormat* format)
            : key(rowKey), row(record, format) {}
        ViewRow(const BaseKey& rowKey, RecordNode<T>* stored, MInterfaceFormat* format)
            : key(rowKey), row(stored, format) {}

        BaseKey key;
        RowLink all;
        RowLink displayed;
        int32_t outOfPlace = -1;  // place in outOfPlace_, -1 when not there
        R row;
    };

public:
    TInterfaceViewBase() = default;
    ~TInterfaceViewBase() override { ReleaseRows(); }

    const char* GetDisplayedCellText(int field, unsigned row, unsigned* length) override {
        return CellText(field, row, length, false);
    }
    const char* GetAllCellText(int field, unsigned row, unsigned* length) override {
        return CellText(field, row, length, true);
    }
    unsigned WalkRows(unsigned first, unsigned last, bool allRows, const RowVisit& visit) const override {
        const auto walk = [&](const auto& sequence) -> unsigned {
            const std::size_t rows = sequence.size();
            if (first == 0 || last == 0 || first > rows || last > rows) return 0;
            unsigned number = first;
            // The rows to come are asked for ahead: a row a few places on, and the record of a nearer one.
            const std::size_t stopped = sequence.FindFrom(
                first - 1, last - 1,
                [&](const ViewRow* row) {
                    const bool more = visit(RowCells(number, row->row.GetData(), *RowFormat));
                    number = first <= last ? number + 1 : number - 1;
                    return !more;
                },
                [](const ViewRow* far, const ViewRow* near) {
                    __builtin_prefetch(far);
                    PrefetchRecord(near);
                });
            return stopped == sequence.npos ? 0 : static_cast<unsigned>(stopped + 1);
        };
        return allRows ? walk(AllKeys) : walk(DisplayedKeys);
    }
    std::unique_ptr<RowLine> NewRowLine(std::span<const int> fields) const override {
        if constexpr (MDescribedRecord<T>) {
            return RecordLine<T>::Make(*RowFormat, fields);
        } else {
            return nullptr;
        }
    }
    void RemoveDisplayedRow(int index) override {
        if (ViewRow* row = RowAt(index, false)) Erase(row);
    }
    void SetDisplayedCellText(int field, int index, const char* text) override {
        ViewRow* row = RowAt(index, false);
        if (!row || !IsField(field)) return;
        row->row.SetCellText(field, text, sharedPool_.get());
        MarkOutOfPlace(row);
    }
    void PurgeRows() override {
        std::vector<ViewRow*> purged;
        DisplayedKeys.ForEach([&](ViewRow* row) {
            if (row->row.State == 0 || row->row.Mark == 2) purged.push_back(row);
        });
        for (ViewRow* row : purged) Erase(row);
    }
    void ClearRows() override {
        ForgetOutOfPlace();
        DisplayedKeys.Clear();
        AllKeys.Clear();
        keyIndex_.Clear();
        unindexed_ = 0;
        ReleaseRows();
        AllRows.clear();
        sharedPool_.reset();
    }
    void SetRowState(int state, int index, bool allRows) override {
        if (ViewRow* row = RowAt(index, allRows)) row->row.State = state;
    }
    void SetRowMark(int mark, int tag, int index, bool allRows) override {
        if (ViewRow* row = RowAt(index, allRows)) {
            row->row.Mark = mark;
            row->row.Tag = tag;
        }
    }
    void SetMarkByTag(int mark, int tag) override {
        for (auto& [key, entry] : AllRows) {
            if (entry.row.Tag != tag) continue;
            entry.row.Mark = mark;
            if (mark == 2 && entry.row.State == 2) entry.row.State = entry.row.Mark = 0;
            return;
        }
    }
    void ResetNewRowStates() override {
        for (auto& [key, entry] : AllRows) {
            if (entry.row.State == 4) entry.row.State = 0;
        }
    }
    int GetDisplayedRowCount() const override { return static_cast<int>(DisplayedKeys.size()) + 1; }
    int GetAllRowCount() const override { return static_cast<int>(AllRows.size()) + 1; }

    StringVector GetColumnValues(int field) const override {
        return IsField(field) ? StringVector(RowFormat->GetValues(field)) : StringVector();
    }
    int GetColumnKind(int field) const override { return IsField(field) ? RowFormat->GetKind(field) : 0; }
    const char* GetColumnEditMask(int field) const override {
        return IsField(field) ? RowFormat->GetEditMask(field) : "";
    }
    const char* GetColumnAllText(int field) const override {
        return IsField(field) ? RowFormat->GetAllText(field) : "";
    }
    const char* GetColumnNoneText(int field) const override {
        return IsField(field) ? RowFormat->GetNoneText(field) : "";
    }
    char GetColumnSeparator(int field) const override {
        return IsField(field) ? RowFormat->GetSeparator(field) : 0;
    }
    int GetColumnWidth(int field) const override { return IsField(field) ? RowFormat->GetWidth(field) : 0; }
    const char* CheckColumnText(int field, const char* text) const override {
        return IsField(field) ? RowFormat->CheckText(field, text) : nullptr;
    }
    const char* GetColumnTypeName(int field) const override {
        return IsField(field) ? RowFormat->GetTypeName(field) : "";
    }
    int GetRowState(int index, bool allRows) const override {
        const ViewRow* row = RowAt(index, allRows);
        return row ? row->row.State : 0;
    }
    int GetRowMark(int index, bool allRows) const override {
        const ViewRow* row = RowAt(index, allRows);
        return row ? row->row.Mark : 0;
    }
    int GetRowTag(int index, bool allRows) const override {
        const ViewRow* row = RowAt(index, allRows);
        return row ? row->row.Tag : 0;
    }
    bool HasPendingRows() const override {
        return std::any_of(AllRows.begin(), AllRows.end(), [](const auto& entry) {
            const R& row = entry.second.row;
            return row.State != 0 && (row.Mark == 0 || row.Mark == 3);
        });
    }
    bool HasFailedRows() const override {
        return std::any_of(AllRows.begin(), AllRows.end(), [](const auto& entry) {
            return entry.second.row.State != 0 && entry.second.row.Mark == 3;
        });
    }

    bool ApplyFilter() override {
        RowList shown;
        if (Filter.empty() && DynamicFilter.empty()) {
            FilterNegation = false;
            shown.reserve(AllRows.size());
            for (auto& [key, entry] : AllRows) {
                WorkTick::Row();
                shown.push_back(&entry);
            }
            SetDisplay(shown);
            return true;
        }
        PrepareFilter();
        shown.reserve(AllRows.size());
        // Operands once per pass: offsets from now are read against one clock reading each.
        const std::vector<PreparedFilter> dynamic(DynamicFilter.begin(), DynamicFilter.end());
        const std::vector<PreparedFilter> column(Filter.begin(), Filter.end());
        for (auto& [key, entry] : AllRows) {
            WorkTick::Row();
            bool pass = true;
            for (const PreparedFilter& filter : dynamic) {
                if (!(pass = entry.row.MatchesFilter(filter))) break;
            }
            for (std::size_t i = 0; pass && i < column.size(); ++i) pass = entry.row.MatchesFilter(column[i]);
            if (pass != FilterNegation) shown.push_back(&entry);
        }
        SetDisplay(shown);
        return !shown.empty();
    }

    void SortRows() override {
        if (!allOutOfPlace_ && SameColumns(SortColumns, sortedBy_) &&
            outOfPlace_.size() * 8 < DisplayedKeys.size()) {
            PlaceOutOfPlaceRows();
        } else {
            SortAll();
        }
        sortedBy_ = SortColumns;
        ForgetOutOfPlace();
    }

    bool IsRowMarked(unsigned index) const override {
        return index < DisplayedKeys.size() && DisplayedKeys.At(index)->row.Mark != 0;
    }
    bool FindDisplayedRow(BaseKey key, int* index) const override {
        const ViewRow* row = KeyIndex().Find(key);
        if (!row || !DisplayedKeys.Contains(row)) return false;
        if (index) *index = static_cast<int>(DisplayedKeys.IndexOf(row));
        return true;
    }
    bool ContainsRow(BaseKey key) const override { return KeyIndex().Find(key) != nullptr; }
    void RemoveRow(const BaseKey& key) override {
        if (ViewRow* row = KeyIndex().Find(key)) Erase(row);
    }

    // Written as any file the user replaces (ReplacedFile): into a temporary file beside the dump (a
    // new name of its own, made exclusively: see TemporaryFile), renamed over it once complete and
    // on the disk; a failure (a full disk, a dump made read-only) keeps the previous dump and is
    // logged with the reason. A link leads to the file it names, when it is the user's own or the
    // directory owner's: the dump goes to the current directory, which others may write too, and a
    // link that another put at its name is not followed ("Permission denied"), as the system follows
    // none such in a directory that all may write. A new dump is made as any file the user makes
    // (0666 less the umask); one that replaces another keeps its permissions. The rows go to the
    // file a part at a time.
    void DumpData() override {
        constexpr std::size_t kDumpPart = std::size_t(1) << 16;
        ReplacedFile file(DumpFileName, ReplacedFile::Links::OwnOnly);
        std::string part;
        std::string line;
        for (const std::string& title : TitleFormat.GetTitles()) line += title + ";";
        part = line + "\n";
        MCSVWriter writer(&line, ";");
        AllKeys.ForEach([&](ViewRow* row) {
            if (file.Failed()) return;
            T copy(*row->row.GetData());
            writer.ClearOutput();
            copy.FormatObject(writer);
            part.append(line).append(1, '\n');
            if (part.size() >= kDumpPart) {
                file.Write(part);
                part.clear();
            }
        });
        if (file.Write(part) && file.Commit()) return;
        MLOG(LOG_ERROR, "Dump file '%s' not written (%s): the previous dump is kept", DumpFileName.c_str(),
             file.Error().c_str());
    }

    const BaseKey& GetDisplayedKey(int index) const override {
        static const BaseKey kNullKey;
        const ViewRow* row = RowAt(index, false);
        return row ? row->key : kNullKey;
    }
    void GetDisplayedKeys(std::set<BaseKey>& keys) const override {
        keys.clear();
        for (const ViewRow* row : DisplayedInKeyOrder()) keys.emplace_hint(keys.end(), row->key);
    }

    // The record of the row at that index; null when there is no such row.
    const T* GetRowData(int index, bool allRows) const {
        const ViewRow* row = RowAt(index, allRows);
        return row ? row->row.GetData() : nullptr;
    }

    // Creates the record's row with a copy of the record, or gives the row a copy of it (in states
    // 0 and 4 only), then tests it against the filters (RefreshRow). A new row goes to the end of
    // the arrival order.
    void UpdateRow(const T* record) { UpdateRow(record, record->GetKey()); }
    // The same for a record whose key is at hand: an account with a blank id finds its own only by a
    // search of the account numbers.
    void UpdateRow(const T* record, const BaseKey& key) {
        Update(key, record, [&](R& row) { row.SetData(record, sharedPool_.get()); });
    }
    // The same for a store's record, which the row shares rather than copies (under the key the
    // store holds it by); a record of another store than the one whose records the rows share is
    // copied.
    void UpdateRow(const SharedRecord<T>& stored) {
        if (!sharedPool_) sharedPool_ = *stored.pool;
        if (sharedPool_ != *stored.pool) {
            UpdateRow(&*stored, stored.Key());
            return;
        }
        Update(stored.Key(), stored.node, [&](R& row) { row.ShareData(stored.node, sharedPool_.get()); });
    }

    std::string DumpFileName;

protected:
    // Shows or hides one row by the filters: a row that starts to pass goes to the end of the
    // display, one that still passes keeps its place, one that stops passing leaves the display.
    void RefreshRow(ViewRow* row, bool isNew, bool testDynamic) {
        if (Filter.empty() && DynamicFilter.empty()) {
            if (isNew) Show(row);
            FilterNegation = false;
            return;
        }
        PrepareFilter();
        bool pass = true;
        if (testDynamic) {
            for (const ColumnFilter& filter : DynamicFilter) {
                if (!(pass = row->row.MatchesFilter(filter))) break;
            }
        }
        for (std::size_t i = 0; pass && i < Filter.size(); ++i) pass = row->row.MatchesFilter(Filter[i]);
        const bool shown = DisplayedKeys.Contains(row);
        if (pass != FilterNegation) {
            if (!shown) Show(row);
        } else if (shown) {
            Hide(row);
        }
    }
    // Takes the row with that key out of the arrival order (allRows) or out of the display.
    void RemoveKey(BaseKey key, bool allRows) {
        ViewRow* row = KeyIndex().Find(key);
        if (!row) return;
        if (allRows) {
            if (AllKeys.Contains(row)) AllKeys.Erase(row);
        } else if (DisplayedKeys.Contains(row)) {
            Hide(row);
        }
    }
    // The column filters: each column looked up by name, each list of condition 2 sorted.
    void PrepareFilter() {
        const std::vector<std::string>& titles = TitleFormat.GetTitles();
        for (ColumnFilter& filter : Filter) {
            // Titles are unique, so a column that already names its title is the one FindField gives.
            const std::size_t column = static_cast<std::size_t>(filter.Column);
            if (filter.Column < 0 || column >= titles.size() || titles[column] != filter.ColumnName) {
                filter.Column = FindField(filter.ColumnName);
            }
            if (filter.Condition == 2 && !std::is_sorted(filter.Values.begin(), filter.Values.end())) {
                std::sort(filter.Values.begin(), filter.Values.end());
            }
        }
    }

    RecordMap<ViewRow> AllRows;
    using Rows = RowSequence<ViewRow, &ViewRow::all>;
    Rows AllKeys;
    RowSequence<ViewRow, &ViewRow::displayed> DisplayedKeys;
    std::unique_ptr<MInterfaceFormat> RowFormat = std::make_unique<MInterfaceFormat>();
    // A list of rows as long as the display: its memory is kept between steps (ReusedAllocator).
    using RowList = std::vector<ViewRow*, ReusedAllocator<ViewRow*>>;
    RowList SortBuffer;

private:
    static constexpr int kMaxPlacedKey = 64;              // the widest sort key a placed row is compared by
    static constexpr std::size_t kKeptOutOfPlace = 4096;  // the out-of-place list's capacity kept, and
                                                          // the rows it lists at least

    static bool SameColumns(const ColumnVector& a, const ColumnVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.column == y.column && x.ascending == y.ascending;
        });
    }

    bool IsField(int field) const { return field >= 0 && field < RowFormat->GetCount(); }

    // Finds or creates the row of key (a new one made with source, a record or a stored node) or
    // gives an existing row its record through give (in states 0 and 4 only), then RefreshRow.
    template <class Source, class Give>
    void Update(const BaseKey& key, Source source, const Give& give) {
        // Rows arriving in key order (a refill from the data store) go to the end without a search,
        // and into the key index only when it is next asked (KeyIndex), all together.
        const bool aboveAll = AllRows.IsAboveAll(key);
        ViewRow* row = aboveAll ? nullptr : KeyIndex().Find(key);
        const bool isNew = row == nullptr;
        if (isNew) {
            const auto at = AllRows.emplace_hint(aboveAll ? AllRows.end() : AllRows.lower_bound(key), key,
                                                 key, source, RowFormat.get());
            row = &at->second;
            if (aboveAll) {
                ++unindexed_;
            } else {
                keyIndex_.Insert(row);
            }
            AllKeys.PushBack(row);
        } else if (row->row.State == 0 || row->row.State == 4) {
            give(row->row);
            if (DisplayedKeys.Contains(row)) MarkOutOfPlace(row);
        }
        RefreshRow(row, isNew, DynamicFilterActive);
    }

    // The index of every row by its key, with the rows appended since it was last asked for (the
    // last unindexed_ rows of AllRows) added first.
    RowKeyIndex<ViewRow>& KeyIndex() const {
        if (unindexed_ > 0) {
            auto at = AllRows.end();
            for (std::size_t i = 0; i < unindexed_; ++i) --at;
            keyIndex_.InsertMany(unindexed_, [&] { return const_cast<ViewRow*>(&(at++)->second); });
            unindexed_ = 0;
        }
        return keyIndex_;
    }

    // Asks for the row's record from memory.
    static void PrefetchRecord(const ViewRow* row) {
        const char* record = reinterpret_cast<const char*>(row->row.GetData());
        for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(record + at);
    }

    // Every row lets go of its record.
    void ReleaseRows() {
        for (auto& [key, entry] : AllRows) entry.row.Release(sharedPool_.get());
    }

    ViewRow* RowAt(int index, bool allRows) const {
        const std::size_t rows = allRows ? AllKeys.size() : DisplayedKeys.size();
        if (index < 0 || static_cast<std::size_t>(index) >= rows) return nullptr;
        return allRows ? AllKeys.At(static_cast<std::size_t>(index))
                       : DisplayedKeys.At(static_cast<std::size_t>(index));
    }

    const char* CellText(int field, unsigned row, unsigned* length, bool allRows) const {
        if (row == 0 || row > (allRows ? AllKeys.size() : DisplayedKeys.size()) || !IsField(field)) return "";
        const ViewRow* viewRow = RowAt(static_cast<int>(row - 1), allRows);
        int textLength = 0;
        const char* text = viewRow->row.GetCellText(field, &textLength);
        if (length) *length = static_cast<unsigned>(textLength);
        return text;
    }

    void Show(ViewRow* row) {
        DisplayedKeys.PushBack(row);
        MarkOutOfPlace(row);
    }
    void Hide(ViewRow* row) {
        UnmarkOutOfPlace(row);
        DisplayedKeys.Erase(row);
    }
    void Erase(ViewRow* row) {
        if (DisplayedKeys.Contains(row)) Hide(row);
        AllKeys.Erase(row);
        KeyIndex().Erase(row);
        row->row.Release(sharedPool_.get());
        AllRows.erase(AllRows.find(row->key));
    }

    void MarkOutOfPlace(ViewRow* row) {
        if (allOutOfPlace_ || row->outOfPlace >= 0) return;
        row->outOfPlace = static_cast<int32_t>(outOfPlace_.size());
        outOfPlace_.push_back(row);
        if (outOfPlace_.size() >= kKeptOutOfPlace && outOfPlace_.size() * 8 >= DisplayedKeys.size()) {
            ForgetOutOfPlace();
            allOutOfPlace_ = true;
        }
    }
    void UnmarkOutOfPlace(ViewRow* row) {
        if (row->outOfPlace < 0) return;
        ViewRow* last = outOfPlace_.back();
        outOfPlace_[static_cast<std::size_t>(row->outOfPlace)] = last;
        last->outOfPlace = row->outOfPlace;
        outOfPlace_.pop_back();
        row->outOfPlace = -1;
    }
    void ForgetOutOfPlace() {
        for (ViewRow* row : outOfPlace_) row->outOfPlace = -1;
        outOfPlace_.clear();
        allOutOfPlace_ = false;
        if (outOfPlace_.capacity() > kKeptOutOfPlace) std::vector<ViewRow*>().swap(outOfPlace_);
    }

    // The display in key order, which is the sort order of no columns.
    void SetDisplay(const RowList& rows) {
        DisplayedKeys.Assign(rows);
        ForgetOutOfPlace();
        sortedBy_.clear();
    }

    // The displayed rows in key order: sorted by key when they are few, else taken from the map.
    RowList DisplayedInKeyOrder() const {
        RowList rows;
        rows.reserve(DisplayedKeys.size());
        const std::size_t count = DisplayedKeys.size();
        if (count * 16 < AllRows.size()) {
            DisplayedKeys.ForEach([&](ViewRow* row) { rows.push_back(row); });
            std::sort(rows.begin(), rows.end(),
                      [](const ViewRow* a, const ViewRow* b) { return a->key < b->key; });
        } else {
            for (const auto& [key, entry] : AllRows) {
                WorkTick::Row();
                if (DisplayedKeys.Contains(&entry)) rows.push_back(const_cast<ViewRow*>(&entry));
            }
        }
        return rows;
    }

    // a before b in the order of (sort columns, key).
    bool RowLess(const ViewRow* a, const ViewRow* b) const {
        if (!SortColumns.empty()) {
            if (RowFormat->IsLess(a->row.GetData(), b->row.GetData(), SortColumns)) return true;
            if (RowFormat->IsLess(b->row.GetData(), a->row.GetData(), SortColumns)) return false;
        }
        return a->key < b->key;
    }

    void SortAll() {
        SortBuffer = DisplayedInKeyOrder();
        if (!SortColumns.empty()) {
            const int width = SortKeyWidth();
            if (width <= 0 || width > 32) {
                SortByRecords();
            } else if (width <= 8) {
                SortByKeys<1>();
            } else if (width <= 16) {
                SortByKeys<2>();
            } else if (width <= 24) {
                SortByKeys<3>();
            } else {
                SortByKeys<4>();
            }
        }
        DisplayedKeys.Assign(SortBuffer);
        RowList().swap(SortBuffer);
    }

    // The width of the sort columns' keys laid end to end; 0 when a column has none.
    int SortKeyWidth() const {
        int width = 0;
        for (const MInterfaceSortingData& sortKey : SortColumns) {
            const int columnWidth =
                IsField(sortKey.column) ? RowFormat->GetColumn(sortKey.column).GetSortKeyWidth() : 0;
            if (columnWidth <= 0) return 0;
            width += columnWidth;
        }
        return width;
    }

    // Sorts SortBuffer (rows in key order) stably by the sort columns, comparing the records: each
    // row's record is looked up once, and the sort moves it with the row, so that a comparison
    // reads the two records alone.
    void SortByRecords() {
        struct Entry {
            const T* record;
            ViewRow* row;
        };
        std::vector<Entry, ReusedAllocator<Entry>> entries;
        entries.reserve(SortBuffer.size());
        for (ViewRow* row : SortBuffer) {
            WorkTick::Row();
            entries.push_back({row->row.GetData(), row});
        }
        WorkTick::Tick();
        std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
            return RowFormat->IsLess(a.record, b.record, SortColumns);
        });
        for (std::size_t i = 0; i < entries.size(); ++i) SortBuffer[i] = entries[i].row;
    }

    // Sorts SortBuffer (rows in key order) by the sort columns' keys, copied once with each row's
    // place as the tie-break (SortKeyEntries): the order of the stable sort by the columns. A
    // descending column's key bytes are inverted; the unused tail of a key is zero in every key.
    template <std::size_t Words>
    void SortByKeys() {
        using Sorter = SortKeyEntries<Words>;
        std::vector<typename Sorter::Entry, ReusedAllocator<typename Sorter::Entry>> keyed(SortBuffer.size());
        struct KeyColumn {
            const MInterface* column;
            int width;
            bool ascending;
        };
        std::vector<KeyColumn> columns;
        for (const MInterfaceSortingData& sortKey : SortColumns) {
            const MInterface& column = RowFormat->GetColumn(sortKey.column);
            columns.push_back({&column, column.GetSortKeyWidth(), sortKey.ascending});
        }
        std::array<unsigned char, Words * 8> bytes;
        for (std::size_t i = 0; i < SortBuffer.size(); ++i) {
            WorkTick::Row();
            // The rows lie apart from their records: a row some places on, and the record of a
            // nearer one, are asked for from memory ahead of their turn.
            if (i + Rows::kFarAhead < SortBuffer.size()) __builtin_prefetch(SortBuffer[i + Rows::kFarAhead]);
            if (i + Rows::kNearAhead < SortBuffer.size()) PrefetchRecord(SortBuffer[i + Rows::kNearAhead]);
            bytes.fill(0);
            const void* record = SortBuffer[i]->row.GetData();
            unsigned char* at = bytes.data();
            for (const KeyColumn& key : columns) {
                key.column->CopySortKey(record, at);
                if (!key.ascending) {
                    for (int b = 0; b < key.width; ++b) at[b] = static_cast<unsigned char>(~at[b]);
                }
                at += key.width;
            }
            typename Sorter::Entry& entry = keyed[i];
            for (std::size_t w = 0; w < Words; ++w) {
                uint64_t word;
                std::memcpy(&word, bytes.data() + w * 8, 8);
                if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
                entry.words[w] = word;
            }
            entry.place = static_cast<uint32_t>(i);
        }
        WorkTick::Tick();
        Sorter::Sort(keyed.data(), keyed.size());
        WorkTick::Tick();
        RowList sorted(SortBuffer.size());
        for (std::size_t i = 0; i < keyed.size(); ++i) sorted[i] = SortBuffer[keyed[i].place];
        SortBuffer.swap(sorted);
    }

    // Takes the rows that may stand out of place out of the display and puts them back: put in
    // order among themselves first, their places among the other rows are searched all at once,
    // and each goes in after the ones before it. With sort keys of at most kMaxPlacedKey bytes,
    // rows are compared by their keys (the order of the full sort): a placed row's key is copied
    // once, and a row it meets in the search gives its key column by column, only as far as the
    // two differ.
    void PlaceOutOfPlaceRows() {
        for (ViewRow* row : outOfPlace_) DisplayedKeys.Erase(row);
        std::vector<ViewRow*> rows(outOfPlace_.begin(), outOfPlace_.end());
        std::vector<std::size_t> places;
        const int width = SortKeyWidth();
        if (width <= 0 || width > kMaxPlacedKey) {
            std::sort(rows.begin(), rows.end(),
                      [this](const ViewRow* a, const ViewRow* b) { return RowLess(a, b); });
            DisplayedKeys.UpperBounds(
                rows.size(), [&](std::size_t i, const ViewRow* other) { return RowLess(rows[i], other); },
                places);
        } else {
            struct KeyColumn {
                const MInterface* column;
                std::size_t width;
                bool ascending;
            };
            std::vector<KeyColumn> columns;
            for (const MInterfaceSortingData& sortKey : SortColumns) {
                const MInterface& column = RowFormat->GetColumn(sortKey.column);
                columns.push_back(
                    {&column, static_cast<std::size_t>(column.GetSortKeyWidth()), sortKey.ascending});
            }
            struct Placed {
                std::array<unsigned char, kMaxPlacedKey> key;
                ViewRow* row;
            };
            std::vector<Placed> placed(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                placed[i].row = rows[i];
                unsigned char* at = placed[i].key.data();
                for (const KeyColumn& key : columns) {
                    key.column->CopySortKey(rows[i]->row.GetData(), at);
                    at += key.width;
                }
            }
            std::sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
                std::size_t at = 0;
                for (const KeyColumn& key : columns) {
                    const int order = std::memcmp(a.key.data() + at, b.key.data() + at, key.width);
                    if (order != 0) return (order < 0) == key.ascending;
                    at += key.width;
                }
                return a.row->key < b.row->key;
            });
            for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = placed[i].row;
            std::array<unsigned char, kMaxPlacedKey> met;
            const auto before = [&](std::size_t i, const ViewRow* other) {
                const unsigned char* mine = placed[i].key.data();
                for (const KeyColumn& key : columns) {
                    key.column->CopySortKey(other->row.GetData(), met.data());
                    const int order = std::memcmp(mine, met.data(), key.width);
                    if (order != 0) return (order < 0) == key.ascending;
                    mine += key.width;
                }
                return rows[i]->key < other->key;
            };
            DisplayedKeys.UpperBounds(rows.size(), before, places);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) DisplayedKeys.Insert(places[i] + i, rows[i]);
    }

    std::shared_ptr<NodePool> sharedPool_;   // the pool of the store whose records rows share
    mutable RowKeyIndex<ViewRow> keyIndex_;  // the rows of AllRows by their keys (see KeyIndex)
    mutable std::size_t unindexed_ = 0;      // the last rows of AllRows, not yet in keyIndex_
    ColumnVector sortedBy_;                  // the sort columns the display was last ordered by
    std::vector<ViewRow*> outOfPlace_;       // displayed rows that may stand out of that order
    bool allOutOfPlace_ = false;             // too many to list: any displayed row may
};
