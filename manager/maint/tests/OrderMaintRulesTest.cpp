// What an order maintenance save decides: a record's price type shown as words and read back,
// the time in force and execution instructions it sends, and the checks in their order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "manager/maint/OrderMaintRules.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

namespace W = OrderMaintTexts;

// The tests follow the path of a save: a server record becomes a form, a test may edit that form,
// and the form becomes the request that is sent.
class OrderMaintRules : public ::testing::Test {
 protected:
  // The quantity of 500 and the leaves of 300 are the limits the check test works against: leaves
  // of 501 are refused and a display of 400 is lowered to 300.
  static COrderRecordRplyMsg Record(int priceType, double limit, double stop) {
    COrderRecordRplyMsg r;
    r.Acct = "ACC1";
    r.Station = "DESK1";
    r.Side = 'B';
    r.Sym = "IBM";
    r.Qty = 500;
    r.LvsQty = 300;
    r.Tif = 'D';
    r.LmtPrice = limit;
    r.StpPrice = stop;
    r.PriceType = priceType;
    r.OrderDate = "20260105";
    r.OrderTime = "20260105093000";
    return r;
  }
  // Builds the request without running CheckOrderMaintForm first, so a test sees the bare
  // conversion of whatever the form holds.
  static COrderMaintRqstMsg Save(const SOrderMaintForm& form) {
    COrderMaintRqstMsg out;
    BuildOrderMaintRqst(form, out);
    return out;
  }

  // Built anew for each test, before the body calls LoadResText for its case table.
  HeadlessScreen m_screen;
};

TEST_F(OrderMaintRules, EachPriceTypeShowsAsItsWordsAndSavedUnchangedKeepsItsType) {
  // The form keeps no type number, only words, so the type must be recovered from them. Types 5
  // and 6 both show 12.5 as their price and differ by the type word alone.
  const struct {
    int type;
    CString price;
    CString stop;
    CString typeWord;
    double limitSent;
    double stopSent;
  } cases[] = {
      {1, LoadResText(W::kMarket), "", "", 0, 0},
      {2, LoadResText(W::kMarketOnClose), "", "", 0, 0},
      {13, LoadResText(W::kClose), "", "", 0, 0},
      {14, LoadResText(W::kPegged), "", "", 0, 0},
      {15, LoadResText(W::kMarketToLimit), "", "", 0, 0},
      {5, "12.5", "", "", 12.5, 0},
      {6, "12.5", "", LoadResText(W::kClose), 12.5, 0},
      {7, "11", "", LoadResText(W::kStopShown), 0, 11},
      // A stop limit shows its stop in the price box and its limit in the stop field.
      {8, "11", "12.5", LoadResText(W::kStopLimit), 12.5, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Every record gets a limit of 12.5, even the market types, so a limitSent of 0 shows that the
    // limit is left out of the request. Only types 7 and 8 get a stop, 11.
    const SOrderMaintForm form =
        OrderMaintFormOf(Record(c.type, 12.5, c.type == 7 || c.type == 8 ? 11 : 0));
    EXPECT_EQ(form.price, c.price);
    EXPECT_EQ(form.stop, c.stop);
    EXPECT_EQ(form.type, c.typeWord);
    const COrderMaintRqstMsg out = Save(form);
    EXPECT_EQ(out.PriceType, c.type);
    EXPECT_DOUBLE_EQ(out.LmtPrice, c.limitSent);
    EXPECT_DOUBLE_EQ(out.StpPrice, c.stopSent);
  }
  // The type list's own stop word is a stop too.
  SOrderMaintForm stop = OrderMaintFormOf(Record(5, 11, 0));
  // The record was a plain limit, type 5 at 11, so the 7 can come only from this word, which is a
  // different resource from the kStopShown a loaded stop displays.
  stop.type = LoadResText(W::kStop);
  EXPECT_EQ(Save(stop).PriceType, 7);
}

TEST_F(OrderMaintRules, TimeInForceExecutionInstructionsAndCloseGoOutAsTheServerReadsThem) {
  // NOW and IOC both go out as 'I'; bit 0 of the flags is what tells them apart.
  const struct {
    const char* tif;
    char sent;
    int flagsSet;
    int seconds;
  } cases[] = {
      {"NOW", 'I', 1 << 0, 0},
      {"DAY", 'D', 0, 0},
      {"IOC", 'I', 0, 0},
  };
  for (const auto& c : cases) {
    SOrderMaintForm f = OrderMaintFormOf(Record(5, 10, 0));
    f.tif = c.tif;
    const COrderMaintRqstMsg out = Save(f);
    EXPECT_EQ(out.Tif, c.sent) << c.tif;
    // Only bit 0 is compared, so other flag bits do not matter to this test.
    EXPECT_EQ(out.Flags & 1, c.flagsSet & 1) << c.tif;
    EXPECT_EQ(out.TifSeconds, c.seconds);
  }
  SOrderMaintForm f = OrderMaintFormOf(Record(5, 10, 0));
  f.execE = f.execF = f.execG = true;
  // The letters are joined by single spaces in a fixed order, and clearing the middle one leaves
  // no gap behind.
  EXPECT_EQ(Save(f).ExecInst, "E F G");
  f.execF = false;
  EXPECT_EQ(Save(f).ExecInst, "E G");
  EXPECT_TRUE(Save(f).Open);
  EXPECT_EQ(Save(f).Status, 16);
  // Closing overrides the leaves: the form still holds the record's 300, but the request sends 0
  // and is no longer open.
  f.action = LoadResText(W::kCloseOpen);
  EXPECT_EQ(Save(f).LvsQty, 0);
  EXPECT_FALSE(Save(f).Open);
}

TEST_F(OrderMaintRules, ChecksRunInOrderAndADisplayAboveTheLeavesIsLowered) {
  using Edit = std::function<void(SOrderMaintForm&)>;
  // Each edit spoils one field of a form that otherwise passes; the check must then name the
  // message and the control to return to. Leaves of 501 fail against the quantity of 500, and a
  // stop limit fails because the form's stop field is empty.
  const struct {
    Edit edit;
    UINT text;
    int focus;
  } cases[] = {
      {[](auto& f) { f.action = " "; }, 6970, OrderMaintIds::kAction},
      {[](auto& f) { f.qty = 0; }, 2893, OrderMaintIds::kQty},
      {[](auto& f) { f.leaves = -1; }, 6971, OrderMaintIds::kLeaves},
      {[](auto& f) { f.leaves = 501; }, 6972, OrderMaintIds::kLeaves},
      {[](auto& f) { f.display = -1; }, 3977, OrderMaintIds::kDisplay},
      {[](auto& f) { f.price = "0"; }, 2903, OrderMaintIds::kPrice},
      {[](auto& f) { f.price = "(BEST)"; }, 2903, OrderMaintIds::kPrice},
      {[](auto& f) { f.account.Empty(); }, 2904, OrderMaintIds::kAccount},
      {[](auto& f) { f.tif.Empty(); }, 2905, OrderMaintIds::kTif},
      {[](auto& f) { f.type = LoadResText(W::kStopLimit); }, 3978, OrderMaintIds::kStopPrice},
      {[](auto& f) { f.commName.Empty(); }, 6973, OrderMaintIds::kCommName},
      {[](auto& f) { f.station.Empty(); }, 6974, OrderMaintIds::kStation},
      {[](auto& f) { f.dest = "AR~CA"; }, 4439, OrderMaintIds::kDest},
  };
  for (const auto& c : cases) {
    SOrderMaintForm f = OrderMaintFormOf(Record(5, 10, 0));
    c.edit(f);
    const auto check = CheckOrderMaintForm(f, false);
    // Stops the test here if nothing was found, since the lines below dereference the result.
    ASSERT_TRUE(check) << c.text;
    EXPECT_EQ(check->text, c.text);
    EXPECT_EQ(check->focus, c.focus);
  }
  SOrderMaintForm f = OrderMaintFormOf(Record(5, 10, 0));
  f.display = 400;
  // No result means the form passed. The check may also change the form it is given, as it does
  // here: the display of 400 is cut to the leaves, 300.
  EXPECT_FALSE(CheckOrderMaintForm(f, false));
  EXPECT_EQ(f.display, 300);
  // Price words, a zero price of a stop, and a negative price where the record allows one.
  EXPECT_TRUE(IsValidMaintPrice(LoadResText(W::kMarketToLimit), 0, false));
  // The same "0" is refused in the table above, where the record has no stop; a stop of 11 makes
  // it acceptable.
  EXPECT_TRUE(IsValidMaintPrice("0", 11, false));
  EXPECT_FALSE(IsValidMaintPrice("-1", 0, false));
  EXPECT_TRUE(IsValidMaintPrice("-1", 0, true));
  // Allowing negative prices does not let in words that are not price words.
  EXPECT_FALSE(IsValidMaintPrice("(BEST)", 0, true));
}

}  // namespace
