// The account and position imports asked for while the session is not ready: the connection is
// lost while the file dialog is up, and the main window has reset the session (the store emptied)
// when the file is chosen. The import reads and checks no row: one box refuses it by its file and
// offers the login, nothing is queued, no other box follows, and its log says in one line that it
// was not sent. After the login the same file imports, its rows reaching the server.
#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <string>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/TAccountsGridForm.h"
#include "client/TPositionsGridForm.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "support/TestTempDir.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"

class ImportRefusalTest : public ClientGridFixture {
protected:
    void SetUp() override {
        ClientGridFixture::SetUp();
        ASSERT_TRUE(LogInNow("part"));
        WriteSettings(dir.Path());
    }
};

TEST_F(ImportRefusalTest, AnImportAfterTheResetIsRefusedBeforeItsRowsAndSendsOnceLoggedIn) {
    struct Case {
        const char* window;
        const char* file;
        const char* refused;  // the import as the refusal names it
        const char* entry;    // the message of one row
        std::function<TKVNGrid*()> open;
    };
    const Case cases[] = {{"accounts", "accounts.csv", "Account Import - ", "AN",
                           [this] {
                               return new TAccountsGridForm(&area, ChildType::Accounts, Config("Accounts"),
                                                            &titles, session.get(),
                                                            new TInterfaceView<KR_Account>);
                           }},
                          {"positions", "positions.csv", "Position Import - ", "PN", [this] {
                               return new TPositionsGridForm(&area, Config("Positions"), &titles,
                                                             session.get(), new TInterfaceView<KB_Position>);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        if (!session->IsReady()) {
            ASSERT_TRUE(LogInNow("part"));
        }
        TKVNGrid& window = Track(c.open());
        int logins = 0;
        QWidget* loginOver = nullptr;
        session->LoginOver = [&](QWidget* owner) {
            ++logins;
            loginOver = owner;
        };
        const std::string file = DataFile(c.file);
        const std::size_t entries = Received(c.entry).size();
        const std::size_t delimiters = Received("IU").size();

        ui.ExpectOpenFile(file)
            .WhileUp([this] { LoseConnection(); })
            .ExpectBox("Server Connection",
                       "Not sent: " + std::string(c.refused) + file + "\n\n" + KVNEventManager::kLogInNow,
                       BoxIcon::Error, BoxButtons::YesNo, mrYes);
        // The idle pass that a user's key always comes after.
        ActionList::UpdateAll();
        window.ImportAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_TRUE(session->Accounts.Records.empty());  // the reset came before the file
        EXPECT_EQ(logins, 1);
        EXPECT_EQ(loginOver, &window);
        EXPECT_TRUE(NothingUnsent());
        EXPECT_EQ(window.ImportCounter, 0);
        EXPECT_EQ(TestTempDir::Read(window.ImportLogFileName()),
                  "Import not sent: You are not logged in to the server. Please log in again.\n");

        // Logged in again, the same file goes.
        ASSERT_TRUE(LogInNow("part"));
        ui.ExpectOpenFile(file);
        Shown shown;
        ExpectPendingOperations(shown, window);
        // The idle pass that a user's key always comes after.
        ActionList::UpdateAll();
        window.ImportAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        ASSERT_GT(window.ImportCounter, 0);
        EXPECT_TRUE(AllAnswered());
        EXPECT_EQ(Received(c.entry).size(), entries + static_cast<std::size_t>(window.ImportCounter));
        EXPECT_EQ(Received("IU").size(), delimiters + 2);
        const std::string log = TestTempDir::Read(window.ImportLogFileName());
        EXPECT_EQ(log.find("Import not sent"), std::string::npos) << log;
        EXPECT_NE(log.find("Number of lines imported: " + std::to_string(window.ImportCounter) + "\n"),
                  std::string::npos)
            << log;
        session->LoginOver = nullptr;
    }
}
