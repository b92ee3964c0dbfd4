/*
 * Runs the sort and filter actions and applies changed criteria to the view. Each action edits
 * SortCriteria or the view's filter, and then FiltersChanged or SortCriteriaChanged does the work,
 * shows its progress and tells the workspace that there is something to save. The dialogs need
 * both the view and the title manager, because the sort dialog shows user titles while the stored
 * criteria hold column names.
 */
#include <algorithm>

#include "grid/BusinessObjectGrid.h"
#include "grid/GridQuickTools.h"
#include "grid/GridWork.h"
#include "grid/TBaseGridForm.h"
#include "grid/TFilterForm.h"
#include "grid/TFilterToolsForm.h"
#include "grid/TSortSelectionForm.h"
#include "grid/TitleManager.h"
#include "store/FilterData.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/BusyCursor.h"

// ---- Sort and filter tools.

void TBaseGridForm::ConnectSortAndFilterTools() {
    SortAction->onExecute = [this](Action&) { SortActionExecute(); };
    FilterAction->onExecute = [this](Action&) { FilterActionExecute(); };
    SetQuickFilterAction->onExecute = [this](Action&) { SetQuickFilterActionExecute(); };
    SetLowerQuickFilterAction->onExecute = [this](Action&) { SetLowerQuickFilterActionExecute(); };
    SetGreaterQuickFilterAction->onExecute = [this](Action&) { SetGreaterQuickFilterActionExecute(); };
    NegateColumnFilterAction->onExecute = [this](Action&) { SetFilterNegationActionExecute(); };
    RemoveColumnFilterAction->onExecute = [this](Action&) { RemoveColumnFilterActionExecute(); };
    SetQuickSortAscAction->onExecute = [this](Action&) { SetQuickSortAscActionExecute(); };
    SetQuickSortDescAction->onExecute = [this](Action&) { SetQuickSortDescActionExecute(); };
    RemoveColumnSortAction->onExecute = [this](Action&) { RemoveColumnSortActionExecute(); };
}

void TBaseGridForm::FiltersChanged() {
    {
        // The inner block ends the progress before the selected row is reported and the workspace
        // is told.
        GridWork work(this, "Filtering", WindowTitle());
        ApplyFilters();
    }
    RowSelected(grid_->Row());
    NotifyWorkspaceChanged();
}

// Callers must have checked view_, which is used here without a test. The view gets the new
// criteria before SortRows, which would otherwise sort by the old ones. An empty list clears
// SortActive and is passed on as well.
void TBaseGridForm::SortCriteriaChanged() {
    SortActive = !SortCriteria.empty();
    NotifyWorkspaceChanged();
    view_->SetSortCriteria(SortCriteria);
    BusyCursor busy;
    GridWork work(this, "Sorting", WindowTitle());
    SortRows();
}

void TBaseGridForm::DropUntitledSortAndFilters() {
    if (!view_ || !titles_) return;
    const TitleMap& titles = titles_->GetTitleMap();
    // An empty name counts as titled, so a filter that compares with no second column is not
    // dropped for that.
    const auto untitled = [&](const std::string& name) {
        return !name.empty() && titles.find(name) == titles.end();
    };
    // erase_if returns the number removed, so sorting and filtering run again only if something
    // was dropped.
    if (std::erase_if(SortCriteria, [&](const SortSelectionData& c) { return untitled(c.Column); }) > 0)
        SortCriteriaChanged();
    // One missing title is enough: a filter comparing column A with column B goes when only B has
    // lost its title.
    if (std::erase_if(view_->GetFilter(), [&](const ColumnFilter& f) {
            return untitled(f.ColumnName) || untitled(f.CompareColumnName);
        }) > 0)
        FiltersChanged();
}

void TBaseGridForm::SetFilterNegationActionExecute() {
    // A false result means the column had no filter to negate, so nothing is filtered again and
    // the workspace is not told.
    if (!view_ || !GridQuickTools::NegateColumnFilter(view_->GetFilter(), ColumnName(grid_->Col()))) return;
    {
        GridWork work(this, "Filtering", WindowTitle());
        ApplyFilters();
    }
    NotifyWorkspaceChanged();
}

void TBaseGridForm::RemoveColumnFilterActionExecute() {
    if (!view_ || !GridQuickTools::RemoveColumnFilter(view_->GetFilter(), ColumnName(grid_->Col()))) return;
    FiltersChanged();
}

void TBaseGridForm::RemoveColumnSortActionExecute() {
    if (!view_) return;
    if (GridQuickTools::RemoveColumnSort(SortCriteria, ColumnName(grid_->Col()))) {
        SortCriteriaChanged();
    }
    // Runs even when the column had no sort to remove.
    RowSelected(grid_->Row());
    grid_->Invalidate();
}

void TBaseGridForm::SortActionExecute() {
    if (!view_ || !titles_) return;
    std::vector<SortSelectionData> criteria;
    // The dialog gets a translated copy, so Cancel leaves SortCriteria as it was.
    for (const SortSelectionData& c : SortCriteria)
        criteria.emplace_back(titles_->GetUserTitle(c.Column), c.Ascending);
    std::vector<std::string> available;
    // Offers only columns that have a user title and are not already sorted by, so none appears in
    // both lists.
    for (const std::string& name : view_->GetTitleList()) {
        const std::string title = titles_->GetUserTitle(name);
        const bool sorted = std::any_of(SortCriteria.begin(), SortCriteria.end(),
                                        [&](const SortSelectionData& c) { return c.Column == name; });
        if (!title.empty() && !sorted) available.push_back(title);
    }
    TSortSelectionForm dialog(this, criteria, available);
    if (dialog.ShowModal() == mrOk) {
        // The chosen titles are turned back into column names, in the dialog's order. This relies
        // on each title leading back to its own column.
        SortCriteria.clear();
        for (const SortSelectionData& c : criteria)
            SortCriteria.emplace_back(titles_->FindColumnByTitle(c.Column), c.Ascending);
        SortCriteriaChanged();
        RowSelected(grid_->Row());
    }
    grid_->Invalidate();
}

void TBaseGridForm::FilterActionExecute() {
    if (!view_ || !titles_) return;
    // Keeps CheckNewRowAlert from raising an alert while the filter is being edited.
    AlertState = kAlertBusy;
    // The editors are declared first so that they outlive the dialog, which holds one of their
    // panels while it is open, also when an exception leaves it.
    std::unique_ptr<TFilterToolsForm> tools;
    auto dialog = std::make_unique<TFilterForm>(this, SupportsFilterAlerts(), *titles_, *view_);
    // The editors need the dialog's handle, so they can be made only after it, although their
    // pointer is declared before it.
    tools = std::make_unique<TFilterToolsForm>(nullptr, dialog->Handle());
    dialog->SetToolsForm(tools.get());
    if (dialog->ShowModal() == mrOk) {
        NotifyWorkspaceChanged();
        {
            GridWork work(this, "Filtering", WindowTitle());
            ApplyFilters();
        }
        RowSelected(grid_->Row());
        RepaintGrid();
    }
    AlertState = kAlertIdle;
    dialog.reset();
}
