#include <cxxabi.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/BaseIniFile.h"
#include "core/ReusedMemory.h"
#include "core/UserFolders.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/CSVExportFile.h"
#include "grid/GridStep.h"
#include "grid/GridTextCopy.h"
#include "grid/PrintGridReport.h"
#include "grid/PrintSheetCount.h"
#include "grid/TBaseGridForm.h"
#include "grid/TBaseGridOptionForm.h"
#include "grid/TColumnsToHideForm.h"
#include "grid/TExportDataToCSV.h"
#include "grid/TScheduleCSVExportForm.h"
#include "grid/TTitleManagerForm.h"
#include "grid/TitleManager.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

// ---- Import and dump.

void TBaseGridForm::ImportFromDialog() {
    FileDialogSpec spec;
    spec.title = "Import Data";
    spec.filter = "Import files (*.csv)|*.CSV";
    spec.defaultExt = "csv";
    spec.mustExist = true;
    std::string fileName;
    if (!Ui().OpenFile(this, spec, fileName)) return;
    {
        // The box shows while the hourglass is still set.
        BusyCursor busy;
        if (ImportData(fileName))
            ShowImportSucceeded();
        else
            ShowImportFailed();
    }
    RefreshGrid();
}

void TBaseGridForm::DumpDataActionExecute() {
    if (!view_) return;
    BusyCursor busy;
    view_->DumpData();
}

// ---- Copy, print and column tools; CSV export and its schedule.

void TBaseGridForm::ConnectTools() {
    ExportAction->onExecute = [this](Action&) { ExportActionExecute(); };
    CopyCellAction->onExecute = [this](Action&) { CopyCellActionExecute(); };
    CopyRowAction->onExecute = [this](Action&) { CopyRowActionExecute(); };
    CopyColumnValuesAction->onExecute = [this](Action&) { CopyColumnValuesActionExecute(); };
    PrintAction->onExecute = [this](Action&) { PrintActionExecute(); };
    HideColumnsAction->onExecute = [this](Action&) { HideColumnsActionExecute(); };
    HideOneColumnAction->onExecute = [this](Action&) { HideOneColumnActionExecute(); };
    EditWindowTitleAction->onExecute = [this](Action&) { EditWindowTitleActionExecute(); };
    EditColumnPropertiesAction->onExecute = [this](Action&) { EditColumnPropertiesActionExecute(); };
    GridOptionsAction->onExecute = [this](Action&) { GridOptionsActionExecute(); };
    ExportToCSVAction->onExecute = [this](Action&) { ExportToCSVActionExecute(); };
    ScheduleCSVExportAction->onExecute = [this](Action&) { ScheduleCSVExportActionExecute(); };
    ModifyColumnsAction->onExecute = [this](Action&) { ModifyColumnsActionExecute(); };
    DynamicFilterAction->onExecute = [this](Action&) { DynamicFilterActionExecute(); };
}

namespace {

std::string ClassName(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return text;
}

}  // namespace

bool TBaseGridForm::CellTextsFromView() {
    return true;
}

GridRowTexts TBaseGridForm::RowTexts() {
    GridRowTexts::CellText text = [this](int col, int row) { return GetCellText(col, row); };
    if (view_ && HasData() && CellTextsFromView()) return GridRowTexts(std::move(text), *view_);
    return GridRowTexts(std::move(text));
}

void TBaseGridForm::ExportActionExecute() {
    BusyCursor busy;
    // Without data the grid's one empty row is not copied.
    const int rows = HasData() ? grid_->RowCount() : 1;
    std::string text;
    std::optional<std::pair<std::string, std::string>> failure;  // the exception's text and class
    {
        GridStep step(*this, "Copying", "rows", rows);
        try {
            text = GridTextCopy::AllCells(grid_->ColCount(), rows, RowTexts(),
                                          [&step](int done) { return step.GoOn(done); });
        } catch (const std::exception& e) {
            failure.emplace(e.what(), ClassName(e));
        }
        // A copy stopped (the window may have gone with it) leaves the clipboard as it was.
        if (step.Stopped()) {
            ReusedMemory::KeepText(std::move(text));
            return;
        }
        // The progress stays up until the clipboard holds the text; a Cancel meanwhile leaves the
        // clipboard as it was too.
        if (!failure) Ui().HandToClipboard(text, [&](std::size_t) { return step.GoOn(rows); });
    }
    ReusedMemory::KeepText(std::move(text));  // its memory, for the next copy
    if (failure) Ui().MessageBox(this, failure->first, failure->second, BoxIcon::None, BoxButtons::Ok);
}

void TBaseGridForm::CopyCellActionExecute() {
    Ui().SetClipboardText(GetCellText(grid_->Col(), grid_->Row()));
}

void TBaseGridForm::CopyRowActionExecute() {
    Ui().SetClipboardText(GridTextCopy::Row(grid_->ColCount(), grid_->Row(), RowTexts()));
}

void TBaseGridForm::CopyColumnValuesActionExecute() {
    BusyCursor busy;
    std::string values;
    const int rows = grid_->RowCount();
    {
        GridStep step(*this, "Copying", "rows", rows);
        values = GridTextCopy::DistinctValues(grid_->Col(), grid_->RowCount(), RowTexts(),
                                              [&step](int done) { return step.GoOn(done); });
        if (step.Stopped()) return;
        Ui().HandToClipboard(values, [&step, rows](std::size_t) { return step.GoOn(rows); });
    }
}

int TBaseGridForm::PrintGrid(QPrinter& printer) {
    const GridRowTexts rows = RowTexts();
    return PrintGridReport(*this, rows, grid_->ColCount(), HasData() ? grid_->RowCount() : 1, printer);
}

void TBaseGridForm::PrintActionExecute() {
    // The report's measures are the printer's pixels: the printer's own resolution, not the screen's.
    // Nothing of the rows is read before the dialog: each sheet reads its own as it is printed.
    // While the dialog is up, the report's sheets are counted for the printer as it came: on its
    // printer's own paper, which the dialog sets it up with (Qt's printer comes with A4 whatever
    // the printer's paper), in landscape as the report prints, on a canvas of its resolution.
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo chosen(printer);
    if (!chosen.isNull() && chosen.defaultPageSize().isValid()) printer.setPageSize(chosen.defaultPageSize());
    printer.setPageOrientation(QPageLayout::Landscape);
    const int dpi = printer.resolution();
    QImage measuring(1, 1, QImage::Format_RGB32);
    measuring.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    measuring.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    QPainter painter(&measuring);
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    const GridRowTexts rows = RowTexts();
    const QPointer<TBaseGridForm> self(this);
    PrintSheetCount sheets(rows, canvas, printer.width(), printer.height(), dpi,
                           [self]() -> std::optional<PrintSheetCount::Shape> {
                               if (!self) return std::nullopt;
                               const InterfaceView* view = self->View();
                               return PrintSheetCount::Shape{self->Grid()->ColCount(),
                                                             self->HasData() ? self->Grid()->RowCount() : 1,
                                                             view ? view->GetDisplayedRowCount() : 0};
                           });
    const bool accepted = Ui().SetUpPrint(this, printer, sheets);
    painter.end();
    if (accepted && self) PrintGrid(printer);
}

void TBaseGridForm::HideColumnsActionExecute() {
    if (!view_) return;
    TitleVisibilityMap& visibility = view_->GetTitleVisibility();
    std::map<std::string, bool> byTitle;
    for (const auto& [name, visible] : visibility) {
        const std::string title = titles_ ? titles_->GetUserTitle(name) : std::string();
        if (!title.empty()) byTitle[title] = visible;
    }
    TColumnsToHideForm dialog(this, byTitle);
    if (dialog.ShowModal() == mrOk) {
        for (const auto& [title, visible] : byTitle) {
            const auto entry = visibility.find(titles_->FindColumnByTitle(title));
            if (entry != visibility.end()) entry->second = visible;
        }
        NotifyWorkspaceChanged();
        ApplyColumnVisibility(visibility);
    }
    RepaintGrid();
}

void TBaseGridForm::HideOneColumnActionExecute() {
    if (!view_) return;
    TitleVisibilityMap& visibility = view_->GetTitleVisibility();
    const auto entry = visibility.find(ColumnName(grid_->Col()));
    if (entry != visibility.end()) entry->second = false;
    NotifyWorkspaceChanged();
    ApplyColumnVisibility(visibility);
    RepaintGrid();
}

void TBaseGridForm::EditWindowTitleActionExecute() {
    std::string title = windowTitle_;
    // Cancel, an empty answer and the title unchanged leave the window and the workspace as they are.
    if (!Ui().InputQuery(this, "Window Title - Editing", "Title", title)) return;
    if (title.empty() || title == windowTitle_) return;
    SetWindowTitle(title);
    NotifyWorkspaceChanged();
}

void TBaseGridForm::EditColumnPropertiesActionExecute() {
    if (!titles_) return;
    TTitleManagerForm dialog(nullptr, *titles_);
    if (dialog.ShowModal() != mrOk) return;
    NotifyWorkspaceChanged();
    RepaintGrid();
}

void TBaseGridForm::GridOptionsActionExecute() {
    TBaseGridOptionForm dialog(this, GetConfigSection(), *settingsFile_, options_);
    if (dialog.ShowModal() != mrOk) return;
    RememberRowKey(grid_->Row() - 1);
    NotifyWorkspaceChanged();
    ApplyGridOptions();
    RepaintGrid();
}

void TBaseGridForm::ExportToCSV() {
    const int cols = grid_->ColCount();
    const int rows = HasData() ? grid_->RowCount() : 1;
    // The title as last saved for this window, read afresh.
    const BaseIniFile file(settingsFileName_);
    const std::string title = file.ReadString(windowSection_, "WindowTitle", windowTitle_);
    // Where the window's directory is gone, the export goes to the user's own working directory:
    // never beside the program, whose folder is the system's.
    exportDirectory_ = CSVExportFile::Directory(exportDirectory_, UserFolders::WorkingDirectory(""));
    // The title is a text: the file is named by the file system's bytes of its letters.
    const std::string name = CSVExportFile::FileName(exportDirectory_, PathFromQt(ToQt(title)),
                                                     invalidFileNameChars_, CSVExportManager::Now());
    BusyCursor busy;
    const GridRowTexts texts = RowTexts();
    std::string lines = ReusedMemory::TakeText(CSVExportFile::LinesCapacity(cols, rows, texts));
    {
        // A stopped export writes no file (and the window may have gone with it).
        GridStep step(*this, "Exporting", "rows", rows);
        if (!CSVExportFile::AppendLines(lines, cols, rows, texts,
                                        [&step](int done) { return step.GoOn(done); }) ||
            step.Stopped()) {
            ReusedMemory::KeepText(std::move(lines));
            return;
        }
    }
    auto writer = std::make_unique<TExportDataToCSV>(name);
    writer->AddLines(std::move(lines));
    TExportDataToCSV::Start(std::move(writer));
}

void TBaseGridForm::RunScheduledExport() {
    if (!exportManager_.IsExportDue()) return;
    // The export's progress handles the window messages: the window may have gone when it returns.
    const QPointer<TBaseGridForm> self(this);
    ExportToCSV();
    if (self) exportManager_.Advance();
}

void TBaseGridForm::ScheduleCSVExportActionExecute() {
    TScheduleCSVExportForm dialog(this, windowTitle_, ExportSchedule);
    if (dialog.ShowModal() == mrOk) exportManager_.ScheduleNext(ExportSchedule);
}
