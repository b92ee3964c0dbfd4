/*
 * Tests the message writer that owns a growing buffer. It starts at 4096 bytes and doubles
 * whenever a write would not fit, carrying over what was written so far. It can also begin in a
 * buffer supplied by the caller and move to its own once that is full. Reading calls have no
 * effect on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestValueTypes.h"
#include "fields/MMsgWriter.h"
#include "support/FieldTestRecords.h"

namespace {

struct WriterPair {
    MatchNumber Name;
    TestNumber Amount;

    static constexpr auto Fields() {
        return MFields(MField("Name", &WriterPair::Name), MField("Amount", &WriterPair::Amount));
    }
};

TEST(MMsgWriter, WritesEveryFieldWhateverItsFlagAndStartsOverOnRewind) {
    MMsgWriter writer;
    // The flag says it is not writing, yet DescribeFields below still writes each field: this
    // class does not consult the flag.
    EXPECT_FALSE(writer.IsWriting());
    EXPECT_EQ(writer.GetSize(), 4096);
    WriterPair pair;
    pair.Name.SetText("N1");
    pair.Amount = TestNumber(42);
    DescribeFields(pair, writer);
    // Eight bytes for the padded name, two digits and the delimiter.
    ASSERT_EQ(writer.GetOffset(), 11);
    EXPECT_EQ(std::string(writer.GetData(), 11), "N1      42\xfe");

    writer.Rewind();
    pair.Amount = TestNumber(-3);
    DescribeFields(pair, writer);
    EXPECT_EQ(std::string(writer.GetData(), static_cast<std::size_t>(writer.GetPosition())),
              "N1      -3\xfe");
    writer.Reset();
    EXPECT_EQ(writer.GetOffset(), 0);

    // Reading answers nothing on the writer.
    int length = 77;
    EXPECT_EQ(writer.GetCurrent(), nullptr);
    // Returns null and leaves the length at 77, so the length says nothing unless the pointer is
    // checked first.
    EXPECT_EQ(writer.GetRemaining(&length), nullptr);
    EXPECT_EQ(length, 77);
    writer.Write("abc", 3);
    // Skip is ignored as well: the offset stays at the 3 bytes written.
    writer.Skip(2);
    EXPECT_EQ(writer.GetOffset(), 3);
}

TEST(MMsgWriter, GrowsByDoublingAndKeepsWhatWasWritten) {
    MMsgWriter writer;
    // Two fields of 2048 bytes fill the buffer to the last byte without growing it; the single
    // byte of the flag then forces the step to 8192.
    MRPString<2048> half;
    half.Fill('h');
    FormatField(half, writer);
    half.Fill('H');
    FormatField(half, writer);
    EXPECT_EQ(writer.GetOffset(), 4096);
    EXPECT_EQ(writer.GetSize(), 4096);
    MChar flag;
    flag.SetText("Z", 1);
    FormatField(flag, writer);
    EXPECT_EQ(writer.GetSize(), 8192);
    ASSERT_EQ(writer.GetOffset(), 4097);
    const std::string written(writer.GetData(), 4097);
    EXPECT_EQ(written, std::string(2048, 'h') + std::string(2048, 'H') + "Z");

    // A variable-length text filling the first buffer exactly: its delimiter grows it.
    const std::string text(4096, 't');
    // Both ways of adding a delimiter must make room for themselves, as the text has left none.
    for (bool append : {false, true}) {
        SCOPED_TRACE(append);
        MMsgWriter fresh;
        fresh.Write(text.data(), 4096);
        EXPECT_EQ(fresh.GetSize(), 4096);
        if (append) {
            fresh.AppendDelimiter();
        } else {
            fresh.WriteDelimiter();
        }
        EXPECT_EQ(fresh.GetSize(), 8192);
        ASSERT_EQ(fresh.GetOffset(), 4097);
        EXPECT_EQ(fresh.GetData()[4096], '\xfe');
        EXPECT_EQ(std::string(fresh.GetData(), 4096), text);
    }

    // One write larger than twice the buffer doubles until it fits.
    writer.Rewind();
    writer.Write("ab", 2);
    const std::string big(20000, 'b');
    writer.Write(big.data(), 20000);
    // 20002 bytes are needed: 16384 is still too small, so doubling goes on to 32768.
    EXPECT_EQ(writer.GetSize(), 32768);
    EXPECT_EQ(std::string(writer.GetData(), 20002), "ab" + big);
}

TEST(MMsgWriter, MovesToItsOwnBufferWhenAGivenBufferIsFull) {
    char outside[8] = "-------";
    MMsgWriter writer;
    writer.Start(outside, 4);
    writer.Write("abc", 3);
    EXPECT_EQ(std::string(outside, 4), "abc-");
    // 3 + 2 bytes exceed the 4 available, so the size doubles to 8 and "abc" is copied along. The
    // caller's buffer keeps its old content and gets no further writes, so from here on the result
    // must be taken from GetData().
    writer.Write("de", 2);
    EXPECT_EQ(writer.GetSize(), 8);
    EXPECT_NE(writer.GetData(), outside);
    EXPECT_EQ(std::string(writer.GetData(), 5), "abcde");
    EXPECT_EQ(std::string(outside, 7), "abc----");
}

}  // namespace
