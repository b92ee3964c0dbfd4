#pragma once
// What the client benchmarks share: a loopback test server and a settings file naming it, in a
// temporary directory taken as the executable's; a session logged in to it; and a day's positions
// file with the instruments and accounts it names.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "brae/BraeGroupInstrumentDefinition.h"
#include "core/IniFileLocation.h"
#include "session/KVNEventManager.h"
#include "store/KR_Account.h"
#include "testserver/TestServer.h"

namespace benchsetup {

// A server with the demo users; `settings` is appended to the [Config] section of Korvane.ini.
struct ServerSettings {
    explicit ServerSettings(testserver::TestServer::Options options = {}, const std::string& settings = "") {
        char pattern[] = "/tmp/korvane-client-bench-XXXXXX";
        directory = ::mkdtemp(pattern);
        SetExecutableDirectory(directory + "/");
        // The main window's automation socket and its default working directory go there too.
        for (const char* name : kBenchFolderVariables) {
            if (const char* old = std::getenv(name)) savedFolders[name] = old;
            ::setenv(name, directory.c_str(), 1);
        }
        server = std::make_unique<testserver::TestServer>(options);
        server->AddDemoUsers();
        server->Start();
        std::ofstream(directory + "/Korvane.ini")
            << "[Config]\nHostNameList=127.0.0.1\nPortList=" << server->GetPort()
            << "\nEncryptionKey=0123456789abcdef\n"
            << settings;
    }
    ~ServerSettings() {
        server.reset();
        SetExecutableDirectory("");
        for (const char* name : kBenchFolderVariables) {
            const auto saved = savedFolders.find(name);
            if (saved != savedFolders.end())
                ::setenv(name, saved->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
        std::filesystem::remove_all(directory);
    }
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;

    static constexpr const char* kBenchFolderVariables[] = {"XDG_RUNTIME_DIR", "XDG_DATA_HOME"};
    std::string directory;
    std::map<std::string, std::string> savedFolders;
    std::unique_ptr<testserver::TestServer> server;
};

// Server options with a heartbeat question too rare to take part in a measurement.
inline testserver::TestServer::Options QuietServer() {
    testserver::TestServer::Options options;
    options.heartbeatInterval = std::chrono::milliseconds(3600000);
    return options;
}

// Connects `session` to the server and logs in as `user`, pumping until the load has ended.
inline void LogIn(KVNEventManager& session, testserver::TestServer& server, const char* user = "part") {
    session.ClientSocketEvent->SetActive(true);
    while (!session.IsConnected() || server.GetOpenSessionCount() != 1) session.ProcessEvents();
    session.Login(user, "secret");
    while (!session.LoggedIn || session.Loading) session.ProcessEvents();
}

inline std::string Numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

// Instrument definitions "SYM<n>" of class "CLS<n / 4>", and accounts "ACC<n>", in the session.
inline void FillReferenceData(KVNEventManager& session, int instruments, int accounts) {
    session.Instruments.resize(static_cast<std::size_t>(instruments));
    for (int i = 0; i < instruments; ++i) {
        BraeGroupInstrumentDefinition& definition = session.Instruments[static_cast<std::size_t>(i)];
        definition.Group.SetText("OP");
        definition.Instrument.SetText(Numbered("I", i).c_str());
        definition.CallPutCode.Set(i % 2 ? EnumBraeInstrumentCallPutCode::Put
                                         : EnumBraeInstrumentCallPutCode::Call);
        definition.StrikePrice.SetText(std::to_string(100 + i % 4).c_str());
        definition.ExpirationDate.SetText("20301220", 8);
        definition.ClassSymbol.SetText(Numbered("CLS", i / 4).c_str());
        definition.ExternalSymbol.SetText(Numbered("SYM", i).c_str());
    }
    for (int i = 0; i < accounts; ++i) {
        KR_Account account;
        account.AccountNumber.SetText(Numbered("ACC", i).c_str());
        account.AccountId.SetText(std::to_string(i + 1).c_str());
        session.Accounts.Store(account, true);
    }
}

// A day's positions file of `rows` rows over the reference data above: half by external symbol,
// half by class symbol, call/put, strike and expiry.
inline void WritePositionsFile(const std::string& file, int rows, int instruments, int accounts) {
    std::ofstream out(file);
    out << "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;StrikePrice;"
           "LongQuantity;ShortQuantity\n";
    for (int row = 0; row < rows; ++row) {
        const int i = row % instruments;
        out << "20261201;" << Numbered("ACC", row % accounts) << ';';
        if (row % 2)
            out << Numbered("SYM", i) << ";;;;;";
        else
            out << ';' << Numbered("CLS", i / 4) << ";20301220;" << (i % 2 ? "P" : "Call") << ';'
                << 100 + i % 4 << ".00;";
        out << row % 100 + 1 << ";0\n";
    }
}

}  // namespace benchsetup
