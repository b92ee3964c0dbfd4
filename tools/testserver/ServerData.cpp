/*
 * Turns times, days, account numbers and command data into the texts that the server's messages
 * and keys are made of. Fields passed through Left are cut or blank-filled, so a long or short
 * value does not shift what follows. PositionKey starts with AccountKey, which in turn relies on
 * Trim. The functions keep no state between calls.
 */
#include "testserver/ServerData.h"

#include <cstdio>

#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

namespace testserver {

std::string TimeOfDay(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", local.tm_hour % 100, local.tm_min % 100,
                  local.tm_sec % 100);
    return text;
}

std::string Today(std::time_t now) {
    // Takes the second of the reportable dates, so that list must hold at least two.
    return TestServer::ReportableDates(now)[1];
}

const std::vector<std::string> kDemoInstruments = {
    MakeInstrument("OP", "ABC1", 'C', "2000012500", "20301220", "ABC", "ABC 20301220 C 125.00"),
    MakeInstrument("OP", "ABP1", 'P', "2000011000", "20301220", "ABC", "ABC 20301220 P 110.00"),
};
const std::vector<std::string> kDemoParticipants = {
    MakeParticipant("Northwind Trading", "NWT1", "NWT00001", 'P', "NORTHWND"),
    MakeParticipant("Harbour Securities", "HBS1", "HBS00001", 'P', "HARBOUR"),
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // With nothing but blanks both searches give npos, and substr from npos would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ParseDay(const std::string& text, std::chrono::sys_days& day) {
    // Tested before stoi, which throws when it finds no digit and would accept a sign or a blank.
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::chrono::year_month_day date{std::chrono::year(std::stoi(text.substr(0, 4))),
                                           std::chrono::month(unsigned(std::stoi(text.substr(4, 2)))),
                                           std::chrono::day(unsigned(std::stoi(text.substr(6, 2))))};
    // 20230229 is all digits yet no date; day then keeps its old value.
    if (!date.ok()) return false;
    day = date;
    return true;
}

std::string DayText(std::chrono::sys_days day) {
    const std::chrono::year_month_day date(day);
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

std::string AuditRow(const std::string& date, const std::string& time, const std::string& type,
                     const std::string& sequence, const std::string& user, char status) {
    // PD is in both sets and gives 'D' and 'P'; AD gives 'D' and 'A', PN 'E' and 'P'.
    const bool deletion = type == "AD" || type == "PD";
    const bool position = type == "PN" || type == "PD" || type == "PU";
    // date must have 8 characters and time 6, as neither is padded here: 8 + 6 + 3 + 300 + 11 + 8
    // = 336 bytes.
    return date + time + (deletion ? 'D' : 'E') + (position ? 'P' : 'A') + status +
           Left(type + " " + sequence, 300) + Left(user, 11) + std::string(8, ' ');
}

std::string AccountKey(const std::string& number) {
    // Cut at 16 first, so a blank-filled field and the bare number give the same key.
    return Trim(Left(number, 16));
}

std::string PositionKey(const std::string& accountNumber, const std::string& instrument,
                        const std::string& date) {
    return AccountKey(accountNumber) + "|" + instrument + "|" + date;
}

std::string Header(const std::string& type, const std::string& sequence) {
    return type + std::string(6, ' ') + Left(sequence, 8) + std::string(8, ' ');
}

std::string BytesAt(const std::string& message, std::size_t offset, std::size_t width) {
    // substr throws for an offset past the end, hence the test; "ABCDE" at 3, width 4, gives "DE"
    // and two blanks.
    return Left(offset < message.size() ? message.substr(offset, width) : std::string(), width);
}

}  // namespace testserver
