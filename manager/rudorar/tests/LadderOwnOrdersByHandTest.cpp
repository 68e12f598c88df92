// The trader's working orders on the ladder of the demo station, as a new user meets them: a bid
// click made to buy in the settings, limit orders from a click and from the order bar resting
// beside their rows, a market order on the best ask's row, and a click on an order cancelling it.

#include <gtest/gtest.h>

#include <QString>

#include "manager/core/frame/MainFrame.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeModel.h"
#include "manager/trading/ladder/DomeView.h"
#include "manager/trading/settings/FoePg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"
#include "utility/MsgEnums.h"

namespace {

namespace si = screen_input;

constexpr UINT kMenuOpenLadder = 32929;

class LadderOwnOrders : public WithTraderHands<DemoStation> {
 protected:
  // The edit a trader types into: the control itself, or the edit of its combo box.
  static HWND EditOf(CWnd& parent, UINT id) {
    CWnd* control = parent.GetDlgItem(id);
    if (!control) return nullptr;
    CWnd* inner = control->GetWindow(GW_CHILD);
    return (inner ? inner : control)->GetSafeHwnd();
  }
  static CPoint CellOf(CDomeView& view, int row, int kind) {
    CRect cell;
    view.Grid().GetCellRect(row, view.ColumnOfKind(kind), &cell);
    CPoint middle = cell.CenterPoint();
    view.Grid().ClientToScreen(&middle);
    return middle;
  }
  // The last order message the server received, once there are `count`.
  const COrderMsg* Received(std::size_t count) {
    if (!WaitFor([&] { return m_orderServer->GetOrderMsgs().size() >= count; })) {
      if (!m_dialogs.Boxes().empty()) {
        ADD_FAILURE() << "the station said: " << m_dialogs.Boxes().back().text.Str();
      }
      return nullptr;
    }
    return &m_orderServer->GetOrderMsgs()[count - 1];
  }
  // What the ladder's own-order cell of `row` shows at its next paint.
  CString MineAt(CDomeView& view, int row) {
    Advance(300);
    si::Settle(*m_presenter);
    return view.LookAt(row, view.ColumnOfKind(dome_kind::kMine)).text;
  }
};

TEST_F(LadderOwnOrders, AWorkingOrderShowsBesideItsRowAndAClickOnItCancelsIt) {
  ASSERT_TRUE(LogInWithOrdersResting());
  // Session > Settings > Price Ladder: a click on a bid buys, so that the order rests.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    ASSERT_TRUE(ClickTreeItemText(sheet.GetPageTreeControl(), "Price Ladder"));
    auto& leftClick = *static_cast<CComboBox*>(sheet.m_ladderPage.GetDlgItem(CFoePg::kLeftClick));
    EXPECT_TRUE(ChooseItem(leftClick, LoadResText(5710)));
    EXPECT_TRUE(Click(::GetDlgItem(sheet.GetSafeHwnd(), IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdSettings));
  EXPECT_EQ(m_global->Settings.Foe.LeftClick, 0);
  // The visit keeps the click on one's orders cancelling them, as a first run has it.
  EXPECT_TRUE(m_global->Settings.Foe.MineCxl);

  auto* ladder = OpenFromMenu<CDomeFrame>(kMenuOpenLadder, CPoint(520, 0));
  ASSERT_NE(ladder, nullptr);
  CDomeView& view = *ladder->GetView();
  const CString contract = CQuoteServer::kFuturesSymbol;
  ASSERT_TRUE(
      TypeInto(EditOf(view, CDomeView::kSymbolId), QString::fromLatin1(contract.GetString())));
  ASSERT_TRUE(Press(ladder->GetSafeHwnd(), Qt::Key_Return));
  CDomeModel& model = view.Model();
  ASSERT_TRUE(WaitFor([&] {
    Advance(300);
    return model.BestLevel(true) && model.GetBestBidRow() >= 1 && model.GetBestAskRow() >= 1;
  })) << "the contract's book never came";
  const HWND grid = view.Grid().GetSafeHwnd();

  // A click two rows below the best bid buys one there, a limit resting at the exchange.
  const int bidRow = model.GetBestBidRow() + 2;
  ASSERT_TRUE(ClickAt(grid, CellOf(view, bidRow, dome_kind::kBid)));
  const COrderMsg* bought = Received(1);
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->Side, 'B');
  EXPECT_EQ(bought->PriceType, static_cast<int>(PriceTypes::Lmt));
  EXPECT_EQ(model.Scale(bought->LmtPrice), model.PriceOfRow(bidRow));
  EXPECT_EQ(bought->Qty, 1);
  EXPECT_EQ(bought->Instrument, 'F');
  EXPECT_EQ(bought->Acct, "DEMOF");
  EXPECT_EQ(bought->Dest, "CME");
  EXPECT_TRUE(WaitFor([&] { return MineAt(view, bidRow) == "1"; }))
      << "the own-order cell shows " << MineAt(view, bidRow).Str();

  // Two bought from the order bar a row lower show beside that row.
  const int lowerRow = bidRow + 1;
  ASSERT_TRUE(ReplaceText(EditOf(view, CDomeView::kQuantityId), "2"));
  ASSERT_TRUE(ReplaceText(EditOf(view, CDomeView::kPriceId),
                          QString::fromLatin1(view.RowPriceText(lowerRow).GetString())));
  Advance(1100);
  ASSERT_TRUE(Click(view.GetDlgItem(CDomeView::kBuyId)->GetSafeHwnd()));
  const COrderMsg* typed = Received(2);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Sym, contract);
  EXPECT_EQ(typed->Side, 'B');
  EXPECT_EQ(typed->Qty, 2);
  EXPECT_EQ(typed->PriceType, static_cast<int>(PriceTypes::Lmt));
  EXPECT_EQ(model.Scale(typed->LmtPrice), model.PriceOfRow(lowerRow));
  EXPECT_EQ(typed->Dest, "CME");
  EXPECT_TRUE(WaitFor([&] { return MineAt(view, lowerRow) == "2"; }))
      << "the own-order cell shows " << MineAt(view, lowerRow).Str();

  // "Buy @ MKT" of a bid row's menu has no price: it shows on the best ask's row, where it
  // would trade.
  Advance(1100);
  m_dialogs.ChoosePopupCommand(32945);
  ASSERT_TRUE(ClickAt(grid, CellOf(view, model.GetBestBidRow(), dome_kind::kBid), Qt::RightButton));
  const COrderMsg* market = Received(3);
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(market->PriceType, static_cast<int>(PriceTypes::Mkt));
  EXPECT_EQ(market->Side, 'B');
  EXPECT_TRUE(WaitFor([&] { return MineAt(view, model.GetBestAskRow()) == "1"; }))
      << "the best ask's own-order cell shows " << MineAt(view, model.GetBestAskRow()).Str();

  // A click on the first order cancels it once the trader agrees; its cell empties.
  Advance(1100);
  m_dialogs.ExpectMessageBox(IDYES);
  ASSERT_TRUE(ClickAt(grid, CellOf(view, bidRow, dome_kind::kMine)));
  const COrderMsg* cancel = Received(4);
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->IsReason(MsgReasons::Cancel));
  EXPECT_EQ(cancel->RecordId, m_orderServer->GetOrders().front()->RecordId);
  EXPECT_TRUE(WaitFor([&] { return MineAt(view, bidRow).IsEmpty(); }));
  EXPECT_EQ(MineAt(view, lowerRow), "2");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace
