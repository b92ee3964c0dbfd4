// What the communication log tells a support desk of a session: who logged in to which server,
// each command sent by its kind and number with its outcome, and a connection the server refused
// in the system's words, a refused login in the server's; never a password, a key or a record's values.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "brae/Brae_PD_PositionDelete.h"
#include "brae/Brae_PN_PositionEntry.h"

namespace {

class SessionLog : public SessionFixture {
protected:
    std::vector<std::string> CollectedLog() {
        session->CollectErrors();
        return Log();
    }
    std::string Server() const { return "127.0.0.1:" + std::to_string(server->GetPort()); }
};

}  // namespace

TEST_F(SessionLog, SaysWhoLoggedInWhereAndEachCommandWithItsOutcome) {
    server->AnswerWithError("PD", "No such position");
    ASSERT_TRUE(LogInNow("part", "secret"));
    const uint32_t entered = session->SequenceCounter + 1, deleted = entered + 1;

    Brae_PN_PositionEntry entry;
    entry.ReportDate.SetText(testserver::TestServer::ReportableDates(std::time(nullptr))[0].c_str(), 8);
    entry.AccountNumber.SetText("NW-101");
    entry.Group.SetText("OP");
    entry.Instrument.SetText("ABC1");
    entry.LongQuantity.SetText("00000003", 8);
    ASSERT_TRUE(session->SendCommand(
        entry, {EnumActionType::Add, EnumBusinessItemType::Position, "New position", false}));
    Brae_PD_PositionDelete deletion;
    deletion.AccountNumber.SetText("HB-200");
    deletion.Group.SetText("OP");
    deletion.Instrument.SetText("ABC1");
    deletion.ReportDate.SetText(testserver::TestServer::ReportableDates(std::time(nullptr))[0].c_str(), 8);
    ASSERT_TRUE(session->SendCommand(
        deletion, {EnumActionType::Delete, EnumBusinessItemType::Position, "Delete position", false}));
    ASSERT_TRUE(PumpUntil([&] { return session->PendingCommands.empty(); }));

    const std::vector<std::string> log = CollectedLog();
    const std::string n1 = std::to_string(entered), n2 = std::to_string(deleted);
    const std::vector<std::string> lines = {
        "[INFO]Login of user part to " + Server(),
        "[INFO]User part logged in on " + Server(),
        "[INFO]Command " + n1 + " sent: PN (Add Position)",
        "[INFO]Command " + n2 + " sent: PD (Delete Position)",
        "[INFO]Command " + n1 + " done",
        "[WARNING]Command " + n2 + " failed: No such position",
    };
    std::size_t last = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(CountHolding(log, line), 1u);
        // In the order they happened.
        std::size_t at = 0;
        while (at < log.size() && log[at].find(line) == std::string::npos) ++at;
        EXPECT_GE(at, last);
        last = at;
    }
    // The password, and the records' values of the commands, are nowhere.
    for (const char* value : {"secret", "NW-101", "HB-200", "ABC1"})
        EXPECT_EQ(CountHolding(log, value), 0u) << value;
}

// A server that refuses the connection: the log says so in the system's words, without the number
// of another platform, and so does the login's end.
TEST_F(SessionLog, ARefusedConnectionIsSaidInTheSystemsWords) {
    server->RefuseConnections(true);
    const std::string address = "127.0.0.1:" + std::to_string(server->GetPort());
    ui.ExpectBox("Server Connection",
                 "The server could not be reached.\n\n" + address +
                     ": Connection refused\n\nPlease log in again later.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    session->Login("part", "secret");
    ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
    const std::vector<std::string> log = CollectedLog();
    EXPECT_EQ(CountHolding(log, "[ERROR]Cannot connect to address: 127.0.0.1/" +
                                    std::to_string(server->GetPort()) + "/tcp: Connection refused"),
              1u);
    EXPECT_EQ(CountHolding(log, "[ERROR]No server could be reached: the login is given up (" + address +
                                    ": Connection refused)"),
              1u);
    EXPECT_EQ(CountHolding(log, ": Connection refused"), 2u);
    EXPECT_EQ(CountHolding(log, "10061"), 0u);
}

// A login the server refuses: the log has the name as typed and the server's own words, as the box
// has them.
TEST_F(SessionLog, ARefusedLoginIsSaidWithTheNameTypedAndTheServersWords) {
    const std::string refusal = "Login refused: unknown user or wrong password";
    ui.ExpectBox("Connection Status", refusal, BoxIcon::Error, BoxButtons::Ok, mrOk);
    session->Login("j\xFCrgen", "secret");
    ASSERT_TRUE(PumpUntil([&] { return ui.Pending() == 0; }));
    const std::vector<std::string> log = CollectedLog();
    EXPECT_EQ(CountHolding(log, "[INFO]Login of user j\xFCrgen to " + Server()), 1u);
    EXPECT_EQ(CountHolding(log, "[WARNING]Login of user j\xFCrgen refused by the server: " + refusal), 1u);
    EXPECT_EQ(CountHolding(log, "secret"), 0u);
}
