#include <gtest/gtest.h>

#include "manager/admin/StationCfg.h"

namespace {

// The station fields as the server's configuration message names them.
struct StationRecord {
  int QuoteEntitlement0 = 0, QuoteEntitlement1 = 0, QuoteEntitlement2 = 0, QuoteEntitlement3 = 0;
  int Features = 0, Features2 = 0, Features3 = 0, Features4 = 0;
  int Features5 = 0, Features6 = 0, Features7 = 0, Features8 = 0;
  int SymbolLimit = 0, RegionFlags = 0, SymbolLimitLite = 0, MaxWndPerType = 0, EqpPort = 0;
  char LiteMode = 0, TaxCode = 0;
  CString ExpireDateScanner, Name, Email, City, State, Country;
  CString EqpUserName, EqpPassword, EqpUserGroup, EqpIp;
};

class StationConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg.SetChangedHandler([this] { ++refreshes; });
  }
  void Apply(const StationRecord& r) { cfg.SetFromValues(StationFieldsOf(r)); }

  CStationCfg cfg;
  int refreshes = 0;
};

TEST_F(StationConfiguration, QuoteWithoutAMarketIsAlwaysPermitted) {
  bool first = false;
  bool second = false;
  const int code = CStationCfg::kNoMarket;
  cfg.GetMarketPermission(&code, first, second);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  const int other = 3;
  cfg.GetMarketPermission(&other, first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(StationConfiguration, MarketTwentySevenBringsMarketFifty) {
  StationRecord r;
  r.QuoteEntitlement0 = 1 << 27;
  Apply(r);
  for (int code = 0; code < 127; ++code) {
    EXPECT_EQ(cfg.HasMarketPermission(code), code == 27 || code == 50) << code;
  }
  EXPECT_FALSE(cfg.HasMarketPermission(-1));
  EXPECT_FALSE(cfg.HasMarketPermission(128));
}

TEST_F(StationConfiguration, MarketBitsMapToTheirCodes) {
  StationRecord r;
  r.QuoteEntitlement1 = 1;
  r.QuoteEntitlement3 = static_cast<int>(0x80000000u);
  Apply(r);
  EXPECT_TRUE(cfg.HasMarketPermission(32));
  EXPECT_TRUE(cfg.HasMarketPermission(127));
  EXPECT_FALSE(cfg.HasMarketPermission(31));
  EXPECT_EQ(cfg.QuoteEntitlement3, 0x80000000u);
}

TEST_F(StationConfiguration, LightModeLimitReplacesTheSymbolLimit) {
  StationRecord r;
  r.Features3 = 1 << 5;
  r.SymbolLimit = 100;
  r.SymbolLimitLite = 20;
  Apply(r);
  EXPECT_EQ(cfg.SymbolLimit, 20);
  r.Features3 = 0;
  Apply(r);
  EXPECT_EQ(cfg.SymbolLimit, 100);
}

TEST_F(StationConfiguration, ConfigurationReplacesEverythingAndRefreshesTheBanner) {
  StationRecord r;
  r.Features8 = 8;
  r.Name = "Pat Trader";
  r.EqpPort = 7000;
  r.TaxCode = 'W';
  r.ExpireDateScanner = "20301231";
  Apply(r);
  EXPECT_EQ(cfg.Features8, 8u);
  EXPECT_EQ(cfg.Name, "Pat Trader");
  EXPECT_EQ(cfg.EqpPort, 7000);
  EXPECT_EQ(cfg.TaxCode, 'W');
  EXPECT_EQ(cfg.ExpireDateScanner, "20301231");
  EXPECT_EQ(refreshes, 1);
  Apply(StationRecord{});
  EXPECT_TRUE(cfg.Name.IsEmpty());
  EXPECT_EQ(cfg.Features8, 0u);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(StationConfiguration, LoginReplyChangesOnlyTheFeatureWords) {
  StationRecord r;
  r.QuoteEntitlement0 = 1 << 4;
  r.Features = 1;
  r.Email = "desk@example.com";
  Apply(r);
  const std::uint32_t features[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  cfg.SetFeatures(features);
  EXPECT_EQ(cfg.Features, 10u);
  EXPECT_EQ(cfg.Features8, 80u);
  EXPECT_TRUE(cfg.HasMarketPermission(4));
  EXPECT_EQ(cfg.Email, "desk@example.com");
  EXPECT_EQ(refreshes, 2);
}

TEST_F(StationConfiguration, ClearKeepsTheBannerRefresh) {
  StationRecord r;
  r.SymbolLimit = 5;
  Apply(r);
  cfg.Clear();
  EXPECT_EQ(cfg.SymbolLimit, 0);
  cfg.NotifyChanged();
  EXPECT_EQ(refreshes, 2);
}

}  // namespace
