#include <gtest/gtest.h>

#include "guilib/DragAndDropInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/market/AlertLegendDlg.h"
#include "manager/market/SwColumns.h"
#include "manager/market/SwStatusIcons.h"
#include "manager/market/tests/StockWatchTestSupport.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

class StockWatchCommands : public StockWatchTest {
 protected:
  void Select(std::initializer_list<int> items) {
    CListCtrl& list = m_view->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    for (int item : items) {
      list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
      list.SetSelectionMark(item);
    }
  }
  // Serves the posted messages, and those they post.
  void Settle() {
    for (int i = 0; i < 10 && m_loop->PumpPending() > 0; ++i) {
    }
  }
  // Types into the open label editor, as the user does, and ends it with Enter.
  void EnterText(const char* text) {
    ASSERT_NE(m_view->GetListCtrl().GetEditControl(), nullptr);
    // The editor opens with its text selected: a key replaces it.
    if (*text) {
      TypeText(text);
    } else {
      PressKey(VK_BACK);
    }
    PressKey(VK_RETURN);
    Settle();
  }
  std::vector<CString> Symbols() {
    std::vector<CString> symbols;
    for (int i = 0; i < m_view->GetRowCount(); ++i) symbols.push_back(Row(i).symbol);
    return symbols;
  }
};

TEST_F(StockWatchCommands, SymbolEntryGoesOnBelowUntilAnEmptyEntry) {
  OpenWindow();
  m_view->AddSymbolRow();
  Settle();
  EnterText("ibm");
  EnterText("msft");
  EnterText("");
  EXPECT_EQ(Symbols(), (std::vector<CString>{"IBM", "MSFT"}));
  EXPECT_TRUE(m_view->IsModified());

  // An emptied entry on a line that had a symbol changes nothing.
  Select({0});
  m_view->EditSelectedRowSymbol();
  EnterText("");
  EXPECT_EQ(m_view->GetListCtrl().GetEditControl(), nullptr) << "entry ended there";
}

TEST_F(StockWatchCommands, MovesInsertsAndDeletesKeepTheRowsNumbered) {
  OpenWindow();
  Type({"AAA", "BBB", "CCC"});
  Select({2});
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdMoveUp);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"AAA", "CCC", "BBB"}));
  EXPECT_EQ(m_view->GetListCtrl().GetSelectionMark(), 1);
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdMoveUp);
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdMoveUp);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"CCC", "AAA", "BBB"})) << "the first stays first";
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdInsertBlank);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"", "CCC", "AAA", "BBB"}));
  Select({3});
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdDeleteRow);
  EXPECT_EQ(Symbols(), (std::vector<CString>{"", "CCC", "AAA"}));
  for (int i = 0; i < m_view->GetRowCount(); ++i) EXPECT_EQ(Row(i).rowIndex, i);
}

TEST_F(StockWatchCommands, ADropAddsSymbolsUpToTheLimitAndWarnsOnce) {
  WritePrivateProfileString("SpecialValues", "MaxStocks", "5", CAppSettings::kValuesFile);
  OpenWindow();
  Type({"AAA", "BBB"});
  CDragAndDropInfo drag;
  for (int i = 0; i < 10; ++i) {
    drag.Symbols.AddTail("S" + CString(std::to_string(i).c_str()));
    drag.SecondTexts.AddTail(drag.Symbols.GetTail());
  }
  m_dialogs.ExpectMessageBox(IDOK);
  EXPECT_EQ(m_view->AddDroppedSymbols(drag.IncodeFixString()), 3);
  EXPECT_EQ(m_view->GetRowCount(), 5);
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u);
  // A text that stops fitting the format is taken only up to there.
  m_view->GetListCtrl().DeleteAllItems();
  EXPECT_EQ(m_view->AddDroppedSymbols("1=IBM~1=MS"), 1);
}

TEST_F(StockWatchCommands, TheDragTextCarriesTheQuotedSymbolsOfTheSelection) {
  OpenWindow();
  Type({"IBM", "*Tech", "MSFT", "NEW"});
  Reply({"IBM", "MSFT"});
  Select({0, 1, 2, 3});
  CDragAndDropInfo drag;
  ASSERT_TRUE(drag.DecodeFixString(m_view->BuildDragText()));
  ASSERT_EQ(drag.Symbols.GetCount(), 2);
  EXPECT_EQ(drag.Symbols.GetHead(), "IBM");
  EXPECT_EQ(drag.Symbols.GetTail(), "MSFT");
}

TEST_F(StockWatchCommands, TheStatusIconsAcknowledgeAndTheNewsIconClears) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  CSwRow& row = Row(0);
  row.Set(CSwRow::kNewsMark, true);
  row.SetHalt(2);
  m_view->OnStatusIconClick(0, 20);
  EXPECT_EQ(row.Halt(), CSwRow::kAcknowledged);
  EXPECT_TRUE(row.Is(CSwRow::kNewsMark)) << "the click was past the news icon";
  m_view->OnStatusIconClick(0, 3);
  EXPECT_FALSE(row.Is(CSwRow::kNewsMark));
}

struct SCheckCase {
  const char* name;
  int qty;
  const char* sym;
  const char* dest;
  const char* acct;
  char tif;
  char side;
  int priceType;
  double limit;
  double stop;
  UINT refusal;
};

TEST_F(StockWatchCommands, TheHotKeyOrderCheckRefusesInItsOrder) {
  OpenWindow();
  CAcctRplyMsg accounts;
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "DEMO1";
  accounts.Accts.push_back(std::move(acct));
  CString last;
  m_global->Cache.Positions().ApplyAccountReply(accounts, last);
  const int lmt = static_cast<int>(PriceTypes::Lmt);
  const int stp = static_cast<int>(PriceTypes::LmtStp);
  const SCheckCase cases[] = {
      {"no quantity", 0, "", "", "", 0, 0, 0, 0, 0, 2881},
      {"no symbol", 100, " ", "", "", 0, 0, 0, 0, 0, 2882},
      {"no destination", 100, "IBM", " ", "", 0, 0, 0, 0, 0, 2883},
      {"no account", 100, "IBM", "ARCA", "", 0, 0, 0, 0, 0, 2884},
      {"unknown account", 100, "IBM", "ARCA", "NOPE", 'D', 'B', lmt, 1, 0, 2885},
      {"no time in force", 100, "IBM", "ARCA", "DEMO1", 0, 'B', lmt, 1, 0, 2887},
      {"no side", 100, "IBM", "ARCA", "DEMO1", 'D', 0, lmt, 1, 0, 2888},
      {"limit without price", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', lmt, 0, 0, 2889},
      {"stop without price", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', stp, 1, 0, 2890},
      {"no price type", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', 0, 1, 0, 2891},
      {"swipe skips the price", 100, "IBM", "SWIPE", "DEMO1", 'D', 'B', lmt, 0, 0, 0},
      {"a sound order", 100, "IBM", "ARCA", "DEMO1", 'D', 'B', lmt, 1, 0, 0},
  };
  for (const SCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    COrderMsg order;
    order.Qty = c.qty;
    order.Sym = c.sym;
    order.Dest = c.dest;
    order.Acct = c.acct;
    order.Tif = c.tif;
    order.Side = c.side;
    order.PriceType = c.priceType;
    order.LmtPrice = c.limit;
    order.StpPrice = c.stop;
    UINT refusal = 99;
    EXPECT_EQ(m_view->CheckSwipeOrder(order, &refusal), c.refusal == 0);
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST_F(StockWatchCommands, TheIconLegendOpensOnceFollowsItsSizeAndOpensAgainAfterClosing) {
  OpenWindow();
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend);
  CAlertLegendDlg* legend = m_frame->GetAlertLegend();
  ASSERT_NE(legend, nullptr);
  auto& list = *static_cast<CListCtrl*>(legend->GetDlgItem(CAlertLegendDlg::kList));
  ASSERT_EQ(list.GetItemCount(), static_cast<int>(SwIcon::Count));
  EXPECT_EQ(list.GetItemText(static_cast<int>(SwIcon::Halted), 1), LoadResText(6523));
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend);
  EXPECT_EQ(m_frame->GetAlertLegend(), legend) << "brought to the front, not opened twice";
  legend->MoveWindow(CRect(0, 0, 500, 400));
  CRect client;
  legend->GetClientRect(&client);
  CRect listRect;
  list.GetWindowRect(&listRect);
  EXPECT_EQ(listRect.Width(), client.Width());
  EXPECT_EQ(listRect.Height(), client.Height());
  legend->SendMessage(WM_COMMAND, IDCANCEL);
  m_loop->PumpPending();
  EXPECT_EQ(m_frame->GetAlertLegend(), nullptr);
  m_frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend);
  ASSERT_NE(m_frame->GetAlertLegend(), nullptr);
  // A legend still open goes with its window.
  m_frame->DestroyWindow();
  m_frame = nullptr;
  m_loop->PumpPending();
}

}  // namespace
