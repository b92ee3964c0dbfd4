/*
 * Lists the dialogs as a table of factories, so that a test can walk the rows, make each form over
 * an owner of its choice and hold it against what the row says. Building the table makes no form:
 * a form comes into being when its row's make is called. Many factories capture this object and
 * hand its members to the form, some by address, so the object has to stay alive and in place
 * while rows are called and while a form may still use those members. Several rows work on the
 * same member, so what one dialog changes there another may start from.
 */
#pragma once
// Every dialog of the program, one row each: its name, how it is made over an owner, and whether
// its border lets the user resize it. What the dialogs edit lives here, as the callers would hold
// it; the session and the titles are the test's.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/TAccountScreenForm.h"
#include "client/TEncryptionKeyForm.h"
#include "client/THistoricalQueryForm.h"
#include "client/TMonitorAccountForm.h"
#include "client/TPositionScreenForm.h"
#include "client/TServerConnectionForm.h"
#include "client/TWaitProgressForm.h"
#include "core/BaseIniFile.h"
#include "fields/GUIErrorDetailsVector.h"
#include "grid/BaseGridOption.h"
#include "grid/TAboutBox.h"
#include "grid/TBaseGridOptionForm.h"
#include "grid/TBoldDateInputForm.h"
#include "grid/TCheckListSingleSelectionForm.h"
#include "grid/TCheckListTriStateForm.h"
#include "grid/TColumnsToHideForm.h"
#include "grid/TCommStatusForm.h"
#include "grid/TConfirmationForm.h"
#include "grid/TDateTimeInputForm.h"
#include "grid/TDynamicFilterForm.h"
#include "grid/TEnumInputForm.h"
#include "grid/TFilterForm.h"
#include "grid/TFilterToolsForm.h"
#include "grid/TFilteredListForm.h"
#include "grid/TGenericBOForm.h"
#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "grid/TScheduleCSVExportForm.h"
#include "grid/TSortSelectionForm.h"
#include "grid/TStringInputForm.h"
#include "grid/TTitleManagerForm.h"
#include "grid/TitleManager.h"
#include "session/KVNEventManager.h"
#include "store/CommandHistory.h"
#include "store/TInterfaceView.h"
#include "toolkit/Form.h"

class ProgramDialogs {
public:
    using Make = std::function<std::unique_ptr<Form>(QWidget* owner)>;
    // A row holds no form, only the means to make one, so the same row can be made several times
    // over different owners. The name is a bare pointer, which holds good because All() fills it
    // from string literals; a row built from a temporary string would dangle.
    struct Dialog {
        const char* name;
        Make make;
        // Written by hand in each row as an expectation, not asked of the form, so a dialog whose
        // border changes needs its row changed too.
        bool resizable;
    };

    // Keeps references to both arguments and copies neither, so the session and the titles must
    // outlive this object and the forms made from it.
    ProgramDialogs(KVNEventManager& session, TitleManager& titles) : session_(session), titles_(titles) {}

    // Returns a new table at each call, though the rows of two tables reach the same members. Each
    // lambda returns a pointer to its own form type, and std::function converts it to
    // std::unique_ptr<Form>, so a dialog can be listed only if its class converts to Form. The
    // rows stand in alphabetical order of their names.
    std::vector<Dialog> All() {
        return {
            {"about", [](QWidget* o) { return std::make_unique<TAboutBox>(o); }, false},
            {"account screen",
             [this](QWidget* o) {
                 // The account data is a default-constructed temporary, made anew at each call, so
                 // this row takes nothing from the members.
                 return std::make_unique<TAccountScreenForm>(
                     o, session_, AccountDisplayData(), TAccountScreenForm::Mode::CreateNewMasterAccount);
             },
             false},
            {"bold date input",
             [](QWidget* o) { return std::make_unique<TBoldDateInputForm>(o, "Date", "Title"); }, false},
            {"check list",
             [this](QWidget* o) {
                 // The box to be chosen at the start, "A", comes from chosen and is one of the two
                 // in choices. The row below takes the same choices without chosen.
                 return std::make_unique<TCheckListSingleSelectionForm>(o, false, "Flags", chosen, choices);
             },
             true},
            {"check list of three states",
             [this](QWidget* o) { return std::make_unique<TCheckListTriStateForm>(o, choices, "Flags"); },
             true},
            {"column hiding",
             [this](QWidget* o) { return std::make_unique<TColumnsToHideForm>(o, visibility); }, true},
            {"communication status", [this](QWidget* o) { return std::make_unique<TCommStatusForm>(o, log); },
             true},
            {"confirmation",
             [](QWidget* o) {
                 return std::make_unique<TConfirmationForm>(o, 3, true, "Delete", "Three rows");
             },
             false},
            {"date-time input",
             [this](QWidget* o) {
                 // This row, the enumeration input and the string input all take the one member
                 // text, which starts as "abc".
                 return std::make_unique<TDateTimeInputForm>(o, MDateTimeTimePoint::GetMaximum(), "Date", 3,
                                                             text);
             },
             false},
            {"dynamic filter",
             [this](QWidget* o) {
                 // Takes the titles and the view by address, while the filter row passes the same
                 // two objects directly.
                 return std::make_unique<TDynamicFilterForm>(o, &titles_, &view, "SequenceNumber");
             },
             false},
            {"encryption key",
             [](QWidget* o) { return std::make_unique<TEncryptionKeyForm>(o, "0123456789abcdef"); }, false},
            {"enumeration input",
             [this](QWidget* o) { return std::make_unique<TEnumInputForm>(o, &text, "Value", values); },
             true},
            {"filter",
             [this](QWidget* o) {
                 // The form is kept in a local because it needs a second step before it is handed
                 // out; the return then moves it into the std::unique_ptr<Form>.
                 auto form = std::make_unique<TFilterForm>(o, false, titles_, view);
                 // The one tools form serves each filter dialog made here. It is lent by address
                 // and stays a member of this object.
                 form->SetToolsForm(&tools);
                 return form;
             },
             false},
            {"filtered list", [](QWidget* o) { return std::make_unique<TFilteredListForm>(o); }, false},
            {"generic business object",
             [](QWidget* o) { return std::make_unique<TGenericBOForm>(o, false, "A\nB"); }, false},
            {"grid options",
             [this](QWidget* o) {
                 return std::make_unique<TBaseGridOptionForm>(o, "Accounts", settings, options);
             },
             false},
            {"historical query",
             [this](QWidget* o) { return std::make_unique<THistoricalQueryForm>(o, &session_); }, false},
            {"login", [this](QWidget* o) { return std::make_unique<TLoginForm>(o, 8, password, userName); },
             false},
            {"modify password",
             [this](QWidget* o) {
                 return std::make_unique<TModifyPasswordForm>(o, 8, password, proof, "", "part");
             },
             false},
            {"pending operations",
             [this](QWidget* o) { return std::make_unique<TWaitProgressForm>(o, &session_); }, false},
            {"position screen",
             [this](QWidget* o) { return std::make_unique<TPositionScreenForm>(o, &session_); }, false},
            {"reporting flag",
             [](QWidget* o) { return std::make_unique<TMonitorAccountForm>(o, true, false); }, false},
            {"schedule",
             [this](QWidget* o) { return std::make_unique<TScheduleCSVExportForm>(o, "Accounts", schedule); },
             false},
            {"server connection",
             [](QWidget* o) { return std::make_unique<TServerConnectionForm>(o, ServerAddressList()); },
             false},
            {"sort",
             [this](QWidget* o) { return std::make_unique<TSortSelectionForm>(o, criteria, sortTitles); },
             false},
            {"string input",
             [this](QWidget* o) { return std::make_unique<TStringInputForm>(o, "Value", &text); }, true},
            {"titles", [this](QWidget* o) { return std::make_unique<TTitleManagerForm>(o, titles_); }, false},
        };
    }

    // What the dialogs edit.
    std::string text = "abc", password, proof, userName;
    // The lists fit together and should be changed together: chosen names an entry of choices, and
    // values holds the "abc" that text starts with.
    std::vector<std::string> chosen{"A"}, choices{"A", "B"}, values{"abc"}, sortTitles{"Sequence"};
    // One entry is true and one false, so the column hiding dialog meets both states.
    std::map<std::string, bool> visibility{{"Sequence", true}, {"Status", false}};
    GUIErrorDetailsVector log;
    BaseIniFile settings{""};
    BaseGridOption options;
    std::set<std::string> schedule;
    std::vector<SortSelectionData> criteria;
    TInterfaceView<CommandHistory> view;
    // Declared last of the members that hold data, so it is destroyed first, while the view and
    // the other members still exist.
    TFilterToolsForm tools{nullptr, 0};

private:
    KVNEventManager& session_;
    TitleManager& titles_;
};
