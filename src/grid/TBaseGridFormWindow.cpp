#include "grid/BusinessObjectGrid.h"
#include "grid/TBaseGridForm.h"
#include "store/FilterData.h"
#include "store/InterfaceView.h"
#include "toolkit/FindDialog.h"
#include "toolkit/QtText.h"

// ---- The window's life: caption, close and resize.

std::string TBaseGridForm::GetFilterCaptionSuffix() {
    std::string suffix;
    if (!view_) return suffix;
    if (!view_->GetFilter().empty()) suffix += " - Filter applied";
    if (!view_->GetDynamicFilter().empty()) suffix += " - LAF Active";
    return suffix;
}

void TBaseGridForm::UpdateCaption() {
    std::string caption = windowTitle_ + GetFilterCaptionSuffix() + GetCaptionSuffix();
    if (!view_ || view_->GetDisplayedRowCount() < 2) caption += " - No data found";
    setWindowTitle(ToQt(caption));
    // A screen reader names the grid by the window's title.
    if (grid_) grid_->setAccessibleName(ToQt(windowTitle_));
}

void TBaseGridForm::SetWindowTitle(const std::string& title) {
    windowTitle_ = title;
    UpdateCaption();
}

std::string TBaseGridForm::Caption() const {
    return FromQt(windowTitle());
}

bool TBaseGridForm::FormCloseQuery() {
    // An open find dialog comes forward instead.
    if (findDialogOpen_ || columnFindDialogOpen_) {
        (findDialogOpen_ ? findDialog_ : columnFindDialog_)->Execute();
        return false;
    }
    closingAgreed_ = CanCloseWindow();
    return closingAgreed_;
}

void TBaseGridForm::FormClose() {
    // The links go with the window, and every window shows what is left of them.
    if (GetDynamicLinkRegistry()) {
        ClearDynamicFilters();
        ForceGridRefreshActionExecute();
    }
    NotifyWorkspaceChanged();
}

void TBaseGridForm::FormResize() {
    // Resizes while the window is built and placed are not the user's.
    if (!isVisible()) return;
    RepaintGrid();
    NotifyWorkspaceChanged();
    WindowResized();
}
