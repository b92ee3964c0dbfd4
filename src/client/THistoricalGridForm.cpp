#include "client/THistoricalGridForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "client/THistoricalQueryForm.h"
#include "session/KVNEventManager.h"
#include "toolkit/Action.h"

THistoricalGridForm::THistoricalGridForm(QMdiArea* owner, const HistoricalGridKind& row,
                                         const BaseGridConfig& config, TitleManager* titles,
                                         KVNEventManager* session, InterfaceView* view)
    : TKVNGrid(owner, row.Kind, config, titles, session, view), row_(row), baseCaption_(config.WindowTitle) {
    // Select Date answers Ctrl+Alt+D through its popup item: Ctrl+Alt+H stays Hide Columns'.
    const ActionEntry entries[] = {
        {&SelectDateAction, "SelectDateAction", row.ActionCaption, "", ""},
    };
    MakeActions(entries);
    SelectDateAction->onExecute = [this](Action&) { SelectDateActionExecute(); };
    SelectDateAction->onUpdate = [this](Action& action) { SelectDateActionUpdate(action); };
    if (row.SeparatorBefore) PopupMenu()->addSeparator();
    SelectDateMenuItem = AddPopupItem(PopupMenu(), SelectDateAction, "Ctrl+Alt+D", "");
    SelectDateMenuItem->setObjectName("SelectDateMenuItem");
    if (!row.SeparatorBefore) PopupMenu()->addSeparator();
    UpdateCaption();
}

KVNEventManager::QuerySlot& THistoricalGridForm::Slot() {
    return Session()->QuerySlots[row_.Slot];
}

void THistoricalGridForm::SelectDateActionUpdate(Action& action) {
    action.SetEnabled(Session()->IsReady() && Slot().PendingSequence == 0);
}

void THistoricalGridForm::SelectDateActionExecute() {
    const QPointer<THistoricalGridForm> self(this);
    THistoricalQueryForm form(this, Session());
    form.SetCriteria(Slot().StartDate, Slot().EndDate, Slot().Firm);
    // The refusal names the query as the user asked it, whatever the lost session left.
    Session()->RefuseOkUntilReady(form, [this, &form, supervisor = Session()->IsSupervisor()] {
        KVNEventManager::QuerySlot criteria = Slot();
        criteria.StartDate = form.GetStartDate();
        criteria.EndDate = form.GetEndDate();
        criteria.Firm = form.GetFirm();
        return row_.Description(criteria, supervisor);
    });
    if (form.ShowModal() != mrOk || !self) return;
    DeleteAnswer();
    KVNEventManager::QuerySlot& slot = Slot();
    slot.Firm = form.GetFirm();
    slot.StartDate = form.GetStartDate();
    slot.EndDate = form.GetEndDate();
    const bool supervisor = Session()->IsSupervisor();
    SetWindowTitle(HistoricalGridKind::WindowTitle(baseCaption_, slot));
    SendRequest(row_.Description(slot, supervisor));
    UpdateCaption();
}

void THistoricalGridForm::DeleteAnswer() {
    DeleteRecords();
    // The kind keeps one answer, which every window of the kind shows (more than one when a
    // configuration was loaded beside the open one): all of them empty, or the new answer's rows
    // would land among the old ones.
    QMdiArea* area = SubWindow() ? SubWindow()->mdiArea() : nullptr;
    if (!area) return ReloadGrid();
    for (QMdiSubWindow* child : area->subWindowList())
        if (auto* window = dynamic_cast<THistoricalGridForm*>(child->widget());
            window && window->row_.Slot == row_.Slot)
            window->ReloadGrid();
}

bool THistoricalGridForm::CanDeleteRecord(int) {
    return false;
}

bool THistoricalGridForm::CanCopyRecord(int) {
    return false;
}

bool THistoricalGridForm::CanDeleteAllDisplayed() {
    return false;
}

bool THistoricalGridForm::CanCreateRecord(int) {
    return false;
}

void THistoricalGridForm::FormClose() {
    TKVNGrid::FormClose();
    const int32_t open = --Session()->OpenHistoricalWindows[row_.Slot];
    // With the kind's last window, the rows still to come of a running query go with those thrown
    // away now: the window opened next starts empty. Another window of the kind, loaded from a
    // configuration, keeps receiving them.
    if (open <= 0 && Slot().PendingSequence != 0) Slot().Abandoned = true;
    DeleteRecords();
}
