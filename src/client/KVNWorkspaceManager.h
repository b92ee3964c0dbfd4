#pragma once
// The client's workspace: what a workspace or window-configuration file holds and how windows are
// opened from one, on the flows of the workspace base. It owns, per window kind (0 to 2 and 4 to
// 7), the title manager (column titles and colours) and the template manager (the kind's window
// template), built anew at every session start for the user's rights, and keeps the default
// workspace in the settings file ([Config] DefaultWorkspace).
//
// Windows hold their title manager by a plain pointer, and windows that stayed open across a lost
// connection keep the one they were built with while the next user is of the same type; so the
// managers that a session start replaces are retired, not freed, as long as a grid window of the
// area points at them: each session start frees the retired ones that none does, and the rest go
// with this object. The windows are freed first (the main window frees its children before its
// members). Owned by the main window; GUI thread only.
//
// A workspace file holds, in this order: the title sections of the kinds whose titles or colours
// were changed; the template sections that hold lines; [Application] Name=Korvane.exe;
// [DataWindow] with one "number=kind" line per window; and one section per window named by its
// number. A window-configuration file holds the application name, one DataWindow line under a new
// unique section name, and that section.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/WorkspaceManager.h"
#include "session/GridClientData.h"

class TBaseGridForm;
class TemplateManager;
class TitleManager;

class KVNWorkspaceManager : public WorkspaceManager {
public:
    // Opens one data window: (configuration file, window section, use-template flag, kind) ->
    // whether the entry counts as valid. The main window's OpenDataWindow.
    using WindowOpener = std::function<bool(const std::string& fileName, const std::string& section,
                                            bool useTemplate, ChildType kind)>;

    // The kinds that have a title and a template manager, in increasing order.
    static constexpr ChildType kKinds[] = {
        ChildType::Accounts,           ChildType::Positions,           ChildType::CommandHistory,
        ChildType::HistoricalAccounts, ChildType::HistoricalPositions, ChildType::HistoricalSubmissions,
        ChildType::HistoricalCommands};

    // area: the main window's MDI area. The settings file is located here (Korvane.ini).
    KVNWorkspaceManager(QMdiArea* area, WindowOpener openWindow);
    ~KVNWorkspaceManager() override;

    bool LoadFile(const std::string& fileName) override;
    bool SaveFile(BaseIniFile& file, const std::string& fileName) override;
    void WorkspaceSaved(const std::string& fileName) override;
    // Writes [Config] DefaultWorkspace at once; a name with a line break, which the settings file
    // cannot hold, is refused with a box and nothing is written. A write that fails is shown in a
    // box naming the file and the reason; the name is the default for the session's later starts
    // all the same, and its write is tried again at the settings' write-back at the close.
    void SaveAsDefault() override;
    void CreateTitleManagers() override;
    void DeleteTitleManagers() override;
    void ResetTitles() override;
    void LoadTitles(const std::string& fileName) override;
    void ClearTemplates() override;
    void LoadTemplates(const std::string& fileName) override;
    // New managers for the rights in Participant and Supervisor (set them first); the open data
    // windows follow the session's user (TKVNGrid::FollowUser); the workspace becomes [Config]
    // DefaultWorkspace, which is cleared when that file no longer exists (one that cannot be looked
    // at now is kept, and its load says why).
    void StartSession() override;
    void SaveWindowAs(BaseIniFile& file) override;
    // The active window's configuration becomes its kind's template in the open workspace file.
    void SaveWindowAsTemplate() override;

    void CreateTemplateManagers();
    void DeleteTemplateManagers();
    // The kind's current manager; null for a kind without one or before the first session start.
    TitleManager* GetTitleManager(ChildType kind) const;
    TemplateManager* GetTemplateManager(ChildType kind) const;
    // How many replaced title managers are kept alive for the windows built with them (those that a
    // window pointed at when the last session started).
    std::size_t RetiredTitleManagers() const { return retiredTitles_.size(); }

    // The columns of a kind that a user does not see: the message header of the positions, and
    // the columns of the accounts, positions and historical commands that need the rights.
    static std::vector<std::string> ColumnsLeftOut(ChildType kind, bool participant, bool supervisor);
    // The kind's field names in view order, less those left out.
    static std::vector<std::string> Columns(ChildType kind, bool participant, bool supervisor);

    const std::string& SettingsFilePath() const { return settingsFilePath_; }
    // The main window's settings object, which the workspace's settings are written through (so
    // that a failed write is tried again at its write-back); null: objects of its own.
    void SetSettingsFile(BaseIniFile* file) { settingsFile_ = file; }

    // The user's rights for the next session start: participant (user type 'P') and supervisor
    // ('M' or 'S').
    bool Participant = false;
    bool Supervisor = false;

private:
    // The grid windows in the main window's child order, without those that agreed to close.
    std::vector<TBaseGridForm*> Windows() const;
    TBaseGridForm* ActiveWindow() const;
    // Frees the retired title managers that no grid window of the area points at.
    void DropUnusedTitleManagers();
    // Runs use on the main window's settings object, else on one of its own.
    void WithSettings(const std::function<void(BaseIniFile&)>& use);

    WindowOpener openWindow_;
    std::map<ChildType, std::unique_ptr<TitleManager>> titles_;
    std::map<ChildType, std::unique_ptr<TemplateManager>> templates_;
    std::vector<std::unique_ptr<TitleManager>> retiredTitles_;
    std::string settingsFilePath_;
    BaseIniFile* settingsFile_ = nullptr;
    // The default workspace stored in this run whose write failed.
    std::optional<std::string> unsavedDefault_;
};
