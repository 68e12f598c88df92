// The carded trade-entry window as a clerk works it on screen: opened from the main window's
// menu, the side clicked, the quantity and contra keyed in on the on-screen pads, the rest typed,
// the trade sent and booked by the test order server; with the server gone the clerk is told and
// the form keeps the trade.

#include <QTest>

#include "guilib/settings/SettingsSection.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/carded/CardedListDlg.h"
#include "manager/trading/carded/CardedRules.h"
#include "manager/trading/carded/CardedTeFrame.h"
#include "manager/trading/carded/CardedTeView.h"
#include "manager/windows/NumpadDlg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

namespace si = screen_input;

constexpr UINT kCmdOpenCarded = 33141;

// Drives the real window through simulated clicks and keys against the test order server. The
// helpers open the window and key in a trade; the tests then look at the form, at the messages the
// server received and at the files written.
class CardedOnScreen : public SessionOnScreen {
 protected:
  void TearDown() override {
    // Some tests close the window themselves, after which m_frame points to nothing valid. The
    // handle kept beside it is tested first, so the pointer is used only while its window exists.
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    SessionOnScreen::TearDown();
  }

  // Logs in, opens the window through the main window's menu and returns its form. It returns null
  // after a failure, so each test checks the result before going on.
  CCardedTeView* OpenWindow() {
    m_main = LogInMainWindow(CRect(0, 0, 1000, 300));
    if (!m_main) return nullptr;
    m_main->ShowWindow(SW_SHOW);
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenCarded)) {
      ADD_FAILURE() << "no menu of the main window opens the carded trade entry";
      return nullptr;
    }
    m_frame = dynamic_cast<CCardedTeFrame*>(m_global->FindFrameOfKind(CCardedTeFrame::kKind));
    if (!m_frame) {
      ADD_FAILURE() << "the command opened no carded trade entry";
      return nullptr;
    }
    m_frameHwnd = m_frame->GetSafeHwnd();
    // The main window takes the top 300 pixels of the screen; placing this one at y 320 keeps the
    // two from covering each other, so clicks land where they are meant to.
    m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 40, 320, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER);
    m_frame->ShowWindow(SW_SHOW);
    si::Settle(*m_presenter);
    return m_frame->GetView();
  }

  static HWND Control(CWnd& parent, UINT id) {
    CWnd* control = parent.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
  }

  // The pad's key showing `text`.
  static HWND PadKey(CWnd& pad, const char* text) {
    // The range runs from the first key the pads share to the last key of the keypad, so one
    // search serves both. Ids that a pad doesn't have are passed over.
    for (int id = COnScreenPadDlg::kFirstKey; id <= CKeypadDlg::kLastKey; ++id) {
      CWnd* key = pad.GetDlgItem(id);
      CString shown;
      if (key) key->GetWindowText(shown);
      if (shown == text) return key->GetSafeHwnd();
    }
    return nullptr;
  }

  // Clicks the pad button `padButton`, then the keys of `keys` on the pad, then OK.
  void KeyIn(CCardedTeView& view, UINT padButton, std::initializer_list<const char*> keys) {
    // The pad is modal: the click on its button returns only after the pad has closed. What
    // happens on the pad must therefore be set up before that click.
    m_dialogs.OnNextDialog([&](CWnd* pad) {
      si::Settle(*m_presenter);
      for (const char* key : keys) {
        EXPECT_TRUE(si::ClickControl(*m_presenter, PadKey(*pad, key))) << key;
      }
      // Only OK hands the keys to the field; see OnPad.
      EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*pad, IDOK)));
    });
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(view, padButton)));
  }

  // A trade as the clerk keys it in: Bought, 100 on the pad, IBM, 150.25, GS/MS on the keypad,
  // an acronym and DEMO1.
  void KeyInTrade(CCardedTeView& view) {
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(view, CCardedTeView::kBoughtId)));
    // The pad has a key for a double zero, so two keys make 100.
    KeyIn(view, CCardedTeView::kQuantityPadId, {"1", "00"});
    EXPECT_TRUE(si::TypeInto(*m_presenter, Control(view, CCardedTeView::kSymbolId), "IBM"));
    // Leaving the symbol asks for its quote, whose last price the price field offers.
    EXPECT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Tab));
    // With the server gone no quote will come, and waiting would fail. With a server the wait
    // matters, because a reply arriving after the typing would put its own price over 150.25.
    if (m_orderServer) {
      EXPECT_TRUE(WaitFor([&] { return !view.GetFieldText(CCardedTeView::kPriceId).IsEmpty(); }));
    }
    // The field already holds the offered price, so the text is replaced and not added to.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Control(view, CCardedTeView::kPriceId), "150.25"));
    KeyIn(view, CCardedTeView::kContraPadId, {"G", "S", "/", "M", "S"});
    EXPECT_TRUE(si::TypeInto(*m_presenter, Control(view, CCardedTeView::kAcronymId), "ACME"));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Control(view, CCardedTeView::kAccountId), "DEMO1"));
  }

  CCardedTeFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

// Follows one trade from the first click to the server's answer and checks each field of the
// request that BuildTradeRequest and SendTrade filled.
TEST_F(CardedOnScreen, AClerkKeysInATradeAndTheServerBooksIt) {
  CCardedTeView* view = OpenWindow();
  ASSERT_NE(view, nullptr);
  KeyInTrade(*view);
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kQuantityId), "100");
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kContraId), "GS/MS");
  // Clicking "bought" only sets the text; the blue shows that the change also reached
  // UpdateSideColours.
  EXPECT_EQ(view->GetSideBack(), RGB(0, 0, 255));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "carded-trade-keyed.png");

  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, CCardedTeView::kSendId)));
  // The request crosses a real connection, so it arrives some time after the click.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() == 1; }));
  const CTradeMaintRqstMsg& booked = m_orderServer->GetTradeMaintMsgs().front();
  EXPECT_EQ(booked.Action, 'A');
  // The word in the side field has become its one-letter code.
  EXPECT_EQ(booked.Side, 'B');
  EXPECT_EQ(booked.Qty, 100);
  EXPECT_EQ(booked.Sym, "IBM");
  EXPECT_DOUBLE_EQ(booked.LmtPrice, 150.25);
  EXPECT_DOUBLE_EQ(booked.ExecPrice, booked.LmtPrice);
  EXPECT_EQ(booked.PriceType, 5);
  EXPECT_EQ(booked.Tif, 'D');
  EXPECT_EQ(booked.Source, 'T');
  EXPECT_EQ(booked.Flags, 0x1800);
  EXPECT_TRUE(booked.ClearFlag);
  // Each side of the slash is doubled: "GS/MS" becomes "GS,GS,MS,MS".
  EXPECT_EQ(booked.Contra, "GS,GS,MS,MS");
  EXPECT_EQ(booked.Acronym, "ACME");
  EXPECT_EQ(booked.Acct, "DEMO1");
  // Fourteen digits are a full date and time, as in "YYYYMMDDhhmmss". Both times come from the
  // same `now`, so they must be equal and not merely close.
  EXPECT_EQ(booked.TradeTime.GetLength(), 14);
  EXPECT_EQ(booked.OrderTime, booked.TradeTime);
  // The note hides itself after three seconds, so it is looked at before waiting for the answer.
  EXPECT_TRUE(view->IsSentNoteShown());
  // The server's answer shows; the form is ready for the next trade.
  ASSERT_TRUE(WaitFor([&] { return !view->GetFieldText(CCardedTeView::kReplyId).IsEmpty(); }));
  EXPECT_NE(view->GetFieldText(CCardedTeView::kReplyId).Find("record"), -1);
  // No default symbol is stored here, so a cleared form shows an empty one.
  EXPECT_TRUE(view->GetFieldText(CCardedTeView::kSymbolId).IsEmpty());
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "carded-trade-booked.png");
}

// Covers the whole round of the settings: from the template into a new window, through a sent
// trade, and back to the template on close.
TEST_F(CardedOnScreen, ANewTradeStartsFromTheDefaultsAndTheAcronymsAreKept) {
  const CSettingsSection templ(m_global->GetLayoutFileName(), "CardedTe-0");
  // The template has to be filled before the window opens, since the form reads it only once,
  // during its first update.
  templ.SetText("DefQty", "200");
  templ.SetText("DefContra", "GS/MS");
  templ.SetText("DefAcct", "DEMO1");
  templ.SetText("Acronym", "BETA,ACME,");
  CCardedTeView* view = OpenWindow();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kQuantityId), "200");
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kContraId), "GS/MS");
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kAccountId), "DEMO1");
  auto* acronyms = static_cast<CComboBox*>(view->GetDlgItem(CCardedTeView::kAcronymId));
  // The comma after the last acronym must not produce a third, empty entry.
  ASSERT_EQ(acronyms->GetCount(), 2);

  EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*view, CCardedTeView::kBoughtId)));
  EXPECT_TRUE(si::TypeInto(*m_presenter, Control(*view, CCardedTeView::kSymbolId), "IBM"));
  EXPECT_TRUE(si::PressKey(*m_presenter, m_frameHwnd, Qt::Key_Tab));
  EXPECT_TRUE(WaitFor([&] { return !view->GetFieldText(CCardedTeView::kPriceId).IsEmpty(); }));
  // An acronym not yet in the list, to show that sending adds it.
  EXPECT_TRUE(si::TypeInto(*m_presenter, Control(*view, CCardedTeView::kAcronymId), "ZED"));
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, CCardedTeView::kSendId)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() == 1; }));
  // The quantity was never typed, so 200 proves that a default is sent like a keyed value.
  EXPECT_EQ(m_orderServer->GetTradeMaintMsgs().front().Qty, 200);
  EXPECT_EQ(m_orderServer->GetTradeMaintMsgs().front().Acronym, "ZED");
  // The next trade starts from the defaults again.
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kQuantityId), "200");

  // The clerk's close leaves the defaults and the acronyms, newest first, each with its comma.
  m_frame->SendMessage(WM_CLOSE);
  // "ZED" was used last and stands first; the other two keep their order behind it.
  EXPECT_EQ(templ.Text("Acronym"), "ZED,BETA,ACME,");
  EXPECT_EQ(templ.Text("DefQty"), "200");
  EXPECT_EQ(templ.Text("DefAcct"), "DEMO1");
}

// Edits the list in its dialog, then checks the file and the quick picks, and finally picks a
// favourite as a clerk would.
TEST_F(CardedOnScreen, TheSymbolListIsEditedAndItsFavouritesPicked) {
  ASSERT_TRUE(carded::WriteListFile(carded::kSymbolListFile, {{"GOOG", true}, {"IBM", false}}));
  CCardedTeView* view = OpenWindow();
  ASSERT_NE(view, nullptr);
  auto* favourites = static_cast<CListBox*>(view->GetDlgItem(CCardedTeView::kFavouriteSymbolsId));
  // The file holds two symbols, but only "GOOG" is marked as a favourite.
  ASSERT_EQ(favourites->GetCount(), 1);

  // The dialog's steps are set up before the menu command, which returns only when the dialog has
  // closed.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    auto* list = static_cast<CCheckListBox*>(dialog->GetDlgItem(CCteListDlg::kListId));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetCheck(0), 1);
    EXPECT_EQ(list->GetCheck(1), 0);
    const HWND entry = Control(*dialog, CCteListDlg::kEntryId);
    const HWND add = Control(*dialog, CCteListDlg::kAddId);
    // The same symbol in other letters is a duplicate.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, entry, "ibm"));
    // Announced before the click, because the message box is answered while the click is still
    // being handled.
    m_dialogs.ExpectMessageBox(IDOK, "already");
    EXPECT_TRUE(si::ClickControl(*m_presenter, add));
    // The refused duplicate must not have been added; "MSFT" then makes three.
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, entry, "MSFT"));
    EXPECT_TRUE(si::ClickControl(*m_presenter, add));
    EXPECT_EQ(list->GetCount(), 3);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "carded-symbol-list.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*dialog, CCteListDlg::kOkId)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CCardedTeView::kCmdSymbolList));
  // Makes sure the steps above really ran. Without a dialog their expectations would never have
  // been checked.
  ASSERT_EQ(m_dialogs.DialogsRun(), 1);
  std::vector<carded::SListEntry> saved;
  ASSERT_TRUE(carded::ReadListFile(carded::kSymbolListFile, saved, nullptr));
  // A newly added symbol goes to the end and is no favourite yet.
  const std::vector<carded::SListEntry> expected = {
      {"GOOG", true}, {"IBM", false}, {"MSFT", false}};
  EXPECT_EQ(saved, expected);
  // The quick picks were read again after OK and still show just "GOOG".
  ASSERT_EQ(favourites->GetCount(), 1);

  // A favourite picked goes into the symbol, and the symbol's quote is asked for.
  CRect row;
  favourites->GetItemRect(0, &row);
  favourites->ClientToScreen(&row);
  ASSERT_TRUE(si::ClickAt(*m_presenter, favourites->GetSafeHwnd(), row.CenterPoint()));
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kSymbolId), "GOOG");
  // Picking only sets the text; the quoted symbol changes when the focus passes through the symbol
  // field, so this shows that the quote was asked for.
  EXPECT_TRUE(WaitFor([&] { return view->GetQuotedSymbol() == "GOOG"; }));
  CheckedScreenshot(*m_presenter, m_frameHwnd, ScreenshotFolder() / "carded-favourites.png");
}

// The dialog's combo box lists the whole symbol file, unlike the window's quick picks, and its OK
// takes effect only when the form is next cleared.
TEST_F(CardedOnScreen, TheDefaultsDialogOffersEveryListEntryAndSetsTheNextTrade) {
  ASSERT_TRUE(carded::WriteListFile(carded::kSymbolListFile, {{"GOOG", true}, {"IBM", false}}));
  CCardedTeView* view = OpenWindow();
  ASSERT_NE(view, nullptr);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    si::Settle(*m_presenter);
    auto* symbols = static_cast<CComboBox*>(dialog->GetDlgItem(CCteSettings::kSymbolId));
    EXPECT_EQ(symbols->GetCount(), 2) << "favourite or not";
    CString shown;
    symbols->GetWindowText(shown);
    EXPECT_EQ(shown, "") << "no default symbol yet";
    EXPECT_GT(static_cast<CComboBox*>(dialog->GetDlgItem(CCteSettings::kAccountId))->GetCount(), 0);
    // Only the quantity is changed, so the other defaults must come out as they went in.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Control(*dialog, CCteSettings::kQuantityId), "300"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "carded-defaults.png");
    EXPECT_TRUE(si::ClickControl(*m_presenter, Control(*dialog, IDOK)));
  });
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_frameHwnd, CCardedTeView::kCmdDefaults));
  ASSERT_EQ(m_dialogs.DialogsRun(), 1);
  // Clearing copies the new defaults into the fields, so 300 appears now.
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, CCardedTeView::kClearId)));
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kQuantityId), "300");
  // Closing writes the defaults to the template, where the next window would find them.
  m_frame->SendMessage(WM_CLOSE);
  const CSettingsSection templ(m_global->GetLayoutFileName(), "CardedTe-0");
  EXPECT_EQ(templ.Text("DefQty"), "300");
  EXPECT_EQ(templ.Text("DefSym"), "");
}

TEST_F(CardedOnScreen, CtrlEnterSendsTheTrade) {
  CCardedTeView* view = OpenWindow();
  ASSERT_NE(view, nullptr);
  KeyInTrade(*view);
  // Pressed in the price field and with Ctrl, so the trade goes out whether or not plain Enter is
  // set to send.
  ASSERT_TRUE(si::PressKey(*m_presenter, Control(*view, CCardedTeView::kPriceId), Qt::Key_Return,
                           Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() == 1; }));
  EXPECT_EQ(m_orderServer->GetTradeMaintMsgs().front().Sym, "IBM");
}

// Takes the server away after the login and checks that the trade stays in the form, with one
// warning and no "sent" note.
TEST_F(CardedOnScreen, WithTheServerGoneTheClerkIsToldAndKeepsTheTrade) {
  CCardedTeView* view = OpenWindow();
  ASSERT_NE(view, nullptr);
  m_orderServer.reset();
  // The session notices the loss only after a while. SendTrade asks these same two conditions, so
  // sending before one of them turns false would test another path.
  ASSERT_TRUE(WaitFor([&] { return !m_global->IsLoggedIn() || !m_global->HasMainConnection(); }));
  // KeyInTrade sees that there is no server and doesn't wait for a price.
  KeyInTrade(*view);
  m_dialogs.ExpectMessageBox(IDOK, "not sent");
  ASSERT_TRUE(si::ClickControl(*m_presenter, Control(*view, CCardedTeView::kSendId)));
  // Exactly one box: the warning is neither repeated nor joined by another message.
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u);
  EXPECT_FALSE(view->IsSentNoteShown());
  // These fields would be empty if SendTrade had gone on to ClearForm.
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kSymbolId), "IBM");
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kQuantityId), "100");
  EXPECT_EQ(view->GetFieldText(CCardedTeView::kContraId), "GS/MS");
}

}  // namespace

// Opening again at the limit must give back the window already there, both through the menu and
// through the direct call.
TEST_F(CardedOnScreen, AtTheWindowLimitTheMenuBringsTheOpenWindowForward) {
  ASSERT_NE(OpenWindow(), nullptr);
  // A lite station allowing one window of a kind.
  m_global->StationCfg.Features3 |= 0x20;
  m_global->StationCfg.LiteMode = 'L';
  m_global->StationCfg.MaxWndPerType = 1;
  // Checks first that the settings above add up to a limit of one; otherwise the counts below
  // would prove nothing.
  ASSERT_EQ(m_global->GetWindowLimit(), 1);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kCmdOpenCarded));
  EXPECT_EQ(m_global->CountWindows(CCardedTeFrame::kKind), 1);
  // The same frame comes back, not merely one of the same kind.
  EXPECT_EQ(m_global->OpenCardedTeWindow(), m_frame);
  EXPECT_EQ(m_global->CountWindows(CCardedTeFrame::kKind), 1);
}
