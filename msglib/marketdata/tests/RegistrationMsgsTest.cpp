/*
 * Checks the messages that carry registrations and the functions that deliver through a registry.
 * CRegisterMsg is tested as a list of objects and message types that keeps its order, and
 * CRegistrationTableMsg as nested blocks written from a CRegistration and rebuilt into its own
 * Table. The table goes out only through the OrvEncode overload that takes the table and a filter.
 * The last test sends messages to subscribers that record the frames they get, and checks the
 * returned counts against those records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"
#include "utility/MsgSubscriber.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

TEST(RegisterMsg, DefaultRegistersWithNothingListed) {
  CRegisterMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "19=1~");
}

TEST(RegisterMsg, ListsTravelInOrderWithDuplicates) {
  CRegisterMsg m;
  m.Registering = false;
  // The second argument asks for the "-S" ending, so TRD1 is listed as TRD1-S. The empty name
  // further down is ignored, which is why three calls give two 20= fields.
  m.AddObject("TRD1", true);
  m.AddObject("ACC1", false);
  m.AddObject("", false);
  for (MsgTypes t : {MsgTypes(35), MsgTypes(19), MsgTypes(20), MsgTypes(19)}) m.AddMsgType(t);
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "19=0~20=TRD1-S~20=ACC1~21=35~21=19~21=20~21=19~");
  auto back = Receive<CRegisterMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->Registering);
  EXPECT_EQ(back->GetObjects(), (std::vector<CString>{"TRD1-S", "ACC1"}));
  EXPECT_EQ(back->GetMsgTypes(),
            (std::vector<MsgTypes>{MsgTypes(35), MsgTypes(19), MsgTypes(20), MsgTypes(19)}));
}

TEST(RegisterMsg, ClearEmptiesTheListsOnly) {
  CRegisterMsg m;
  m.Registering = false;
  m.AddObject("A", false);
  m.AddMsgType(MsgTypes(19));
  m.Clear();
  EXPECT_EQ(m.GetObjectCount(), 0);
  EXPECT_EQ(m.GetMsgTypeCount(), 0);
  EXPECT_FALSE(m.Registering);
}

// Builds a type list in the order given, with each entry owned by the list. An empty argument
// gives an empty list, which SetEntry still stores under its name.
CMsgTypeList Types(std::initializer_list<int> types) {
  CMsgTypeList list;
  for (int t : types) list.push_back(std::make_unique<CMsgType>(t));
  return list;
}

class RegistrationTable : public testing::Test {
 protected:
  void SetUp() override {
    table.SetEntry("ACC1", Types({19, 20}));
    table.SetEntry("TRD1-S", Types({60}));
    table.SetEntry("IBM@*", Types({13}));
    table.SetEntry("EMPTY", Types({}));
  }
  // Encodes the fixture's table; a null filter asks for the whole table. The check is EXPECT_TRUE
  // because the ASSERT macros need a function that returns void.
  std::string Encode(const CStringList* filter) {
    CRegistrationTableMsg m;
    CString out;
    EXPECT_TRUE(m.OrvEncode(out, &table, filter));
    return BodyOf(out);
  }
  CRegistration table;
};

TEST_F(RegistrationTable, QuoteNamesStayOutAndEveryOtherNameGoesWithItsTypes) {
  // The pair 23=5 and 24=5 encloses the table, 25=6 and 26=6 a name, 23=3 and 24=3 its type list,
  // and 25=4 and 26=4 one type. EMPTY keeps its name and an empty list. Names come out sorted, so
  // EMPTY precedes TRD1-S although it was entered later.
  EXPECT_EQ(Encode(nullptr),
            "23=5~"
            "25=6~3=ACC1~26=6~23=3~25=4~2=19~26=4~25=4~2=20~26=4~24=3~"
            "25=6~3=EMPTY~26=6~23=3~24=3~"
            "25=6~3=TRD1-S~26=6~23=3~25=4~2=60~26=4~24=3~"
            "24=5~");
}

TEST_F(RegistrationTable, FilterListNamesTheEntriesSent) {
  CStringList filter;
  filter.AddTail("TRD1-S");
  EXPECT_EQ(Encode(&filter), "23=5~25=6~3=TRD1-S~26=6~23=3~25=4~2=60~26=4~24=3~24=5~");
  CStringList none;
  // An empty filter is not the same as a null one: it selects no entry, and only the enclosing
  // pair is written.
  EXPECT_EQ(Encode(&none), "23=5~24=5~");
}

TEST_F(RegistrationTable, DecodedTableHasTheSameNamesAndTypesInOrder) {
  CRegistrationTableMsg sender;
  CString out;
  ASSERT_TRUE(sender.OrvEncode(out, &table, nullptr));
  auto back = Receive<CRegistrationTableMsg>(out.Str());
  ASSERT_TRUE(back);
  const auto& entries = back->Table.GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  const CMsgTypeList& acc = entries.at("ACC1");
  ASSERT_EQ(acc.size(), 2u);
  EXPECT_EQ(acc[0]->MsgType, 19);
  EXPECT_EQ(acc[1]->MsgType, 20);
  // Only the type numbers travel, so a decoded type has no object and no subscribers.
  EXPECT_EQ(acc[1]->Object, "");
  EXPECT_TRUE(acc[1]->GetSubscribers().empty());
  EXPECT_TRUE(entries.at("EMPTY").empty());
}

TEST_F(RegistrationTable, VirtualEncodeWritesNoTable) {
  CRegistrationTableMsg m;
  m.Table.SetEntry("ACC1", Types({19}));
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // The message's own Table is filled, yet the body is empty: the overload without a table
  // argument does not write it.
  EXPECT_EQ(BodyOf(out), "");
}

TEST(RegistrationTableMsg, FieldsOutOfPlaceAreDroppedAndARepeatedNameKeepsItsLastList) {
  auto m = Receive<CRegistrationTableMsg>(
      TextFrame(8,
                "12=1~2=77~26=4~24=3~"                        // nothing open
                "3=A~23=3~25=4~2=1~26=4~24=3~"                // A: 1
                "3=A~23=3~25=4~2=2~26=4~25=4~2=3~26=4~24=3~"  // A again: 2, 3
                "23=3~25=4~2=9~26=4~24=3~"                    // a list without a name
                "3=B~25=4~2=5~26=4~23=3~24=3~"));             // a type outside a list
  ASSERT_TRUE(m);
  const auto& entries = m->Table.GetEntries();
  // The values 77 and 9 arrive while no name is open, so they create no entry, and 9 is not added
  // to the A that was closed before it. The second list of A replaces the first, leaving 2 and 3.
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(entries.at("A").size(), 2u);
  EXPECT_EQ(entries.at("A")[1]->MsgType, 3);
  EXPECT_TRUE(entries.at("B").empty());
}

}  // namespace

// A subscriber that keeps the frames it was sent.
class CFrameKeeper : public CMsgSubscriber {
 public:
  // Copies the bytes with their explicit length, so a zero byte inside a frame would be kept.
  bool SendData(const char* data, int length) override {
    frames.emplace_back(data, static_cast<std::size_t>(length));
    return true;
  }
  std::vector<std::string> frames;
};

TEST(RegistrySends, AMessageGoesEncodedOnceToItsGroupsOrItsOwnTypesSubscribers) {
  CRegistration registry;
  CFrameKeeper events;
  CFrameKeeper trades;
  CFrameKeeper turn[3];
  registry.Add("ACC1", MsgTypes::AcctEventGroupMsg, &events);
  registry.Add("ACC1", MsgTypes::TradeUpdateMsg, &trades);
  for (CFrameKeeper& keeper : turn) registry.Add("ROUND", MsgTypes::GeneralMsg, &keeper);
  CGeneralMsg msg;
  msg.MsgType = MsgTypes::TradeUpdateMsg;
  msg.Object = "ACC1";
  // With a null object name the message's own Object, ACC1, selects the subscribers. The two calls
  // reach one subscriber each: the group's here, the one for the message's own type in the next.
  EXPECT_EQ(SendToSubscribers(registry, &msg, nullptr, false), 1);
  EXPECT_EQ(SendToSubscribersByType(registry, &msg, nullptr, false), 1);
  ASSERT_EQ(events.frames.size(), 1u) << "the trade reaches its group's subscribers";
  ASSERT_EQ(trades.frames.size(), 1u) << "and by its type those of its own type";
  CString expected;
  ASSERT_TRUE(msg.OrvEncode(expected));
  // The subscriber must hold the same bytes that a fresh encode of the message gives.
  EXPECT_EQ(events.frames[0], expected.Str());
  // A name passed in takes the place of the message's Object, and a name without subscribers gives
  // a count of 0.
  EXPECT_EQ(SendToSubscribers(registry, &msg, "NOBODY", false), 0);

  CGeneralMsg round;
  // With the last argument true a call serves one subscriber and the next call moves on, so three
  // calls give each of the three keepers one frame.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendToSubscribers(registry, &round, "ROUND", true), 1);
  for (CFrameKeeper& keeper : turn) EXPECT_EQ(keeper.frames.size(), 1u) << "each in turn once";
}
