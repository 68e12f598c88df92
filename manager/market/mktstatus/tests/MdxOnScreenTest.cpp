// The market status window in a logged-in station against the loopback quote server, worked
// through the presenter: opened from the main window's menu, the exchanges' lists shown newest
// first, pushed events arriving with the next tick, the filter bar's switches clicked and a
// symbol typed, a heading clicked to sort, the settings reset to the dark list and saved with the
// layout, the symbol list of several-symbol mode read from a file, link mode with its cursor
// ended by Escape, the order-window hot key, and the caption of side-by-side stations.

#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <span>
#include <vector>

#include "guilib/Caption.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/market/mktstatus/MdxDialogs.h"
#include "manager/market/mktstatus/MdxWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/windows/SymbolListDlg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// The menu command OpenFromMenu chooses; it must match the id in the main window's menu, or no
// window opens and the tests stop at their null check.
constexpr UINT kCmdOpenMarketStatus = 32847;

// Packs the two flag bytes into one number, `a` in the low byte and `b` above it: (0x20, 0) gives
// 32 and (0, 0x01) gives 256. Neither is masked, so `a` has to stay below 256 or it spills into
// `b`. The other fields keep their defaults for the caller to fill.
CMdx2Item StatusEntry(const char* symbol, const char* time, unsigned a, unsigned b) {
  CMdx2Item entry;
  entry.Symbol = symbol;
  entry.Time2 = time;
  entry.StatusBits = static_cast<int>(a | (b << 8));
  return entry;
}

// The tests log in first, then set rights, layout keys and served lists, and only then open the
// window, because it asks for its lists as it opens; anything served later would miss that
// request.
class MdxOnScreen : public SessionOnScreen {
 protected:
  // Null when the command cannot be chosen or no frame of the kind turns up, so callers assert on
  // it before going on. The fixed rectangle, 720 by 400, starts at 240, under the main window that
  // the tests end at 220, so neither covers the other when clicked.
  CMdxFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenMarketStatus)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CMdxFrame*>(m_global->FindFrameOfKind(CMdxFrame::kKind));
    if (frame) frame->MoveWindow(CRect(40, 240, 760, 640));
    return frame;
  }

  // A day's lists: an NYSE halt and indication and an informational imbalance, which a new
  // window does not show.
  void ServeLists() {
    // Bit 0x04 of the low byte makes the row a halt, listed as Hlt; together with code D its
    // description reads "Trading halt, news dissemination".
    CMdx2Item halt = StatusEntry("IBM", "093000", 0x04, 0);
    halt.Code1 = 'D';
    CMdx2Item indication = StatusEntry("MSFT", "093100", 0x20, 0);
    indication.Number2 = 5;
    // For an indication the first price is shown as the low and the second as the high, here
    // 420.50 and 421.25.
    indication.Price1 = 420.5;
    indication.Price2 = 421.25;
    // The flag sits in the second byte this time, so StatusBits is 256. The positive quantity
    // counts as a buy: the status bar shows "Info buy 25,000" even while the row itself is
    // filtered out.
    CMdx2Item info = StatusEntry("AAPL", "093200", 0, 0x01);
    info.Qty3 = 25'000;
    m_quoteServer->SetStatusEntries(MsgTypes::MdxListRqst2Msg, "N", {halt, indication, info});
  }

  // Reads the list's items, not the stored rows, so one comparison checks both the filter and the
  // order. GetRowCount is the one that counts hidden rows too.
  static std::vector<CString> Symbols(const CMdxView& view) {
    std::vector<CString> symbols;
    for (int item = 0; item < view.GetItemCount(); ++item) {
      symbols.push_back(view.RowAt(item)->entry.Symbol);
    }
    return symbols;
  }

  // Null for an id the bar does not carry. The handle is looked up at each call, so the tests need
  // to know only the control ids.
  HWND BarControl(CMdxFrame& frame, UINT id) {
    CWnd* control = frame.GetFilterBar()->GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
  }

  // Takes a column id, which ColumnIndexOf turns into the header's own index. The rectangle comes
  // in header coordinates and is converted because ClickAt expects a screen point.
  static CPoint HeadingPoint(CMdxView& view, int id) {
    CRect heading;
    view.GetHeader().GetItemRect(view.ColumnIndexOf(id), &heading);
    CPoint point = heading.CenterPoint();
    view.GetHeader().ClientToScreen(&point);
    return point;
  }

  // Aims 30 pixels in from the row's left edge instead of at its middle: the bounds span all the
  // columns together, and the middle of a wide row could lie outside the window.
  static CPoint RowPoint(CMdxView& view, int item) {
    CRect line;
    view.GetListCtrl().GetItemRect(item, &line, LVIR_BOUNDS);
    CPoint point(line.left + 30, line.CenterPoint().y);
    view.GetListCtrl().ClientToScreen(&point);
    return point;
  }
};

// The stages share one window and build on each other: rows pushed early are counted again in the
// later filter, sort and copy checks, and switches stay as the last stage left them. An event
// added or removed here changes the expected lists further down.
TEST_F(MdxOnScreen, ListsFiltersAndSortsTheExchangesEvents) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // The station may not see the Nasdaq family: its list is not asked for.
  m_global->StationCfg.QuoteEntitlement0 = 0;
  ServeLists();
  CMdxFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CMdxView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 2; }));
  // Compared in order as well as content. The Nasdaq request is missing because its right was
  // cleared before the window opened; with the right it would come last, as the several-symbol
  // test shows.
  const std::vector<int> expectedLists = {
      MsgTypes::MdxListRqst2Msg, MsgTypes::BovespaMdxListRqstMsg, MsgTypes::TmxMdxListRqstMsg,
      MsgTypes::ArcaMdxListRqstMsg};
  EXPECT_EQ(m_quoteServer->GetImbalanceListRequests(frame->GetWireId()), expectedLists);
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"MSFT", "IBM"})) << "newest first";
  EXPECT_EQ(view.CellText(0, kMdxTimeColumn), "09:31:00");
  EXPECT_EQ(view.CellText(0, kMdxKindColumn), "Ind");
  EXPECT_EQ(view.CellText(0, kMdxDescriptionColumn), "Opening indication, low 420.50, high 421.25");
  EXPECT_EQ(view.CellText(1, kMdxDescriptionColumn), "Trading halt, news dissemination");
  EXPECT_EQ(frame->GetStatusBar()->GetPaneText(CMdxFrame::kInfoBuyPane), "Info buy 25,000")
      << "the totals count every record, shown or not";

  // Pushed events: one with an event comes at the next tick, on top; one without is dropped.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("-ALERT-"); }));
  // One key carries five message types, one for each family, and each must be registered for this
  // frame; a type left out would silence that family's pushed events while its list still arrived.
  for (const int type : {MsgTypes::Alert2Msg, MsgTypes::NasdaqAlertMsg, MsgTypes::BovespaAlertMsg,
                         MsgTypes::TmxAlertMsg, MsgTypes::ArcaAlertMsg}) {
    EXPECT_TRUE(m_global->Cache.RegTable.IsRegistered("-ALERT-", type, frame)) << type;
  }
  // The time is earlier than that of both listed rows on purpose. A pushed row goes to the head
  // whatever its time, so AMD at 09:20 first stands above MSFT at 09:31 and drops to its place
  // only when the rows are filtered again.
  CAlert2Msg halt;
  halt.Symbol = "AMD";
  halt.ListName = "N";
  halt.Time2 = "092000";
  halt.StatusBits = 0x04;
  m_quoteServer->PushAlert(MsgTypes::Alert2Msg, halt);
  // A copy of the halt with its flags cleared, so the symbol and the flags are all that differ.
  // From this family it must leave no row, and NVDA appears in none of the lists below.
  CAlert2Msg empty = halt;
  empty.Symbol = "NVDA";
  empty.StatusBits = 0;
  m_quoteServer->PushAlert(MsgTypes::Alert2Msg, empty);
  // The same empty event from another family is a notice.
  empty.Symbol = "QQQ";
  empty.Time2 = "091000";
  m_quoteServer->PushAlert(MsgTypes::ArcaAlertMsg, empty);
  // The sign gives the side: -300,000 is listed as a sell imbalance of 300,000. The row it makes
  // carries no time, which the sort and the time bound below rely on.
  m_quoteServer->PushImbalance({"T", "N", -300'000, 0, 17.5, 17.6, 93300});
  // Six rows are the three from the list, AMD, QQQ and T; NVDA would have made seven. The row
  // count includes hidden rows, so it can be waited for while the list still shows two.
  ASSERT_TRUE(WaitFor([&] { return frame->IsDirty() && view.GetRowCount() == 6; }));
  EXPECT_EQ(view.GetItemCount(), 2) << "nothing shows before the tick";
  // Moves the clock on by the one second between ticks; the tick lists the new rows and clears the
  // changed mark.
  Advance(1000);
  EXPECT_FALSE(frame->IsDirty());
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"T", "AMD", "MSFT", "IBM"}))
      << "new rows on top; the Arca notice hidden with its family";
  EXPECT_EQ(view.CellText(0, kMdxDescriptionColumn), "Regulatory sell imbalance of 300,000");

  // The switches of the bar: Arca and the informational imbalances shown too.
  for (const UINT id : {CMdxFilterBar::kArca, CMdxFilterBar::kInfoImbalance}) {
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, BarControl(*frame, id)));
  }
  EXPECT_TRUE(frame->GetFilter().arca);
  EXPECT_TRUE(frame->GetFilter().infoImbalance);
  // No tick is needed, since a switch filters at once. By time the rows run 09:32, 09:31, 09:30,
  // 09:20 and 09:10, then T without one, so the pushed rows lose the places they had at the top.
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"AAPL", "MSFT", "IBM", "AMD", "QQQ", "T"}))
      << "refiltered newest first, the timeless row last";
  EXPECT_EQ(view.CellText(4, kMdxDescriptionColumn), "Market notice");
  // The "from" bound ticked on at its 06:00:00: the event without a time goes.
  CRect from = WindowManager::Get().GetWindowRect(BarControl(*frame, CMdxFilterBar::kFromPicker));
  // Eight pixels in from the left edge is the picker's check box, not its time digits, so the
  // click switches the bound and leaves the time at 060000.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CPoint(from.left + 8, from.CenterPoint().y)));
  EXPECT_TRUE(frame->GetFilter().fromOn);
  EXPECT_EQ(frame->GetFilter().fromTime, "060000");
  // Six less T. QQQ at 09:10 is the earliest row with a time and still passes the 06:00 bound.
  EXPECT_EQ(view.GetItemCount(), 5);
  Advance(1000);  // a second click, not a double click
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CPoint(from.left + 8, from.CenterPoint().y)));
  EXPECT_FALSE(frame->GetFilter().fromOn);
  EXPECT_EQ(view.GetItemCount(), 6);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "market-status.png");

  // A symbol typed into the box: its rows only, and its company in the title.
  HWND box = frame->GetFilterBar()->SymbolBox().GetEdit().GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "msft"));
  // Until Enter the box stands out: what it holds is not yet what the list shows.
  EXPECT_TRUE(frame->IsSymbolPending());
  screen_input::Settle(*m_presenter);
  const QImage typed = CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                                         ScreenshotFolder() / "market-status-typing.png");
  CRect boxRect = WindowManager::Get().GetWindowRect(box);
  const CRect frameRect = WindowManager::Get().GetWindowRect(frame->GetSafeHwnd());
  // Window rectangles are in screen coordinates while the image starts at the frame's corner. With
  // the frame at 40, 240, a box edge at screen x 100 is found at x 60 in the picture.
  boxRect.OffsetRect(-frameRect.left, -frameRect.top);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // The sampled point lies near the box's lower right corner, clear of the letters typed at its
  // left, so it shows the plain background colour.
  EXPECT_EQ(typed.pixelColor(boxRect.right - 4, boxRect.bottom - 3),
            QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  EXPECT_FALSE(frame->IsSymbolPending());
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"MSFT"}));
  // The rows narrow as soon as Enter is pressed, but the title text comes later, so it is waited
  // for before the caption is searched for it.
  ASSERT_TRUE(WaitFor([&] { return !frame->GetTitleText().IsEmpty(); }));
  CString caption;
  frame->GetWindowText(caption);
  // Find gives a position, or -1 when the text is absent; the title may stand anywhere in the
  // caption among other words.
  EXPECT_GE(caption.Find(frame->GetTitleText()), 0) << caption.GetString();
  // Backspace starts afresh; an empty box shows every symbol again.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Backspace));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  // All six again: the Arca and informational switches clicked earlier are still on, and the time
  // bound was switched off.
  EXPECT_EQ(view.GetItemCount(), 6);

  // The symbol heading sorts by symbol, the second click the other way round.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    HeadingPoint(view, kMdxSymbolColumn)));
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"AAPL", "AMD", "IBM", "MSFT", "QQQ", "T"}));
  Advance(1000);  // a second click, not a double click
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    HeadingPoint(view, kMdxSymbolColumn)));
  EXPECT_EQ(view.RowAt(0)->entry.Symbol, "T");

  // A row clicked and copied: the shown columns only.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view, 3)));
  // In falling order the list runs T, QQQ, MSFT, IBM, so item 3 is the IBM halt. Fields are parted
  // by tabs in column order.
  EXPECT_EQ(view.CopyText(), "09:30:00\tHlt\tIBM\tTrading halt, news dissemination");
  // The time column closed: each line then begins with a tab.
  view.GetListCtrl().SetColumnWidth(kMdxTimeColumn, 0);
  EXPECT_EQ(view.CopyText(), "\tHlt\tIBM\tTrading halt, news dissemination");
  // The choice is set up before the right click, because the click itself opens the popup that
  // will ask for it.
  m_dialogs.ChoosePopupCommand(CMdxView::kCmdCopy);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view, 3),
                                    Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// Section MdxStatus-0 is the template for new windows and MdxStatus-1 belongs to the first window.
// The test plants a symbol in the template, changes the open window, saves, and then reads both
// sections to see which values went where.
TEST_F(MdxOnScreen, SettingsResetToTheDarkListAndAreSavedWithTheLayout) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  ServeLists();
  // A new window starts from the template, whose symbol is never taken.
  CSettingsSection(m_global->GetLayoutFileName(), "MdxStatus-0").SetText("Symbol", "AAPL");
  CMdxFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CMdxView& view = *frame->GetView();
  // Two rows prove that the template's AAPL was ignored: had it been taken, the list would be
  // empty, as AAPL's only event is an informational imbalance and those are switched off.
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 2; }));
  EXPECT_EQ(view.Look().back, RGB(255, 255, 224)) << "a new window starts light";
  // A symbol told to the window's link group narrows the list to it.
  frame->SetLinkGroup(3);
  // The group number must equal the one just given to the frame, or the symbol passes it by. The
  // three checks after it cover the symbol set, the listed rows and the box, which have to agree.
  m_global->FrameHub.BroadcastLinkSymbol("IBM", "IBM", 3, nullptr, nullptr, false, 0.0, 0);
  EXPECT_EQ(view.Symbols(), (std::vector<CString>{"IBM"}));
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"IBM"}));
  EXPECT_EQ(frame->GetFilterBar()->GetSymbolText(), "IBM");

  // The checks inside the handler run only if the dialog opens; without this flag a dialog that
  // never came up would let them go by unnoticed.
  bool ran = false;
  // Set up before the menu command, which opens the dialog. A failed ASSERT in the handler leaves
  // only the handler, not the test.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ran = true;
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    auto* columns = static_cast<CCheckListBox*>(dialog->GetDlgItem(CMdxSettingsDlg::kColumnList));
    ASSERT_NE(columns, nullptr);
    // The list has one entry for each column, at the index of the column's constant; that is why
    // kMdxSideColumn can be passed straight to GetCheck.
    ASSERT_EQ(columns->GetCount(), kMdxColumnCount);
    EXPECT_EQ(columns->GetCheck(kMdxSideColumn), 0);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CMdxSettingsDlg::kLiveSort)));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CMdxSettingsDlg::kResetButton)));
    EXPECT_EQ(dialog->IsDlgButtonChecked(CMdxSettingsDlg::kLiveSort), BST_UNCHECKED);
    EXPECT_EQ(columns->GetCheck(kMdxSideColumn), 1) << "every column ticked";
    // The kind column ticked off again by a click on its box.
    CRect item;
    columns->GetItemRect(kMdxKindColumn, &item);
    // The item's rectangle is relative to the list box, so its screen origin is added. Five pixels
    // in from the item's left edge hits the tick box.
    const CPoint origin = WindowManager::Get().ClientOrigin(columns->GetSafeHwnd());
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, dialog->GetSafeHwnd(),
                              CPoint(origin.x + item.left + 5, origin.y + item.CenterPoint().y)));
    EXPECT_EQ(columns->GetCheck(kMdxKindColumn), 0);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "market-status-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CMdxFrame::kCmdSettings));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view.Look().back, RGB(24, 24, 24));
  EXPECT_EQ(view.Look().sell, RGB(255, 72, 72));
  EXPECT_FALSE(view.Look().liveSort);
  // A hidden column is one of width 0. The side column was closed and comes back at
  // kShownAgainWidth, 70, while the description column has its own 450.
  EXPECT_EQ(view.GetListCtrl().GetColumnWidth(kMdxKindColumn), 0);
  EXPECT_EQ(view.GetListCtrl().GetColumnWidth(kMdxSideColumn), CMdxView::kShownAgainWidth);
  EXPECT_EQ(view.GetListCtrl().GetColumnWidth(kMdxDescriptionColumn), 450);
  m_quoteServer->PushImbalance({"T", "N", 300'000, 0, 17.5, 17.6, 93300});
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 3; }));
  Advance(1000);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "market-status-dark.png");

  // The layout save: the first window's section and the template; the template never keeps the
  // window's link group or its symbols.
  frame->SaveInstance(1);
  const CString layout = m_global->GetLayoutFileName();
  const CSettingsSection first(layout, "MdxStatus-1");
  const CSettingsSection defaults(layout, "MdxStatus-0");
  // Look, filter and position belong in both sections, so the same checks run over each, with the
  // section's name printed on failure. A colour is stored as three decimal numbers, RGB(24, 24,
  // 24) as "24 24 24".
  for (const CSettingsSection* section : {&first, &defaults}) {
    EXPECT_EQ(section->Text("MdxStatusBack"), "24 24 24") << section->Name().GetString();
    EXPECT_EQ(section->Text("Times"), kMdxDefaultTimes) << section->Name().GetString();
    // The fallback of -1 tells a missing key from a stored 0; with 0 as the fallback the check
    // would pass even if nothing had been written.
    EXPECT_EQ(section->Int("InfoImbalance", -1), 0) << section->Name().GetString();
    EXPECT_TRUE(section->Has("WindowPos")) << section->Name().GetString();
  }
  EXPECT_EQ(first.Int("LinkGroup", 0), 3);
  // Each symbol is written with a comma after it, so a single one still ends in a comma.
  EXPECT_EQ(first.Text("SymbolList"), "IBM,");
  EXPECT_EQ(first.Text("Symbol"), "IBM");
  for (const char* key : {"LinkGroup", "Tabstop", "Topmost", "SymbolList"}) {
    EXPECT_FALSE(defaults.Has(key)) << key;
  }
  // AAPL is what the test planted before opening; a save that wrote the window's symbol here would
  // have left IBM.
  EXPECT_EQ(defaults.Text("Symbol"), "AAPL") << "the window's symbol is not written there";
}

TEST_F(MdxOnScreen, SeveralSymbolsComeFromAFile) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  ServeLists();
  // With its right the station asks for the Nasdaq family's list too, last.
  m_global->StationCfg.QuoteEntitlement0 = 1u << CMdxFrame::kNasdaqListMarket;
  // Served under the Nasdaq family's own request type, so the row arrives only if that list is
  // asked for. Its reason code T1 is spelled out as "Halt: news pending", and its time, 09:45,
  // puts it first.
  CMdx2Item nasdaqHalt = StatusEntry("QQQ", "094500", 0x04, 0);
  nasdaqHalt.Text3 = "T1";
  m_quoteServer->SetStatusEntries(MsgTypes::NasdaqMdxListRqstMsg, "Q", {nasdaqHalt});
  {
    // The template of new windows asks for several symbols.
    const CSettingsSection defaults(m_global->GetLayoutFileName(), "MdxStatus-0");
    defaults.SetInt("MultiSym", 1);
  }
  {
    std::ofstream file("watch.lst", std::ios::binary);
    // Five lines but two symbols: the blank line, the tildes and the line starting with an
    // asterisk yield nothing, so the import leaves IBM and MSFT. The enclosing block closes the
    // file, which writes it out before the dialog reads it.
    file << "IBM\n\n~~~\n*mine\nMSFT\n";
  }
  CMdxFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CMdxView& view = *frame->GetView();
  // MSFT, IBM and QQQ; several-symbol mode with no symbols chosen yet shows them all.
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 3; }));
  ASSERT_TRUE(view.Look().multiSym);
  EXPECT_EQ(m_quoteServer->GetImbalanceListRequests(frame->GetWireId()).back(),
            MsgTypes::NasdaqMdxListRqstMsg);
  EXPECT_EQ(view.CellText(0, kMdxDescriptionColumn), "Halt: news pending");

  bool ran = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    ran = true;
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    // The answer has to be waiting before Import is clicked, since that click opens the file
    // dialog.
    m_dialogs.AnswerNextFileDialog("watch.lst");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CMdxSymbolListDlg::kImport)));
    auto* list = static_cast<CListBox*>(dialog->GetDlgItem(CSymbolListDlg::kList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    ASSERT_TRUE(screen_input::TypeInto(*m_presenter, control(CSymbolListDlg::kSymbol), "amd"));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CSymbolListDlg::kAdd)));
    EXPECT_EQ(list->GetCount(), 3);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "market-status-symbols.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CMdxView::kCmdSymbolList));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  // The set keeps the dialog's order, the file's symbols first and then the typed one, turned to
  // capitals. The rows below stay newest first: QQQ is gone because it is not in the set, and AMD
  // has no event to show.
  EXPECT_EQ(view.Symbols(), (std::vector<CString>{"IBM", "MSFT", "AMD"}));
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"MSFT", "IBM"}));
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_GE(caption.Find("Several Symbols"), 0) << caption.GetString();
}

TEST_F(MdxOnScreen, ASavedWindowComesBackWithItsSymbolAndFilter) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  ServeLists();
  const CString layout = m_global->GetLayoutFileName();
  {
    const CSettingsSection saved(layout, "MdxStatus-1");
    saved.SetText("Symbol", "AAPL");
    saved.SetInt("InfoImbalance", 1);
    saved.SetInt("LinkGroup", 2);
  }
  // Opened by kind and not from the menu, so the window takes up the saved section MdxStatus-1;
  // the menu gives a new window that starts from the template.
  ASSERT_TRUE(m_global->OpenWindowOfKind(CMdxFrame::kKind));
  auto* frame = dynamic_cast<CMdxFrame*>(m_global->FindFrameOfKind(CMdxFrame::kKind));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSection(), "MdxStatus-1");
  EXPECT_EQ(frame->GetLinkGroup(), 2);
  CMdxView& view = *frame->GetView();
  // The one row depends on both saved values: without the symbol three rows would show, and
  // without the informational switch none.
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 1; }));
  EXPECT_EQ(view.RowAt(0)->entry.Symbol, "AAPL") << "its informational imbalance shown";
  EXPECT_EQ(frame->GetFilterBar()->GetSymbolText(), "AAPL");
}

TEST_F(MdxOnScreen, LinkModeShowsItsCursorUntilEscapeEndsIt) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  ServeLists();
  CMdxFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CMdxView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 2; }));
  const HWND list = view.GetListCtrl().GetSafeHwnd();
  // Whether the pointer, moved over the list, shows the pack's link cursor.
  const auto linkShown = [&] {
    // The pointer is put back to the arrow first, so a link cursor left from an earlier call
    // cannot count as shown by this one.
    SetCursor(LoadStandardCursor(IDC_ARROW));
    QWidget* widget = screen_input::WidgetFor(*m_presenter, list);
    const CPoint middle = screen_input::MiddleOf(list);
    // The middle of the list is a screen point; taking off the widget's corner gives the position
    // inside the widget that mouseMove expects.
    QTest::mouseMove(widget, QPoint(middle.x, middle.y) - widget->geometry().topLeft());
    bool standard = true;
    UINT id = 0;
    // The id counts only for a cursor that is not a standard one, so a standard cursor with the
    // same number is not mistaken for the link cursor.
    return DescribeCursor(GetCursor(), &standard, &id) && !standard &&
           id == CBaseFrame::kLinkCursor;
  };
  EXPECT_FALSE(linkShown());
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CMdxFrame::kCmdLinkMode));
  // The main window holds the mode, though this frame's menu starts it and Escape pressed in this
  // list ends it.
  ASSERT_TRUE(m_main->IsLinkMode());
  EXPECT_TRUE(linkShown());
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, list, Qt::Key_Escape));
  EXPECT_FALSE(m_main->IsLinkMode());
  EXPECT_FALSE(linkShown());
}

TEST_F(MdxOnScreen, TheOrderWindowKeySendsTheWindowsSymbol) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CHotKeyRow key;
  key.FormatMark = true;
  key.CommandId = 11000;
  key.KeyCode = VK_F9;
  key.Category = CHotKeyRow::kCategoryWindow;
  key.Action = hotkeys::kActionBackToSender;
  // The table's file has to be written before BuildAccelerators runs below. The span hands over
  // the single local row without copying it into a container.
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, std::span(&key, 1)));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 1;
  m_global->HotKeys.ToggleModifier = FCONTROL;
  m_global->HotKeys.BuildAccelerators(true, false);
  ServeLists();
  CMdxFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CMdxView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 2; }));
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow());
  ASSERT_NE(ticket, nullptr);
  // Placed from 780, to the right of the status window's edge at 760, so it does not cover the row
  // clicked below.
  ticket->MoveWindow(CRect(780, 240, 1180, 540));
  // Makes this ticket the window that receives the symbol sent by the key.
  ticket->SetOrderTarget(true);
  HWND box = frame->GetFilterBar()->SymbolBox().GetEdit().GetSafeHwnd();
  ASSERT_TRUE(screen_input::TypeInto(*m_presenter, box, "ibm"));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  // The click gives the list the focus and a selected row. Item 0 is IBM only because the box has
  // narrowed the list; before that it was MSFT.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(view, 0)));
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, view.GetListCtrl().GetSafeHwnd(), Qt::Key_F9));
  EXPECT_EQ(ticket->GetDisplaySymbol(), "IBM");
}

TEST_F(MdxOnScreen, SideBySideStationsPaintTheCaptionInTheirColours) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // Set before the window opens, so that it is created with the custom caption that the next
  // checks read.
  m_global->CmdLine.Multi = true;
  m_global->Settings.ActiveColor = RGB(0, 96, 0);
  ServeLists();
  CMdxFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetCustomCaption(), nullptr);
  EXPECT_EQ(frame->GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(0, 96, 0));
  // The preferences give the station another colour: the open window follows.
  m_global->Settings.ActiveColor = RGB(160, 0, 96);
  // Assigning the setting tells no window about it; the broadcast is what makes the open frame
  // take the new colour.
  m_global->FrameHub.BroadcastSettingsChanged(SSettingsChange{});
  EXPECT_EQ(frame->GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(160, 0, 96));
  // Brought to the front so that the picture shows the caption in its active colour.
  frame->BringToFront();
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "market-status-instance-caption.png");
}

}  // namespace
