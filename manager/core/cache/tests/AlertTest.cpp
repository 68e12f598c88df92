/*
 * Feeds imbalance alerts to the cache and checks the two records they update, one per symbol and
 * list and one per symbol. The same message goes to both update calls, since each writes only its
 * own record. Later messages then show what is cleared, overwritten or kept.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"

namespace {

// An imbalance alert: first side buy 500, second side sell 300.
CAlert2Msg Imbalance(int kind = 1) {
  CAlert2Msg alert;
  alert.Symbol = "IBM";
  alert.ListName = "NYSE";
  alert.Qty3 = 500;
  alert.Qty4 = 300;
  alert.Number2 = 42;
  // The kind sits from bit 2 upwards, above the side bits: kind 1 gives 0x05 and kind 3 gives
  // 0x0D.
  alert.StatusBits = 0x01 | (kind << 2);
  alert.StatusBits2 = 0x02 << 2;
  return alert;
}

// The cache is declared after the directory, so it is destroyed first, while the directory still
// exists.
class Alerts : public ::testing::Test {
 protected:
  ScopedWorkDir dir;
  CBaseCache cache;
};

TEST_F(Alerts, BothSidesOfAnAlertAreSignedAndTheLastSideIsCurrent) {
  CAlert2Msg alert = Imbalance();
  cache.UpdateExchAlert(&alert);
  cache.UpdateMdxInfo(&alert, false);
  const CExchAlertInfo* info = cache.FindExchAlert("IBM", "NYSE");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FirstSideQty, 500);
  EXPECT_EQ(info->SecondSideQty, -300);
  EXPECT_EQ(info->CurrentQty, -300);
  EXPECT_EQ(info->AlertCode, 42);
  const CMdxInfo* mdx = cache.FindMdxInfo("IBM");
  EXPECT_EQ(mdx->ExchQty1, 500);
  EXPECT_EQ(mdx->ExchQty2, -300);
}

TEST_F(Alerts, KindThreeClearsQuantitiesAndCodeOfBothRecords) {
  CAlert2Msg alert = Imbalance();
  cache.UpdateExchAlert(&alert);
  cache.UpdateMdxInfo(&alert, false);
  CAlert2Msg clear = Imbalance(3);
  // The side bits are dropped but the quantities 500 and 300 stay in the message, so the zeros
  // below must come from the kind.
  clear.StatusBits = 3 << 2;
  clear.StatusBits2 = 0;
  cache.UpdateExchAlert(&clear);
  cache.UpdateMdxInfo(&clear, false);
  const CExchAlertInfo* info = cache.FindExchAlert("IBM", "NYSE");
  EXPECT_EQ(info->FirstSideQty, 0);
  EXPECT_EQ(info->CurrentQty, 0);
  EXPECT_EQ(info->AlertCode, 0);
  const CMdxInfo* mdx = cache.FindMdxInfo("IBM");
  EXPECT_EQ(mdx->ExchQty1, 0);
  EXPECT_EQ(mdx->FirstSide, 3);
  EXPECT_EQ(mdx->SecondSide, 3);
}

TEST_F(Alerts, SecondMarketAlertWritesOnlyTheSecondPair) {
  CAlert2Msg exchange = Imbalance();
  cache.UpdateMdxInfo(&exchange, false);
  CAlert2Msg second = Imbalance();
  // A quantity unlike the first alert's 500 shows which pair was written.
  second.Qty3 = 70;
  cache.UpdateMdxInfo(&second, true);
  const CMdxInfo* mdx = cache.FindMdxInfo("IBM");
  EXPECT_EQ(mdx->ExchQty1, 500);
  EXPECT_EQ(mdx->SecondQty1, 70);
}

TEST_F(Alerts, ListItemWithoutAThirdPriceKeepsTheStoredOne) {
  CMdxListRply2Msg reply;
  reply.ListName = "NYSE";
  auto item = std::make_unique<CMdx2Item>();
  item->Symbol = "IBM";
  item->Price3 = 12.5;
  reply.Items.push_back(std::move(item));
  cache.UpdateExchAlertList(&reply);
  // The same item is sent again with only its price changed, which relies on the first call having
  // left it in the message.
  reply.Items[0]->Price3 = 0;
  cache.UpdateExchAlertList(&reply);
  EXPECT_EQ(cache.FindExchAlert("IBM", "NYSE")->Price3, 12.5);
}

}  // namespace
