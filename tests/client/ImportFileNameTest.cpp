// The account and position imports from a file whose name has a letter beyond ASCII ("\u00E4",
// which the file system holds as UTF-8): the communication log and the box that refuses an import
// out of the session show the letter, as every other message shows a file's name, never the
// bytes of its UTF-8 form.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/TAccountsGridForm.h"
#include "client/TPositionsGridForm.h"
#include "guisupport/ScriptedUi.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "support/TestTempDir.h"
#include "toolkit/Action.h"

namespace {

const char* const kUtf8Letter = "\xC3\xA4";

// Takes every box as it comes, whatever its wording and buttons, and keeps its text; answers it as
// a user who lets it go (No where it asks, else OK).
class BoxRecordingUi : public ScriptedUi {
public:
    int MessageBox(QWidget*, const std::string& text, const std::string&, BoxIcon,
                   BoxButtons buttons) override {
        boxes.push_back(text);
        return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? mrNo : mrOk;
    }
    std::vector<std::string> boxes;
};

}  // namespace

class ImportFileNameTest : public ClientGridFixture {
protected:
    void SetUp() override {
        ClientGridFixture::SetUp();
        ASSERT_TRUE(LogInNow("part"));
        WriteSettings(dir.Path());
    }

    struct Import {
        const char* window;
        const char* data;  // a file the import reads through
        std::function<TKVNGrid&()> open;
    };
    std::vector<Import> Imports() {
        return {
            {"accounts", "accounts.csv",
             [this]() -> TKVNGrid& {
                 return Track(new TAccountsGridForm(&area, ChildType::Accounts, Config("Accounts"), &titles,
                                                    session.get(), new TInterfaceView<KR_Account>));
             }},
            {"positions", "positions.csv", [this]() -> TKVNGrid& {
                 return Track(new TPositionsGridForm(&area, Config("Positions"), &titles, session.get(),
                                                     new TInterfaceView<KB_Position>));
             }}};
    }
    // The file's name as the user reads it, and its bytes on the file system.
    std::string ShownName() const { return dir.File("Konten \xE4.csv"); }
    std::string FileName() const { return dir.File(std::string("Konten ") + kUtf8Letter + ".csv"); }
};

// The file chosen is gone when the import reads it: the log line names it with its letter.
TEST_F(ImportFileNameTest, TheLogNamesTheFileWithItsLetters) {
    for (const Import& c : Imports()) {
        SCOPED_TRACE(c.window);
        TKVNGrid& window = c.open();
        const std::size_t from = session->GetErrorDetails().size();
        ui.ExpectOpenFile(FileName());
        Shown shown;
        ExpectPendingOperations(shown, window);
        window.ImportAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        session->CollectErrors();
        const std::vector<std::string> lines = Texts(session->GetErrorDetails(), from);
        EXPECT_EQ(CountHolding(lines, "Unable to open the Data File: " + ShownName()), 1u)
            << testing::PrintToString(lines);
        EXPECT_EQ(CountHolding(lines, kUtf8Letter), 0u) << testing::PrintToString(lines);
    }
}

// The connection drops while the file dialog is up (before the main window has reset the session,
// so that the rows still pass their checks): the box that refuses the import names the file with
// its letter.
TEST_F(ImportFileNameTest, TheRefusalBoxNamesTheFileWithItsLetters) {
    for (const Import& c : Imports()) {
        SCOPED_TRACE(c.window);
        if (!session->IsReady()) {
            session->EndLostConnection();
            ASSERT_TRUE(LogInNow("part"));
        }
        TestTempDir::Write(FileName(), TestTempDir::Read(DataFile(c.data)));
        TKVNGrid& window = c.open();
        BoxRecordingUi boxes;
        boxes.ExpectOpenFile(FileName()).WhileUp([this] { DropConnection(); });
        window.ImportAction->trigger();
        EXPECT_EQ(boxes.Pending(), 0u);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].find(ShownName()), std::string::npos) << boxes.boxes[0];
        EXPECT_EQ(boxes.boxes[0].find(kUtf8Letter), std::string::npos) << boxes.boxes[0];
        EXPECT_TRUE(Received("IU").empty());
    }
}
