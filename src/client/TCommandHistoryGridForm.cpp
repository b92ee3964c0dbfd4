/*
 * ReloadData carries the store's changed command entries into the window's view, skipping a key
 * for which the store returns no entry. The two overrides turn off Edit Row and Delete All
 * Displayed whatever the row or the state of the session.
 */
#include "client/TCommandHistoryGridForm.h"

#include "session/KVNEventManager.h"
#include "store/CommandHistory.h"
#include "store/SharedRecord.h"
#include "store/TInterfaceView.h"

TCommandHistoryGridForm::TCommandHistoryGridForm(QMdiArea* owner, const BaseGridConfig& config,
                                                 TitleManager* titles, KVNEventManager* session,
                                                 InterfaceView* view)
    : TKVNGrid(owner, ChildType::CommandHistory, config, titles, session, view) {
    setObjectName("CommandHistoryGridForm");
}

void TCommandHistoryGridForm::ReloadData() {
    // The cast is not checked at run time, so the constructor's rule on the view's type must hold.
    auto* view = static_cast<TInterfaceView<CommandHistory>*>(View());
    if (!view) return;
    // The session never removes a single entry: only the changed keys are read.
    const DataHandler<CommandHistory>& store = Session()->CommandHistories;
    for (const BaseKey& key : store.ChangedKeys)
        if (const SharedRecord<CommandHistory> entry = store.Share(key)) view->UpdateRow(entry);
}

bool TCommandHistoryGridForm::CanEditRecord(int) {
    return false;
}

bool TCommandHistoryGridForm::CanDeleteAllDisplayed() {
    return false;
}
