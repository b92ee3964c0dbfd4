/*
 * Pins the memory layout of the manager and link records by comparing their raw bytes with
 * expected text. A changed width, order or default of a field, or padding between fields, shows up
 * as a difference. The titles derived from the field descriptions and the limits of the link
 * number are checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fields/MTitleFormat.h"
#include "net/MLinkMsgConnect.h"
#include "net/ManagerAreYouThereAck.h"
#include "net/ManagerHeartbeat.h"
#include "net/ManagerLogon.h"
#include "net/ManagerNotice.h"
#include "net/ManagerRefresh.h"
#include "net/ManagerRequestToBeMaster.h"

namespace {

// Copies sizeof(record) bytes with an explicit length, so zero bytes inside a record are kept and
// compared too.
template <class Record>
std::string Bytes(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

std::string RecordBlanks(std::size_t n) {
    return std::string(n, ' ');
}

// A blank ManagerInfo: Host 50, 'I', BusinessState 20, CompileDate 20, WatchMonitorService 20,
// GatewayVersion 10, Application 40, GatewayName 40, Filler 10.
const std::string kBlankInfo = RecordBlanks(50) + "I" + RecordBlanks(160);

TEST(ManagerRecords, BytesAsBuilt) {
    // Each record starts with its type letter. In the heartbeat the identifier fills 40
    // characters: "GW1" gets 37 blanks, and a text of 45 characters loses its last five, "TAIL!".
    const struct {
        const char* name;
        std::string actual;
        std::string expected;
    } cases[] = {
        {"header", Bytes(ManagerHeader()), "A" + RecordBlanks(40)},
        {"refresh", Bytes(ManagerRefresh()), "R" + RecordBlanks(40) + "I" + RecordBlanks(20)},
        {"request", Bytes(ManagerRequestToBeMaster()), "M" + RecordBlanks(40) + kBlankInfo},
        {"logon", Bytes(ManagerLogon()), "L" + RecordBlanks(40) + kBlankInfo},
        {"are you there ack", Bytes(ManagerAreYouThereAck()), "a" + RecordBlanks(50)},
        {"heartbeat short", Bytes(ManagerHeartbeat("GW1")), "HGW1" + RecordBlanks(37)},
        {"heartbeat long", Bytes(ManagerHeartbeat(std::string(40, 'g') + "TAIL!")),
         "H" + std::string(40, 'g')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    ASSERT_EQ(kBlankInfo.size(), 211u);

    const std::string notice = Bytes(ManagerNotice());
    ASSERT_EQ(notice.size(), 3042u);
    // Letter and identifier take 41 bytes, which leaves 3001 for the body. Its first byte is zero,
    // so the text starts out empty.
    EXPECT_EQ(notice.substr(0, 42), "N" + RecordBlanks(40) + std::string(1, '\0'));
}

TEST(ManagerRecords, FieldNameTables) {
    // The argument serves only to name the record type. Every title is followed by a blank, hence
    // the blank at the end of the expected texts.
    const auto titles = [](auto record) {
        MTitleFormat format;
        DescribeFieldTypes<decltype(record)>(format);
        std::string joined;
        for (const std::string& title : format.GetTitles()) joined += title + " ";
        return joined;
    };
    EXPECT_EQ(titles(ManagerRefresh()), "Header.MsgType Header.GatewayId TechnicalState BusinessState ");
    EXPECT_EQ(
        titles(ManagerRequestToBeMaster()),
        "Header.MsgType Header.GatewayId Info.Host Info.TechnicalState Info.BusinessState Info.CompileDate "
        "Info.WatchMonitorService Info.GatewayVersion Info.Application Info.GatewayName Info.Filler ");
}

TEST(LinkRecords, BytesAsBuiltAndNumbersClamped) {
    EXPECT_EQ(Bytes(MLinkMsgCommon()), "H000000000");
    EXPECT_EQ(Bytes(MLinkMsgConnect()), "H000000000000000000");
    // The number has nine characters and a minus sign uses one of them, so values are held between
    // -99999999 and 999999999: -5 becomes "-00000005" and 1000000000 becomes "999999999". The nine
    // zeros after it must stay untouched.
    const struct {
        int32_t number;
        const char* digits;
    } cases[] = {{0, "000000000"},          {1234, "000001234"},       {999999999, "999999999"},
                 {1000000000, "999999999"}, {2147483647, "999999999"}, {-5, "-00000005"},
                 {-99999999, "-99999999"},  {-100000000, "-99999999"}, {-2147483647 - 1, "-99999999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        MLinkMsgConnect message;
        message.MsgType.Set(EnumLinkMsgType::Acknowledge);
        message.SetNumber(c.number);
        EXPECT_EQ(Bytes(message), std::string("A") + c.digits + "000000000");
    }
}

}  // namespace
