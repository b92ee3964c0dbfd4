// A link refused at the master chooser, as a user at the keyboard goes: the chooser opened from the
// accounts window's popup menu, the master chosen, "Link With This Account ..." and the connection
// lost while its question is up, OK, the refusal's Yes, the login dialog typed into, the new
// session's load; then the same item on the chooser, kept open with its master, sends the link
// once. Real modal loops, keys through the platform's key path, the loopback test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "OpenDataWindows.h"
#include "TopWindow.h"
#include "client/AccountLinking.h"
#include "client/TAccountsGridForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TLoginForm.h"
#include "store/KR_Account.h"

using namespace std::chrono_literals;

namespace {

const KR_Account* FindStoredAccount(KVNEventManager& session, const std::string& number) {
    for (const auto& [key, account] : session.Accounts.Records)
        if (account.AccountNumber.ToString() == number) return &account;
    return nullptr;
}

// The account of the grid's current row in an accounts window, empty without one.
std::string CurrentNumber(TAccountsGridForm& window) {
    const AccountDisplayData* account = window.SelectedAccount();
    return account ? account->AccountNumber.ToString() : std::string();
}

// Down, then Up, key by key, until the current row holds the account.
void SelectByKeys(TAccountsGridForm& window, const std::string& number) {
    for (const int key : {Qt::Key_Down, Qt::Key_Up})
        for (int i = 0; i <= window.Grid()->RowCount() && CurrentNumber(window) != number; ++i) Key(key);
}

const char kLogInNow[] = "\n\nYou are not logged in to the server. Log in now?";

struct LinkRefusal : LoggedInForm {
    void SetUp() override {
        const std::string workspace = environment.File("daily.wrk");
        TestTempDir::Write(workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n");
        Start("DefaultWorkspace=" + workspace + "\n");
    }
    QWidget* Top() { return TopWindow(form.get()); }
    bool Settled() { return TopWindowHasTheKeyboard(form.get()); }
    void Settle() { ActivateTopWindow(form.get()); }
    // The data window of that kind that has the keyboard, or null.
    TAccountsGridForm* Active(ChildType kind) {
        if (!Settled()) return nullptr;
        QMdiSubWindow* child = form->MdiArea()->activeSubWindow();
        auto* window = child ? dynamic_cast<TAccountsGridForm*>(child->widget()) : nullptr;
        if (!window || window->GetKind() != kind || !window->Grid()->hasFocus()) return nullptr;
        return window->HasData() ? window : nullptr;
    }
};

}  // namespace

TEST_F(LinkRefusal, TheChooserStaysWithItsMasterAndTheSameItemLinksOnceTheLoginHasLoaded) {
    ASSERT_TRUE(LogInAndWait("jek"));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    std::vector<TKVNGrid*> windows = OpenDataWindows(*form);
    ASSERT_EQ(windows.size(), 1u);
    auto* accounts = dynamic_cast<TAccountsGridForm*>(windows[0]);
    ASSERT_TRUE(accounts);
    form->MdiArea()->setActiveSubWindow(accounts->SubWindow());
    accounts->Grid()->setFocus();
    ASSERT_TRUE(RunUntil([&] { return Active(ChildType::Accounts); }));
    KVNEventManager& session = form->Session();
    const AccountLinking::Id account = FindStoredAccount(session, "NW-101")->AccountId;
    const AccountLinking::Id master = FindStoredAccount(session, "HB-M1")->AccountId;
    const std::string question = AccountLinking::LinkWithMasterText({account}, master);
    const std::string refused = "Not sent: AddLink - " + master.ToString() + kLogInNow;
    const std::size_t before = CountArrived(*server, "AL");
    QPointer<TAccountsGridForm> chooser;
    std::string firstShown;  // the master selected as the chooser opens
    std::string selectedAfterLoad;

    QTimer windowSystem;
    QObject::connect(&windowSystem, &QTimer::timeout, [&] { Settle(); });
    windowSystem.start(10);
    KeyScript script;
    script.Add(
        "the accounts window", [&] { return Active(ChildType::Accounts); },
        [&] {
            SelectByKeys(*accounts, "NW-101");
            MenuKey();
        });
    script.Add(
        "the accounts window's popup menu", [&] { return Popup(); },
        [&] { ChoosePopupItem("Link to a Master Account..."); });
    script.Add(
        "the chooser", [&] { return chooser = Active(ChildType::MasterAccounts); },
        [&] {
            firstShown = CurrentNumber(*chooser);
            SelectByKeys(*chooser, "HB-M1");
            MenuKey();
        });
    script.Add(
        "the chooser's popup menu", [&] { return Popup(); },
        [&] { ChoosePopupItem("Link With This Account ..."); });
    script.Add(
        "the question", [&] { return BoxWith(question); }, [&] { DropConnection(); });
    script.Add(
        "the lost connection's box", [&] { return BoxWith("Lost connection. You will be logged out."); },
        [&] { Key(Qt::Key_Return); });
    script.Add(
        "OK without a session", [&] { return Settled() && BoxWith(question) && !session.LoggedIn; },
        [&] { Key(Qt::Key_Return); });
    script.Add(
        "the refusal", [&] { return BoxWith(refused); },
        [&] {
            server->RefuseConnections(false);  // the server is back
            Key(Qt::Key_Y, Qt::NoModifier, "y");
        });
    script.Add(
        "the login dialog", [&] { return RunningForm<TLoginForm>(); },
        [&] {
            Type("jek");
            Key(Qt::Key_Tab);
            Type("secret");
            Key(Qt::Key_Return);
        });
    script.Add(
        "the new session loaded, the chooser in front",
        [&] {
            return session.IsReady() && !form->ReloadWorkspace() && chooser &&
                   Active(ChildType::MasterAccounts) == chooser;
        },
        [&] {
            selectedAfterLoad = CurrentNumber(*chooser);
            MenuKey();
        });
    script.Add(
        "the chooser's popup menu again", [&] { return Popup(); },
        [&] { ChoosePopupItem("Link With This Account ..."); });
    script.Add(
        "the question again", [&] { return BoxWith(question); }, [&] { Key(Qt::Key_Return); });
    ASSERT_TRUE(RunUntil([&] { return script.Done() && !DialogInput::ModalDialog(); })) << script.Failed();
    ASSERT_EQ(script.Failed(), "") << "left waiting";

    EXPECT_NE(firstShown, "HB-M1");
    EXPECT_EQ(selectedAfterLoad, "HB-M1");
    ASSERT_TRUE(RunUntil([&] { return CountArrived(*server, "AL") > before; }));
    RunFor(300ms);
    EXPECT_EQ(CountArrived(*server, "AL"), before + 1);
    std::string sent;
    for (const testserver::Arrival& arrival : server->GetReceived())
        if (arrival.bytes.rfind("AL", 0) == 0) sent = arrival.bytes;
    EXPECT_EQ(sent.substr(24), master.ToPaddedString() + "A0001" + account.ToPaddedString());
    // Linked, the chooser has closed.
    EXPECT_TRUE(RunUntil([&] { return !chooser || chooser->IsChildClosed(); }));
}
