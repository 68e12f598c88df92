// The top-ten window worked through the presenter in a logged-in station: opened from the main
// window's menu, a list chosen from its own menu, another one chosen in the list dialog that the
// space bar opens, and a pushed ranking shown.

#include <gtest/gtest.h>

#include <cstdio>

#include "guilib/DragAndDropInfo.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "manager/market/topten/TopTenSettingsDlg.h"
#include "manager/market/topten/TopTenWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeView.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "tools/QuoteServer.h"

namespace {

// The helpers drive the window as a trader would, with clicks and keys sent through the presenter.
// OpenFromMenu and OpenOnList report failure as null, so a test asserts on their result. StepCombo
// asserts by itself, which ends only StepCombo and not the test that called it.
class TopTenOnScreen : public SessionOnScreen {
 protected:
  // The menu command hands back no window, so the frame is looked up by its kind. That is enough
  // as long as a test keeps a single top-ten window open.
  CTopTenFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), 32874)) {
      return nullptr;
    }
    return dynamic_cast<CTopTenFrame*>(m_global->FindFrameOfKind(CTopTenFrame::kKind));
  }
  static HWND Control(CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
  // A window opened from the main menu at `place`, its list chosen from its own menu and shown.
  CTopTenView* OpenOnList(const CRect& place, std::vector<CString> ranking) {
    // Kept in the fixture because the helper returns the view, while menu commands, screenshots
    // and section names need the frame.
    m_frame = OpenFromMenu();
    if (!m_frame || !m_frame->GetView()) return nullptr;
    m_frame->MoveWindow(place);
    CTopTenView* view = m_frame->GetView();
    // Must be taken before the ranking is moved away below. The ranking may not be empty, or the
    // wait would ask for the text of row -1.
    const int last = static_cast<int>(ranking.size()) - 1;
    m_quoteServer->SetTopTenList(">ACTBR", std::move(ranking));
    // Kind 0 of market 1 is the list ">ACTBR" filled just above. A ranking alone fills column 0,
    // the symbol. Column 1 is a price, so text there in the last row shows that the quotes have
    // arrived too.
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frame->GetSafeHwnd(),
                                         TopTenListCommand(0, 1)) ||
        !WaitFor([&] { return !view->CellText(last, 1).IsEmpty(); })) {
      return nullptr;
    }
    return view;
  }
  CTopTenFrame* m_frame = nullptr;
  // A combo's choice moved by `steps` with the arrow keys and taken with Return.
  void StepCombo(CWnd* dialog, UINT id, int steps) {
    HWND box = Control(dialog, id);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, box));
    // The sign of the steps gives the direction: -1 presses Up once, 1 presses Down once, and 0
    // only clicks and confirms.
    for (int i = 0; i < std::abs(steps); ++i) {
      ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, steps > 0 ? Qt::Key_Down : Qt::Key_Up));
    }
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, box, Qt::Key_Return));
  }
  static CString ComboText(CWnd* dialog, UINT id) {
    auto* combo = dynamic_cast<CComboBox*>(dialog->GetDlgItem(id));
    CString text;
    // Without a selection the index is negative and the text stays empty, so a comparison with an
    // expected entry fails.
    if (combo && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    return text;
  }
  static bool Enabled(CWnd* dialog, UINT id) {
    return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE;
  }
};

TEST_F(TopTenOnScreen, AListChosenByHandFillsAndFollowsItsRanking) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // A double-click opens an order window for the row's symbol.
  CSettingsSection(m_global->GetLayoutFileName(), "TopTen-0").SetInt("DoubleClkAct", 3);
  // The window takes its settings from "TopTen-0" as it opens, so the double-click action had to
  // be stored first.
  CTopTenFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 840, 640));
  CTopTenView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  // Both lists are given to the server before either is chosen, so that the answer to a choice
  // already carries its symbols.
  m_quoteServer->SetTopTenList(">ACTBR", {"IBM", "MSFT", "AAPL"});
  m_quoteServer->SetTopTenList(">NCUBR", {"AAPL", "GOOG"});

  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              TopTenListCommand(0, 1)));
  ASSERT_TRUE(WaitFor([&] { return !view->CellText(2, 1).IsEmpty(); }));
  EXPECT_EQ(view->CellText(0, 0), "IBM");
  // The same three symbols in a new order, so the first row can change only through the pushed
  // ranking.
  m_quoteServer->PushTopTen(">ACTBR", {"MSFT", "IBM", "AAPL"});
  ASSERT_TRUE(WaitFor([&] { return view->CellText(0, 0) == "MSFT"; }));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "topten.png");

  // The space bar opens the list choice; the next kind is picked with the arrow key.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* kinds = dynamic_cast<CComboBox*>(dialog->GetDlgItem(CSelectTopTenDlg::kKindCombo));
    // An assertion in this handler leaves only the handler. The test itself goes on, and the
    // checks after the key press must catch what was not done.
    ASSERT_NE(kinds, nullptr);
    // The dialog opens on the kind of the list now shown, which is 0 for ">ACTBR".
    EXPECT_EQ(kinds->GetCurSel(), 0);
    HWND kindBox = Control(dialog, CSelectTopTenDlg::kKindCombo);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, kindBox));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, kindBox, Qt::Key_Down));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, kindBox, Qt::Key_Return));
    // One step down gives kind 1. The market stays 1, so the two together name ">NCUBR".
    EXPECT_EQ(kinds->GetCurSel(), 1);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "topten-list.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  // The handler has to be registered before the key is pressed, since the key is what opens the
  // dialog.
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, view->GetSafeHwnd(), Qt::Key_Space));
  ASSERT_TRUE(WaitFor([&] { return frame->GetListCode() == ">NCUBR"; }));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  // The new list has two symbols, so a price in row 1 means it is complete. Only then does an
  // empty third row, which held AAPL before, tell anything.
  ASSERT_TRUE(WaitFor([&] { return !view->CellText(1, 1).IsEmpty(); }));
  EXPECT_EQ(view->CellText(0, 0), "AAPL");
  EXPECT_EQ(view->CellText(2, 0), "") << "the rows of the old list are cleared";

  // The order window must be absent beforehand, or the wait at the end would succeed without the
  // double-click.
  EXPECT_EQ(m_global->FindFrameOfKind(101), nullptr);
  CRect item;
  ASSERT_TRUE(view->GetListCtrl().GetItemRect(0, &item, LVIR_BOUNDS));
  // The rectangle is in client coordinates while the input helpers take screen points, hence the
  // conversion after this.
  CPoint point(item.left + 20, item.CenterPoint().y);
  view->ClientToScreen(&point);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, view->GetSafeHwnd(), point));
  ASSERT_TRUE(WaitFor([&] { return m_global->FindFrameOfKind(101) != nullptr; }));
}

TEST_F(TopTenOnScreen, DrawnColumnsAndFramesOnScreen) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // White on dark with frames, every cell rule on, the status and both tick columns shown.
  const CSettingsSection start(m_global->GetLayoutFileName(), "TopTen-0");
  // Highlight style 1 is white text on dark, the style that draws frames around highlighted cells.
  start.SetInt("Hilite", 1);
  start.SetSwitch("HiliteLast", true);
  // Column ids from left to right. The drawn columns 12, 14 and 15 stand between text columns, so
  // the picture also shows that each keeps to its own box.
  start.SetText("Columns", "0 12 1 4 5 14 15 2 6 7");
  // Widths are stored by column id, not by place on the screen, and -1 hides a column. The
  // thirteenth entry, 60, therefore belongs to id 12, although that column is shown second.
  start.SetText("ColWidths",
                "60 76 60 -1 76 76 70 72 -1 -1 -1 -1 60 -1 60 90 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 "
                "-1 -1 -1 -1");
  CTopTenView* view = OpenOnList(CRect(40, 240, 840, 440), {"IBM", "MSFT", "AAPL"});
  ASSERT_NE(view, nullptr);
  CTopTenFrame* frame = m_frame;
  // Six quotes for both symbols give the tick columns a history to draw. MSFT is pushed after IBM
  // in each round, so the wait below looks at its row.
  for (int i = 0; i < 6; ++i) {
    for (const char* symbol : {"IBM", "MSFT"}) m_quoteServer->PushQuote(symbol);
  }
  // Index 5 is the sixth entry of the tick colours. Waiting for it keeps the screenshot from being
  // taken with the ticks half filled.
  ASSERT_TRUE(WaitFor([&] { return view->Rows().At(1).lastColors[5] != 0; }));
  // What the exchange's alerts leave on a row: news, a sell imbalance and a halt.
  CSwRow& ibm = view->Rows().At(0);
  ibm.Set(CSwRow::kNewsMark, true);
  ibm.SetRegImbalance(2);
  ibm.SetHalt(1);
  // The marks were written straight into the row, past the view's own message handlers, so nothing
  // else has asked for a repaint.
  view->Invalidate();
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "topten-drawn.png");
}

TEST_F(TopTenOnScreen, ClicksOnARowOpenTheWindowsItsActionsName) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  const CSettingsSection start(m_global->GetLayoutFileName(), "TopTen-0");
  start.SetText("Columns", "0 12 1 2");
  // Thirteen widths for ids 0 to 12: the symbol, last and change columns, and the 80 at the end
  // for the status icons of id 12.
  start.SetText("ColWidths", "60 76 60 -1 -1 -1 -1 -1 -1 -1 -1 -1 80");
  CTopTenView* view = OpenOnList(CRect(40, 240, 840, 640), {"IBM", "MSFT"});
  ASSERT_NE(view, nullptr);
  CListCtrl& list = view->GetListCtrl();
  // The column is an id, as in the list's subitems, and x counts from the cell's left edge. Column
  // 12 is thus found by its id even though it is shown second.
  const auto cellPoint = [&](int item, int column, int x) {
    CRect cell;
    list.GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    CPoint point(cell.left + x, cell.CenterPoint().y);
    view->ClientToScreen(&point);
    return point;
  };

  // A value of the double-click action and the kind of window it opens. The action 3, an order
  // window of kind 101, is covered by the first test.
  const struct {
    int action;
    int kind;
  } actions[] = {{4, 102}, {5, 124}};
  for (const auto& a : actions) {
    SCOPED_TRACE(a.action);
    STopTenSettings settings = view->Settings();
    settings.doubleClkAct = a.action;
    std::array<int, CTopTenView::kColumns> shown{};
    // ApplySettings takes the shown columns as well. Reading them back from the current widths,
    // where 0 means hidden, changes the action and leaves the columns as they are.
    for (int id = 0; id < CTopTenView::kColumns; ++id) shown[id] = list.GetColumnWidth(id) > 0;
    view->ApplySettings(settings, LOGFONT{}, shown);
    // Proves that the window found after the double-click was opened by it.
    EXPECT_EQ(m_global->FindFrameOfKind(a.kind), nullptr);
    ASSERT_TRUE(
        screen_input::DoubleClickAt(*m_presenter, view->GetSafeHwnd(), cellPoint(1, 2, 20)));
    ASSERT_TRUE(WaitFor([&] { return m_global->FindFrameOfKind(a.kind) != nullptr; }));
    // Out of the way of the next clicks.
    m_global->FindFrameOfKind(a.kind)->DestroyWindow();
  }

  // The news mark's icon opens the news on the symbol and goes.
  view->Rows().At(0).Set(CSwRow::kNewsMark, true);
  // The mark was set directly in the row, so the icon appears only after a repaint asked for here.
  view->Invalidate();
  ASSERT_EQ(m_global->FindFrameOfKind(120), nullptr);
  // The news icon comes first in the status cell, and six pixels from the left edge lie on it.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), cellPoint(0, 12, 6)));
  ASSERT_TRUE(WaitFor([&] { return m_global->FindFrameOfKind(120) != nullptr; }));
  EXPECT_FALSE(view->Rows().At(0).Is(CSwRow::kNewsMark));
  m_global->FindFrameOfKind(120)->DestroyWindow();

  // Rows dragged out carry their symbols; a window the row is dropped on loads it, not the
  // company's name.
  m_global->Cache.FindQuoteInfo("IBM")->TextS1 = "International Business Machines";
  ASSERT_TRUE(
      screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), 32864));
  auto* fundamentals =
      dynamic_cast<CFunDataFrame*>(m_global->FindFrameOfKind(CFunDataFrame::kKind));
  ASSERT_NE(fundamentals, nullptr);
  // The top-ten window ends at x 840. Starting at 860 leaves the drop target uncovered, so the
  // release reaches it.
  fundamentals->MoveWindow(CRect(860, 240, 1300, 570));
  // A plain click selects the first row alone and the Ctrl click adds the second. Both must be
  // selected for the drag to carry two symbols.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), cellPoint(0, 0, 10)));
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), cellPoint(1, 0, 10),
                                    Qt::LeftButton, Qt::ControlModifier));
  ASSERT_EQ(list.GetSelectedCount(), 2u);
  CDragAndDropInfo dragged;
  // The text is decoded with the class that defines the format, so the test depends on the symbols
  // and their order rather than on the encoding.
  dragged.DecodeFixString(view->DragText());
  ASSERT_EQ(dragged.Symbols.GetCount(), 2);
  EXPECT_EQ(dragged.Symbols.GetTail(), "MSFT");
  // The drag loop's moves come from a script: the screen's own input waits while it runs.
  const CPoint into = screen_input::MiddleOf(fundamentals->GetView()->GetSafeHwnd());
  DragDropService* screenDrags = &GetDragDropService();
  // The script is a local object installed as the global service. The screen's own service is
  // remembered so that it can be put back before this object goes out of scope.
  ScriptedDragDrop drags;
  SetDragDropService(&drags);
  // These steps run inside the drag loop: the pointer moves over the fundamentals view and the
  // button is released there.
  drags.OnNextDrag([into] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  const CPoint from = cellPoint(0, 0, 10);
  // The result is kept rather than asserted at once. A failing assertion would return here and
  // leave the global service pointing at a destroyed local.
  const bool dragged_out = screen_input::DragAt(*m_presenter, view->GetSafeHwnd(), from,
                                                CPoint(from.x + 20, from.y + 20));
  SetDragDropService(screenDrags);
  ASSERT_TRUE(dragged_out);
  EXPECT_EQ(drags.DragsRun(), 1);
  // Two symbols were dropped, and the window loads the first of them. The company name put into
  // the quote record above would show here if the text of the wrong field were carried.
  ASSERT_TRUE(WaitFor([&] { return fundamentals->GetKey() == "IBM"; }))
      << fundamentals->GetKey().Str();
}

TEST_F(TopTenOnScreen, WithListOrdersBuyTakesEverySelectedRow) {
  // With this switch on, Buy adds one list order for every selected row instead of opening an
  // order window for a single row.
  m_global->CmdLine.ListOE = true;
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CTopTenView* view = OpenOnList(CRect(40, 240, 840, 640), {"IBM", "MSFT", "AAPL"});
  ASSERT_NE(view, nullptr);
  CListCtrl& list = view->GetListCtrl();
  // The first and third rows are picked and the second left out, so taking a whole range, or the
  // focused row alone, would fail. Ctrl is held only for the second click, as it has to add to the
  // selection.
  for (const int item : {0, 2}) {
    CRect cell;
    list.GetSubItemRect(item, 0, LVIR_BOUNDS, cell);
    CPoint point(cell.left + 10, cell.CenterPoint().y);
    view->ClientToScreen(&point);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, view->GetSafeHwnd(), point, Qt::LeftButton,
                                      item ? Qt::ControlModifier : Qt::NoModifier));
  }
  ASSERT_EQ(list.GetSelectedCount(), 2u);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_frame->GetSafeHwnd(),
                                              CTopTenView::kCmdBuy));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << "enabled for several rows";
  auto* orders = dynamic_cast<CLoeFrame*>(m_global->FindFrameOfKind(CLoeFrame::kKind));
  ASSERT_NE(orders, nullptr);
  // Two orders in list order, IBM before AAPL, and none for MSFT, which was not selected.
  ASSERT_EQ(orders->GetView()->Rows().size(), 2u);
  EXPECT_EQ(orders->GetView()->Rows()[0].symbol, "IBM");
  EXPECT_EQ(orders->GetView()->Rows()[1].symbol, "AAPL");
  // Resource text 2709 is the buying side, the one the menu command asked for.
  EXPECT_EQ(orders->GetView()->GetPanelText(CLoeView::kSideId), LoadResText(2709));
  orders->DestroyWindow();
}

TEST_F(TopTenOnScreen, SettingsChosenByHandShowAndAreSaved) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // Wide enough for the column the dialog shows again.
  CTopTenView* view = OpenOnList(CRect(40, 240, 1000, 640), {"IBM", "MSFT", "AAPL"});
  ASSERT_NE(view, nullptr);
  CTopTenFrame* frame = m_frame;
  CListCtrl& list = view->GetListCtrl();
  // Column 2 is shown and column 10 hidden at the start. Without this the later checks on the
  // ticks and the new width would prove nothing.
  ASSERT_GT(list.GetColumnWidth(2), 0);
  ASSERT_EQ(list.GetColumnWidth(10), 0);

  // Filled by the handlers and compared after the dialog has closed, so they have to live outside
  // them.
  COLORREF picked = 0;
  int boxes = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kTheme), "Black and navy");
    EXPECT_EQ(dialog->GetDlgItemInt(CTtSettingsDlg::kDuration, nullptr, FALSE), 0u);
    // Cell highlighting: the row-only choices wait.
    EXPECT_FALSE(Enabled(dialog, CTtSettingsDlg::kBasedOn));
    EXPECT_TRUE(Enabled(dialog, CTtSettingsDlg::kHiliteLast));
    // The white theme sits just above.
    StepCombo(dialog, CTtSettingsDlg::kTheme, -1);
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kTheme), "White");
    // Choosing a theme also fills the colour buttons: the first background colour turns white
    // without being touched.
    auto* first = dynamic_cast<CColourButton*>(dialog->GetDlgItem(1024));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColor(), RGB(255, 255, 255));
    // Whole rows, highlighted for a limited time.
    StepCombo(dialog, CTtSettingsDlg::kType, -1);
    // The step before moved the type from cells to whole rows, and this one moves from unlimited
    // to limited highlighting.
    StepCombo(dialog, CTtSettingsDlg::kFinite, 1);
    screen_input::Settle(*m_presenter);
    // The two controls have changed places: the row-only choice is open now and the cell-only one
    // is closed, the reverse of the checks above. The duration matters only for limited
    // highlighting.
    EXPECT_TRUE(Enabled(dialog, CTtSettingsDlg::kBasedOn));
    EXPECT_FALSE(Enabled(dialog, CTtSettingsDlg::kHiliteLast));
    EXPECT_TRUE(Enabled(dialog, CTtSettingsDlg::kDuration));
    // No seconds: the dialog asks for them and stays.
    ASSERT_TRUE(
        screen_input::ReplaceText(*m_presenter, Control(dialog, CTtSettingsDlg::kDuration), "0"));
    // Answers the message that OK brings up while the duration is 0. The counter shows later that
    // it came exactly once.
    m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
      ++boxes;
      EXPECT_NE(box.text.Find("seconds"), -1) << box.text.Str();
      return IDOK;
    });
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
    // OK was refused, so the dialog has to be still there for the rest of the steps.
    ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    ASSERT_TRUE(
        screen_input::ReplaceText(*m_presenter, Control(dialog, CTtSettingsDlg::kDuration), "3"));
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CTtSettingsDlg::kGridLines)));
    // The open price shown, by a click on its box.
    auto* columns = dynamic_cast<CCheckListBox*>(dialog->GetDlgItem(CTtSettingsDlg::kColumnList));
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->GetCheck(2), 1);
    EXPECT_EQ(columns->GetCheck(10), 0);
    // The line must be scrolled into view before its rectangle is read, or the click would fall
    // outside the visible part.
    columns->SetTopIndex(8);
    CRect item;
    columns->GetItemRect(10, &item);
    const CPoint origin = WindowManager::Get().ClientOrigin(columns->GetSafeHwnd());
    ASSERT_TRUE(
        screen_input::ClickAt(*m_presenter, columns->GetSafeHwnd(),
                              CPoint(origin.x + item.left + 5, origin.y + item.CenterPoint().y)));
    EXPECT_EQ(columns->GetCheck(10), 1);
    // A larger list font from the font dialog.
    LOGFONT chosen{};
    std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Arial");
    // A height of -12 is 12 pixels, which at 96 dots per inch is 12 * 72 / 96 = 9 points. The font
    // dialog gives its size in tenths of a point, hence the 90 below and "9 pt" in the sample
    // text.
    chosen.lfHeight = -12;
    m_dialogs.AnswerNextFontDialog(chosen, 90);
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CTtSettingsDlg::kFontButton)));
    CString sample;
    dialog->GetDlgItemText(CTtSettingsDlg::kFontText, sample);
    EXPECT_EQ(sample, "Arial, 9 pt");
    // A text colour of one's own makes the theme the trader's.
    auto* text = dynamic_cast<CColourButton*>(dialog->GetDlgItem(1003));
    ASSERT_NE(text, nullptr);
    const COLORREF before = text->GetColor();
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, text->GetSafeHwnd()));
    // The colour popup takes the focus when it opens, which is how it is found. If the focus were
    // still on the dialog, the keys below would go to the wrong window.
    CWnd* popup = CWnd::GetFocus();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), dialog->GetSafeHwnd());
    // One step to the right leaves the present colour, so the one taken with Return must differ
    // from it.
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, popup->GetSafeHwnd(), Qt::Key_Right));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, popup->GetSafeHwnd(), Qt::Key_Return));
    picked = text->GetColor();
    EXPECT_NE(picked, before);
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kTheme), "My own colours");
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "topten-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTopTenView::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(boxes, 1);
  const STopTenSettings& s = view->Settings();
  EXPECT_EQ(s.theme, 10);
  // Only the text colour was chosen by hand, so the background is still the one the white theme
  // brought.
  EXPECT_EQ(s.firstColor, RGB(255, 255, 255));
  EXPECT_EQ(s.textColor, picked);
  EXPECT_EQ(s.hiliteType, 2);
  EXPECT_TRUE(s.finiteHilite);
  // The 3 seconds typed in are kept as 4. When the dialog opens again it shows 3, so the one is
  // added on the way in and taken off on the way out.
  EXPECT_EQ(s.hiliteDuration, 4);
  EXPECT_TRUE(s.gridLines);
  EXPECT_EQ(list.GetBkColor(), RGB(255, 255, 255));
  // Shown again at 70, or wider when its prices need it.
  EXPECT_GE(list.GetColumnWidth(10), 70);
  // A new window's own section is the one new windows start from.
  CClientDC dc(view);
  LOGFONT saved{};
  ASSERT_TRUE(
      CSettingsSection(m_global->GetLayoutFileName(), frame->GetSection()).Font(saved, &dc));
  EXPECT_STREQ(saved.lfFaceName, "Arial");
  EXPECT_EQ(saved.lfHeight, -12);
  // The settings of window 1 are written twice, into its own section and into the one new windows
  // start from. Both are checked with a default of -1, so a missing entry cannot pass.
  for (const CString& name : {frame->GetSection(), CString("TopTen-0")}) {
    const CSettingsSection saved(m_global->GetLayoutFileName(), name);
    EXPECT_EQ(saved.Int("Theme", -1), 10) << name;
    EXPECT_EQ(saved.Text("FirstColor"), "255 255 255") << name;
    EXPECT_EQ(saved.Int("HiliteDuration", -1), 4) << name;
    EXPECT_EQ(saved.Int("GridLines", -1), 1) << name;
  }
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "topten-white.png");

  // The defaults button sets the dialog back; cancelled, the window keeps what it had.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // The stored 4 is shown as the 3 that was typed.
    EXPECT_EQ(dialog->GetDlgItemInt(CTtSettingsDlg::kDuration, nullptr, FALSE), 3u);
    ASSERT_TRUE(
        screen_input::ClickControl(*m_presenter, Control(dialog, CTtSettingsDlg::kDefaults)));
    // The theme of the defaults button differs both from the one the window started with and from
    // the trader's own.
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kTheme), "Dark grey");
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kType), "Single cells");
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kPrecision), "Station's");
    EXPECT_EQ(ComboText(dialog, CTtSettingsDlg::kFinite), "Unlimited");
    EXPECT_EQ(dialog->IsDlgButtonChecked(CTtSettingsDlg::kGridLines), BST_UNCHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CTtSettingsDlg::kHiliteBidAsk), BST_CHECKED);
    auto* columns = dynamic_cast<CCheckListBox*>(dialog->GetDlgItem(CTtSettingsDlg::kColumnList));
    ASSERT_NE(columns, nullptr);
    std::vector<int> ticked;
    for (int i = 0; i < columns->GetCount(); ++i) {
      if (columns->GetCheck(i) == 1) ticked.push_back(i);
    }
    // The open price, column 10, is among the ticked defaults, while columns 3 to 6 are not.
    EXPECT_EQ(ticked, (std::vector<int>{0, 1, 2, 7, 8, 9, 10}));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDCANCEL)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CTopTenView::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view->Settings().theme, 10);
  // The defaults left column 3 unticked, so its being visible shows that the cancelled dialog
  // changed no column.
  EXPECT_GT(list.GetColumnWidth(3), 0);

  // A double-click on a heading's divider fits the column to its prices.
  list.SetColumnWidth(1, 30);
  CRect heading;
  ASSERT_TRUE(view->GetHeader().GetItemRect(1, &heading));
  // One pixel inside the right edge of heading 1 is where the header takes a click as meant for
  // the divider.
  CPoint divider(heading.right - 1, heading.CenterPoint().y);
  view->GetHeader().ClientToScreen(&divider);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, view->GetHeader().GetSafeHwnd(), divider));
  // The column was narrowed to 30 first, so a width above 60 can only come from the fitting.
  EXPECT_GT(list.GetColumnWidth(1), 60) << list.GetColumnWidth(1);
}

}  // namespace
