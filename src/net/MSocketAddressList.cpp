/*
 * Builds the list of server addresses, picks one for each connection attempt and refreshes their
 * host lookups. GetCurrent steps three counters: current_ is the address in use, alternate_ the
 * last one chosen away from home, and attempts_ the calls counted on current_. OnConnected clears
 * them. Beside this, StartLookups starts the lookups and CollectLookups, called until it answers
 * false, hands each finished answer to its address, found by index.
 */
#include "net/MSocketAddressList.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "core/MError.h"
#include "core/MTrace.h"
#include "fields/MDateTimeTraits.h"
#include "fields/MTTimePoint.h"
#include "net/HostLookup.h"

namespace {

std::string CurrentTimeText() {
    return MTTimePoint<MGlobalDateTimeClock, MDateTimeTraits>().ToString('/', ':');
}

}  // namespace

MSocketAddressList::MSocketAddressList(const MIpHostList& hosts, const MIpServiceList& services,
                                       const HostRetryCountList* counts, bool lookUp) {
    if (hosts.size() != services.size()) {
        MLOG(2, "SocketAddressList number of host [%i] does not match number of service [%i].",
             static_cast<int>(hosts.size()), static_cast<int>(services.size()));
    }
    const std::size_t n = std::min(hosts.size(), services.size());
    for (std::size_t i = 0; i < n; ++i) {
        MSocketAddress address;
        address.InitFromHostService(services[i], MSocketAddress::kTcp, &hosts[i], lookUp);
        uint32_t count = 1;
        // With counts of 2 and 5 and four hosts, the addresses get 2, 5, 5 and 5.
        if (counts && !counts->empty()) count = (*counts)[std::min(i, counts->size() - 1)].GetValue();
        Add(address, count);
    }
}

void MSocketAddressList::Add(const MSocketAddress& address, uint32_t retryCount) {
    addresses_.push_back(address);
    // The address is already in the list, so a size of 1 means the first.
    if (retryCount == 0) retryCount = addresses_.size() == 1 ? 3 : 1;
    counts_.push_back(HostRetryCount(retryCount));
    if (GetTraceLevel() > 0) {
        GetTraceStream() << "Added address [" << addresses_.size() << "] to list: " << address.ToText()
                         << '\n';
    }
}

MSocketAddress& MSocketAddressList::GetCurrent() {
    const uint32_t n = static_cast<uint32_t>(addresses_.size());
    if (n == 0) {
        MLOG(2, "SocketAddressList is empty, no address to connect to");
        // Made anew on each call, so nothing a caller changed through the reference is carried
        // over.
        none_ = MSocketAddress();
        return none_;
    }
    if (n == 1) return addresses_[0];
    const char* step;
    if (attempts_ < counts_[current_].GetValue()) {
        ++attempts_;
        step = attempts_ == 1 ? "Activate" : "Retry";
    } else {
        // From home, go to the next alternate, wrapping from the last index to 1 since 0 is home;
        // from an alternate, go home. With three addresses the switches give 1, 0, 2, 0, 1.
        if (current_ != alternate_ || alternate_ == 0) {
            alternate_ = alternate_ + 1 >= n ? 1 : alternate_ + 1;
            current_ = alternate_;
        } else {
            current_ = 0;
        }
        // The switching call is not counted, so an address with a count of 2 gets three calls in a
        // row after a switch.
        attempts_ = 0;
        step = "Switch";
    }
    MSocketAddress& address = addresses_[current_];
    if (IsTraceEnabled(5, 2048)) {
        std::ostream& trace = GetTraceStream();
        if (step[0] == 'R') {
            trace << "Retry address [" << attempts_ << "/" << counts_[current_].GetValue() << "]: ";
        } else {
            trace << (step[0] == 'S' ? "Switch to" : step) << " address: ";
        }
        trace << address.ToText() << " at: " << CurrentTimeText() << '\n';
    }
    return address;
}

uint32_t MSocketAddressList::OnConnected() {
    Reset();
    return EnableReports();
}

uint32_t MSocketAddressList::EnableReports() {
    for (MSocketAddress& address : addresses_) address.SetReport(true);
    return static_cast<uint32_t>(addresses_.size());
}

void MSocketAddressList::Reset() {
    current_ = 0;
    alternate_ = 0;
    attempts_ = 0;
}

void MSocketAddressList::StartLookups() {
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const MSocketAddress& address = addresses_[i];
        // Every host name with its port, whatever it gave before: the network may have changed
        // since (another network, a VPN, the server moved), and its name gives another address.
        if (address.GetPort() == 0 || HostLookup::IsAddress(address.GetHost().ToString())) continue;
        if (std::any_of(lookups_.begin(), lookups_.end(),
                        [i](const auto& lookup) { return lookup.first == i; }))
            continue;
        lookups_.emplace_back(i, HostLookup(address.GetHost().ToString()));
    }
}

bool MSocketAddressList::CollectLookups() {
    // The predicate runs once for each lookup, so an answer is handed over once and its entry goes
    // with it, which lets StartLookups look the name up again.
    std::erase_if(lookups_, [this](const std::pair<std::size_t, HostLookup>& lookup) {
        const std::optional<HostLookup::Answer> answer = lookup.second.Poll();
        if (answer) addresses_[lookup.first].SetLookupAnswer(*answer);
        return answer.has_value();
    });
    return !lookups_.empty();
}
