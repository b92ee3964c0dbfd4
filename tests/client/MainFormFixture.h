#pragma once
// The main window on settings that name an in-process test server with the demo users.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "client/TMainForm.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"

// The boxes of a lost connection, and of a password reset asked for while logged out.
inline constexpr char kLostConnection[] = "Lost connection. You will be logged out.";
inline constexpr char kNotSent[] =
    "Not sent: Password Reset\n\nYou are not logged in to the server. Log in now?";

// How many messages of a type the server received.
inline std::size_t CountArrived(const testserver::TestServer& server, const std::string& type) {
    std::size_t count = 0;
    for (const testserver::Arrival& arrival : server.GetReceived())
        count += arrival.bytes.rfind(type, 0) == 0;
    return count;
}

// A running main window on settings that name a test server.
struct LoggedInForm : ::testing::Test {
    // `key` is the [Config] EncryptionKey line (none when empty); `settings` more [Config] lines.
    void Start(const std::string& settings,
               std::chrono::milliseconds heartbeat = std::chrono::milliseconds(200),
               const std::string& key = "EncryptionKey=0123456789abcdef\n") {
        testserver::TestServer::Options options;
        options.heartbeatInterval = heartbeat;
        server = std::make_unique<testserver::TestServer>(options);
        server->AddDemoUsers();
        ASSERT_TRUE(server->Start());
        environment.WriteSettings("[Config]\nHostNameList=127.0.0.1\nPortList=" +
                                  std::to_string(server->GetPort()) + "\n" + key + settings);
        form = std::make_unique<TMainForm>();
        // The login's bound lasts as long as the test's waits: it cannot end first.
        form->Session().LoginTimeout = kProgramBoundSeconds;
        form->Session().SetConnectionSpacing(kTestConnectionSpacing);
    }
    void TearDown() override {
        form.reset();
        if (server) server->Stop();
    }
    // The server drops the connection and takes no new one until the next login (LogInAndWait), so
    // that the socket, which reconnects by itself once its retry period allows, leaves the loss to
    // the main window's connection check.
    void DropConnection() {
        server->RefuseConnections(true);
        server->DropConnections(false);
    }
    // As the Login action: the session gets the process timer, then logs in; true once ready.
    bool LogInAndWait(const std::string& user = "part") {
        server->RefuseConnections(false);
        form->Session().ProcessTimer = &form->ProcessTimer();
        form->Session().Login(user, "secret");
        return WaitReady();
    }
    bool WaitReady() {
        return RunUntil([&] { return form->Session().IsReady() && !form->ReloadWorkspace(); });
    }

    ClientEnvironment environment;
    std::unique_ptr<testserver::TestServer> server;
    std::unique_ptr<TMainForm> form;
};
