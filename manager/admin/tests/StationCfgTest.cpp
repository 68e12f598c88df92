/*
 * Checks how a station's permissions, feature words, limits and contact data are filled from
 * messages. A station configuration or a station update refills the object, while a login reply
 * changes just the feature words; each fill runs the changed handler once. Market permissions are
 * bits spread over entitlement words of 32, so market 64 is bit 0 of word 2. The fixture counts
 * handler calls to catch missing or doubled refreshes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "manager/admin/StationCfg.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/marketdata/LoginMsg.h"

namespace {

class StationConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg.SetChangedHandler([this] { ++refreshes; });
  }

  CStationCfg cfg;
  CStationConfigMsg msg;
  int refreshes = 0;
};

TEST_F(StationConfiguration, ConfigurationArrivesFromTheWire) {
  msg.Station = "TRADER1";
  // Sets bits 31 and 0, the two ends of the word. The message field is a signed int, hence the
  // cast; the configuration must keep the top bit as an unsigned value.
  msg.QuoteEntitlement0 = static_cast<int>(0x80000000u | 1u);
  msg.Features = 0x11;
  msg.Features8 = 8;
  msg.SymbolLimit = 500;
  msg.RegionFlags = 3;
  msg.LiteMode = 'L';
  msg.SymbolLimitLite = 50;
  msg.MaxWndPerType = 9;
  msg.ExpireDateScanner = "20301231";
  msg.TaxCode = 'W';
  msg.Name = "Pat Trader";
  msg.Email = "pat@example.com";
  msg.City = "Lisbon";
  msg.State = "LX";
  msg.Country = "PT";
  msg.EqpUserName = "feed";
  msg.EqpPassword = "feedpw";
  msg.EqpUserGroup = "grp";
  msg.EqpIp = "10.1.1.1";
  msg.EqpPort = 7000;
  CString frame;
  // The message is encoded, read as a generic frame and decoded again, so a field missing from the
  // wire format would show up below.
  ASSERT_TRUE(msg.OrvEncode(frame));
  CBaseMsg generic;
  ASSERT_TRUE(generic.OrvReadFrame(frame.GetString(), frame.GetLength()));
  CStationConfigMsg received(&generic);
  ASSERT_TRUE(received.OrvDecode());

  cfg.SetFromConfigMsg(received);
  EXPECT_EQ(cfg.QuoteEntitlement0, 0x80000001u);
  EXPECT_TRUE(cfg.HasMarketPermission(0));
  EXPECT_TRUE(cfg.HasMarketPermission(31));
  EXPECT_EQ(cfg.Features, 0x11u);
  EXPECT_EQ(cfg.Features8, 8u);
  EXPECT_EQ(cfg.SymbolLimit, 500);
  EXPECT_EQ(cfg.RegionFlags, 3);
  EXPECT_EQ(cfg.LiteMode, 'L');
  EXPECT_EQ(cfg.SymbolLimitLite, 50);
  EXPECT_EQ(cfg.MaxWndPerType, 9);
  EXPECT_EQ(cfg.ExpireDateScanner, "20301231");
  EXPECT_EQ(cfg.TaxCode, 'W');
  EXPECT_EQ(cfg.Name, "Pat Trader");
  EXPECT_EQ(cfg.Email, "pat@example.com");
  EXPECT_EQ(cfg.City, "Lisbon");
  EXPECT_EQ(cfg.State, "LX");
  EXPECT_EQ(cfg.Country, "PT");
  EXPECT_EQ(cfg.EqpUserName, "feed");
  EXPECT_EQ(cfg.EqpPassword, "feedpw");
  EXPECT_EQ(cfg.EqpUserGroup, "grp");
  EXPECT_EQ(cfg.EqpIp, "10.1.1.1");
  EXPECT_EQ(cfg.EqpPort, 7000);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(StationConfiguration, QuoteWithoutAMarketIsAlwaysPermitted) {
  bool first = false;
  bool second = false;
  const int code = CStationCfg::kNoMarket;
  cfg.GetMarketPermission(&code, first, second);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  const int other = 3;
  // Both flags are still true from the call above, so false here proves that the call writes both
  // of them. It also shows that the earlier yes did not come from any entitlement, as none has
  // been loaded.
  cfg.GetMarketPermission(&other, first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(StationConfiguration, MarketTwentySevenBringsMarketFifty) {
  // Bit 27 is the only one sent, yet market 50, which would be bit 18 of word 1, must be granted
  // as well.
  msg.QuoteEntitlement0 = 1 << 27;
  cfg.SetFromConfigMsg(msg);
  for (int code = 0; code < 127; ++code) {
    EXPECT_EQ(cfg.HasMarketPermission(code), code == 27 || code == 50) << code;
  }
  // A negative code and 128 are refused, not used as bit positions.
  EXPECT_FALSE(cfg.HasMarketPermission(-1));
  EXPECT_FALSE(cfg.HasMarketPermission(128));
}

TEST_F(StationConfiguration, LightModeLimitReplacesTheSymbolLimit) {
  // Bit 5 of this word switches to the light limit, so 20 is used instead of 100. The choice is
  // made anew on each fill: once the bit is cleared, the same message gives 100.
  msg.Features3 = 1 << 5;
  msg.SymbolLimit = 100;
  msg.SymbolLimitLite = 20;
  cfg.SetFromConfigMsg(msg);
  EXPECT_EQ(cfg.SymbolLimit, 20);
  msg.Features3 = 0;
  cfg.SetFromConfigMsg(msg);
  EXPECT_EQ(cfg.SymbolLimit, 100);
}

TEST_F(StationConfiguration, EachConfigurationReplacesEverything) {
  msg.Name = "Pat Trader";
  msg.QuoteEntitlement2 = 1;
  cfg.SetFromConfigMsg(msg);
  CStationConfigMsg empty;
  cfg.SetFromConfigMsg(empty);
  EXPECT_TRUE(cfg.Name.IsEmpty());
  // Market 64 came from word 2 of the first message. The blank message has to take it away, not
  // add to it.
  EXPECT_FALSE(cfg.HasMarketPermission(64));
  EXPECT_EQ(refreshes, 2);
}

TEST_F(StationConfiguration, LoginReplyChangesOnlyTheFeatureWords) {
  msg.QuoteEntitlement0 = 1 << 4;
  msg.Features = 1;
  msg.Email = "desk@example.com";
  cfg.SetFromConfigMsg(msg);
  CLoginMsg login;
  // The new word replaces the old one: merging 10 with the earlier 1 would give 11.
  login.Features = 10;
  login.Features8 = static_cast<int>(0x80000000u);
  cfg.SetFromServerList(login);
  EXPECT_EQ(cfg.Features, 10u);
  EXPECT_EQ(cfg.Features8, 0x80000000u);
  EXPECT_TRUE(cfg.HasMarketPermission(4));
  EXPECT_EQ(cfg.Email, "desk@example.com");
  EXPECT_EQ(refreshes, 2);
}

TEST_F(StationConfiguration, StationUpdateRefillsLikeTheConfiguration) {
  cfg.SetFromConfigMsg(msg);
  CStationMaintRqstMsg update;
  update.Station = "TRADER1";
  // The rules applied to a configuration hold here too: bit 27 brings market 50, and the light
  // limit of 30 wins over 100.
  update.QuoteEntitlement0 = 1 << 27;
  update.Features3 = 1 << 5;
  update.SymbolLimit = 100;
  update.SymbolLimitLite = 30;
  update.Country = "BR";
  cfg.SetFromStationItem(update);
  EXPECT_TRUE(cfg.HasMarketPermission(50));
  EXPECT_EQ(cfg.SymbolLimit, 30);
  EXPECT_EQ(cfg.Country, "BR");
  EXPECT_EQ(refreshes, 2);
}

TEST_F(StationConfiguration, ClearEmptiesAndKeepsTheBannerRefresh) {
  msg.SymbolLimit = 5;
  cfg.SetFromConfigMsg(msg);
  cfg.Clear();
  EXPECT_EQ(cfg.SymbolLimit, 0);
  // The count of 2 is one fill plus this call. It would be 3 if Clear ran the handler, and 1 if
  // Clear had dropped it.
  cfg.NotifyChanged();
  EXPECT_EQ(refreshes, 2);
}

}  // namespace
