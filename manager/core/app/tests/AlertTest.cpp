/*
 * Pins down the alert's saved text, its firing rules and its wording, and checks that the tree
 * view can be built from its runtime class. The firing tests pass in a quote, the old values and a
 * price formatter, so they need no live data or window. The wording and tree tests set up a
 * headless screen first.
 */
#include <gtest/gtest.h>

#include "manager/core/app/Alert.h"
#include "manager/core/app/OrvTreeView.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

// Numbers are written even when 0 or -1, while tag 3, the first text, is left out when empty. The
// comparison is exact, so tag order counts too.
constexpr char kNewAlert[] =
    "1=0~2=0~6=0~7=0~8=0~9=-1~10=-1~11=0~12=0~13=0~14=-1~15=0~16=0~17=1~18=0~19=0~22=0~";

TEST(AlertText, NewAlertWritesEveryNumberAndReadsBackTheSame) {
  CAlert alert;
  EXPECT_EQ(alert.ToText(), kNewAlert);
  CAlert read;
  // A value unlike the default shows that reading really overwrites what the alert held.
  read.m_count = 7;
  ASSERT_TRUE(read.FromText(kNewAlert));
  EXPECT_EQ(read.ToText(), kNewAlert);
}

TEST(AlertText, TextsAndValuesRoundTrip) {
  CAlert alert;
  alert.m_text1 = "IBM";
  alert.m_text5 = "note";
  alert.m_value1 = 10.1;
  alert.m_join = CAlert::kOr;
  alert.m_value2 = -3;
  const CString text = alert.ToText();
  EXPECT_NE(text.Find("3=IBM~"), -1);
  EXPECT_NE(text.Find("8=10.1~"), -1);
  EXPECT_EQ(text.Find("20="), -1);
  CAlert read;
  ASSERT_TRUE(read.FromText(text));
  EXPECT_EQ(read.ToText(), text);
  EXPECT_EQ(read.m_text5, "note");
  // The last tag has neither value nor closing mark, so the whole text is refused.
  EXPECT_FALSE(read.FromText("1=0~2"));
}

// Both texts go into the same alert, so the flag must be worked out anew at each reading and not
// carried over.
TEST(AlertText, WithoutTag22TheFifthFlagIsTheOppositeOfTheThird) {
  CAlert read;
  ASSERT_TRUE(read.FromText("18=1~"));
  EXPECT_FALSE(read.m_flag5);
  ASSERT_TRUE(read.FromText("18=0~"));
  EXPECT_TRUE(read.m_flag5);
}

struct SFireCase {
  const char* name;
  int condition;
  double value;
  int unitFlag;
  bool fires;
};

// The price of 10.0 is above the old 9.5, so only the rise fires. The quote's highest value, 10.5,
// merely equals the old high, and nothing in it falls below the old low of 8.7, so neither extreme
// is new. A target of 10.0 + 1e-11 still fires and 10.01 does not: the tolerance covers rounding
// noise, not a cent.
TEST(AlertTest, ConditionsFireOnTheQuote) {
  const SAlertQuote quote{10.0, 9.9, 10.1, 9.0, 10.5, 8.8, 1000};
  COldAlertValues old;
  old.m_price = 9.5;
  old.m_high = 10.5;
  old.m_low = 8.7;
  const SFireCase cases[] = {
      {"at or above", CAlert::kAtOrAbove, 10.0, -1, true},
      {"within tolerance", CAlert::kAtOrAbove, 10.0 + 1e-11, -1, true},
      {"not above", CAlert::kAtOrAbove, 10.01, -1, false},
      {"at or below", CAlert::kAtOrBelow, 10.0, -1, true},
      {"up from close", CAlert::kUpFromClose, 1.0, 0, true},
      {"up from close in other units", CAlert::kUpFromClose, 1.0, 1, false},
      {"down from close", CAlert::kDownFromClose, 0.5, 0, false},
      {"price rose", CAlert::kEvent, CAlert::kPriceUp, -1, true},
      {"price fell", CAlert::kEvent, CAlert::kPriceDown, -1, false},
      {"no new high", CAlert::kEvent, CAlert::kNewHigh, -1, false},
      {"no new low", CAlert::kEvent, CAlert::kNewLow, -1, false},
  };
  auto price = [](double v) {
    CString text;
    text.Format("%.2f", v);
    return text;
  };
  for (const SFireCase& c : cases) {
    CAlert alert;
    alert.m_condition1 = c.condition;
    alert.m_value1 = c.value;
    alert.m_unitFlag1 = c.unitFlag;
    // Each case gets a fresh alert, so no state crosses over, and the name tells which row failed.
    EXPECT_EQ(alert.Test(quote, old, price, 2, false), c.fires) << c.name;
  }
}

// The last price of 10.0 misses 11 while the bid of 9.9 meets its limit exactly, so the join alone
// decides: "or" fires, "and" does not.
TEST(AlertTest, JoinsAndCurrentValues) {
  const SAlertQuote quote{10.0, 9.9, 10.1, 9.0, 10.5, 8.8, 1000};
  const COldAlertValues old;
  auto price = [](double v) {
    CString text;
    text.Format("%.2f", v);
    return text;
  };
  CAlert alert;
  alert.m_value1 = 11;  // fails
  alert.m_source2 = CAlert::kBid;
  alert.m_condition2 = CAlert::kAtOrBelow;
  alert.m_value2 = 9.9;  // holds
  alert.m_join = CAlert::kOr;
  EXPECT_TRUE(alert.Test(quote, old, price, 2, false));
  // The change shown is 1.00, from 10.0 less 9.0.
  EXPECT_EQ(alert.m_display[3], "L 10.00, B 9.90, C 1.00");
  alert.m_join = CAlert::kAnd;
  EXPECT_FALSE(alert.Test(quote, old, price, 2, false));
  // Without a join the second condition is not shown either.
  alert.m_join = CAlert::kNoJoin;
  // The bid condition would still hold, so a false result shows it no longer counts.
  alert.m_source1 = 5;
  EXPECT_FALSE(alert.Test(quote, old, price, 2, false));
}

TEST(AlertDescription, UsesThePacksWords) {
  HeadlessScreen screen;
  CAlert alert;
  alert.m_value1 = 10.5;
  alert.m_join = CAlert::kAnd;
  alert.m_source2 = CAlert::kAsk;
  alert.m_condition2 = CAlert::kEvent;
  alert.m_value2 = CAlert::kNewHigh;
  alert.m_unitFlag2 = 0;
  EXPECT_EQ(alert.GetDescription(false), "Last >= 10.5 and ask event: new high percent");
  // The flag only swaps the space after the join word for a line break.
  EXPECT_EQ(alert.GetDescription(true), "Last >= 10.5 and\nask event: new high percent");
  alert.m_bits = 0x7;
  EXPECT_EQ(alert.GetBitDescription(), "Message, Play sound, Send mail");
}

TEST(OrvTreeViewTest, CreatedByClassFillsItsPaneWithABorderedEmptyTree) {
  HeadlessScreen screen;
  CCreateContext context;
  // The frame creates the view from this class itself, which needs the view's dynamic creation
  // macros.
  context.m_pNewViewClass = RUNTIME_CLASS(COrvTreeView);
  // Made with new because a frame window deletes itself once destroyed; DestroyWindow at the end
  // frees it.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Channels", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(0, 0, 300, 200), nullptr, nullptr, 0, &context));
  frame->InitialUpdateFrame(nullptr, TRUE);
  auto* view = dynamic_cast<COrvTreeView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetStyle() & WS_BORDER);
  EXPECT_EQ(view->GetTreeCtrl().GetCount(), 0u);
  CRect client;
  CRect pane;
  frame->GetClientRect(&client);
  view->GetWindowRect(&pane);
  // Only sizes are compared, as the two rectangles use different origins. The view's outer size
  // includes its border, so the border lies inside the pane.
  EXPECT_EQ(pane.Width(), client.Width());
  EXPECT_EQ(pane.Height(), client.Height());
  frame->DestroyWindow();
}

}  // namespace
