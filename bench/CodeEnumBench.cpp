// Code enumerations under the row-by-row lookup: sorting a million records by a country-code
// column (ordered by the names' ranks of the codes' rows) against sorting a million integers, and
// finding message-type rows by name against a hash map of the same names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "brae/BraeLetterEnumerations.h"
#include "brae/EnumBraeCountryCode.h"
#include "brae/EnumBraeMsgType.h"
#include "fields/DescribeFields.h"
#include "fields/MObjectFormat.h"

namespace {

// Measures sorting, text output and name lookup of code enumerations, with plain integers and hash
// maps as yardsticks. The sort goes through a column descriptor: DescribeFields passes a
// prototype's field to a collector, the descriptor is made relative to that prototype, and it then
// compares records by address. Random input comes from fixed seeds and is prepared before the
// timed loops, so runs are comparable. The lookup benchmarks walk 4096 prepared entries in a
// circle.
constexpr int kCodeEnumRows = 1000000;

struct CountryRow {
    BraeCountryCode Country;
    static constexpr auto Fields() { return MFields(MField("Country", &CountryRow::Country)); }
};

// Collects one descriptor for each field that DescribeFields presents. The list owns them, and its
// index follows the order in which the fields arrive.
class CodeEnumColumns : public MObjectFormat {
public:
    CodeEnumColumns() : MObjectFormat(true) {}
    void ProcessField(MObjectFunction& field) override { list.push_back(field.CreateInterface()); }
    std::vector<std::unique_ptr<MInterface>> list;
};

void BM_CodeSortBaseline_Integers(benchmark::State& state) {
    std::mt19937 random(42);
    std::vector<int32_t> values(kCodeEnumRows);
    // Seed and modulus are the same as in the country sort, so both benchmarks sort the same
    // sequence of row numbers and differ only in the comparison.
    for (int32_t& v : values) v = static_cast<int32_t>(random() % kBraeCountryCodeCount);
    for (auto _ : state) {
        // Sorting works on a fresh copy, since a second pass over the same vector would find it
        // already sorted. The copy of a million elements is made with the clock stopped.
        state.PauseTiming();
        std::vector<int32_t> copy = values;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kCodeEnumRows);
}
BENCHMARK(BM_CodeSortBaseline_Integers)->Unit(benchmark::kMillisecond);

void BM_CodeSortCountryColumn(benchmark::State& state) {
    std::mt19937 random(42);
    std::vector<CountryRow> rows(kCodeEnumRows);
    for (CountryRow& row : rows) row.Country.Set(static_cast<unsigned>(random() % kBraeCountryCodeCount));
    CountryRow prototype;
    CodeEnumColumns columns;
    DescribeFields(prototype, columns);
    MInterface& column = *columns.list[0];
    // The descriptor was created from the prototype's field. It has to be made relative to the
    // prototype's address before it can be applied to other records, as IsLess does below.
    column.MakeRelative(&prototype);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CountryRow> copy = rows;
        state.ResumeTiming();
        // The comparison goes through the MInterface descriptor and gets only the addresses of the
        // two records, so its cost includes that indirection.
        std::sort(copy.begin(), copy.end(),
                  [&](const CountryRow& a, const CountryRow& b) { return column.IsLess(&a, &b); });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kCodeEnumRows);
}
BENCHMARK(BM_CodeSortCountryColumn)->Unit(benchmark::kMillisecond);

void BM_CodeGetTextCountry(benchmark::State& state) {
    std::vector<BraeCountryCode> codes(4096);
    std::mt19937 random(7);
    for (BraeCountryCode& code : codes) code.Set(static_cast<unsigned>(random() % kBraeCountryCodeCount));
    std::size_t i = 0;
    for (auto _ : state) {
        int length = 0;
        // The mask works as a cheap modulo because 4096 is a power of two: index 4095 is followed
        // by 4096 & 4095 = 0. A different number of codes would need a different mask.
        benchmark::DoNotOptimize(codes[i++ & 4095].GetText(&length, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeGetTextCountry);

// Draws 4096 random rows and keeps their names as separate strings. The seed is fixed, so the hash
// map and the enumeration's own lookup are asked for the same names in the same order.
std::vector<std::string> MessageTypeNames() {
    std::vector<std::string> names;
    std::mt19937 random(9);
    for (int i = 0; i < 4096; ++i) {
        BraeMsgType type;
        type.Set(static_cast<unsigned>(random() % kBraeMsgTypeCount));
        names.push_back(type.ToString());
    }
    return names;
}

void BM_NameLookupBaseline_HashMap(benchmark::State& state) {
    const std::vector<std::string> names = MessageTypeNames();
    std::unordered_map<std::string_view, int> map;
    // Runs from the last row down to row 0. If two rows share a name, the lower one is stored last
    // and wins, so the map answers with the first row of that name.
    for (int i = kBraeMsgTypeCount; i-- > 0;)
        map[MEnumNames<EnumBraeMsgType, kBraeMsgTypeCount>::kNames[i]] = i;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = names[i++ & 4095];
        // The iterator is used without a test for end, which relies on each name having been
        // entered into the map from the enumeration's table.
        benchmark::DoNotOptimize(map.find(std::string_view(name))->second);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameLookupBaseline_HashMap);

void BM_NameLookupMessageType(benchmark::State& state) {
    const std::vector<std::string> names = MessageTypeNames();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = names[i++ & 4095];
        // Find takes a pointer and a length, so the length is passed along rather than left to a
        // terminating zero.
        benchmark::DoNotOptimize(
            MEnumNames<EnumBraeMsgType, kBraeMsgTypeCount>::Find(name.data(), static_cast<int>(name.size())));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameLookupMessageType);

// Name to enumeration for a 16-name and the 310-name enumeration, each beside its floor, an
// std::unordered_map lookup of the same names.
template <class E, int N>
std::vector<std::string> RandomNames() {
    std::vector<std::string> names;
    std::mt19937 random(9);
    // The names are copied into strings of their own, so a lookup has to compare characters and
    // cannot succeed on an equal pointer.
    for (int i = 0; i < 4096; ++i) names.emplace_back(MEnumNames<E, N>::kNames[random() % N]);
    return names;
}

template <class E, int N>
void BM_NameToEnumeration(benchmark::State& state) {
    const std::vector<std::string> names = RandomNames<E, N>();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = names[i++ & 4095];
        benchmark::DoNotOptimize(MEnumNames<E, N>::Find(name.data(), static_cast<int>(name.size())));
    }
    state.SetItemsProcessed(state.iterations());
}

// Building the map is setup and is not timed; the loop measures hashing and one find. The index
// sequence is the same as in BM_NameToEnumeration, so the two figures can be compared directly.
template <class E, int N>
void BM_NameToEnumerationFloor(benchmark::State& state) {
    const std::vector<std::string> names = RandomNames<E, N>();
    std::unordered_map<std::string_view, int> map;
    // Counts down for the same reason as the map above: the lowest index of a repeated name
    // remains.
    for (int k = N; k-- > 0;) map[MEnumNames<E, N>::kNames[static_cast<std::size_t>(k)]] = k;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = names[i++ & 4095];
        // The names were drawn from kNames, which also filled the map, so find always has a hit
        // and the result can be dereferenced.
        benchmark::DoNotOptimize(map.find(std::string_view(name))->second);
    }
    state.SetItemsProcessed(state.iterations());
}
// N is both the size of the name table and the modulus for drawing names, so it must match the
// enumeration's number of names.
BENCHMARK(BM_NameToEnumeration<EnumBraeKTSAccountOwnerType, 16>)->Name("BM_NameToEnumeration/16");
BENCHMARK(BM_NameToEnumerationFloor<EnumBraeKTSAccountOwnerType, 16>)->Name("BM_NameToEnumerationFloor/16");
// The number in the label is plain text, while the size comes from kBraeMsgTypeCount. If the count
// changes, the label has to be changed by hand.
BENCHMARK(BM_NameToEnumeration<EnumBraeMsgType, kBraeMsgTypeCount>)->Name("BM_NameToEnumeration/310");
BENCHMARK(BM_NameToEnumerationFloor<EnumBraeMsgType, kBraeMsgTypeCount>)
    ->Name("BM_NameToEnumerationFloor/310");

}  // namespace
