/*
 * Loads a grid window's saved layout from its settings file and writes it back. InitWindowConfig
 * opens the file, then LoadWindowConfig reads most of the settings into one WindowConfig and hands
 * it to the loaders for sort, columns, hidden columns, filters and export times. Those settings
 * may come from a shared template section, while title and position come from the window's own
 * section, windowSection_. The save methods write to windowSection_ as well, and SectionSwitch
 * points it elsewhere for a numbered, generated or template copy. Steps that need the data view do
 * nothing while view_ is null.
 */
#include <QMdiSubWindow>
#include <utility>

#include "core/BaseIniFile.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/ChunkedKeyList.h"
#include "grid/DecimalText.h"
#include "grid/DynamicLinkRegistry.h"
#include "grid/TBaseGridForm.h"
#include "grid/WindowConfig.h"
#include "grid/WindowConfigText.h"
#include "store/FilterData.h"
#include "store/InterfaceView.h"
#include "toolkit/MessageRouter.h"

// ---- Configuration.

std::string TBaseGridForm::GetConfigSection() {
    // The template wins only when it is switched on, named and present in the file. A template
    // section that is gone from the file therefore falls back to the window's own settings, not to
    // defaults.
    if (useTemplate_ && !templateSection_.empty() && settingsFile_->SectionExists(templateSection_))
        return templateSection_;
    return windowSection_;
}

namespace {

// Ends an entry that has no value part, such as a hidden column's name or an export time. Entries
// with a value are built by WindowConfigText::Entry instead.
constexpr const char* kEntryEnd = WindowConfigText::kEntryEnd;

// Swaps the window's current section for the time of a save.
class SectionSwitch {
public:
    // The old name is copied in the initialiser list, before the body overwrites the string that
    // section_ refers to.
    SectionSwitch(std::string& section, std::string name) : section_(section), saved_(section) {
        section_ = std::move(name);
    }
    // Restoring in the destructor brings the old section back even when a save leaves by an
    // exception.
    ~SectionSwitch() { section_ = saved_; }
    // A copy would put the old name back a second time, perhaps in the middle of another save, so
    // copying is ruled out.
    SectionSwitch(const SectionSwitch&) = delete;
    SectionSwitch& operator=(const SectionSwitch&) = delete;

private:
    // Refers to the form's own member, so every save method called meanwhile sees the new name.
    // The string must outlive this object.
    std::string& section_;
    std::string saved_;
};

}  // namespace

void TBaseGridForm::InitWindowConfig() {
    // Has to exist before LoadWindowConfig, because GetConfigSection and the loaders use the
    // pointer without a check.
    settingsFile_ = std::make_unique<BaseIniFile>(settingsFileName_);
    RefreshGrid();
    LoadWindowConfig();
    // The characters that Windows does not accept in a file name.
    invalidFileNameChars_ = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};
    // Comes after LoadWindowConfig, which fills ExportSchedule with the saved times.
    exportManager_.ScheduleNext(ExportSchedule);
}

void TBaseGridForm::LoadWindowConfig() {
    SetRowHeaderWidth();
    LoadGridOptions();
    // The settings shared by several loaders are parsed once here. The lookup answers -1 for any
    // name while there is no view, the same as for a field that cannot be resolved.
    const WindowConfig config = WindowConfig::Read(
        *settingsFile_, GetConfigSection(),
        [this](const std::string& name) { return view_ ? view_->FindField(name) : -1; },
        BusinessObjectGrid::kDefaultColWidth);
    LoadSortConfig(config);
    // Order and widths must be restored before columns are hidden: hiding moves columns and their
    // widths to the end of the grid, and a later reordering would undo that.
    LoadColumnOptions(config);
    LoadHiddenColumns(config);
    LoadFilterConfig(config);
    LoadDynamicFilterConfig();
    LoadWindowTitle();
    LoadWindowPosition();
    LoadExportSchedule(config);
}

void TBaseGridForm::LoadGridOptions() {
    options_.LoadFromFile(*settingsFile_, GetConfigSection());
    ApplyGridOptions();
}

void TBaseGridForm::LoadSortConfig(const WindowConfig& config) {
    if (!view_) return;
    SortCriteria = config.Sort;
    // With no saved sort the view's own criteria and SortActive are left as they were.
    if (SortCriteria.empty()) return;
    view_->SetSortCriteria(SortCriteria);
    // Only the criteria on columns the view has remain: with none, no sort is active (and none is
    // saved).
    SortActive = !SortCriteria.empty();
}

void TBaseGridForm::LoadColumnOptions(const WindowConfig& config) {
    if (!view_) return;
    const ColumnOptionMap& saved = config.Columns;
    // Without saved options the present order and widths stay.
    if (saved.empty()) return;
    // Ordering comes first, since the widths below are set by column position and FindColumn must
    // already answer the final one.
    ApplyColumnOrder(saved, config.ColumnNames);
    const TitleVisibilityMap& visibility = view_->GetTitleVisibility();
    for (const std::string& name : view_->GetTitleList()) {
        const auto option = saved.find(name);
        if (option == saved.end()) continue;
        const int col = view_->FindColumn(name);
        // Column 0 is the row header, so a titled column has a position of 1 or more. Anything
        // lower has no width to restore.
        if (col < 1) continue;
        const auto flag = visibility.find(name);
        // A name that the visibility map does not hold counts as visible.
        if (flag == visibility.end() || flag->second) {
            if (col < grid_->ColCount()) grid_->SetColWidth(col, option->second.Width);
        } else {
            // Kept with the hidden column, for when it shows again.
            grid_->SetColWidth(col, option->second.Width);
        }
    }
}

void TBaseGridForm::ApplyColumnOrder(const ColumnOptionMap& saved,
                                     const std::vector<std::string>& savedNames) {
    std::vector<int32_t> order =
        WindowConfigText::ColumnOrder(view_->GetTitleList(), saved, savedNames, view_->GetColumnCount());
    // The array belongs to this method, so the pointer is valid only until it returns.
    view_->SetColumnOrder(order.data(), static_cast<int>(order.size()));
}

void TBaseGridForm::LoadHiddenColumns(const WindowConfig& config) {
    if (!view_) return;
    TitleVisibilityMap& visibility = view_->GetTitleVisibility();
    // Everything is shown first, so that the saved list alone decides. A column hidden before the
    // load and not listed becomes visible again.
    for (auto& [name, visible] : visibility) visible = true;
    for (const KeyData& entry : config.Hidden) {
        const auto flag = visibility.find(entry.Key);
        // A saved name that the map lacks is passed over rather than added, so the map keeps its
        // set of columns.
        if (flag != visibility.end()) flag->second = false;
    }
    ApplyColumnVisibility(visibility);
}

void TBaseGridForm::LoadFilterConfig(const WindowConfig& config) {
    if (!view_) return;
    view_->SetFilterNegation(config.Negation);
    // GetFilter gives access to the view's own filter, so this replaces the whole list together
    // with its alert settings. Nothing is filtered at this point.
    view_->GetFilter() = config.Filters;
}

void TBaseGridForm::LoadDynamicFilterConfig() {
    if (!view_) return;
    const std::string section = GetConfigSection();
    FilterData& dynamic = view_->GetDynamicFilter();
    // Emptied first so that loading again does not double the list.
    dynamic.clear();
    const int32_t count = settingsFile_->ReadCount(section, "DynamicFilterCount");
    // Keys are numbered from 1. Link 1 is held in DynamicFilter1, DynamicFilterGrid1 and
    // DynamicFilterGridColumn1, and all three must be filled.
    for (int32_t n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        ColumnFilter filter;
        filter.ColumnName = settingsFile_->ReadString(section, "DynamicFilter" + number, "");
        filter.LinkWindowTitle = settingsFile_->ReadString(section, "DynamicFilterGrid" + number, "");
        filter.LinkColumnName = settingsFile_->ReadString(section, "DynamicFilterGridColumn" + number, "");
        // Stops at the first incomplete number, so an edited count reads no further than the keys.
        if (filter.ColumnName.empty() || filter.LinkWindowTitle.empty() || filter.LinkColumnName.empty())
            break;
        filter.Condition = 2;
        filter.Column = view_->FindField(filter.ColumnName);
        filter.Values.emplace_back();
        // Without a registry the filter is still added to the view, only no link is registered for
        // it.
        if (DynamicLinkRegistry* registry = GetDynamicLinkRegistry()) {
            // Needed for the call but not read afterwards: unlike AddDynamicFilter, loading does
            // not ask the supplying window to publish its values.
            uint32_t supplier = 0;
            registry->AddDynamicFilterLink(Handle(), filter.ColumnName, supplier, filter.LinkColumnName,
                                           filter.LinkWindowTitle);
        }
        dynamic.push_back(std::move(filter));
    }
}

void TBaseGridForm::LoadWindowTitle() {
    // Read from the window's own section even when a template is in use, so windows sharing a
    // template keep their own titles. The present title is the default and survives a missing key.
    const std::string title = settingsFile_->ReadString(windowSection_, "WindowTitle", windowTitle_);
    if (title.empty()) return;
    windowTitle_ = title;
    UpdateCaption();
}

void TBaseGridForm::LoadWindowPosition() {
    const char* const keys[] = {"Left", "Top", "Height", "Width"};
    // A damaged or edited number past what a screen's coordinates hold would overflow the frame's
    // geometry: such a position is not set either.
    constexpr int32_t kMaximumExtent = 32767;
    int32_t values[4] = {};
    // All four numbers are checked before the frame is touched, so it is never placed by half.
    // With Left, Top and Height stored but Width missing, the method returns without moving
    // anything. A Left of 40000 has the same effect, while -32767 is still accepted.
    for (int i = 0; i < 4; ++i) {
        const std::string text = settingsFile_->ReadString(windowSection_, keys[i], "");
        if (text.empty() || !ParseDecimalText(text, values[i]) || values[i] < -kMaximumExtent ||
            values[i] > kMaximumExtent)
            return;
    }
    QWidget* frame = SubWindow();
    // The indexes follow the order of keys: left, top, height, width. Each call changes one value
    // and takes the other from the frame as it stands.
    frame->move(values[0], frame->y());
    frame->move(frame->x(), values[1]);
    frame->resize(frame->width(), values[2]);
    frame->resize(values[3], frame->height());
}

void TBaseGridForm::LoadExportSchedule(const WindowConfig& config) {
    // Cleared so that a reload replaces the times instead of adding to them.
    ExportSchedule.clear();
    for (const KeyData& entry : config.Schedule) ExportSchedule.insert(entry.Key);
}

void TBaseGridForm::SaveWindowConfig(BaseIniFile& file) {
    WriteApplicationName(file);
    WriteWindowEntry(file);
    SaveSortConfig(file);
    SaveFilterConfig(file);
    SaveDynamicFilterConfig(file);
    SaveHiddenColumns(file);
    SaveColumnOptions(file);
    SaveExportSchedule(file);
    SaveWindowTitle(file);
    SaveWindowPosition(file);
    SaveGridOptions(file);
    SaveExtraConfig(file);
}

void TBaseGridForm::SaveWindowConfigToSection(BaseIniFile& file, int number) {
    // Must be a named object: a temporary would restore the old section at the end of this line,
    // before the save. Number 3 writes to the section "3".
    const SectionSwitch section(windowSection_, std::to_string(number));
    SaveWindowConfig(file);
}

// Writes the window to a section named by the file and returns that name, which the caller needs
// to find the data again. Compared with SaveWindowConfig it leaves out the dynamic filters, the
// position and the extra settings.
std::string TBaseGridForm::SaveWindowConfigData(BaseIniFile& file) {
    const std::string name = file.MakeSectionName();
    const SectionSwitch section(windowSection_, name);
    WriteApplicationName(file);
    WriteWindowEntry(file);
    SaveSortConfig(file);
    SaveFilterConfig(file);
    SaveHiddenColumns(file);
    SaveColumnOptions(file);
    SaveExportSchedule(file);
    SaveWindowTitle(file);
    SaveGridOptions(file);
    return name;
}

// Stores only what windows can share. Title, position and dynamic filters stay out, as do the
// application name and the window entry. GetConfigSection later directs the loaders to this
// section.
void TBaseGridForm::SaveWindowAsTemplate(BaseIniFile& file) {
    const SectionSwitch section(windowSection_, templateSection_);
    SaveSortConfig(file);
    SaveFilterConfig(file);
    SaveHiddenColumns(file);
    SaveColumnOptions(file);
    SaveExportSchedule(file);
    SaveGridOptions(file);
}

void TBaseGridForm::SaveSortConfig(BaseIniFile& file) {
    ChunkedKeyList list(file, windowSection_, "Sort");
    // The value is 1 for ascending and 0 for descending, and the order of the entries is the order
    // of the criteria.
    for (const SortSelectionData& criterion : SortCriteria)
        list.Add(WindowConfigText::Entry(criterion.Column, criterion.Ascending ? "1" : "0"));
    list.Save();
}

void TBaseGridForm::SaveFilterConfig(BaseIniFile& file) {
    if (!view_) return;
    // The lists read their present counts before anything is written.
    ChunkedKeyList values(file, windowSection_, "Filter");
    ChunkedKeyList conditions(file, windowSection_, "FilterCondition");
    ChunkedKeyList deltas(file, windowSection_, "FilterUseDeltaTime");
    const FilterData& filters = view_->GetFilter();
    file.WriteString(windowSection_, "FilterNegation", view_->GetFilterNegation() ? "1" : "0");
    file.WriteString(windowSection_, "FilterSoundAlertEnabled", filters.SoundAlertEnabled ? "1" : "0");
    file.WriteString(windowSection_, "FilterSoundAlertFilename", '"' + filters.SoundAlertFilename + '"');
    file.WriteString(windowSection_, "FitlerPopupAlertEnabled", filters.PopupAlertEnabled ? "1" : "0");
    file.WriteString(windowSection_, "FilterPopupAlertMessage", '"' + filters.PopupAlertMessage + '"');
    // Fills the three lists side by side from the same filters, which is why they are written out
    // together below instead of one after the other.
    WindowConfigText::AddFilterEntries(filters, values, conditions, deltas);
    // Chunks go first, then the counts, then the removal of leftovers. In this order a count does
    // not cover a chunk that is still to be written or already deleted.
    deltas.WriteChunk();
    values.WriteChunk();
    conditions.WriteChunk();
    values.WriteCount();
    conditions.WriteCount();
    deltas.WriteCount();
    values.DeleteStaleChunks();
    conditions.DeleteStaleChunks();
    deltas.DeleteStaleChunks();
}

void TBaseGridForm::SaveDynamicFilterConfig(BaseIniFile& file) {
    if (!view_) return;
    int32_t n = 0;
    for (const ColumnFilter& filter : view_->GetDynamicFilter()) {
        const std::string number = std::to_string(++n);
        file.WriteString(windowSection_, "DynamicFilter" + number, filter.ColumnName);
        file.WriteString(windowSection_, "DynamicFilterGrid" + number, filter.LinkWindowTitle);
        file.WriteString(windowSection_, "DynamicFilterGridColumn" + number, filter.LinkColumnName);
    }
    // Written after the entries, and it bounds what LoadDynamicFilterConfig reads. When three
    // links shrink to one, the keys numbered 2 and 3 are not removed here, but a count of 1 keeps
    // them from being loaded.
    file.WriteInteger(windowSection_, "DynamicFilterCount", n);
}

void TBaseGridForm::SaveHiddenColumns(BaseIniFile& file) {
    if (!view_) return;
    ChunkedKeyList list(file, windowSection_, "HiddenColumns");
    for (const auto& [name, visible] : view_->GetTitleVisibility()) {
        // Only hidden names are stored, as LoadHiddenColumns takes every name not listed as
        // visible.
        if (!visible) list.Add(name + kEntryEnd);
    }
    list.Save();
}

void TBaseGridForm::SaveColumnOptions(BaseIniFile& file) {
    if (!view_) return;
    ChunkedKeyList list(file, windowSection_, "ColumnOptions");
    for (const std::string& name : view_->GetTitleList()) {
        // A hidden column's width is the one it keeps for showing again.
        const int col = view_->FindColumn(name);
        // The value is the position and the width, split by a comma: a column at position 3 that
        // is 80 wide gives "3,80".
        list.Add(
            WindowConfigText::Entry(name, std::to_string(col) + "," + std::to_string(grid_->ColWidth(col))));
    }
    list.Save();
}

void TBaseGridForm::SaveExportSchedule(BaseIniFile& file) {
    ChunkedKeyList list(file, windowSection_, "CSVExportSchedule");
    for (const std::string& time : ExportSchedule) list.Add(time + kEntryEnd);
    list.Save();
}

void TBaseGridForm::SaveWindowTitle(BaseIniFile& file) {
    file.WriteString(windowSection_, "WindowTitle", windowTitle_);
}

void TBaseGridForm::SaveWindowPosition(BaseIniFile& file) {
    // Measures the MDI frame around the form, not the form itself, because LoadWindowPosition
    // moves and sizes that same frame.
    const QWidget* frame = SubWindow();
    file.WriteInteger(windowSection_, "Left", frame->x());
    file.WriteInteger(windowSection_, "Top", frame->y());
    file.WriteInteger(windowSection_, "Height", frame->height());
    file.WriteInteger(windowSection_, "Width", frame->width());
}

void TBaseGridForm::SaveGridOptions(BaseIniFile& file) {
    options_.SaveToFile(file, windowSection_);
}

void TBaseGridForm::ApplyGridOptions() {
    grid_->SetGridFont(options_.GetFont());
    grid_->SetDefaultRowHeight(options_.GetRowHeight());
}

void TBaseGridForm::NotifyWorkspaceChanged() {
    MessageRouter::SendMessage(MessageRouter::MainWindow(), kWorkspaceChanged, 0, 0);
}

void TBaseGridForm::RepaintGrid() {
    grid_->Invalidate();
}
