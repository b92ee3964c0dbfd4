/*
 * Runs the link manager's two time-out methods directly and checks what each does: move its timer
 * to the deadline, ask to become master, or tear the link down and end the timer. The fixture ties
 * gateway, scheduler list and link manager together and puts two rules in the list, so a moved
 * timer shows as a changed order. A test sets the last activity relative to one clock reading,
 * calls the method, then reads the log, the timer, the events and the control queue. The technical
 * state lives outside the fixture, so a test whose result depends on it sets it before the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "StateTablesFixture.h"
#include "TimerRule.h"
#include "core/ProcessClock.h"
#include "core/TimeUnits.h"
#include "net/BaseGateway.h"
#include "net/MComVectorMessageMaster.h"
#include "net/MEventActiveTcpSocket.h"
#include "net/MEventInterconnect.h"
#include "net/MEventSocketSelect.h"
#include "net/MLastMessageSource.h"
#include "net/MMasterSlaveLinkMgr.h"
#include "net/MSchedulerXRuleList.h"
#include "net/MSocketBufferOut.h"
#include "support/LogRecorder.h"
#include "support/ScopedTimeZone.h"  // kSecond

namespace {

// Counts its disconnections and the states it re-applied.
class RecordingInterconnect : public MEventInterconnect {
public:
    RecordingInterconnect() : MEventInterconnect(41, nullptr) {}
    // Answers true without calling the base class. An in-use flag that a test later sees cleared
    // was therefore not cleared by this method.
    bool Disconnect() override {
        ++disconnects;
        return true;
    }
    // Keeps the states in the order they came, so a test can check both how often the state was
    // re-applied and with which value.
    void ApplyTechnicalStatus(int32_t state) override { applied.push_back(state); }
    int disconnects = 0;
    std::vector<int32_t> applied;
};

class FixedLinkSource : public MLastMessageSource {
public:
    // The fixed 1234 can be found again in the acknowledgement record and in the stored number.
    int32_t GetLastProcessedNumber() const override { return 1234; }
};

class LinkManagerTest : public StateTablesFixture {
protected:
    void SetUp() override {
        StateTablesFixture::SetUp();
        // The poll-again flag is static and outlives a test, so it is cleared here and again in
        // TearDown.
        MEventSocketSelect::SetPollAgain(false);
        gateway.GetTechnicalState().SetScheduler(&scheduler);
        link.SetGateway(&gateway);
        // With both time-outs at 30 seconds, a last activity at At(-30) puts the deadline exactly
        // at now, and At(2 - 30) puts it two seconds ahead.
        link.SetLinkedSlaveClientTimeout(MTimeDuration(30, TIME_UNIT_SECOND));
        link.SetSlaveTimeout(MTimeDuration(30, TIME_UNIT_SECOND));
        // The clock is refreshed before it is read. All dates made by At() then count from this
        // one reading and can be compared for equality.
        RefreshEventClock();
        now = GetEventClockTime();
        // The timer runs now; another rule a second later.
        auto timerRule = std::make_unique<TimerRule>("Timer");
        timerRule->SetNextDate(At(0));
        // The pointer is taken before the move. From then on the scheduler owns the rule, and the
        // pointer holds only as long as the list keeps it.
        timer = timerRule.get();
        scheduler.AddRule(std::move(timerRule));
        auto other = std::make_unique<TimerRule>("Other");
        other->SetNextDate(At(1));
        scheduler.AddRule(std::move(other));
    }
    void TearDown() override {
        MEventSocketSelect::SetPollAgain(false);
        StateTablesFixture::TearDown();
    }

    // Negative seconds give a past date, as the last activities need.
    MDateTimeTimePoint At(int64_t seconds) const {
        return MDateTimeTimePoint(now + seconds * kSecond, TIME_UNIT_NANOSECOND);
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& rule : scheduler.GetRules()) names.push_back(rule->GetName());
        return names;
    }
    // A link event to the master with a Brae output side, not connected.
    std::unique_ptr<MEventActiveTcpSocket> MakeLinkEvent(const MSocketAddressList* addresses = nullptr) {
        // The output buffer is given the fixture's vector, which must outlive the event. The
        // addresses may be null, and only the test that really connects passes a list.
        return std::make_unique<MEventActiveTcpSocket>(42, nullptr, nullptr,
                                                       new MSocketBufferOut(&vector, nullptr, 0, 65536),
                                                       nullptr, addresses, false, false);
    }
    // Copies each record by its reported length, so nothing here relies on a terminating zero.
    static std::vector<std::string> ControlQueue(MEventActiveTcpSocket& event) {
        std::vector<std::string> records;
        MComVectorMessageMaster& control = event.GetOutputBuffering()->GetControlVector();
        for (uint32_t i = 0; i < control.GetCount(); ++i) {
            int length = 0;
            const char* data = control.GetMessage(&length, i);
            records.emplace_back(data, static_cast<std::size_t>(length));
        }
        return records;
    }

    BaseGateway gateway;
    MSchedulerXRuleList scheduler;
    // Declared after the gateway it points to, so it is destroyed before it.
    MMasterSlaveLinkMgr link;
    MComVectorMessageMaster vector{1024, 1024, 10000, 0};
    TimerRule* timer = nullptr;
    int64_t now = 0;
};

// Both timers go through the same steps. The last activity is 28 seconds old and the time-out is
// 30, so the timer must move to now + 2 seconds. That is behind the other rule at now + 1, and the
// order flips. Nothing is logged, finished or disconnected.
TEST_F(LinkManagerTest, BeforeTheDeadlineTheTimerOnlyMovesThere) {
    for (const bool slave : {false, true}) {
        SCOPED_TRACE(slave);
        GetCurrentStateRef() = TECHNICAL_STATE_LINKED_SLAVE;
        RecordingInterconnect interconnect;
        link.SetInterconnectEvent(&interconnect);
        link.SetLinkMedium('S');
        // Two seconds before the deadline.
        if (slave) {
            link.SetSlaveTimer(timer);
            link.SetLastSlaveActivity(At(2 - 30));
        } else {
            link.SetLinkedSlaveClientTimer(timer);
            link.SetLastLinkedSlaveClientActivity(At(2 - 30));
        }
        // The first round left the timer two seconds ahead. The second starts from the same order
        // only if the date is set back and the rule sorted in again.
        timer->SetNextDate(At(0));
        scheduler.RescheduleRule(*timer);
        ASSERT_EQ(Order(), (std::vector<std::string>{"Timer", "Other"}));

        LogRecorder log;
        EXPECT_TRUE(slave ? link.OnSlaveTimeout() : link.OnLinkedSlaveClientTimeout());
        EXPECT_EQ(timer->GetNextDate().GetCount(), now + 2 * kSecond);
        EXPECT_EQ(Order(), (std::vector<std::string>{"Other", "Timer"}));
        EXPECT_TRUE(log.messages.empty());
        EXPECT_FALSE(timer->IsFinished());
        EXPECT_EQ(slave ? link.GetSlaveTimer() : link.GetLinkedSlaveClientTimer(), timer);
        EXPECT_EQ(interconnect.disconnects, 0);
        EXPECT_STREQ(link.GetLinkMedium(), "S");
        // The interconnect event ends with this round while the link manager lives on, so its
        // pointer is taken back first.
        link.SetInterconnectEvent(nullptr);
    }
}

TEST_F(LinkManagerTest, LinkedSlaveClientTimeoutInSlaveAsksToBecomeMaster) {
    GetCurrentStateRef() = TECHNICAL_STATE_SLAVE;
    RecordingInterconnect interconnect;
    link.SetInterconnectEvent(&interconnect);
    link.SetLinkedSlaveClientTimer(timer);
    // One second past the 30-second deadline. In the slave state this leads to a request to be
    // master, which here ends in a log line because no service is defined; the link stays up and
    // the timer goes on.
    link.SetLastLinkedSlaveClientActivity(At(-31));
    LogRecorder log;
    EXPECT_TRUE(link.OnLinkedSlaveClientTimeout());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].level, 3);
    EXPECT_EQ(log.messages[0].text, "Request To be Master and no Manager Server Service has been defined");
    EXPECT_EQ(interconnect.disconnects, 0);
    EXPECT_FALSE(timer->IsFinished());
}

TEST_F(LinkManagerTest, LinkedSlaveClientTimeoutInLinkedSlaveDisconnectsBothEvents) {
    LoopbackServer master;
    MIpHostList hosts;
    hosts.push_back(MIpHost("127.0.0.1"));
    MIpServiceList services;
    services.push_back(MIpService(master.GetService().c_str()));
    const MSocketAddressList addresses(hosts, services, nullptr);
    auto linkEvent = MakeLinkEvent(&addresses);
    // A real connection is needed here, because the test checks the disconnection from both ends:
    // the event's own state and the close seen by the server.
    ASSERT_TRUE(linkEvent->Connect(true));
    ASSERT_TRUE(master.Accept());
    RecordingInterconnect interconnect;
    link.SetInterconnectEvent(&interconnect);
    link.SetLinkEvent(linkEvent.get());
    link.SetLinkedSlaveClientTimer(timer);
    link.SetLastLinkedSlaveClientActivity(At(-30));  // the deadline is now
    GetCurrentStateRef() = TECHNICAL_STATE_LINKED_SLAVE;

    LogRecorder log;
    EXPECT_TRUE(link.OnLinkedSlaveClientTimeout());
    EXPECT_TRUE(log.Has(6, "LinkedSlave client connection timeout. Force disconnection."));
    EXPECT_TRUE(timer->IsFinished());
    // The manager drops its pointer as well as finishing the rule, so it no longer refers to a
    // timer that has ended.
    EXPECT_EQ(link.GetLinkedSlaveClientTimer(), nullptr);
    EXPECT_EQ(interconnect.disconnects, 1);
    EXPECT_FALSE(linkEvent->IsConnected());
    EXPECT_TRUE(master.WaitForClose());
}

TEST_F(LinkManagerTest, SlaveTimeoutRevertsToTcpAndAcknowledgesTheLastProcessedMessage) {
    GetCurrentStateRef() = TECHNICAL_STATE_SLAVE;
    RecordingInterconnect interconnect;
    interconnect.SetInUse(true);
    FixedLinkSource source;
    auto linkEvent = MakeLinkEvent();
    link.SetInterconnectEvent(&interconnect);
    link.SetLinkEvent(linkEvent.get());
    link.SetMessageSource(&source);
    link.SetSlaveTimer(timer);
    // Fifteen seconds past the deadline.
    link.SetLastSlaveActivity(At(-45));
    link.SetLinkMedium('S');

    LogRecorder log;
    EXPECT_TRUE(link.OnSlaveTimeout());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].level, 2);
    EXPECT_EQ(log.messages[0].text, "SISCI Slave timeout, reverting to TCP");
    EXPECT_STREQ(link.GetLinkMedium(), "");
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_EQ(link.GetSlaveTimer(), nullptr);
    EXPECT_EQ(interconnect.disconnects, 1);
    EXPECT_FALSE(interconnect.IsInUse());
    // The state itself does not change: the same slave state is applied once more to the
    // interconnect event.
    EXPECT_EQ(interconnect.applied, (std::vector<int32_t>{TECHNICAL_STATE_SLAVE}));
    // After the letter come five zeros, the 1234 of the message source and nine more zeros.
    EXPECT_EQ(ControlQueue(*linkEvent), (std::vector<std::string>{"A000001234000000000"}));
}

// Each case leaves out one partner, and the steps that do not need it must still run. Without the
// interconnect event the acknowledgement is still sent. Without the link event or the message
// source nothing is sent, but the interconnect event is still disconnected.
TEST_F(LinkManagerTest, SlaveTimeoutSkipsWhatIsMissing) {
    const struct {
        const char* name;
        bool interconnect;
        bool linkEvent;
        bool source;
        const char* missing;  // the level-3 line, or null
        bool sent;
    } cases[] = {
        {"no interconnect event", false, true, true, "without interconnect event", true},
        {"no link event", true, false, true, "without link event", false},
        {"no message source", true, true, false, "without message source", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingInterconnect interconnect;
        FixedLinkSource source;
        auto linkEvent = MakeLinkEvent();
        // A manager of its own instead of the fixture's: it has no gateway and no timer, and the
        // time-out must cope with that too.
        MMasterSlaveLinkMgr bare;
        bare.SetInterconnectEvent(c.interconnect ? &interconnect : nullptr);
        bare.SetLinkEvent(c.linkEvent ? linkEvent.get() : nullptr);
        bare.SetMessageSource(c.source ? &source : nullptr);
        bare.SetLastSlaveActivity(At(-1));  // time-out 0: passed

        LogRecorder log;
        EXPECT_TRUE(bare.OnSlaveTimeout());
        EXPECT_TRUE(log.Has(2, "SISCI Slave timeout, reverting to TCP"));
        EXPECT_TRUE(log.Has(3, c.missing));
        EXPECT_EQ(interconnect.disconnects, c.interconnect ? 1 : 0);
        // The link event exists in each case, even where the manager was not given it, so its
        // queue can be checked to be empty.
        EXPECT_EQ(ControlQueue(*linkEvent).size(), c.sent ? 1u : 0u);
    }
}

TEST_F(LinkManagerTest, StoresTheLastProcessedNumberOrZero) {
    FixedLinkSource source;
    link.SetMessageSource(&source);
    link.StoreLastMessageNumber();
    EXPECT_EQ(link.GetStoredMessageNumber(), 1234);
    link.SetMessageSource(nullptr);
    // Without a source the stored 1234 is overwritten with 0 and does not linger.
    link.StoreLastMessageNumber();
    EXPECT_EQ(link.GetStoredMessageNumber(), 0);
}

}  // namespace
