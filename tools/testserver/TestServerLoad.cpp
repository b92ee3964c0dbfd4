#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerSession.h"

namespace testserver {

namespace {

std::string DateText(const std::tm& local) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", (local.tm_year + 1900) % 10000, (local.tm_mon + 1) % 100,
                  local.tm_mday % 100);
    return text;
}

// The demo's reportable dates at now: yesterday, then today.
std::string Yesterday(std::time_t now) {
    return TestServer::ReportableDates(now)[0];
}

// The first day of the demo's history: three days before today.
std::string HistoryStart(std::time_t now) {
    std::chrono::sys_days today;
    if (!ParseDay(Today(now), today)) return Today(now);
    return DayText(today - std::chrono::days(3));
}

// The commands of the demo's history, as the audit answers them: the accounts entered on the
// history's first day, two of them modified the day after (updates), the positions of the day
// before today's start entered that day (the demo data holds them as entered then).
const struct {
    int daysBefore;
    const char* time;
    const char* type;
    const char* user;
    char status;
    const char* position = nullptr;  // a position entry's account number
} kDemoHistory[] = {
    {3, "091205", "AN", "part", 'C'},          {3, "091440", "AN", "part", 'C'},
    {3, "092013", "AN", "psup", 'C'},          {3, "100251", "AN", "jek", 'C'},
    {3, "100509", "AN", "jsup", 'C'},          {2, "113000", "AN", "part", 'U'},
    {2, "154512", "AN", "jek", 'U'},           {1, "160512", "PN", "part", 'C', "NW-100"},
    {1, "162037", "PN", "jek", 'C', "HB-200"}, {1, "163102", "PU", "part", 'C'},
};

}  // namespace

// ---- The demo data set and its history, and the initial load in its variants.

std::vector<std::string> TestServer::ReportableDates(std::time_t now) {
    std::tm today{};
    localtime_r(&now, &today);
    // The day before through the calendar, at noon: a day of 23 or 25 hours is still one day.
    std::tm before = today;
    before.tm_mday -= 1;
    before.tm_hour = 12;
    before.tm_min = before.tm_sec = 0;
    before.tm_isdst = -1;
    const std::time_t noon = std::mktime(&before);
    localtime_r(&noon, &before);
    return {DateText(before), DateText(today)};
}

void TestServer::AddAccount(const AccountSeed& seed) {
    // An AN message, its type Client or (a master account) InternalMaster, owner type CanadianBank;
    // the server adds the rest.
    const std::string entry =
        std::string(24, ' ') + " " + Left("Demo", 24) + Left(seed.number, 16) +
        (seed.kind == 'M' ? 'I' : '1') + 'A' + Left(seed.ownerId, 24) + std::string(24, ' ') +
        seed.hedgeSpec + Left(seed.name, 25) + Left("1 Demo Street", 48) + Left(seed.city, 24) +
        Left(seed.state, 24) + Left(seed.postalCode, 12) + std::string(48, ' ') +
        Left("demo@example.com", 48) + Left(seed.country, 2) + Left(seed.participant, 4);
    ApplyCommand("AN", entry, Digits(0, 8));
}

void TestServer::AddPosition(const std::string& number, const std::string& day, const std::string& time) {
    const std::string entry =
        std::string(24, ' ') + day + " " + Left(number, 16) + "OPABC1" + "00000010" + "00000000";
    ApplyCommand("PN", entry, Digits(0, 8));
    // Entered on its report date, not at the server's start: the date and time at 84.
    positions_[PositionKey(number, "OPABC1", day)].replace(84, 14, day + time);
}

bool TestServer::GenerateAccounts(std::size_t count) {
    if (generatedDay_.empty()) generatedDay_ = Yesterday(Now());
    for (count = std::min(count, options_.generatedAccounts); generated_ < count; ++generated_) {
        const std::string number = "GN-" + std::to_string(generated_);
        AddAccount({number, "Generated " + std::to_string(generated_), "NWT1", 'C', 'S', "OWNER",
                    "Springfield", "IL", "62701", "US"});
        AddPosition(number, generatedDay_, "160000");
    }
    if (generated_ < options_.generatedAccounts) return false;
    SetReady();
    return true;
}

void TestServer::AddDemoData() {
    historyStart_ = HistoryStart(Now());
    if (options_.generatedAccounts > 0) {
        if (!options_.generateWhileServing) GenerateAccounts(options_.generatedAccounts);
        return;
    }
    // Client accounts and one master account per demo firm, each of its own owner, with a
    // province or state of its country; positions on two client accounts, as the history's position
    // entries have them.
    const AccountSeed accounts[] = {
        {"NW-100", "Northwind Client A", "NWT1", 'C', 'S', "NW-OWNER-100", "Springfield", "IL", "62701",
         "US"},
        {"NW-101", "Northwind Client B", "NWT1", 'C', 'H', "NW-OWNER-101", "Springfield", "IL", "62701",
         "US"},
        {"NW-M1", "Northwind Master", "NWT1", 'M', 'S', "NW-MASTER-1", "Springfield", "IL", "62701", "US"},
        {"HB-200", "Harbour Client A", "HBS1", 'C', 'H', "HB-OWNER-200", "Halifax", "NS", "B3J 1A1", "CA"},
        {"HB-M1", "Harbour Master", "HBS1", 'M', 'S', "HB-MASTER-1", "Halifax", "NS", "B3J 1A1", "CA"}};
    for (const AccountSeed& account : accounts) AddAccount(account);
    for (const auto& command : kDemoHistory)
        if (command.position) AddPosition(command.position, Yesterday(Now()), command.time);
    // The history's commands, each on its day.
    std::chrono::sys_days today;
    if (!ParseDay(Today(Now()), today)) return;
    std::size_t sequence = 0;
    for (const auto& command : kDemoHistory)
        audit_.push_back(AuditRow(DayText(today - std::chrono::days(command.daysBefore)), command.time,
                                  command.type, Digits(++sequence, 8), command.user, command.status));
}

void TestServer::DropLoad(Session& session, std::size_t loadStart) {
    std::size_t end = loadStart;
    std::string message;
    for (std::size_t i = 0; i < dropLoadAfter_; ++i) {
        std::size_t consumed = 0;
        if (CutFrame(session.out.substr(end), message, consumed) != FrameCut::Message) break;
        end += consumed;
    }
    session.out.resize(end);
    session.loading = false;
    session.closeAfterFlush = true;
    dropLoadAfter_ = 0;
}

void TestServer::SendReferenceData(Session& session) {
    ++loadCounter_;
    Send(session, HeartbeatQuestion(session));
    Send(session, MakeBulk("BI", kDemoInstruments));
    Send(session, MakeBulk("BP", kDemoParticipants));
    ++loadCounter_;
    Send(session, HeartbeatQuestion(session));
    Send(session, MakeBulk("NF", ReportableDates(Now())));
}

void TestServer::FinishLoad(Session& session) {
    session.loading = false;
    session.loaded = true;
    Send(session, HeartbeatQuestion(session));
}

void TestServer::SendLoad(Session& session) {
    if (!session.loggedIn) return;
    session.loading = true;
    if (options_.loadRecords > 0) return SendRecordLoad(session);
    if (options_.generatedAccounts > 0) return StartGeneratedLoad(session);
    const std::size_t loadStart = session.out.size();
    SendReferenceData(session);
    for (const auto& [number, body] : accounts_) Send(session, Header("KR", Digits(0, 8)) + body);
    for (const auto& [key, body] : positions_) Send(session, Header("KB", Digits(0, 8)) + body);
    session.nextHeartbeat = Clock::now() + options_.heartbeatInterval;
    if (dropLoadAfter_ > 0) return DropLoad(session, loadStart);
    if (holdEndOfLoad_ || keepLoading_) {
        // A load kept going opens with a new counter before its first endless records.
        if (keepLoading_) session.nextHeartbeat = Clock::now();
        session.endHeld = true;
        return;
    }
    FinishLoad(session);
}

void TestServer::SendEndlessRecords(Session& session, Clock::time_point now) {
    constexpr auto kEvery = std::chrono::microseconds(100);
    constexpr std::size_t kMostAtOnce = 1000;
    constexpr std::size_t kAhead = std::size_t(1) << 20;
    if (session.lastEndlessRecords == Clock::time_point()) session.lastEndlessRecords = now;
    const auto due = std::size_t((now - session.lastEndlessRecords) / kEvery);
    if (due == 0) return;
    session.lastEndlessRecords = now;
    // A client that does not read gets no more than a megabyte ahead.
    if (session.out.size() - session.outSent >= kAhead || positions_.empty()) return;
    std::string body = positions_.begin()->second;
    // An account the server does not know: no master, no account id, no participant.
    body.replace(9, 16, Left(kEndlessLoadAccount, 16));
    body.replace(48, 36, std::string(36, ' '));
    const std::string frame = FrameMessage(Header("KB", Digits(0, 8)) + body);
    for (std::size_t i = 0; i < std::min(due, kMostAtOnce); ++i) session.out += frame;
}

void TestServer::StartGeneratedLoad(Session& session) {
    // Asked for before the data set is complete (the server made it while serving), the load waits.
    if (generated_ < options_.generatedAccounts) {
        session.waitingForData = true;
        return;
    }
    session.waitingForData = false;
    SendReferenceData(session);
    session.streamingPositions = false;
    session.streamedAny = false;
    session.streamedKey.clear();
    session.streaming = true;
}

void TestServer::StartWaitingLoads() {
    for (Session* session : sessions_)
        if (session->waitingForData && session->loading) StartGeneratedLoad(*session);
}

void TestServer::StreamLoad(Session& session) {
    // About a megabyte ahead of the socket: the load is never built whole.
    constexpr std::size_t kAhead = std::size_t(1) << 20;
    const std::string header = Header("KR", Digits(0, 8));
    const std::string positionHeader = Header("KB", Digits(0, 8));
    const auto resume = [&session](const std::map<std::string, std::string>& records) {
        return session.streamedAny ? records.upper_bound(session.streamedKey) : records.begin();
    };
    auto account = session.streamingPositions ? accounts_.end() : resume(accounts_);
    auto position = session.streamingPositions ? resume(positions_) : positions_.begin();
    while (session.out.size() - session.outSent < kAhead) {
        if (account != accounts_.end()) {
            Send(session, header + account->second);
            session.streamedKey = account->first;
            session.streamedAny = true;
            ++account;
        } else if (position != positions_.end()) {
            session.streamingPositions = true;
            Send(session, positionHeader + position->second);
            session.streamedKey = position->first;
            session.streamedAny = true;
            ++position;
        } else {
            session.streaming = false;
            session.nextHeartbeat = Clock::now() + options_.heartbeatInterval;
            if (holdEndOfLoad_) {
                session.endHeld = true;
                return;
            }
            FinishLoad(session);
            return;
        }
    }
}

std::string TestServer::CaptureLoad() {
    GenerateAccounts(options_.generatedAccounts);
    Session session;
    session.loggedIn = true;
    SendLoad(session);
    std::string bytes;
    for (;;) {
        // Nothing is sent here: the generated part is taken away so that the next one follows.
        bytes += session.out;
        session.out.clear();
        if (!session.streaming) return bytes;
        StreamLoad(session);
    }
}

void TestServer::SendRecordLoad(Session& session) {
    const std::size_t every = std::max<std::size_t>(options_.loadHeartbeatEvery, 1);
    if (loadBlock_.empty()) {
        const std::string frame = FrameMessage(Header("KB", Digits(0, 8)) + positions_.begin()->second);
        loadBlock_.reserve(frame.size() * every);
        for (std::size_t i = 0; i < every; ++i) loadBlock_ += frame;
    }
    const std::size_t frameSize = loadBlock_.size() / every;
    // What waits in out goes first; the records are sent from the shared block.
    if (!session.out.empty()) session.AddPiece(session.out.substr(session.outSent));
    session.out.clear();
    session.outSent = 0;
    for (std::size_t sent = 0; sent < options_.loadRecords;) {
        ++loadCounter_;
        session.AddPiece(FrameMessage(HeartbeatQuestion(session)));
        const std::size_t count = std::min(every, options_.loadRecords - sent);
        session.AddSharedPiece(loadBlock_.data(), count * frameSize);
        sent += count;
    }
    session.nextHeartbeat = Clock::now() + options_.heartbeatInterval;
    FinishLoad(session);  // its heartbeat repeats the last counter: the load ends
}

}  // namespace testserver
