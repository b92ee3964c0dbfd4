/*
 * Drives the account screen the way a user does and checks what it shows, what it refuses and the
 * exact messages it sends. The base fixture sets the user's type, the participants and the stored
 * accounts directly on the session, and boxes are scripted before the click that raises them,
 * since the click returns only after the box is answered. Tests without a login take the "not
 * sent" box as the sign that the field checks passed. The last fixture works through a test server
 * instead, and waits for the message to arrive there and for the changed record to come back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QToolTip>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../session/SessionFixture.h"
#include "ClientTestSupport.h"
#include "brae/Brae_AL_BulkLinkAccount.h"
#include "client/AccountScreenPlan.h"
#include "client/TAccountScreenForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/OffscreenScreens.h"
#include "guisupport/TabOrder.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace {

using Mode = EnumBraeKTSAccountEntryAction;

// The loops over modes run through this list, so a mode left out of it is not tested by them. The
// order carries no meaning.
const Mode kModes[] = {Mode::CreateNewAccount,        Mode::UpdateExistingAccount,
                       Mode::CreateNewMasterAccount,  Mode::UpdateExistingMasterAccount,
                       Mode::NewNonReportableAccount, Mode::UpdateNonReportableAccount};

// The 21 bound controls, in the order of the state strings below.
const char* const kControls[] = {"mpMasterAccountIdEdit",
                                 "mpAccountIdEdit",
                                 "mParticipantIdComboBox",
                                 "mpNameEdit",
                                 "mNonReportableParticipantIdComboBox",
                                 "mpAffiliatedCieEdit",
                                 "ReportableCheckBox",
                                 "MonitoringCheckBox",
                                 "mpNumberEdit",
                                 "mpAccountOwnerIDEdit",
                                 "mpOwnerTypeComboBox",
                                 "mpRiskComboBox",
                                 "mpTypeComboBox",
                                 "mpAddressEdit",
                                 "mpCityEdit",
                                 "mpProvinceEdit",
                                 "mpCountryComboBox",
                                 "mpPostalCodeEdit",
                                 "mpPhoneEdit",
                                 "mpFaxEdit",
                                 "mpEmailEdit"};
// The required marks, in the order of the mark strings below.
const char* const kMarks[] = {"mpRequiredNumberLabel",
                              "mpRequiredOwnerIDLabel",
                              "mpRequiredOwnerTypeLabel",
                              "mpRequiredRiskLabel",
                              "mpRequiredAccountTypeLabel",
                              "mpRequiredNameLabel",
                              "mpRequiredAddressLabel",
                              "mpRequiredCityLabel",
                              "mpRequiredProvinceLabel",
                              "mpRequiredCountryLabel",
                              "mpRequiredPostalCodeLabel",
                              "mpRequiredParticipantIdLabel",
                              "mpNonReportableRequiredParticipantIdLabel"};

// Lays the definition out as fixed-width bytes and copies them over the structure: name 25, id 4,
// then 8, 1 and 8 more, 46 in total. The copy takes as many bytes as the structure has, so the
// structure must not be larger than that. resize cuts as well as pads, so a longer name or id
// loses its end.
BraeParticipantDefinition Participant(const std::string& name, const std::string& id, char type) {
    std::string bytes = name;
    bytes.resize(25, ' ');
    bytes += id;
    bytes.resize(29, ' ');
    bytes += std::string("FUM00001") + type + "FIRMNAME";
    BraeParticipantDefinition participant;
    std::memcpy(static_cast<void*>(&participant), bytes.data(), sizeof participant);
    return participant;
}

// The default owner differs from the "OWNER-1" that Account() carries, so an account stored with
// it does not clash on its owner; a test that wants such a clash passes the owner itself.
KR_Account StoredAccount(const std::string& number, const std::string& id, const std::string& participant,
                         EnumBraeKTSInternalAccountType kind, const std::string& ownerId = "OWNER") {
    KR_Account account;
    account.AccountNumber.SetString(number);
    account.AccountId.SetString(id);
    account.ApprovedParticipantId.SetString(participant);
    account.InternalAccountType.Set(kind);
    account.OwnerId.SetString(ownerId);
    return account;
}

// A missing control is reported by name but the null pointer is still returned, because a fatal
// gtest assertion cannot be used in a function that returns a value. A caller that dereferences
// the result therefore crashes right after the report.
template <class T>
T* Find(TAccountScreenForm& form, const char* name) {
    T* control = form.Control<T>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

std::vector<std::string> Items(ComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->Count(); ++i) items.push_back(box->Item(i));
    return items;
}

// The three update modes. They get the "change the record" question instead of the "create" one,
// and on a logged-in session their account has to be in the store when OK is pressed.
bool IsModify(Mode mode) {
    return mode == Mode::UpdateExistingAccount || mode == Mode::UpdateExistingMasterAccount ||
           mode == Mode::UpdateNonReportableAccount;
}

// The session starts without a login here. A test that wants a message to go out calls LogInNow
// first and then sets the user type and participants again, replacing what the login left.
class AccountScreenFormTest : public SessionFixture {
protected:
    // Sets all four flags each time, so that one user type replaces the former and a loop over the
    // letters leaves no earlier flag behind.
    void SetUserType(char type) {
        session->UserTypeP = type == 'P';
        session->UserTypeA = type == 'A';
        session->UserTypeM = type == 'M';
        session->UserTypeS = type == 'S';
    }
    // The participants of the demo firms and the user, without a login.
    void SetParticipants() {
        // The participant lists leave out the entry whose name is the user's, so this name must
        // match neither firm, or one of them would vanish from both combo boxes.
        session->UserName = "jek";
        session->Participants = {Participant("Northwind Trading", "NWT1", 'P'),
                                 Participant("Harbour Securities", "HBS1", 'P')};
    }
    // A filled client account for the screen.
    static AccountDisplayData Account() {
        // The account id and the master account id stay blank. A test of a modification sets the
        // id and stores the account, and a test that needs the Unlink button sets the master id.
        // AccountFields below spells out these same values as message text, so a change here needs
        // the same change there.
        AccountDisplayData account;
        account.AccountNumber.SetString("NEW-1");
        account.AccountType.Set(EnumBraeKTSAccountType::Firm);
        account.AccountOwnerType.Set(EnumBraeKTSAccountOwnerType::HedgeFunds);
        account.OwnerId.SetString("OWNER-1");
        account.HedgeSpec.Set(EnumBraeHedgeSpec::Hedger);
        account.Name.SetString("New Client");
        account.Address.SetString("2 Harbour Road");
        account.City.SetString("Halifax");
        account.State.SetString("NS");
        account.ZipPostalCode.SetString("B3H 1A1");
        account.CountryCode.SetText("CA");
        account.ApprovedParticipantId.SetString("NWT1");
        account.AffiliatedCie.SetString("Affiliate");
        account.Phone.SetString("555-0100");
        account.Email.SetString("new@example.com");
        return account;
    }

    // Shows the form modally; drive runs while it is up and must leave it closed or open (then
    // it is cancelled). The modal result.
    int Run(TAccountScreenForm& form, const std::function<void(TAccountScreenForm&)>& drive) {
        // The script is handed over before ShowModal is called, because ShowModal does not return
        // until the form has closed; drive then runs from inside that call.
        ui.ExpectModal<TAccountScreenForm>([&drive](TAccountScreenForm& f) {
            drive(f);
            // Without this cancel a form that drive left open would keep ShowModal from returning.
            // It also covers a fatal assertion inside drive, which leaves only the lambda and not
            // the test.
            if (f.isVisible()) f.Control<QPushButton>("mpCancelButton")->click();
        });
        return form.ShowModal();
    }
    static void Ok(TAccountScreenForm& form) { form.Control<QPushButton>("mpOkButton")->click(); }
    static std::string ErrorLabel(TAccountScreenForm& form) {
        return form.Control<QLabel>("mErrorMessageLabel")->text().toStdString();
    }
    // The caption is the form's own window title, and answer is the button the script presses.
    // Call this before Ok, since the question comes up during the click.
    void ExpectConfirmation(const std::string& caption, bool modify, int answer) {
        ui.ExpectBox(
            caption,
            modify ? "You are about to change the record\n\nPress OK button to proceed with the modification."
                   : "You are about to create a new record\n\nPress OK button to proceed with the creation.",
            BoxIcon::Information, BoxButtons::OkCancel, answer);
    }
    // The refusal of an OK while no session is logged in, before the question.
    void ExpectNotSent(const std::string& what) {
        // The text names the mode and then the account: its number, as in "CreateNewAccount -
        // NEW-1", or the owner id for a master account, which has no number.
        ui.ExpectBox("Server Connection", "Not sent: " + what + "\n\n" + KVNEventManager::kNotLoggedIn,
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
    }
    // The account as the store holds it, so that the screen finds the account it modifies.
    void Store(const AccountDisplayData& account) {
        KR_Account stored;
        // The cast assigns only the part that the store's record shares with the screen; the other
        // members of the record keep their defaults.
        static_cast<AccountDisplayData&>(stored) = account;
        session->Accounts.Store(stored, false);
    }
    // The last command of the history.
    const CommandHistory& LastCommand() const { return session->CommandHistories.Records.rbegin()->second; }
};

}  // namespace

// What each mode shows to each user type. Per control: 'e' visible and enabled, 'd' visible and
// disabled, 'h' not visible; per mark: '1' visible.
TEST_F(AccountScreenFormTest, EachModeShowsEachUserTypeItsControlsListsAndMarks) {
    // Runs 24 screens, six modes for four user types, and compares each with one table entry.
    SetParticipants();
    // Character i of a control string belongs to kControls[i] and character i of a mark string to
    // kMarks[i], so each control string has 8 + 5 + 8 = 21 characters and each mark string 13. A
    // control added to either list needs a character in the same place of every string. For
    // example the 'd' that starts the second group of a modify mode says that the account number
    // cannot be edited there.
    struct Expected {
        const char* caption;
        const char* clientUser;  // controls for 'P' and 'A'
        const char* jekUser;     // controls for 'M' and 'S'
        const char* clientMarks;
        const char* jekMarks;
        std::vector<std::string> types;
        const char* type;
        bool clientUnlink;
        bool jekUnlink;
    };
    const std::vector<std::string> clientTypes = {"Client", "Firm", "MarketMaker", "Omnibus", "Professional"};
    // The client and Jek columns differ only in the two ordinary account modes; master and
    // non-reportable screens look the same to all four users. A mode without an entry makes the
    // at() below throw.
    const std::map<Mode, Expected> expected = {
        {Mode::CreateNewAccount,
         {"Create Account Profile",
          "hhhehehh"
          "eeeee"
          "eeeeeeee",
          "ddeeeede"
          "eeeee"
          "eeeeeeee",
          "1111111111100", "1111111111111", clientTypes, "Firm", false, true}},
        {Mode::UpdateExistingAccount,
         {"Modify Account Profile",
          "hhhehehh"
          "deeee"
          "eeeeeeee",
          "dddeeede"
          "deeee"
          "eeeeeeee",
          "1111111111100", "1111111111111", clientTypes, "Firm", false, true}},
        {Mode::CreateNewMasterAccount,
         {"Create Master Account Profile",
          "dddehehh"
          "deeed"
          "eeeeeeee",
          "dddehehh"
          "deeed"
          "eeeeeeee",
          "0100000000000",
          "0100000000000",
          {"InternalMaster"},
          "InternalMaster",
          true,
          true}},
        {Mode::UpdateExistingMasterAccount,
         {"Modify Master Account Profile",
          "dddehehh"
          "ddeed"
          "eeeeeeee",
          "dddehehh"
          "ddeed"
          "eeeeeeee",
          "0100000000000",
          "0100000000000",
          {"InternalMaster"},
          "InternalMaster",
          true,
          true}},
        {Mode::NewNonReportableAccount,
         {"Create Non-Reportable Account Profile",
          "hhheeede"
          "eeeed"
          "eeeeeeee",
          "hhheeede"
          "eeeed"
          "eeeeeeee",
          "1111111111101",
          "1111111111101",
          {"NonReportable"},
          "NonReportable",
          false,
          false}},
        {Mode::UpdateNonReportableAccount,
         {"Modify Non-Reportable Account Profile",
          "hhhedede"
          "deeed"
          "eeeeeeee",
          "hhhedede"
          "deeed"
          "eeeeeeee",
          "1111111111101",
          "1111111111101",
          {"NonReportable"},
          "NonReportable",
          false,
          false}},
    };
    for (Mode mode : kModes) {
        for (char user : {'P', 'A', 'M', 'S'}) {
            SCOPED_TRACE(std::string(1, char(mode)) + " for user " + user);
            SetUserType(user);
            const bool jek = user == 'M' || user == 'S';
            const Expected& e = expected.at(mode);
            AccountDisplayData account = Account();
            // The master id is filled in so that the Unlink button depends on the mode and the
            // user alone; with a blank one it is hidden for another reason, which the next test
            // covers.
            account.MasterAccountId.SetString("MASTER-7");
            account.AccountId.SetString("7001");
            TAccountScreenForm form(nullptr, *session, account, mode);
            form.show();
            // Lets the pending layout work run, as the overlap check further down compares real
            // positions and sizes.
            QApplication::processEvents();
            EXPECT_EQ(form.windowTitle().toStdString(), e.caption);
            const std::string controls = jek ? e.jekUser : e.clientUser;
            for (std::size_t i = 0; i < std::size(kControls); ++i) {
                auto* control = Find<QWidget>(form, kControls[i]);
                // Visibility is asked first because a hidden control may be disabled too, and 'h'
                // stands for both. Qt calls a widget visible only when its parents are shown as
                // well, so a hidden panel counts for the controls inside it.
                const char state = !control->isVisible() ? 'h' : control->isEnabled() ? 'e' : 'd';
                EXPECT_EQ(state, controls[i]) << kControls[i];
                // A label goes with its control.
                if (auto* label = form.findChild<QLabel*>(QString::fromLatin1(kControls[i]) + "Label")) {
                    EXPECT_EQ(label->isVisible(), control->isVisible()) << kControls[i];
                    EXPECT_EQ(label->isEnabled(), control->isEnabled()) << kControls[i];
                }
            }
            const std::string marks = jek ? e.jekMarks : e.clientMarks;
            for (std::size_t i = 0; i < std::size(kMarks); ++i)
                EXPECT_EQ(Find<QLabel>(form, kMarks[i])->isVisible(), marks[i] == '1') << kMarks[i];
            auto* type = Find<ComboBox>(form, "mpTypeComboBox");
            EXPECT_EQ(Items(type), e.types);
            EXPECT_EQ(type->Text(), e.type);
            const bool master =
                mode == Mode::CreateNewMasterAccount || mode == Mode::UpdateExistingMasterAccount;
            // The account carries "NEW-1" in every mode, but a master screen must open with the
            // number empty.
            EXPECT_EQ(Find<Edit>(form, "mpNumberEdit")->Text(), master ? "" : "NEW-1");
            // The account has no flags set, so a checked box can only come from the mode: a new
            // non-reportable account starts with it checked, the update of one does not.
            EXPECT_EQ(Find<CheckBox>(form, "MonitoringCheckBox")->Checked(),
                      mode == Mode::NewNonReportableAccount);
            EXPECT_EQ(Find<QPushButton>(form, "mpUnlinkButton")->isVisible(),
                      jek ? e.jekUnlink : e.clientUnlink);
            // No control overlaps another.
            std::vector<QRect> shown;
            for (QWidget* w : form.findChildren<QWidget*>()) {
                // Only labels, edits, combo boxes and buttons are compared. Panels and other
                // containers lie around their children and would be reported as overlapping them.
                if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
                                         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)))
                    continue;
                // The controls sit in different parents, so their positions are brought into the
                // form's coordinates before they are compared. Each new rectangle is tested
                // against those before it, which covers each pair once.
                const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
                for (const QRect& other : shown)
                    EXPECT_FALSE(r.intersects(other)) << w->objectName().toStdString();
                shown.push_back(r);
            }
        }
    }
}

TEST_F(AccountScreenFormTest, HidingTheManagementPanelShortensTheDialogAndABlankMasterIdHidesUnlink) {
    SetParticipants();
    // Index 0 holds the height for 'M' and index 1 that for 'P', through the comparison used as an
    // index below. The account has no master id, so Unlink stays hidden even for 'M', who sees the
    // button in this mode when an id is there.
    int heights[2] = {};
    for (char user : {'M', 'P'}) {
        SetUserType(user);
        TAccountScreenForm form(nullptr, *session, Account(), Mode::CreateNewAccount);
        form.show();
        QApplication::processEvents();
        heights[user == 'P'] = form.height();
        EXPECT_FALSE(Find<QPushButton>(form, "mpUnlinkButton")->isVisible());
    }
    EXPECT_LT(heights[1], heights[0]);
}

// The screen opens with the focus in its first field, as the user reads it, in each mode for each
// user type, a linked account's (its Unlink shown) too: what is typed goes there, not to a button.
TEST_F(AccountScreenFormTest, EachModeOpensWithTheFocusInItsFirstField) {
    SetParticipants();
    // A linked account shows one more button, Unlink, to some users and modes, and that button
    // must not take the first focus from the fields.
    AccountDisplayData linked = Account();
    linked.MasterAccountId.SetString("MASTER-1");
    for (char user : {'M', 'P'}) {
        SetUserType(user);
        for (const AccountDisplayData& account : {Account(), linked}) {
            for (Mode mode : kModes) {
                SCOPED_TRACE(std::string(1, user) + " mode " + std::to_string(int(mode)) +
                             (account.MasterAccountId.IsBlank() ? "" : ", linked"));
                TAccountScreenForm form(nullptr, *session, account, mode);
                Run(form, [&](TAccountScreenForm& f) {
                    // QApplication has a focus widget only while one of its windows is active, so
                    // the form has to be active before the focus is read.
                    ASSERT_TRUE(WaitActive(&f));
                    const std::vector<std::string> read = tab_order::ReadingOrder(&f);
                    ASSERT_FALSE(read.empty());
                    const QWidget* focused = QApplication::focusWidget();
                    ASSERT_NE(focused, nullptr);
                    EXPECT_EQ(tab_order::StopName(focused), read.front());
                });
            }
        }
    }
}

// On a laptop's 1366x768 screen at 150% (911x512 of the pixels the windows are measured in) the
// screen is taller than the room: it shows within the screen, OK and Cancel on it, its fields
// scrolled. The last field, reached by its letter (Alt+E), scrolls into view and takes what is
// typed; the first, reached back by Alt+U, scrolls back.
TEST_F(AccountScreenFormTest, OnALowScaledScreenTheFieldsScrollAndOkAndCancelStayInReach) {
    // 144 dots per inch against the usual 96 is the scale of 1.5, and 768 / 1.5 = 512 is the
    // height left for windows. The screen is set before the form is created, so that the form is
    // sized for it.
    const OffscreenScreens screens({QRect(0, 0, 1366, 768)}, 144);
    ASSERT_TRUE(screens.Set());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    SetParticipants();
    SetUserType('M');
    TAccountScreenForm form(nullptr, *session, Account(), Mode::CreateNewAccount);
    Run(form, [&](TAccountScreenForm& f) {
        ASSERT_TRUE(WaitActive(&f));
        // frameGeometry includes the title bar and borders, so the whole window has to fit and not
        // just its contents.
        EXPECT_TRUE(available.contains(f.frameGeometry())) << f.frameGeometry().height();
        for (const char* name : {"mpOkButton", "mpCancelButton"}) {
            const auto* button = Find<QPushButton>(f, name);
            EXPECT_TRUE(f.rect().contains(QRect(button->mapTo(&f, QPoint()), button->size()))) << name;
        }
        const auto* fields = f.findChild<QScrollArea*>();
        ASSERT_NE(fields, nullptr);
        // Whether the field shows whole in the part of the fields that is scrolled into view.
        const auto inView = [fields](const QWidget* field) {
            // mapTo needs an ancestor of the field, which the viewport is. Its rectangle is the
            // visible part, so a field that is cut at an edge counts as out of view.
            const QWidget* view = fields->viewport();
            return view->rect().contains(QRect(field->mapTo(view, QPoint()), field->size()));
        };
        auto* email = Find<Edit>(f, "mpEmailEdit");
        auto* number = Find<Edit>(f, "mpNumberEdit");
        EXPECT_FALSE(inView(email));
        PlatformKey(f.windowHandle(), Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), email);
        EXPECT_TRUE(inView(email));
        // End puts the cursor behind the address first, so that the typed text is appended and
        // neither replaces a selection nor lands in the middle.
        PlatformKey(f.windowHandle(), Qt::Key_End);
        PlatformType(f.windowHandle(), ".ca");
        EXPECT_EQ(email->Text(), "new@example.com.ca");
        PlatformKey(f.windowHandle(), Qt::Key_U, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), number);
        EXPECT_TRUE(inView(number));
    });
}

TEST_F(AccountScreenFormTest, ABlankRecordOpensWithItsDefaultsAndTheListsLeaveOutTheirExclusions) {
    SetParticipants();
    SetUserType('P');
    // An empty record leaves each choice to the screen: Client, CanadianBank, Speculator and
    // Canada are the defaults it must select by itself.
    TAccountScreenForm form(nullptr, *session, AccountDisplayData(), Mode::CreateNewAccount);
    form.show();
    EXPECT_EQ(Find<ComboBox>(form, "mpTypeComboBox")->Text(), "Client");
    EXPECT_EQ(Find<ComboBox>(form, "mpOwnerTypeComboBox")->Text(), "CanadianBank");
    EXPECT_EQ(Find<ComboBox>(form, "mpOwnerTypeComboBox")->Count(), 16);
    EXPECT_EQ(Items(Find<ComboBox>(form, "mpRiskComboBox")),
              (std::vector<std::string>{"Hedger", "Speculator"}));
    EXPECT_EQ(Find<ComboBox>(form, "mpRiskComboBox")->Text(), "Speculator");
    auto* country = Find<ComboBox>(form, "mpCountryComboBox");
    EXPECT_EQ(country->Text(), "Canada");
    // The list is one short of the known country codes because NotSpecified is not offered, which
    // the next check confirms by its text.
    EXPECT_EQ(country->Count(), BraeCountryCode::GetCount() - 1);
    EXPECT_EQ(country->findText("NotSpecified"), -1);
}

TEST_F(AccountScreenFormTest, ACopiedNonReportableAccountReadsAsAClientAccountInModeN) {
    SetParticipants();
    SetUserType('P');
    AccountDisplayData account = Account();
    // The list of this mode has no NonReportable entry, so the combo box opens with nothing
    // selected. OK must not stop there: the missing choice is read as Client, as the check after
    // the run shows, and the entry then gets as far as the session's refusal.
    account.AccountType.Set(EnumBraeKTSAccountType::NonReportable);
    TAccountScreenForm form(nullptr, *session, account, Mode::CreateNewAccount);
    Run(form, [&](TAccountScreenForm& f) {
        auto* type = Find<ComboBox>(f, "mpTypeComboBox");
        EXPECT_EQ(type->findText("NonReportable"), -1);
        EXPECT_EQ(type->ItemIndex(), -1);
        ExpectNotSent("CreateNewAccount - NEW-1");
        Ok(f);
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_TRUE(form.GetEntry().AccountType.Is(EnumBraeKTSAccountType::Client));
    EXPECT_EQ(Queued().size(), 0u);  // refused: nothing is sent
}

TEST_F(AccountScreenFormTest, ParticipantsOfTypePOtherThanTheUserAreListedAndTheLastIdMatchIsSelected) {
    SetUserType('M');
    session->UserName = "Self";
    // Two entries pass the filter. "Self" is the user, and "Broker Only" and "Zulu Again" are not
    // of type 'P'. The expected order, alpha before Zulu, shows that sorting ignores case, since a
    // plain byte comparison puts capitals first.
    session->Participants = {Participant("Zulu Markets", "ZUL1", 'P'), Participant("Self", "SLF1", 'P'),
                             Participant("Broker Only", "BRK1", 'B'),
                             Participant("alpha Trading", "ALP1", 'P'),
                             Participant("Zulu Again", "ZUL1", 'X')};
    // The id is looked up among all participants, listed or not, and the name found is then
    // selected in the lists. ALP1 finds a listed name; the other three end with no selection, each
    // for its own reason: a later match that is not listed, the user's own id, and an unknown id.
    const struct {
        const char* participantId;
        const char* selected;
    } cases[] = {{"ALP1", "alpha Trading"}, {"ZUL1", ""}, {"SLF1", ""}, {"NONE", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.participantId);
        AccountDisplayData account = Account();
        account.ApprovedParticipantId.SetString(c.participantId);
        TAccountScreenForm form(nullptr, *session, account, Mode::CreateNewAccount);
        form.show();
        for (const char* name : {"mParticipantIdComboBox", "mNonReportableParticipantIdComboBox"}) {
            auto* box = Find<ComboBox>(form, name);
            EXPECT_EQ(Items(box), (std::vector<std::string>{"alpha Trading", "Zulu Markets"})) << name;
            // "Zulu Again" matches last but is not listed; "Self" is the user.
            EXPECT_EQ(box->Text(), c.selected) << name;
        }
    }
}

TEST_F(AccountScreenFormTest, AJekUsersParticipantIsReadFromTheNonReportableList) {
    SetParticipants();
    SetUserType('M');
    TAccountScreenForm form(nullptr, *session, Account(), Mode::CreateNewAccount);
    Run(form, [&](TAccountScreenForm& f) {
        // The first list gets a valid firm on purpose. The error that follows proves that it is
        // not consulted for this user, and the accepted entry must hold the id of the firm chosen
        // in the second list.
        Find<ComboBox>(f, "mParticipantIdComboBox")->SetText("Northwind Trading");
        Find<ComboBox>(f, "mNonReportableParticipantIdComboBox")->SetItemIndex(-1);
        Ok(f);
        EXPECT_EQ(ErrorLabel(f), "Please define an approved participant");
        EXPECT_EQ(f.focusWidget(), Find<QWidget>(f, "mNonReportableParticipantIdComboBox"));
        Find<ComboBox>(f, "mNonReportableParticipantIdComboBox")->SetText("Harbour Securities");
        ExpectNotSent("CreateNewAccount - NEW-1");
        Ok(f);
        // An OK that passes the checks also has to clear the message of the failed one before it.
        EXPECT_EQ(ErrorLabel(f), "");
    });
    EXPECT_EQ(form.GetEntry().ApprovedParticipantId.ToString(), "HBS1");
}

TEST_F(AccountScreenFormTest, ReadFieldsStopsAtTheFirstFailureInOrderAndFocusesIt) {
    SetParticipants();
    // Each step presses OK, expects the message and the focus for the first field still empty,
    // then fills that field, so the next OK has to stop at the next one. A master account needs
    // only its owner id among the text fields.
    const struct {
        Mode mode;
        std::vector<std::pair<const char*, const char*>> steps;  // control to fill next, message before
    } cases[] = {
        {Mode::CreateNewAccount,
         {{"mpNumberEdit", "No value specified for field Number"},
          {"mpAccountOwnerIDEdit", "No value specified for field Owner ID"},
          {"mpNameEdit", "No value specified for field Name"},
          {"mpAddressEdit", "No value specified for field Address"},
          {"mpCityEdit", "No value specified for field City"},
          {"mpProvinceEdit", "No value specified for field Province/State"},
          {"mpPostalCodeEdit", "No value specified for field Postal Code"}}},
        {Mode::CreateNewMasterAccount, {{"mpAccountOwnerIDEdit", "No value specified for field Owner ID"}}},
    };
    SetUserType('P');
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.mode));
        TAccountScreenForm form(nullptr, *session, AccountDisplayData(), c.mode);
        Run(form, [&](TAccountScreenForm& f) {
            for (const auto& [control, message] : c.steps) {
                Ok(f);
                EXPECT_EQ(ErrorLabel(f), message);
                // This asks the form for its own focus child, which works without the window being
                // active.
                EXPECT_EQ(f.focusWidget(), Find<QWidget>(f, control));
                // The number edit alone takes ';'.
                Find<Edit>(f, control)->SetText(std::string(control) == "mpNumberEdit" ? "X;1" : "X");
            }
            // The optional fields keep the forbidden-character test; its message keeps the focus.
            Find<Edit>(f, "mpEmailEdit")->SetText("a=b");
            // The focus is still where the last empty field left it. A forbidden character in an
            // optional field gives a message but must not move the focus, so the same widget is
            // expected after OK.
            QWidget* focused = f.focusWidget();
            Ok(f);
            EXPECT_EQ(ErrorLabel(f),
                      "Email - a=b Contains a special character that can't be processed: \"=\"");
            EXPECT_EQ(f.focusWidget(), focused);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(Find<Edit>(f, "mpEmailEdit")->Text(), "a=b");  // nothing typed is lost
        });
    }
    EXPECT_EQ(Queued().size(), 0u);
}

TEST_F(AccountScreenFormTest, DuplicateChecksLookAtTheStoredAccountsAsTheModeAndUserSay) {
    SetParticipants();
    // The client account holds the number "NEW-1" for HBS1 and the master account holds "OWNER-1"
    // for NWT1. The screen's account has both that number and that owner and belongs to NWT1, so
    // which of the two is a duplicate depends on the mode and the user.
    session->Accounts.Store(
        StoredAccount("NEW-1", "11", "HBS1", EnumBraeKTSInternalAccountType::ClientAccount), false);
    session->Accounts.Store(
        StoredAccount("", "12", "NWT1", EnumBraeKTSInternalAccountType::MasterAccount, "OWNER-1"), false);
    // For participants and their supervisors the number alone decides. For Jek users the chosen
    // participant counts too: "NEW-1" is refused for Harbour Securities, whose HBS1 already has
    // it, and accepted for Northwind Trading, although a master account has the same owner id. The
    // update modes skip the duplicate check, and a new master is compared by its owner id.
    const struct {
        Mode mode;
        char user;
        const char* participant;  // chosen by a Jek user
        const char* message;      // empty: passes its checks, to be refused by the session
    } cases[] = {
        {Mode::CreateNewAccount, 'P', "", "The account number already exists"},
        {Mode::NewNonReportableAccount, 'A', "", "The account number already exists"},
        {Mode::CreateNewAccount, 'M', "Harbour Securities", "The account number already exists"},
        {Mode::CreateNewAccount, 'S', "Northwind Trading", ""},
        {Mode::UpdateExistingAccount, 'P', "", ""},
        {Mode::UpdateNonReportableAccount, 'P', "", ""},
        {Mode::CreateNewMasterAccount, 'M', "", "The master account OwnerId already exists"},
        {Mode::UpdateExistingMasterAccount, 'M', "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.mode)) + c.user);
        SetUserType(c.user);
        TAccountScreenForm form(nullptr, *session, Account(), c.mode);
        Run(form, [&](TAccountScreenForm& f) {
            if (*c.participant)
                Find<ComboBox>(f, "mNonReportableParticipantIdComboBox")->SetText(c.participant);
            const bool master =
                c.mode == Mode::CreateNewMasterAccount || c.mode == Mode::UpdateExistingMasterAccount;
            // An empty message means that the checks pass, so the next thing to come up is the
            // session's refusal, and it has to be scripted before OK. A master account is named
            // there by its owner id.
            if (!*c.message)
                ExpectNotSent(AccountScreenPlan::ModeName(c.mode) + (master ? " - OWNER-1" : " - NEW-1"));
            Ok(f);
            EXPECT_EQ(ErrorLabel(f), c.message);
            if (*c.message) {
                // The focus goes to the field that caused the refusal, which is the owner id for a
                // master, as its number cannot be edited.
                const char* failed =
                    c.mode == Mode::CreateNewMasterAccount ? "mpAccountOwnerIDEdit" : "mpNumberEdit";
                EXPECT_EQ(f.focusWidget(), Find<QWidget>(f, failed));
            }
        });
    }
}

TEST_F(AccountScreenFormTest, TheNumberEditRefusesCharactersOutsideTheCodePage) {
    SetParticipants();
    SetUserType('P');
    TAccountScreenForm form(nullptr, *session, AccountDisplayData(), Mode::CreateNewAccount);
    form.show();
    auto* number = Find<Edit>(form, "mpNumberEdit");
    number->setFocus();
    // Of these six characters only the Chinese one has no place in the Windows code page. The
    // accented letter and the euro sign are kept and read back as the single bytes E9 and 80,
    // since Text() gives code page bytes and not UTF-8.
    TypeText(number, QString::fromUtf8("A\u4E2D;\u00E9\u20AC1"));
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the final 1 would become part of the escape.
    EXPECT_EQ(number->Text(),
              "A;\xE9\x80"
              "1");
}

// The texts that OK checks take what a record holds: a character out of ASCII, '=' or ';' typed
// into one is refused at once, with the beep and a tip that names it and says what the field takes
// (a client account's number takes the code page, above). A text the program put there (an account
// stored with an accent) is refused at OK, the message naming the field and the character.
TEST_F(AccountScreenFormTest, TheCheckedTextsRefuseForbiddenCharactersAsTheyAreTyped) {
    SetParticipants();
    SetUserType('P');
    // Sends each character as a key press of its own through the platform window, so that each is
    // accepted or refused separately. SetText would not do, as it puts a text in without that
    // test.
    const auto type = [](TAccountScreenForm& f, const char* control, const char* utf8) {
        Find<Edit>(f, control)->setFocus();
        for (QChar c : QString::fromUtf8(utf8))
            PlatformKey(f.windowHandle(), Qt::Key_unknown, Qt::NoModifier, QString(c));
    };
    const std::string takes =
        ": this field takes letters A to Z without accents, digits, blanks and any punctuation but the "
        "equals "
        "sign and the semicolon.";
    {
        TAccountScreenForm form(nullptr, *session, AccountDisplayData(), Mode::CreateNewAccount);
        Run(form, [&](TAccountScreenForm& f) {
            type(f, "mpNameEdit", "Łódź Café");
            // Four of the nine characters are refused, the three accented ones and the barred L,
            // so "d Caf" remains and the beep has sounded four times. The tip names the last one
            // refused.
            EXPECT_EQ(Find<Edit>(f, "mpNameEdit")->Text(), "d Caf");
            EXPECT_EQ(ui.beeps, 4);
            EXPECT_EQ(QToolTip::text().toStdString(),
                      "The character \u201C\u00E9\u201D (U+00E9) cannot be used here" + takes);
            type(f, "mpEmailEdit", "a=b;c");
            EXPECT_EQ(Find<Edit>(f, "mpEmailEdit")->Text(), "abc");
            // The count runs on from the four beeps above: the '=' and the ';' add two.
            EXPECT_EQ(ui.beeps, 6);
        });
    }
    AccountDisplayData stored = Account();
    stored.AccountId.SetString("21");
    // Written in the record directly, so the accent never passes the check on typing and has to be
    // caught by OK. No box is scripted, which shows that the text is checked before the session is
    // asked.
    stored.Name.SetText("Caf\xE9");
    Store(stored);
    TAccountScreenForm form(nullptr, *session, stored, Mode::UpdateExistingAccount);
    Run(form, [&](TAccountScreenForm& f) {
        EXPECT_EQ(Find<Edit>(f, "mpNameEdit")->Text(), "Caf\xE9");
        Ok(f);
        // The label is read as UTF-8 while the edit above gives code page bytes, so the same
        // letter appears in two forms in this test.
        EXPECT_EQ(ErrorLabel(f), "Name - Café Contains a special character that can't be processed: \"é\"");
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(Queued().size(), 0u);
    // The tip belongs to the application and not to the form, so it is taken down here to keep a
    // later test from reading it.
    QToolTip::hideText();
}

namespace {

// The account fields of an AN or AM as Account() fills them, from the affiliated company to the
// country code.
std::string AccountFields(const std::string& number, char type, const std::string& owner) {
    // The fields are 24, 16, 1, 1, 24, 24, 1, 25, 48, 24, 24, 12, 24, 24, 48 and 2 characters
    // wide, 322 in all. An AN adds the 24 of the header, one blank and a participant id of 4,
    // which gives 351; an AM adds the header, the id and 32 flags, which gives 382.
    return Field("Affiliate", 24) + Field(number, 16) + type + "K" + Field(owner, 24) + Field("", 24) + "H" +
           Field("New Client", 25) + Field("2 Harbour Road", 48) + Field("Halifax", 24) + Field("NS", 24) +
           Field("B3H 1A1", 12) + Field("555-0100", 24) + Field("", 24) + Field("new@example.com", 48) + "CA";
}

// The header is the two-letter type, 14 blanks and the sequence number in eight digits, 24
// characters in all; number 42 becomes "00000042". The buffer has one more place for the
// terminator, so a number of nine digits would lose its last one.
std::string Header(const char* type, uint32_t sequence) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08u", sequence);
    return type + std::string(14, ' ') + digits;
}

}  // namespace

TEST_F(AccountScreenFormTest, OkSendsTheModesMessageWithItsDescriptionAndCloses) {
    ASSERT_TRUE(LogInNow("jek"));
    // Set after the login, which would otherwise leave its own user name and participants in place
    // of these.
    SetParticipants();
    // Two things vary at the end of the bodies. The participant id goes out as four blanks except
    // for Jek users in non-master modes, where it is "NWT1". In an AM the first flag follows the
    // check box, so clearing it turns "YN" into "NN", and the second follows the account's
    // OnceReportable flag, which gives "NY".
    const struct {
        Mode mode;
        char user;
        bool clearActive;
        const char* type;
        std::string body;  // after the header
        EnumActionType action;
        EnumBusinessItemType item;
        const char* description;
    } cases[] = {
        {Mode::CreateNewAccount, 'P', false, "AN", " " + AccountFields("NEW-1", '2', "OWNER-1") + "    ",
         EnumActionType::Add, EnumBusinessItemType::Account, "CreateNewAccount - NEW-1"},
        {Mode::UpdateExistingAccount, 'M', false, "AN", " " + AccountFields("NEW-1", '2', "OWNER-1") + "NWT1",
         EnumActionType::Update, EnumBusinessItemType::Account, "UpdateExistingAccount - NEW-1"},
        // A master account goes out without its number and with the type's default owner type
        // unless one is chosen.
        {Mode::CreateNewMasterAccount, 'M', false, "AN", " " + AccountFields("", 'I', "OWNER-1") + "    ",
         EnumActionType::Add, EnumBusinessItemType::MasterAccount, "CreateNewMasterAccount - OWNER-1"},
        {Mode::UpdateExistingMasterAccount, 'S', false, "AN",
         " " + AccountFields("", 'I', "OWNER-1") + "    ", EnumActionType::Update,
         EnumBusinessItemType::MasterAccount, "UpdateExistingMasterAccount - OWNER-1"},
        {Mode::NewNonReportableAccount, 'P', false, "AM",
         AccountFields("NEW-1", 'N', "OWNER-1") + "    " + "YN" + std::string(30, 'N'), EnumActionType::Add,
         EnumBusinessItemType::Account, "NewNonReportableAccount - NEW-1"},
        {Mode::NewNonReportableAccount, 'M', true, "AM",
         AccountFields("NEW-1", 'N', "OWNER-1") + "NWT1" + std::string(32, 'N'), EnumActionType::Add,
         EnumBusinessItemType::Account, "NewNonReportableAccount - NEW-1"},
        {Mode::UpdateNonReportableAccount, 'A', false, "AM",
         AccountFields("NEW-1", 'N', "OWNER-1") + "    " + "NY" + std::string(30, 'N'),
         EnumActionType::Update, EnumBusinessItemType::Account, "UpdateNonReportableAccount - NEW-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.mode)) + c.user);
        SetUserType(c.user);
        AccountDisplayData account = Account();
        if (c.mode == Mode::UpdateNonReportableAccount)
            account.Flags.Add(EnumBraeKTSAccountFlags::OnceReportable);
        // A modification is refused unless the store still has the account, so the id and the
        // stored copy are needed before the form opens. A new account needs neither.
        if (IsModify(c.mode)) {
            account.AccountId.SetString("9001");
            Store(account);
        }
        TAccountScreenForm form(nullptr, *session, account, c.mode);
        // The login has already queued messages, so the test counts from here and expects exactly
        // one more.
        const std::size_t queued = Queued().size();
        const int result = Run(form, [&](TAccountScreenForm& f) {
            if (c.clearActive) Find<CheckBox>(f, "MonitoringCheckBox")->SetChecked(false);
            ExpectConfirmation(f.windowTitle().toStdString(), IsModify(c.mode), mrOk);
            Ok(f);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(result, mrOk);
        const std::vector<std::string> messages = Queued();
        ASSERT_EQ(messages.size(), queued + 1);
        // The session's counter holds the number of the message just sent, so the header can be
        // rebuilt from it after the fact.
        EXPECT_EQ(messages.back(), Header(c.type, session->SequenceCounter) + c.body);
        EXPECT_EQ(messages.back().size(), std::string(c.type) == "AN" ? 351u : 382u);
        const CommandHistory& command = LastCommand();
        EXPECT_EQ(command.CommandAction.ToEnum(), c.action);
        EXPECT_EQ(command.BusinessItem.ToEnum(), c.item);
        EXPECT_EQ(command.Description.ToString(), c.description);
        // Takes the stored account out again, so that the next case starts without it and an
        // update case depends on its own Store call. For a create case there is nothing to remove.
        session->Accounts.Remove(BaseKey(1, 9001), false);
    }
}

// A client account's number takes the code page's characters, but no key types a tab: a row of a
// spreadsheet's cells pasted into it is refused whole, with the beep and a tip naming the tab,
// where the cells went out as the number with the tabs between them; the row's first cell, pasted
// with its line end, goes out as the number.
TEST_F(AccountScreenFormTest, ASpreadsheetsRowPastedIntoTheNumberIsRefusedAndItsCellGoesOut) {
    ASSERT_TRUE(LogInNow("jek"));
    SetParticipants();
    SetUserType('P');
    TAccountScreenForm form(nullptr, *session, Account(), Mode::CreateNewAccount);
    const std::size_t queued = Queued().size();
    const int result = Run(form, [&](TAccountScreenForm& f) {
        Activate(&f);
        QWindow* keys = f.windowHandle();
        auto* number = Find<Edit>(f, "mpNumberEdit");
        number->setFocus();
        // The field opens with "NEW-1" and is emptied first, so that what it holds afterwards can
        // only come from the paste.
        PlatformKey(keys, Qt::Key_A, Qt::ControlModifier);
        PlatformKey(keys, Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(QStringLiteral("NW-102\tABC\t7\r\n"));
        PlatformKey(keys, Qt::Key_V, Qt::ControlModifier);
        // Nothing of the row may remain, not even its first cell: a shortened paste would look
        // like a valid number. One beep sounds for the whole paste.
        EXPECT_EQ(number->Text(), "");
        EXPECT_EQ(ui.beeps, 1);
        // Reads the tip only while it is on screen, so a text left from an earlier tip cannot
        // satisfy the check.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(),
                  "The character \u201C\t\u201D (U+0009) cannot be used here.");
        // The line end that a spreadsheet adds behind a single cell is dropped without a refusal,
        // unlike the tab before.
        QGuiApplication::clipboard()->setText(QStringLiteral("NW-102\r\n"));
        PlatformKey(keys, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(number->Text(), "NW-102");
        ExpectConfirmation(f.windowTitle().toStdString(), false, mrOk);
        Ok(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(result, mrOk);
    const std::vector<std::string> messages = Queued();
    ASSERT_EQ(messages.size(), queued + 1);
    EXPECT_EQ(messages.back(), Header("AN", session->SequenceCounter) + " " +
                                   AccountFields("NW-102", '2', "OWNER-1") + "    ");
    QToolTip::hideText();
}

// An account modified on the screen that leaves the store while the screen is up is refused at OK
// by name, as is its unlink; nothing is sent, and the screen stays open.
TEST_F(AccountScreenFormTest, AModifiedAccountThatLeftTheStoreIsRefusedByName) {
    ASSERT_TRUE(LogInNow("jek"));
    SetParticipants();
    SetUserType('M');
    AccountDisplayData account = Account();
    account.AccountId.SetString("9001");
    account.MasterAccountId.SetString("MASTER-7");
    Store(account);
    const std::size_t queued = Queued().size();
    TAccountScreenForm form(nullptr, *session, account, Mode::UpdateExistingAccount);
    Run(form, [&](TAccountScreenForm& f) {
        // Removed while the screen is up, after the form was built from a copy of the account. The
        // screen therefore has to look in the store at the moment of OK and not rely on what it
        // found when it opened.
        session->Accounts.Remove(BaseKey(1, 9001), false);
        // Only the refusal is scripted, without the usual question, so OK has to notice the
        // missing record before it asks. The unlink below works the other way round: it asks first
        // and is refused after the Yes.
        ui.ExpectBox("Modify Account Profile",
                     "Not sent: UpdateExistingAccount - NEW-1\n\nThe record no longer exists.",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        Ok(f);
        EXPECT_TRUE(f.isVisible());
        ui.ExpectBox("Account(s) Unlink",
                     "You are about to unlink the record.\n\nAre you sure you want to continue ?",
                     BoxIcon::Question, BoxButtons::YesNo, mrYes)
            .ExpectBox("Account(s) Unlink", "Not sent: DeleteLink - MASTER-7\n\nThe record no longer exists.",
                       BoxIcon::Error, BoxButtons::Ok, mrOk);
        Find<QPushButton>(f, "mpUnlinkButton")->click();
        // Nothing was unlinked, so the button has to stay; it goes only after an unlink that was
        // sent.
        EXPECT_TRUE(Find<QPushButton>(f, "mpUnlinkButton")->isVisible());
        EXPECT_EQ(ui.Pending(), 0u);
    });
    EXPECT_EQ(Queued().size(), queued);
}

TEST_F(AccountScreenFormTest, UnlinkAsksThenSendsOneDeleteLinkAndStaysOpen) {
    ASSERT_TRUE(LogInNow("jek"));
    SetParticipants();
    SetUserType('M');
    const std::size_t queued = Queued().size();
    AccountDisplayData account = Account();
    account.MasterAccountId.SetString("MASTER-7");
    account.AccountId.SetString("7001");
    Store(account);
    TAccountScreenForm form(nullptr, *session, account, Mode::UpdateExistingAccount);
    Run(form, [&](TAccountScreenForm& f) {
        auto* unlink = Find<QPushButton>(f, "mpUnlinkButton");
        ASSERT_TRUE(unlink->isVisible());
        // The same button is pressed twice, first answered No, which must send nothing, then Yes.
        // The queue therefore grows by one message over both rounds, and the button disappears
        // only at the end.
        for (int answer : {mrNo, mrYes}) {
            ui.ExpectBox("Account(s) Unlink",
                         "You are about to unlink the record.\n\nAre you sure you want to continue ?",
                         BoxIcon::Question, BoxButtons::YesNo, answer);
            unlink->click();
            EXPECT_EQ(Queued().size(), queued + (answer == mrYes ? 1u : 0u));
        }
        EXPECT_FALSE(unlink->isVisible());
        EXPECT_TRUE(f.isVisible());
    });
    ASSERT_EQ(Queued().size(), queued + 1);
    // After the header come the master id in 16 characters, the letter D, the number of accounts
    // in four digits and each account id in 16. For the one account here that makes 24 + 16 + 1 +
    // 4 + 16 = 61 characters.
    EXPECT_EQ(Queued().back(), Header("AL", session->SequenceCounter) + Field("MASTER-7", 16) + "D" + "0001" +
                                   Field("7001", 16));
    EXPECT_EQ(LastCommand().CommandAction.ToEnum(), EnumActionType::Update);
    EXPECT_EQ(LastCommand().BusinessItem.ToEnum(), EnumBusinessItemType::Account);
    EXPECT_EQ(LastCommand().Description.ToString(), "DeleteLink - MASTER-7");
}

namespace {

// Here messages travel to a test server and the records it sends back change the session's
// accounts, so results arrive later and have to be waited for with PumpUntil.
class AccountScreenServerTest : public AccountScreenFormTest {
protected:
    // Goes through the accounts one by one and returns the first match, or null when there is
    // none. The pointer leads into the session's own records, which an incoming message may
    // change, so a test that keeps an account takes a copy.
    const KR_Account* FindAccount(const std::function<bool(const KR_Account&)>& match) const {
        for (const auto& [key, account] : session->Accounts.Records)
            if (match(account)) return &account;
        return nullptr;
    }
    const KR_Account* ByNumber(const std::string& number) const {
        return FindAccount([&](const KR_Account& a) { return a.AccountNumber.ToString() == number; });
    }
    // Shows the screen and confirms OK; the message the server then received.
    std::string Send(const AccountDisplayData& account, Mode mode, const std::string& type,
                     const std::function<void(TAccountScreenForm&)>& edit = {}) {
        // The count is taken before OK because earlier messages of the same type may already be
        // there; waiting for it to grow keeps an old one from being returned as the new.
        const std::size_t before = Received(type).size();
        TAccountScreenForm form(nullptr, *session, account, mode);
        EXPECT_EQ(Run(form,
                      [&](TAccountScreenForm& f) {
                          // The edit is optional: an empty function means that the account is
                          // confirmed just as it was opened. It runs before the question is
                          // scripted, while the fields can still change.
                          if (edit) edit(f);
                          ExpectConfirmation(f.windowTitle().toStdString(), IsModify(mode), mrOk);
                          Ok(f);
                      }),
                  mrOk);
        EXPECT_TRUE(PumpUntil([&] { return Received(type).size() > before; }));
        // After a timeout there may be no message at all, and back() on an empty list is
        // undefined, so an empty string is returned and the caller's comparison fails instead.
        return Received(type).empty() ? std::string() : Received(type).back();
    }
};

}  // namespace

TEST_F(AccountScreenServerTest, AParticipantCreatesAndModifiesAnAccountThroughTheServer) {
    ConnectNow();
    ASSERT_TRUE(LogInNow("part"));
    std::string an = Send(Account(), Mode::CreateNewAccount, "AN");
    EXPECT_EQ(an,
              Header("AN", session->SequenceCounter) + " " + AccountFields("NEW-1", '2', "OWNER-1") + "    ");
    // The account exists in the session only once the server's answer has been read. The wait is
    // fatal on failure because the next line dereferences the result.
    ASSERT_TRUE(PumpUntil([&] { return ByNumber("NEW-1") != nullptr; }));  // the KR
    EXPECT_EQ(ByNumber("NEW-1")->Name.ToString(), "New Client");

    // This copy has the account id that came with the stored record, which the modification needs
    // and the original Account() does not have.
    AccountDisplayData stored = *ByNumber("NEW-1");
    an = Send(stored, Mode::UpdateExistingAccount, "AN",
              [](TAccountScreenForm& f) { f.Control<Edit>("mpNameEdit")->SetText("Renamed Client"); });
    EXPECT_EQ(an.size(), 351u);
    EXPECT_EQ(an.substr(0, 24), Header("AN", session->SequenceCounter));
    // The name starts behind the header 24, the blank 1, the affiliated company 24, the number 16,
    // two single letters, two fields of 24 and one more letter, at offset 116, and is 25
    // characters wide.
    EXPECT_EQ(an.substr(24 + 1 + 24 + 16 + 2 + 48 + 1, 25), Field("Renamed Client", 25));
    ASSERT_TRUE(PumpUntil([&] { return ByNumber("NEW-1")->Name.ToString() == "Renamed Client"; }));
}

TEST_F(AccountScreenServerTest, AJekUserCreatesMasterAndNonReportableAccountsAndUnlinks) {
    ConnectNow();
    ASSERT_TRUE(LogInNow("jek"));
    // The participants come from the login in this test, not from SetParticipants, and the lists
    // must be filled before a firm can be picked by name further down.
    ASSERT_EQ(session->Participants.size(), 2u);

    AccountDisplayData master = Account();
    // An owner id of its own avoids the duplicate check on masters and gives the test something to
    // find the new record by, as a master account has no number.
    master.OwnerId.SetString("MASTER-OWNER");
    std::string an = Send(master, Mode::CreateNewMasterAccount, "AN");
    EXPECT_EQ(an,
              Header("AN", session->SequenceCounter) + " " + AccountFields("", 'I', "MASTER-OWNER") + "    ");
    ASSERT_TRUE(PumpUntil([&] {
        return FindAccount([](const KR_Account& a) { return a.OwnerId.ToString() == "MASTER-OWNER"; }) !=
               nullptr;
    }));

    AccountDisplayData nonReportable = Account();
    nonReportable.AccountNumber.SetString("NR-1");
    const std::string am =
        Send(nonReportable, Mode::NewNonReportableAccount, "AM", [](TAccountScreenForm& f) {
            // The account itself names NWT1. Choosing the other firm shows that the id in the
            // message, HBS1, comes from the list and not from the record the form was opened with.
            f.Control<ComboBox>("mNonReportableParticipantIdComboBox")->SetText("Harbour Securities");
        });
    EXPECT_EQ(am, Header("AM", session->SequenceCounter) + AccountFields("NR-1", 'N', "OWNER-1") + "HBS1" +
                      "YN" + std::string(30, 'N'));
    ASSERT_TRUE(PumpUntil([&] { return ByNumber("NR-1") != nullptr; }));  // the QR
    EXPECT_TRUE(ByNumber("NR-1")->Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting));
    EXPECT_EQ(ByNumber("NR-1")->ApprovedParticipantId.ToString(), "HBS1");

    // Link a demo account to its master account, then unlink it on the screen.
    const std::string masterId = ByNumber("NW-M1")->AccountId.ToString();
    const std::string accountId = ByNumber("NW-100")->AccountId.ToString();
    Brae_AL_BulkLinkAccount link;
    link.MasterAccountId.SetString(masterId);
    link.AccountIds.Add(BraeBulkAccountId(accountId));
    // The link is sent straight through the session and not by a screen. The form opened below
    // shows Unlink only for an account with a master id, so the test first waits until the linked
    // record has come back.
    ASSERT_TRUE(session->SendCommand(
        link, {EnumActionType::Update, EnumBusinessItemType::Account, "AddLink", false}));
    ASSERT_TRUE(PumpUntil([&] { return ByNumber("NW-100")->MasterAccountId.ToString() == masterId; }));
    AccountDisplayData linked = *ByNumber("NW-100");
    // Taken after the link itself was sent, as that was an AL too; only a further one can be the
    // unlink.
    const std::size_t links = Received("AL").size();
    TAccountScreenForm form(nullptr, *session, linked, Mode::UpdateExistingAccount);
    Run(form, [&](TAccountScreenForm& f) {
        ui.ExpectBox("Account(s) Unlink",
                     "You are about to unlink the record.\n\nAre you sure you want to continue ?",
                     BoxIcon::Question, BoxButtons::YesNo, mrYes);
        f.Control<QPushButton>("mpUnlinkButton")->click();
    });
    ASSERT_TRUE(PumpUntil([&] { return Received("AL").size() > links; }));
    EXPECT_EQ(Received("AL").back(),
              Header("AL", session->SequenceCounter) + Field(masterId, 16) + "D0001" + Field(accountId, 16));
    // The master id becomes blank through the server's answer, so this shows that the unlink was
    // carried out and not just sent.
    ASSERT_TRUE(PumpUntil([&] { return ByNumber("NW-100")->MasterAccountId.IsBlank(); }));  // the KL
}
