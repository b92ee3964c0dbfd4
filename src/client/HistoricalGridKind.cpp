/*
 * Finds the constant row of a historical window kind and words a query slot for display. The
 * slot's dates are compared and joined as text, never parsed, so they appear just as the slot
 * holds them.
 */
#include "client/HistoricalGridKind.h"

#include <array>

namespace {

using BusinessItem = EnumBusinessItemType;

// Both wordings end in a blank because Description appends the date directly. Of searches by Kind,
// so a row's place in the array need not equal its Slot.
constexpr std::array<HistoricalGridKind, 4> kHistoricalKinds{{
    {ChildType::HistoricalAccounts, 0, "Historical Accounts", BusinessItem::HistoricalAccount,
     "Select Historical Accounts for ", "Select Historical Accounts between ", "Select Date ...", true},
    {ChildType::HistoricalPositions, 1, "Historical Positions", BusinessItem::HistoricalPosition,
     "Select Historical Position for ", "Select Historical Position between ", "Select Date ...", false},
    {ChildType::HistoricalSubmissions, 2, "Historical Submissions Outcome",
     BusinessItem::HistoricalPositionSubmission, "Select Historical Submission for ",
     "Select Historical Submission between ", "Select Date...", false},
    {ChildType::HistoricalCommands, 3, "Historical Commands History", BusinessItem::HistoricalCommand,
     "Select Historical Command for ", "Select Historical Command between ", "Select Date ...", false},
}};

}  // namespace

const HistoricalGridKind* HistoricalGridKind::Of(ChildType kind) {
    for (const HistoricalGridKind& row : kHistoricalKinds)
        if (row.Kind == kind) return &row;
    return nullptr;
}

std::string HistoricalGridKind::WindowTitle(const std::string& baseCaption,
                                            const KVNEventManager::QuerySlot& slot) {
    std::string title = baseCaption + " " + slot.StartDate;
    // Equal dates leave a single one: 20240102 to 20240105 adds "20240102-20240105" after the
    // caption, while one day adds "20240102".
    if (slot.StartDate != slot.EndDate) title += "-" + slot.EndDate;
    return title;
}

std::string HistoricalGridKind::Description(const KVNEventManager::QuerySlot& slot, bool supervisor) const {
    std::string text = slot.StartDate == slot.EndDate
                           ? SingleDayWording + slot.StartDate
                           : RangeWording + slot.StartDate + " and " + slot.EndDate;
    if (supervisor) {
        // An empty firm counts as all firms just as a blank one does, which fits the four blanks
        // that HistoricalQuery::FirmCode gives for all firms.
        const bool allFirms = slot.Firm.find_first_not_of(' ') == std::string::npos;
        text += allFirms ? " for ALL firms" : " for firm " + slot.Firm;
    }
    return text;
}
