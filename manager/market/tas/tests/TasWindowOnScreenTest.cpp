// The time-and-sales window in a logged-in station against the loopback servers, worked through
// the presenter: opened as the program opens it, a symbol typed into its box, the tape asked for
// and the quote server's prints shown newest first, coloured by where they printed.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/market/SymbolListDlg.h"
#include "manager/market/tas/TasSettingsPages.h"
#include "manager/market/tas/TasWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

class TasWindowOnScreen : public SessionOnScreen {
 protected:
  bool AskedForTape(const char* wire, bool registering = true) const {
    for (const auto& request : m_quoteServer->GetQuoteRequests()) {
      if (request.object != CQuoteServer::kTapeObject || request.registering != registering) {
        continue;
      }
      for (const CString& sym : request.syms) {
        if (sym == wire) return true;
      }
    }
    return false;
  }
  // The settings sheet opened from the menu bar: `steps` work its pages, then OK is clicked.
  void RunSettingsSheet(CTasFrame& frame,
                        const std::function<void(CPropertySheet& sheet, CWnd& general)>& steps) {
    bool shown = false;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      shown = true;
      CWnd* general = sheet->GetActivePage();
      ASSERT_NE(general, nullptr);
      steps(*sheet, *general);
      ASSERT_TRUE(screen_input::ClickControl(*m_presenter, sheet->GetDlgItem(IDOK)->GetSafeHwnd()));
    });
    ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame.GetSafeHwnd(),
                                                CTasView::kCmdSettings));
    ASSERT_TRUE(shown);
  }
  // A tape of IBM in a new window with the plain defaults, its tape asked for.
  CTasFrame* OpenIbmTape() {
    WriteTasSettings(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0"),
                     STasSettings(), STasColours());
    auto* frame = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow("IBM"));
    if (frame && !WaitFor([&] { return AskedForTape("IBM@t"); })) return nullptr;
    return frame;
  }
};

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
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("IBM@t"); }));
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 5; })) << "the reply's last prints";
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
  EXPECT_TRUE(grid.GetItemText(9, price).IsEmpty());
  // Each print's colour is its class's.
  const STasRow& newest = view.Rows().At(0);
  EXPECT_EQ(grid.GetItemFgColour(1, price),
            TasTextColour(newest, kTasPrice, view.Colours(), view.Settings()));
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-prints.png");

  // The tape's rows go to the clipboard as the grid shows them: the first grid column, the
  // symbol, is hidden, so every row starts with a tab.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdCopy));
  const CString copied = Clipboard::Text();
  const int firstBreak = copied.Find("\r\n");
  ASSERT_GT(firstBreak, 0);
  EXPECT_EQ(copied.Left(firstBreak), "\t" + grid.GetItemText(1, 1) + "\t" + grid.GetItemText(1, 2) +
                                         "\t" + grid.GetItemText(1, 3) + "\t" +
                                         grid.GetItemText(1, 4));
  EXPECT_EQ(copied.Right(3), "\t\t\t") << "empty rows too, no break after the last";

  // The headings and the scroll bars come and go from the menu and stay so with the layout.
  const int headerHeight = grid.GetRowHeight(0);
  EXPECT_GT(headerHeight, grid.GetRowHeight(1));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleHeader));
  EXPECT_EQ(grid.GetRowHeight(0), 0);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleScroll));
  EXPECT_FALSE(view.Settings().showScroll);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-bare.png");
  frame->SaveInstance(5);
  const CSettingsSection bare(m_global->GetLayoutFileName(), "TimeAndSales-5");
  EXPECT_EQ(bare.Int("ShowHeader", 1), 0);
  EXPECT_EQ(bare.Int("ShowScroll", 1), 0);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleHeader));
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdToggleScroll));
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
  EXPECT_EQ(saved.options, STasSettings::kColourByTick);

  // The menu's save-as-default makes them the template of new windows.
  view.Settings().mode = STasSettings::kTradesAndQuotes;
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdSaveAsDefaults));
  EXPECT_EQ(CSettingsSection(CAppSettings::kDefaultsFile, "TimeAndSales-0").Int("Mode", 0),
            STasSettings::kTradesAndQuotes);
  view.Settings().mode = STasSettings::kTradesOnly;

  // Another symbol gives up the first one's tape and starts its own: its one print so far,
  // then its new ones and none of the first one's.
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box->GetSafeHwnd(), "MSFT"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return AskedForTape("MSFT@t"); }));
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 1; }));
  EXPECT_EQ(view.Rows().At(0).sym, "MSFT");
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
  ASSERT_TRUE(WaitFor([&] {
    return m_global->Cache.RegTable.IsKeyRegistered("IBM@t") &&
           m_global->Cache.RegTable.IsKeyRegistered("MSFT@t");
  }));

  CTasView& view = *frame->GetView();
  m_quoteServer->PushQuote("IBM");
  m_quoteServer->PushQuote("AAPL");
  m_quoteServer->PushQuote("MSFT");
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == 2; }));
  EXPECT_EQ(view.Rows().At(0).sym, "MSFT");
  EXPECT_EQ(view.Rows().At(1).sym, "IBM");
  Advance(200);
  screen_input::Settle(*m_presenter);
  EXPECT_EQ(view.GetGrid()->GetItemText(1, 0), "MSFT");
  EXPECT_EQ(view.GetGrid()->GetItemText(1, 2), CTasView::CellText(view.Rows().At(0), kTasPrice));
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-several.png");

  // Removing one gives its tape up; the other stays and is kept with the layout.
  ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, box, "IBM"));
  ASSERT_TRUE(screen_input::ClickControl(
      *m_presenter, bar.GetDlgItem(CTasSymbolBar::kRemoveButton)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return AskedForTape("IBM@t", false); }));
  EXPECT_FALSE(AskedForTape("MSFT@t", false));
  // The symbol list shows what the tape follows and adds to it.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* entries = static_cast<CListBox*>(dialog->GetDlgItem(CSymbolListDlg::kList));
    ASSERT_EQ(entries->GetCount(), 1);
    CString first;
    entries->GetText(0, first);
    EXPECT_EQ(first, "MSFT");
    ASSERT_TRUE(screen_input::TypeInto(
        *m_presenter, dialog->GetDlgItem(CSymbolListDlg::kSymbol)->GetSafeHwnd(), "ibm.n"));
    ASSERT_TRUE(screen_input::ClickControl(
        *m_presenter, dialog->GetDlgItem(CSymbolListDlg::kAdd)->GetSafeHwnd()));
    EXPECT_EQ(entries->GetCount(), 2);
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTasView::kCmdSymbolList));
  ASSERT_NE(view.Symbols().Letters("IBM"), nullptr);
  EXPECT_EQ(*view.Symbols().Letters("IBM"), "N");
  frame->SaveInstance(6);
  const CSettingsSection saved(m_global->GetLayoutFileName(), "TimeAndSales-6");
  EXPECT_EQ(saved.Text("SymbolList"), "IBM.N,MSFT,");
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
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, picker, CPoint(place.left + 6, place.top + 8)));
  ASSERT_TRUE(frame->IsHistoryMode());
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, picker, CPoint(place.left + 24, place.top + 8)));
  for (const char* field : {"10", "30", "00"}) {
    for (const char* digit = field; *digit != 0; ++digit) {
      ASSERT_TRUE(screen_input::PressKey(*m_presenter, picker,
                                         static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0'))));
    }
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, picker, Qt::Key_Right));
  }
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, picker, Qt::Key_Return));
  const int rows = view.VisibleRows();
  ASSERT_GT(rows, 3);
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
  Advance(200);
  EXPECT_EQ(view.Rows().At(0).time, "103000");
  HWND grid = view.GetGrid()->GetSafeHwnd();
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid, Qt::Key_PageDown));
  ASSERT_TRUE(WaitFor([&] { return !frame->IsBusy() && view.Rows().At(0).time < "103000"; }));
  const CString olderTop = view.Rows().At(0).time;
  EXPECT_EQ(view.History().Size(), static_cast<std::size_t>(2 * rows));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid, Qt::Key_PageUp));
  EXPECT_EQ(view.Rows().At(0).time, "103000") << "from the cache";
  EXPECT_EQ(view.History().Size(), static_cast<std::size_t>(2 * rows));
  EXPECT_LT(olderTop, "103000");

  // Ctrl+Home: the day's newest prints.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, grid, Qt::Key_Home, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return !frame->IsBusy() && view.Rows().At(0).time == "155900"; }));

  // The box cleared: live again.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, picker, CPoint(place.left + 6, place.top + 8)));
  EXPECT_FALSE(frame->IsHistoryMode());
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
    ASSERT_TRUE(sheet.SetActivePage(1));
    CWnd* colours = sheet.GetActivePage();
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, control(colours, CTasColourPage::kByTick)));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, control(colours, CTasColourPage::kGridLines)));
    CheckedScreenshot(*m_presenter, sheet.GetSafeHwnd(), ScreenshotFolder() / "tas-colours.png");
  });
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
  EXPECT_EQ(linked->GetRoot(), "IBM");
  EXPECT_EQ(linked->GetSymbolBar()->GetSymbolText(), "IBM");
  EXPECT_TRUE(other->GetRoot().IsEmpty()) << "another group's tape stays";

  // An option's window links its underlying.
  m_global->FrameHub.BroadcastLinkSymbol("IBM 261218C145.O", "MSFT", 3, nullptr, nullptr, false,
                                         0.0, 0);
  EXPECT_EQ(linked->GetRoot(), "MSFT");
  for (CTasFrame* frame : {typed, linked, other}) frame->SendMessage(WM_CLOSE);
}

}  // namespace

namespace {

// A heading dragged with the left button from one screen point to another.
void DragWithMouse(CPresenter& presenter, HWND h, CPoint from, CPoint to) {
  QWidget* widget = screen_input::WidgetFor(presenter, h);
  ASSERT_NE(widget, nullptr);
  const QPoint origin = widget->geometry().topLeft();
  const QPoint start = QPoint(from.x, from.y) - origin;
  const QPoint end = QPoint(to.x, to.y) - origin;
  QTest::mouseMove(widget, start);
  screen_input::Settle(presenter);
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
  screen_input::Settle(presenter);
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
    columns->GetItemRect(kTasBroker1Code, &item);
    const CPoint origin = WindowManager::Get().ClientOrigin(columns->GetSafeHwnd());
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, sheet.GetSafeHwnd(),
                              CPoint(origin.x + item.left + 5, origin.y + item.CenterPoint().y)));
    EXPECT_EQ(columns->GetCheck(kTasBroker1Code), 1);
    CheckedScreenshot(*m_presenter, sheet.GetSafeHwnd(), ScreenshotFolder() / "tas-general.png");
  });
  EXPECT_EQ(width(kTasTime), 60) << "a shown column keeps its width";
  EXPECT_EQ(width(kTasBid), 70);
  EXPECT_EQ(width(kTasBroker1Code), 70);
  EXPECT_EQ(width(kTasCondition), 0);

  // The market centre's heading dragged onto the left half of the time's moves it there.
  const int market = view.GridColumnOf(kTasMarket);
  const int time = view.GridColumnOf(kTasTime);
  ASSERT_GT(market, time);
  DragWithMouse(*m_presenter, grid.GetSafeHwnd(), HeaderPoint(grid, market, 0.5),
                HeaderPoint(grid, time, 0.25));
  ASSERT_TRUE(WaitFor([&] { return view.GridColumnOf(kTasMarket) == time; }));
  EXPECT_EQ(view.GridColumnOf(kTasTime), time + 1);
  EXPECT_EQ(grid.GetItemText(0, time), TasColumnTitle(kTasMarket));
  EXPECT_EQ(width(kTasMarket), 60);

  // Prints show their brokers; a long name is cut.
  m_quoteServer->PushQuote("IBM");
  Advance(200);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-columns.png");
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
  ASSERT_TRUE(linked->GetRoot().IsEmpty());

  CGridCtrl& grid = *view.GetGrid();
  const auto rowPoint = [&](int row) {
    CPoint cell;
    EXPECT_TRUE(grid.GetCellOrigin(row, view.GridColumnOf(kTasPrice), &cell));
    const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
    return CPoint(origin.x + cell.x + 10, origin.y + cell.y + grid.GetRowHeight(row) / 2);
  };
  // A row without a print has nothing to link.
  const int empty = static_cast<int>(view.Rows().Size()) + 2;
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), rowPoint(empty), Qt::RightButton));
  EXPECT_TRUE(view.GetClickedSymbol().IsEmpty());

  m_dialogs.ChoosePopupCommand(CTasView::kCmdLinkClicked);
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, grid.GetSafeHwnd(), rowPoint(1), Qt::RightButton));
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
  const std::size_t kept = view.Rows().Size() + 1;
  ASSERT_TRUE(WaitFor([&] { return view.Rows().Size() == kept; }));
  Advance(200);
  screen_input::Settle(*m_presenter);

  CGridCtrl& grid = *view.GetGrid();
  const int last = static_cast<int>(CTasRows::kMaxRows);
  const int price = view.GridColumnOf(kTasPrice);
  const int time = view.GridColumnOf(kTasTime);
  // Read down: the oldest kept print first, the newest on the last row, empty rows above.
  for (std::size_t age = 0; age < kept; ++age) {
    const int row = last - static_cast<int>(age);
    EXPECT_EQ(grid.GetItemText(row, time), CTasView::CellText(view.Rows().At(age), kTasTime))
        << age;
    EXPECT_EQ(grid.GetItemText(row, price), CTasView::CellText(view.Rows().At(age), kTasPrice))
        << age;
  }
  EXPECT_TRUE(grid.GetItemText(1, price).IsEmpty());
  EXPECT_TRUE(grid.GetItemText(last - static_cast<int>(kept), price).IsEmpty());
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "tas-bottom-up.png");

  // The newest print is in sight, and a right click on it links the print it shows.
  CPoint cell;
  ASSERT_TRUE(grid.GetCellOrigin(last, price, &cell));
  const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
  CRect client;
  grid.GetClientRect(&client);
  ASSERT_TRUE(client.PtInRect(CPoint(cell.x + 10, cell.y + 2))) << "scrolled to the newest";
  m_dialogs.ChoosePopupCommand(CTasView::kCmdLinkClicked);
  ASSERT_TRUE(screen_input::ClickAt(
      *m_presenter, grid.GetSafeHwnd(),
      CPoint(origin.x + cell.x + 10, origin.y + cell.y + grid.GetRowHeight(last) / 2),
      Qt::RightButton));
  EXPECT_EQ(view.GetClickedSymbol(), "IBM");
  frame->SendMessage(WM_CLOSE);
}
