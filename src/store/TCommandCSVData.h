#pragma once
// The records of one import file of T (AccountImport or PositionImport), in file order, filled
// by CommandCSVData::LoadFile. Record number n (from 1) is Records[n - 1]. Every import record
// has the key (0, 0), so the key operations act on the first record. One thread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/MException.h"
#include "fields/MFieldList.h"
#include "fields/MFixedText.h"
#include "fields/MPaddedText.h"
#include "fields/MStringFloat.h"
#include "fields/MStringInt.h"
#include "store/BaseKey.h"
#include "store/CommandCSVData.h"

// The numbers held as digit texts, whose reading keeps as many digits as the field holds.
template <class F>
inline constexpr bool kIsImportDigitNumber = false;
template <int W, int P, int S, class B>
inline constexpr bool kIsImportDigitNumber<MStringInt<W, P, S, B>> = true;
template <class F, int K, int X, int Y>
inline constexpr bool kIsImportDigitNumber<MStringFloat<F, K, X, Y>> = true;

// The width of the padded texts (MRPString, MLPString and the fields built on them) and of the
// dates and times held as text, whose setters cut a longer text to its first characters; 0 for any
// other field.
template <class F, int N, int P, class A, bool L>
constexpr int ImportPaddedTextWidth(const MPaddedText<F, N, P, A, L>*) {
    return N;
}
template <class F, int W, int P, class A>
constexpr int ImportPaddedTextWidth(const MFixedText<F, W, P, A>*) {
    return W;
}
constexpr int ImportPaddedTextWidth(const void*) {
    return 0;
}
template <class F>
inline constexpr int kImportTextWidth = ImportPaddedTextWidth(static_cast<const F*>(nullptr));

template <class T>
class TCommandCSVData : public CommandCSVData {
public:
    // Reads the loaded line into a new record; a field that raises leaves no record, and so does a
    // line with other fields than the header's, or a number or a text that the record would keep
    // as another (RefuseAlteredFields). The first record is the file's header, the column names,
    // which are no values of their fields.
    void ReadRecord() override {
        CheckFieldCount(Records.empty());
        T record;
        record.FormatObject(Reader);
        if (!Records.empty()) RefuseAlteredFields(record);
        Records.push_back(record);
        RecordLines[static_cast<uint32_t>(Records.size())] = LineCounter;
    }
    int32_t WriteRecords() override {
        for (T& record : Records) {
            Writer.ClearOutput();
            record.FormatObject(Writer);
            WriteLine();
        }
        return static_cast<int32_t>(Records.size());
    }
    void ClearRecords() override { Records.clear(); }
    int32_t GetRecordCount() const override { return static_cast<int32_t>(Records.size()); }

    // Overwrites the first record with the same key.
    virtual void UpdateRecord(T record) {
        const auto at = FindKey(record.GetKey());
        if (at == Records.end()) return;
        *at = record;
        Modified = true;
    }
    virtual void AddRecord(T record) {
        Records.push_back(record);
        Modified = true;
    }
    // Erases the first record with the same key.
    virtual void RemoveRecord(T record) { RemoveRecordByKey(record.GetKey()); }
    virtual void RemoveRecordByKey(BaseKey key) {
        const auto at = FindKey(key);
        if (at == Records.end()) return;
        Records.erase(at);
        Modified = true;
    }

    std::vector<T> Records;

private:
    // A number whose file text its type refuses while the value the field kept of it (its first
    // digits, or its whole part without the fraction) passes would go on as another number, and a
    // text with a character past its field's width would go on as its first characters: the line
    // raises instead. Blanks past the width are padding. A number refused either way is the
    // validator's to name.
    void RefuseAlteredFields(const T& record) const {
        if constexpr (MDescribedRecord<T>) {
            using List = std::remove_cvref_t<decltype(kFieldList<T>)>;
            if constexpr (std::is_void_v<typename List::BaseRecord>)
                CheckFields(record, std::make_index_sequence<static_cast<std::size_t>(List::kCount)>());
        }
    }
    template <std::size_t... I>
    void CheckFields(const T& record, std::index_sequence<I...>) const {
        (CheckField(record.*std::get<I>(kFieldList<T>.fields).member, static_cast<int>(I)), ...);
    }
    template <class F>
    void CheckField(const F& field, int index) const {
        if constexpr (kIsImportDigitNumber<F>) {
            if (F::CheckText(std::string(Reader.FieldText(index)).c_str()) &&
                !F::CheckText(field.ToString().c_str()))
                ThrowMException(1, "Field %s: the number does not fit the field",
                                kFieldList<T>.GetName(index));
        } else if constexpr (kImportTextWidth<F> > 0) {
            constexpr std::size_t width = kImportTextWidth<F>;
            const std::string_view text = Reader.FieldText(index);
            if (text.size() > width && text.find_first_not_of(' ', width) != std::string_view::npos)
                ThrowMException(1, "Field %s: the text is longer than the field",
                                kFieldList<T>.GetName(index));
        }
    }

    typename std::vector<T>::iterator FindKey(const BaseKey& key) {
        return std::find_if(Records.begin(), Records.end(),
                            [&](const T& record) { return record.GetKey() == key; });
    }
};
