#include <algorithm>
#include <chrono>

#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

namespace testserver {

// ---- The rows of historical queries over the server's history.

std::vector<std::string> TestServer::HistoryDays(const std::string& start, const std::string& end) const {
    const std::string blank(8, ' ');
    std::chrono::sys_days first, today, from, to;
    if (!ParseDay(historyStart_, first) || !ParseDay(Today(Now()), today)) return {};
    from = first;
    to = today;
    if ((start != blank && !ParseDay(start, from)) || (end != blank && !ParseDay(end, to))) return {};
    std::vector<std::string> days;
    for (auto day = std::max(from, first); day <= std::min(to, today); day += std::chrono::days(1))
        days.push_back(DayText(day));
    return days;
}

std::vector<std::string> TestServer::HistoricalRows(const std::string& type, const std::string& message,
                                                    const std::string& sequence) const {
    const std::string start = BytesAt(message, 49, 8);
    const std::string end = BytesAt(message, 57, 8);
    const std::string firm = BytesAt(message, 65, 4);
    const std::string blank(8, ' ');
    const auto within = [&](const std::string& date) {
        return (start == blank || date >= start) && (end == blank || date <= end);
    };
    // The client names a firm by the first four characters of its firm name.
    const auto wanted = [&](const std::string& participant) {
        if (firm == "    ") return true;
        for (const std::string& p : kDemoParticipants)
            if (p.compare(25, 4, participant) == 0) return p.compare(38, 4, firm) == 0;
        return false;
    };
    // The firm unit member of a participant id, from the demo participants.
    const auto member = [](const std::string& participant) {
        for (const std::string& p : kDemoParticipants)
            if (p.compare(25, 4, participant) == 0) return p.substr(29, 8);
        return std::string(8, ' ');
    };
    std::vector<std::string> rows;
    if (type == "HV") {
        // The server keeps no history of its accounts: each day has the accounts as they are.
        for (const std::string& day : HistoryDays(start, end))
            for (const auto& [number, body] : accounts_)
                if (wanted(body.substr(323, 4)))
                    rows.push_back(Header("JZ", sequence) + body + day + member(body.substr(323, 4)));
    } else if (type == "PQ") {
        for (const auto& [key, body] : positions_) {
            if (!wanted(body.substr(80, 4)) || !within(body.substr(0, 8))) continue;
            std::string instrument(69, ' ');
            for (const std::string& i : kDemoInstruments)
                if (i.compare(0, 6, body, 25, 6) == 0) instrument = i.substr(6);
            rows.push_back(Header("PH", sequence) + body + member(body.substr(80, 4)) + instrument);
        }
    } else if (type == "OR") {
        // Each day, each firm's positions of that report date.
        for (const std::string& day : HistoryDays(start, end)) {
            for (const std::string& p : kDemoParticipants) {
                if (!wanted(p.substr(25, 4))) continue;
                std::size_t count = 0;
                for (const auto& [key, body] : positions_)
                    count += body.compare(80, 4, p, 25, 4) == 0 && body.compare(0, 8, day) == 0;
                rows.push_back(Header("OH", sequence) + day + Left(p.substr(0, 25), 24) + p.substr(29, 8) +
                               p.substr(38, 8) + (count > 0 ? 'S' : 'N') + Digits(count, 8));
            }
        }
    } else {
        for (const std::string& row : audit_)
            if (within(row.substr(0, 8))) rows.push_back(Header("RA", sequence) + row);
    }
    return rows;
}

}  // namespace testserver
