/*
 * Checks a 122-byte acknowledgment message whose fields are plain characters at fixed offsets: a
 * 24-byte header followed by 13 fields of its own. Reading is checked by comparing the object's
 * memory with the received bytes, for whole, long and cut-off messages. The two recorder classes
 * then stand in for formats and note the calls they get, which shows the order of levels and
 * fields that DescribeClass and FormatObject hand out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "MessageBytes.h"
#include "brae/BraeFieldTypes.h"
#include "brae/Brae_KB_PositionAcknowledgment.h"
#include "fields/MObjectClassFunction.h"
#include "fields/MObjectFormat.h"
#include "fields/MObjectFunction.h"
#include "fields/MStaticClassFunction.h"
#include "fields/MStaticFormat.h"
#include "fields/MTStaticFunction.h"
#include "support/LogRecorder.h"

namespace {

// A received acknowledgment, field by field.
const std::string kReceived = std::string("KB") + "093015" + "TRADER01" + "00000042" +  // header
                              "20240315" + " " + "ACC-1           " + "GX" + "ABC " + "00000005" +
                              "00000000" + "C" + "MASTER-9        " + "ID-77           " + "P123" +
                              "20240316" + "101112";

TEST(Brae_KB_PositionAcknowledgment, NewAcknowledgmentHoldsTheDefaults) {
    const Brae_KB_PositionAcknowledgment kb;
    EXPECT_EQ(static_cast<int>(Brae_KB_PositionAcknowledgment::GetMsgType()), 231);
    // Number fields start as eight zeros and all others as blanks. The run of 14 blanks after the
    // type covers time and trader, the 36 cover two 16-character accounts and the 4-character
    // participant, and the last 14 cover the submission date and time.
    EXPECT_EQ(Bytes(kb), std::string("KB") + std::string(14, ' ') + "00000000" + std::string(8, ' ') + " " +
                             std::string(16, ' ') + "  " + "    " + "00000000" + "00000000" + " " +
                             std::string(36, ' ') + std::string(14, ' '));
}

TEST(Brae_KB_PositionAcknowledgment, ReadsEveryFieldAtItsOffset) {
    // Read is given this size, so a wrong test message must stop the test before the offsets are
    // compared.
    ASSERT_EQ(kReceived.size(), 122u);
    Brae_KB_PositionAcknowledgment kb;
    kb.Read(kReceived.data(), static_cast<int>(kReceived.size()));
    EXPECT_EQ(Bytes(kb), kReceived);
    EXPECT_EQ(Brae_KB_PositionAcknowledgment::GetUserSequenceID(kb.UserSequenceID), 42);
    // ToString drops the blanks that pad the field, while the stored bytes keep them, as the
    // comparison of all bytes above shows.
    EXPECT_EQ(kb.AccountNumber.ToString(), "ACC-1");
    EXPECT_EQ(kb.Instrument.ToString(), "ABC");
    // The offset counts from the start of the message, header included: 24 + 8 + 1 + 16 = 49. Two
    // characters of group and four of instrument follow.
    EXPECT_EQ(kReceived.substr(Brae_KB_PositionAcknowledgment::GroupOffset(), 6), "GXABC ");
    EXPECT_EQ(kb.LongQuantity.GetValue(), 5);
    EXPECT_TRUE(kb.ResponseStatus.Is(EnumBraeKTSStatus::EntrySucessfullyCreated));
    EXPECT_EQ(kb.MasterAccountId.ToString(), "MASTER-9");
    EXPECT_EQ(kb.ApprovedParticipantId.ToString(), "P123");
    EXPECT_EQ(kb.SubmissionTime.ToString(), "101112");
}

// A whole message is read in one copy: over random bytes (high bytes and zeros included) it must
// agree with the field-by-field reading that a message one byte short takes, which keeps every
// field but the last.
TEST(Brae_KB_PositionAcknowledgment, AWholeMessageReadsAsFieldByField) {
    const Brae_KB_PositionAcknowledgment defaults;
    // The seed is the loop counter, so a failing case can be repeated from the seed printed with
    // it.
    for (unsigned seed = 1; seed <= 500; ++seed) {
        std::mt19937 random(seed);
        // Lengths of 122 to 124 also show that bytes after the message are ignored.
        std::string received(122 + random() % 3, ' ');
        // About a quarter of the bytes are forced to blanks, which purely random bytes would
        // seldom contain.
        for (char& c : received) c = static_cast<char>(random() % 4 == 0 ? ' ' : random() % 256);
        Brae_KB_PositionAcknowledgment whole;
        whole.Read(received.data(), static_cast<int>(received.size()));
        Brae_KB_PositionAcknowledgment fieldByField;
        LogRecorder log;
        // One byte short cuts into the last field, which covers bytes 116 to 121, so that field
        // keeps its default while the 116 bytes before it are taken over.
        fieldByField.Read(received.data(), 121);
        ASSERT_EQ(Bytes(whole), received.substr(0, 122)) << "seed " << seed;
        ASSERT_EQ(Bytes(fieldByField), received.substr(0, 116) + Bytes(defaults).substr(116))
            << "seed " << seed;
    }
}

TEST(Brae_KB_PositionAcknowledgment, FillerThatIsNotBlankIsKept) {
    std::string received = kReceived;
    // Offset 32 is the filler: 24 bytes of header and 8 of report date come before it.
    received[32] = 'Z';
    Brae_KB_PositionAcknowledgment kb;
    LogRecorder log;
    kb.Read(received.data(), static_cast<int>(received.size()));
    EXPECT_EQ(kb.Filler1.ToString(), "Z");
    EXPECT_EQ(Bytes(kb), received);
    EXPECT_TRUE(log.messages.empty());
}

TEST(Brae_KB_PositionAcknowledgment, NothingIsReadBeyondTheReceivedLength) {
    const Brae_KB_PositionAcknowledgment defaults;
    // A field that is cut off is dropped as a whole. Length 60 ends inside the long quantity at
    // bytes 55 to 62, so 55 bytes are kept; length 55 ends exactly on a field boundary and keeps
    // all 55. With length 1 even the two-character type is incomplete, so nothing is kept.
    const struct {
        int length;
        int keptBytes;  // the received bytes kept: fields wholly within the length
    } cases[] = {{60, 55}, {55, 55}, {54, 51}, {121, 116}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Brae_KB_PositionAcknowledgment kb;
        LogRecorder log;
        kb.Read(kReceived.data(), c.length);
        EXPECT_EQ(Bytes(kb), kReceived.substr(0, c.keptBytes) + Bytes(defaults).substr(c.keptBytes));
        // The short length is logged at level 3 in each of these cases, even for a message of 0
        // bytes.
        EXPECT_TRUE(log.Has(3, "Received message of " + std::to_string(c.length) + " bytes"));
    }
    // A second read starts again from the defaults.
    Brae_KB_PositionAcknowledgment kb;
    // Fills every field first, so the fields after the header can match the defaults below only if
    // the second read resets them.
    kb.Read(kReceived.data(), 122);
    LogRecorder log;
    kb.Read(kReceived.data(), 24);
    EXPECT_EQ(Bytes(kb), kReceived.substr(0, 24) + Bytes(defaults).substr(24));
}

TEST(Brae_KB_PositionAcknowledgment, FieldNamesAndTags) {
    // Index 0 is the first field after the header; the header fields are not counted here.
    const char* const names[] = {"ReportDate",      "Filler1",      "AccountNumber",         "Group",
                                 "Instrument",      "LongQuantity", "ShortQuantity",         "ResponseStatus",
                                 "MasterAccountId", "AccountId",    "ApprovedParticipantId", "SubmissionDate",
                                 "SubmissionTime"};
    // The filler has no tag, so its entry is null and its tag length, checked at the end, is 0.
    const char* const tags[] = {"827", nullptr, "1",  "6004", "2164", "196", "197",
                                "127", "5310",  "30", "26",   "6143", "70"};
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(Brae_KB_PositionAcknowledgment::GetFieldName(i), names[i]);
        EXPECT_EQ(Brae_KB_PositionAcknowledgment::GetFieldNameLength(i),
                  static_cast<int>(std::strlen(names[i])));
        if (tags[i]) {
            EXPECT_STREQ(Brae_KB_PositionAcknowledgment::GetFieldTag(i), tags[i]);
        } else {
            EXPECT_EQ(Brae_KB_PositionAcknowledgment::GetFieldTag(i), nullptr);
        }
    }
    // The valid indexes are 0 to 12; the first one beyond them gives null.
    EXPECT_EQ(Brae_KB_PositionAcknowledgment::GetFieldName(13), nullptr);
    EXPECT_EQ(Brae_KB_PositionAcknowledgment::GetFieldTagLength(1), 0);
}

// Records the levels and field types handed to a type-level format.
class TypeRecorder : public MStaticFormat {
public:
    // Called once per level, so the name index starts again at 0 each time. The names object is
    // only pointed to and must stay valid while the fields of its level are processed.
    void BeginObject(MStaticClassFunction& names) override {
        names_ = &names;
        next_ = 0;
        events.push_back("begin");
    }
    // A negative limit means no limit. Otherwise the counter runs on across the levels: with a
    // limit of 6, six calls return true and the seventh false.
    bool NextField() override { return limit < 0 || fields++ < limit; }
    void ProcessField(MStaticFunction& field) override {
        events.push_back(names_->GetFieldName(next_++));
        // Through the reference, typeid gives the type of the actual object, which tells the field
        // types apart. A type_index is stored because type_info itself cannot be copied.
        types.emplace_back(typeid(field));
    }
    void EndObject() override { events.push_back("end"); }

    int limit = -1;
    int fields = 0;
    std::vector<std::string> events;
    std::vector<std::type_index> types;

private:
    MStaticClassFunction* names_ = nullptr;
    int next_ = 0;
};

// Records the fields with their data handed to an object-level format.
class DataRecorder : public MObjectFormat {
public:
    void BeginObject(MObjectClassFunction& names) override {
        names_ = &names;
        next_ = 0;
        events.push_back("begin");
    }
    void ProcessField(MObjectFunction& field) override {
        int length = 0;
        bool terminated = false;
        const char* text = field.GetText(&length, &terminated);
        // The text is built from pointer and length, so it need not end in a zero character. The
        // index is used for both name and name length and may therefore only advance afterwards.
        events.push_back(std::string(names_->GetFieldName(next_)) + "[" +
                         std::to_string(names_->GetFieldNameLength(next_)) +
                         "]=" + std::string(text, length));
        ++next_;
    }
    void EndObject() override { events.push_back("end"); }

    std::vector<std::string> events;

private:
    MObjectClassFunction* names_ = nullptr;
    int next_ = 0;
};

// Gives the type that TypeRecorder notes for a field of type T, so an expected list can be written
// with the field types alone.
template <class T>
std::type_index TypeOf() {
    return typeid(MTStaticFunction<T>);
}

TEST(Brae_KB_PositionAcknowledgment, DescribeClassHandsTheHeaderPartsFirst) {
    TypeRecorder format;
    Brae_KB_PositionAcknowledgment::DescribeClass(format);
    // The fields come in three levels, each between its own begin and end: the message type, the
    // rest of the header, and the message's own fields.
    EXPECT_EQ(format.events, (std::vector<std::string>{"begin",
                                                       "MsgType",
                                                       "end",
                                                       "begin",
                                                       "UserTime",
                                                       "TraderID",
                                                       "UserSequenceID",
                                                       "end",
                                                       "begin",
                                                       "ReportDate",
                                                       "Filler1",
                                                       "AccountNumber",
                                                       "Group",
                                                       "Instrument",
                                                       "LongQuantity",
                                                       "ShortQuantity",
                                                       "ResponseStatus",
                                                       "MasterAccountId",
                                                       "AccountId",
                                                       "ApprovedParticipantId",
                                                       "SubmissionDate",
                                                       "SubmissionTime",
                                                       "end"}));
    using Text16 = MRPString<16, 32, MValAccept>;
    // The first four types belong to MsgType, UserTime, TraderID and UserSequenceID and are
    // skipped here.
    const std::vector<std::type_index> own(format.types.begin() + 4, format.types.end());
    EXPECT_EQ(own, (std::vector<std::type_index>{
                       TypeOf<MDateYYYYMMDD>(), TypeOf<MChar>(), TypeOf<BraeKTSAccountNumber>(),
                       TypeOf<MRPString<2, 32, MValAccept> >(), TypeOf<MRPString<4, 32, MValAccept> >(),
                       TypeOf<BraeNb8>(), TypeOf<BraeNb8>(), TypeOf<BraeKTSStatus>(), TypeOf<Text16>(),
                       TypeOf<Text16>(), TypeOf<MRPString<4, 32, MValAccept> >(), TypeOf<MDateYYYYMMDD>(),
                       TypeOf<MTimeHHMMSS>()}));
}

TEST(Brae_KB_PositionAcknowledgment, DescribeClassStopsWhenTheFormatAsksNoMore) {
    TypeRecorder format;
    // Four header fields and two of the message's own use up the limit. The open level must still
    // be closed, so "end" follows Filler1.
    format.limit = 6;
    Brae_KB_PositionAcknowledgment::DescribeClass(format);
    EXPECT_EQ(format.events,
              (std::vector<std::string>{"begin", "MsgType", "end", "begin", "UserTime", "TraderID",
                                        "UserSequenceID", "end", "begin", "ReportDate", "Filler1", "end"}));
}

TEST(Brae_KB_PositionAcknowledgment, FormatObjectHandsTheFieldsWithTheirData) {
    Brae_KB_PositionAcknowledgment kb;
    kb.Read(kReceived.data(), static_cast<int>(kReceived.size()));
    DataRecorder format;
    kb.FormatObject(format);
    // Three levels give 3 begins and 3 ends, and the 1 + 3 + 13 fields make up the other 17
    // events. The indexes below rely on this count.
    ASSERT_EQ(format.events.size(), 23u);
    // The text is the name of the message type, not the two characters "KB" that the message
    // carries.
    EXPECT_EQ(format.events[1], "MsgType[7]=BraePositionAcknowledgment");
    // The number is shown without the leading zeros of the stored "00000042".
    EXPECT_EQ(format.events[6], "UserSequenceID[14]=42");
    EXPECT_EQ(format.events[9], "ReportDate[10]=20240315");
    EXPECT_EQ(format.events[11], "AccountNumber[13]=ACC-1");
    // The stored character is C, and the text handed to the format is the name of that status.
    EXPECT_EQ(format.events[16], "ResponseStatus[14]=EntrySucessfullyCreated");
    EXPECT_EQ(format.events[21], "SubmissionTime[14]=101112");
    EXPECT_EQ(format.events[22], "end");
}

}  // namespace
