#include <optional>
#include <string>
#include <type_traits>

#include "grid/GridStep.h"
#include "session/KVNEventManager.h"
#include "store/InterfaceView.h"
#include "store/TInterfaceViewBase.h"
#include "store/WorkTick.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/ProgressBarManager.h"

// ---- Grid clients and their refresh.

void KVNEventManager::RegisterGridClient(uint32_t window) {
    GridClients.try_emplace(window, GridClientData{ChildType::Accounts, nullptr, false});
}

void KVNEventManager::SetGridClient(uint32_t window, InterfaceView* view, ChildType kind) {
    GridClientData& client = GridClients[window];
    client.IsNew = true;
    client.View = view;
    client.Kind = kind;
}

void KVNEventManager::UnregisterGridClient(uint32_t window) {
    GridClients.erase(window);
}

template <class Self, class F>
bool KVNEventManager::VisitKindStore(Self& self, ChildType kind, F&& visit) {
    switch (kind) {
        case ChildType::Accounts:
        case ChildType::MasterAccounts:
            visit(self.Accounts);
            return true;
        case ChildType::Positions:
            visit(self.Positions);
            return true;
        case ChildType::CommandHistory:
            visit(self.CommandHistories);
            return true;
        case ChildType::HistoricalAccounts:
            visit(self.HistoricalAccounts);
            return true;
        case ChildType::HistoricalPositions:
            visit(self.HistoricalPositions);
            return true;
        case ChildType::HistoricalSubmissions:
            visit(self.HistoricalSubmissions);
            return true;
        case ChildType::HistoricalCommands:
            visit(self.HistoricalCommands);
            return true;
    }
    return false;
}

template <class T>
void KVNEventManager::RefillView(InterfaceView* view, const DataHandler<T>& store, bool masterAccountsOnly) {
    auto* rows = dynamic_cast<TInterfaceViewBase<T>*>(view);
    if (!rows) return;
    for (auto at = store.Records.begin(); at != store.Records.end(); ++at) {
        WorkTick::Row();
        if constexpr (std::is_same_v<T, KR_Account>) {
            if (masterAccountsOnly &&
                !at->second.InternalAccountType.Is(EnumBraeKTSInternalAccountType::MasterAccount))
                continue;
        }
        rows->UpdateRow(store.Records.Share(at));
    }
}

bool KVNEventManager::HasKindChanges(ChildType kind) const {
    bool changed = false;
    VisitKindStore(*this, kind, [&](const auto& store) {
        changed = !store.ChangedKeys.empty() || !store.RemovedKeys.empty();
    });
    return changed;
}

void KVNEventManager::RefreshGrids() {
    // While a window works through its rows with its progress up (a print, a copy), the windows
    // keep their rows: the changes gather and the next refresh after it brings them.
    if (Loading || IsClosing() || ProgressBarManager::Running()) return;
    // A window may leave, or another register, while it handles the message: walk a copy.
    std::vector<uint32_t> windows;
    windows.reserve(GridClients.size());
    for (const auto& entry : GridClients) windows.push_back(entry.first);
    // A new window's fill (its opening, a workspace's reopening, a login's end) can take seconds
    // over a million records: its progress shows after a moment, without a Cancel, brought up to
    // date by the fill's loop and the window's sort (WorkTick), the windows painted meanwhile.
    std::string opening;
    std::optional<ProgressBarManager> progress;
    std::optional<WorkTick::Scope> tick;
    for (const uint32_t window : windows) {
        const auto at = GridClients.find(window);
        if (at == GridClients.end()) continue;
        GridClientData& client = at->second;
        bool notify = client.IsNew;
        if (client.IsNew) {
            if (!progress) {
                progress.emplace(MessageRouter::Window(MessageRouter::MainWindow()), "Opening", std::string(),
                                 0, GridStep::kShowAfter, false);
                progress->SetText([&opening](int) { return "Opening " + opening; });
                tick.emplace([&progress] { progress->Step(0); });
            }
            opening = MessageRouter::WindowTitle(window);
            const bool mastersOnly = client.Kind == ChildType::MasterAccounts;
            VisitKindStore(*this, client.Kind,
                           [&](const auto& store) { RefillView(client.View, store, mastersOnly); });
            client.IsNew = false;
        } else {
            notify = HasKindChanges(client.Kind);
        }
        if (notify) MessageRouter::SendMessage(window, kDataChanged, 0, 0);
    }
    ClearChangeLists();
}
