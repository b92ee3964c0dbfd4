/*
 * Steers a running test server into the faults, delays and odd traffic that a client must cope
 * with. Nearly all controls copy their arguments into a task for Post, so that sessions, flags and
 * rules change on the server's thread. Some act once on the sessions open when the task runs;
 * others leave a flag or a rule that later traffic meets, such as the login. Releasing a held
 * disconnection or end of load completes it for the sessions where it was held back.
 */
#include <future>

#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerSession.h"

namespace testserver {

// ---- Scenario controls: posted to the server's thread, they act on every open session.

void TestServer::SendRaw(const std::string& message) {
    Post([this, message] {
        for (Session* session : sessions_) Send(*session, message);
    });
}

void TestServer::SendBytes(const std::string& bytes) {
    // Appended to the output as given, with no frame added, so a partial or malformed frame can be
    // sent.
    Post([this, bytes] {
        for (Session* session : sessions_) session->out += bytes;
    });
}

void TestServer::SendRawRepeated(const std::string& message, std::size_t count) {
    // The message is framed once, by the caller, and the copies are then plain appends.
    Post([this, frame = FrameMessage(message), count] {
        for (Session* session : sessions_) {
            // Grows the buffer at most once: 1000 copies of a 50-byte frame reserve 50000 bytes
            // beyond what is queued.
            session->out.reserve(session->out.size() + frame.size() * count);
            for (std::size_t i = 0; i < count; ++i) session->out += frame;
        }
    });
}

void TestServer::SendTechnicalError(const std::string& text) {
    SendRaw(MakeTechnicalError(text));
}

void TestServer::SendDisconnection() {
    DropConnections(true);
}

void TestServer::DropConnections(bool withDisconnection) {
    Post([this, withDisconnection] {
        for (Session* session : sessions_) {
            if (withDisconnection)
                Disconnect(*session);
            else
                session->closeAfterFlush = true;
        }
    });
}

void TestServer::DropNextLogin() {
    // One-shot: OnUserConnection clears it at the next login, whichever session that comes from,
    // while dropLogins_ stays until it is turned off.
    Post([this] { dropNextLogin_ = true; });
}

void TestServer::DropLogins(bool drop) {
    Post([this, drop] { dropLogins_ = drop; });
}

void TestServer::HoldDisconnection(bool hold) {
    Post([this, hold] {
        holdDisconnection_ = hold;
        if (hold) return;
        for (Session* session : sessions_)
            if (session->disconnectionHeld && !session->closeAfterFlush) Disconnect(*session);
    });
}

void TestServer::GoSilent() {
    Post([this] {
        for (Session* session : sessions_) session->silent = true;
    });
}

void TestServer::HoldEndOfLoad(bool hold) {
    Post([this, hold] {
        holdEndOfLoad_ = hold;
        if (hold) return;
        for (Session* session : sessions_) {
            if (!session->endHeld) continue;
            // Cleared before the load is finished, so a second release does not finish it again.
            session->endHeld = false;
            FinishLoad(*session);
        }
    });
}

void TestServer::HoldReading(bool hold) {
    if (!thread_.joinable()) {
        holdReading_ = hold;
        return;
    }
    // In place on the server's thread before the call returns: what a client sends after it waits.
    std::promise<void> taken;
    Post([this, hold, &taken] {
        holdReading_ = hold;
        taken.set_value();
    });
    // The task holds a reference to the local promise, so this frame must outlive it.
    taken.get_future().wait();
}

void TestServer::DropDuringLoad(std::size_t messages) {
    Post([this, messages] { dropLoadAfter_ = messages; });
}

void TestServer::KeepLoading(bool keep) {
    Post([this, keep] { keepLoading_ = keep; });
}

void TestServer::SendUnaskedPasswordAcknowledgment() {
    Post([this] {
        for (Session* session : sessions_) Send(*session, Header("TY", Digits(0, 8)));
    });
}

void TestServer::StopHeartbeats(bool stop) {
    Post([this, stop] { stopHeartbeats_ = stop; });
}

void TestServer::AddRule(Rule rule) {
    // Rules add up in call order, and a login takes the delay of the last Late rule for "TC":
    // after 100 ms and then 300 ms it is 300 ms.
    Post([this, rule] { rules_.push_back(rule); });
}

void TestServer::AnswerWithError(const std::string& type, const std::string& text) {
    AddRule({Rule::Error, type, "", text});
}

void TestServer::AnswerSequenceWithError(const std::string& sequence, const std::string& text) {
    AddRule({Rule::Error, "", sequence, text});
}

void TestServer::LeaveUnanswered(const std::string& type) {
    AddRule({Rule::Silent, type, "", ""});
}

void TestServer::LeaveSequenceUnanswered(const std::string& sequence) {
    AddRule({Rule::Silent, "", sequence, ""});
}

void TestServer::AnswerLate(const std::string& type, std::chrono::milliseconds delay) {
    AddRule({Rule::Late, type, "", "", delay});
}

void TestServer::AnswerSequenceLate(const std::string& sequence, std::chrono::milliseconds delay) {
    AddRule({Rule::Late, "", sequence, "", delay});
}

}  // namespace testserver
