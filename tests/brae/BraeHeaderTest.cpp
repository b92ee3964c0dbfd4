/*
 * Checks the parts that messages share: the two-character type code, the incoming header and the
 * outgoing header. The type tests go from index to code and back, and the header tests compare
 * whole byte images, so that order, widths and padding are checked together. The incoming header's
 * functions for the sequence number are used on the outgoing header's field too, as both hold
 * eight digits. The last test covers received bytes, whole and cut short.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MessageBytes.h"
#include "brae/BraeFieldTypes.h"
#include "brae/BraeHeaderIncoming.h"
#include "brae/BraeHeaderOutgoing.h"
#include "brae/BraeMessageTypeData.h"
#include "brae/BraeMsgBase.h"
#include "fields/DescribeFields.h"
#include "fields/MDescFormat.h"
#include "fields/MTitleFormat.h"
#include "support/LogRecorder.h"

namespace {

TEST(BraeMsgBase, SetMsgTypeWritesTheCodeOfTheIndex) {
    const struct {
        uint32_t index;
        const char* code;
    } cases[] = {{1, "TC"},   {103, "TY"},         {224, "AN"}, {309, "  "},
                 {310, "??"}, {4294967295u, "??"}, {0, "??"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Starts from a different type, so the code found must have been written by SetMsgType and
        // not by the constructor.
        BraeMsgBase message(237);
        EXPECT_EQ(Bytes(message.SetMsgType(c.index)), c.code);
    }
    EXPECT_EQ(Bytes(BraeMsgBase()), "??");
    EXPECT_EQ(Bytes(BraeMessageTypeData()), "??");
    // A message built as type 103 carries "TY", which a receiver reads as 262.
    const BraeMsgBase moc(103);
    EXPECT_EQ(GetIncomingMsgType(reinterpret_cast<const char*>(&moc), 2), EnumBraeMsgType::TY);
    EXPECT_EQ(static_cast<int>(EnumBraeMsgType::TY), 262);
}

TEST(BraeHeaderIncoming, NewHeaderIsTheTypeThenBlanksAndZeroDigits) {
    BraeHeaderIncoming header(224);
    // Type 2, user time 6, trader id 8 and sequence number 8: 24 bytes with nothing between them.
    EXPECT_EQ(Bytes(header),
              "AN"
              "      "
              "        "
              "00000000");
    EXPECT_EQ(BraeHeaderIncoming::GetUserSequenceID(header.UserSequenceID), 0);

    BraeHeaderIncoming::SetUserSequenceID(header.UserSequenceID, 123);
    EXPECT_EQ(Bytes(header),
              "AN"
              "      "
              "        "
              "00000123");
    EXPECT_EQ(BraeHeaderIncoming::GetUserSequenceID(header.UserSequenceID), 123);
    EXPECT_EQ(BraeHeaderIncoming::ReadUserSequenceID(header.UserSequenceID), 123);

    // A copy carries every byte.
    header.UserTime.SetText("101112", 6);
    // Four characters in a field of eight: the rest is filled with blanks, as the copy below
    // shows.
    header.TraderID.SetText("TR01");
    const BraeHeaderIncoming copy = header;
    EXPECT_EQ(Bytes(copy),
              "AN"
              "101112"
              "TR01    "
              "00000123");
}

TEST(BraeHeaderIncoming, SequenceNumberKeepsToItsEightDigits) {
    // Values that do not fit are held at the nearest one that does, rather than losing digits:
    // 100000000 becomes 99999999. A minus sign takes one of the eight places, which leaves seven
    // digits, so INT32_MIN becomes -9999999.
    const struct {
        int32_t value;
        const char* digits;
        int32_t readBack;  // -1: not read back
    } cases[] = {
        {0, "00000000", 0},
        {99999999, "99999999", 99999999},
        {100000000, "99999999", 99999999},
        {INT32_MAX, "99999999", 99999999},
        {-5, "-0000005", -1},
        {INT32_MIN, "-9999999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BraeHeaderIncoming header(EnumBraeMsgType::AN);
        BraeNb8& field = BraeHeaderIncoming::SetUserSequenceID(header.UserSequenceID, c.value);
        // The setter returns the very field it was given, not a copy.
        EXPECT_EQ(&field, &header.UserSequenceID);
        // The sequence number starts at 16, after type (2), user time (6) and trader id (8).
        EXPECT_EQ(Bytes(header).substr(16), c.digits);
        if (c.readBack >= 0) {
            EXPECT_EQ(BraeHeaderIncoming::GetUserSequenceID(field), c.readBack);
        }
    }
}

TEST(BraeHeaderIncoming, FieldTables) {
    EXPECT_STREQ(BraeMsgBase::GetFieldName(0), "MsgType");
    EXPECT_EQ(BraeMsgBase::GetFieldNameLength(0), 7);
    EXPECT_STREQ(BraeMsgBase::GetFieldTag(0), "35");
    EXPECT_EQ(BraeMsgBase::GetFieldTagLength(0), 2);
    const struct {
        const char* name;
        int length;
        const char* tag;
    } fields[] = {{"UserTime", 8, "2146"}, {"TraderID", 8, "78"}, {"UserSequenceID", 14, "510"}};
    // Each level numbers its own fields from 0, so index 0 is UserTime here and not the inherited
    // MsgType.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(BraeHeaderIncoming::GetFieldName(i), fields[i].name);
        EXPECT_EQ(BraeHeaderIncoming::GetFieldNameLength(i), fields[i].length);
        EXPECT_STREQ(BraeHeaderIncoming::GetFieldTag(i), fields[i].tag);
        EXPECT_EQ(BraeHeaderIncoming::GetFieldTagLength(i), static_cast<int>(std::strlen(fields[i].tag)));
    }
}

TEST(BraeHeaderIncoming, DescribesTheBaseLevelFirst) {
    MTitleFormat titles;
    DescribeFieldTypes<BraeHeaderIncoming>(titles);
    // The inherited MsgType comes first, then the header's own fields in the order of their bytes.
    EXPECT_EQ(titles.GetTitles(),
              (std::vector<std::string>{"MsgType", "UserTime", "TraderID", "UserSequenceID"}));

    BraeHeaderIncoming header(EnumBraeMsgType::KB);
    header.UserTime.SetText("#C9Z0G", 6);
    header.TraderID.SetText("T7");
    BraeHeaderIncoming::SetUserSequenceID(header.UserSequenceID, 42);
    std::string text;
    MDescFormat format("|", 0, true);
    format.SetOutput(&text);
    format.Start("h", 1);
    DescribeFields(header, format);
    // Values are shown in different ways: the type as its code and name, the user time as nine
    // digits instead of its six characters, the trader id with its padding, and the sequence
    // number without leading zeros.
    EXPECT_EQ(text,
              "h.MsgType [KB]-->[BraePositionAcknowledgment]|h.UserTime [120935016]|h.TraderID [T7      ]|"
              "h.UserSequenceID [42]");
}

TEST(BraeHeaderOutgoing, NewHeaderAndTheAnsweredSequenceNumber) {
    BraeHeaderOutgoing header;
    // Also 24 bytes, but in another order: the sequence number comes straight after the six blanks
    // at offset 2, and its default is zeros, not blanks.
    EXPECT_EQ(Bytes(header),
              "??"
              "      "
              "00000000"
              "      "
              "00");
    BraeHeaderIncoming::SetUserSequenceID(header.AnsweredSequenceID, 1234);
    EXPECT_EQ(Bytes(header),
              "??"
              "      "
              "00001234"
              "      "
              "00");

    // Fills the header exactly: 2 + 6 + 8 + 6 + 2 characters.
    const char ko[] = "KO10111212345678info  01";
    const BraeHeaderOutgoing received = BraeHeaderOutgoing::FromReceived(ko, 24);
    EXPECT_EQ(Bytes(received), ko);
    EXPECT_EQ(BraeHeaderIncoming::ReadUserSequenceID(received.AnsweredSequenceID), 12345678);

    // A message that ends inside the sequence number: it and the fields after it keep their
    // defaults rather than taking part of a number.
    LogRecorder log;
    // Twelve bytes hold the type, the six characters after it and four of the eight digits (2 + 6
    // + 4). Those four, "1234", must not be read as a number of their own.
    const BraeHeaderOutgoing shortKo = BraeHeaderOutgoing::FromReceived(ko, 12);
    EXPECT_EQ(Bytes(shortKo),
              "KO101112"
              "00000000"
              "      "
              "00");
    EXPECT_EQ(BraeHeaderIncoming::ReadUserSequenceID(shortKo.AnsweredSequenceID), 0);
    // Asserted rather than expected, because the next line reads the first message and needs it to
    // exist.
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].level, 3);
}

}  // namespace
