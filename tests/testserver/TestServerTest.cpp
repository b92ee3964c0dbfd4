// The test server against a raw socket client: every frame sent and expected is written out
// here byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/LogRecorder.h"
#include "support/RawBraeClient.h"
#include "support/ScopedTimeZone.h"
#include "support/TestWaits.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

using namespace std::chrono_literals;
using testserver::TestServer;

namespace {

std::string Bytes(const char* text, std::size_t size) {
    return std::string(text, size);
}

const std::string kSubscribed = "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF";

// A user connection frame: 80 bytes of message, end byte, 3 blanks.
std::string LoginFrame(const std::string& name8, const std::string& proof) {
    return Bytes("\x50\x00\x00\x00", 4) + "TCL2" + name8 + proof + "    " + "120000" + "     0" + "99" +
           "20" + kSubscribed + "\x03   ";
}
// "part" with password "secret" at 12:00:00.
const std::string kGoodLogin = LoginFrame("    part", "MzCbMlAW");
const std::string kTK = Bytes("\x14\x00\x00\x00", 4) + "TKTOK1000010000030NP" + "\x03   ";
// Component notice: 104 bytes, header with sequence 00001001.
const std::string kTF = Bytes("\x68\x00\x00\x00", 4) + "TF" + std::string(14, ' ') + "00001001" +
                        std::string(80, ' ') + "\x03   ";

// A heartbeat question frame up to its time field (22 bytes of message: end byte, one blank).
std::string HeartbeatPrefix(const char* number, const char* counter) {
    return Bytes("\x16\x00\x00\x00", 4) + "TH" + number + counter;
}

struct TestServerTest : ::testing::Test {
    void SetUp() override {
        TestServer::Options options;
        options.heartbeatInterval = 100ms;
        server = std::make_unique<TestServer>(options);
        server->AddDemoUsers();
        ASSERT_TRUE(server->Start());
    }
    // Logs "part" in and reads the TK; with the TF, also the load's two heartbeat questions.
    void LogIn(RawBraeClient& client) {
        ASSERT_TRUE(client.IsConnected());
        ASSERT_TRUE(client.Send(kGoodLogin));
        ASSERT_EQ(client.Read(kTK.size()), kTK);
    }
    void CheckHeartbeat(const std::string& frame, const char* number, const char* counter) {
        const std::string prefix = HeartbeatPrefix(number, counter);
        ASSERT_EQ(frame.size(), 28u);
        EXPECT_EQ(frame.substr(0, prefix.size()), prefix);
        EXPECT_EQ(frame.substr(26), "\x03 ");
    }
    // The load after a TF up to its end: TH, BI, BP, TH, NF; then the end-of-load TH unless held.
    void ReadLoad(RawBraeClient& client, const char* first, const char* second, const char* counter1,
                  const char* counter2) {
        CheckHeartbeat(client.Read(28), first, counter1);
        EXPECT_EQ(client.Read(kBI.size()), kBI);
        EXPECT_EQ(client.Read(kBP.size()), kBP);
        CheckHeartbeat(client.Read(28), second, counter2);
        EXPECT_EQ(client.Read(52), NF());
        // The demo accounts (KR, 417 bytes) and positions (KB, 122 bytes), unsolicited.
        for (int i = 0; i < 5; ++i) {
            const std::string frame = client.Read(424);
            EXPECT_EQ(frame.substr(0, 28), Bytes("\xa1\x01\x00\x00", 4) + "KR      00000000        ");
            EXPECT_EQ(frame.substr(421), "\x03  ");
        }
        for (int i = 0; i < 2; ++i) {
            const std::string frame = client.Read(128);
            EXPECT_EQ(frame.substr(0, 28), Bytes("\x7a\x00\x00\x00", 4) + "KB      00000000        ");
            EXPECT_EQ(frame.substr(126), "\x03 ");
        }
    }
    // The reportable dates: yesterday and today, oldest first.
    static std::string NF() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const std::chrono::sys_days today{std::chrono::year_month_day{
            std::chrono::year(local.tm_year + 1900), std::chrono::month(unsigned(local.tm_mon + 1)),
            std::chrono::day(unsigned(local.tm_mday))}};
        return Bytes("\x2c\x00\x00\x00", 4) + "NF" + std::string(22, ' ') + " 002" +
               DateText(today - std::chrono::days(1)) + DateText(today) + "\x03   ";
    }
    static std::string DateText(std::chrono::sys_days day) {
        const std::chrono::year_month_day date(day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                      unsigned(date.day()));
        return text;
    }
    const std::string kBI = Bytes("\xb2\x00\x00\x00", 4) + "BI" + std::string(22, ' ') + "0002" +
                            "OPABC1C200001250020301220ABC" + std::string(17, ' ') + "ABC 20301220 C 125.00" +
                            std::string(9, ' ') + "OPABP1P200001100020301220ABC" + std::string(17, ' ') +
                            "ABC 20301220 P 110.00" + std::string(9, ' ') + "\x03 ";
    const std::string kBP = Bytes("\x78\x00\x00\x00", 4) + "BP" + std::string(22, ' ') + "0002" +
                            "Northwind Trading        NWT1NWT00001PNORTHWND" +
                            "Harbour Securities       HBS1HBS00001PHARBOUR " + "\x03   ";
    std::unique_ptr<TestServer> server;
};

}  // namespace

TEST(ServerMessagesTest, FramesAndCutsAsTheWireLaysThem) {
    EXPECT_EQ(testserver::FrameMessage("TL"), Bytes("\x02\x00\x00\x00TL\x03 ", 8));
    EXPECT_EQ(testserver::FrameMessage("ABC"), Bytes("\x03\x00\x00\x00"
                                                     "ABC\x03",
                                                     8));
    EXPECT_EQ(testserver::FrameMessage("ABCD"), Bytes("\x04\x00\x00\x00"
                                                      "ABCD\x03   ",
                                                      12));
    EXPECT_EQ(testserver::FrameMessage(std::string(256, 'x')).substr(0, 4), Bytes("\x00\x01\x00\x00", 4));

    struct Case {
        std::string bytes;
        testserver::FrameCut cut;
        std::string message;
    } const cases[] = {
        {Bytes("\x02\x00\x00", 3), testserver::FrameCut::Incomplete, ""},
        {Bytes("\x02\x00\x00\x00TL\x03", 7), testserver::FrameCut::Incomplete, ""},
        {Bytes("\x02\x00\x00\x00TL\x03 rest", 12), testserver::FrameCut::Message, "TL"},
        {Bytes("\x02\x00\x00\x00TLx ", 8), testserver::FrameCut::Bad, ""},
        {Bytes("\x00\x00\x01\x00", 4), testserver::FrameCut::Bad, ""},
        {Bytes("\x00\x00\x00\x00\x03   ", 8), testserver::FrameCut::Message, ""},
    };
    for (const Case& c : cases) {
        std::string message;
        std::size_t consumed = 0;
        EXPECT_EQ(testserver::CutFrame(c.bytes, message, consumed), c.cut) << c.bytes;
        if (c.cut == testserver::FrameCut::Message) {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(consumed, 8u);
        }
    }
}

// Oldest first, the day before found through the calendar: across a month's, a year's and a leap
// month's end, and after a day of 23 hours (summer time began the day before).
TEST(TestServerDataTest, TheReportableDatesAreTheDayBeforeThenTheDay) {
    ScopedTimeZone zone(kZoneBerlin);
    const struct {
        int year, month, day, hour, minute;
        std::vector<std::string> dates;
    } cases[] = {
        {2026, 3, 1, 0, 30, {"20260228", "20260301"}},    {2024, 3, 1, 9, 0, {"20240229", "20240301"}},
        {2027, 1, 1, 23, 59, {"20261231", "20270101"}},   {2026, 3, 30, 0, 30, {"20260329", "20260330"}},
        {2026, 10, 26, 23, 30, {"20261025", "20261026"}}, {2026, 12, 11, 12, 0, {"20261210", "20261211"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dates.back());
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_isdst = -1;
        EXPECT_EQ(TestServer::ReportableDates(std::mktime(&local)), c.dates);
    }
}

TEST(ServerMessagesTest, LoadCounterIsBase62AfterItsFirstCharacter) {
    EXPECT_EQ(testserver::LoadCounterText(0), "000000");
    EXPECT_EQ(testserver::LoadCounterText(1), "000001");
    EXPECT_EQ(testserver::LoadCounterText(61), "00000z");
    EXPECT_EQ(testserver::LoadCounterText(62), "000010");
}

TEST_F(TestServerTest, AcceptedLoginGetsTheConnectionAcknowledgment) {
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    ASSERT_TRUE(server->WaitForReceived(1, TestWaitsLeft()));
    EXPECT_EQ(server->GetReceived()[0].bytes, kGoodLogin.substr(4, 80));
}

TEST_F(TestServerTest, RefusedLoginGetsTechnicalErrorThenDisconnection) {
    const std::string refusedTE = Bytes("\x78\x00\x00\x00", 4) + "TE" + std::string(18, ' ') +
                                  "Login refused: unknown user or wrong password" + std::string(55, ' ') +
                                  "\x03   ";
    const std::string tl = Bytes("\x18\x00\x00\x00", 4) + "TL" + std::string(22, ' ') + "\x03   ";
    for (const std::string& frame :
         {LoginFrame("    part", "ffoMzFoT"), LoginFrame("  nobody", "MzCbMlAW")}) {
        RawBraeClient client(server->GetPort(), TestWaitsLeft);
        ASSERT_TRUE(client.IsConnected());
        ASSERT_TRUE(client.Send(frame));
        EXPECT_EQ(client.Read(refusedTE.size() + tl.size()), refusedTE + tl);
    }
}

TEST_F(TestServerTest, InitialLoadEndsWithARepeatedCounterThatGrowsOverLogins) {
    server->StopHeartbeats(true);
    const struct {
        const char* numbers[3];
        const char* counters[2];
    } loads[] = {{{"00000001", "00000002", "00000003"}, {"000001", "000002"}},
                 {{"00000004", "00000005", "00000006"}, {"000003", "000004"}}};
    for (const auto& load : loads) {
        RawBraeClient client(server->GetPort(), TestWaitsLeft);
        LogIn(client);
        ASSERT_TRUE(client.Send(kTF));
        ReadLoad(client, load.numbers[0], load.numbers[1], load.counters[0], load.counters[1]);
        CheckHeartbeat(client.Read(28), load.numbers[2], load.counters[1]);
    }
}

TEST_F(TestServerTest, HeldEndOfLoadIsSentOnRelease) {
    server->StopHeartbeats(true);
    server->HoldEndOfLoad(true);
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    ASSERT_TRUE(client.Send(kTF));
    ReadLoad(client, "00000001", "00000002", "000001", "000002");
    EXPECT_EQ(client.Read(1, 200ms), "");
    server->HoldEndOfLoad(false);
    CheckHeartbeat(client.Read(28), "00000003", "000002");
}

TEST_F(TestServerTest, HeartbeatsFollowTheLoadAtTheInterval) {
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    ASSERT_TRUE(client.Send(kTF));
    ReadLoad(client, "00000001", "00000002", "000001", "000002");
    client.Read(28);
    CheckHeartbeat(client.Read(28), "00000004", "000002");
    server->StopHeartbeats(true);
    client.Read(28, 150ms);  // one may have been under way
    EXPECT_EQ(client.Read(1, 300ms), "");
}

TEST_F(TestServerTest, CommandsAreAnsweredWithTheirSequenceNumber) {
    server->StopHeartbeats(true);
    server->AnswerWithError("AD", "No such account");
    server->LeaveUnanswered("PD");
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    // A command: "XX", UserTime 6, TraderID 8, UserSequenceID 8 at 16, then its fields: those of a
    // deletion of an account (56 bytes, blank; its frame 64), of a position (54; 60), of the
    // delimiter of a day without positions (34; 40) or of an import (29, blank; 36).
    const auto command = [](const std::string& type, const char* sequence) {
        const std::string header = type + std::string(14, ' ') + sequence;
        if (type == "AD") return Bytes("\x38\x00\x00\x00", 4) + header + std::string(32, ' ') + "\x03   ";
        if (type == "PD")
            return Bytes("\x36\x00\x00\x00", 4) + header + "NW-100          OPABC1" + "20260311" + "\x03 ";
        if (type == "PU") return Bytes("\x22\x00\x00\x00", 4) + header + "EP" + "20260311" + "\x03 ";
        return Bytes("\x1d\x00\x00\x00", 4) + header + std::string(5, ' ') + "\x03  ";
    };
    const std::string ko = Bytes("\x18\x00\x00\x00", 4) + "KO      00000042        " + "\x03   ";
    // The delimiter of a day without positions is answered with KO.
    const std::string er = Bytes("\x80\x00\x00\x00", 4) + "ER      00000043            " + "No such account" +
                           std::string(85, ' ') + "\x03   ";
    const std::string ko44 = Bytes("\x18\x00\x00\x00", 4) + "KO      00000045        " + "\x03   ";
    ASSERT_TRUE(client.Send(command("PU", "00000042")));
    EXPECT_EQ(client.Read(ko.size()), ko);
    ASSERT_TRUE(client.Send(command("AD", "00000043")));
    EXPECT_EQ(client.Read(er.size()), er);
    ASSERT_TRUE(
        client.Send(command("PD", "00000044") + command("PU", "00000045") + command("IU", "00000046")));
    EXPECT_EQ(client.Read(ko44.size()), ko44);
    EXPECT_EQ(client.Read(1, 200ms), "");
    ASSERT_TRUE(server->WaitForReceived(6, TestWaitsLeft()));
    const auto received = server->GetReceived();
    EXPECT_EQ(received[5].bytes.substr(0, 2), "IU");
    for (std::size_t i = 1; i < received.size(); ++i) EXPECT_LE(received[i - 1].at, received[i].at);
}

TEST_F(TestServerTest, UserDisconnectionGetsDisconnectionThenClose) {
    const std::string tl = Bytes("\x18\x00\x00\x00", 4) + "TL" + std::string(22, ' ') + "\x03   ";
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    ASSERT_TRUE(client.Send(Bytes("\x0e\x00\x00\x00", 4) + "TD    partTOK1" + "\x03 "));
    EXPECT_EQ(client.Read(tl.size()), tl);
    EXPECT_TRUE(client.WaitForClose());
}

TEST_F(TestServerTest, ScenarioSendsOnRequest) {
    const std::string te = Bytes("\x78\x00\x00\x00", 4) + "TE" + std::string(18, ' ') + "Maintenance" +
                           std::string(89, ' ') + "\x03   ";
    const std::string tl = Bytes("\x18\x00\x00\x00", 4) + "TL" + std::string(22, ' ') + "\x03   ";
    server->StopHeartbeats(true);
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    server->SendTechnicalError("Maintenance");
    EXPECT_EQ(client.Read(te.size()), te);
    server->SendRaw("ZZ12");
    EXPECT_EQ(client.Read(12), Bytes("\x04\x00\x00\x00ZZ12\x03   ", 12));
    server->DropConnections(true);
    EXPECT_EQ(client.Read(tl.size()), tl);
    EXPECT_TRUE(client.WaitForClose());

    RawBraeClient silent(server->GetPort(), TestWaitsLeft);
    LogIn(silent);
    server->DropConnections(false);
    EXPECT_TRUE(silent.WaitForClose());
    EXPECT_EQ(server->GetConnectionCount(), 2);
}

// Refused, the port takes no connection while the open one goes on; taken back, it takes the next
// at once, on the same port.
TEST_F(TestServerTest, RefusedConnectionsLeaveTheOpenSessionAndComeBackOnTheSamePort) {
    server->StopHeartbeats(true);
    RawBraeClient open(server->GetPort(), TestWaitsLeft);
    LogIn(open);
    server->RefuseConnections(true);
    EXPECT_FALSE(RawBraeClient(server->GetPort(), TestWaitsLeft).IsConnected());
    server->SendRaw("ZZ12");
    EXPECT_EQ(open.Read(12), Bytes("\x04\x00\x00\x00ZZ12\x03   ", 12));
    server->RefuseConnections(false);
    RawBraeClient next(server->GetPort(), TestWaitsLeft);
    LogIn(next);
    EXPECT_EQ(server->GetConnectionCount(), 2);
}

TEST_F(TestServerTest, UnreadableFrameClosesThatConnectionOnly) {
    LogRecorder log;
    RawBraeClient other(server->GetPort(), TestWaitsLeft);
    LogIn(other);
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.IsConnected());
    ASSERT_TRUE(client.Send(Bytes("\x00\x00\x01\x00", 4)));
    EXPECT_TRUE(client.WaitForClose());
    EXPECT_TRUE(log.Has(LOG_ERROR, "unreadable frame"));
    server->SendRaw("ZZ12");
    EXPECT_EQ(other.Read(12), Bytes("\x04\x00\x00\x00ZZ12\x03   ", 12));
}

TEST_F(TestServerTest, HistoricalQueriesGetTheirRowsBetweenDelimitersOrAnError) {
    server->StopHeartbeats(true);
    server->AnswerSequenceWithError("00000054", "No data for the period");
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    char today[16];
    char yesterday[16];
    const std::time_t now = std::time(nullptr);
    const std::time_t before = now - 86400;
    std::strftime(today, sizeof today, "%Y%m%d", std::localtime(&now));
    std::strftime(yesterday, sizeof yesterday, "%Y%m%d", std::localtime(&before));
    // A query: 24-byte header with the sequence number at 16, user 25, dates 8 and 8, firm 4: 69
    // bytes, end byte, 2 blanks.
    const auto query = [&](const char* type, const char* sequence, const char* firm,
                           const char* from = nullptr, const char* to = nullptr) {
        return Bytes("\x45\x00\x00\x00", 4) + type + std::string(14, ' ') + sequence + std::string(25, ' ') +
               (from ? from : yesterday) + (to ? to : today) + firm + "\x03  ";
    };
    // Delimiter: 29 bytes of message, end byte, 2 blanks.
    const auto delimiter = [](const char* sequence, const char* code) {
        return Bytes("\x1d\x00\x00\x00", 4) + "IU      " + sequence + "        " + "   " + code + "\x03  ";
    };

    // Accounts of one firm, named by the first four characters of its firm name, on each day: JZ of
    // 433 bytes (frame 440), the KR layout then date and firm unit member.
    ASSERT_TRUE(client.Send(query("HV", "00000050", "HARB")));
    EXPECT_EQ(client.Read(36), delimiter("00000050", "SH"));
    for (const char* day : {yesterday, today}) {
        for (const char* number : {"HB-200          ", "HB-M1           "}) {
            const std::string jz = client.Read(440);
            ASSERT_EQ(jz.size(), 440u);
            EXPECT_EQ(jz.substr(0, 28), Bytes("\xb1\x01\x00\x00", 4) + "JZ      00000050        ");
            EXPECT_EQ(jz.substr(4 + 49, 16), number);
            EXPECT_EQ(jz.substr(4 + 347, 4), "HBS1");
            EXPECT_EQ(jz.substr(4 + 417), std::string(day) + "HBS00001" + "\x03  ");
        }
    }
    EXPECT_EQ(client.Read(36), delimiter("00000050", "EH"));

    // Positions reported in the range: PH of 199 bytes (frame 204), the KB layout, the firm unit
    // member and the instrument's call/put, strike, expiry, class and external symbols.
    ASSERT_TRUE(client.Send(query("PQ", "00000051", "HARB")));
    EXPECT_EQ(client.Read(36), delimiter("00000051", "SO"));
    const std::string ph = client.Read(204);
    ASSERT_EQ(ph.size(), 204u);
    EXPECT_EQ(ph.substr(0, 4 + 72), Bytes("\xc7\x00\x00\x00", 4) + "PH      00000051        " + yesterday +
                                        " " + "HB-200          " + "OPABC1" + "00000010" + "00000000" + " ");
    EXPECT_EQ(ph.substr(4 + 104, 4), "HBS1");
    EXPECT_EQ(ph.substr(4 + 122), std::string("HBS00001") + "C" + "2000012500" + "20301220" + "ABC" +
                                      std::string(17, ' ') + "ABC 20301220 C 125.00" + std::string(9, ' ') +
                                      "\x03");
    EXPECT_EQ(client.Read(36), delimiter("00000051", "EO"));

    // Submission outcomes of each day: OH of 81 bytes (frame 88), written out whole.
    ASSERT_TRUE(client.Send(query("OR", "00000052", "HARB")));
    const auto oh = [](const char* day, const char* outcome) {
        return Bytes("\x51\x00\x00\x00", 4) + "OH      00000052        " + day + "Harbour Securities      " +
               "HBS00001" + "HARBOUR " + outcome + "\x03  ";
    };
    const std::string outcomes = delimiter("00000052", "SU") + oh(yesterday, "S00000001") +
                                 oh(today, "N00000000") + delimiter("00000052", "EU");
    EXPECT_EQ(client.Read(outcomes.size()), outcomes);

    // Today's command history: none yet, then one RA of 360 bytes (frame 368) for the command sent.
    ASSERT_TRUE(client.Send(query("AR", "00000053", "    ", today, today)));
    const std::string empty = delimiter("00000053", "SC") + delimiter("00000053", "EC");
    EXPECT_EQ(client.Read(empty.size()), empty);
    ASSERT_TRUE(client.Send(Bytes("\x22\x00\x00\x00", 4) + "PU" + std::string(14, ' ') + "00000055" + "EP" +
                            today + "\x03 "));
    EXPECT_EQ(client.Read(32), Bytes("\x18\x00\x00\x00", 4) + "KO      00000055        " + "\x03   ");
    ASSERT_TRUE(client.Send(query("AR", "00000056", "    ", today, today)));
    EXPECT_EQ(client.Read(36), delimiter("00000056", "SC"));
    const std::string ra = client.Read(368);
    ASSERT_EQ(ra.size(), 368u);
    EXPECT_EQ(ra.substr(0, 4 + 32), Bytes("\x68\x01\x00\x00", 4) + "RA      00000056        " + today);
    EXPECT_EQ(ra.substr(4 + 38), std::string("EPC") + "PU 00000055" + std::string(289, ' ') + "part       " +
                                     std::string(8, ' ') + "\x03   ");
    EXPECT_EQ(client.Read(36), delimiter("00000056", "EC"));

    const std::string er = Bytes("\x80\x00\x00\x00", 4) + "ER      00000054            " +
                           "No data for the period" + std::string(78, ' ') + "\x03   ";
    ASSERT_TRUE(client.Send(query("HV", "00000054", "    ")));
    EXPECT_EQ(client.Read(er.size()), er);
}

namespace {

// Noon on 11 March 2026, local time: the moment the servers of the demo history's tests take for now.
std::time_t NoonOf11March2026() {
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 11;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return std::mktime(&noon);
}

}  // namespace

// The dates of the historical queries against the demo data of a server whose clock stands at
// noon on 11 March 2026: its history begins on the 8th, when the accounts were entered; two were
// modified on the 9th; the positions of the 10th were entered that day. Positions and commands are
// those dated within the dates (a blank date leaves its side open); accounts and outcomes are
// answered for each day of the dates from the history's first day to today. Each row as its date
// and what it tells, or the text of the error notice that refused the query.
TEST(TestServerDataTest, HistoricalQueriesAnswerTheRowsOfTheirDates) {
    TestServer::Options options;
    options.now = NoonOf11March2026();
    TestServer server(options);
    server.AddDemoUsers();
    server.StopHeartbeats(true);
    ASSERT_TRUE(server.Start());
    RawBraeClient client(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.Send(kGoodLogin));
    ASSERT_EQ(client.Read(kTK.size()), kTK);

    const std::string blank(8, ' ');
    // Each row as its date, then an account's or a position's account number, an outcome's firm
    // unit member, outcome and count, or a command's description.
    const struct {
        const char* type;
        std::string start, end;
        const char* firm;
        std::vector<std::string> rows;
    } cases[] = {
        // Yesterday's commands only, not those of the days before nor today's.
        {"AR",
         "20260310",
         "20260310",
         "    ",
         {"20260310 PN 00000008", "20260310 PN 00000009", "20260310 PU 00000010"}},
        {"AR",
         "20260308",
         "20260309",
         "    ",
         {"20260308 AN 00000001", "20260308 AN 00000002", "20260308 AN 00000003", "20260308 AN 00000004",
          "20260308 AN 00000005", "20260309 AN 00000006", "20260309 AN 00000007"}},
        {"AR",
         blank,
         "20260309",
         "    ",
         {"20260308 AN 00000001", "20260308 AN 00000002", "20260308 AN 00000003", "20260308 AN 00000004",
          "20260308 AN 00000005", "20260309 AN 00000006", "20260309 AN 00000007"}},
        {"AR",
         "20260310",
         blank,
         "    ",
         {"20260310 PN 00000008", "20260310 PN 00000009", "20260310 PU 00000010"}},
        {"AR", "20260311", "20260311", "    ", {}},
        {"AR", "20260301", "20260307", "    ", {}},
        {"PQ", "20260310", "20260310", "    ", {"20260310 HB-200", "20260310 NW-100"}},
        {"PQ", "20260301", "20260309", "    ", {}},
        {"PQ", "20260311", blank, "    ", {}},
        {"HV",
         "20260309",
         "20260310",
         "HARB",
         {"20260309 HB-200", "20260309 HB-M1", "20260310 HB-200", "20260310 HB-M1"}},
        // From the history's first day, up to today.
        {"HV", "20260101", "20260308", "HARB", {"20260308 HB-200", "20260308 HB-M1"}},
        {"HV", "20260311", "20260320", "HARB", {"20260311 HB-200", "20260311 HB-M1"}},
        {"HV",
         blank,
         blank,
         "HARB",
         {"20260308 HB-200", "20260308 HB-M1", "20260309 HB-200", "20260309 HB-M1", "20260310 HB-200",
          "20260310 HB-M1", "20260311 HB-200", "20260311 HB-M1"}},
        {"HV", "20260301", "20260307", "HARB", {}},
        {"HV", "20260310", "20260309", "HARB", {}},
        // A date that is no calendar day is refused, the query answered with the error notice alone.
        {"HV", "20260230", "20260310", "HARB", {"ER Message refused: HV StartDate is not a date"}},
        {"OR",
         "20260309",
         "20260310",
         "    ",
         {"20260309 NWT00001N00000000", "20260309 HBS00001N00000000", "20260310 NWT00001S00000001",
          "20260310 HBS00001S00000001"}},
        {"OR", "20260310", "20260310", "NORT", {"20260310 NWT00001S00000001"}},
        {"OR", "20260301", "20260307", "    ", {}},
    };
    const auto trimmed = [](const std::string& text) {
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    int sequence = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.start + "-" + c.end + " " + c.firm);
        char number[16];
        std::snprintf(number, sizeof number, "%08d", ++sequence);
        ASSERT_TRUE(client.Send(Bytes("\x45\x00\x00\x00", 4) + c.type + std::string(14, ' ') + number +
                                std::string(25, ' ') + c.start + c.end + c.firm + "\x03  "));
        std::vector<std::string> rows;
        for (;;) {
            // A frame: the length in 4 bytes, the message, its end byte and blanks to a multiple of 4.
            const std::string length = client.Read(4);
            ASSERT_EQ(length.size(), 4u);
            const std::size_t size = std::size_t(uint8_t(length[0])) | std::size_t(uint8_t(length[1])) << 8;
            const std::string message = client.Read(((size + 8) & ~std::size_t(3)) - 4).substr(0, size);
            ASSERT_EQ(message.substr(8, 8), number);
            const std::string type = message.substr(0, 2);
            if (type == "ER") {
                rows.push_back("ER " + trimmed(message.substr(28)));
                break;
            }
            if (type == "IU") {
                if (message.substr(27, 2) == "SC" || message.substr(27, 2) == "SH" ||
                    message.substr(27, 2) == "SO" || message.substr(27, 2) == "SU")
                    continue;
                break;
            }
            if (type == "JZ") rows.push_back(message.substr(417, 8) + " " + trimmed(message.substr(49, 16)));
            if (type == "PH") rows.push_back(message.substr(24, 8) + " " + trimmed(message.substr(33, 16)));
            if (type == "OH")
                rows.push_back(message.substr(24, 8) + " " + message.substr(56, 8) + message.substr(72, 9));
            if (type == "RA") rows.push_back(message.substr(24, 8) + " " + trimmed(message.substr(41, 300)));
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// A command or query cut short of its fields is refused with an error notice and nothing of it
// is applied or audited, as a reporting server refuses it; a whole one is served. Served without a
// socket, on a lax server (no login needed).
TEST(TestServerDataTest, CommandsShortOfTheirFieldsAreRefused) {
    TestServer::Options options;
    options.now = NoonOf11March2026();
    options.lax = true;
    TestServer server(options);
    const auto header = [](const char* type, const char* sequence) {
        return std::string(type) + std::string(14, ' ') + sequence;
    };
    const std::string id(16, '1');
    const std::string ids101 = [&] {
        std::string all;
        for (int i = 0; i < 101; ++i) all += id;
        return all;
    }();
    const struct {
        std::string message;
        const char* sequence;
        const char* type;
    } cases[] = {
        {header("AN", "00000201") + std::string(326, ' '), "00000201", "AN"},  // 350 of 351 bytes
        {header("AM", "00000202") + std::string(357, ' '), "00000202", "AM"},  // 381 of 382
        {header("MC", "00000203") + std::string(68, ' '), "00000203", "MC"},   // 92 of 93
        {header("PN", "00000204") + std::string(46, ' '), "00000204", "PN"},   // 70 of 71
        // A bulk link counting 2 ids that holds 1, one whose count is no number, one of 101 ids.
        {header("AL", "00000205") + std::string(16, ' ') + "A" + "0002" + id, "00000205", "AL"},
        {header("AL", "00000206") + std::string(16, ' ') + "A" + "00x1" + id, "00000206", "AL"},
        {header("AL", "00000207") + std::string(16, ' ') + "A" + "0101" + ids101, "00000207", "AL"},
        {header("PQ", "00000208") + std::string(44, ' '), "00000208", "PQ"},  // 68 of 69
        {"PU", "00000000", "PU"},  // no header: no sequence number to answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 24));
        bool ended = true;
        const std::string er = Bytes("\x80\x00\x00\x00", 4) + "ER      " + c.sequence + std::string(12, ' ') +
                               "Message refused: " + c.type + " lacks fields of its layout" +
                               std::string(54, ' ') + "\x03   ";
        EXPECT_EQ(server.ServeUnconnected(testserver::FrameMessage(c.message), &ended), er);
        EXPECT_FALSE(ended);
    }
    // A whole delimiter is answered and audited; the commands refused above are not in the audit.
    const std::string pu = header("PU", "00000209") + "EP" + "20260311";
    ASSERT_EQ(pu.size(), 34u);
    const std::string ar = header("AR", "00000210") + std::string(25, ' ') + "20260311" + "20260311" + "    ";
    ASSERT_EQ(ar.size(), 69u);
    const std::string bytes =
        server.ServeUnconnected(testserver::FrameMessage(pu) + testserver::FrameMessage(ar));
    std::string_view answer = bytes;
    std::vector<std::string> seen;
    for (std::string message; !answer.empty();) {
        std::size_t consumed = 0;
        ASSERT_EQ(testserver::CutFrame(answer, message, consumed), testserver::FrameCut::Message);
        answer.remove_prefix(consumed);
        const std::string type = message.substr(0, 2);
        if (type == "IU") seen.push_back(message.substr(27, 2));
        if (type == "KO") seen.push_back("KO " + message.substr(8, 8));
        if (type == "RA") seen.push_back(message.substr(41, 11));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"KO 00000209", "SC", "PU 00000209", "EC"}));
}

TEST_F(TestServerTest, LateAnswersComeAfterLaterOnes) {
    server->StopHeartbeats(true);
    server->AnswerLate("AD", 300ms);
    server->LeaveSequenceUnanswered("00000061");
    server->AnswerSequenceLate("00000063", 300ms);
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    // An account deletion (56 bytes, its fields blank; its frame 64) and the delimiter of a day
    // without positions (34; its frame 40).
    const auto command = [](const std::string& type, const char* sequence) {
        const std::string header = type + std::string(14, ' ') + sequence;
        if (type == "AD") return Bytes("\x38\x00\x00\x00", 4) + header + std::string(32, ' ') + "\x03   ";
        return Bytes("\x22\x00\x00\x00", 4) + header + "EP" + "20260311" + "\x03 ";
    };
    const auto ko = [](const char* sequence) {
        return Bytes("\x18\x00\x00\x00", 4) + "KO      " + sequence + "        " + "\x03   ";
    };
    ASSERT_TRUE(
        client.Send(command("AD", "00000060") + command("PU", "00000061") + command("PU", "00000062")));
    const std::string ka =
        Bytes("\x38\x00\x00\x00", 4) + "KA      00000060        " + std::string(32, ' ') + "\x03   ";
    EXPECT_EQ(client.Read(32 + 64), ko("00000062") + ka);
    // Late by sequence number: only that command waits.
    ASSERT_TRUE(client.Send(command("PU", "00000063") + command("PU", "00000064")));
    EXPECT_EQ(client.Read(64), ko("00000064") + ko("00000063"));
}

TEST_F(TestServerTest, RecordCommandsGetTheirAcknowledgmentsAndChangeTheData) {
    server->StopHeartbeats(true);
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    const std::string b16 = std::string(16, ' ');
    // An account entry: header, action, AffiliatedCie 24, AccountNumber 16, type, owner type, OwnerId
    // 24, NormalizedOwnerId 24, HedgeSpec, Name 25, Address 48, City 24, State 24, Zip 12, Phone
    // 24, Fax 24, Email 48, CountryCode 2, ApprovedParticipantId 4: 351 bytes.
    const std::string fields = " " + std::string("Acme") + std::string(20, ' ') + "NW-300          " + "1A" +
                               "OWN1" + std::string(20, ' ') + std::string(24, ' ') + " " + "New Client" +
                               std::string(15, ' ') + std::string(48 + 24 + 24 + 12 + 24 + 24 + 48, ' ') +
                               "CA" + "NWT1";
    ASSERT_EQ(fields.size(), 327u);
    const std::string an = std::string("AN") + std::string(14, ' ') + "00000070" + fields;
    // Frame sizes: 351 -> 356 (end byte, no blanks); 417 -> 424.
    ASSERT_TRUE(client.Send(Bytes("\x5f\x01\x00\x00", 4) + an + "\x03"));
    const std::string kr = Bytes("\xa1\x01\x00\x00", 4) + "KR      00000070        " + fields + " " +
                           "1006            " + "C" + b16 + std::string(32, 'N') + "\x03  ";
    EXPECT_EQ(client.Read(kr.size()), kr);

    // The screen of a firm's own user sends no participant, and a master account's entry no number
    // (the master account is the one of its owner id): the stored ones stay.
    const std::string noParticipant = fields.substr(0, 323) + "    ";
    ASSERT_TRUE(client.Send(Bytes("\x5f\x01\x00\x00", 4) + "AN" + std::string(14, ' ') + "00000074" +
                            noParticipant + "\x03"));
    EXPECT_EQ(client.Read(kr.size()), kr.substr(0, 12) + "00000074" + kr.substr(20));
    const std::string master = " " + std::string(24, ' ') + b16 + "IA" + "NW-MASTER-1" +
                               std::string(13, ' ') + std::string(24, ' ') + "H" + "Northwind Master" +
                               std::string(9, ' ') + std::string(48 + 24 + 24 + 12 + 24 + 24 + 48, ' ') +
                               "US" + "    ";
    ASSERT_EQ(master.size(), 327u);
    ASSERT_TRUE(client.Send(Bytes("\x5f\x01\x00\x00", 4) + "AN" + std::string(14, ' ') + "00000075" + master +
                            "\x03"));
    const std::string masterKr = Bytes("\xa1\x01\x00\x00", 4) + "KR      00000075        " +
                                 master.substr(0, 25) + "NW-M1           " + master.substr(41, 282) + "NWT1" +
                                 " " + "1003            " + "M" + b16 + std::string(32, 'N') + "\x03  ";
    EXPECT_EQ(client.Read(masterKr.size()), masterKr);

    // Monitoring flags: AccountNumber, AccountId, participant, type, flags 32: 93 bytes -> 100.
    const std::string flags = "YN" + std::string(30, 'N');
    ASSERT_TRUE(client.Send(Bytes("\x5d\x00\x00\x00", 4) + "MC" + std::string(14, ' ') + "00000071" +
                            "NW-300          " + "1006            " + "NWT1" + "1" + flags + "\x03  "));
    const std::string kx = Bytes("\x5d\x00\x00\x00", 4) + "KX      00000071        " + "NW-300          " +
                           "1006            " + "NWT1" + "1" + flags + "\x03  ";
    EXPECT_EQ(client.Read(kx.size()), kx);

    // Position entry: ReportDate, filler, AccountNumber, Group, Instrument, long, short: 71 -> 76
    // (end byte, no blanks).
    ASSERT_TRUE(client.Send(Bytes("\x47\x00\x00\x00", 4) + "PN" + std::string(14, ' ') + "00000072" +
                            "20261201" + " " + "NW-300          " + "OPABC1" + "00000005" + "00000002" +
                            "\x03"));
    const std::string kb = client.Read(128);
    EXPECT_EQ(kb.substr(0, 4 + 108), Bytes("\x7a\x00\x00\x00", 4) + "KB      00000072        " + "20261201" +
                                         " " + "NW-300          " + "OPABC1" + "00000005" + "00000002" + " " +
                                         b16 + "1006            " + "NWT1");
    EXPECT_EQ(kb.substr(126), "\x03 ");

    // Position delete: AccountNumber, Group, Instrument, ReportDate: 54 -> 60; KF of 90 -> 96.
    ASSERT_TRUE(client.Send(Bytes("\x36\x00\x00\x00", 4) + "PD" + std::string(14, ' ') + "00000073" +
                            "NW-300          " + "OPABC1" + "20261201" + "\x03 "));
    const std::string kf = Bytes("\x5a\x00\x00\x00", 4) + "KF      00000073        " + "NW-300          " +
                           "OPABC1" + b16 + "1006            " + "    " + "20261201" + "\x03 ";
    EXPECT_EQ(client.Read(kf.size()), kf);

    // A later login loads the new account with its flags, and not the deleted position.
    RawBraeClient later(server->GetPort(), TestWaitsLeft);
    LogIn(later);
    ASSERT_TRUE(later.Send(kTF));
    later.Read(28 + kBI.size() + kBP.size() + 28 + 52);
    bool found = false;
    for (int i = 0; i < 6; ++i) {
        const std::string frame = later.Read(424);
        if (frame.substr(4 + 49, 6) != "NW-300") continue;
        found = true;
        EXPECT_EQ(frame.substr(4 + 385, 32), flags);
    }
    EXPECT_TRUE(found);
    for (int i = 0; i < 2; ++i) EXPECT_NE(later.Read(128).substr(4 + 33, 6), "NW-300");
}

TEST_F(TestServerTest, PasswordResetTakesEffectOnlyForTheUserLoggedInWithTheRightCurrentPassword) {
    server->StopHeartbeats(true);
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    LogIn(client);
    // "secret" and "newpass1", each one AES-128 block under "0123456789abcdef", in Base64.
    const std::string secret = "iNo+4RE7nEnpk338CYGhcw==", newPassword = "RaNb7ilTVmVa184VCf4FgA==";
    const auto reset = [](const char* sequence, const std::string& oldText, const std::string& newText) {
        return Bytes("\x50\x00\x00\x00", 4) + "TR" + std::string(14, ' ') + sequence + "    part" + oldText +
               newText + "\x03   ";
    };
    const std::string ty = Bytes("\x18\x00\x00\x00", 4) + "TY      00000080        " + "\x03   ";
    const std::string er = Bytes("\x80\x00\x00\x00", 4) + "ER      00000081            " +
                           "Password reset refused: the current password is wrong" + std::string(47, ' ') +
                           "\x03   ";
    const std::string er82 = er.substr(0, 12) + "00000082" + er.substr(20);
    ASSERT_TRUE(client.Send(reset("00000080", secret, newPassword)));
    EXPECT_EQ(client.Read(ty.size()), ty);
    ASSERT_TRUE(client.Send(reset("00000081", secret, newPassword)));
    EXPECT_EQ(client.Read(er.size()), er);
    ASSERT_TRUE(client.Send(reset("00000082", "not base64 at all!!!!!==", newPassword)));
    EXPECT_EQ(client.Read(er82.size()), er82);
    // Another user's password, with that user's right current one, is no business of this login.
    std::string other = reset("00000083", secret, newPassword);
    other.replace(28, 8, "    psup");
    ASSERT_TRUE(client.Send(other));
    const std::string notTheUser = Bytes("\x80\x00\x00\x00", 4) + "ER      00000083            " +
                                   "Password reset refused: the user is not the one logged in" +
                                   std::string(43, ' ') + "\x03   ";
    EXPECT_EQ(client.Read(notTheUser.size()), notTheUser);
    EXPECT_EQ(server->GetUser("psup").password, "secret");

    RawBraeClient withOld(server->GetPort(), TestWaitsLeft);
    ASSERT_TRUE(withOld.Send(kGoodLogin));
    EXPECT_EQ(withOld.Read(4).substr(0, 4), Bytes("\x78\x00\x00\x00", 4));  // a TE: refused
    RawBraeClient withNew(server->GetPort(), TestWaitsLeft);
    ASSERT_TRUE(withNew.Send(LoginFrame("    part", "UMUriDii")));
    EXPECT_EQ(withNew.Read(kTK.size()), kTK);
}

TEST(TestServerDataTest, AGeneratedDataSetLoadsItsAccountsAndPositions) {
    for (const bool whileServing : {false, true}) {
        SCOPED_TRACE(whileServing ? "made while serving" : "made with the server");
        TestServer::Options options;
        // Made while serving, a part at each pass, the data set is not complete when the login's load
        // is asked for: the load waits for it.
        options.generatedAccounts = whileServing ? 30000 : 40;
        options.generateWhileServing = whileServing;
        TestServer server(options);
        server.AddDemoUsers();
        server.StopHeartbeats(true);
        ASSERT_TRUE(server.Start());
        RawBraeClient client(server.GetPort(), TestWaitsLeft);
        ASSERT_TRUE(client.Send(kGoodLogin));
        ASSERT_EQ(client.Read(kTK.size()), kTK);
        ASSERT_TRUE(client.Send(kTF));
        // TH, BI, BP, TH, NF, once the data set is complete
        client.Read(28 + 184 + 128 + 28 + 52);
        // Each account and position, then the end-of-load TH: the read ends there, or a few
        // messages past the records the data set holds.
        int accounts = 0, positions = 0;
        for (std::size_t message = 0; message < 2 * options.generatedAccounts + 3; ++message) {
            const std::string length = client.Read(4);
            ASSERT_EQ(length.size(), 4u);
            const std::string rest = client.Read(length[0] == '\xa1' ? 420 : length[0] == '\x7a' ? 124 : 24);
            if (rest.substr(0, 2) == "KR")
                ++accounts;
            else if (rest.substr(0, 2) == "KB")
                ++positions;
            else
                break;  // the end-of-load TH
        }
        EXPECT_EQ(accounts, int(options.generatedAccounts));
        EXPECT_EQ(positions, int(options.generatedAccounts));
    }
}

// A client that sends its last message and closes at once: the message arrives with the end of
// the stream and is still taken.
TEST_F(TestServerTest, LastMessageBeforeTheCloseIsTaken) {
    {
        RawBraeClient client(server->GetPort(), TestWaitsLeft);
        ASSERT_TRUE(client.IsConnected());
        ASSERT_TRUE(client.Send(Bytes("\x0e\x00\x00\x00", 4) + "TD    partTOK1" + "\x03 "));
    }
    ASSERT_TRUE(server->WaitForReceived(1, TestWaitsLeft()));
    EXPECT_EQ(server->GetReceived().at(0).bytes, "TD    partTOK1");
}

namespace {

// The demo data set's initial load is about a dozen messages: one still going past this many
// would not end.
constexpr std::size_t kMostLoadMessages = 64;

// The account numbers of the initial load a new login of "part" receives.
std::vector<std::string> LoadedAccounts(uint16_t port) {
    RawBraeClient client(port, TestWaitsLeft);
    if (!client.Send(kGoodLogin) || client.Read(kTK.size()) != kTK) return {"no acknowledgment"};
    const std::vector<std::string> load = client.Load(kMostLoadMessages);
    if (load.back().empty()) return {"load cut short"};
    std::vector<std::string> accounts;
    for (const std::string& message : load)
        if (message.compare(0, 2, "KR") == 0) accounts.push_back(message.substr(49, 16));
    return accounts;
}

// An account entry for NW-300 under that sequence number (351 bytes; its frame 356).
std::string NewAccountEntry(const char* sequence) {
    const std::string fields = " " + std::string("Acme") + std::string(20, ' ') + "NW-300          " + "1A" +
                               "OWN1" + std::string(20, ' ') + std::string(24, ' ') + " " + "New Client" +
                               std::string(15, ' ') + std::string(48 + 24 + 24 + 12 + 24 + 24 + 48, ' ') +
                               "CA" + "NWT1";
    return Bytes("\x5f\x01\x00\x00", 4) + "AN" + std::string(14, ' ') + sequence + fields + "\x03";
}

// A server of the demo users whose clock stands at noon of 11 March 2026, started.
std::unique_ptr<TestServer> StartAtNoonOf11March2026() {
    TestServer::Options options;
    options.now = NoonOf11March2026();
    options.heartbeatInterval = 3600s;
    auto server = std::make_unique<TestServer>(options);
    server->AddDemoUsers();
    EXPECT_TRUE(server->Start());
    return server;
}

// The audit rows of the days from start to end (YYYYMMDD) that a logged-in client asks for, each
// as its date, time, command type, business item, status, then the description.
std::vector<std::string> AuditRows(RawBraeClient& client, const char* start, const char* end) {
    if (!client.Send(Bytes("\x45\x00\x00\x00", 4) + "AR" + std::string(14, ' ') + "00000101" +
                     std::string(25, ' ') + start + end + "    " + "\x03  "))
        return {"the query was not sent"};
    std::vector<std::string> rows;
    for (std::string message = client.ReadMessage(); !message.empty() && message.compare(27, 2, "EC") != 0;
         message = client.ReadMessage())
        if (message.compare(0, 2, "RA") == 0)
            rows.push_back(message.substr(24, 17) + " " + message.substr(41, 11));
    return rows;
}

// "part" with a wrong password, and the server's refusal of it: its notice, then its disconnection.
const std::string kRefusedLogin = LoginFrame("    part", "ffoMzFoT");
const std::string kTL = Bytes("\x18\x00\x00\x00", 4) + "TL" + std::string(22, ' ') + "\x03   ";
const std::string kRefusal = Bytes("\x78\x00\x00\x00", 4) + "TE" + std::string(18, ' ') +
                             "Login refused: unknown user or wrong password" + std::string(55, ' ') +
                             "\x03   " + kTL;

}  // namespace

// By default the server admits nothing but the login on a connection that has not logged in: any
// other message first closes the connection (the message is still recorded) and changes nothing.
// Once the server has sent its disconnection on a connection, it applies nothing more there, not
// even what came in the same write, and closes it: after a refused login, and after a user
// disconnection or a refused login on a connection that had logged in (whose user goes with it).
// A connection that logged in is served as usual. Lax, the server takes a bare connection's
// commands.
TEST(TestServerLoginTest, NothingIsAppliedBeforeTheLoginNorAfterTheDisconnection) {
    const std::string an = NewAccountEntry("00000070");
    const std::string heartbeatResponse = Bytes("\x16\x00\x00\x00", 4) + "TI00000001000001120000" + "\x03 ";
    const std::string td = Bytes("\x0e\x00\x00\x00", 4) + "TD    partTOK1" + "\x03 ";
    const struct {
        const char* name;
        bool lax;
        bool loggedIn;     // "part" logged in before
        std::string sent;  // in one write
        std::string answer;
        std::size_t recorded;
        const char* line;  // logged as the connection closes; null: none
        bool closes;
        bool created;
    } cases[] = {
        {"a heartbeat response first", false, false, heartbeatResponse + kGoodLogin, "", 1,
         "Test server closes session 1: TI before the login", true, false},
        {"an account entry first", false, false, an, "", 1,
         "Test server closes session 1: AN before the login", true, false},
        {"an account entry after a refused login", false, false, kRefusedLogin + an, kRefusal, 2, nullptr,
         true, false},
        {"an account entry first, lax", true, false, an, "", 1, nullptr, false, true},
        {"a user disconnection then an account entry", false, true, td + an, kTL, 3, nullptr, true, false},
        {"a refused login then an account entry, logged in", false, true, kRefusedLogin + an, kRefusal, 3,
         nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        TestServer::Options options;
        options.lax = c.lax;
        options.heartbeatInterval = 3600s;
        // Each pass of the server ends after its first message, as on a starved machine.
        options.passTime = 0us;
        TestServer server(options);
        server.AddDemoUsers();
        ASSERT_TRUE(server.Start());
        {
            RawBraeClient client(server.GetPort(), TestWaitsLeft);
            ASSERT_TRUE(client.IsConnected());
            if (c.loggedIn) {
                ASSERT_TRUE(client.Send(kGoodLogin));
                ASSERT_EQ(client.Read(kTK.size()), kTK);
            }
            ASSERT_TRUE(client.Send(c.sent));
            EXPECT_EQ(client.Read(c.answer.size()), c.answer);
            EXPECT_EQ(client.WaitForClose(c.closes ? TestWaitsLeft() : 500ms), c.closes);
        }
        if (c.line) {
            EXPECT_TRUE(log.Has(LOG_ERROR, c.line));
        }
        // A session the server ended recorded all it holds before its close.
        if (c.closes) {
            ASSERT_EQ(server.GetReceived().size(), c.recorded);
        }
        ASSERT_TRUE(server.WaitForReceived(c.recorded, TestWaitsLeft()));
        const std::vector<std::string> accounts = LoadedAccounts(server.GetPort());
        EXPECT_EQ(accounts.size(), c.created ? 6u : 5u);
        EXPECT_EQ(std::count(accounts.begin(), accounts.end(), "NW-300          "), c.created ? 1 : 0);
        EXPECT_FALSE(log.Has(LOG_ERROR, "closes session 2"));
        server.Stop();
    }
}

// The audit tells a command that modifies a stored account (an entry of an account already
// stored, its reporting flags) as an update, and one that enters a new account as a creation.
TEST(TestServerDataTest, ACommandThatModifiesAnAccountIsAuditedAsAnUpdate) {
    const std::unique_ptr<TestServer> server = StartAtNoonOf11March2026();
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.Send(kGoodLogin));
    ASSERT_EQ(client.Read(kTK.size()), kTK);
    ASSERT_TRUE(client.Send(NewAccountEntry("00000070")));
    EXPECT_EQ(client.Read(424).substr(4, 20), "KR      00000070    ");
    ASSERT_TRUE(client.Send(NewAccountEntry("00000071")));
    EXPECT_EQ(client.Read(424).substr(4, 20), "KR      00000071    ");
    // Reporting flags: AccountNumber, AccountId, participant, type, flags 32: 93 bytes -> 100.
    ASSERT_TRUE(client.Send(Bytes("\x5d\x00\x00\x00", 4) + "MC" + std::string(14, ' ') + "00000072" +
                            "NW-300          " + "1006            " + "NWT1" + "1" + "YN" +
                            std::string(30, 'N') + "\x03  "));
    EXPECT_EQ(client.Read(100).substr(4, 20), "KX      00000072    ");
    EXPECT_EQ(AuditRows(client, "20260311", "20260311"),
              (std::vector<std::string>{"20260311120000EAC AN 00000070", "20260311120000EAU AN 00000071",
                                        "20260311120000EAU MC 00000072"}));
}

// The demo's history as the audit and the load tell it: the accounts entered on its first day
// (status 'C'), two of them modified the day after (updates, 'U'), and the positions entered
// yesterday, on their report date, at the times their entries have in the audit.
TEST(TestServerDataTest, TheDemoHistoryHasItsUpdatesAndPositionsEnteredOnTheirDay) {
    const std::unique_ptr<TestServer> server = StartAtNoonOf11March2026();
    RawBraeClient client(server->GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.Send(kGoodLogin));
    ASSERT_EQ(client.Read(kTK.size()), kTK);

    EXPECT_EQ(AuditRows(client, "20260308", "20260310"),
              (std::vector<std::string>{"20260308091205EAC AN 00000001", "20260308091440EAC AN 00000002",
                                        "20260308092013EAC AN 00000003", "20260308100251EAC AN 00000004",
                                        "20260308100509EAC AN 00000005", "20260309113000EAU AN 00000006",
                                        "20260309154512EAU AN 00000007", "20260310160512EPC PN 00000008",
                                        "20260310162037EPC PN 00000009", "20260310163102EPC PU 00000010"}));

    // The positions of the load: account number, then the date and time they were entered.
    const std::vector<std::string> load = client.Load(kMostLoadMessages);
    ASSERT_FALSE(load.back().empty());
    std::vector<std::string> positions;
    for (const std::string& message : load)
        if (message.compare(0, 2, "KB") == 0)
            positions.push_back(message.substr(33, 6) + " " + message.substr(24, 8) + " " +
                                message.substr(108, 14));
    EXPECT_EQ(positions,
              (std::vector<std::string>{"HB-200 20260310 20260310162037", "NW-100 20260310 20260310160512"}));
}

// A record load: a heartbeat of a new counter before every group of position acknowledgments,
// then the end-of-load heartbeat repeating the last counter.
TEST(TestServerDataTest, ARecordLoadSendsItsRecordsBetweenHeartbeats) {
    TestServer::Options options;
    options.loadRecords = 25;
    options.loadHeartbeatEvery = 10;
    TestServer server(options);
    server.AddDemoUsers();
    server.StopHeartbeats(true);
    ASSERT_TRUE(server.Start());
    RawBraeClient client(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.Send(kGoodLogin));
    ASSERT_EQ(client.Read(kTK.size()), kTK);
    ASSERT_TRUE(client.Send(kTF));
    std::string shape;  // H per heartbeat (with its counter), one '.' per record
    for (int i = 0; i < 29; ++i) {
        const std::string frame = client.Read(4);
        ASSERT_EQ(frame.size(), 4u);
        const bool heartbeat = frame[0] == '\x16';
        const std::string rest = client.Read(heartbeat ? 24 : 124);
        if (heartbeat) {
            shape += "H" + rest.substr(10, 6);
        } else {
            EXPECT_EQ(rest.substr(0, 24), "KB      00000000        ");
            shape += '.';
        }
    }
    EXPECT_EQ(shape, "H000001..........H000002..........H000003.....H000003");
}

// The load captured for a replay is the whole load, also when it is several times the megabyte
// that the server generates ahead of the socket.
TEST(TestServerDataTest, ACapturedLoadHoldsEveryRecord) {
    TestServer::Options options;
    options.generatedAccounts = 4000;  // about 2.2 MB of records
    const std::string bytes = TestServer(options).CaptureLoad();
    std::size_t at = 28 + 184 + 128 + 28 + 52;  // TH, BI, BP, TH, NF
    int accounts = 0, positions = 0;
    while (at + 4 < bytes.size()) {
        const std::size_t size = bytes[at] == '\xa1' ? 420 : bytes[at] == '\x7a' ? 124 : 24;
        const std::string type = bytes.substr(at + 4, 2);
        accounts += type == "KR";
        positions += type == "KB";
        at += 4 + size;
    }
    EXPECT_EQ(accounts, 4000);
    EXPECT_EQ(positions, 4000);
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(bytes.substr(bytes.size() - 24, 2), "TH");  // the end of the load
}

namespace {

// An account deletion of that account number under that sequence number (56 bytes; its frame 64).
std::string AccountDeletion(const std::string& number, std::size_t sequence) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08zu", sequence);
    std::string padded = number;
    padded.resize(16, ' ');
    return Bytes("\x38\x00\x00\x00", 4) + "AD" + std::string(14, ' ') + digits + padded +
           std::string(16, ' ') + "\x03   ";
}

}  // namespace

// Two users at once on a generated data set: one deletes every account while the other's initial
// load streams, held by a client that has stopped reading; that load then resumes after the last
// account it sent, skips those deleted, and ends whole, each account once and in order. (Under
// the address sanitizer, a load that kept its place in a record another session erased fails.)
TEST(TestServerDataTest, AnotherSessionsDeletionsDuringAStreamedLoadLeaveItWhole) {
    TestServer::Options options;
    options.generatedAccounts = 20000;  // about 8 MB of accounts: far more than the socket holds
    TestServer server(options);
    server.AddDemoUsers();
    server.StopHeartbeats(true);
    ASSERT_TRUE(server.Start());

    RawBraeClient loading(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(loading.Send(kGoodLogin));
    ASSERT_EQ(loading.Read(kTK.size()), kTK);
    ASSERT_TRUE(loading.Send(kTF));
    std::vector<std::string> load;
    // The reference data and the first accounts; the rest waits in the server while nobody reads.
    for (int accounts = 0; accounts < 100;) {
        ASSERT_LT(load.size(), 100u + 10) << "no accounts come";
        load.push_back(loading.ReadMessage());
        ASSERT_FALSE(load.back().empty());
        accounts += load.back().compare(0, 2, "KR") == 0;
    }

    RawBraeClient deleting(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(deleting.Send(kGoodLogin));
    ASSERT_EQ(deleting.Read(kTK.size()), kTK);
    std::string deletions;
    for (std::size_t i = 0; i < options.generatedAccounts; ++i)
        deletions += AccountDeletion("GN-" + std::to_string(i), i + 1);
    ASSERT_TRUE(deleting.Send(deletions));
    for (std::size_t i = 0; i < options.generatedAccounts; ++i)
        ASSERT_EQ(deleting.ReadMessage().substr(0, 2), "KA") << i;

    // The load ends at its third heartbeat question, which repeats the second one's counter, a few
    // messages past the accounts and positions the data set holds.
    for (auto heartbeats = std::count_if(load.begin(), load.end(),
                                         [](const std::string& m) { return m.compare(0, 2, "TH") == 0; });
         heartbeats < 3;) {
        ASSERT_LT(load.size(), 2 * options.generatedAccounts + 10) << "the load does not end";
        load.push_back(loading.ReadMessage());
        ASSERT_FALSE(load.back().empty()) << "the load was cut short";
        heartbeats += load.back().compare(0, 2, "TH") == 0;
    }
    std::vector<std::string> accounts;
    std::size_t positions = 0;
    for (const std::string& message : load) {
        if (message.compare(0, 2, "KR") == 0) accounts.push_back(message.substr(49, 16));
        positions += message.compare(0, 2, "KB") == 0;
    }
    EXPECT_GE(accounts.size(), 100u);
    EXPECT_LT(accounts.size(), options.generatedAccounts);  // those deleted before their turn are not sent
    EXPECT_TRUE(std::is_sorted(accounts.begin(), accounts.end()));
    EXPECT_EQ(std::adjacent_find(accounts.begin(), accounts.end()), accounts.end());
    EXPECT_EQ(positions, options.generatedAccounts);
}

// One client's burst of commands holds neither another user's session nor its own answers: the
// server handles a part of it at a pass and answers it, the other sessions served between.
TEST_F(TestServerTest, ABurstOfCommandsIsServedInPartsWithTheOtherSessionsBetween) {
    RawBraeClient bursting(server->GetPort(), TestWaitsLeft);
    RawBraeClient other(server->GetPort(), TestWaitsLeft);
    LogIn(bursting);
    LogIn(other);
    constexpr std::size_t kBurst = 20000;  // 1.28 MB
    std::string burst;
    for (std::size_t i = 0; i < kBurst; ++i) burst += AccountDeletion("NONE-" + std::to_string(i), i + 1);
    ASSERT_TRUE(bursting.Send(burst));
    ASSERT_TRUE(other.Send(AccountDeletion("OTHER", 99999999)));
    EXPECT_EQ(other.ReadMessage().substr(0, 16), "KA      99999999");
    for (std::size_t i = 0; i < kBurst; ++i) ASSERT_EQ(bursting.ReadMessage().substr(0, 2), "KA") << i;

    const std::vector<testserver::Arrival> received = server->GetReceived();
    const auto others = std::find_if(received.begin(), received.end(), [](const testserver::Arrival& a) {
        return a.bytes.size() >= 24 && a.bytes.compare(16, 8, "99999999") == 0;
    });
    ASSERT_NE(others, received.end());
    EXPECT_TRUE(std::any_of(others, received.end(), [&](const testserver::Arrival& a) {
        return a.session != others->session;
    })) << "the other session's command waited for the whole burst";
}
