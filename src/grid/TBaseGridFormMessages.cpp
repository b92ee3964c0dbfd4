/*
 * Handles the messages routed to the grid window and keeps grid, view and alerts in step after
 * each. Dispatch picks a handler by message; the data handlers reload rows, then pass through
 * RefreshGrid, which sizes the grid from the view, exchanges link values and sorts. Filtering and
 * sorting move rows, so the selection is kept as RememberedRowKey and looked up again afterwards.
 * Alerts work in two steps that share CurrentAlertKeys: CollectAlertKeys fills it when data or
 * filters change, and CheckNewRowAlert later compares it with PreviousAlertKeys.
 */
#include <algorithm>

#include "grid/BusinessObjectGrid.h"
#include "grid/GridAutomationReply.h"
#include "grid/TBaseGridForm.h"
#include "store/FilterData.h"
#include "store/InterfaceView.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/ProgressBarManager.h"
#include "toolkit/UiHost.h"

// ---- Messages and refresh.

int32_t TBaseGridForm::Dispatch(uint32_t message, int32_t wParam, int32_t lParam) {
    // A message that comes while a long step handles the window messages (its progress up) waits
    // for the step's end, so that what the step reads stays as it was: posted again, it is handled
    // once the step is over. The questions that read the window are answered at once.
    if (ProgressBarManager::Handling() && message != kSendColumnNames && message != kSendCellText) {
        MessageRouter::PostMessage(Handle(), message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case kDataChanged:
            HandleDataChanged(wParam);
            break;
        case kReload:
            ReloadGrid();
            break;
        case kNewRowAlertCheck:
            CheckNewRowAlert();
            break;
        case kScheduledExport:
            RunScheduledExport();
            break;
        case kApplyLinkValues:
            ApplyDynamicFilterValues();
            break;
        case kPublishLinkValues:
            PublishLinkValues();
            break;
        case kClearDynamicFilters:
            ClearDynamicFilters();
            break;
        case kRefreshDynamicFilters:
            RefreshDynamicFilters();
            break;
        case kRepublishLinkValues:
            RepublishLinkValues();
            break;
        case kSendColumnNames:
            SendColumnNames(wParam, lParam);
            break;
        case kSendCellText:
            SendCellText(wParam, lParam);
            break;
        default:
            break;
    }
    // The result is 0 for handled and unknown messages alike, so a sender learns nothing from it.
    return 0;
}

// A non-zero wParam announces that a change is under way and only shows the busy cursor; the call
// with 0 ends that state and does the reload.
void TBaseGridForm::HandleDataChanged(int32_t wParam) {
    if (wParam != 0) {
        grid_->setCursor(Qt::BusyCursor);
        return;
    }
    grid_->unsetCursor();
    ReloadData();
    CollectAlertKeys();
    // The row count must be set before the selection is restored, since the remembered row may lie
    // beyond the old last row.
    RefreshGrid();
    if (SelectsByData()) RestoreSelectedRow();
    RepaintGrid();
    RowSelected(grid_->Row());
}

void TBaseGridForm::ReloadGrid() {
    if (!view_) return;
    ReloadData();
    view_->ClearRows();
    DataReloaded();
    RefreshGrid();
}

void TBaseGridForm::RefreshGrid() {
    if (HasData()) {
        grid_->SetRowCount(view_->GetDisplayedRowCount());
        // The suppliers send their values before this window publishes its own, so that its values
        // follow from what it has just received.
        for (uint32_t supplier : Links().RegisterAgain())
            MessageRouter::SendMessage(supplier, kPublishLinkValues, 0, 0);
        PublishLinkValues();
        if (SortActive) SortRows();
    } else {
        // Two rows are the title row and one empty row.
        grid_->SetRowCount(2);
    }
    int cols = 2;
    if (view_) {
        // At least one data column stays, even with every column hidden.
        cols = std::max(view_->GetColumnCount() - view_->CountHiddenColumns(), 2);
    }
    grid_->SetColCount(cols);
    grid_->Invalidate();
    UpdateCaption();
}

// Sorting changes which row stands at the selected position, so the selection is found again by
// key, not by number.
void TBaseGridForm::SortRows() {
    if (!view_) return;
    BeforeSort();
    view_->SortRows();
    if (SelectsByData()) RestoreSelectedRow();
    grid_->Invalidate();
}

void TBaseGridForm::ApplyFilters() {
    if (!view_) return;
    view_->SetDynamicFilterActive(GetDynamicLinkRegistry() != nullptr);
    if (view_->GetAllRowCount() > 1) {
        if (view_->ApplyFilter()) {
            grid_->SetRowCount(view_->GetDisplayedRowCount());
            if (SelectsByData()) RestoreSelectedRow();
            BusyCursor busy;
            SortRows();
        } else {
            // No row shown: the values this window supplies are gone.
            if (!view_->IsFilterAlertEnabled() && GetDynamicLinkRegistry()) Links().EmptyPublished();
            grid_->SetRowCount(2);
        }
    }
    CollectAlertKeys();
    UpdateCaption();
    FiltersApplied();
}

// The index counts data rows from 0 while the grid counts the title as row 0: grid row 5 is index
// 4, and a key found later at index 9 selects grid row 10.
void TBaseGridForm::RememberRowKey(int index) {
    RememberedRowKey = HasData() ? view_->GetDisplayedKey(index) : BaseKey();
}

void TBaseGridForm::RestoreSelectedRow() {
    if (!view_ || RememberedRowKey.IsNull()) return;
    int index = 0;
    // A key that is no longer displayed is forgotten, so a later refresh does not jump back to it.
    if (view_->FindDisplayedRow(RememberedRowKey, &index))
        grid_->SetRow(index + 1);
    else
        RememberedRowKey = BaseKey();
}

bool TBaseGridForm::CollectAlertKeys() {
    if (!view_ || !view_->IsFilterAlertEnabled()) return false;
    view_->GetDisplayedKeys(CurrentAlertKeys);
    return true;
}

void TBaseGridForm::CheckNewRowAlert() {
    if (!view_ || !view_->IsFilterAlertEnabled() || AlertState != kAlertIdle) return;
    if (CurrentAlertKeys.empty()) {
        PreviousAlertKeys.clear();
        return;
    }
    // The popup may let further messages in while it is open; the busy state makes a nested check
    // return at once.
    AlertState = kAlertBusy;
    // std::includes needs both key ranges in ascending order. With 1, 2, 3 before, the keys 2, 3
    // stay silent, while 2, 4 fire because 4 is new.
    const bool fire =
        PreviousAlertKeys.empty() || !std::includes(PreviousAlertKeys.begin(), PreviousAlertKeys.end(),
                                                    CurrentAlertKeys.begin(), CurrentAlertKeys.end());
    // Stored before the alert plays, so keys collected while the popup is open are compared with
    // the set that raised it.
    PreviousAlertKeys = CurrentAlertKeys;
    if (fire) PlayAlert();
    AlertState = kAlertIdle;
}

void TBaseGridForm::PlayAlert() {
    if (!view_) return;
    const FilterData& filter = view_->GetFilter();
    if (filter.SoundAlertEnabled) Ui().AlertSound(filter.SoundAlertFilename);
    if (filter.PopupAlertEnabled)
        Ui().MessageBox(this, filter.PopupAlertMessage, "Alert", BoxIcon::None, BoxButtons::Ok);
}

void TBaseGridForm::SendColumnNames(int32_t, int32_t) {
    GridAutomationReply::SendColumnNames(*this);
}

void TBaseGridForm::SendCellText(int32_t, int32_t lParam) {
    GridAutomationReply::SendCellText(*this, lParam);
}
