// The trade maintenance window against the test order server: a supervisor opens a trade from
// its record, corrects it and sees the window close on the server's acceptance; enters a new
// trade by hand; and is stopped where the form would send nothing or something wrong.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "guilib/Caption.h"
#include "guilib/CodeTables.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintView.h"
#include "manager/windows/NumpadDlg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "tools/QuoteServer.h"

namespace {

using namespace TradeMaintIds;

// Each test starts with a supervisor logged in and one trade in the server's day. A window may
// close itself during a test, as it does after an accepted change; from then on only m_frameHwnd
// may be used, not m_frame or the view.
class TradeMaintWindow : public LoggedInSession {
 protected:
  void SetUp() override {
    LoggedInSession::SetUp();
    LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
    // The station's rights open the maintenance windows.
    m_global->StationCfg.Features |= 0x8;
    CTradeUpdateItem trade;
    trade.Acct = Account();
    trade.Station = kUser;
    trade.Side = 'B';
    trade.Qty = 500;
    trade.Sym = "IBM";
    trade.ExecPrice = 101.5;
    trade.Dest = "NSDQ";
    // The contra is in its joined form, which the window splits over its contra fields.
    trade.Contra = "GS,FIRM";
    trade.OrderTime = "20260105093000";
    trade.TradeTime = "20260105093005";
    // One flag has a box on the form and the other has none, so the tests can tell flags the form
    // shows from flags it merely carries.
    trade.TradeFlags = TradeMaintFlags::kPrime | (1 << 20);
    m_recordId = m_orderServer->AddDayTrade(trade);
  }
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  CString Account() const { return COrderServer::DemoBook().accounts.front().Acct; }
  // With a record id the window asks the server for the trade and is still unfilled on return;
  // with 0 there is no trade to wait for.
  CTradeMaintView& Open(int recordId) {
    m_frame =
        dynamic_cast<CTradeMaintFrame*>(m_global->OpenTradeMaintWindow(recordId, Account(), 'E'));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    return *m_frame->GetView();
  }
  // Waits for the record, since locked fields, captions and changes depend on it. The expectation
  // does not stop the test, so a later failure may have its cause here.
  CTradeMaintView& OpenLoaded() {
    CTradeMaintView& view = Open(m_recordId);
    EXPECT_TRUE(WaitFor([&] { return view.GetLoadedRecord() != nullptr; }));
    return view;
  }
  // SendMessage returns when the handler is done. A message box or dialog that the click brings up
  // must therefore be scripted before the click.
  static void Click(CWnd& view, int id) { view.SendMessage(WM_COMMAND, id, 0); }
  bool Enabled(CWnd& view, int id) { return view.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::size_t Sent() const { return m_orderServer->GetTradeMaintMsgs().size(); }

  HeadlessScreen m_screen;
  int m_recordId = 0;
  CTradeMaintFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(TradeMaintWindow, ALoadedTradeIsLockedToItsIdentityAndOffersChangeAndDelete) {
  CTradeMaintView& view = OpenLoaded();
  // These fields say which trade it is. A change must not turn the record into another trade, so
  // they cannot be edited once one is loaded.
  for (int id : {kSymbol, kSeqNo, kSide, kNewTrade, kInstrument, kOpenClose, kCoverUncover}) {
    EXPECT_FALSE(Enabled(view, id)) << id;
  }
  // Defaults are meant for new trades, so the button to save them is hidden while a record is
  // shown.
  EXPECT_FALSE(view.GetDlgItem(kSaveDefaults)->IsWindowVisible());
  auto* action = static_cast<CComboBox*>(view.GetDlgItem(kAction));
  ASSERT_EQ(action->GetCount(), 2);
  CString text;
  action->GetLBText(0, text);
  EXPECT_EQ(text, LoadResText(TradeMaintTexts::kChange));
  const STradeMaintForm form = view.ReadForm();
  EXPECT_EQ(form.qty, 500);
  EXPECT_EQ(form.symbol, "IBM");
  EXPECT_EQ(form.price, "101.5");
  EXPECT_EQ(form.side, OrvGuiTradeSideCodeToString('B'));
  EXPECT_EQ(form.contra[0], "GS");
  EXPECT_EQ(form.contra[1], "FIRM");
  EXPECT_EQ(form.tradeTime, "093005");
  EXPECT_TRUE(form.prime);
  // The station list has arrived by the time the record is shown, without its box having been
  // opened.
  EXPECT_TRUE(view.AreStationsLoaded());
}

TEST_F(TradeMaintWindow, AChangeGoesOutAndTheAcceptanceClosesTheWindow) {
  CTradeMaintView& view = OpenLoaded();
  view.SetDlgItemText(kQty, "400");
  Click(view, kSave);
  // The request reaches the server through the message loop, so the test waits for it and does not
  // count at once.
  ASSERT_TRUE(WaitFor([&] { return Sent() == 1; }));
  const CTradeMaintRqstMsg& sent = m_orderServer->GetTradeMaintMsgs().back();
  EXPECT_EQ(sent.Action, 'C');
  EXPECT_EQ(sent.Qty, 400);
  EXPECT_EQ(sent.RecordId, m_recordId);
  EXPECT_EQ(sent.Source, 'M');
  // The record's own flag bits ride along.
  EXPECT_NE(sent.Flags & (1 << 20), 0);
  // The close follows the server's answer and comes later than the request. The handle is asked
  // because the frame may no longer be used by then.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
  EXPECT_EQ(m_orderServer->GetTrades().front()->Qty, 400);
}

TEST_F(TradeMaintWindow, ThePadKeyOfAFieldFillsItWithTheKeysClicked) {
  CTradeMaintView& view = OpenLoaded();
  // The dialog is modal and Click returns only after it has closed, so the keys to press are
  // arranged beforehand.
  m_dialogs.OnNextDialog([](CWnd* pad) {
    // A quantity is a whole number, so the pad offers no decimal point for it.
    EXPECT_FALSE(pad->GetDlgItem(CNumpadDlg::kPoint)->IsWindowEnabled());
    // Clear removes the 500 the pad took from the field; two digit keys and the double zero then
    // make 2500.
    for (int key : {CNumpadDlg::kClear, 1175, 1172, CNumpadDlg::kDoubleZero}) {
      pad->SendMessage(WM_COMMAND, key, 0);
    }
    pad->SendMessage(WM_COMMAND, IDOK, 0);
  });
  Click(view, kQtyPad);
  EXPECT_EQ(view.ReadForm().qty, 2500);
  // Cancel leaves the field as it was.
  m_dialogs.AnswerNextDialog(IDCANCEL);
  Click(view, kPricePad);
  EXPECT_EQ(view.ReadForm().price, "101.5");
}

TEST_F(TradeMaintWindow, AChangeThatChangesNothingIsNotSent) {
  CTradeMaintView& view = OpenLoaded();
  // The form is saved just as it was loaded. The box is the only effect: nothing reaches the
  // server and the window stays for a real correction.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(4437));
  Click(view, kSave);
  EXPECT_EQ(Sent(), 0U);
  EXPECT_TRUE(IsWindow(m_frameHwnd));
}

TEST_F(TradeMaintWindow, AFailedCheckWarnsAndFocusesItsField) {
  CTradeMaintView& view = OpenLoaded();
  // A cover quantity of 900 exceeds the 500 traded.
  view.SetDlgItemText(kCoverQty, "900");
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(4424));
  Click(view, kSave);
  EXPECT_EQ(Sent(), 0U);
  // The focus comes from the failed check's own result, so the user lands on the field to correct.
  EXPECT_EQ(GetFocus(), view.GetDlgItem(kCoverQty)->GetSafeHwnd());
}

TEST_F(TradeMaintWindow, ANewTradeIsAddedAndTheFormStartsAgain) {
  // This goes through the main window's menu command, which hands back no frame, so the window is
  // looked up by its kind.
  MainFrame().SendMessage(WM_COMMAND, 32829);
  m_frame = dynamic_cast<CTradeMaintFrame*>(m_global->FindFrameOfKind(CTradeMaintFrame::kKind));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  CTradeMaintView& view = *m_frame->GetView();
  EXPECT_TRUE(Enabled(view, kSymbol));
  EXPECT_TRUE(view.GetDlgItem(kSaveDefaults)->IsWindowVisible());
  // The form is read first and then edited, so that the fields not set here keep what the window
  // filled in.
  STradeMaintForm form = view.ReadForm();
  form.station = kUser;
  form.sideIndex = 0;
  form.qty = 200;
  form.symbol = "MSFT";
  form.price = "55.25";
  form.account = Account();
  form.dest = "NSDQ";
  form.liquidity = "R";
  view.WriteForm(form);
  Click(view, kSave);
  ASSERT_TRUE(WaitFor([&] { return Sent() == 1; }));
  const CTradeMaintRqstMsg& sent = m_orderServer->GetTradeMaintMsgs().back();
  EXPECT_EQ(sent.Action, 'A');
  EXPECT_EQ(sent.Sym, "MSFT");
  EXPECT_EQ(sent.PriceType, 5);
  EXPECT_EQ(sent.Liquidity, 'R');
  EXPECT_EQ(sent.OriginPid, m_global->CmdLine.OriginPid);
  // After an accepted add the window stays open and empties the symbol for the next trade, where
  // an accepted change closes it.
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetStatusText() == LoadResText(4403); }));
  EXPECT_TRUE(IsWindow(m_frameHwnd));
  EXPECT_EQ(view.ReadForm().symbol, "");
  // The trade from the setup and the one just added.
  EXPECT_EQ(m_orderServer->GetTrades().size(), 2U);
}

TEST_F(TradeMaintWindow, TheTradesQuoteNamesTheWindowAndIsNotKept) {
  // The name is put into the quote before the window opens, as the window asks for the quote only
  // as a snapshot.
  m_quoteServer->EditQuoteItems(
      "IBM", [](CQuoteItem& item) { item.TextS1 = "International Business Machines"; });
  OpenLoaded();
  CString caption;
  // The quote arrives after the trade, so the caption is read again at each try.
  ASSERT_TRUE(WaitFor([&] {
    m_frame->GetWindowText(caption);
    return caption.Find("International Business Machines") >= 0;
  })) << caption.GetString();
  // The snapshot registered the window for the symbol's quotes; that is withdrawn at once.
  EXPECT_TRUE(m_global->Cache.RegTable.IsKeyRegistered("IBM@*"));
  EXPECT_FALSE(m_global->Cache.RegTable.IsRegistered("IBM@*", static_cast<int>(MsgTypes::QuoteMsg),
                                                     m_frame));
}

TEST_F(TradeMaintWindow, WithSeveralInstancesTheCaptionWearsThisInstancesColours) {
  // Both settings are made before the window opens, because its caption takes its colour as it is
  // created.
  m_global->CmdLine.Multi = true;
  m_global->Settings.ActiveColor = RGB(200, 40, 40);
  OpenLoaded();
  CSingleLineCaption* caption = m_frame->GetCustomCaption();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetBackground()->GetActiveColor(), RGB(200, 40, 40));
  m_global->Settings.ActiveColor = RGB(10, 120, 10);
  // An open window keeps its colour until it is told of the change; setting the value alone does
  // not repaint it.
  m_frame->OnSettingsChanged({});
  EXPECT_EQ(caption->GetBackground()->GetActiveColor(), RGB(10, 120, 10));
}

TEST_F(TradeMaintWindow, KeypadDigitsAreLotsForTheQuantity) {
  CTradeMaintView& view = OpenLoaded();
  auto& misc = m_global->Settings.Misc;
  misc.NumPadQty = true;
  // Offers a key to the frame as the message loop would, before it is dispatched. True means the
  // frame used the key up. The message goes no further, so a key that is let through types nothing
  // in this test.
  const auto press = [&](UINT key) {
    MSG msg{};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    return m_frame->PreTranslateMessage(&msg) != FALSE;
  };
  // Elsewhere in the form a digit goes to the quantity, which takes the focus.
  view.GetDlgItem(kAcronym)->SetFocus();
  // The digit replaces the loaded 500 and is not added behind it.
  EXPECT_TRUE(press(VK_NUMPAD0 + 7));
  EXPECT_EQ(view.ReadForm().qty, 7);
  EXPECT_EQ(::GetFocus(), view.GetDlgItem(kQty)->GetSafeHwnd());
  // In the quantity itself it types as usual.
  EXPECT_FALSE(press(VK_NUMPAD0 + 3));
  // With quick quantities each digit is that many lots.
  misc.QuickOeQty = true;
  // Quick quantities also take the digit while the quantity has the focus, which plain keypad
  // entry does not. The expected text comes from FormatLotQuantity, so no lot size is assumed.
  EXPECT_TRUE(press(VK_NUMPAD0 + 3));
  EXPECT_EQ(CString(std::to_string(view.ReadForm().qty)), m_global->FormatLotQuantity(3, false));
  // NumPadQty governs both ways of entry: with it off the digit is let through although quick
  // quantities are still on.
  misc.NumPadQty = false;
  EXPECT_FALSE(press(VK_NUMPAD0 + 4));
}

TEST_F(TradeMaintWindow, SavedDefaultsComeBackWithoutTheirTimes) {
  CTradeMaintView& view = Open(0);
  STradeMaintForm form = view.ReadForm();
  form.account = Account();
  form.station.Empty();
  form.acronym = "ACR";
  form.billable = true;
  // A date long past cannot be confused with one the window fills in itself.
  form.orderDate = "20200101";
  view.WriteForm(form);
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(7952));
  Click(view, kSaveDefaults);
  // The section and key are read exactly as they are stored; another spelling would give only the
  // empty default.
  const CString other =
      CSettingsSection(CAppSettings::kGlobalFile, "TradeMaint").Text("OtherDefauts", "");
  // An empty station is kept as a blank in its field.
  EXPECT_EQ(other.Find("0," + Account() + ", ,"), 0) << other.GetString();
  // Loading is asked for directly, on the same window, in place of closing it and opening another.
  view.LoadDefaults();
  const STradeMaintForm loaded = view.ReadForm();
  EXPECT_EQ(loaded.account, Account());
  EXPECT_EQ(loaded.acronym, "ACR");
  EXPECT_TRUE(loaded.billable);
  EXPECT_NE(loaded.orderDate, "20200101");
}

TEST_F(TradeMaintWindow, AWindowClosedWhileItsStationsAreAwaitedIsLeftAlone) {
  CTradeMaintView& view = OpenLoaded();
  // With the lists already cached, opening the box would ask nothing and there would be no wait to
  // close the window in.
  m_global->Cache.AcctStore().GetStationLists().clear();
  const int asked = m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::StationListRqstMsg));
  // The close is served by the wait's own pumping, before the reply arrives.
  m_frame->PostMessage(WM_CLOSE);
  view.SendMessage(WM_COMMAND, MAKEWPARAM(kStation, CBN_DROPDOWN),
                   reinterpret_cast<LPARAM>(view.GetDlgItem(kStation)->GetSafeHwnd()));
  // The window was destroyed inside its own handler, so neither view nor m_frame may be used from
  // here on.
  EXPECT_FALSE(IsWindow(m_frameHwnd));
  // The reply comes for a window that is gone and is dropped.
  EXPECT_TRUE(WaitFor([&] {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::StationListRqstMsg)) > asked;
  }));
  // Leaves time for the late reply to be handled; the test holds if that touches nothing of the
  // closed window.
  Advance(100);
}

}  // namespace
