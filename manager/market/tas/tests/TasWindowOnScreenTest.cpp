// The time-and-sales window in a logged-in station against the loopback servers, worked through
// the presenter: opened as the program opens it, a symbol typed into its box, the tape asked for
// and the quote server's prints shown newest first, coloured by where they printed.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/market/tas/TasSettingsPages.h"
#include "manager/market/tas/TasWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/windows/SymbolListDlg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Numbers.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

// Drives the tape window as a trader would and checks it from both ends. Typed symbols, menu
// commands and clicks go in through the presenter, while the loopback quote server records the
// tape requests that result and pushes the prints. Prints land first in the view's rows and reach
// the grid's cells on a later tick, so the tests wait for rows, advance the clock, settle the
// screen and then read cells. The helpers share the inherited server, presenter, dialog service
// and global object, and default settings have to be written before the window that should read
// them is opened.
class TasWindowOnScreen : public SessionOnScreen {
 protected:
  // Searches the requests the server has recorded, not the present state of the tape: asking for a
  // tape and giving it up are separate requests, told apart by `registering`. To check that a tape
  // was dropped, pass false; a true answer for the asking request says nothing about a later drop.
  bool AskedForTape(const char* wire, bool registering = true) const {
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      if (request.object != CQuoteServer::kTapeObject || request.registering != registering) {
        continue;
      }
      // One request can carry several symbols, so each is compared. The match is on the whole wire
      // key: "IBM@t" does not match a request for "IBM@&".
      for (const CString& sym : request.syms) {
        if (sym == wire) return true;
      }
    }
    return false;
  }
  // The settings sheet opened from the menu bar: `steps` work its pages, then OK is clicked.
  void RunSettingsSheet(CTasFrame& frame,
                        const std::function<void(CPropertySheet& sheet, CWnd& general)>& steps) {
    // An ASSERT inside the handler returns from the handler alone, so a sheet of the wrong type
    // would not stop this function. The flag carries that outcome out to the last check. The
    // handler captures locals by reference, so it has to run before this function returns.
    bool shown = false;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      shown = true;
      CWnd* general = sheet->GetActivePage();
      ASSERT_NE(general, nullptr);
      steps(*sheet, *general);
      // A failed ASSERT within `steps` ends `steps` but not this handler, so OK is still clicked
      // and the sheet does not stay open.
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame.GetSafeHwnd(),
                                                CTasView::kCmdSettings));
    ASSERT_TRUE(shown);
  }
  // A tape of IBM in a new window with these defaults, its tape asked for.
  CTasFrame* OpenIbmTape(const STasSettings& defaults = STasSettings()) {
    // Section number 0 is the template a new window reads, so it is written before the window is
    // opened. Writing it for each tape also keeps defaults saved by an earlier test from deciding
    // what this window shows.
    WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), defaults,
                     STasColours());
    auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow("IBM"));
    // The wire key is the symbol with a suffix for the kind of tape: "@t" for trades only and "@&"
    // when quotes are wanted too. A mode other than trades only is expected to ask for "IBM@&".
    const char* wire = defaults.mode == STasSettings::kTradesOnly ? "IBM@t" : "IBM@&";
    // A window that did not open and a tape that was not asked for in time both come back as null,
    // so callers have one pointer to check.
    if (frame && !WaitFor([&] { return AskedForTape(wire); })) return nullptr;
    return frame;
  }
  // The quote server's next prints of IBM are these, one a push, and the tape keeps `rows` once
  // they came (the server sends them in order, so the last shown one comes after the others).
  bool PushPrints(CTasView& view, const std::vector<std::function<void(CQuoteMsg&)>>& prints,
                  std::size_t rows) {
    // A shape replaces the one before it, so each is followed at once by its own push. Setting all
    // the shapes first and pushing afterwards would send every print in the last shape.
    for (const auto& shape : prints) {
      m_quoteServer->EditTapePrints("IBM", shape);
      m_quoteServer->PushQuote("IBM");
    }
    // The empty shape takes the last one off again, so later pushes of IBM go out unedited.
    m_quoteServer->EditTapePrints("IBM", {});
    // `rows` is the total expected, not the number added, and it leaves out prints the window
    // should drop. With 4 rows, three prints and one of them hidden, pass 6. The test is for
    // equality, so an extra row fails it, and it needs a tape that is not yet full.
    const bool came = WaitFor([&] { return view.Rows().Size() == rows; });
    // The rows change when a print comes, but the cells are filled on the main window's fast tick.
    // Without this step a caller reading the grid straight away could see the text from before the
    // push.
    Advance(200);
    screen_input::Settle(*m_presenter);
    return came;
  }
  // The text a grid row shows in the column of `id`.
  static CString Shown(CTasView& view, int gridRow, int id) {
    // The column is looked up by id because the trader can reorder columns. Grid row 0 holds the
    // headings, so with the newest on top, grid row 1 shows the print at index 0 of the rows.
    return view.GetGrid()->GetItemText(gridRow, view.GridColumnOf(id));
  }
};

// One window is carried through all the steps below, so each leaves it as the next expects:
// toggled bars are toggled back and the changed mode is restored. A step added in the middle has
// to do the same.
TEST_F(TasWindowOnScreen, ATypedSymbolsPrintsArriveNewestFirst) {
  CMainFrame* main = LogInMainWindow(CRect(20, 20, 700, 220));
  ASSERT_NE(main, nullptr);
  // The defaults saved from another window: colour by tick.
  STasSettings byTick;
  byTick.options = STasSettings::kColourByTick;
  WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), byTick,
                   STasColours());
  auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(60, 240, 360, 640));
  ASSERT_NE(frame->GetView(), nullptr);
  screen_input::Settle(*m_presenter);

  // The day's trades so far, which the tape's reply brings.
  for (int i = 0; i < 4; ++i) m_quoteServer->PushQuote("IBM");
  CWnd* box = frame->GetSymbolBar()->GetDlgItem(CTasSymbolBar::kSymbolId);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box->GetSafeHwnd(), "ibm"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box->GetSafeHwnd(), Qt::Key_Return));
  EXPECT_EQ(frame->GetRoot(), "IBM");
  ASSERT_TRUE(WaitFor([&] { return AskedForTape("IBM@t"); }));
  EXPECT_EQ(frame->GetMarketLetter(), '*');

  CTasView& view = *frame->GetView();
  EXPECT_TRUE(view.Settings().Has(STasSettings::kColourByTick));
  // The server having seen the request does not prove that the station has the key registered.
  // Both are awaited before pushing, so that the pushed prints have somewhere to go.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("IBM@t"); }));
  // Four prints were pushed before the symbol was typed, yet five rows are expected. A symbol
  // nothing was pushed for starts with one row as well, as MSFT does further down.
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 5; })) << "the reply's last prints";
  // Each print is awaited before the next is pushed, which ties one push to one new row. After
  // three rounds the five rows have become eight.
  for (int i = 0; i < 3; ++i) {
    const std::size_t before = view.Rows().Size();
    m_quoteServer->PushQuote("IBM");
    ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == before + 1; }));
  }
  CGridCtrl& grid = *view.GetGrid();
  const int price = view.GridColumnOf(kTasPrice);
  // The main window's fast tick shows what arrived.
  Advance(200);
  ASSERT_FALSE(grid.GetItemText(8, price).IsEmpty());
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(grid.GetItemText(1, price), CTasView::CellText(view.Rows().At(0), kTasPrice))
      << "the newest print on top";
  // Eight prints fill grid rows 1 to 8, which makes row 9 the first empty one. The check on row 8
  // above and this one together fix the number of prints shown.
  EXPECT_TRUE(grid.GetItemText(9, price).IsEmpty());
  // Each print's colour is its class's.
  const STasRow& newest = view.Rows().At(0);
  // The expected colour comes from the same function and settings the view uses. This checks that
  // the grid applies the rule to the right row, not which colour the rule picks.
  EXPECT_EQ(grid.GetItemFgColour(1, price),
            TasTextColour(newest, kTasPrice, view.Colours(), view.Settings()));
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-prints.png");

  // The tape's rows go to the clipboard as the grid shows them: the first grid column, the
  // symbol, is hidden, so every row starts with a tab.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdCopy));
  const CString copied = Clipboard::Text();
  const int firstBreak = copied.Find("\r\n");
  // Find gives -1 when there is no line break and 0 when the first row is empty. Either would make
  // the comparison of the first row below meaningless.
  ASSERT_GT(firstBreak, 0);
  EXPECT_EQ(copied.Left(firstBreak), "\t" + grid.GetItemText(1, 1) + "\t" + grid.GetItemText(1, 2) +
                                         "\t" + grid.GetItemText(1, 3) + "\t" +
                                         grid.GetItemText(1, 4));
  // The text ends in tabs because the last grid rows hold no print. A line break after the last
  // row would put "\r\n" among the last three characters.
  EXPECT_EQ(copied.Right(3), "\t\t\t") << "empty rows too, no break after the last";

  // The headings and the scroll bars come and go from the menu and stay so with the layout.
  const int headerHeight = grid.GetRowHeight(0);
  EXPECT_GT(headerHeight, grid.GetRowHeight(1));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleHeader));
  // The headings are hidden by giving grid row 0 no height. The row itself stays, so the prints
  // keep their row numbers.
  EXPECT_EQ(grid.GetRowHeight(0), 0);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleScroll));
  EXPECT_FALSE(view.Settings().showScroll);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-bare.png");
  frame->SaveInstance(5);
  const CSettingsSection bare(m_global->GetLayoutFileName(), "TimeAndSales-5");
  // The fallback of 1 is the opposite of the expected value, so a key that was not written reads
  // as 1 and fails. A fallback of 0 would pass without anything having been saved.
  EXPECT_EQ(bare.Int("ShowHeader", 1), 0);
  EXPECT_EQ(bare.Int("ShowScroll", 1), 0);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleHeader));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleScroll));
  // Comparing with the height taken before hiding shows that the old height comes back, not just
  // some height above zero.
  EXPECT_EQ(grid.GetRowHeight(0), headerHeight);

  // The layout's save keeps the window's settings under its number; a new window's template
  // section is not the layout's to write.
  frame->SaveSettings();
  EXPECT_FALSE(
      CSettingsSection(m_global->GetLayoutFileName(), "TimeAndSales-0").Has("TasSettings"));
  frame->SaveInstance(3);
  STasSettings saved;
  STasColours savedColours;
  ReadTasSettings(CSettingsSection(m_global->GetLayoutFileName(), "TimeAndSales-3"), saved,
                  savedColours);
  // The whole option word is compared, not one bit, so an option the test did not set would fail
  // here too.
  EXPECT_EQ(saved.options, STasSettings::kColourByTick);

  // The menu's save-as-default makes them the template of new windows.
  view.Settings().mode = STasSettings::kTradesAndQuotes;
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdSaveAsDefaults));
  EXPECT_EQ(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0").Int("Mode", 0),
            STasSettings::kTradesAndQuotes);
  // The mode was changed straight in the view's settings for the sake of the save. It goes back to
  // trades only before the next symbol is typed, because the tape expected for that symbol is
  // "MSFT@t".
  view.Settings().mode = STasSettings::kTradesOnly;

  // Another symbol gives up the first one's tape and starts its own: its one print so far,
  // then its new ones and none of the first one's.
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box->GetSafeHwnd(), "MSFT"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return AskedForTape("MSFT@t"); }));
  // IBM's eight rows have to go before MSFT's come in. A count of one shows that the rows were
  // replaced and not added to.
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 1; }));
  EXPECT_EQ(view.Rows().At(0).sym, "MSFT");
  // IBM is pushed before MSFT on purpose. If its print still reached this window it would arrive
  // first and sit below the new MSFT row, where the check of the second row's symbol would find
  // it.
  m_quoteServer->PushQuote("IBM");
  m_quoteServer->PushQuote("MSFT");
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 2; }));
  EXPECT_EQ(view.Rows().At(0).sym, "MSFT");
  EXPECT_EQ(view.Rows().At(1).sym, "MSFT");
  EXPECT_TRUE(AskedForTape("IBM@t", false)) << "the first symbol's tape was given up";

  // Closing the window gives up its tape.
  frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(WaitFor([&] { return AskedForTape("MSFT@t", false); }));
  EXPECT_EQ(m_global->FindFrameOfKind(CTasFrame::kKind), nullptr);
}

TEST_F(TasWindowOnScreen, SeveralSymbolsShareOneTape) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), STasSettings(),
                   STasColours());
  auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(60, 240, 400, 640));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasFrame::kCmdSeveralSymbols));
  ASSERT_TRUE(frame->IsSeveralSymbols());
  CTasSymbolBar& bar = *frame->GetSymbolBar();
  HWND box = bar.GetDlgItem(CTasSymbolBar::kSymbolId)->GetSafeHwnd();
  // Enter adds a symbol as the Add button does.
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "ibm"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box, "MSFT"));
  ASSERT_TRUE(screen_input::ClickControl(*m_presenter,
                                         bar.GetDlgItem(CTasSymbolBar::kAddButton)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return AskedForTape("IBM@t") && AskedForTape("MSFT@t"); }));
  // Each symbol has its own key and registration. Both must be in place before pushing, or the
  // tape could miss one of the prints the order check below relies on.
  ASSERT_TRUE(WaitFor([&] {
    return m_global->Cache.RegTable.IsKeyRegistered("IBM@t") &&
           m_global->Cache.RegTable.IsKeyRegistered("MSFT@t");
  }));

  CTasView& view = *frame->GetView();
  m_quoteServer->PushQuote("IBM");
  // AAPL is not on this tape. Its print goes between the two that are, so one let through by
  // mistake would break both the count of two and the order.
  m_quoteServer->PushQuote("AAPL");
  m_quoteServer->PushQuote("MSFT");
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 2; }));
  EXPECT_EQ(view.Rows().At(0).sym, "MSFT");
  EXPECT_EQ(view.Rows().At(1).sym, "IBM");
  Advance(200);
  screen_input::Settle(*m_presenter);
  // Row 1 holds the newest print, and column 0 its symbol. With several symbols on one tape this
  // is the cell that says whose print it is.
  EXPECT_EQ(view.GetGrid()->GetItemText(1, 0), "MSFT");
  EXPECT_EQ(view.GetGrid()->GetItemText(1, 2), CTasView::CellText(view.Rows().At(0), kTasPrice));
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-several.png");

  // Removing one gives its tape up; the other stays and is kept with the layout.
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box, "IBM"));
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, bar.GetDlgItem(CTasSymbolBar::kRemoveButton)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return AskedForTape("IBM@t", false); }));
  // This has to be checked before the window is closed, since closing gives up MSFT's tape as
  // well. The same question is asked at the end with the opposite answer.
  EXPECT_FALSE(AskedForTape("MSFT@t", false));
  // The symbol list shows what the tape follows and edits a copy: Cancel leaves the tape as it
  // was, OK makes the tape follow the list.
  const auto editList = [&](UINT ending) {
    m_dialogs.OnNextDialog([&, ending](CWnd* dialog) {
      const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
      auto* entries = static_cast<CListBox*>(dialog->GetDlgItem(CSymbolListDlg::kList));
      // This runs on both calls of `editList`. On the second, a single entry shows that the symbol
      // added before Cancel went into the dialog's copy and not into the tape's own list.
      ASSERT_EQ(entries->GetCount(), 1);
      CString first;
      entries->GetText(0, first);
      EXPECT_EQ(first, "MSFT");
      ASSERT_TRUE(screen_input::TypeInto(*m_presenter, control(CSymbolListDlg::kSymbol), "ibm.n"));
      ASSERT_TRUE(
          screen_input::PressKey(*m_presenter, control(CSymbolListDlg::kSymbol), Qt::Key_Return));
      EXPECT_EQ(entries->GetCount(), 2) << "Enter adds the symbol typed";
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(ending)));
    });
    ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                                CTasView::kCmdSymbolList));
  };
  editList(IDCANCEL);
  const CString* ibm = view.Symbols().Letters("IBM");
  // A symbol without market letters may come back as null or as empty text, and both are accepted.
  // The size check after this is what shows that IBM was not added.
  EXPECT_TRUE(!ibm || ibm->IsEmpty());
  EXPECT_EQ(view.Symbols().Size(), 1u);
  editList(IDOK);
  ASSERT_NE(view.Symbols().Letters("IBM"), nullptr);
  // The text "ibm.n" was typed as one word but is held in two parts: the root IBM in capitals as
  // the key, and the market letter N as its value.
  EXPECT_EQ(*view.Symbols().Letters("IBM"), "N");
  frame->SaveInstance(6);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "TimeAndSales-6");
  // In the saved text a comma follows each symbol, the last one included. Market letters come
  // after a dot, and a symbol without letters has no dot.
  EXPECT_EQ(saved.Text("SymbolList"), "IBM.N,MSFT,");
  // The mode sits in the same saved word as the other options, so its bit is masked out instead of
  // comparing the whole number.
  EXPECT_NE(saved.Int("TasSettings", 0) & STasSettings::kSeveralSymbols, 0);
  frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(WaitFor([&] { return AskedForTape("MSFT@t", false); }));
}

TEST_F(TasWindowOnScreen, APickedTimePagesThroughTheDaysPrints) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), STasSettings(),
                   STasColours());
  auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(60, 240, 380, 560));
  for (int i = 0; i < 4; ++i) m_quoteServer->PushQuote("IBM");
  CTasSymbolBar& bar = *frame->GetSymbolBar();
  HWND box = bar.GetDlgItem(CTasSymbolBar::kSymbolId)->GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "ibm"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  CTasView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 5; })) << "live first";

  // The picker's box switches to history; 10:30:00 typed and Enter asks for what came before.
  HWND picker = bar.GetDlgItem(CTasSymbolBar::kTimePicker)->GetSafeHwnd();
  CRect place;
  bar.GetDlgItem(CTasSymbolBar::kTimePicker)->GetWindowRect(&place);
  // The window rectangle is in screen coordinates, and so are the points given to ClickAt. Six
  // pixels in from the left hits the picker's check box; 24 pixels in, as in the next click, lands
  // past it on the time itself.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, picker, CPoint(place.left + 6, place.top + 8)));
  ASSERT_TRUE(frame->IsHistoryMode());
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, picker, CPoint(place.left + 24, place.top + 8)));
  for (const char* field : {"10", "30", "00"}) {
    // Qt numbers its digit keys in a row from Key_0, so the digit '3' becomes Key_0 + 3, which is
    // Key_3. After each pair of digits the Right key moves on to the next field: hours, minutes,
    // seconds.
    for (const char* digit = field; *digit != 0; ++digit) {
      ASSERT_TRUE(screen_input::PressKey(*m_presenter, picker,
                                         static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0'))));
    }
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, picker, Qt::Key_Right));
  }
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, picker, Qt::Key_Return));
  // A page of history is as long as the grid has visible rows, so the expected sizes come from the
  // window's real height. More than three rows are required so that a page is longer than a line
  // or two.
  const int rows = view.VisibleRows();
  ASSERT_GT(rows, 3);
  // All three conditions are needed. The rows still hold the live prints until the answer comes,
  // and the busy state alone does not tell whether the page is full or starts at the right time.
  ASSERT_TRUE(WaitFor([&] {
    return !frame->IsBusy() && view.Rows().Size() == static_cast<std::size_t>(rows) &&
           view.Rows().At(0).time == "103000";
  }));
  Advance(200);
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(view.GetGrid()->GetItemText(1, view.GridColumnOf(kTasTime)), "10:30:00");
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-history.png");

  // Pushed prints leave the page alone; Page Down goes back in time, Page Up forward again.
  m_quoteServer->PushQuote("IBM");
  // Nothing is expected to change, so there is no condition to wait for. The clock is moved past
  // the fast tick instead, which gives a wrongly accepted print time to show up.
  Advance(200);
  EXPECT_EQ(view.Rows().At(0).time, "103000");
  HWND grid = view.GetGrid()->GetSafeHwnd();
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid, Qt::Key_PageDown));
  // Times are six digits, hours first, so comparing them as text orders them by time: "102959"
  // sorts before "103000". The colons seen in the grid belong to the cell's text, not to the
  // stored value.
  ASSERT_TRUE(WaitFor([&] { return !frame->IsBusy() && view.Rows().At(0).time < "103000"; }));
  const CString olderTop = view.Rows().At(0).time;
  // The first page stays in the history when the second is fetched, giving two pages' worth of
  // prints.
  EXPECT_EQ(view.History().Size(), static_cast<std::size_t>(2 * rows));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid, Qt::Key_PageUp));
  // There is no wait here on purpose: the page must be back as soon as the key is handled. The
  // unchanged history size after it shows that nothing was fetched a second time.
  EXPECT_EQ(view.Rows().At(0).time, "103000") << "from the cache";
  EXPECT_EQ(view.History().Size(), static_cast<std::size_t>(2 * rows));
  EXPECT_LT(olderTop, "103000");

  // Ctrl+Home: the day's newest prints.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid, Qt::Key_Home, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return !frame->IsBusy() && view.Rows().At(0).time == "155900"; }));

  // The box cleared: live again.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, picker, CPoint(place.left + 6, place.top + 8)));
  EXPECT_FALSE(frame->IsHistoryMode());
  // The count is back at the five live rows from before the picker was used, and the page of
  // history is gone from the view.
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 5; }));
  frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, TheSettingsSheetChangesWhatTheTapeShowsAndAsksFor) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CTasFrame* frame = OpenIbmTape();
  ASSERT_NE(frame, nullptr);
  CTasView& view = *frame->GetView();

  RunSettingsSheet(*frame, [&](CPropertySheet& sheet, CWnd& page) {
    CWnd* general = &page;
    const auto control = [](CWnd* page, UINT id) { return page->GetDlgItem(id)->GetSafeHwnd(); };
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter,
                                           control(general, CTasGeneralPage::kModeRadios[0])));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, control(general, CTasGeneralPage::kSizeFilter)));
    ASSERT_TRUE(screen_input::ReplaceText(
        *m_presenter, control(general, CTasGeneralPage::kSizeThreshold), "500"));
    // The sheet's active page changes with this call, so the colour page has to be fetched after
    // it. `general` still points at the first page and would not find the colour controls.
    ASSERT_TRUE(sheet.SetActivePage(1));
    CWnd* colours = sheet.GetActivePage();
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, control(colours, CTasColourPage::kByTick)));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, control(colours, CTasColourPage::kGridLines)));
    CheckedScreenshot(*m_presenter, sheet.GetSafeHwnd(), ScreenshotFolder() / "tas-colours.png");
  });
  // This is read after OK has closed the sheet, so it shows what the sheet handed to the view. The
  // values typed and ticked in the pages must all have arrived.
  const STasSettings& now = view.Settings();
  EXPECT_EQ(now.mode, STasSettings::kTradesAndQuotes);
  EXPECT_TRUE(now.Has(STasSettings::kSizeFilter));
  EXPECT_EQ(now.sizeThreshold, 500);
  EXPECT_TRUE(now.Has(STasSettings::kColourByTick));
  EXPECT_TRUE(now.gridLines);
  // The trades-only tape is given up and the trades-and-quotes one asked for.
  EXPECT_TRUE(WaitFor([&] { return AskedForTape("IBM@t", false) && AskedForTape("IBM@&"); }));
  frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, LinkedTapesFollowTheSymbolTypedInTheirGroup) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  auto* typed = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  auto* linked = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  auto* other = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_TRUE(typed && linked && other);
  typed->SetLinkGroup(3);
  linked->SetLinkGroup(3);
  other->SetLinkGroup(4);
  typed->MoveWindow(CRect(20, 240, 300, 560));
  linked->MoveWindow(CRect(310, 240, 590, 560));
  other->MoveWindow(CRect(600, 240, 880, 560));
  screen_input::Settle(*m_presenter);
  HWND box = typed->GetSymbolBar()->GetDlgItem(CTasSymbolBar::kSymbolId)->GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "ibm"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  // The linked window is checked without waiting: its symbol has to change while the Enter key in
  // the other window is being handled.
  EXPECT_EQ(linked->GetRoot(), "IBM");
  EXPECT_EQ(linked->GetSymbolBar()->GetSymbolText(), "IBM");
  EXPECT_TRUE(other->GetRoot().IsEmpty()) << "another group's tape stays";

  // An option's window links its underlying.
  m_global->FrameHub.BroadcastLinkSymbol("IBM 261218C145.O", "MSFT", 3, nullptr, nullptr, false,
                                         0.0, 0);
  // The option's text names IBM while the underlying passed with it is MSFT, a mismatch chosen so
  // that the root shows which of the two the window took. With IBM in both places the test could
  // not tell.
  EXPECT_EQ(linked->GetRoot(), "MSFT");
  for (CTasFrame* frame : {typed, linked, other}) frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, ATapeSavedWithTheLayoutComesBackAsItWas) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CTasFrame* frame = OpenIbmTape();
  ASSERT_NE(frame, nullptr);
  const CRect place(70, 250, 470, 610);
  frame->MoveWindow(place);
  frame->SetLinkGroup(3);
  // The trader picks the cells' font on the settings sheet.
  LOGFONT chosen{};
  // The name is written with the size of the fixed array as its limit, so it is cut if too long
  // and still ends in a zero. The negative height below is the Windows way to ask for a character
  // height instead of a cell height.
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "DejaVu Sans Mono");
  chosen.lfWeight = FW_NORMAL;
  chosen.lfHeight = -16;
  // The answer is queued before the sheet is opened, because the font dialog comes up inside the
  // button click made in the steps below.
  m_dialogs.AnswerNextFontDialog(chosen, 120);
  CString described;
  RunSettingsSheet(*frame, [&](CPropertySheet&, CWnd& general) {
    CWnd* button = general.GetDlgItem(CTasGeneralPage::kFontButton);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, button->GetSafeHwnd()));
    // The description is copied out while the sheet is open. After OK the page and its controls
    // can no longer be asked.
    general.GetDlgItemText(CTasGeneralPage::kFontText, described);
  });
  EXPECT_NE(described.Find("DejaVu Sans Mono"), -1) << described.GetString();
  CGridCtrl& grid = *frame->GetView()->GetGrid();
  // The first argument picks the default cell for the headings' row: FALSE gives the cells with
  // prints, TRUE the headings. The two have separate fonts, so both are checked.
  const LOGFONT* cells = grid.GetDefaultCell(FALSE, FALSE)->GetFont();
  ASSERT_NE(cells, nullptr);
  EXPECT_STREQ(cells->lfFaceName, "DejaVu Sans Mono");
  const LOGFONT* headings = grid.GetDefaultCell(TRUE, FALSE)->GetFont();
  ASSERT_NE(headings, nullptr);
  EXPECT_EQ(headings->lfWeight, FW_BOLD) << "the headings in the same font, bold";
  // The symbol bar and then the menu bar put away from the menu.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasFrame::kCmdToggleSymbolBar));
  // The menu bar goes last because these commands are chosen from it. Once it is hidden the frame
  // has no menu, which the next line confirms.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasFrame::kCmdToggleMenu));
  ASSERT_EQ(frame->GetMenu(), nullptr);

  // Saved as a layout saves its windows, closed, and opened again from the layout.
  frame->SaveInstance(1);
  frame->DestroyWindow();
  // Starting the numbers over gives the next window of this kind number 1, and with it the section
  // "TimeAndSales-1" that was just saved. Without the reset it could get another number and read
  // another section.
  m_global->ResetWindowInstanceNumbers();
  ASSERT_TRUE(m_global->OpenWindowOfKind(CTasFrame::kKind));
  auto* back = dynamic_cast<CTasFrame*>(m_global->FindFrameOfKind(CTasFrame::kKind));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetSection(), "TimeAndSales-1");
  EXPECT_EQ(back->GetRoot(), "IBM") << "the tape's symbol";
  CTasView& view = *back->GetView();
  EXPECT_TRUE(WaitFor([&] { return view.Rows().Size() > 0; })) << "and its prints";
  EXPECT_EQ(back->GetLinkGroup(), 3);
  CRect now;
  back->GetWindowRect(&now);
  // The whole rectangle is compared, so both the position and the size must have been kept.
  EXPECT_EQ(now, place);
  EXPECT_FALSE(back->GetSymbolBar()->IsWindowVisible());
  EXPECT_EQ(back->GetMenu(), nullptr);
  const LOGFONT* font = view.GetGrid()->GetDefaultCell(FALSE, FALSE)->GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->lfFaceName, "DejaVu Sans Mono");
  Advance(200);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, back->GetSafeHwnd(), ScreenshotFolder() / "tas-restored.png");
  back->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, TheCellsShowSizesConditionsCentresAndPricesAsTheTraderReadsThem) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // The separators are shared by the whole program, so the present ones are kept here and put back
  // at the end. Otherwise later tests would see a decimal comma in their prices.
  const DisplaySeparators separators = GetDisplaySeparators();
  SetDisplaySeparators(SeparatorsFromLocaleTexts(",", "."));
  m_global->Settings.General.SizeHundreds = true;
  STasSettings every;
  every.mode = STasSettings::kTradesAndQuotes;
  every.marketFilter = STasSettings::kAllMarkets;
  // A column with no width is hidden. Giving each one a width brings the size, condition and quote
  // columns into view; the symbol column keeps the width it has by default.
  for (COrvColumn& column : every.columns) {
    if (column.ColumnId != kTasSymbol) column.Width = 60;
  }
  CTasFrame* frame = OpenIbmTape(every);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(20, 240, 900, 560));
  CTasView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() > 0; }));
  const auto trade = [](double price, int size, int condition, char market, int display) {
    // The shape is called after `trade` has returned, so it captures the values by copy. Captured
    // by reference, they would be gone by the time the print is pushed.
    return [=](CQuoteMsg& q) {
      // The shape edits a print the server has already filled in. The presence bits therefore say
      // that there is a trade alone, and the quote's centres and sizes are blanked so that nothing
      // of them is left over to show.
      q.Presence[0] = CQuoteMsg::kHasLast;
      q.LastPrice = price;
      q.LastSize = size;
      q.ConditionCode = condition;
      q.LastMarket = market;
      q.BidMarket = q.AskMarket = 0;
      q.BidSize = q.AskSize = -1;
      q.PriceDisplay = display;
    };
  };
  const std::size_t before = view.Rows().Size();
  ASSERT_TRUE(PushPrints(view,
                         {
                             trade(150.5, 500, 'F', 'N', 13),
                             trade(150.25, 150, 0, 'P', 12),
                             [](CQuoteMsg& q) {
                               q.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
                               q.LastMarket = 0;
                               q.LastSize = -1;
                               q.BidMarket = 'N';
                               q.AskMarket = 'P';
                               q.BidPrice = 150.2;
                               q.AskPrice = 150.3;
                               q.BidSize = 300;
                               q.AskSize = 450;
                               q.PriceDisplay = 12;
                             },
                         },
                         before + 3));
  // Newest on top: the quote, the odd lot, the round lot printed with condition F.
  EXPECT_EQ(Shown(view, 1, kTasMarket), "NxP");
  EXPECT_EQ(Shown(view, 1, kTasBid), "150,20");
  EXPECT_EQ(Shown(view, 1, kTasAsk), "150,30");
  // Sizes in hundreds are shown divided when they divide evenly: the bid of 300 becomes 3. The ask
  // of 450 is no whole number of hundreds, so it stays as it is with a star. The odd trade of 150
  // below follows the same rule, and the trade of 500 shows as 5.
  EXPECT_EQ(Shown(view, 1, kTasBidAskSize), "3x450*");
  // A quote has no trade size. Its -1 must come out as an empty cell and not as a number.
  EXPECT_EQ(Shown(view, 1, kTasSize), "");
  EXPECT_EQ(Shown(view, 2, kTasSize), "150*");
  EXPECT_EQ(Shown(view, 2, kTasPrice), "150,25");
  EXPECT_EQ(Shown(view, 2, kTasCondition), "");
  EXPECT_EQ(Shown(view, 3, kTasSize), "5");
  // The same kind of price takes its decimals from the print itself: display code 13 gives three
  // places here, code 12 gives two in the rows above.
  EXPECT_EQ(Shown(view, 3, kTasPrice), "150,500") << "the price display code's decimals";
  // The condition is shown as a number, and the character 'F' has the code 70. A condition of 0
  // leaves the cell empty, as in the row above.
  EXPECT_EQ(Shown(view, 3, kTasCondition), "70");
  EXPECT_EQ(Shown(view, 3, kTasMarket), "N");
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-cells.png");
  // Sizes as they are when the trader does not read them in hundreds.
  m_global->Settings.General.SizeHundreds = false;
  // `before` is still the count from before the first three prints, so this fourth one makes it
  // `before + 4`.
  ASSERT_TRUE(PushPrints(view, {trade(150.1, 500, 0, 'Q', 12)}, before + 4));
  EXPECT_EQ(Shown(view, 1, kTasSize), "500");
  SetDisplaySeparators(separators);
  frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, ASymbolWithAMarketSuffixNamesItsHomeCentreByTheSuffix) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  STasSettings every;
  every.mode = STasSettings::kTradesAndQuotes;
  every.marketFilter = STasSettings::kAllMarkets;
  WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), every,
                   STasColours());
  auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(20, 240, 600, 560));
  screen_input::Settle(*m_presenter);
  HWND box = frame->GetSymbolBar()->GetDlgItem(CTasSymbolBar::kSymbolId)->GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "petr4.br"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  CTasView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() > 0; })) << "the tape's reply";
  EXPECT_EQ(frame->GetRoot(), "PETR4.BR");

  // "*" is the home market, shown as the suffix's letters; a quote the feed flags stands for a
  // trade at its auxiliary price, its centres as they came.
  struct Print {
    // A zero centre means that the print lacks that side. The shape then leaves out the side's
    // presence bit and gives it a size of -1.
    char trade, bid, ask;
    bool flagged;
    const char* centres;
    const char* price;
  };
  // A quote reads bid, "x", ask, and a missing side leaves its place empty: an ask at home alone
  // gives "xBR", a bid at T alone gives "Tx". A trade shows one centre without the "x", and an
  // ordinary quote has no price.
  for (const Print& p :
       {Print{0, 0, '*', false, "xBR", ""}, Print{0, 'T', 0, false, "Tx", ""},
        Print{0, '*', 'N', false, "BRxN", ""}, Print{'*', 0, 0, false, "BR", "41.50"},
        Print{'N', 0, 0, false, "N", "41.50"}, Print{0, 'Q', 'N', true, "QxN", "41.25"}}) {
    // The shape holds its own copy of the row of the table, because the server keeps it until
    // another replaces it.
    m_quoteServer->EditTapePrints("PETR4.BR", [p](CQuoteMsg& q) {
      q.Presence[0] =
          static_cast<BYTE>((p.trade ? CQuoteMsg::kHasLast : 0) | (p.bid ? CQuoteMsg::kHasBid : 0) |
                            (p.ask ? CQuoteMsg::kHasAsk : 0));
      q.LastMarket = p.trade;
      q.BidMarket = p.bid;
      q.AskMarket = p.ask;
      q.LastPrice = 41.5;
      q.BidPrice = 41.2;
      q.AskPrice = 41.3;
      q.LastSize = p.trade ? 100 : -1;
      q.BidSize = p.bid ? 200 : -1;
      q.AskSize = p.ask ? 300 : -1;
      q.TradeIndicator = 0;
      q.FlagChar = p.flagged ? 1 : 0;
      // The auxiliary price differs from the trade price of 41.5 set above, so the 41.25 expected
      // for the flagged quote can have come from this field alone.
      q.PriceP6 = 41.25;
      q.Presence[1] = p.flagged ? CQuoteMsg::kHasFlagChar | CQuoteMsg::kHasP6 : 0;
    });
    const std::size_t before = view.Rows().Size();
    m_quoteServer->PushQuote("PETR4.BR");
    // Prints go one at a time because each is checked on grid row 1. Pushed together, they would
    // leave just the last one there.
    ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == before + 1; })) << p.centres;
    Advance(200);
    screen_input::Settle(*m_presenter);
    EXPECT_EQ(Shown(view, 1, kTasMarket), p.centres);
    EXPECT_EQ(Shown(view, 1, kTasPrice), p.price) << p.centres;
  }
  frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, PrintsOfMarketsTheStationMayNotSeeShowNothing) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // The exchange that printed IBM's trades is one the station has no right to.
  constexpr int kMarket = 9;
  // This edits the records of the day so far, which come with the tape's reply. Prints pushed live
  // are shaped through EditTapePrints, so the market has to be set again for those further down.
  m_quoteServer->EditTapeRecords("IBM", [](CQuoteItem& item) { item.MarketCode = kMarket; });
  CStationCfg& station = m_global->StationCfg;
  // Each market is one bit: market 9 is bit 9 of the first word, the value 512. Clearing all four
  // words takes away every market, and the test later grants that one bit back.
  station.QuoteEntitlement0 = station.QuoteEntitlement1 = 0;
  station.QuoteEntitlement2 = station.QuoteEntitlement3 = 0;
  for (int i = 0; i < 4; ++i) m_quoteServer->PushQuote("IBM");
  CTasFrame* frame = OpenIbmTape();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(60, 240, 360, 560));
  CTasView& view = *frame->GetView();
  // The day's prints so far keep their rows and times, without their prices and sizes.
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 5; }));
  Advance(200);
  screen_input::Settle(*m_presenter);
  EXPECT_FALSE(Shown(view, 1, kTasTime).IsEmpty());
  EXPECT_EQ(Shown(view, 1, kTasPrice), "");
  EXPECT_EQ(Shown(view, 1, kTasSize), "");
  // A new print of the market is not shown at all; one of no market is.
  const auto priced = [](double price, int market) {
    return [=](CQuoteMsg& q) {
      q.LastPrice = price;
      q.MarketCode = market;
    };
  };
  // Two prints are pushed but one row is added, five becoming six. The first belongs to the closed
  // market and is dropped; code 127 stands for no market, so the second needs no right.
  ASSERT_TRUE(PushPrints(view, {priced(11.11, kMarket), priced(22.22, 127)}, 6));
  EXPECT_DOUBLE_EQ(view.Rows().At(0).tradePrice, 22.22);
  // The row below the new one must still be one of the day's earlier prints. If the dropped print
  // had got in, it would be here.
  EXPECT_NE(view.Rows().At(1).tradePrice, 11.11);
  // Once the station may see the market, its prints come.
  station.QuoteEntitlement0 = 1u << kMarket;
  // The window stays open while the right is granted, so rights are looked up as prints arrive.
  // The row count goes from six to seven.
  ASSERT_TRUE(PushPrints(view, {priced(33.33, kMarket)}, 7));
  EXPECT_EQ(Shown(view, 1, kTasPrice), "33.33");
  frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, APrintTheSizeFilterHidesStillMovesTheTick) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  STasSettings filtered;
  filtered.options = STasSettings::kSizeFilter | STasSettings::kColourByTick;
  filtered.sizeThreshold = 100;
  CTasFrame* frame = OpenIbmTape(filtered);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(60, 240, 360, 560));
  CTasView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() > 0; }));
  const auto trade = [](double price, int size) {
    return [=](CQuoteMsg& q) {
      q.LastPrice = price;
      q.LastSize = size;
      q.ConditionCode = 0;
    };
  };
  const std::size_t before = view.Rows().Size();
  // The threshold of 100 lets a print of exactly 100 through, so two of the three prints add rows.
  // If the hidden 10.10 were ignored for the tick, the last print would be compared with 10.00 and
  // come out as an up-tick.
  ASSERT_TRUE(
      PushPrints(view, {trade(10.00, 100), trade(10.10, 50), trade(10.10, 200)}, before + 2))
      << "the print of 50 is hidden";
  // The last print is at the price of the hidden one: a zero-plus tick, not an up-tick.
  EXPECT_EQ(view.Rows().At(0).tick, '+');
  const int price = view.GridColumnOf(kTasPrice);
  EXPECT_EQ(view.GetGrid()->GetItemFgColour(1, price),
            view.Colours().colour[STasColours::kNeutralPlus]);
  EXPECT_EQ(view.Rows().At(1).tick, 'D');
  frame->SendMessage(WM_CLOSE);
}

}  // namespace

namespace {

// A heading dragged with the left button from one screen point to another.
void DragWithMouse(CPresenter& presenter, HWND h, CPoint from, CPoint to) {
  QWidget* widget = screen_input::WidgetFor(presenter, h);
  ASSERT_NE(widget, nullptr);
  // The points come in screen coordinates and QTest wants them relative to the widget. A top-level
  // widget's geometry is its place on the screen, so taking its corner away converts them.
  const QPoint origin = widget->geometry().topLeft();
  const QPoint start = QPoint(from.x, from.y) - origin;
  const QPoint end = QPoint(to.x, to.y) - origin;
  QTest::mouseMove(widget, start);
  screen_input::Settle(presenter);
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
  screen_input::Settle(presenter);
  // The pointer covers the way in four equal parts, so the grid sees a drag in progress and not a
  // single jump. Over 200 pixels it stops at 50, 100, 150 and 200, and the last stop is the
  // release point.
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(widget, start + (end - start) * step / 4);
    screen_input::Settle(presenter);
  }
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, end);
  screen_input::Settle(presenter);
}

// The screen point of a header cell, `fraction` of the way across it.
CPoint HeaderPoint(CGridCtrl& grid, int column, double fraction) {
  CPoint cell;
  // EXPECT is used because this function returns a value, and ASSERT works only in functions
  // returning void. The origin it fills in is relative to the grid's client area, so the client's
  // place on the screen is added below.
  EXPECT_TRUE(grid.GetCellOrigin(0, column, &cell));
  const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
  return CPoint(origin.x + cell.x + static_cast<int>(grid.GetColumnWidth(column) * fraction),
                origin.y + cell.y + grid.GetRowHeight(0) / 2);
}

}  // namespace

TEST_F(TasWindowOnScreen, TheTraderChoosesAndMovesColumnsAndTheLayoutKeepsThem) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 900, 260)), nullptr);
  CTasFrame* frame = OpenIbmTape();
  ASSERT_NE(frame, nullptr);
  CTasView& view = *frame->GetView();
  CGridCtrl& grid = *view.GetGrid();
  const auto width = [&](int id) { return grid.GetColumnWidth(view.GridColumnOf(id)); };

  // Trades and quotes brings the quote columns in; the trader adds the buyer's code.
  RunSettingsSheet(*frame, [&](CPropertySheet& sheet, CWnd& general) {
    auto* columns = static_cast<CCheckListBox*>(general.GetDlgItem(CTasGeneralPage::kColumnList));
    ASSERT_NE(columns, nullptr);
    // The list has one item for each column, and the item's index is the column's id. The checks
    // and the click below depend on that.
    ASSERT_EQ(columns->GetCount(), kTasColumnCount);
    EXPECT_EQ(columns->GetCheck(kTasBid), 0);
    EXPECT_EQ(columns->GetCheck(kTasPrice), 1);
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, general.GetDlgItem(CTasGeneralPage::kModeRadios[0])->GetSafeHwnd()));
    for (const int id : {kTasBid, kTasAsk, kTasBidAskSize, kTasPrice}) {
      EXPECT_EQ(columns->GetCheck(id), 1) << id;
    }
    EXPECT_EQ(columns->GetCheck(kTasBroker1Code), 0) << "the mode leaves the brokers alone";
    CRect item;
    // The item's rectangle is relative to the list, so the list's place on the screen is added to
    // it. Five pixels in from the left falls on the check box, and the middle of the height keeps
    // the click off the neighbouring items.
    columns->GetItemRect(kTasBroker1Code, &item);
    const CPoint origin = WindowManager::Get().ClientOrigin(columns->GetSafeHwnd());
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, sheet.GetSafeHwnd(),
                              CPoint(origin.x + item.left + 5, origin.y + item.CenterPoint().y)));
    EXPECT_EQ(columns->GetCheck(kTasBroker1Code), 1);
    CheckedScreenshot(*m_presenter, sheet.GetSafeHwnd(), ScreenshotFolder() / "tas-general.png");
  });
  EXPECT_EQ(width(kTasTime), 60) << "a shown column keeps its width";
  // A column that was hidden has no width to return to and gets 70 when it is ticked. One left
  // unticked, such as the condition, stays at width 0.
  EXPECT_EQ(width(kTasBid), 70);
  EXPECT_EQ(width(kTasBroker1Code), 70);
  EXPECT_EQ(width(kTasCondition), 0);

  // The market centre's heading dragged onto the left half of the time's moves it there.
  const int market = view.GridColumnOf(kTasMarket);
  const int time = view.GridColumnOf(kTasTime);
  // The drag below goes to the left, so the market column has to start to the right of the time.
  // From there it takes the time's place and the time moves one to the right.
  ASSERT_GT(market, time);
  DragWithMouse(*m_presenter, grid.GetSafeHwnd(), HeaderPoint(grid, market, 0.5),
                HeaderPoint(grid, time, 0.25));
  ASSERT_TRUE(WaitFor([&] { return view.GridColumnOf(kTasMarket) == time; }));
  EXPECT_EQ(view.GridColumnOf(kTasTime), time + 1);
  EXPECT_EQ(grid.GetItemText(0, time), TasColumnTitle(kTasMarket));
  // The width moves with the column. It would be wrong for the market column to take on the width
  // of the place it was dropped at.
  EXPECT_EQ(width(kTasMarket), 60);

  // Prints show their brokers; a long name is cut.
  m_quoteServer->PushQuote("IBM");
  Advance(200);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-columns.png");
  // Without a broker in the print, the comparison below would match two empty texts and show
  // nothing.
  ASSERT_FALSE(view.Rows().At(0).broker1Code.IsEmpty());
  // The grid shows a print the fast tick after it came, and the server's market may add one
  // meanwhile: give the grid the ticks it needs to show the newest.
  const auto shownBroker = [&] {
    return grid.GetItemText(1, view.GridColumnOf(kTasBroker1Code)) == view.Rows().At(0).broker1Code;
  };
  for (int tick = 0; tick < 20 && !shownBroker(); ++tick) {
    Advance(100);
    screen_input::Settle(*m_presenter);
  }
  // The comparison from the loop is made once more, so that if the ticks run out the failure
  // prints both texts.
  EXPECT_EQ(grid.GetItemText(1, view.GridColumnOf(kTasBroker1Code)), view.Rows().At(0).broker1Code);
  STasRow row;
  row.broker1Name = CString('x', 40);
  EXPECT_EQ(CTasView::CellText(row, kTasBroker1Name).GetLength(), 31);

  // The layout keeps the order and the widths.
  frame->SaveInstance(1);
  const CSettingsSection saved(m_global->GetLayoutFileName(), frame->GetSection());
  STasSettings read;
  STasColours colours;
  ReadTasSettings(saved, read, colours);
  // The saved array is in grid order: the index is the place in the grid and ColumnId says which
  // column stands there. Hidden columns are compared as well, with their width of 0.
  for (int index = 0; index < kTasColumnCount; ++index) {
    EXPECT_EQ(read.columns[static_cast<std::size_t>(index)].Width, grid.GetColumnWidth(index));
    EXPECT_EQ(TasColumnTitle(read.columns[static_cast<std::size_t>(index)].ColumnId),
              grid.GetItemText(0, index));
  }
  frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, ARightClickedPrintsSymbolGoesToTheLinkGroup) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  auto* tape = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow("IBM"));
  auto* linked = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_TRUE(tape && linked);
  tape->MoveWindow(CRect(20, 240, 400, 560));
  linked->MoveWindow(CRect(410, 240, 790, 560));
  CTasView& view = *tape->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() > 0; }));
  Advance(200);
  screen_input::Settle(*m_presenter);
  // Joined to the group only now: the symbol typed earlier did not reach the other tape.
  tape->SetLinkGroup(3);
  linked->SetLinkGroup(3);
  // This is the starting point the rest needs: joining a group passes nothing on by itself, so IBM
  // can reach this window only through the click below.
  ASSERT_TRUE(linked->GetRoot().IsEmpty());

  CGridCtrl& grid = *view.GetGrid();
  // The point lies a little inside the price cell, halfway down the row, and is turned from grid
  // to screen coordinates because ClickAt expects the latter.
  const auto rowPoint = [&](int row) {
    CPoint cell;
    EXPECT_TRUE(grid.GetCellOrigin(row, view.GridColumnOf(kTasPrice), &cell));
    const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
    return CPoint(origin.x + cell.x + 10, origin.y + cell.y + grid.GetRowHeight(row) / 2);
  };
  // A row without a print has nothing to link.
  const int empty = static_cast<int>(view.Rows().Size()) + 2;
  // Prints take grid rows 1 up to their count, so count + 2 is the second empty row. That leaves
  // one spare in case another print comes in before the click.
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), rowPoint(empty), Qt::RightButton));
  EXPECT_TRUE(view.GetClickedSymbol().IsEmpty());

  m_dialogs.ChoosePopupCommand(CTasView::kCmdLinkClicked);
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), rowPoint(1), Qt::RightButton));
  // The popup command was queued before the click, since the menu opens while the click is being
  // handled. The clicked row's symbol is kept in the view, and the link command passes it on.
  EXPECT_EQ(view.GetClickedSymbol(), "IBM");
  EXPECT_TRUE(WaitFor([&] { return linked->GetRoot() == "IBM"; }));
  EXPECT_EQ(linked->GetSymbolBar()->GetSymbolText(), "IBM");
  for (CTasFrame* frame : {tape, linked}) frame->SendMessage(WM_CLOSE);
}

TEST_F(TasWindowOnScreen, ASymbolDroppedOnTheTapeIsFollowedAndToldToTheLinkGroup) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CTasFrame* tape = OpenIbmTape();
  auto* linked = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow());
  ASSERT_TRUE(tape && linked);
  tape->MoveWindow(CRect(20, 240, 400, 560));
  linked->MoveWindow(CRect(410, 240, 790, 560));
  tape->SetLinkGroup(3);
  linked->SetLinkGroup(3);
  screen_input::Settle(*m_presenter);
  CDragAndDropInfo drag;
  drag.Symbols.AddTail("msft");
  // The dropped text is the one a real drag inside the program would carry, built by the drag
  // object itself. The symbol is in small letters, so the checks below also show that the tape
  // turns it into capitals.
  EXPECT_TRUE(screen_input::DropText(*m_presenter, tape->GetView()->GetGrid()->GetSafeHwnd(),
                                     QString::fromUtf8(drag.IncodeFixString().GetString())));
  EXPECT_EQ(tape->GetRoot(), "MSFT");
  EXPECT_EQ(tape->GetSymbolBar()->GetSymbolText(), "MSFT");
  EXPECT_TRUE(WaitFor([&] { return AskedForTape("MSFT@t"); }));
  EXPECT_TRUE(WaitFor([&] { return linked->GetRoot() == "MSFT"; }));
  // Text that names no symbol leaves the tape as it is.
  screen_input::DropText(*m_presenter, tape->GetView()->GetGrid()->GetSafeHwnd(), "no symbol");
  EXPECT_EQ(tape->GetRoot(), "MSFT");
  for (CTasFrame* frame : {tape, linked}) frame->SendMessage(WM_CLOSE);
}

TEST(TasDrop, TheFirstSymbolElseItsSecondForm) {
  // The text is a row of number=value fields, each ended by "~". Field 1 wins when it has a
  // symbol; in the third case it is just a blank, so field 2 is used and AA comes out. Text
  // without such fields gives an empty symbol.
  const struct {
    const char* text;
    const char* symbol;
  } cases[] = {
      {"1=IBM~2=IBM 260116C00150000~", "IBM"},
      {"2=MSFT~", "MSFT"},
      {"1= ~2=AA~", "AA"},
      {"", ""},
      {"plain words", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TasDroppedSymbol(c.text), c.symbol) << c.text;
}

TEST_F(TasWindowOnScreen, TheNewestPrintAtTheBottomIsReadDownToAndLinksItsOwnRow) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  STasSettings bottomUp;
  bottomUp.options = STasSettings::kNewestAtBottom;
  WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), bottomUp,
                   STasColours());
  for (int i = 0; i < 3; ++i) m_quoteServer->PushQuote("IBM");
  auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow("IBM"));
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(60, 240, 420, 640));
  CTasView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() >= 2; }));
  m_quoteServer->PushQuote("IBM");
  // The count is read before waiting, on the footing that the pushed print is not yet among the
  // rows. Adding one gives the count with it included.
  const std::size_t kept = view.Rows().Size() + 1;
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == kept; }));
  Advance(200);
  screen_input::Settle(*m_presenter);

  CGridCtrl& grid = *view.GetGrid();
  // Grid row 0 holds the headings and the prints' rows follow, so the last row has the number
  // kMaxRows and not one less.
  const int last = static_cast<int>(CTasRows::kMaxRows);
  const int price = view.GridColumnOf(kTasPrice);
  const int time = view.GridColumnOf(kTasTime);
  // Read down: the oldest kept print first, the newest on the last row, empty rows above.
  for (std::size_t age = 0; age < kept; ++age) {
    // Age 0 is the newest print and belongs on the last row, age 1 on the row above it, and so on
    // upwards.
    const int row = last - static_cast<int>(age);
    EXPECT_EQ(grid.GetItemText(row, time), CTasView::CellText(view.Rows().At(age), kTasTime))
        << age;
    EXPECT_EQ(grid.GetItemText(row, price), CTasView::CellText(view.Rows().At(age), kTasPrice))
        << age;
  }
  EXPECT_TRUE(grid.GetItemText(1, price).IsEmpty());
  // The kept prints fill the rows from last - kept + 1 to last. With four prints that is last - 3
  // to last, which makes last - 4 the nearest empty row.
  EXPECT_TRUE(grid.GetItemText(last - static_cast<int>(kept), price).IsEmpty());
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-bottom-up.png");

  // The newest print is in sight, and a right click on it links the print it shows.
  CPoint cell;
  ASSERT_TRUE(grid.GetCellOrigin(last, price, &cell));
  const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
  CRect client;
  grid.GetClientRect(&client);
  // Both the cell's origin and the client rectangle are relative to the grid, so they can be
  // compared directly. If the grid had not scrolled down, the click below would miss the row.
  ASSERT_TRUE(client.PtInRect(CPoint(cell.x + 10, cell.y + 2))) << "scrolled to the newest";
  m_dialogs.ChoosePopupCommand(CTasView::kCmdLinkClicked);
  ASSERT_TRUE(screen_input::ClickAt(
      *m_presenter, grid.GetSafeHwnd(),
      CPoint(origin.x + cell.x + 10, origin.y + cell.y + grid.GetRowHeight(last) / 2),
      Qt::RightButton));
  EXPECT_EQ(view.GetClickedSymbol(), "IBM");
  frame->SendMessage(WM_CLOSE);
}

// Prints arrive in bursts between the fast ticks, past a full tape: after every tick each row
// shows its own print, newest first or read down to the newest.
TEST_F(TasWindowOnScreen, EveryTickShowsEachRowsOwnPrintPastAFullTape) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // Both directions run in one session. The defaults are written anew in each round, and the
  // window is closed at its end, so the next one opens with its own direction.
  for (const bool newestAtBottom : {false, true}) {
    SCOPED_TRACE(newestAtBottom ? "newest at the bottom" : "newest on top");
    STasSettings settings;
    settings.options = newestAtBottom ? STasSettings::kNewestAtBottom : 0;
    WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"), settings,
                     STasColours());
    auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow("IBM"));
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(CRect(60, 240, 420, 640));
    CTasView& view = *frame->GetView();
    ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("IBM@t"); }));
    CGridCtrl& grid = *view.GetGrid();
    const int lines = static_cast<int>(CTasRows::kMaxRows);
    const int time = view.GridColumnOf(kTasTime);
    const int price = view.GridColumnOf(kTasPrice);
    const int size = view.GridColumnOf(kTasSize);
    // The bursts add up to 211 prints, mixing single ones with long runs, so that a tick has to
    // move the rows by very different amounts. The check after the loop confirms that the tape did
    // become full.
    const int bursts[] = {1, 3, 2, 7, 40, 60, 1, 5, 90, 2};
    for (const int burst : bursts) {
      // Once the tape is full its size stops growing, so it cannot show that a burst has arrived.
      // The commit count keeps rising. The wait accepts more than the burst, in case other prints
      // come in as well.
      const std::uint64_t before = view.Rows().Commits();
      for (int i = 0; i < burst; ++i) m_quoteServer->PushQuote("IBM");
      ASSERT_TRUE(WaitFor([&] { return view.Rows().Commits() >= before + burst; }));
      Advance(200);
      const int kept = static_cast<int>(view.Rows().Size());
      for (int gridRow = 1; gridRow <= lines; ++gridRow) {
        // The grid row is turned into the print's age. With 100 rows and the newest at the bottom,
        // row 100 is age 0 and row 1 is age 99; with the newest on top, row 1 is age 0.
        const int age = newestAtBottom ? lines - gridRow : gridRow - 1;
        for (const int column : {time, price, size}) {
          const int id = column == time ? kTasTime : column == price ? kTasPrice : kTasSize;
          // Rows older than the prints kept must be empty, which also catches text left behind
          // from an earlier tick.
          const CString expected =
              age < kept ? CTasView::CellText(view.Rows().At(static_cast<std::size_t>(age)), id)
                         : CString();
          // ASSERT stops at the first wrong cell. When rows are shifted nearly all of them are
          // wrong, and the burst and row named in the message are enough to find where it began.
          ASSERT_EQ(grid.GetItemText(gridRow, column), expected)
              << "after a burst of " << burst << ", grid row " << gridRow;
        }
      }
    }
    EXPECT_EQ(view.Rows().Size(), CTasRows::kMaxRows);
    screen_input::Settle(*m_presenter);
    frame->SendMessage(WM_CLOSE);
    screen_input::Settle(*m_presenter);
  }
}
