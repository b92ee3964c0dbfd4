#include "testserver/ClientSettings.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/BaseIniFile.h"
#include "core/ServerAddressList.h"
#include "core/UserFolders.h"

namespace testserver {

namespace {

// Whether the file now holds what was written to it; else why not, the write given up. A file
// read back would still show a value it held before.
bool Written(BaseIniFile& file, std::string& error) {
    if (file.Flush()) return true;
    error = "cannot write " + file.FileName() + ": " + file.FlushError();
    file.DiscardChanges();
    return false;
}

}  // namespace

bool ParseServerAddresses(const std::string& text, std::vector<ServerAddress>& servers, std::string& error) {
    ServerAddressList list;
    if (!list.Parse(text, error)) return false;
    // Reached only once the whole text has parsed, so a malformed list leaves the caller's vector
    // as it was.
    servers.clear();
    for (const ServerAddressList::Address& address : list.Addresses())
        servers.push_back({address.Host, address.Port});
    return true;
}

bool WriteClientSettings(const std::string& directory, const std::string& configHome,
                         const std::vector<ServerAddress>& servers, bool demo, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path root = fs::absolute(directory, code);
    const fs::path working = root / "work";
    const fs::path registry = fs::absolute(configHome, code) / "KelpTools";
    if (code) {
        error = code.message();
        return false;
    }
    // Made for the user alone: the settings hold the encryption key, the working directory the
    // import logs of the firm's accounts and positions.
    if (!UserFolders::Make(working.string(), error) || !UserFolders::Make(registry.string(), error))
        return false;
    // Two parallel lists, matched by position: a:1 and b:2 become "a,b" and "1,2".
    std::string hosts, ports;
    for (const ServerAddress& server : servers) {
        hosts += (hosts.empty() ? "" : ",") + server.host;
        ports += (ports.empty() ? "" : ",") + server.port;
    }
    const std::string settingsPath = (root / "Korvane.ini").string();
    {
        BaseIniFile settings(settingsPath);
        settings.WriteString("Config", "HostNameList", hosts);
        settings.WriteString("Config", "PortList", ports);
        // An empty value counts as missing here and for WorkingDir below, while a value already
        // set survives a rewrite.
        if (demo && settings.ReadString("Config", "EncryptionKey", "").empty())
            settings.WriteString("Config", "EncryptionKey", kDemoEncryptionKey);
        if (settings.ReadString("Config", "WorkingDir", "").empty())
            settings.WriteString("Config", "WorkingDir", working.string() + "/");
        if (!Written(settings, error)) return false;
    }
    const std::string registryPath = (registry / "Korvane.reg").string();
    {
        BaseIniFile stand(registryPath);
        stand.WriteString("Software\\KelpTools\\Korvane", "IniFile", root.string());
        if (!Written(stand, error)) return false;
    }
    {
        // A new object, made after the writing one has gone out of scope, so the comparison does
        // not use the writer's own copy of the values.
        const BaseIniFile check(settingsPath);
        if (check.ReadString("Config", "PortList", "") != ports) {
            error = "cannot write " + settingsPath;
            return false;
        }
    }
    const BaseIniFile check(registryPath);
    if (check.ReadString("Software\\KelpTools\\Korvane", "IniFile", "") != root.string()) {
        error = "cannot write " + registryPath;
        return false;
    }
    return true;
}

}  // namespace testserver
