/*
 * Exercises a registry that keeps, for each object name, records by message type, and in each
 * record the subscribers to send to. Add creates name and record on demand, SendRaw passes bytes
 * to a record's subscribers, and removing the last subscriber drops the record, and with the last
 * record the name. Subscribers list their records in turn, so the tests check both ends of the
 * link after a change. When told to propagate, RemoveSubscriber also reports what nobody holds any
 * longer to an upstream, here a recording fake.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utility/MsgEnums.h"
#include "utility/MsgSubscriber.h"
#include "utility/Registration.h"
#include "utility/RegistrationUpstream.h"

namespace {

// A connection that keeps what it was sent.
class FakeSubscriber : public CMsgSubscriber {
 public:
  explicit FakeSubscriber(bool sendSucceeds = true) : m_sendSucceeds(sendSucceeds) {}
  bool SendData(const char* data, int length) override {
    // Recorded before the result is returned, so a send that fails still shows that this
    // subscriber was reached.
    sent.emplace_back(data, length);
    return m_sendSucceeds;
  }
  std::vector<std::string> sent;

 private:
  bool m_sendSucceeds;
};

class FakeUpstream : public CRegistrationUpstream {
 public:
  void CancelObjectRegistration(const CString& object, int msgType) override {
    objects.emplace_back(object.Str(), msgType);
  }
  // Each call adds one inner list, so a test can tell one request for two names from two requests
  // for one name each.
  void CancelQuoteRegistrations(const CStringList& quoteNames) override {
    std::vector<std::string> names;
    for (const CString& name : quoteNames) names.push_back(name.Str());
    quoteRequests.push_back(names);
  }
  std::vector<std::pair<std::string, int>> objects;
  std::vector<std::vector<std::string>> quoteRequests;
};

class Registry : public ::testing::Test {
 protected:
  int Send(const char* object, int msgType, bool roundRobin = false) {
    return m_registry.SendRaw("x", 1, object, msgType, roundRobin);
  }

  // Members are destroyed in reverse order, so the subscribers go before the registry, often while
  // still registered. That relies on a dying subscriber taking itself out of its records, which
  // RegistryLifetime checks.
  CRegistration m_registry;
  FakeSubscriber m_a, m_b, m_c;
};

TEST_F(Registry, OnlyTheFirstRegistrationOfATypeIsFirst) {
  // True means that this call created the record for the pair of name and type. Adding the same
  // subscriber again changes nothing, and a second subscriber joins the existing record.
  EXPECT_TRUE(m_registry.Add("ACC1", 19, &m_a));
  EXPECT_FALSE(m_registry.Add("ACC1", 19, &m_a));
  EXPECT_FALSE(m_registry.Add("ACC1", 19, &m_b));
  EXPECT_TRUE(m_registry.Add("ACC1", 20, &m_a));
  EXPECT_TRUE(m_registry.Add("ACC2", 19, &m_a));

  const CMsgType* record = m_registry.Find("ACC1", 19);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetSubscribers(), (std::vector<CMsgSubscriber*>{&m_a, &m_b}));
  EXPECT_EQ(std::string(record->Object), "ACC1");
  EXPECT_EQ(m_a.GetMsgTypes().size(), 3u);  // on each record once
  EXPECT_EQ(m_b.GetMsgTypes(), (std::vector<CMsgType*>{m_registry.Find("ACC1", 19)}));
  // Counts names, not records: ACC1 holds two records and ACC2 one.
  EXPECT_EQ(m_registry.GetCount(), 2);
}

TEST_F(Registry, RegistrationWithoutSubscriberHoldsTheRecord) {
  EXPECT_TRUE(m_registry.Add("ACC1", 19, nullptr));
  EXPECT_TRUE(m_registry.IsRegistered("ACC1", 19));
  EXPECT_FALSE(m_registry.Add("ACC1", 19, &m_a));
  // The null subscriber kept the record alive but is not in its list, so only m_a is counted.
  EXPECT_EQ(Send("ACC1", 19), 1);
}

TEST_F(Registry, RemovingTheLastSubscriberRemovesRecordAndName) {
  m_registry.Add("ACC1", 19, &m_a);
  m_registry.Add("ACC1", 19, &m_b);
  m_registry.Add("ACC1", 20, &m_a);

  // False covers both a request that matched nothing and a removal that left the record with other
  // subscribers; true is kept for the call that makes the record disappear.
  EXPECT_FALSE(m_registry.Remove("ACC9", 19, &m_a));  // no such name
  EXPECT_FALSE(m_registry.Remove("ACC1", 35, &m_a));  // no such record
  EXPECT_FALSE(m_registry.Remove("ACC1", 20, &m_c));  // not a subscriber
  EXPECT_FALSE(m_registry.Remove("ACC1", 19, &m_a));  // m_b remains
  EXPECT_TRUE(m_registry.IsRegistered("ACC1", 19));
  EXPECT_EQ(m_a.GetMsgTypes(), (std::vector<CMsgType*>{m_registry.Find("ACC1", 20)}));

  EXPECT_TRUE(m_registry.Remove("ACC1", 19, &m_b));
  EXPECT_FALSE(m_registry.IsRegistered("ACC1", 19));
  EXPECT_TRUE(m_b.GetMsgTypes().empty());
  EXPECT_EQ(m_registry.GetCount(), 1);

  EXPECT_TRUE(m_registry.Remove("ACC1", 20, &m_a));
  EXPECT_EQ(m_registry.GetCount(), 0);
  for (int type : {19, 20, 35}) EXPECT_FALSE(m_registry.IsRegistered("ACC1", type));
  EXPECT_TRUE(m_a.GetMsgTypes().empty());
}

TEST_F(Registry, BroadcastReachesEverySubscriberInOrderAndCountsFailures) {
  FakeSubscriber failing(false);
  m_registry.Add("ACC1", 19, &m_a);
  m_registry.Add("ACC1", 19, &failing);
  m_registry.Add("ACC1", 19, &m_b);
  // The result counts the subscribers tried, not the successes: the failing one in the middle
  // neither lowers it nor stops the round.
  EXPECT_EQ(m_registry.SendRaw("19=1~", 5, "ACC1", 19, false), 3);
  EXPECT_EQ(m_a.sent, std::vector<std::string>{"19=1~"});
  EXPECT_EQ(failing.sent.size(), 1u);
  EXPECT_EQ(m_b.sent.size(), 1u);
  m_registry.RemoveSubscriber(&failing, false);
}

TEST_F(Registry, NothingIsSentWithoutNameOrRecord) {
  // An empty name is not stored, so the sends below find nothing even though a subscriber was
  // given.
  m_registry.Add("", 19, &m_a);
  EXPECT_EQ(Send("", 19), 0);
  EXPECT_EQ(Send(nullptr, 19), 0);
  EXPECT_FALSE(m_registry.IsRegistered("", 19));
  EXPECT_EQ(Send("ACC1", 19), 0);
  EXPECT_TRUE(m_a.sent.empty());
}

TEST_F(Registry, RoundRobinTakesSubscribersInTurn) {
  for (FakeSubscriber* s : {&m_a, &m_b, &m_c}) m_registry.Add("-NEWS-", 76, s);
  std::vector<const CMsgSubscriber*> order;
  for (int i = 0; i < 4; ++i) {
    // The result of a send does not say who got it, so the sizes before and after are compared.
    // The fourth send wraps round to m_a.
    const size_t before[] = {m_a.sent.size(), m_b.sent.size(), m_c.sent.size()};
    EXPECT_EQ(Send("-NEWS-", 76, true), 1);
    if (m_a.sent.size() > before[0]) order.push_back(&m_a);
    if (m_b.sent.size() > before[1]) order.push_back(&m_b);
    if (m_c.sent.size() > before[2]) order.push_back(&m_c);
  }
  EXPECT_EQ(order, (std::vector<const CMsgSubscriber*>{&m_a, &m_b, &m_c, &m_a}));
}

TEST_F(Registry, GroupedSendsGoToTheGroupsSubscribers) {
  m_registry.Add("ACC1", MsgTypes::AcctEventGroupMsg, &m_a);
  m_registry.Add("ACC1", MsgTypes::TradeUpdateMsg, &m_b);
  // The grouped send looks up the record of the type's group, here AcctEventGroupMsg, and so
  // bypasses m_b, which registered for the type itself. The plain send further down does the
  // opposite.
  EXPECT_EQ(m_registry.SendRawGrouped("x", 1, "ACC1", MsgTypes::TradeUpdateMsg, false), 1);
  EXPECT_EQ(m_a.sent.size(), 1u);
  EXPECT_TRUE(m_b.sent.empty());
  EXPECT_EQ(m_registry.SendRaw("x", 1, "ACC1", MsgTypes::TradeUpdateMsg, false), 1);
  EXPECT_EQ(m_b.sent.size(), 1u);
  EXPECT_EQ(m_a.sent.size(), 1u);
}

TEST_F(Registry, DroppingASubscriberCancelsWhatOnlyItHeld) {
  FakeUpstream upstream;
  m_registry.SetUpstream(&upstream);
  m_registry.Add("IBM@N", MsgTypes::QuoteMsg, &m_a);
  m_registry.Add("ACC1", MsgTypes::AcctEventGroupMsg, &m_a);
  m_registry.Add("MSFT@Q", MsgTypes::QuoteMsg, &m_a);
  m_registry.Add("MSFT@Q", MsgTypes::QuoteMsg, &m_b);  // still wanted by m_b

  EXPECT_TRUE(m_registry.RemoveSubscriber(&m_a, true));
  // Each registration is cancelled by one route only: ACC1 singly with its type, IBM@N in the list
  // of quote names. MSFT@Q appears in neither because m_b still holds it.
  EXPECT_EQ(upstream.objects,
            (std::vector<std::pair<std::string, int>>{{"ACC1", MsgTypes::AcctEventGroupMsg}}));
  EXPECT_EQ(upstream.quoteRequests, (std::vector<std::vector<std::string>>{{"IBM@N"}}));
  EXPECT_TRUE(m_a.GetMsgTypes().empty());
  EXPECT_FALSE(m_registry.IsRegistered("IBM@N", MsgTypes::QuoteMsg));
  EXPECT_FALSE(m_registry.IsRegistered("ACC1", MsgTypes::AcctEventGroupMsg));
  EXPECT_TRUE(m_registry.IsRegistered("MSFT@Q", MsgTypes::QuoteMsg));
  EXPECT_EQ(m_registry.GetCount(), 1);

  EXPECT_FALSE(m_registry.RemoveSubscriber(&m_c, true));  // held nothing
  EXPECT_EQ(upstream.objects.size(), 1u);
  EXPECT_EQ(upstream.quoteRequests.size(), 1u);
}

TEST_F(Registry, DroppingWithoutPropagatingCancelsNothing) {
  FakeUpstream upstream;
  m_registry.SetUpstream(&upstream);
  m_registry.Add("IBM@N", MsgTypes::QuoteMsg, &m_a);
  m_registry.Add("ACC1", 19, &m_a);
  // False although both names are removed: the result does not tell whether the subscriber held
  // anything.
  EXPECT_FALSE(m_registry.RemoveSubscriber(&m_a, false));
  EXPECT_TRUE(upstream.objects.empty());
  EXPECT_TRUE(upstream.quoteRequests.empty());
  EXPECT_EQ(m_registry.GetCount(), 0);
}

TEST_F(Registry, QuoteNamesOneAtATime) {
  for (const char* name : {"ACC1", "IBM@N", "-NEWS-", "MSFT@Q", "TRD1-S"}) {
    // The same type for all five, so the walk below can only be picking quote names by the name
    // itself.
    m_registry.Add(name, 13, &m_a);
  }
  std::vector<std::string> names;
  // The registry keeps the position of the walk: GetFirstQuoteName restarts it, and an empty name
  // marks the end.
  for (CString name = m_registry.GetFirstQuoteName(); !name.IsEmpty();
       name = m_registry.GetNextQuoteName()) {
    names.push_back(name.Str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"IBM@N", "MSFT@Q"}));
  EXPECT_TRUE(m_registry.GetNextQuoteName().IsEmpty());  // stays at the end
  EXPECT_EQ(std::string(m_registry.GetFirstQuoteName()), "IBM@N");
  // Removes the name that would come next while the walk rests on IBM@N; the walk must then end
  // rather than return it.
  m_registry.Remove("MSFT@Q", 13, &m_a);
  EXPECT_TRUE(m_registry.GetNextQuoteName().IsEmpty());
}

TEST_F(Registry, SetEntryReplacesANamesRecords) {
  m_registry.Add("TRD1-S", 60, &m_a);
  CMsgTypeList list;
  list.push_back(std::make_unique<CMsgType>(19));
  list.push_back(std::make_unique<CMsgType>(20));
  // The list is moved in, and with it the ownership of the records. It replaces the old records
  // rather than joining them, so type 60 is gone.
  m_registry.SetEntry("TRD1-S", std::move(list));
  // A name set with an empty list stays in the entries, whereas Remove drops a name along with its
  // last record.
  m_registry.SetEntry("EMPTY", CMsgTypeList());

  EXPECT_TRUE(m_a.GetMsgTypes().empty());  // its record went with the old list
  EXPECT_FALSE(m_registry.IsRegistered("TRD1-S", 60));
  EXPECT_TRUE(m_registry.IsRegistered("TRD1-S", 20));
  ASSERT_EQ(m_registry.GetEntries().size(), 2u);
  const CMsgTypeList& records = m_registry.GetEntries().at(CString("TRD1-S"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->MsgType, 19);
  EXPECT_EQ(records[1]->MsgType, 20);
  EXPECT_TRUE(m_registry.GetEntries().at(CString("EMPTY")).empty());
}

TEST(RegistryLifetime, NeitherSideKeepsAPointerToTheOtherOnceGone) {
  auto subscriber = std::make_unique<FakeSubscriber>();
  {
    CRegistration registry;
    registry.Add("ACC1", 19, subscriber.get());
    registry.Add("ACC2", 19, subscriber.get());
  }
  EXPECT_TRUE(subscriber->GetMsgTypes().empty());

  CRegistration registry;
  registry.Add("ACC1", 19, subscriber.get());
  // The opposite order to the block above: now the subscriber goes first. Its record stays,
  // without subscribers, unlike after Remove.
  subscriber.reset();
  const CMsgType* record = registry.Find("ACC1", 19);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->GetSubscribers().empty());
  EXPECT_EQ(registry.SendRaw("x", 1, "ACC1", 19, false), 0);
  // Taking turns must also cope with an empty list, where there is nobody to pick.
  EXPECT_EQ(registry.SendRaw("x", 1, "ACC1", 19, true), 0);
}

TEST(MsgTypeGroups, TypesStandForTheirGroup) {
  struct Case {
    int group;
    std::vector<int> members;
  };
  const Case cases[] = {
      {158, {6, 50, 52, 54, 56, 58, 65, 111, 115, 117, 119, 142, 168, 175}},
      {159, {2, 17, 21, 23, 26, 28, 36, 48, 72, 97, 98, 101, 124, 132, 152, 154, 156, 172}},
      {160, {19, 20, 25, 35, 63, 113, 114, 130, 131, 143, 144, 145, 146, 147, 194}},
  };
  int grouped = 0;
  for (const Case& c : cases) {
    for (int type : c.members) EXPECT_EQ(MsgTypeGroup(type), c.group) << type;
    grouped += static_cast<int>(c.members.size());
  }
  int counted = 0;
  // The loop above sees only the listed types. Counting each type that maps to something else
  // catches an unlisted one: the lists hold 14, 18 and 15 types, so the count must be 47.
  for (int type = -1; type <= 200; ++type) {
    if (MsgTypeGroup(type) != type) ++counted;
  }
  EXPECT_EQ(counted, grouped);  // every other type stands for itself
  EXPECT_EQ(MsgTypeGroup(MsgTypes::QuoteMsg), MsgTypes::QuoteMsg);
  EXPECT_EQ(MsgTypeGroup(MsgTypes::AcctEventGroupMsg), MsgTypes::AcctEventGroupMsg);
}

}  // namespace
