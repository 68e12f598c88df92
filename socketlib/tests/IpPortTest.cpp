/*
 * Pins how a record of host, address and port is compared, set up and copied. Equality looks at
 * those three, a new record starts with fixed times and counts, and its owned block stays behind
 * when the record is copied.
 */
#include <gtest/gtest.h>

#include "utility/IpPort.h"

namespace {

TEST(IpPort, RecordsCompareByHostAddressAndPortOnly) {
  CIpPort a("quotes1", "10.1.2.3", 7000);
  CIpPort b("quotes1", "10.1.2.3", 7000);
  // A new record has a count of 5 and a start in 2000, so 9 and 0 really make b differ from a.
  b.FirstCount = 9;
  b.Flag = 1;
  b.StartTime = 0;
  EXPECT_TRUE(CIpPort::CompareElements(&a, &b));
  struct Case {
    const char* name;
    CIpPort other;
  };
  const Case unequal[] = {
      {"host differs in case", CIpPort("Quotes1", "10.1.2.3", 7000)},
      {"other address", CIpPort("quotes1", "10.1.2.4", 7000)},
      {"other port", CIpPort("quotes1", "10.1.2.3", 7001)},
  };
  for (const Case& c : unequal) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(CIpPort::CompareElements(&a, &c.other));
  }
}

TEST(IpPort, ANewRecordHasTheDefaultsOfClear) {
  CIpPort r("h", "1.2.3.4", 80);
  EXPECT_EQ(r.StartTime, MakeLocalTime(2000, 1, 1, 8));
  EXPECT_EQ(r.EndTime, MakeLocalTime(2000, 1, 1, 18));
  LocalTimeParts start = ToLocalParts(r.StartTime);
  EXPECT_EQ(start.year, 2000);
  EXPECT_EQ(start.hour, 8);
  EXPECT_EQ(r.FirstCount, 5);
  EXPECT_EQ(r.SecondCount, 5);
  EXPECT_EQ(r.ValueD, -1);
  EXPECT_EQ(r.Port, 80u);
}

TEST(IpPort, CopiesLeaveTheOwnedBlockWithItsRecord) {
  CIpPort a("h", "1.2.3.4", 80);
  a.OwnedBlock = std::make_unique<std::string>("mine");
  CIpPort copy(a);
  EXPECT_EQ(copy, a);
  EXPECT_EQ(copy.OwnedBlock, nullptr);
  CIpPort target("x", "5.6.7.8", 1);
  target.OwnedBlock = std::make_unique<std::string>("theirs");
  // Assignment takes over the fields but leaves the target's own block in place, neither replaced
  // by a's nor emptied.
  target = a;
  EXPECT_EQ(target.HostName, "h");
  ASSERT_NE(target.OwnedBlock, nullptr);
  EXPECT_EQ(*target.OwnedBlock, "theirs");
}

}  // namespace
