/*
 * Runs the same operations on a RowSequence and on a plain vector of row pointers, the model, and
 * expects both to agree. Tests that change the contents step by step must make the same change to
 * the model, since the next comparison reads both. The rows belong to a vector of unique_ptr
 * declared before the sequence, so they outlive it; the sequence and the model get raw pointers.
 * The random generators have fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "store/RowSequence.h"

namespace {

struct Row {
    // Tells rows apart and gives the ordered and searching tests something to compare.
    int value = 0;
    // The sequence is given this member through its template argument, so a row carries its own
    // link. Contains takes just the row, without a sequence.
    RowLink link;
};

using Sequence = RowSequence<Row, &Row::link>;

// The walk compares the whole order, while At and IndexOf are sampled at no more than 50 positions
// to keep repeated calls cheap: with 6000 rows the step is 121, below 50 rows it is 1. A failed
// ASSERT leaves this helper, not the test that called it.
void ExpectSame(const Sequence& sequence, const std::vector<Row*>& model) {
    ASSERT_EQ(sequence.size(), model.size());
    std::vector<Row*> walked;
    sequence.ForEach([&](Row* row) { walked.push_back(row); });
    ASSERT_EQ(walked, model);
    for (std::size_t i = 0; i < model.size(); i += 1 + model.size() / 50) {
        EXPECT_EQ(sequence.At(i), model[i]);
        EXPECT_EQ(sequence.IndexOf(model[i]), i);
    }
}

// Random inserts, appends and erases across many blocks, checked against a plain vector.
TEST(RowSequence, AgreesWithAVectorThroughSplitsAndMerges) {
    std::vector<std::unique_ptr<Row>> rows;
    for (int i = 0; i < 6000; ++i) rows.push_back(std::make_unique<Row>(Row{i, {}}));
    Sequence sequence;
    std::vector<Row*> model;
    std::mt19937 random(7);
    std::size_t next = 0;
    for (int step = 0; step < 20000; ++step) {
        const unsigned action = random() % 10;
        // While unused rows remain, 3 actions in 10 append, 3 insert and 4 erase. Once next
        // reaches the end, the first two branches are closed and each step erases until the model
        // is empty. An erased row is not added again, as next only moves forward.
        if (next < rows.size() && action < 3) {
            sequence.PushBack(rows[next].get());
            model.push_back(rows[next++].get());
        } else if (next < rows.size() && action < 6) {
            // The + 1 allows at to equal the size, so inserting behind the last row is covered,
            // and an empty model does not cause a division by zero.
            const std::size_t at = random() % (model.size() + 1);
            sequence.Insert(at, rows[next].get());
            model.insert(model.begin() + static_cast<long>(at), rows[next++].get());
        } else if (!model.empty()) {
            const std::size_t at = random() % model.size();
            EXPECT_TRUE(Sequence::Contains(model[at]));
            sequence.Erase(model[at]);
            // Asked before the model drops the pointer; afterwards model[at] would be another row
            // or past the end.
            EXPECT_FALSE(Sequence::Contains(model[at]));
            model.erase(model.begin() + static_cast<long>(at));
        }
        if (step % 997 == 0) ExpectSame(sequence, model);
    }
    ExpectSame(sequence, model);

    // Rebuilt in another order; the rows left out are told so.
    std::vector<Row*> half(model.begin(), model.begin() + static_cast<long>(model.size() / 2));
    std::reverse(half.begin(), half.end());
    sequence.Assign(half);
    ExpectSame(sequence, half);
    for (std::size_t i = model.size() / 2; i < model.size(); ++i) EXPECT_FALSE(Sequence::Contains(model[i]));
    sequence.Clear();
    EXPECT_TRUE(sequence.empty());
    for (Row* row : half) EXPECT_FALSE(Sequence::Contains(row));
}

// Blocks added at the end one after another (their count passing several powers of two), after
// rows put into earlier blocks and after a rebuild, all of different sizes: every row's index and
// the row at every index stay right; so they do through rebuilds into fewer and more blocks than
// the sequence has in hand.
TEST(RowSequence, AppendedBlocksKeepEveryIndexAfterInsertsAndRebuilds) {
    std::vector<std::unique_ptr<Row>> rows;
    for (int i = 0; i < 40000; ++i) rows.push_back(std::make_unique<Row>(Row{i, {}}));
    Sequence sequence;
    std::vector<Row*> model;
    std::mt19937 random(11);
    std::size_t next = 0;
    const auto append = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            sequence.PushBack(rows[next].get());
            model.push_back(rows[next++].get());
        }
    };
    const auto insertSome = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = random() % (model.size() + 1);
            sequence.Insert(at, rows[next].get());
            model.insert(model.begin() + static_cast<long>(at), rows[next++].get());
        }
    };
    // The appends and inserts below use 45 * kFillBlock + 1021 rows in all, so the 40000 rows
    // suffice for a kFillBlock of up to 866.
    append(Sequence::kFillBlock * 5 + 17);
    insertSome(300);
    append(Sequence::kFillBlock * 11 + 3);
    ExpectSame(sequence, model);
    std::vector<Row*> rebuilt(model.rbegin(), model.rend());
    // The order is already reversed, so the 100 rows dropped are those that stood first before.
    rebuilt.resize(rebuilt.size() - 100);
    sequence.Assign(rebuilt);
    model = rebuilt;
    append(Sequence::kFillBlock * 20 + 1);
    insertSome(700);
    append(Sequence::kFillBlock * 9);
    ExpectSame(sequence, model);
    // Checks each position, where ExpectSame samples, so a wrong index in a single block cannot
    // slip through.
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(sequence.At(i), model[i]) << i;
        ASSERT_EQ(sequence.IndexOf(model[i]), i) << i;
    }

    // Rebuilt smaller, then larger than the blocks in hand: the rows left out are told so.
    const std::vector<Row*> few(model.begin(), model.begin() + 700);
    // The model keeps its longer contents here, so model[700] is the first row left out.
    sequence.Assign(few);
    ExpectSame(sequence, few);
    EXPECT_FALSE(Sequence::Contains(model[700]));
    std::vector<Row*> all;
    // Mixes rows now in the sequence, rows dropped by earlier rebuilds and rows not yet added.
    for (const auto& row : rows) all.push_back(row.get());
    sequence.Assign(all);
    ExpectSame(sequence, all);
}

TEST(RowSequence, UpperBoundFindsTheInsertionPlaceOfAnOrderedSequence) {
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<Row*> ordered;
    for (int i = 0; i < 3000; ++i) {
        // Even values leave a gap for each odd probe: 1023 gives place 512, while 1024 equals the
        // row at 512 and gives 513, behind it.
        rows.push_back(std::make_unique<Row>(Row{i * 2, {}}));
        ordered.push_back(rows.back().get());
    }
    Sequence sequence;
    sequence.Assign(ordered);
    const auto less = [](const Row* a, const Row* b) { return a->value < b->value; };
    for (int value : {-1, 0, 1, 1023, 1024, 2047, 5998, 5999, 7000}) {
        Row probe{value, {}};
        const std::size_t expected = static_cast<std::size_t>(
            std::upper_bound(ordered.begin(), ordered.end(), &probe, less) - ordered.begin());
        EXPECT_EQ(sequence.UpperBound(&probe, less), expected) << value;
    }
    Sequence empty;
    Row probe{1, {}};
    EXPECT_EQ(empty.UpperBound(&probe, less), 0u);
    // Many searched together (equal values, below all, above all) give the same places.
    const std::vector<int> values = {7000, -1, 0, 1, 1023, 1024, 1024, 2047, 5998, 5999, 3};
    std::vector<std::size_t> places;
    // The callback gets the number of the search and a row, and says whether the searched value
    // sorts before that row, the same test as less(probe, row). The values are unsorted, and
    // places must come back in their order.
    sequence.UpperBounds(
        values.size(), [&](std::size_t i, const Row* row) { return values[i] < row->value; }, places);
    ASSERT_EQ(places.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        Row searched{values[i], {}};
        EXPECT_EQ(places[i], sequence.UpperBound(&searched, less)) << values[i];
    }
    // places still holds the previous results, so this also checks that they are replaced by
    // zeros.
    empty.UpperBounds(
        values.size(), [&](std::size_t i, const Row* row) { return values[i] < row->value; }, places);
    EXPECT_EQ(places, std::vector<std::size_t>(values.size(), 0));
}

// Walks down and up, over blocks left at many sizes by erases, agree with a plain loop.
TEST(RowSequence, FindFromStopsAtTheFirstAcceptedRowInEitherDirection) {
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<Row*> model;
    Sequence sequence;
    for (int i = 0; i < 3000; ++i) {
        rows.push_back(std::make_unique<Row>(Row{i, {}}));
        sequence.PushBack(rows.back().get());
        model.push_back(rows.back().get());
    }
    // Shrink the second block and take out the third and fourth.
    for (int i = 512; i < 2048; ++i) {
        // Values 1020 to 1535 stay. Position 512 then holds value 1020 and position 1028 holds
        // 2048, leaving 1980 rows.
        if (i < 1020 || i >= 1536) {
            sequence.Erase(rows[static_cast<std::size_t>(i)].get());
            model.erase(std::find(model.begin(), model.end(), rows[static_cast<std::size_t>(i)].get()));
        }
    }
    // Both ends are included, and first > last means walking down. Comparing with last before
    // stepping keeps a downward walk to 0 from wrapping the unsigned index.
    const auto expected = [&](std::size_t first, std::size_t last, auto accept) {
        for (std::size_t i = first;; first <= last ? ++i : --i) {
            if (accept(model[i])) return i;
            if (i == last) return Sequence::npos;
        }
    };
    const std::size_t end = model.size() - 1;
    const std::vector<std::pair<std::size_t, std::size_t>> ranges = {
        {0, end}, {end, 0}, {0, 0}, {end, end}, {500, 520}, {520, 500}, {7, 1200}, {1200, 7}, {511, 512}};
    for (int divisor : {1, 7, 700, 5000}) {
        // Divisor 1 accepts each row and 5000 none, which must give npos. With 700, value 699 has
        // been erased, so 7 up to 1200 stops at value 1399, position 891, and 1200 down to 7 at
        // value 2099, position 1079.
        const auto accept = [divisor](const Row* row) { return row->value % divisor == divisor - 1; };
        for (const auto& [first, last] : ranges) {
            EXPECT_EQ(sequence.FindFrom(first, last, accept), expected(first, last, accept))
                << first << " to " << last << ", every " << divisor;
        }
    }
}

}  // namespace
