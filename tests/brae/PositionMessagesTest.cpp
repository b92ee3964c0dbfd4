/*
 * Checks the exact bytes and the descriptions of the position messages and of four historical
 * requests. The expected bytes are built from a 24-byte header plus the message's own fields, so a
 * field that moves or changes its width shows up as a difference. New messages are compared to fix
 * the defaults, filled ones to fix the offsets. The four requests go through one template, which
 * checks the defaults and returns the filled bytes for a comparison driven by a table.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessageBytes.h"
#include "brae/Brae_AR_HistoricalCommandHistoryAuditRequest.h"
#include "brae/Brae_HV_HistoricalAccountRequest.h"
#include "brae/Brae_OR_HistoricalPositionSubmissionOutcomeRequest.h"
#include "brae/Brae_PD_PositionDelete.h"
#include "brae/Brae_PN_PositionEntry.h"
#include "brae/Brae_PQ_HistoricalPositionRequest.h"
#include "brae/Brae_PU_PositionDelimiter.h"

namespace {

// Starts from a text that is already there, so a message that replaced the text instead of
// extending it would fail the comparison.
template <class T>
std::string Described(const T& message) {
    std::string text = "Text";
    message.AppendDescription(text);
    return text;
}
std::string PositionBlanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
// 2 characters of code, 14 blanks and 8 zeros make 24 bytes, so a message's own fields start at
// offset 24. An empty code leaves the 22 bytes that follow the type.
std::string NewPositionHeader(const char* code) {
    return code + PositionBlanks(14) + "00000000";
}

TEST(PositionMessages, NewMessagesHoldTheirDefaults) {
    const Brae_PN_PositionEntry pn;
    EXPECT_EQ(static_cast<int>(Brae_PN_PositionEntry::GetMsgType()), 228);
    EXPECT_EQ(pn.GetMsgLength(), 71);
    // 24 + 8 + 1 + 16 + 2 + 4 + 8 + 8 gives the 71 bytes. Text fields start as blanks, the two
    // quantities as zeros.
    EXPECT_EQ(Sent(pn), NewPositionHeader("PN") + PositionBlanks(8) + " " + PositionBlanks(16) + "  " +
                            "    " + "00000000" + "00000000");
    const Brae_PD_PositionDelete pd;
    EXPECT_EQ(static_cast<int>(Brae_PD_PositionDelete::GetMsgType()), 227);
    EXPECT_EQ(pd.GetMsgLength(), 54);
    EXPECT_EQ(Sent(pd), NewPositionHeader("PD") + PositionBlanks(30));
    const Brae_PU_PositionDelimiter pu;
    EXPECT_EQ(static_cast<int>(Brae_PU_PositionDelimiter::GetMsgType()), 229);
    EXPECT_EQ(pu.GetMsgLength(), 34);
    EXPECT_EQ(Sent(pu), NewPositionHeader("PU") + "ST" + PositionBlanks(8));
}

TEST(Brae_PN_PositionEntry, CarriesThePositionAtItsOffsets) {
    Brae_PN_PositionEntry pn;
    pn.ReportDate.SetText("20240315", 8);
    pn.AccountNumber.SetText("ACC-0001");
    pn.Group.SetText("GX");
    pn.Instrument.SetText("ABC");
    pn.LongQuantity.SetValue(5);
    pn.ShortQuantity.SetValue(0);
    EXPECT_EQ(Sent(pn), NewPositionHeader("PN") + "20240315" + " " + "ACC-0001        " + "GX" + "ABC " +
                            "00000005" + "00000000");
    EXPECT_EQ(Described(pn), "Text - 20240315 - ABC - ACC-0001");
}

TEST(Brae_PD_PositionDelete, CarriesThePositionAtItsOffsets) {
    Brae_PD_PositionDelete pd;
    pd.AccountNumber.SetText("ACC-7");
    pd.Group.SetText("G");
    pd.Instrument.SetText("WXYZ");
    pd.ReportDate.SetText("20231231", 8);
    EXPECT_EQ(Sent(pd), NewPositionHeader("PD") + "ACC-7           " + "G " + "WXYZ" + "20231231");
    // The account is described without the blanks that pad it to 16 characters in the message.
    EXPECT_EQ(Described(pd), "Text - ACC-7");
}

TEST(Brae_PU_PositionDelimiter, SendsStartByDefaultAndEndOfPositionDeclaration) {
    Brae_PU_PositionDelimiter pu;
    EXPECT_EQ(Described(pu), "Text - " + PositionBlanks(8));  // a date keeps its 8 characters
    pu.ReportDate.SetText("20240102", 8);
    EXPECT_EQ(Sent(pu), NewPositionHeader("PU") + "ST" + "20240102");
    pu.SetDelimiterType(EnumBraeDelimiterType::EndOfPositionDeclaration);
    EXPECT_EQ(Sent(pu), NewPositionHeader("PU") + "EP" + "20240102");
    EXPECT_EQ(Described(pu), "Text - 20240102");
    // The delimiter table has 33 rows, 0 to 32, so 33 is the first number outside it and falls
    // back to row 0, "ST".
    pu.SetDelimiterType(33u);
    EXPECT_EQ(Sent(pu).substr(24, 2), "ST");
}

// Uses only EXPECT checks: a failing ASSERT returns without a value, which does not compile in a
// function that returns a string.
template <class T>
std::string FilledRequest() {
    T request;
    // The field holds 25 characters, so "and more" is cut off.
    request.UserName.SetText("A User Name Of 25 Chars!!and more");
    request.StartDate.SetText("20240101", 8);
    request.EndDate.SetText("20240131", 8);
    request.Firm.SetText("FRM");
    EXPECT_EQ(Described(request), "Text");
    // Skips the two type bytes, which differ between the requests. 22 header bytes and 45 blanks
    // (25 + 8 + 8 + 4) remain.
    EXPECT_EQ(Bytes(T()).substr(2), NewPositionHeader("") + PositionBlanks(45));
    return Sent(request);
}

TEST(HistoricalRequests, ShareOneLayoutUnderTheirOwnTypes) {
    const std::string fields = std::string("A User Name Of 25 Chars!!") + "20240101" + "20240131" + "FRM ";
    // FilledRequest runs while this table is being built, so a failure inside it is reported
    // without the trace set in the loop below.
    const struct {
        int type;
        int expectedType;
        std::string sent;
        const char* code;
    } cases[] = {
        {static_cast<int>(Brae_HV_HistoricalAccountRequest::GetMsgType()), 255,
         FilledRequest<Brae_HV_HistoricalAccountRequest>(), "HV"},
        {static_cast<int>(Brae_PQ_HistoricalPositionRequest::GetMsgType()), 281,
         FilledRequest<Brae_PQ_HistoricalPositionRequest>(), "PQ"},
        {static_cast<int>(Brae_OR_HistoricalPositionSubmissionOutcomeRequest::GetMsgType()), 283,
         FilledRequest<Brae_OR_HistoricalPositionSubmissionOutcomeRequest>(), "OR"},
        {static_cast<int>(Brae_AR_HistoricalCommandHistoryAuditRequest::GetMsgType()), 285,
         FilledRequest<Brae_AR_HistoricalCommandHistoryAuditRequest>(), "AR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.type, c.expectedType);
        EXPECT_EQ(c.sent, NewPositionHeader(c.code) + fields);  // 69 bytes
    }
    // The number given to the constructor decides the code that is sent, not the class: 285 is the
    // type of "AR".
    EXPECT_EQ(Sent(Brae_PQ_HistoricalPositionRequest(285)).substr(0, 2), "AR");
}

}  // namespace
