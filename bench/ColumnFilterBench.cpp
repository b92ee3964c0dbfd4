// The filter tests of column descriptors over many records with one constant operand: a number
// column and a date-time column against comparing integers parsed once with std::from_chars, and
// an enumeration column compared by text.
#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brae/EnumBraeCountryCode.h"
#include "fields/DescribeFields.h"
#include "fields/MIntX.h"
#include "fields/MObjectFormat.h"
#include "fields/MTTimePoint.h"

namespace {

// Measures how fast column descriptors test 4096 records against an operand given as text. Table
// builds the records and one descriptor for each field, and makes the descriptors relative so that
// they accept any record's address. Filter runs the greater-than test for a column chosen by
// index, and two further benchmarks test for contained text. The baseline parses the operand once
// per pass and compares plain integers, which shows what the text interface costs on top.
constexpr int kFilterRows = 4096;

struct FilterRow {
    MInt Quantity;
    MDateTimeTimePoint Time;
    BraeCountryCode Country;
    static constexpr auto Fields() {
        return MFields(MField("Quantity", &FilterRow::Quantity), MField("Time", &FilterRow::Time),
                       MField("Country", &FilterRow::Country));
    }
};

// Keeps the descriptors in the order of FilterRow::Fields: 0 is Quantity, 1 is Time and 2 is
// Country. The benchmarks address them by these numbers, so a reordered field list changes what
// they measure.
class FilterColumns : public MObjectFormat {
public:
    FilterColumns() : MObjectFormat(true) {}
    void ProcessField(MObjectFunction& field) override { list.push_back(field.CreateInterface()); }
    std::vector<std::unique_ptr<MInterface>> list;
};

struct Table {
    Table() : rows(kFilterRows) {
        // The generator starts from the same seed in every Table, so all benchmarks here filter
        // identical records.
        std::mt19937 random(5);
        for (FilterRow& row : rows) {
            row.Quantity.SetValue(static_cast<int32_t>(random() % 100000));
            // Values run from 1700000000 to 1799999999. Read as Unix seconds that is November 2023
            // to January 2027, so an operand in January 2025 leaves records on both sides.
            row.Time.SetUnits(1700000000 + static_cast<int64_t>(random() % 100000000), TIME_UNIT_SECOND);
            row.Country.Set(static_cast<unsigned>(random() % kBraeCountryCodeCount));
        }
        FilterRow prototype;
        DescribeFields(prototype, columns);
        // The prototype ends with this constructor. Making the descriptors relative here lets them
        // work on the address passed to each call instead of on the prototype.
        for (auto& column : columns.list) column->MakeRelative(&prototype);
    }
    std::vector<FilterRow> rows;
    FilterColumns columns;
};

void BM_FilterBaseline_FromChars(benchmark::State& state) {
    Table table;
    const std::string operand = "50000";
    for (auto _ : state) {
        int32_t limit = 0;
        // The parse sits inside the timed loop but outside the row loop, so its cost is spread
        // over 4096 comparisons.
        std::from_chars(operand.data(), operand.data() + operand.size(), limit);
        int count = 0;
        for (const FilterRow& row : table.rows) count += row.Quantity.GetValue() > limit;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFilterRows);
}
BENCHMARK(BM_FilterBaseline_FromChars);

void Filter(benchmark::State& state, int columnIndex, const std::string& operand) {
    Table table;
    const MInterface& column = *table.columns.list[static_cast<std::size_t>(columnIndex)];
    for (auto _ : state) {
        int count = 0;
        // The operand stays text and is handed over for every row, so any repeated work on it
        // inside the descriptor shows up in the figure. The boolean result adds 0 or 1 to the
        // count.
        for (const FilterRow& row : table.rows) count += column.IsGreaterText(&row, operand);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFilterRows);
}

void BM_FilterNumberColumn(benchmark::State& state) {
    // Uses the baseline's operand. Quantities lie between 0 and 99999, so about half of the rows
    // pass and the outcome is hard to predict from row to row.
    Filter(state, 0, "50000");
}
BENCHMARK(BM_FilterNumberColumn);

void BM_FilterDateTimeColumn(benchmark::State& state) {
    Filter(state, 1, "20250101 120000");
}
BENCHMARK(BM_FilterDateTimeColumn);

void BM_FilterEnumerationColumn(benchmark::State& state) {
    Filter(state, 2, "Germany");
}
BENCHMARK(BM_FilterEnumerationColumn);

void BM_FilterEnumerationContains(benchmark::State& state) {
    Table table;
    const MInterface& column = *table.columns.list[2];
    const std::string pattern = "land";
    for (auto _ : state) {
        int count = 0;
        // The loop is written out because Filter is tied to IsGreaterText. Each row is searched
        // for the pattern anywhere in its text, not compared in order.
        for (const FilterRow& row : table.rows) count += column.ContainsText(&row, pattern, false);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFilterRows);
}
BENCHMARK(BM_FilterEnumerationContains);

void BM_FilterDateTimeContains(benchmark::State& state) {
    Table table;
    const MInterface& column = *table.columns.list[1];
    // With a slash on both sides the pattern can only match a part that the text itself encloses
    // in slashes.
    const std::string pattern = "/03/";
    for (auto _ : state) {
        int count = 0;
        for (const FilterRow& row : table.rows) count += column.ContainsText(&row, pattern, false);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFilterRows);
}
BENCHMARK(BM_FilterDateTimeContains);

}  // namespace
