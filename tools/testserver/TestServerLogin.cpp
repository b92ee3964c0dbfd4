#include <future>
#include <string>

#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerSession.h"

namespace testserver {

namespace {

// What is wrong with a user connection out of its layout ("TC Level is not L2"); empty when
// nothing is.
std::string UserConnectionFault(const std::string& message) {
    const std::string count = BytesAt(message, 38, 2);
    if (message.size() < 40 || count.find_first_not_of("0123456789") != std::string::npos ||
        message.size() != 40 + 2 * std::stoul(count))
        return "TC is not the length of its layout";
    if (message.compare(2, 2, "L2") != 0) return "TC Level is not L2";
    const std::string time = message.substr(24, 6);
    if (time.find_first_not_of("0123456789") != std::string::npos || std::stoi(time.substr(0, 2)) > 23 ||
        std::stoi(time.substr(2, 2)) > 59 || std::stoi(time.substr(4, 2)) > 59)
        return "TC LoginTime is not a time of day";
    return {};
}

}  // namespace

// ---- Users, the login with its password proof, and password resets.

void TestServer::AddDemoUsers() {
    const std::pair<const char*, char> users[] = {{"part", 'P'}, {"psup", 'A'}, {"jek", 'M'}, {"jsup", 'S'}};
    for (const auto& [name, type] : users)
        AddUser(name, ServerUser{"secret", "0123456789abcdef", type, 30, false});
}

void TestServer::AddUser(const std::string& name, const ServerUser& user) {
    Post([this, name, user] { users_[name] = user; });
}

ServerUser TestServer::GetUser(const std::string& name) {
    std::promise<ServerUser> user;
    Post([this, &name, &user] {
        const auto found = users_.find(name);
        user.set_value(found == users_.end() ? ServerUser{} : found->second);
    });
    return user.get_future().get();
}

void TestServer::OnUserConnection(Session& session, const std::string& message) {
    if (dropNextLogin_ || dropLogins_) {
        dropNextLogin_ = false;
        session.closeAfterFlush = true;
        return;
    }
    // A strict server logs in only a user connection of its layout: 40 bytes and 2 per message
    // type that it counts, at the level "L2", with its time of day as HHMMSS. Another one is
    // refused as wrong credentials are.
    if (!options_.lax) {
        if (const std::string fault = UserConnectionFault(message); !fault.empty()) {
            Send(session, MakeTechnicalError("Login refused: " + fault));
            return Disconnect(session);
        }
    }
    const std::string name = message.size() >= 30 ? Trim(message.substr(4, 8)) : std::string();
    const auto user = users_.find(name);
    if (user == users_.end() ||
        PasswordProof(message.substr(24, 6), user->second.password) != message.substr(12, 8)) {
        // Refused on a connection that logged in before too: the user logged in on it goes with it.
        Send(session, MakeTechnicalError("Login refused: unknown user or wrong password"));
        return Disconnect(session);
    }
    // A connection carries one login: a second one is refused as well, whoever's it is.
    if (session.loggedIn) {
        Send(session, MakeTechnicalError("Login refused: a user is already logged in on this connection"));
        return Disconnect(session);
    }
    const ServerUser& account = user->second;
    std::chrono::milliseconds delay{0};
    for (const Rule& rule : rules_)
        if (rule.kind == Rule::Late && rule.type == "TC") delay = rule.delay;
    Answer(session,
           {MakeConnectionAcknowledgment(options_.token, options_.sequenceSeed, account.daysToExpiry,
                                         account.changeRequired, account.userType)},
           delay);
    session.loggedIn = true;
    session.user = name;
}

void TestServer::OnPasswordReset(Session& session, const std::string& message) {
    const std::string sequence = BytesAt(message, 16, 8);
    const std::string name = Trim(BytesAt(message, 24, 8));
    if (!options_.lax && message.size() != 80) {
        Send(session, MakeErrorNotice(sequence, "Message refused: TR is not the length of its layout"));
        return;
    }
    // A strict server changes only the password of the user logged in on the connection.
    if (!options_.lax && name != session.user) {
        Send(session, MakeErrorNotice(sequence, "Password reset refused: the user is not the one logged in"));
        return;
    }
    const auto user = users_.find(name);
    std::string oldPassword;
    std::string newPassword;
    if (user == users_.end() ||
        !DecryptPassword(user->second.encryptionKey, BytesAt(message, 32, 24), oldPassword) ||
        !DecryptPassword(user->second.encryptionKey, BytesAt(message, 56, 24), newPassword) ||
        oldPassword != user->second.password.substr(0, 8)) {
        Send(session, MakeErrorNotice(sequence, "Password reset refused: the current password is wrong"));
        return;
    }
    user->second.password = newPassword;
    user->second.changeRequired = false;
    Send(session, Header("TY", sequence));
}

}  // namespace testserver
