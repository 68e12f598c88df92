#include <gtest/gtest.h>

#include <vector>

#include "manager/maint/traders/TraderConnections.h"

namespace {

using namespace TraderEdit;

std::unique_ptr<CLoginServerItem> Entry(const char* type, const char* region, const char* ip,
                                        int port) {
  auto entry = std::make_unique<CLoginServerItem>();
  entry->ServerType = type;
  entry->Region = region;
  entry->Ip = ip;
  entry->Port = port;
  return entry;
}

TEST(TraderConnections, SavedDefaultsReadAsTheyWereWritten) {
  struct SCase {
    CString text;
    ServerRows rows;
  };
  const CString longHost(std::string(60, 'h').c_str());
  const SCase cases[] = {
      {"", {}},
      {"10.0.0.2:7000,10.0.0.1:7001,", {{"10.0.0.1", 7001}, {"10.0.0.2", 7000}}},
      // A piece without a port takes the one before it, 0 at first.
      {"10.0.0.1,10.0.0.9:80,10.0.0.5", {{"10.0.0.1", 0}, {"10.0.0.5", 80}, {"10.0.0.9", 80}}},
      // Two ports of one address are both kept; a trailing comma adds nothing.
      {"10.0.0.1:1,10.0.0.1:2,", {{"10.0.0.1", 1}, {"10.0.0.1", 2}}},
      // A piece without a host is skipped; a name follows the addresses.
      {":80,feed.example:90,,10.0.0.3:91", {{"10.0.0.3", 91}, {"feed.example", 90}}},
      {longHost + ":5", {{longHost.Left(51), 5}}},
      // A name is cut between its characters.
      {longHost.Left(50) + "\xC3\xA9:6", {{longHost.Left(50), 6}}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(ParseServerDefaults(c.text), c.rows) << c.text.GetString();
    EXPECT_EQ(ParseServerDefaults(FormatServerDefaults(c.rows)), c.rows) << c.text.GetString();
  }
  EXPECT_EQ(FormatServerDefaults({{"10.0.0.1", 7001}, {"h", 2}}), "10.0.0.1:7001,h:2,");
}

TEST(TraderConnections, EntriesGoToTheirListsAndComeBackByList) {
  std::vector<std::unique_ptr<CLoginServerItem>> entries;
  entries.push_back(Entry("QCS", "EUROPE", "10.0.0.7", 7));
  entries.push_back(Entry("CS", "NA", "10.0.0.2", 2));
  entries.push_back(Entry("CS", "", "9.0.0.1", 1));
  // An unusual quote type in a known region shows and goes back as a quote server.
  entries.push_back(Entry("XQ", "NA", "10.0.0.3", 3));
  // No known region: not shown, so not sent again.
  entries.push_back(Entry("QCS", "MARS", "10.0.0.4", 4));
  const ServerLists lists = SplitServers(entries, "CS");
  EXPECT_EQ(lists[0], (ServerRows{{"9.0.0.1", 1}, {"10.0.0.2", 2}}));
  EXPECT_EQ(lists[1], (ServerRows{{"10.0.0.3", 3}}));
  EXPECT_EQ(lists[4], (ServerRows{{"10.0.0.7", 7}}));
  EXPECT_TRUE(lists[2].empty());

  const auto built = BuildServers(lists);
  ASSERT_EQ(built.size(), 4U);
  const struct {
    const char* type;
    const char* region;
    const char* ip;
  } expected[] = {{"CS", "", "9.0.0.1"},
                  {"CS", "", "10.0.0.2"},
                  {"QCS", "NA", "10.0.0.3"},
                  {"QCS", "EUROPE", "10.0.0.7"}};
  for (std::size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(built[i]->ServerType, expected[i].type) << i;
    EXPECT_EQ(built[i]->Region, expected[i].region) << i;
    EXPECT_EQ(built[i]->Ip, expected[i].ip) << i;
    EXPECT_TRUE(built[i]->Station.IsEmpty());
  }
  const char* const keys[] = {"CS_", "QCS_NA", "QCS_LA", "QCS_ASIA", "QCS_EUROPE", "QCS_OPT"};
  for (int list = 0; list < kServerListCount; ++list)
    EXPECT_EQ(ServerDefaultsKey(list), keys[list]);
}

TEST(TraderConnections, AddressesAndDuplicates) {
  EXPECT_EQ(DottedAddress("10.1.2.3"), 0x0A010203U);
  for (const char* notDotted : {"", "10.1.2", "10.1.2.3.4", "10.1.2.256", "host", "1.2.3.4x"}) {
    EXPECT_EQ(DottedAddress(notDotted), 0U) << notDotted;
  }
  EXPECT_EQ(FormatDotted(0x0A010203U), "10.1.2.3");
  const ServerRows rows = {{"10.1.2.3", 80}, {"10.1.2.4", 80}};
  EXPECT_TRUE(HasServer(rows, 0x0A010203U, 80, -1));
  EXPECT_FALSE(HasServer(rows, 0x0A010203U, 81, -1));
  // The row being edited is no duplicate of itself.
  EXPECT_FALSE(HasServer(rows, 0x0A010203U, 80, 0));
  EXPECT_TRUE(HasServer(rows, 0x0A010204U, 80, 0));
}

TEST(TraderConnections, NamesSortByTheirLookedUpAddressOnceKnown) {
  ServerRows rows = {{"zeta.example", 1}, {"10.0.0.9", 1}, {"alpha.example", 1}, {"10.0.0.1", 1}};
  // Names not looked up yet follow the addresses, by their text.
  SortServerRows(rows, [](const CString&) { return 0U; });
  const auto hosts = [&rows] {
    std::vector<CString> texts;
    for (const SServerRow& row : rows) texts.push_back(row.host);
    return texts;
  };
  EXPECT_EQ(hosts(),
            (std::vector<CString>{"10.0.0.1", "10.0.0.9", "alpha.example", "zeta.example"}));
  // Once known, a name takes its address's place; one still unknown stays at the end.
  SortServerRows(rows,
                 [](const CString& host) { return host == "zeta.example" ? 0x0A000005U : 0U; });
  EXPECT_EQ(hosts(),
            (std::vector<CString>{"10.0.0.1", "zeta.example", "10.0.0.9", "alpha.example"}));
}

}  // namespace
