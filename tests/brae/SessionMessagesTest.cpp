/*
 * Checks the bytes of the messages that open, keep up and close a session, and of the component
 * notice and the password reset. Most tests fill a message with Prepare or Answer and compare what
 * would be sent with a text written out field by field. Bytes shows the whole message object and
 * Sent only the part covered by the message length, which matters for the connection message with
 * its list of variable length. Login times are fixed or read back from the message, so the results
 * do not depend on the clock. Refused or shortened input is checked through the return value, the
 * log and the bytes that remain.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MessageBytes.h"
#include "brae/Brae_TC_UserConnection.h"
#include "brae/Brae_TD_UserDisconnection.h"
#include "brae/Brae_TF_ComponentNotice.h"
#include "brae/Brae_TI_HeartbeatResponse.h"
#include "brae/Brae_TR_PasswordReset.h"
#include "core/VersionInfo.h"
#include "support/LogRecorder.h"

namespace {

// Fills the 14 bytes between the two-letter type and the eight-digit number, which together make a
// 24-byte header.
const std::string kBlankUserTimeAndTrader(14, ' ');

// Exactly six digits, hours first. A fixed time makes the password digest repeatable.
MTimeHHMMSS TimeText(const char* hhmmss) {
    MTimeHHMMSS time;
    time.SetText(hhmmss, 6);
    return time;
}

// The twenty subscribed codes in their order.
const std::string kSubscribed = "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF";

TEST(Brae_TC_UserConnection, NewMessageListsNoTypes) {
    Brae_TC_UserConnection message;
    EXPECT_EQ(static_cast<int>(Brae_TC_UserConnection::GetMsgType()), 1);
    EXPECT_EQ(message.GetMsgLength(), 40);
    std::string entries;
    for (int i = 0; i < 99; ++i) entries += "??";
    EXPECT_EQ(Bytes(message), "TC" + std::string(34, ' ') + "0000" + entries);
}

TEST(Brae_TC_UserConnection, IsSentWithItsTwentySubscribedTypes) {
    Brae_TC_UserConnection message;
    // The time-out of 300 does not fit its two digits and is sent as 99. The length becomes 40 +
    // 20 * 2 = 80.
    message.Prepare("bob", "secret", 300, TimeText("123456"));
    // Digest: MD5 of "123456secret", bytes 8 to 15 in Base64 "YXMoTIFmEr0=" (computed apart).
    EXPECT_EQ(message.GetMsgLength(), 80);
    EXPECT_EQ(Sent(message),
              "TC"
              "L2"
              "     bob"
              "YXMoTIFm"
              "    "
              "123456"
              "     0"
              "99"
              "20" +
                  kSubscribed);
    // The entries after the twentieth stay "??" and are not sent.
    EXPECT_EQ(Bytes(message).substr(80, 4), "????");
    // The list starts at offset 40, so 62 is the entry with index 11, the twelfth code "TY".
    EXPECT_EQ(GetIncomingMsgType(Bytes(message).c_str() + 62, 2), EnumBraeMsgType::TY);
}

// A short user name is aligned to the right in 8 characters and a long one loses its end. The
// time-out is padded to two digits and limited to 99, so 7 gives "07" and 100 gives "99".
TEST(Brae_TC_UserConnection, UserNameAndHeartbeatTimeOutKeepToTheirFields) {
    const struct {
        const char* user;
        int timeout;
        const char* sent;  // bytes 4 to 11 and 36 to 37
    } cases[] = {
        {"bob", 45, "     bob45"},      {"longusername", 7, "longuser07"},
        {"abcdefgh", 99, "abcdefgh99"}, {"x", 100, "       x99"},
        {"", 0, "        00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        Brae_TC_UserConnection message;
        message.Prepare(c.user, "pw", c.timeout, TimeText("093000"));
        const std::string bytes = Sent(message);
        EXPECT_EQ(bytes.substr(4, 8) + bytes.substr(36, 2), c.sent);
    }
}

TEST(Brae_TC_UserConnection, PasswordDigestDependsOnTheLoginTime) {
    // Values computed apart: MD5 of time + password, bytes 8 to 15, Base64, first 8 characters.
    EXPECT_EQ(Brae_TC_UserConnection::ComputePasswordDigest("123456", "secret"), "YXMoTIFm");
    EXPECT_EQ(Brae_TC_UserConnection::ComputePasswordDigest("093000", "Pa55word!"), "aRgYaJ8l");
    Brae_TC_UserConnection message;
    message.Prepare("alice", "Pa55word!", 60, TimeText("093000"));
    // 18 bytes from offset 12: the digest of 8, 4 blanks, and the login time of 6 that went into
    // the digest.
    EXPECT_EQ(Sent(message).substr(12, 18), "aRgYaJ8l    093000");
}

TEST(Brae_TC_UserConnection, DigestIsComputedWithTheCurrentTimeSent) {
    Brae_TC_UserConnection message;
    // Without a time argument the current time is used. The test reads it back from bytes 24 to 29
    // and computes the digest again, which only matches if the time sent is the time that was
    // hashed.
    message.Prepare("carol", "open sesame", 300);
    const std::string bytes = Sent(message);
    const std::string loginTime = bytes.substr(24, 6);
    for (char c : loginTime) EXPECT_TRUE(c >= '0' && c <= '9') << loginTime;
    EXPECT_EQ(bytes.substr(12, 8), Brae_TC_UserConnection::ComputePasswordDigest(loginTime, "open sesame"));
    EXPECT_EQ(message.GetMsgLength(), 80);
}

TEST(Brae_TC_UserConnection, ListRefusesTypesBeyondItsRoom) {
    Brae_TC_UserConnection message;
    BraeMessageTypeData entry;
    entry.MsgType.Set(static_cast<unsigned>(EnumBraeMsgType::KO));
    // Fills the list to its limit; the two-digit count field could not show more than 99 either.
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(message.MessageTypes.Add(entry));
    LogRecorder log;
    EXPECT_FALSE(message.MessageTypes.Add(entry));
    // The refused entry changes neither length nor count: 40 + 99 * 2 = 238.
    EXPECT_EQ(message.GetMsgLength(), 238);
    EXPECT_EQ(Bytes(message).substr(38, 2), "99");
}

TEST(Brae_TI_HeartbeatResponse, EchoesTheQuestion) {
    Brae_TI_HeartbeatResponse response;
    EXPECT_EQ(static_cast<int>(Brae_TI_HeartbeatResponse::GetMsgType()), 5);
    EXPECT_EQ(response.GetMsgLength(), 22);
    EXPECT_EQ(Sent(response),
              "TI"
              "00000000"
              "      "
              "      ");
    // Only the type changes from "TH" to "TI"; the other 20 bytes are copied as they are. Whatever
    // follows byte 22 of the question is ignored.
    const struct {
        const char* question;
        const char* answer;
    } cases[] = {
        {"TH00000042     7101112", "TI00000042     7101112"},
        {"THABCD  xy  LC  zz  99", "TIABCD  xy  LC  zz  99"},  // echoed unchecked
        {"TH00000043     8101113trailing", "TI00000043     8101113"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        response.Answer(c.question, static_cast<int>(std::strlen(c.question)));
        EXPECT_EQ(Sent(response), c.answer);
    }
}

TEST(Brae_TI_HeartbeatResponse, EchoesOnlyWhatAShortQuestionHolds) {
    Brae_TI_HeartbeatResponse response;
    // Fills every field first, so a value left over from this answer would show in the shorter
    // ones below.
    response.Answer("TH00000042     7101112", 22);
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    // Nothing is read past the question's length; what it lacks is reset to the defaults.
    const char question[] = "TH1234XXXXXXXXXXXXXXXX";
    response.Answer(question, 16);
    EXPECT_EQ(Sent(response),
              "TI1234XXXXXXXXXX"
              "      ");
    // 12 bytes cover the type, the 8 characters after it and only 2 of the next 6. A field that is
    // cut is dropped as a whole, not copied in part.
    response.Answer(question, 12);  // the load counter is cut: left at its default
    EXPECT_EQ(Sent(response),
              "TI1234XXXX"
              "      "
              "      ");
    response.Answer(question, 1);
    EXPECT_EQ(Sent(response),
              "TI00000000"
              "      "
              "      ");
    // A null question counts as an empty one, whatever length is given with it.
    response.Answer(nullptr, 22);
    EXPECT_EQ(Sent(response),
              "TI00000000"
              "      "
              "      ");
    // One message for each of the four short questions: lengths 16, 12 and 1, and null. The
    // complete question came before the recorder.
    ASSERT_EQ(log.messages.size(), 4u);
    EXPECT_EQ(log.messages[0].level, 3);
}

TEST(Brae_TD_UserDisconnection, SendsTheUserNameAndConnectionKey) {
    Brae_TD_UserDisconnection message;
    EXPECT_EQ(Brae_TD_UserDisconnection::GetMsgType(), EnumBraeMsgType::TD);
    EXPECT_EQ(static_cast<int>(Brae_TD_UserDisconnection::GetMsgType()), 2);
    EXPECT_EQ(message.GetMsgLength(), 14);
    EXPECT_EQ(Sent(message),
              "TD"
              "        "
              "    ");
    message.Prepare("bob", "K7x2");
    EXPECT_EQ(Sent(message),
              "TD"
              "     bob"
              "K7x2");
    // Preparing again overwrites the earlier name, and a name over 8 characters loses its end.
    message.Prepare("longusername", "K7x2");
    EXPECT_EQ(Sent(message),
              "TD"
              "longuser"
              "K7x2");
}

class Brae_TF_ComponentNoticeTest : public ::testing::Test {
protected:
    // An installed version block is shared by the whole process, so it is put back after each
    // test, even a failed one, or later tests would read it.
    void TearDown() override { VersionInfo::RestoreVersionBlock(); }
};

TEST_F(Brae_TF_ComponentNoticeTest, SendsTheProductNameAndFileVersion) {
    Brae_TF_ComponentNotice message;
    EXPECT_EQ(static_cast<int>(Brae_TF_ComponentNotice::GetMsgType()), 237);
    EXPECT_EQ(message.GetMsgLength(), 104);
    EXPECT_EQ(Sent(message), "TF" + kBlankUserTimeAndTrader + "00000000" + std::string(80, ' '));

    VersionInfo version("Korvane");
    message.Prepare(43, version);
    // The name fills 64 bytes (7 + 57) and the version 16 (7 + 9), which with the 24-byte header
    // gives 104.
    EXPECT_EQ(Sent(message), "TF" + kBlankUserTimeAndTrader + "00000043" + "Korvane" + std::string(57, ' ') +
                                 "1.0.0.0" + std::string(9, ' '));

    VersionInfo::InstallVersionBlock({"", "12.345.6789.10", "", std::string(70, 'P')});
    // The same version object now gives the new values, so the block is read when the message is
    // prepared. The name of 70 characters is cut to 64, and the version of 14 gets 2 blanks.
    message.Prepare(44, version);
    EXPECT_EQ(Sent(message),
              "TF" + kBlankUserTimeAndTrader + "00000044" + std::string(64, 'P') + "12.345.6789.10  ");

    // A file without a version block sends blanks.
    VersionInfo::InstallVersionBlock({});
    // The name and version of the previous call must be cleared, not left in place.
    message.Prepare(45, version);
    EXPECT_EQ(Sent(message), "TF" + kBlankUserTimeAndTrader + "00000045" + std::string(80, ' '));
}

TEST(Brae_TR_PasswordReset, SendsBothPasswordsEncrypted) {
    Brae_TR_PasswordReset message;
    EXPECT_EQ(static_cast<int>(Brae_TR_PasswordReset::GetMsgType()), 260);
    EXPECT_EQ(message.GetMsgLength(), 80);
    EXPECT_EQ(Sent(message), "TR" + kBlankUserTimeAndTrader + "00000000" + std::string(56, ' '));

    // Encrypted texts checked with the openssl command line (AES-128-ECB, key 0123456789abcdef).
    ASSERT_TRUE(message.Prepare(7, "bob", "secret12XX", "Password", "0123456789abcdef"));
    EXPECT_EQ(Sent(message), "TR" + kBlankUserTimeAndTrader + "00000007" + "     bob" +
                                 "RGhPJWNOkxgXZaBu1iGArQ==" + "F81sMxx1Mp1CX/SSyItT/w==");
}

TEST(Brae_TR_PasswordReset, RefusesAKeyThatIsNotSixteenCharacters) {
    Brae_TR_PasswordReset message;
    // AES-128 needs a key of 16 bytes and this one has 10. The number and user name are filled in
    // all the same and both password fields stay blank, so only the return value tells the caller
    // that the message is incomplete.
    EXPECT_FALSE(message.Prepare(8, "bob", "old", "new", "0123456789"));
    EXPECT_EQ(Sent(message), "TR" + kBlankUserTimeAndTrader + "00000008" + "     bob" + std::string(48, ' '));
}

}  // namespace
