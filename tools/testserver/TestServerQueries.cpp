#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerSession.h"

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

namespace {

// The records a part of a historical answer goes over at most, whether they give rows or not.
constexpr std::size_t kRecordsPerPart = 1000;
// How far a historical answer runs ahead of its socket at most.
constexpr std::size_t kAnswerAhead = std::size_t(1) << 20;

}  // namespace

TestServer::HistoricalAnswer TestServer::BeginAnswer(const std::string& type, const std::string& message,
                                                     const std::string& sequence,
                                                     const std::string& end) const {
    HistoricalAnswer answer;
    answer.type = type;
    answer.query = message;
    answer.sequence = sequence;
    answer.end = end;
    if (type == "HV" || type == "OR")
        answer.days = HistoryDays(BytesAt(message, 49, 8), BytesAt(message, 57, 8));
    answer.auditEnd = audit_.size();
    return answer;
}

bool TestServer::MakeRows(HistoricalAnswer& answer, std::size_t most,
                          const std::function<void(std::string)>& take) const {
    const std::string& message = answer.query;
    const std::string& sequence = answer.sequence;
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
    // Goes over the records of a map after the last one gone over, at most most of them in all.
    std::size_t gone = 0;
    const auto goOver = [&](const std::map<std::string, std::string>& records, const auto& row) {
        for (auto record = answer.started ? records.upper_bound(answer.lastKey) : records.begin();
             record != records.end(); ++record) {
            if (gone == most) return false;
            ++gone;
            answer.started = true;
            answer.lastKey = record->first;
            row(record->second);
        }
        return true;
    };
    if (answer.type == "HV") {
        // The server keeps no history of its accounts: each day has the accounts as they are.
        for (; answer.day < answer.days.size(); ++answer.day, answer.started = false) {
            const std::string& day = answer.days[answer.day];
            if (!goOver(accounts_, [&](const std::string& body) {
                    if (wanted(body.substr(323, 4)))
                        take(Header("JZ", sequence) + body + day + member(body.substr(323, 4)));
                }))
                return false;
        }
        return true;
    }
    if (answer.type == "PQ") {
        return goOver(positions_, [&](const std::string& body) {
            if (!wanted(body.substr(80, 4)) || !within(body.substr(0, 8))) return;
            std::string instrument(69, ' ');
            for (const std::string& i : kDemoInstruments)
                if (i.compare(0, 6, body, 25, 6) == 0) instrument = i.substr(6);
            take(Header("PH", sequence) + body + member(body.substr(80, 4)) + instrument);
        });
    }
    if (answer.type == "OR") {
        // Each day, each firm's positions of that report date.
        for (const std::string& day : answer.days) {
            for (const std::string& p : kDemoParticipants) {
                if (!wanted(p.substr(25, 4))) continue;
                const auto counted = positionCounts_.find(p.substr(25, 4) + day);
                const std::size_t count = counted == positionCounts_.end() ? 0 : counted->second;
                take(Header("OH", sequence) + day + Left(p.substr(0, 25), 24) + p.substr(29, 8) +
                     p.substr(38, 8) + (count > 0 ? 'S' : 'N') + Digits(count, 8));
            }
        }
        return true;
    }
    for (; answer.nextAudit < answer.auditEnd; ++answer.nextAudit) {
        if (gone == most) return false;
        ++gone;
        const std::string& row = audit_[answer.nextAudit];
        if (within(row.substr(0, 8))) take(Header("RA", sequence) + row);
    }
    return true;
}

void TestServer::ContinueAnswer(Session& session) {
    for (bool first = true; first || Clock::now() < passEnd_; first = false) {
        if (session.out.size() - session.outSent >= kAnswerAhead) return;
        if (!MakeRows(*session.answer, kRecordsPerPart, [&](std::string row) { Send(session, row); }))
            continue;
        Send(session, MakeBroadcastDelimiter(session.answer->sequence, session.answer->end));
        session.answer.reset();
        return;
    }
}

}  // namespace testserver
