/*
 * Checks the name lookup over the enums of EnumNames.h from two sides. A shared template walks
 * each table from 0 up to a highest value passed in as a literal, and a list of spot checks pins
 * single constants to both their number and their text. The walk asks only for distinct, non-empty
 * names, so two swapped names pass it; the spot checks catch that for the entries they list. A
 * table that grows needs its literal raised in the walk and, where a kHighest is compared, there
 * as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "utility/EnumNames.h"

namespace {

// Walks a whole table: every value up to the highest has a name of its own, and the lookup
// leaves the table for the value above it and for negative values.
template <typename Enum>
void ExpectWholeTable(int highest, int unnamedCount = 0) {
  std::set<std::string> names;
  int unnamed = 0;
  for (int value = 0; value <= highest; ++value) {
    const char* name = ToString(static_cast<Enum>(value));
    // Fatal, because the std::string built from the name below must not be given a null pointer.
    // It leaves only this helper, so the walks of the other tables still run.
    ASSERT_NE(name, nullptr) << value;
    ASSERT_STRNE(name, "") << value;
    // Value 0 may itself be named "Unknown" and then counts as a real name. Above 0 that text
    // marks a gap, which skips the insert: for MsgTypes, 74 and 75 would otherwise fail as
    // duplicates.
    if (value > 0 && std::string(name) == "Unknown") {
      ++unnamed;
      continue;
    }
    EXPECT_TRUE(names.insert(name).second) << "name given twice: " << name;
  }
  // Compared exactly, so a gap that gains a name fails just as a new gap does.
  EXPECT_EQ(unnamed, unnamedCount);
  EXPECT_STREQ(ToString(static_cast<Enum>(highest + 1)), "Unknown");
  EXPECT_STREQ(ToString(static_cast<Enum>(-1)), "Unknown");
  // The lowest int, written as a subtraction because 2147483648 does not fit an int before the
  // minus is applied.
  EXPECT_STREQ(ToString(static_cast<Enum>(-2147483647 - 1)), "Unknown");
}

TEST(EnumNames, EveryTableIsCompleteAndEndsInUnknown) {
  // 74 and 75 carry no message, so they read as unknown.
  ExpectWholeTable<MsgTypes>(194, 2);
  // The argument is the highest value itself, not a count: 703 walks 704 values and then expects
  // 704 to read as unknown.
  ExpectWholeTable<MsgTags>(703);
  ExpectWholeTable<MsgReasons>(53);
  ExpectWholeTable<MsgRejectReasons>(41);
  ExpectWholeTable<OrderStatus>(17);
  ExpectWholeTable<PriceTypes>(28);
  ExpectWholeTable<ProcessTypes>(21);
  ExpectWholeTable<MsgListTypes>(40);
  ExpectWholeTable<QuoteSources>(60);
  ExpectWholeTable<StatusRejectKinds>(13);
  ExpectWholeTable<LinkStates>(6);
  ExpectWholeTable<ConnectionStates>(6);
  ExpectWholeTable<ProcessCommands>(2);
}

TEST(EnumNames, HighestConstantsMatchTheTables) {
  EXPECT_EQ(MsgTypesNs::kHighest, 194);
  EXPECT_EQ(MsgTagsNs::kHighest, 703);
  EXPECT_EQ(MsgReasonsNs::kHighest, 53);
  EXPECT_EQ(MsgRejectReasonsNs::kHighest, 41);
  EXPECT_EQ(MsgListTypesNs::kHighest, 40);
  EXPECT_EQ(QuoteSourcesNs::kHighest, 60);
}

TEST(EnumNames, ConstantsAndNamesAgree) {
  // The value is a plain int so that constants of different enums fit one list. ToString is called
  // inside each row, where the argument still has its enum type and so selects the right table.
  struct Case {
    int value;
    const char* name;
    int expected;
    const char* expectedName;
  };
  const Case cases[] = {
      {MsgTypes::PingMsg, ToString(MsgTypes::PingMsg), 1, "PingMsg"},
      {MsgTypes::MailListRplyMsg, ToString(MsgTypes::MailListRplyMsg), 73, "MailListRplyMsg"},
      {MsgTypes::NewsHeadlineMsg, ToString(MsgTypes::NewsHeadlineMsg), 76, "NewsHeadlineMsg"},
      {MsgTypes::CompressionMsg, ToString(MsgTypes::CompressionMsg), 170, "CompressionMsg"},
      {MsgTypes::Quote2Msg, ToString(MsgTypes::Quote2Msg), 185, "Quote2Msg"},
      {MsgTypes::RiskUpdateMsg, ToString(MsgTypes::RiskUpdateMsg), 194, "RiskUpdateMsg"},
      {MsgTags::Sym, ToString(MsgTags::Sym), 29, "Sym"},
      {MsgTags::PriceDisplay, ToString(MsgTags::PriceDisplay), 253, "PriceDisplay"},
      {MsgTags::OrigBodyLen, ToString(MsgTags::OrigBodyLen), 267, "OrigBodyLen"},
      {MsgTags::_52WeekHigh, ToString(MsgTags::_52WeekHigh), 276, "52WeekHigh"},
      {MsgTags::_52WeekLow, ToString(MsgTags::_52WeekLow), 277, "52WeekLow"},
      {MsgTags::BeginListItem2, ToString(MsgTags::BeginListItem2), 656, "BeginListItem2"},
      {MsgTags::SMA, ToString(MsgTags::SMA), 693, "SMA"},
      {MsgTags::CrossLmtPrice, ToString(MsgTags::CrossLmtPrice), 703, "CrossLmtPrice"},
      {MsgReasons::Create, ToString(MsgReasons::Create), 3, "Create"},
      {MsgReasons::GetMarginTiers, ToString(MsgReasons::GetMarginTiers), 53, "GetMarginTiers"},
      {MsgRejectReasons::DupeClOrdId, ToString(MsgRejectReasons::DupeClOrdId), 10, "DupeClOrdId"},
      {MsgRejectReasons::Critical, ToString(MsgRejectReasons::Critical), 41, "Critical"},
      {OrderStatus::Statused, ToString(OrderStatus::Statused), 17, "Statused"},
      {PriceTypes::Funari, ToString(PriceTypes::Funari), 28, "Funari"},
      {ProcessTypes::Fastwater, ToString(ProcessTypes::Fastwater), 21, "Fastwater"},
      {MsgListTypes::Unknow, ToString(MsgListTypes::Unknow), 0, "Unknow"},
      {MsgListTypes::AcctGroupIdItem, ToString(MsgListTypes::AcctGroupIdItem), 40,
       "AcctGroupIdItem"},
      {QuoteSources::First, ToString(QuoteSources::First), 0, "First"},
      {QuoteSources::_InetBook, ToString(QuoteSources::_InetBook), 24, "_InetBook"},
      {QuoteSources::NewsBrazilian, ToString(QuoteSources::NewsBrazilian), 60, "NewsBrazilian"},
      {StatusRejectKinds::EndOfMsg, ToString(StatusRejectKinds::EndOfMsg), 13, "EndOfMsg"},
      {LinkStates::Bad, ToString(LinkStates::Bad), 4, "Bad"},
      {ConnectionStates::Last, ToString(ConnectionStates::Last), 6, "Last"},
      {ProcessCommands::Shutdown, ToString(ProcessCommands::Shutdown), 2, "Shutdown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, c.expected) << c.expectedName;
    EXPECT_STREQ(c.name, c.expectedName);
  }
}

TEST(EnumNames, OutOfTableValuesReadUnknown) {
  EXPECT_STREQ(ToString(static_cast<OrderStatus>(18)), "Unknown");
  EXPECT_STREQ(ToString(static_cast<MsgTypes>(195)), "Unknown");
  EXPECT_STREQ(ToString(static_cast<MsgTags>(704)), "Unknown");
  // The process kind the feed bridge reports has no name here.
  EXPECT_STREQ(ToString(static_cast<ProcessTypes>(157)), "Unknown");
  EXPECT_STREQ(ToString(static_cast<MsgTypes>(74)), "Unknown");
}

}  // namespace
