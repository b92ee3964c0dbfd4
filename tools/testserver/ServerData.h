#pragma once
// What the test server's files share: the fixed-width fields of the messages it reads and writes,
// the calendar days of its history, the demo reference data and the audit row of a command.
#include <chrono>
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace testserver {

// The time of day of now as HHMMSS.
std::string TimeOfDay(std::time_t now);
// The demo's reportable date of today at now.
std::string Today(std::time_t now);

// The demo reference data: two instruments (a call and a put) and one participant of type 'P'
// per demo firm.
extern const std::vector<std::string> kDemoInstruments;
extern const std::vector<std::string> kDemoParticipants;

// text without its leading and trailing blanks.
std::string Trim(const std::string& text);

// A YYYYMMDD text as a calendar day; false when it is not one.
bool ParseDay(const std::string& text, std::chrono::sys_days& day);
// A calendar day as YYYYMMDD.
std::string DayText(std::chrono::sys_days day);

// An audit row, bytes 24 to 359 of an RA: date, time, command type ('D' for a deletion, else 'E'),
// business item ('P' for a position command, else 'A'), status ('C' created, 'U' updated), the
// command's type and sequence number as its description, the user, a blank firm unit member.
std::string AuditRow(const std::string& date, const std::string& time, const std::string& type,
                     const std::string& sequence, const std::string& user, char status = 'C');

// The key of an account number: the number without its blanks.
std::string AccountKey(const std::string& number);
// The key of a stored position: the account's key, the group and instrument (6 characters) and
// the report date (YYYYMMDD), joined by '|'.
std::string PositionKey(const std::string& accountNumber, const std::string& instrument,
                        const std::string& date);

// A server header: the type, 6 blanks, the answered sequence number (8 at 8), 8 blanks.
std::string Header(const std::string& type, const std::string& sequence);
// Bytes of a message from offset, blank-filled when the message is shorter.
std::string BytesAt(const std::string& message, std::size_t offset, std::size_t width);

}  // namespace testserver
