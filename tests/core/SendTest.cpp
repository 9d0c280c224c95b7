/*
 * Tests message dispatch, in which handlers registered for a SendType run in order of
 * registration, inside the SendMsg call. Listeners append their names to one journal held by the
 * fixture, so a test can compare the whole sequence of calls as a list of strings. A handler's
 * identity is its receiver together with its operation, and this decides both what counts as a
 * repeated registration and what an unregister call removes.
 */
#include "core/Send.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldTest.h"

namespace winery {
namespace {

// A receiver that records what it hears, by name.
struct Listener {
    std::string name;
    // Not owned. Listeners of one test share the fixture's journal, which is what puts their calls
    // into a single order.
    std::vector<std::string>* journal;
    // Runs after the name is recorded, so nested sends and exceptions come behind this listener's
    // own entry.
    std::function<void(Payload&)> extra = {};
    void OnMsg(Payload& p) {
        journal->push_back(name);
        if (extra) extra(p);
    }
    void OnOther(Payload&) { journal->push_back(name + ".other"); }
    // The callback holds this listener's address, so the listener must stay alive and unmoved
    // while messages can still reach it.
    BroadcastCallBack Handler() { return BroadcastCallBack(this, &Listener::OnMsg); }
};

class SendTest : public test::WorldTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(SendTest, SendWithoutListenersDoesNothingAndKeepsEmptyListAfterUnregister) {
    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});
    // Uses count because indexing the table would itself create an empty list.
    EXPECT_EQ(Send::Instance().broadcastTable.count(SendType::GoldChange), 0u);

    Listener a{"a", &journal};
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::UnregisterMsg(SendType::GoldChange, a.Handler());
    ASSERT_EQ(Send::Instance().broadcastTable.count(SendType::GoldChange), 1u);
    EXPECT_TRUE(Send::Instance().broadcastTable[SendType::GoldChange].empty());
    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});
    EXPECT_TRUE(journal.empty());
    // Unregistering what is not there, or from a message without a list, is harmless.
    Send::UnregisterMsg(SendType::ShowAircraft, a.Handler());
}

TEST_F(SendTest, HandlersAreEqualByReceiverAndOperation) {
    Listener a{"a", &journal}, b{"b", &journal};
    Send::RegisterMsg(SendType::CtrlUp, a.Handler());
    Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack(&a, &Listener::OnMsg));  // made anew, same pair
    Send::RegisterMsg(SendType::CtrlUp, b.Handler());
    Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack(&a, &Listener::OnOther));
    Send::SendMsg(SendType::CtrlUp, {engine::Vec2{1, 2}});
    // Four registrations give three calls: the repeated pair of a and OnMsg is dropped, while a
    // with OnOther is a handler of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a.other"}));

    journal.clear();
    Send::UnregisterMsg(SendType::CtrlUp, BroadcastCallBack(&a, &Listener::OnMsg));
    Send::SendMsg(SendType::CtrlUp, {engine::Vec2{1, 2}});
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a.other"}));
}

TEST_F(SendTest, DispatchRunsOverASnapshot) {
    Listener first{"first", &journal}, second{"second", &journal}, late{"late", &journal};
    // While handling, the first handler removes the second and adds a new one.
    first.extra = [&](Payload&) {
        Send::UnregisterMsg(SendType::FixMachine, second.Handler());
        Send::RegisterMsg(SendType::FixMachine, late.Handler());
    };
    Send::RegisterMsg(SendType::FixMachine, first.Handler());
    Send::RegisterMsg(SendType::FixMachine, second.Handler());

    // The handlers to call are fixed when the send begins, so second still runs after first has
    // removed it, and late has to wait for the next send.
    Send::SendMsg(SendType::FixMachine);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));

    journal.clear();
    // Here first repeats both changes without effect, since second is already gone and late equals
    // a handler already in the list.
    Send::SendMsg(SendType::FixMachine);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"}));
}

TEST_F(SendTest, NestedSendsRunBeforeTheNextOuterHandler) {
    Listener outer1{"A1", &journal}, outer2{"A2", &journal}, inner1{"B1", &journal}, inner2{"B2", &journal};
    // The inner SendMsg returns only after B1 and B2 have run, which puts them ahead of A2.
    outer1.extra = [&](Payload&) { Send::SendMsg(SendType::DestoryMachine); };
    Send::RegisterMsg(SendType::FixMachine, outer1.Handler());
    Send::RegisterMsg(SendType::FixMachine, outer2.Handler());
    Send::RegisterMsg(SendType::DestoryMachine, inner1.Handler());
    Send::RegisterMsg(SendType::DestoryMachine, inner2.Handler());
    Send::SendMsg(SendType::FixMachine);
    EXPECT_EQ(journal, (std::vector<std::string>{"A1", "B1", "B2", "A2"}));
}

TEST_F(SendTest, PayloadIsSharedAndAHandlerErrorStopsTheDispatch) {
    Listener reader{"reader", &journal}, after{"after", &journal};
    reader.extra = [&](Payload& p) {
        EXPECT_DOUBLE_EQ(p.at(0).As<double>(), 0.4);
        (void)p.at(1).As<int>();  // wrong kind: [1] is a double
    };
    Send::RegisterMsg(SendType::GoldChange, reader.Handler());
    Send::RegisterMsg(SendType::GoldChange, after.Handler());
    // The PayloadError passes through SendMsg to the caller, so after is not reached. The reader
    // is still in the journal because its name is recorded before the payload is read.
    EXPECT_THROW(Send::SendMsg(SendType::GoldChange, {0.4, 10.0}), PayloadError);
    EXPECT_EQ(journal, (std::vector<std::string>{"reader"}));
}

TEST_F(SendTest, MessagesKeepTheirNumbers) {
    const std::vector<std::pair<SendType, int>> cases = {
        {SendType::TimeUpdate, 1},      {SendType::GoldChange, 6},       {SendType::TaskValueChange, 15},
        {SendType::CtrlUp, 18},         {SendType::CanUnloadGrape, 26},  {SendType::ADUpUse, 33},
        {SendType::TutorialChange, 36}, {SendType::HideAircraft, 41},
    };
    for (const auto& [type, number] : cases) EXPECT_EQ(static_cast<int>(type), number) << EnumName(type);
    EXPECT_EQ(EnumCount<SendType>(), 41u);
}

}  // namespace
}  // namespace winery
