// The test server as a strict reporting server: what it refuses of a client's commands, and what its
// acknowledgments and loads then hold. Every frame sent is written out here byte by byte, and each
// case is served on a session of its own without a socket (TestServer::ServeUnconnected), after the
// login of "part".
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

using testserver::TestServer;

namespace {

std::string StrictBytes(const char* text, std::size_t size) {
    return std::string(text, size);
}

// "part" with password "secret" at 12:00:00: 80 bytes of message, end byte, 3 blanks.
const std::string kStrictLogin = StrictBytes("\x50\x00\x00\x00", 4) + "TCL2" + "    part" + "MzCbMlAW" +
                                 "    " + "120000" + "     0" + "99" + "20" +
                                 "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF" + "\x03   ";

// The messages of the frames the server queued, the connection acknowledgment left out.
std::vector<std::string> Answers(const std::string& bytes) {
    std::vector<std::string> messages;
    std::string_view rest = bytes;
    for (std::string message; !rest.empty();) {
        std::size_t consumed = 0;
        if (testserver::CutFrame(rest, message, consumed) != testserver::FrameCut::Message) {
            messages.push_back("unreadable frame");
            break;
        }
        rest.remove_prefix(consumed);
        if (message.compare(0, 2, "TK") != 0) messages.push_back(message);
    }
    return messages;
}

// What a server answers to the login of "part" and then messages, each in its frame, the
// connection acknowledgment left out; ended, when given, says whether it ended the session.
std::vector<std::string> AnswersAfterLogin(TestServer& server, const std::vector<std::string>& messages,
                                           bool* ended = nullptr) {
    std::string bytes = kStrictLogin;
    for (const std::string& message : messages) bytes += testserver::FrameMessage(message);
    return Answers(server.ServeUnconnected(bytes, ended));
}

// The error notice that refuses the command numbered sequence: text in its 128 bytes.
std::string Refusal(const std::string& sequence, const std::string& text) {
    std::string er = "ER      " + sequence + std::string(12, ' ') + text;
    er.resize(128, ' ');
    return er;
}

// The account records (bytes 24 on of each KR) of a new login's initial load.
std::vector<std::string> LoadedAccountBodies(TestServer& server) {
    std::vector<std::string> accounts;
    for (const std::string& message : Answers(server.CaptureLoad()))
        if (message.compare(0, 2, "KR") == 0) accounts.push_back(message.substr(24));
    return accounts;
}

// The fields of an account entry after its header (327 bytes): action, AffiliatedCie 24,
// AccountNumber 16, type, owner type, OwnerId 24, NormalizedOwnerId 24, HedgeSpec, Name 25, Address
// 48, City 24, State 24, Zip 12, Phone 24, Fax 24, Email 48, CountryCode 2, ApprovedParticipantId 4.
std::string EntryFields(char action, const char* number16, char type, const char* owner24,
                        const char* name25) {
    return std::string(1, action) + "Acme" + std::string(20, ' ') + number16 + type + "A" + owner24 +
           std::string(24, ' ') + "H" + name25 + std::string(48 + 24 + 24 + 12 + 24 + 24 + 48, ' ') + "US" +
           "NWT1";
}

}  // namespace

// A master account created on the account screen has no number (the screen neither shows nor sends
// one): the server keeps it under its account id. The accounts grid deletes it, or switches its
// reporting flags, with its blank number and its id, and the server applies that to it; before,
// it looked for the account by its blank number alone, answered the deletion and the flags as
// done, and the master account came back unchanged at the next login.
TEST(TestServerStrictTest, AMasterAccountWithoutANumberIsDeletedAndFlaggedByItsId) {
    const std::string master =
        EntryFields('M', "                ", 'I', "OWN-M9                  ", "Strict Master            ");
    const std::string entry = "AN" + std::string(14, ' ') + "00000070" + master;
    ASSERT_EQ(entry.size(), 351u);
    const std::string b16(16, ' ');
    // Monitoring flags: AccountNumber, AccountId, participant, type, flags 32: 93 bytes.
    const std::string flags = "YN" + std::string(30, 'N');
    const std::string mc =
        "MC" + std::string(14, ' ') + "00000071" + b16 + "1006            " + "NWT1" + "I" + flags;
    ASSERT_EQ(mc.size(), 93u);
    // Deletion: AccountNumber 16, AccountId 16: 56 bytes.
    const std::string ad = "AD" + std::string(14, ' ') + "00000072" + b16 + "1006            ";
    ASSERT_EQ(ad.size(), 56u);
    {
        SCOPED_TRACE("flags");
        TestServer server;
        server.AddDemoUsers();
        const std::vector<std::string> answers = AnswersAfterLogin(server, {entry, mc});
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0].substr(0, 24) + answers[0].substr(24 + 327, 18),
                  "KR      00000070        " + std::string(" 1006            M"));
        EXPECT_EQ(answers[1], "KX      00000071        " + mc.substr(24));
        bool found = false;
        for (const std::string& account : LoadedAccountBodies(server)) {
            if (account.compare(43, 6, "OWN-M9") != 0) continue;
            found = true;
            EXPECT_EQ(account.substr(361), flags);
        }
        EXPECT_TRUE(found);
    }
    {
        SCOPED_TRACE("deletion");
        TestServer server;
        server.AddDemoUsers();
        const std::vector<std::string> answers = AnswersAfterLogin(server, {entry, ad});
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[1], "KA      00000072        " + ad.substr(24));
        const std::vector<std::string> accounts = LoadedAccountBodies(server);
        EXPECT_EQ(accounts.size(), 5u);
        for (const std::string& account : accounts) EXPECT_NE(account.substr(43, 6), "OWN-M9");
    }
}

// The account screen's entry says whether it creates an account or a master account ('N', 'M') or
// modifies a stored one ('U', 'P'); the import's entry says neither (a blank) and is taken either
// way. A creation of an account already stored, or a modification of one the server does not hold,
// is refused with an error notice and changes nothing; before, the server took every entry as
// either, so that creating an account under a number already in use overwrote the stored
// account, and the user was told it was created.
TEST(TestServerStrictTest, AnEntryThatCreatesOrModifiesIsRefusedWhenTheAccountIsOrIsNotStored) {
    const char* const kExists = "Account entry refused: the account already exists";
    const char* const kMissing = "Account entry refused: the account does not exist";
    const struct {
        const char* name;
        std::string fields;
        const char* refusal;  // null: acknowledged
    } cases[] = {
        {"a creation of a stored account",
         EntryFields('N', "NW-100          ", '1', "NEW-OWNER               ", "Overwritten              "),
         kExists},
        {"a creation of a master account of a stored owner id",
         EntryFields('M', "                ", 'I', "NW-MASTER-1             ", "Overwritten              "),
         kExists},
        {"a modification of an account not stored",
         EntryFields('U', "NW-300          ", '1', "NEW-OWNER               ", "Overwritten              "),
         kMissing},
        {"a modification of a master account of an owner id not stored",
         EntryFields('P', "                ", 'I', "NEW-OWNER               ", "Overwritten              "),
         kMissing},
        {"a creation of a new account",
         EntryFields('N', "NW-300          ", '1', "NEW-OWNER               ", "Overwritten              "),
         nullptr},
        {"a modification of a stored account",
         EntryFields('U', "NW-100          ", '1', "NW-OWNER-100            ", "Overwritten              "),
         nullptr},
        {"a modification of a stored master account",
         EntryFields('P', "                ", 'I', "NW-MASTER-1             ", "Overwritten              "),
         nullptr},
        {"an imported entry of a stored account",
         EntryFields(' ', "NW-100          ", '1', "NW-OWNER-100            ", "Overwritten              "),
         nullptr},
        {"an imported entry of a new account",
         EntryFields(' ', "NW-300          ", '1', "NEW-OWNER               ", "Overwritten              "),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.fields.size(), 327u);
        TestServer server;
        server.AddDemoUsers();
        const std::vector<std::string> answers =
            AnswersAfterLogin(server, {"AN" + std::string(14, ' ') + "00000070" + c.fields});
        ASSERT_EQ(answers.size(), 1u);
        std::size_t overwritten = 0;
        for (const std::string& account : LoadedAccountBodies(server))
            overwritten += account.compare(92, 11, "Overwritten") == 0;
        if (c.refusal) {
            EXPECT_EQ(answers[0], Refusal("00000070", c.refusal));
            EXPECT_EQ(overwritten, 0u);
        } else {
            EXPECT_EQ(answers[0].substr(0, 24), "KR      00000070        ");
            EXPECT_EQ(overwritten, 1u);
        }
    }
}

// A command or query is as long as its layout says, and a bulk link as its count of ids says: a
// longer one (an account entry sent at the length of the non-reportable one, a bulk link that
// holds more ids than it counts, a delimiter or a query with bytes past its last field) is
// refused with an error notice and nothing of it is applied, as a reporting server refuses it;
// before, the server read the fields it knew and took the rest for nothing.
TEST(TestServerStrictTest, CommandsLongerThanTheirLayoutAreRefused) {
    const auto header = [](const char* type, const char* sequence) {
        return std::string(type) + std::string(14, ' ') + sequence;
    };
    const std::string entry =
        EntryFields(' ', "NW-300          ", '1', "NEW-OWNER               ", "Longer                   ");
    const struct {
        std::string message;
        const char* sequence;
        const char* type;
    } cases[] = {
        {header("AN", "00000201") + entry + std::string(31, ' '), "00000201", "AN"},  // 382 of 351
        {header("AN", "00000202") + entry + " ", "00000202", "AN"},                   // 352 of 351
        // A bulk link of NW-100 (1001) to NW-M1 (1003) counting one id and holding two.
        {header("AL", "00000203") + "1003            " + "A" + "0001" + "1001            " +
             "1002            ",
         "00000203", "AL"},
        {header("PU", "00000204") + "EP" + "20260311" + std::string(22, ' '), "00000204", "PU"},  // 56 of 34
        {header("MC", "00000205") + "NW-100          " + "1001            " + "NWT1" + "1" + "YN" +
             std::string(30, 'N') + "N",
         "00000205", "MC"},  // 94 of 93
        {header("HV", "00000206") + std::string(25, ' ') + "20260311" + "20260311" + "    " + " ", "00000206",
         "HV"},  // 70 of 69
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 24));
        TestServer server;
        server.AddDemoUsers();
        bool ended = true;
        const std::vector<std::string> answers = AnswersAfterLogin(server, {c.message}, &ended);
        EXPECT_EQ(answers,
                  std::vector<std::string>{Refusal(
                      c.sequence, "Message refused: " + std::string(c.type) + " is longer than its layout")});
        EXPECT_FALSE(ended);
        // Nothing of it applied: no new account, no link, no flag.
        for (const std::string& account : LoadedAccountBodies(server)) {
            EXPECT_NE(account.substr(25, 6), "NW-300");
            EXPECT_EQ(account.substr(345, 16), std::string(16, ' ')) << account.substr(25, 16);
            EXPECT_EQ(account.substr(361, 1), "N") << account.substr(25, 16);
        }
    }
}

// The dates of position commands and historical queries are calendar days as YYYYMMDD (a query's
// may be blank, its side of the range open), quantities are 8 digits, and a position names its
// account: a command or query with a field out of its format is refused with an error notice that
// names the field, and nothing of it is applied; before, the server stored the position as it
// came, to be loaded back with its date or quantity as sent, and answered a query over dates it
// could not read as one that found no records.
TEST(TestServerStrictTest, FieldsOutOfTheirFormatAreRefused) {
    const auto header = [](const char* type, const char* sequence) {
        return std::string(type) + std::string(14, ' ') + sequence;
    };
    // Position entry: ReportDate, filler, AccountNumber, Group, Instrument, long, short: 71 bytes.
    const auto entry = [&](const char* date, const char* number, const char* longQuantity,
                           const char* shortQuantity) {
        return header("PN", "00000301") + date + " " + number + "OPABC1" + longQuantity + shortQuantity;
    };
    // A historical query: user 25, StartDate, EndDate, firm 4: 69 bytes.
    const auto query = [&](const char* type, const char* start, const char* end) {
        return header(type, "00000301") + std::string(25, ' ') + start + end + "    ";
    };
    const struct {
        std::string message;
        const char* refusal;
    } cases[] = {
        {entry("20261301", "NW-100          ", "00000005", "00000000"), "PN ReportDate is not a date"},
        {entry("11032026", "NW-100          ", "00000005", "00000000"), "PN ReportDate is not a date"},
        {entry("        ", "NW-100          ", "00000005", "00000000"), "PN ReportDate is not a date"},
        {entry("20260311", "NW-100          ", "     5  ", "00000000"), "PN LongQuantity is not a number"},
        {entry("20260311", "NW-100          ", "00000005", "-0000001"), "PN ShortQuantity is not a number"},
        {entry("20260311", "                ", "00000005", "00000000"), "PN AccountNumber is blank"},
        // Position deletion: AccountNumber, Group, Instrument, ReportDate: 54 bytes.
        {header("PD", "00000301") + "NW-100          " + "OPABC1" + "2026031 ",
         "PD ReportDate is not a date"},
        // The delimiter of a day without positions: DelimiterType, ReportDate: 34 bytes.
        {header("PU", "00000301") + "EP" + "        ", "PU ReportDate is not a date"},
        {query("PQ", "2026-03-", "        "), "PQ StartDate is not a date"},
        {query("AR", "20260301", "20260231"), "AR EndDate is not a date"},
        {query("HV", "0311    ", "        "), "HV StartDate is not a date"},
        {query("OR", "        ", "11.03.26"), "OR EndDate is not a date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TestServer server;
        server.AddDemoUsers();
        const std::vector<std::string> answers = AnswersAfterLogin(server, {c.message});
        EXPECT_EQ(answers, std::vector<std::string>{
                               Refusal("00000301", "Message refused: " + std::string(c.refusal))});
        // Nothing applied: the demo's two positions, and no other.
        std::size_t positions = 0;
        for (const std::string& message : Answers(server.CaptureLoad()))
            positions += message.compare(0, 2, "KB") == 0;
        EXPECT_EQ(positions, 2u);
    }
}

// A user disconnection names the user logged in on its connection and the connection key that the
// connection acknowledgment gave ("TOK1"), in its 14 bytes: one that names another user or another
// key, or is of another length, is refused with a technical error notice, and the user stays logged
// in there; before, the server logged out whatever the disconnection said, so that a client that
// sent a wrong user or key was answered as if it had sent its own.
TEST(TestServerStrictTest, AUserDisconnectionOfAnotherUserOrKeyIsRefused) {
    const auto notice = [](const char* text) {
        std::string te = "TE" + std::string(18, ' ') + text;
        te.resize(120, ' ');
        return te;
    };
    const char* const kNotThis = "Logout refused: the user or the connection key is not this connection's";
    // The delimiter of a day without positions, served while the user is logged in.
    const std::string pu = "PU" + std::string(14, ' ') + "00000501" + "EP" + "20260311";
    const std::string ko = "KO      00000501        ";
    const struct {
        const char* name;
        std::string disconnection;
        std::vector<std::string> answers;
        bool ended;
    } cases[] = {
        {"another user", "TD    psupTOK1", {notice(kNotThis), ko}, false},
        {"another key", "TD    partTOK2", {notice(kNotThis), ko}, false},
        {"a blank user", "TD        TOK1", {notice(kNotThis), ko}, false},
        {"a longer one",
         "TD    partTOK1 ",
         {notice("Message refused: TD is not the length of its layout"), ko},
         false},
        {"its own", "TD    partTOK1", {"TL" + std::string(22, ' ')}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.AddDemoUsers();
        bool ended = false;
        const std::vector<std::string> answers = AnswersAfterLogin(server, {c.disconnection, pu}, &ended);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(ended, c.ended);
    }
}

// A connection carries one login: a second user connection on a connection already logged in,
// of the same user or another, is refused as a login with wrong credentials is, with a technical
// error notice and the disconnection, the user logged in going with it; before, the server
// acknowledged it as a new login and served the connection as the second user's from then on.
TEST(TestServerStrictTest, ASecondLoginOnALoggedInConnectionIsRefused) {
    const auto notice = [](const char* text) {
        std::string te = "TE" + std::string(18, ' ') + text;
        te.resize(120, ' ');
        return te;
    };
    // "psup", whose password is "secret" too: the same proof at 12:00:00.
    std::string other = kStrictLogin;
    other.replace(4 + 4, 8, "    psup");
    const std::string pu = "PU" + std::string(14, ' ') + "00000601" + "EP" + "20260311";
    for (const std::string& second : {kStrictLogin, other}) {
        SCOPED_TRACE(second.substr(4, 12));
        TestServer server;
        server.AddDemoUsers();
        bool ended = false;
        const std::vector<std::string> answers =
            Answers(server.ServeUnconnected(kStrictLogin + second + testserver::FrameMessage(pu), &ended));
        EXPECT_EQ(answers, (std::vector<std::string>{
                               notice("Login refused: a user is already logged in on this connection"),
                               "TL" + std::string(22, ' ')}));
        EXPECT_TRUE(ended);
    }
}

// A password reset is 80 bytes: one of another length is refused with an error notice that says
// so, and the password stays; before, a longer one changed the password as if it were whole, and
// one cut short of its new password was refused as if the current password were wrong.
TEST(TestServerStrictTest, APasswordResetOfAnotherLengthIsRefusedAsSuch) {
    // "secret" and "newpass1", each one AES-128 block under "0123456789abcdef", in Base64.
    const std::string reset = "TR" + std::string(14, ' ') + "00000701" + "    part" +
                              "iNo+4RE7nEnpk338CYGhcw==" + "RaNb7ilTVmVa184VCf4FgA==";
    ASSERT_EQ(reset.size(), 80u);
    const std::string er = Refusal("00000701", "Message refused: TR is not the length of its layout");
    for (const std::string& message : {reset + " ", reset.substr(0, 79)}) {
        SCOPED_TRACE(message.size());
        TestServer server;
        server.AddDemoUsers();
        EXPECT_EQ(AnswersAfterLogin(server, {message}), std::vector<std::string>{er});
        // "secret" still logs in.
        bool ended = true;
        EXPECT_EQ(server.ServeUnconnected(kStrictLogin, &ended).substr(4, 2), "TK");
        EXPECT_FALSE(ended);
    }
}

// The letters of an account entry, of a non-reportable account's entry and of a change of flags
// are those of their enumerations (the entry's action, the account type "12834IN", the owner type
// 'A' to 'P', the hedge spec " HS", a known country code), their flags one 'Y' or 'N' each, and an
// account names its number (a master account, which has none, its owner id; a change of flags its
// number or its id): an entry or a change with another letter, flag or a blank in their place is
// refused with an error notice that names the field, and nothing of it is applied; before, the
// server stored the account as sent, to be loaded back with a type, an owner type or flags that
// no screen can show.
TEST(TestServerStrictTest, AccountLettersFlagsAndRequiredFieldsOutOfTheirFormatAreRefused) {
    const auto header = [](const char* type) {
        return std::string(type) + std::string(14, ' ') + "00000801";
    };
    const auto an = [&](std::string fields) { return header("AN") + fields; };
    // The non-reportable account's entry: the fields but the action, then its 32 flags.
    const auto am = [&](std::string fields, const std::string& flags) {
        return header("AM") + fields.substr(1) + flags;
    };
    const auto with = [](std::string fields, std::size_t offset, const char* text) {
        return fields.replace(offset, std::string(text).size(), text);
    };
    const std::string account =
        EntryFields('N', "NW-300          ", '1', "NEW-OWNER               ", "Lettered                 ");
    const std::string master =
        EntryFields('M', "                ", 'I', "NEW-OWNER               ", "Lettered                 ");
    const std::string yn = "YN" + std::string(30, 'N');
    // The change of flags: AccountNumber, AccountId, participant, type, flags: 93 bytes.
    const auto mc = [&](const char* number, const char* id, char type, const std::string& flags) {
        return header("MC") + number + id + "NWT1" + std::string(1, type) + flags;
    };
    // Offsets in the entry's fields (from 24): action 0, number 25, type 41, owner type 42, owner
    // id 43, hedge spec 91, country 321.
    const struct {
        std::string message;
        const char* refusal;  // null: acknowledged
    } cases[] = {
        {an(with(account, 0, "X")), "AN Action is not one of its letters"},
        {an(with(account, 41, "7")), "AN AccountType is not one of its letters"},
        {an(with(account, 41, " ")), "AN AccountType is not one of its letters"},
        {an(with(account, 42, "Q")), "AN AccountOwnerType is not one of its letters"},
        {an(with(account, 91, "X")), "AN HedgeSpec is not one of its letters"},
        {an(with(account, 321, "XX")), "AN CountryCode is not a country code"},
        {an(with(account, 321, "  ")), "AN CountryCode is not a country code"},
        {an(with(account, 25, "                ")), "AN AccountNumber is blank"},
        {an(with(master, 43, "                        ")), "AN OwnerId is blank"},
        {am(with(account, 41, "Z"), yn), "AM AccountType is not one of its letters"},
        {am(with(account, 42, "a"), yn), "AM AccountOwnerType is not one of its letters"},
        {am(with(account, 91, "h"), yn), "AM HedgeSpec is not one of its letters"},
        {am(with(account, 321, "ca"), yn), "AM CountryCode is not a country code"},
        {am(account, "YX" + std::string(30, 'N')), "AM Flags is not a 'Y' or 'N' per flag"},
        {am(account, std::string(32, ' ')), "AM Flags is not a 'Y' or 'N' per flag"},
        {am(with(account, 25, "                "), yn), "AM AccountNumber is blank"},
        {mc("NW-100          ", "1001            ", 'X', yn), "MC AccountType is not one of its letters"},
        {mc("NW-100          ", "1001            ", '1', "1" + std::string(31, 'N')),
         "MC Flags is not a 'Y' or 'N' per flag"},
        {mc("                ", "                ", '1', yn), "MC AccountNumber and AccountId are blank"},
        // What the client sends: an account, a master account, a non-reportable account, an
        // imported entry, the defaults ("??", a blank hedge spec), a change of flags by number or
        // by id alone.
        {an(account), nullptr},
        {an(master), nullptr},
        {an(with(with(with(account, 0, " "), 91, " "), 321, "??")), nullptr},
        {an(with(with(with(account, 41, "8"), 42, "P"), 91, "S")), nullptr},
        {am(with(account, 41, "N"), yn), nullptr},
        {mc("NW-100          ", "1001            ", '1', yn), nullptr},
        {mc("                ", "1001            ", '1', "NY" + std::string(30, 'N')), nullptr},
    };
    // The flags of the demo's accounts, which a refused change leaves as they are.
    std::string demoFlags;
    {
        TestServer demo;
        for (const std::string& body : LoadedAccountBodies(demo)) demoFlags += body.substr(361, 32);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TestServer server;
        server.AddDemoUsers();
        const std::vector<std::string> answers = AnswersAfterLogin(server, {c.message});
        ASSERT_EQ(answers.size(), 1u);
        std::size_t lettered = 0;
        std::string flags;
        for (const std::string& body : LoadedAccountBodies(server)) {
            if (body.compare(92, 8, "Lettered") == 0)
                ++lettered;
            else
                flags += body.substr(361, 32);
        }
        if (c.refusal) {
            EXPECT_EQ(answers[0], Refusal("00000801", "Message refused: " + std::string(c.refusal)));
            EXPECT_EQ(lettered, 0u);
            EXPECT_EQ(flags, demoFlags);
        } else {
            EXPECT_NE(answers[0].substr(0, 2), "ER") << answers[0];
        }
    }
}

// A user connection is 40 bytes and 2 per message type it counts at 38, at the level "L2", and its
// time of day (which the password proof is made of) is HHMMSS: another one is refused as a login
// with wrong credentials is, with a technical error notice and the disconnection; before, the
// server logged in a user connection of any length, level or time whose proof matched.
TEST(TestServerStrictTest, AUserConnectionOutOfItsLayoutIsRefused) {
    const auto frame = [](const std::string& message) { return testserver::FrameMessage(message); };
    const std::string codes = "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF";
    // "part" with password "secret": the proof at 12:00:00, at 99:00:00 and at "12:00 ".
    const std::string login = "TCL2    partMzCbMlAW    120000     099" + std::string("20") + codes;
    ASSERT_EQ(login, kStrictLogin.substr(4, 80));
    const auto with = [&](std::size_t offset, const std::string& text) {
        std::string message = login;
        return message.replace(offset, text.size(), text);
    };
    const char* const kLength = "Login refused: TC is not the length of its layout";
    const char* const kLevel = "Login refused: TC Level is not L2";
    const char* const kTime = "Login refused: TC LoginTime is not a time of day";
    const struct {
        const char* name;
        std::string message;
        const char* refusal;  // null: logged in
    } cases[] = {
        {"a longer one", login + "KO", kLength},
        {"one short of its codes", login.substr(0, 78), kLength},
        {"one of no codes counting 20", login.substr(0, 40), kLength},
        {"a count that is no number", with(38, "2 "), kLength},
        {"another level", with(2, "L1"), kLevel},
        {"a blank level", with(2, "  "), kLevel},
        {"an hour past the day", with(12, "g0LQLywt").replace(24, 6, "990000"), kTime},
        {"a time with a blank", with(12, "uKZuq1c6").replace(24, 6, "12000 "), kTime},
        {"its own", login, nullptr},
        {"fewer codes counted", with(38, "01").substr(0, 42), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.AddDemoUsers();
        bool ended = false;
        const std::string bytes = server.ServeUnconnected(frame(c.message), &ended);
        const std::vector<std::string> answers = Answers(bytes);
        if (c.refusal) {
            std::string te = "TE" + std::string(18, ' ') + c.refusal;
            te.resize(120, ' ');
            EXPECT_EQ(answers, (std::vector<std::string>{te, "TL" + std::string(22, ' ')}));
            EXPECT_TRUE(ended);
        } else {
            EXPECT_EQ(bytes.substr(4, 2), "TK");
            EXPECT_FALSE(ended);
        }
    }
}

// A position names an account that the server holds, and a deletion a position that it holds: a
// position entry of another account, or a deletion of a position not held, is refused with an
// error notice, and the positions stay as they were; before, the server stored the position with
// a blank account id and acknowledged it, and acknowledged the deletion as done.
TEST(TestServerStrictTest, APositionOfAnAccountOrADeletionOfAPositionNotHeldIsRefused) {
    const auto header = [](const char* type) {
        return std::string(type) + std::string(14, ' ') + "00000901";
    };
    // Now is noon of 2026-03-12, and the demo's positions are of the day before, 2026-03-11.
    TestServer::Options options;
    options.now = 1773316800;
    // Position entry: ReportDate, filler, AccountNumber, Group, Instrument, long, short: 71 bytes.
    const auto entry = [&](const char* number) {
        return header("PN") + "20260311" + " " + number + "OPABC2" + "00000005" + "00000000";
    };
    // Position deletion: AccountNumber, Group, Instrument, ReportDate: 54 bytes.
    const auto deletion = [&](const char* number, const char* instrument, const char* date) {
        return header("PD") + number + instrument + date;
    };
    const struct {
        std::string message;
        const char* answer;  // the acknowledgment's type, or the refusal
        std::size_t positions;
    } cases[] = {
        {entry("ZZ-999          "), "Position entry refused: the account does not exist", 2},
        {entry("NW-M2           "), "Position entry refused: the account does not exist", 2},
        {deletion("NW-101          ", "OPABC1", "20260311"),
         "Position deletion refused: the position does not exist", 2},
        {deletion("NW-100          ", "OPABC2", "20260311"),
         "Position deletion refused: the position does not exist", 2},
        {deletion("NW-100          ", "OPABC1", "20260310"),
         "Position deletion refused: the position does not exist", 2},
        {deletion("ZZ-999          ", "OPABC1", "20260311"),
         "Position deletion refused: the position does not exist", 2},
        {entry("NW-101          "), "KB", 3},
        {deletion("NW-100          ", "OPABC1", "20260311"), "KF", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TestServer server(options);
        server.AddDemoUsers();
        const std::vector<std::string> answers = AnswersAfterLogin(server, {c.message});
        ASSERT_EQ(answers.size(), 1u);
        if (std::string(c.answer).size() == 2) {
            EXPECT_EQ(answers[0].substr(0, 24), std::string(c.answer) + "      00000901        ");
        } else {
            EXPECT_EQ(answers[0], Refusal("00000901", c.answer));
        }
        std::size_t positions = 0;
        for (const std::string& message : Answers(server.CaptureLoad()))
            positions += message.compare(0, 2, "KB") == 0;
        EXPECT_EQ(positions, c.positions);
    }
}
