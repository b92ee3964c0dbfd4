/*
 * Checks the session event manager through a subclass whose connection and window hooks are stubs,
 * so no server is needed. The tests cover the log lines handed to the manager's error list, the
 * server addresses read from settings, the list of grid windows, and the filter links by which one
 * window supplies values to another. Constructing a manager already writes log lines, so a test
 * that looks at them prepares the environment or installs its recorder first. Windows within a
 * test append to one shared vector, which makes the message order across windows comparable.
 */
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "session/EventManager.h"
#include "support/LogRecorder.h"
#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"

namespace {

class TestEventManager : public EventManager {
public:
    bool Connect() override { return true; }
    void RegisterGridClient(uint32_t window) override { registered.push_back(window); }
    void Disconnect() override { ++disconnects; }
    void UnregisterGridClient(uint32_t window) override {
        unregistered.push_back(window);
        // Sampled inside the callback, because on an open session the closing flag is down again
        // by the time RemoveGridWindow returns.
        closingSeen = IsClosing();
    }
    void ProcessEvents() override {}
    // Hands the manager's own error list to the publisher to fill, so a test must call this before
    // it reads GetErrorDetails().
    void CollectErrors() override { GetPublisher().TakeErrors(GetErrorDetails()); }

    std::vector<uint32_t> registered;
    std::vector<uint32_t> unregistered;
    int disconnects = 0;
    bool closingSeen = false;
};

std::vector<std::string> Texts(const GUIErrorDetailsVector& log) {
    std::vector<std::string> texts;
    for (const GUIErrorDetails& entry : log) texts.push_back(entry.GetText());
    return texts;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size check must come first: with a shorter text the subtraction would wrap around and
    // compare would throw std::out_of_range.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(EventManagerTest, PublishesLoggedLinesToTheCommunicationLogInOrder) {
    ScopedEnvironment environment;
    // Each clock variable that is set adds its own line at construction, which would shift the
    // indexes below; nullptr leaves it unset.
    environment.Set("VARN_EXEC_MODE", nullptr);
    environment.Set("VARN_TIME_OVERWRITE_DATE", nullptr);
    environment.Set("VARN_DELTA_TIME_SECONDS", nullptr);
    TestEventManager manager;
    MLOG(LOG_WARNING, "first");
    MLOG(LOG_ERROR, "second");
    manager.CollectErrors();
    const auto texts = Texts(manager.GetErrorDetails());
    ASSERT_EQ(texts.size(), 3u);  // the time-zone line alone, then both lines
    // Matched in part, as the zone's value after the quote depends on the machine.
    EXPECT_NE(texts[0].find("[INFO]Time Zone setting : Environment variable TZ set to '"), std::string::npos);
    EXPECT_TRUE(EndsWith(texts[1], "[WARNING]first"));
    EXPECT_TRUE(EndsWith(texts[2], "[ERROR]second"));
}

TEST(EventManagerTest, LeavesAnInstalledReceiverInPlace) {
    // The recorder has to exist before the manager, which then leaves it as the receiver: the line
    // reaches the recorder and the manager's error list stays empty.
    LogRecorder log;
    {
        TestEventManager manager;
        MLOG(LOG_ERROR, "kept");
        manager.CollectErrors();
        EXPECT_TRUE(manager.GetErrorDetails().empty());
    }
    // Checked after the manager is destroyed, so its destruction must not disturb the recorder
    // either.
    EXPECT_TRUE(log.Has(LOG_ERROR, "kept"));
}

TEST(EventManagerTest, ReportsEachSetTestClockVariable) {
    ScopedEnvironment environment;
    environment.Set("VARN_EXEC_MODE", "TEST");
    environment.Set("VARN_TIME_OVERWRITE_DATE", nullptr);
    // "0" still counts as set and is reported, while the nullptr variable above gets no line.
    environment.Set("VARN_DELTA_TIME_SECONDS", "0");
    LogRecorder log;
    TestEventManager manager;
    ASSERT_EQ(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[0].text, "Time travel variable VARN_EXEC_MODE=TEST");
    EXPECT_EQ(log.messages[1].text, "Time travel variable VARN_DELTA_TIME_SECONDS=0");
    // rfind with position 0 can match at the very start and nowhere else, so this is a starts-with
    // test.
    EXPECT_EQ(log.messages[2].text.rfind("Time Zone setting : ", 0), 0u);
    for (const auto& message : log.messages) EXPECT_EQ(message.level, LOG_INFO);
}

TEST(EventManagerTest, ReadsServerAddressesOnlyFromMatchingLists) {
    const std::string notMatching =
        "The lists of host names (HostNameList) and its comm ports (PortList) are not matching";
    const std::string notProvided =
        "The valid list of host names (HostNameList) and/or a list of its comm ports (PortList) are not "
        "provided";
    // No server at all (a first start) is said at INFO; one list without the other is an error.
    struct Case {
        const char* settings;
        bool result;
        std::size_t addresses;
        std::string error;
        // Looked at when result is false; the 0 in the successful cases has no meaning.
        int level;
    } const cases[] = {
        {"[Config]\nHostNameList=127.0.0.1,127.0.0.2\nPortList=7001,7002\n", true, 2, "", 0},
        {"[Config]\nHostNameList=127.0.0.1\nPortList=7001\n", true, 1, "", 0},
        {"[Config]\nHostNameList=127.0.0.1,127.0.0.2\nPortList=7001\n", false, 0, notMatching, LOG_ERROR},
        {"[Config]\nHostNameList=127.0.0.1\nPortList=\n", false, 0, notProvided, LOG_ERROR},
        {"[Config]\nPortList=7001\n", false, 0, notProvided, LOG_ERROR},
        {"[Config]\nHostNameList=\nPortList=\n", false, 0, notProvided, LOG_INFO},
        {"", false, 0, notProvided, LOG_INFO},
    };
    // Directory, recorder and manager are new for each case, so a message from an earlier case
    // cannot satisfy log.Has.
    for (const Case& c : cases) {
        SettingsDirectory directory;
        directory.Write(c.settings);
        LogRecorder log;
        TestEventManager manager;
        MIpServiceList services;
        MIpHostList hosts;
        EXPECT_EQ(manager.ReadServerAddresses(services, hosts, true, "PortList", "HostNameList", "Config",
                                              "Korvane.ini", "Korvane"),
                  c.result)
            << c.settings;
        if (c.result) {
            ASSERT_EQ(hosts.size(), c.addresses);
            ASSERT_EQ(services.size(), c.addresses);
            // The last service shows that ports keep their list order: "7001,7002" must end in
            // 7002, the single-port list in 7001.
            EXPECT_EQ(services.back().ToString(), c.addresses == 2 ? "7002" : "7001");
        } else {
            EXPECT_TRUE(log.Has(c.level, c.error)) << c.settings;
        }
    }
}

// The command line's servers stand for the settings file's lists in the run, which leaves the file
// as it is; without them the file's lists count again.
TEST(EventManagerTest, TheServersOfTheRunStandForTheSettingsLists) {
    SettingsDirectory directory;
    const std::string settings = "[Config]\nHostNameList=127.0.0.9\nPortList=7009\n";
    directory.Write(settings);
    // Each call builds a new manager, so server lists set for the run must be held by the class
    // and not by an instance. The settings file path is expected to be the same whichever source
    // supplied the servers.
    const auto read = [](MIpServiceList& services, MIpHostList& hosts) {
        TestEventManager manager;
        const bool found = manager.ReadServerAddresses(services, hosts, true, "PortList", "HostNameList",
                                                       "Config", "Korvane.ini", "Korvane");
        EXPECT_EQ(manager.ServerSettingsFile(), GetExecutableDirectory() + "Korvane.ini");
        return found;
    };
    {
        EventManager::SetServerListsForRun("127.0.0.1,127.0.0.2", "7001,7002");
        MIpServiceList services;
        MIpHostList hosts;
        EXPECT_TRUE(read(services, hosts));
        // Reset before the assertions: a failed ASSERT leaves the test at once, and the static
        // lists would then leak into later tests.
        EventManager::SetServerListsForRun("", "");
        ASSERT_EQ(services.size(), 2u);
        ASSERT_EQ(hosts.size(), 2u);
        EXPECT_EQ(services.front().ToString(), "7001");
        EXPECT_EQ(services.back().ToString(), "7002");
    }
    EXPECT_EQ(TestTempDir::Read(directory.File("Korvane.ini")), settings);
    MIpServiceList services;
    MIpHostList hosts;
    EXPECT_TRUE(read(services, hosts));
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services.front().ToString(), "7009");
}

TEST(EventManagerTest, RegistersEachGridWindowOnce) {
    std::vector<ReceivedWindowMessage> received;
    RecordingWindow a("A", received), b("B", received);
    TestEventManager manager;
    manager.AddGridWindow(a.Handle());
    manager.AddGridWindow(b.Handle());
    // Adding a window again changes nothing: it keeps its place in the list and RegisterGridClient
    // is not called a second time.
    manager.AddGridWindow(a.Handle());
    EXPECT_EQ(manager.GetGridWindows(), (std::vector<uint32_t>{a.Handle(), b.Handle()}));
    EXPECT_EQ(manager.registered, (std::vector<uint32_t>{a.Handle(), b.Handle()}));

    EXPECT_TRUE(manager.RemoveGridWindow(a.Handle()));
    EXPECT_TRUE(manager.closingSeen);
    EXPECT_FALSE(manager.IsClosing());
    // A window no longer in the list gives false, and the unregister hook is not called again.
    EXPECT_FALSE(manager.RemoveGridWindow(a.Handle()));
    EXPECT_EQ(manager.unregistered, std::vector<uint32_t>{a.Handle()});
}

TEST(EventManagerTest, RemovingAWindowAfterShutDownKeepsTheSessionClosed) {
    std::vector<ReceivedWindowMessage> received;
    RecordingWindow a("A", received);
    TestEventManager manager;
    manager.AddGridWindow(a.Handle());
    manager.ShutDown();
    EXPECT_EQ(manager.disconnects, 1);
    EXPECT_TRUE(manager.RemoveGridWindow(a.Handle()));
    // Removal raises the closing flag for a while and must then put back the earlier value, not
    // plain false, or a shut-down session would look open again.
    EXPECT_TRUE(manager.IsClosing());
}

TEST(EventManagerTest, ForceRefreshSendsBothMessagesInListOrder) {
    std::vector<ReceivedWindowMessage> received;
    RecordingWindow a("A", received), b("B", received);
    TestEventManager manager;
    // Added in the reverse of their creation order, so the expectation follows the list. The
    // refresh makes two passes: 0x803B to both windows, then 0x803A to both, not the pair window
    // by window.
    manager.AddGridWindow(b.Handle());
    manager.AddGridWindow(a.Handle());
    manager.ForceRefreshAllGrids();
    EXPECT_EQ(received,
              (std::vector<ReceivedWindowMessage>{
                  {b.Handle(), 0x803B}, {a.Handle(), 0x803B}, {b.Handle(), 0x803A}, {a.Handle(), 0x803A}}));
}

TEST(EventManagerTest, FindsTheFirstWindowWithTheExactTitle) {
    std::vector<ReceivedWindowMessage> received;
    RecordingWindow a("Accounts", received), b("Accounts 2", received), c("Accounts", received);
    TestEventManager manager;
    // "Accounts 2" comes first and must be passed over, as a common beginning is no match; of the
    // two equal titles, the one added earlier wins.
    for (const auto* window : {&b, &a, &c}) manager.AddGridWindow(window->Handle());
    uint32_t found = 99;
    EXPECT_TRUE(manager.FindWindowByTitle("Accounts", found));
    EXPECT_EQ(found, a.Handle());
    EXPECT_FALSE(manager.FindWindowByTitle("accounts", found));
    // A failed search writes 0 and does not leave the handle of the previous hit behind.
    EXPECT_EQ(found, 0u);
}

// Three registered windows for the link tests. The vector is declared before the windows that
// refer to it, so it is built first and destroyed last; the manager comes after the windows
// because the constructor body registers them.
struct DynamicFilterLinkTest : ::testing::Test {
    DynamicFilterLinkTest() {
        for (const auto* window : {&owner, &supplier, &other}) manager.AddGridWindow(window->Handle());
    }
    // Links a column of the window `from` to supplierColumn of the window with the given title;
    // the result tells whether the link was accepted.
    bool Link(const RecordingWindow& from, const char* column, const char* title,
              const char* supplierColumn) {
        uint32_t found = 0;
        return manager.AddDynamicFilterLink(from.Handle(), column, found, supplierColumn, title);
    }
    std::vector<ReceivedWindowMessage> received;
    RecordingWindow owner{"Owner", received}, supplier{"Supplier", received}, other{"Other", received};
    TestEventManager manager;
};

TEST_F(DynamicFilterLinkTest, RefusesSelfLinksAndDuplicates) {
    EXPECT_FALSE(Link(owner, "Account", "Owner", "Account"));
    EXPECT_TRUE(Link(owner, "Account", "Supplier", "Account"));
    EXPECT_FALSE(Link(owner, "Account", "Supplier", "Account"));
    // Another supplier column is enough to make a new link, even with the same owner, column and
    // supplier.
    EXPECT_TRUE(Link(owner, "Account", "Supplier", "Master"));
    EXPECT_TRUE(Link(owner, "Firm", "Nobody", "Firm"));  // a link without supplier window
    Key2ValueDataVector list;
    manager.ListDynamicFilterLinks(owner.Handle(), list);
    ASSERT_EQ(list.size(), 3u);
    // A listed link holds the owner's column in Key, the supplier's title in Value and the
    // supplier's column in SecondValue.
    EXPECT_EQ(list[1].Key + "|" + list[1].Value + "|" + list[1].SecondValue, "Account|Supplier|Master");
    EXPECT_TRUE(manager.IsDynamicFilterSupplier(supplier.Handle()));
    EXPECT_FALSE(manager.IsDynamicFilterSupplier(owner.Handle()));
    // The old entry shows that GetLinkedColumns replaces the vector's content and does not append
    // to it.
    std::vector<std::string> columns{"stale"};
    manager.GetLinkedColumns(supplier.Handle(), columns);
    EXPECT_EQ(columns, (std::vector<std::string>{"Account", "Master"}));
}

TEST_F(DynamicFilterLinkTest, NotifiesOwnersOncePerLink) {
    Link(owner, "Account", "Supplier", "Account");
    Link(owner, "Account", "Supplier", "Master");
    Link(other, "Account", "Supplier", "Account");
    manager.NotifyDynamicFilterOwners();
    // Messages are expected by ascending handle, not by link order, and which window has the lower
    // handle is left open. With owner 1 and other 2 the receivers are 1, 1, 2; with the handles
    // swapped they are 1, 2, 2, as the owner has two links.
    const uint32_t first = std::min(owner.Handle(), other.Handle()),
                   second = std::max(owner.Handle(), other.Handle());
    const std::vector<ReceivedWindowMessage> expected =
        first == owner.Handle()
            ? std::vector<ReceivedWindowMessage>{{first, 0x8037}, {first, 0x8037}, {second, 0x8037}}
            : std::vector<ReceivedWindowMessage>{{first, 0x8037}, {second, 0x8037}, {second, 0x8037}};
    EXPECT_EQ(received, expected);
}

TEST_F(DynamicFilterLinkTest, CarriesValuesFromSupplierToOwner) {
    Link(owner, "Account", "Supplier", "Account");
    Link(other, "Account", "Supplier", "Account");
    std::string value = "untouched";
    // Values are read through the owning window and its column. A column without a link, or a
    // window that is merely a supplier, gives false and leaves the output untouched.
    EXPECT_FALSE(manager.GetDynamicFilterValue(owner.Handle(), "Master", value));
    EXPECT_FALSE(manager.GetDynamicFilterValue(supplier.Handle(), "Account", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(manager.UpdateDynamicFilterValue(supplier.Handle(), "Account", "A1"));
    // True means that a link's value changed: repeating "A1" changes nothing, and no link takes
    // the supplier's "Master" column.
    EXPECT_FALSE(manager.UpdateDynamicFilterValue(supplier.Handle(), "Account", "A1"));
    EXPECT_FALSE(manager.UpdateDynamicFilterValue(supplier.Handle(), "Master", "A2"));
    EXPECT_TRUE(manager.GetDynamicFilterValue(other.Handle(), "Account", value));
    EXPECT_EQ(value, "A1");
    EXPECT_TRUE(manager.ClearDynamicFilterValues(supplier.Handle()));
    EXPECT_FALSE(manager.ClearDynamicFilterValues(supplier.Handle()));
    // Clearing empties the value but keeps the link, so the read still succeeds and now overwrites
    // "A1" with an empty text.
    EXPECT_TRUE(manager.GetDynamicFilterValue(owner.Handle(), "Account", value));
    EXPECT_EQ(value, "");
}

TEST_F(DynamicFilterLinkTest, RemovalNotifiesOwnersOfLinksToTheWindow) {
    Link(owner, "Account", "Supplier", "Account");
    Link(owner, "Firm", "Other", "Firm");
    Link(other, "Account", "Supplier", "Account");
    Link(supplier, "Account", "Other", "Account");

    // With false the links themselves stay: the two owners supplied by this window are told, and
    // the later steps still find all four links.
    manager.RemoveDynamicFilterLinks(other.Handle(), false);  // supplies owner and supplier, owns one
    EXPECT_EQ(received.size(), 2u);
    received.clear();

    // With true the window's own links are dropped, and it receives one 0x8039 for each of them.
    manager.RemoveDynamicFilterLinks(owner.Handle(), true);  // owns two, supplies none
    EXPECT_EQ(received,
              (std::vector<ReceivedWindowMessage>{{owner.Handle(), 0x8039}, {owner.Handle(), 0x8039}}));
    Key2ValueDataVector list;
    manager.ListDynamicFilterLinks(owner.Handle(), list);
    EXPECT_TRUE(list.empty());
    received.clear();

    // Both roles count in one call: one message to the window for its own link, and one to the
    // owner of the link it supplies.
    manager.RemoveDynamicFilterLinks(supplier.Handle(), true);  // owns one, supplies other's link
    EXPECT_EQ(received,
              (std::vector<ReceivedWindowMessage>{{supplier.Handle(), 0x8039}, {other.Handle(), 0x8039}}));
}
