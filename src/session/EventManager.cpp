/*
 * Keeps the windows, dynamic-filter links and server address lists of one session. A filter value
 * travels in steps: the supplier's new value is stored in the links that name it, a separate call
 * messages the owners, and an owner's value can then be looked up. Messages are handled before the
 * send returns and a handler may change the windows or links, so sending loops run over copies or
 * ids collected beforehand. Connecting and grid registration are left to the derived class.
 */
#include "session/EventManager.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/BaseIniFile.h"
#include "core/CalendarConversion.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "core/ProcessClock.h"
#include "toolkit/MessageRouter.h"

namespace {

struct RunServerLists {
    std::string hosts;
    std::string ports;
};

// Created on first use, so it is ready whenever the first caller comes, even during static
// initialisation.
RunServerLists& ServerListsOfTheRun() {
    static RunServerLists lists;
    return lists;
}

}  // namespace

void EventManager::SetServerListsForRun(const std::string& hostList, const std::string& portList) {
    ServerListsOfTheRun() = {hostList, portList};
}

void EventManager::SetServerLists(const std::string& hostList, const std::string& portList) {
    sessionHostList_ = hostList;
    sessionPortList_ = portList;
}

EventManager::EventManager()
    : sessionHostList_(ServerListsOfTheRun().hosts), sessionPortList_(ServerListsOfTheRun().ports) {
    // The publisher is registered before the clock settings are logged, so that those lines can
    // reach it too.
    RegisterErrorPublisher(&publisher_);
    LogTestClockSettings();
    startTime_ = ReadCurrentTime();
}

// Members go in reverse order: the log, the publisher (which uninstalls itself), the loop, the
// links and the window list.
EventManager::~EventManager() = default;

// By default no text is handled; a derived session that accepts text overrides this.
bool EventManager::HandleText(const char*) {
    return false;
}

void EventManager::ShutDown() {
    // Set before disconnecting, so that code run by Disconnect already sees IsClosing. It is not
    // set back here.
    closing_ = true;
    Disconnect();
}

// A window already known is ignored, so RegisterGridClient runs once per registration.
void EventManager::AddGridWindow(uint32_t window) {
    for (uint32_t known : gridWindows_)
        if (known == window) return;
    // Listed before the derived class is called, which therefore finds the window in
    // GetGridWindows.
    gridWindows_.push_back(window);
    RegisterGridClient(window);
}

bool EventManager::RemoveGridWindow(uint32_t window) {
    const bool wasClosing = closing_;
    // IsClosing is true while the derived class unregisters the window. The earlier value is put
    // back at the end, so a removal during ShutDown does not end the closing state.
    closing_ = true;
    bool found = false;
    for (auto it = gridWindows_.begin(); it != gridWindows_.end(); ++it) {
        if (*it != window) continue;
        // Erasing invalidates the iterator, so the loop must be left afterwards. One removal is
        // enough because AddGridWindow admits no duplicates.
        gridWindows_.erase(it);
        UnregisterGridClient(window);
        found = true;
        break;
    }
    closing_ = wasClosing;
    return found;
}

void EventManager::ForceRefreshAllGrids() {
    // Copies: a window may register or leave while it handles the message.
    for (uint32_t window : std::vector<uint32_t>(gridWindows_))
        MessageRouter::SendMessage(window, kForceRefreshBegin, 0, 0);
    // Starts only when every window of the first round has handled its begin message. The list is
    // copied anew: a window that registered meanwhile gets just the end message, and one that left
    // gets none.
    for (uint32_t window : std::vector<uint32_t>(gridWindows_))
        MessageRouter::SendMessage(window, kForceRefreshEnd, 0, 0);
}

bool EventManager::FindWindowByTitle(const std::string& title, uint32_t& window) const {
    for (uint32_t known : gridWindows_) {
        // Only the first 256 characters of a window's title are compared, so a longer title never
        // matches.
        if (MessageRouter::WindowTitle(known).substr(0, 256) != title) continue;
        window = known;
        return true;
    }
    // On a miss the caller's number is overwritten with 0, which AddDynamicFilterLink stores as
    // the sign of an unregistered supplier.
    window = 0;
    return false;
}

// Chooses the source of the lists, reads them, then checks their counts. Entries are appended to
// services and hosts without clearing them, so callers pass empty lists.
bool EventManager::ReadServerAddresses(MIpServiceList& services, MIpHostList& hosts, bool logErrors,
                                       const std::string& portKey, const std::string& hostKey,
                                       const std::string& section, const std::string& settingsFileName,
                                       const std::string& applicationName) {
    LocateIniFile(applicationName, settingsFileName, serverSettingsFile_, "IniFile");
    KeyDataVector hostList;
    KeyDataVector portList;
    {
        // The settings files are read afresh: the user's over the administrator's. The session's lists
        // stand for them, unless the administrator fixes the servers; they are read as the file's
        // would be, from settings held in memory only.
        const std::vector<std::string> defaults = LocateDefaultIniFiles(settingsFileName);
        // One non-empty session list is enough to replace both of the file's lists. With hosts
        // alone, the port list reads as empty and the call fails.
        const bool forRun = (!sessionHostList_.empty() || !sessionPortList_.empty()) &&
                            BaseIniFile::FixedBy(defaults, section, hostKey).empty() &&
                            BaseIniFile::FixedBy(defaults, section, portKey).empty();
        BaseIniFile settings(forRun ? std::string() : serverSettingsFile_,
                             forRun ? std::vector<std::string>() : defaults);
        if (forRun) {
            settings.WriteString(section, hostKey, sessionHostList_);
            settings.WriteString(section, portKey, sessionPortList_);
        }
        // The raw texts are kept whatever the outcome, so they can be shown even when the lists
        // prove unusable.
        serverHostList_ = settings.ReadString(section, hostKey, "");
        serverPortList_ = settings.ReadString(section, portKey, "");
        settings.ReadKeyList(section, hostKey, ",", hostList);
        settings.ReadKeyList(section, portKey, ",", portList);
    }
    // Filled before the counts are checked: 2 hosts and 3 ports return false, yet all 5 entries
    // have been added.
    for (const KeyData& port : portList) services.push_back(MIpService(port.Key.c_str()));
    for (const KeyData& host : hostList) hosts.push_back(MIpHost(host.Key.c_str()));
    if (!hostList.empty() && !portList.empty()) {
        if (hostList.size() == portList.size()) return true;
        if (logErrors)
            MLOG(LOG_ERROR, "%s",
                 ("The lists of host names (" + hostKey + ") and its comm ports (" + portKey +
                  ") are not matching")
                     .c_str());
        return false;
    }
    // No server named at all is the state of a first start until the user gives one: said, not an
    // error; one list without the other is a fault of the settings.
    if (logErrors)
        MLOG(hostList.empty() && portList.empty() ? LOG_INFO : LOG_ERROR, "%s",
             ("The valid list of host names (" + hostKey + ") and/or a list of its comm ports (" + portKey +
              ") are not provided")
                 .c_str());
    return false;
}

void EventManager::LogTestClockSettings() {
    for (const char* name : {"VARN_EXEC_MODE", "VARN_TIME_OVERWRITE_DATE", "VARN_DELTA_TIME_SECONDS"}) {
        // A variable that is not set gives a null pointer and no log line.
        const char* value = std::getenv(name);
        if (value) MLOG(LOG_INFO, "Time travel variable %s=%s", name, value);
    }
    MLOG(LOG_INFO, "Time Zone setting : %s", DescribeTimeZone().c_str());
}

// Returns true only when a new link was stored. The supplier number is purely an output, looked up
// from the title.
bool EventManager::AddDynamicFilterLink(uint32_t owner, const std::string& ownerColumn, uint32_t& supplier,
                                        const std::string& supplierColumn, const std::string& supplierTitle) {
    FindWindowByTitle(supplierTitle, supplier);
    // A window cannot filter itself. This is checked before links_ is touched, so a refusal leaves
    // no empty entry.
    if (supplier == owner) return false;
    DynamicFilterData link{owner, ownerColumn, supplier, supplierTitle, supplierColumn, ""};
    auto& ownerLinks = links_[owner];
    // Map entry and vector are made together; the other methods rely on this and dereference the
    // pointer unchecked.
    if (!ownerLinks) ownerLinks = std::make_unique<std::vector<DynamicFilterData>>();
    // Links are compared by title, not by window number, so the same columns and title count as a
    // duplicate even if the title now belongs to another window.
    for (const DynamicFilterData& known : *ownerLinks)
        if (known.OwnerColumn == ownerColumn && known.SupplierTitle == supplierTitle &&
            known.SupplierColumn == supplierColumn)
            return false;
    ownerLinks->push_back(std::move(link));
    return true;
}

// Sends one message per link, not per owner: an owner with three links is told three times.
void EventManager::NotifyDynamicFilterOwners() {
    std::vector<uint32_t> owners;
    for (const auto& [owner, ownerLinks] : links_)
        for (const DynamicFilterData& link : *ownerLinks) owners.push_back(link.OwnerWindow);
    for (uint32_t owner : owners) MessageRouter::SendMessage(owner, kDynamicFilterChanged, 0, 0);
}

// Stores the value in each matching link and sends nothing; NotifyDynamicFilterOwners does that.
// The result is false when all matching links already held the value, which lets a caller skip a
// needless notice.
bool EventManager::UpdateDynamicFilterValue(uint32_t supplier, const std::string& supplierColumn,
                                            const std::string& value) {
    bool changed = false;
    for (auto& [owner, ownerLinks] : links_)
        for (DynamicFilterData& link : *ownerLinks)
            if (link.SupplierWindow == supplier && link.SupplierColumn == supplierColumn &&
                link.CurrentValue != value) {
                link.CurrentValue = value;
                changed = true;
            }
    return changed;
}

// Empties the values but keeps the links. False means that there was nothing to clear.
bool EventManager::ClearDynamicFilterValues(uint32_t supplier) {
    bool changed = false;
    for (auto& [owner, ownerLinks] : links_)
        for (DynamicFilterData& link : *ownerLinks)
            if (link.SupplierWindow == supplier && !link.CurrentValue.empty()) {
                link.CurrentValue.clear();
                changed = true;
            }
    return changed;
}

bool EventManager::GetDynamicFilterValue(uint32_t owner, const std::string& supplierColumn,
                                         std::string& value) const {
    const auto found = links_.find(owner);
    if (found == links_.end()) return false;
    bool any = false;
    for (const DynamicFilterData& link : *found->second)
        if (link.SupplierColumn == supplierColumn) {
            // If several of the owner's links share the column name, the last one added wins. A
            // link with an empty value still counts as found; without a match, value is left as it
            // was.
            value = link.CurrentValue;
            any = true;
        }
    return any;
}

// Appends to the list without clearing it, unlike GetLinkedColumns.
void EventManager::ListDynamicFilterLinks(uint32_t owner, Key2ValueDataVector& list) const {
    const auto found = links_.find(owner);
    if (found == links_.end()) return;
    for (const DynamicFilterData& link : *found->second)
        list.emplace_back(link.OwnerColumn, link.SupplierTitle, link.SupplierColumn);
}

void EventManager::GetLinkedColumns(uint32_t supplier, std::vector<std::string>& columns) const {
    columns.clear();
    // A column is listed once per link, so it appears twice when two links take their value from
    // it.
    for (const auto& [owner, ownerLinks] : links_)
        for (const DynamicFilterData& link : *ownerLinks)
            if (link.SupplierWindow == supplier) columns.push_back(link.SupplierColumn);
}

bool EventManager::IsDynamicFilterSupplier(uint32_t window) const {
    for (const auto& [owner, ownerLinks] : links_)
        for (const DynamicFilterData& link : *ownerLinks)
            if (link.SupplierWindow == window) return true;
    return false;
}

// Drops the links the window owns, if asked, and tells the owners of links it supplies. Those
// supplied links stay stored.
void EventManager::RemoveDynamicFilterLinks(uint32_t window, bool removeOwned) {
    std::vector<uint32_t> noted;
    if (removeOwned) {
        const auto found = links_.find(window);
        if (found != links_.end()) {
            // The window is noted once for each link it owned, before the erase destroys the
            // vector that gives the count.
            noted.insert(noted.end(), found->second->size(), window);
            links_.erase(found);
        }
    }
    for (const auto& [owner, ownerLinks] : links_)
        for (const DynamicFilterData& link : *ownerLinks)
            if (link.SupplierWindow == window) noted.push_back(link.OwnerWindow);
    // Sent last, when links_ is no longer being walked. A window that owned 3 links and supplied 1
    // other owner causes 4 messages, 3 of them to itself.
    for (uint32_t owner : noted) MessageRouter::SendMessage(owner, kDynamicFilterRemoved, 0, 0);
}
