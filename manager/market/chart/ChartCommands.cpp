// The chart view's commands: symbol entry and tabs, scrolling and zooming (older bars when the
// chart runs out), indicators, drawings, chart and price styles, intervals, the data and
// settings dialogs, chart files and pictures, the right clicks on the chart and drops.

#include <algorithm>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/chart/ChartDialogs.h"
#include "manager/market/chart/ChartWindow.h"
#include "manager/market/news/NewsWindow.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/ColorDialog.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/OleDataObject.h"

namespace {

constexpr UINT kTextRemoveTab = 9127;
constexpr UINT kTextDefaultsSaved = 9128;
constexpr UINT kTextChartWord = 3024;
constexpr UINT kTextChartFilter = 9139;
constexpr UINT kTextPictureFilter = 9140;
constexpr UINT kTextPictureFailed = 9143;
constexpr UINT kTextChartFileKept = 9148;
constexpr UINT kObjectMenu = 388;
constexpr UINT kTabMenu = 9190;
constexpr int kChartZoomStep = 10;
// The price overlays: indicators drawn over the prices rather than in a panel of their own.
constexpr int kPriceOverlays[] = {0, 1, 2, 3, 4, 6, 7, 17, 28, 30, 35, 37, 42, 43, 44, 45, 60};

// `kind` goes to the chart's BeginDrawing as it stands, and `base` is the name MakeUniqueName
// starts from.
struct SDrawingTool {
  UINT command;
  int kind;
  const char* base;
};
constexpr SDrawingTool kDrawingTools[] = {
    {40673, 0, "Ellipse"},         {40683, 1, "Rectangle"},
    {40686, 2, "Trend Line"},      {40684, 3, "Speed Lines"},
    {40680, 4, "Gann Fann"},       {40675, 5, "Fibonacci Arcs"},
    {40676, 6, "Fibonacci Fan"},   {40677, 7, "Fibonacci Retracements"},
    {40688, 8, "Time Zones"},      {40685, 9, "Tirone Levels"},
    {40681, 10, "Quadrant Lines"}, {40682, 11, "Raff Regression"},
    {40674, 12, "Error Channel"},  {40679, 13, "Freehand"},
};

// One row carries all that ApplyPriceStyle hands to the chart for a style. A row with needsVolume
// is refused by OnPriceStyle and greyed by OnUpdatePriceStyle while m_hasVolume is false.
struct SPriceStyleRow {
  UINT command;
  int style;
  bool flag;
  double param1;  // NaN: left as it is
  double param2;
  bool needsVolume;
};
constexpr double kUnset = CChartControl::kNoValue;
// Parameters left unset keep the value of the style chosen before: going from style 1 (0 and 3) to
// style 2 sets the first to 1 and leaves the second at 3.
constexpr SPriceStyleRow kPriceStyles[] = {
    {40659, 0, false, kUnset, kUnset, false}, {40664, 1, false, 0.0, 3.0, false},
    {40665, 2, true, 1.0, kUnset, false},     {40660, 3, false, 1.0, 1.0, false},
    {40667, 4, true, 3.0, kUnset, false},     {40661, 5, true, kUnset, kUnset, true},
    {40669, 6, true, kUnset, kUnset, true},   {40662, 7, true, kUnset, kUnset, true},
    {40671, 8, false, kUnset, kUnset, false},
};

// The message map sends the whole range 40659 to 40671 to the handlers, but only nine of those
// thirteen ids have a row. An id between them, such as 40663, gives null, and callers must check
// for it.
const SPriceStyleRow* FindPriceStyle(UINT command) {
  for (const SPriceStyleRow& row : kPriceStyles) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

// Null for an id of the range 40673 to 40688 that has no tool, such as 40678; OnDrawingTool then
// does nothing.
const SDrawingTool* FindDrawingTool(UINT command) {
  for (const SDrawingTool& tool : kDrawingTools) {
    if (tool.command == command) return &tool;
  }
  return nullptr;
}

int ChartStyleOf(UINT command) {
  switch (command) {
    case CChartView::kCmdCandles:
      return CChartControl::kTypeCandles;
    case CChartView::kCmdLine:
      return CChartControl::kTypeCloseLine;
    case CChartView::kCmdBars:
      return CChartControl::kTypeBars;
    default:
      return 0;
  }
}

// Indexed by command id minus kCmdFirstInterval, so the order here must follow the ids, and the
// range up to kCmdLastInterval may hold at most these fifteen. The eighth command, offset 7, gives
// 12.
constexpr int kIntervalOfCommand[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 500, 501, 502};

}  // namespace

BEGIN_MESSAGE_MAP(CChartView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_MESSAGE(CChartView::kMsgActive, OnActiveMessage)
ON_MESSAGE(CChartView::kMsgDropIndicator, OnDropIndicator)
ON_COMMAND(CChartView::kCmdSymbolEntry, OnSymbolEntry)
ON_COMMAND(CChartView::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CChartView::kCmdRemoveTab, OnRemoveTab)
ON_COMMAND(CChartView::kCmdCloseOtherTabs, OnCloseOtherTabs)
ON_COMMAND(CChartView::kCmdScrollBack, OnScrollBack)
ON_COMMAND(CChartView::kCmdScrollForward, OnScrollForward)
ON_COMMAND(CChartView::kCmdScrollEnd, OnScrollEnd)
ON_COMMAND(CChartView::kCmdPageBack, OnPageBack)
ON_COMMAND(CChartView::kCmdPageForward, OnPageForward)
ON_COMMAND(CChartView::kCmdZoomIn, OnZoomIn)
ON_COMMAND(CChartView::kCmdZoomOut, OnZoomOut)
ON_COMMAND(CChartView::kCmdSelectRange, OnSelectRange)
ON_COMMAND(CChartView::kCmdEditRange, OnEditRange)
ON_COMMAND(CChartView::kCmdBarValues, OnBarValues)
ON_COMMAND(CChartView::kCmdAddIndicator, OnAddIndicatorByDialog)
ON_COMMAND(CChartView::kCmdAddListedIndicator, OnAddListedIndicator)
ON_COMMAND(CChartView::kCmdRemoveSeries, OnRemoveSeries)
ON_COMMAND(CChartView::kCmdSeriesColour, OnSeriesColour)
ON_COMMAND(CChartView::kCmdRemoveObject, OnRemoveObject)
ON_COMMAND(CChartView::kCmdObjectColour, OnObjectColour)
ON_COMMAND_RANGE(CChartView::kCmdCandles, CChartView::kCmdLine, OnChartStyle)
ON_COMMAND_RANGE(40659, 40671, OnPriceStyle)
ON_COMMAND_RANGE(CChartView::kCmdFirstInterval, CChartView::kCmdLastInterval, OnInterval)
ON_COMMAND_RANGE(40673, 40688, OnDrawingTool)
ON_COMMAND(CChartView::kCmdInfoPanel, OnInfoPanel)
ON_COMMAND(CChartView::kCmdDarvas, OnDarvas)
ON_COMMAND(CChartView::kCmdSettings, OnChartSettings)
ON_COMMAND(CChartView::kCmdSavePicture, OnSavePicture)
ON_COMMAND(CChartView::kCmdOpenChart, OnOpenChart)
ON_COMMAND(CChartView::kCmdSaveChart, OnSaveChart)
ON_COMMAND(CChartView::kCmdSaveDefault, OnSaveDefault)
ON_COMMAND(CChartView::kCmdNewChart, OnNewChart)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSymbolEntry, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdToOrderWindow, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdRemoveTab, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdCloseOtherTabs, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSettings, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdOpenChart, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSaveChart, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSaveDefault, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdNewChart, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartView::kCmdScrollBack, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdPageBack, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdZoomIn, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdZoomOut, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSelectRange, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdEditRange, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdBarValues, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdAddIndicator, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdAddListedIndicator, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSavePicture, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartBar::kIntervalList, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartBar::kIndicatorList, OnUpdateRecords)
ON_UPDATE_COMMAND_UI_RANGE(40673, 40688, OnUpdateRecords)
ON_UPDATE_COMMAND_UI(CChartView::kCmdScrollForward, OnUpdateNotAtEnd)
ON_UPDATE_COMMAND_UI(CChartView::kCmdScrollEnd, OnUpdateNotAtEnd)
ON_UPDATE_COMMAND_UI(CChartView::kCmdPageForward, OnUpdateNotAtEnd)
ON_UPDATE_COMMAND_UI(CChartView::kCmdRemoveSeries, OnUpdateRemoveSeries)
ON_UPDATE_COMMAND_UI(CChartView::kCmdSeriesColour, OnUpdateSeriesColour)
ON_UPDATE_COMMAND_UI(CChartView::kCmdRemoveObject, OnUpdateSelectedObject)
ON_UPDATE_COMMAND_UI(CChartView::kCmdObjectColour, OnUpdateSelectedObject)
ON_UPDATE_COMMAND_UI_RANGE(CChartView::kCmdCandles, CChartView::kCmdLine, OnUpdateChartStyle)
ON_UPDATE_COMMAND_UI_RANGE(40659, 40671, OnUpdatePriceStyle)
ON_UPDATE_COMMAND_UI_RANGE(CChartView::kCmdFirstInterval, CChartView::kCmdLastInterval,
                           OnUpdateInterval)
ON_UPDATE_COMMAND_UI(CChartView::kCmdInfoPanel, OnUpdateInfoPanel)
ON_UPDATE_COMMAND_UI(CChartView::kCmdDarvas, OnUpdateDarvas)
END_MESSAGE_MAP()

// --- Symbols and tabs ----------------------------------------------------------------------------

void CChartView::OnSymbolEntry() {
  if (!m_frame || !HasGlobal()) return;
  CEditChartDlg dialog(m_frame);
  // A pending character in m_typed becomes the whole text of the dialog; otherwise the dialog
  // starts from the symbol shown.
  if (m_typed != 0) {
    dialog.m_symbol = CString(m_typed, 1);
    dialog.m_typed = true;
  } else {
    dialog.m_symbol = m_symbol;
  }
  // Used up before the dialog runs its own message loop, so the next entry starts from m_symbol
  // unless a new character is set meanwhile.
  m_typed = 0;
  if (StationWindows().DoModal(&dialog, true) == IDOK) ChangeSymbol(dialog.m_symbol, true);
}

void CChartView::OnToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

void CChartView::OnRemoveTab() {
  // The tab comes from the last ShowTabMenu and is forgotten at once, so the same command without
  // a new right click removes nothing. The index is checked again because tabs may have gone
  // since, and the tab of the shown symbol stays.
  const int tab = m_rightClickedTab;
  m_rightClickedTab = -1;
  if (tab < 0 || tab >= m_tabs.GetItemCount() || m_tabs.GetItemText(tab) == m_symbol) return;
  m_tabs.DeleteItem(tab);
}

void CChartView::OnCloseOtherTabs() {
  // Runs from the last tab down, because a deletion shifts the tabs after it and an upward loop
  // would skip one.
  for (int i = m_tabs.GetItemCount() - 1; i >= 0; --i) {
    if (m_tabs.GetItemText(i) != m_symbol) m_tabs.DeleteItem(i);
  }
}

void CChartView::ShowTabMenu(CPoint screen) {
  // Tab rectangles are in the control's client coordinates, while the popup menu needs the screen
  // point, so both are kept.
  CPoint client = screen;
  m_tabs.ScreenToClient(&client);
  m_rightClickedTab = -1;
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
    CRect rect;
    if (m_tabs.GetItemRect(i, &rect) && rect.PtInRect(client)) m_rightClickedTab = i;
  }
  CMenu menu;
  if (!menu.LoadMenu(kTabMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup || !m_frame) return;
  // The selected tab is not to be removed, so its menu loses the command; another tab under the
  // mouse is named in the command's text. A click beside the tabs leaves m_rightClickedTab at -1,
  // and OnRemoveTab then does nothing.
  if (m_rightClickedTab >= 0 && m_rightClickedTab == m_tabs.GetCurSel()) {
    popup->DeleteMenu(kCmdRemoveTab, MF_BYCOMMAND);
  } else if (m_rightClickedTab >= 0) {
    popup->ModifyMenu(kCmdRemoveTab, MF_BYCOMMAND | MF_STRING, kCmdRemoveTab,
                      FormatResText(kTextRemoveTab, m_tabs.GetItemText(m_rightClickedTab)));
  }
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, m_frame);
}

BOOL CChartView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kTabsId) {
    if (header->code == TCN_SELCHANGE) {
      const int tab = m_tabs.GetCurSel();
      if (tab >= 0 && m_tabs.GetItemText(tab) != m_symbol) {
        ChangeSymbol(m_tabs.GetItemText(tab), true);
      }
      return TRUE;
    }
    if (header->code == NM_RCLICK) {
      CPoint at;
      GetCursorPos(&at);
      ShowTabMenu(at);
      return TRUE;
    }
  }
  return CView::OnNotify(wParam, lParam, result);
}

// --- Scrolling and zooming -----------------------------------------------------------------------

void CChartView::OnScrollBack() {
  // Scrolls as long as an earlier record is loaded: from first record 2 it moves to 1, and from 1
  // it asks for older bars instead.
  if (m_chart.GetFirstVisibleRecord() - 1 > 0) return m_chart.ScrollBack(1);
  RequestOlderBars('<');
}

void CChartView::OnPageBack() {
  const int page = m_chart.VisibleRecordCount();
  // A page must fit whole: with 100 bars visible, first record 101 goes to 1, while first record
  // 100 asks for older bars rather than scroll part of a page.
  if (m_chart.GetFirstVisibleRecord() - page > 0) return m_chart.ScrollBack(page);
  RequestOlderBars('<');
}

void CChartView::OnScrollForward() { m_chart.ScrollForward(1); }

void CChartView::OnPageForward() { m_chart.ScrollForward(m_chart.VisibleRecordCount()); }

void CChartView::OnScrollEnd() {
  // The distance from the last visible record to the newest one, so the view keeps its width and
  // stops at the end.
  m_chart.ScrollForward(m_chart.RecordCount() - m_chart.GetLastVisibleRecord());
}

void CChartView::OnZoomIn() { m_chart.ZoomIn(kChartZoomStep); }

void CChartView::OnZoomOut() {
  // With a step of 10, first record 11 still zooms out to 1; from 10 or less older bars are
  // requested instead.
  if (m_chart.GetFirstVisibleRecord() - kChartZoomStep > 0) return m_chart.ZoomOut(kChartZoomStep);
  RequestOlderBars('-');
}

void CChartView::OnSelectRange() { m_chart.SelectRange(); }

// --- Data dialogs --------------------------------------------------------------------------------

void CChartView::ShowDataDialog(bool allRecords) {
  if (!HasGlobal()) return;
  CChartDataDlg dialog(*this, allRecords, m_frame);
  if (StationWindows().DoModal(&dialog, true) == IDOK && allRecords) m_chart.Update();
}

void CChartView::OnEditRange() {
  // Selecting a range narrows the chart's view to it, so the present view is remembered for
  // OnRangeSelected to restore. m_editDataPending is what tells this selection from the plain zoom
  // of OnSelectRange, which ends in the same event.
  m_editFirst = m_chart.GetFirstVisibleRecord();
  m_editLast = m_chart.GetLastVisibleRecord();
  m_editDataPending = true;
  m_chart.SelectRange();
}

void CChartView::OnRangeSelected() {
  if (!m_editDataPending) return;
  // Cleared before the dialog opens, so a range selected later is not taken for this one.
  m_editDataPending = false;
  ShowDataDialog(false);
  // After a selection of 40 to 60 in a view of 1 to 100, the first call gives 1 to 60 and the
  // second 1 to 100; painting is held back while the first end moves.
  m_chart.SuspendPainting(true);
  m_chart.SetFirstVisibleRecord(m_editFirst);
  m_chart.SuspendPainting(false);
  m_chart.SetLastVisibleRecord(m_editLast);
  m_chart.Repaint();
}

void CChartView::OnBarValues() { ShowDataDialog(true); }

// --- Indicators ----------------------------------------------------------------------------------

CString CChartView::MakeUniqueName(const CString& base) const {
  // A name counts as taken when GetSeriesPanel finds a series of that name. The loop can try
  // `base` and as many numbered names as there are series, so one of them must be free: with
  // Momentum and Momentum 2 present the result is Momentum 3.
  CString candidate = base;
  for (int n = 2; n <= m_chart.SeriesCount() + 1 && m_chart.GetSeriesPanel(candidate) >= 0; ++n) {
    candidate.Format("%s %d", base.GetString(), n);
  }
  return candidate;
}

void CChartView::AddIndicator(int code, const CString& name) {
  // The view before the change, for OnIndicatorEnd and OnIndicatorCancel to put back. A view that
  // ended at the newest bar is noted as such, so it is restored to the newest bar even if bars
  // arrive while the chart waits for an answer.
  m_savedLastVisible = m_chart.GetLastVisibleRecord();
  m_wasAtEnd = m_savedLastVisible == m_chart.RecordCount();
  // Volume is not computed from the closing prices but is a data series, at most one, and it needs
  // a Reload because a new series starts without values. The check for an existing one comes
  // before AddPanel, so a second request leaves no empty panel.
  if (code == CChartControl::kTypeVolume) {
    if (m_chart.GetSeriesPanel(Series(".volume")) >= 0) return;
    const int panel = m_chart.AddPanel();
    m_hasVolume = true;
    m_chart.AddSeries(Series(".volume"), CChartControl::kTypeVolume, panel);
    Reload();
    return;
  }
  const bool overlay = std::find(std::begin(kPriceOverlays), std::end(kPriceOverlays), code) !=
                       std::end(kPriceOverlays);
  const int panel = overlay ? m_pricePanel : m_chart.AddPanel();
  // Set before the call, so that a cancel reported by the chart is known to concern a new
  // indicator. When the chart refuses to add it there will be no such answer, and the flag and
  // name are taken back.
  m_addingIndicator = true;
  m_lastIndicator = MakeUniqueName(name);
  if (!m_chart.AddIndicator(code, m_lastIndicator, panel, true)) {
    m_addingIndicator = false;
    m_chart.RemoveSeries(m_lastIndicator);
    m_lastIndicator.Empty();
  }
  m_chart.Update();
  // The chart asks whether to keep it: the keys go there.
  if (m_addingIndicator && m_chart.GetSafeHwnd()) m_chart.SetFocus();
}

void CChartView::OnAddIndicatorByDialog() {
  if (!HasGlobal()) return;
  CAddStudyDlg dialog(m_indicators, m_frame);
  if (StationWindows().DoModal(&dialog, true) == IDOK) AddIndicator(dialog.m_code, dialog.m_name);
}

void CChartView::OnAddListedIndicator() {
  if (!m_frame || !m_frame->GetBar()) return;
  CComboBox& list = m_frame->GetBar()->Indicators();
  const int chosen = list.GetCurSel();
  if (chosen < 0) return;
  CString name;
  // The list shows the name and carries the indicator's code as item data, so the position in the
  // list does not matter.
  list.GetLBText(chosen, name);
  AddIndicator(static_cast<int>(list.GetItemData(chosen)), name);
}

// Refusing a new indicator raises this event and then OnIndicatorEnd, so here the refusal is only
// noted and the other handler sees to the removal.
void CChartView::OnIndicatorCancel() {
  if (m_addingIndicator) {
    m_addCancelled = true;
    return;
  }
  m_chart.SetLastVisibleRecord(m_wasAtEnd ? m_chart.RecordCount() : m_savedLastVisible);
}

void CChartView::OnIndicatorEnd() {
  if (m_addCancelled) {
    // Posted, not done here: the chart is still inside the code that raised the event.
    // m_lastIndicator must keep its name until OnDropIndicator has used it, so only the other
    // branch empties it.
    PostMessage(kMsgDropIndicator, 0, 0);
  } else {
    m_chart.SetLastVisibleRecord(m_wasAtEnd ? m_chart.RecordCount() : m_savedLastVisible);
    m_lastIndicator.Empty();
  }
  m_addingIndicator = false;
  m_addCancelled = false;
}

LRESULT CChartView::OnDropIndicator(WPARAM, LPARAM) {
  m_chart.RemoveSeries(m_lastIndicator);
  m_chart.Repaint();
  m_lastIndicator.Empty();
  return 0;
}

// A removed volume series makes the price styles that need volume unavailable again, as
// m_hasVolume guards them.
void CChartView::AfterSeriesRemoved() {
  m_chart.Update();
  if (m_chart.GetSeriesPanel(Series(".volume")) < 0) m_hasVolume = false;
}

void CChartView::OnRemoveSeries() {
  // Counts down because RemoveSeries shifts the later indexes. The name was stored by
  // OnObjectRightClick, and its series must still lie in the chart's current panel.
  for (int i = m_chart.SeriesCount() - 1; i >= 0; --i) {
    const CString name = m_chart.SeriesName(i);
    if (m_chart.GetSeriesPanel(name) == m_chart.CurrentPanel() && name == m_rightClickedObject) {
      m_chart.RemoveSeries(name);
      m_chart.Repaint();
    }
  }
  AfterSeriesRemoved();
}

// Only the panel's close box matters here. The panel goes by losing its series: the chart drops a
// lower panel by itself when the last one is removed.
void CChartView::OnObjectAction(int kind, const CString&, int, int) {
  if (kind != CChartControl::kObjectPanelClose) return;
  const int panel = m_chart.CurrentPanel();
  for (int i = m_chart.SeriesCount() - 1; i >= 0; --i) {
    const CString name = m_chart.SeriesName(i);
    if (m_chart.GetSeriesPanel(name) == panel) {
      m_chart.RemoveSeries(name);
      m_chart.Repaint();
    }
  }
  AfterSeriesRemoved();
}

void CChartView::OnSeriesColour() {
  for (int i = m_chart.SeriesCount() - 1; i >= 0; --i) {
    const CString name = m_chart.SeriesName(i);
    if (m_chart.GetSeriesPanel(name) != m_chart.CurrentPanel() || name != m_rightClickedObject) {
      continue;
    }
    const int type = m_chart.SeriesType(name);
    if (type != CChartControl::kTypeCloseLine && type != CChartControl::kTypeLine) return;
    CColorDialog dialog(m_chart.GetSeriesColor(name), 0, m_frame);
    if (dialog.DoModal() != IDOK) return;
    m_chart.SetSeriesColor(name, dialog.GetColor());
    m_chart.Repaint();
    return;
  }
}

void CChartView::OnObjectRightClick(int kind, const CString& name) {
  if (kind != CChartControl::kObjectSeries && kind != CChartControl::kObjectDrawing) return;
  // Stored before the menu opens, because the series commands and their update handlers read it to
  // know which series is meant.
  m_rightClickedObject = name;
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kObjectMenu)) return;
  CMenu* popup = menu.GetSubMenu(kind == CChartControl::kObjectSeries ? 1 : 0);
  if (popup) {
    CPoint at;
    GetCursorPos(&at);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, m_frame);
  }
}

void CChartView::OnBackgroundRightClick() {
  if (!m_chart.SelectedObjectName().IsEmpty() || !m_frame) return;
  CMenu menu;
  if (!menu.LoadMenu(CChartFrame::kTemplate)) return;
  if (CMenu* popup = menu.GetSubMenu(1)) {
    CPoint at;
    GetCursorPos(&at);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, m_frame);
  }
}

// --- Drawings and objects ------------------------------------------------------------------------

void CChartView::OnDrawingTool(UINT id) {
  const SDrawingTool* tool = FindDrawingTool(id);
  if (!tool) return;
  const CString name = MakeUniqueName(tool->base);
  // Either call only arms the tool; the drawing is made when the mouse is dragged and released on
  // the chart. Focus then goes to the chart so that Escape can call the tool off.
  if (tool->kind == CChartControl::kToolTrendLine) {
    m_chart.DrawTrendLine(name);
  } else {
    m_chart.BeginDrawing(tool->kind, name);
  }
  m_chart.SetFocus();
}

void CChartView::OnRemoveObject() {
  if (m_chart.SelectedObjectKind() <= 0 || m_chart.SelectedObjectName().IsEmpty()) return;
  m_chart.RemoveObject(m_chart.SelectedObjectKind(), m_chart.SelectedObjectName());
  m_chart.Repaint();
}

void CChartView::OnObjectColour() {
  const int kind = m_chart.SelectedObjectKind();
  const CString name = m_chart.SelectedObjectName();
  if (kind <= 0 || name.IsEmpty()) return;
  CColorDialog dialog(m_chart.GetObjectColor(kind, name), 0, m_frame);
  if (dialog.DoModal() == IDOK) m_chart.SetObjectColor(kind, name, dialog.GetColor());
}

// --- Styles and switches -------------------------------------------------------------------------

void CChartView::OnChartStyle(UINT id) {
  const int style = ChartStyleOf(id);
  if (style == 0) return;
  m_chartStyle = style;
  m_styleChanged = true;
  Reload();
}

// The flag and parameters are set before PriceStyle and the Update comes last, so the chart is
// redrawn with the complete style.
void CChartView::ApplyPriceStyle() {
  for (const SPriceStyleRow& row : kPriceStyles) {
    if (row.style != m_priceStyle) continue;
    m_chart.PriceStyleFlag = row.flag;
    if (CChartControl::HasValue(row.param1)) m_chart.SetPriceStyleParam(1, row.param1);
    if (CChartControl::HasValue(row.param2)) m_chart.SetPriceStyleParam(2, row.param2);
    m_chart.PriceStyle = row.style;
  }
  m_chart.Update();
}

void CChartView::OnPriceStyle(UINT id) {
  const SPriceStyleRow* row = FindPriceStyle(id);
  if (!row || (row->needsVolume && !m_hasVolume)) return;
  m_priceStyle = row->style;
  ApplyPriceStyle();
}

void CChartView::OnInterval(UINT id) {
  m_interval = kIntervalOfCommand[id - kCmdFirstInterval];
  SelectIntervalInList();
  Reload();
}

void CChartView::OnInfoPanel() {
  m_settings.infoPanel = !m_settings.infoPanel;
  m_chart.InfoPanel = m_settings.infoPanel;
  m_chart.Repaint();
}

void CChartView::OnDarvas() {
  // Switching off needs no question; switching on asks for the percentage first, and a cancelled
  // dialog leaves the boxes off and the setting as it was.
  if (m_chart.DarvasBoxes) {
    m_chart.DarvasBoxes = false;
    m_chart.Repaint();
    return;
  }
  if (!HasGlobal()) return;
  CDarvasBoxDlg dialog(m_frame);
  dialog.m_percent = m_settings.darvasPct;
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  m_settings.darvasPct = dialog.m_percent;
  m_chart.DarvasFraction = m_settings.darvasPct / 100;
  m_chart.DarvasBoxes = true;
  m_chart.Repaint();
}

void CChartView::OnChartSettings() {
  if (!HasGlobal()) return;
  CChartSettingsDlg dialog(m_settings, m_frame);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  // The old values are kept to find out what the dialog changed, as the steps below depend on the
  // difference.
  const SChartSettings before = m_settings;
  SChartSettings s = dialog.m_settings;
  if (s.back1 == 0) s.back1 = 1;
  if (s.back2 == 0) s.back2 = 1;
  // These two have commands of their own, OnInfoPanel and OnDarvas, so the present values win over
  // the dialog's copy.
  s.infoPanel = before.infoPanel;
  s.darvasPct = before.darvasPct;
  m_settings = s;
  if (s.sortTabs && !before.sortTabs) SortSymbolTabs();
  if (s.tabBar != before.tabBar) LayOut();
  ApplySettingsToChart();
  // Without a record there is no previous close to draw. Removal works only with exactly the value
  // the line was added with, because the chart compares the numbers for equality.
  if (s.prevCloseLine != before.prevCloseLine && m_record) {
    if (s.prevCloseLine) {
      m_chart.AddReferenceLine(m_pricePanel, m_record->ClosePrice);
    } else {
      m_chart.RemoveReferenceLine(m_pricePanel, m_record->ClosePrice);
    }
  }
  m_chart.Update();
  if (s.timeRange != before.timeRange || s.rangeStart != before.rangeStart ||
      s.rangeEnd != before.rangeEnd) {
    Reload();
  }
}

// --- Files ---------------------------------------------------------------------------------------

void CChartView::OnOpenChart() {
  CFileDialog dialog(TRUE, "scx", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                     LoadResText(kTextChartFilter).GetString(), m_frame);
  if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty() || !m_frame) return;
  m_frame->ApplySymbol(m_symbol, false);
  // Both a negative result and 0 mean there is no chart to take over, but only the negative one
  // was reported to the user.
  if (LoadChartFileTelling(dialog.GetPathName(), false) < 1) {
    // The chart as it was: ask for its symbol again.
    m_frame->ApplySymbol(m_symbol, true);
    return;
  }
  TakeOverChart(true);
}

// Passes a result of 0 or more through in silence and tells the user about a failure. With
// keepCopy the file is first copied beside itself, chart.scx to chart.scx.damaged, and the message
// names the copy.
int CChartView::LoadChartFileTelling(const CString& path, bool keepCopy) {
  CString problem;
  const int loaded = m_chart.LoadChartFile(path, &problem);
  if (loaded >= 0) return loaded;
  const std::string local = LocalFilePath(path).Str();
  std::string kept = local + ".damaged";
  std::string why;
  if (keepCopy && !KeepCopyOfFile(local, kept, CChartControl::kFileMaxBytes, &why)) {
    // The message then says why there is no copy, and m_fileUntouchable records that the damaged
    // file is the only one left.
    kept = "nowhere (" + why + ")";
    m_fileUntouchable = true;
  }
  CString text;
  if (keepCopy) {
    text = FormatResText(kTextChartFileKept, local.c_str(), problem.GetString(), kept.c_str());
  } else {
    text.Format("%s %s: %s", LoadResText(9144).GetString(), local.c_str(), problem.GetString());
  }
  ReportFileProblem(text.Str());
  XMessageBox(GetSafeHwnd(), text, LoadResText(kTextChartCaption), MB_OK | MB_ICONWARNING, nullptr);
  return loaded;
}

void CChartView::OnSaveChart() {
  CFileDialog dialog(FALSE, "scx", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                     LoadResText(kTextChartFilter).GetString(), m_frame);
  if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty()) return;
  if (m_record) m_chart.RemoveReferenceLine(m_pricePanel, m_record->ClosePrice);
  // The number is needed only while the file is written; afterwards it returns to 1, the value
  // ResetChart also gives it.
  m_chart.SavedInterval = IntervalNumber(m_interval);
  m_chart.SaveChartFile(dialog.GetPathName());
  m_chart.SavedInterval = 1;
}

void CChartView::OnSavePicture() {
  CFileDialog dialog(FALSE, "bmp", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                     LoadResText(kTextPictureFilter).GetString(), m_frame);
  if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty()) return;
  if (!m_chart.SavePicture(dialog.GetPathName())) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextPictureFailed), LoadResText(kTextChartCaption),
                MB_OK | MB_ICONWARNING, nullptr);
  }
}

void CChartView::OnSaveDefault() {
  if (!m_frame) return;
  const CString section = m_frame->GetSection();
  // The frame takes the section name StockChart-0 for the length of the save. Its own name must
  // come back afterwards, or this window would go on under the section of the defaults.
  m_frame->SetSection("StockChart-0");
  SaveSettings(true);
  m_frame->SetSection(section);
  XMessageBox(GetSafeHwnd(), LoadResText(kTextDefaultsSaved), LoadResText(kTextChartWord),
              MB_OK | MB_ICONINFORMATION, nullptr);
}

void CChartView::OnNewChart() {
  if (HasGlobal()) StationWindows().OpenChartWindow(CString());
}

// --- Drops and hot keys --------------------------------------------------------------------------

DROPEFFECT CChartView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
  return TextDropEffect(data);
}

BOOL CChartView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  // FALSE is for data that is no text. Once there is text the drop counts as taken, even when it
  // cannot be read within the size limit or holds no symbol, and the chart stays as it is.
  if (!data || !data->IsDataAvailable(CF_UNICODETEXT)) return FALSE;
  CString text;
  if (!data->ReadUnicodeText(text, kMaxExternalDropBytes)) return TRUE;
  const CString symbol = NewsDroppedSymbol(text);
  if (symbol.IsEmpty()) return TRUE;
  ChangeSymbol(symbol, true);
  return TRUE;
}

BOOL CChartView::OnCommand(WPARAM wParam, LPARAM lParam) {
  return CView::OnCommand(wParam, lParam);
}

// --- Command states ------------------------------------------------------------------------------

void CChartView::OnUpdateAlways(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CChartView::OnUpdateRecords(CCmdUI* cmd) { cmd->Enable(m_chart.RecordCount() > 0); }

void CChartView::OnUpdateNotAtEnd(CCmdUI* cmd) {
  cmd->Enable(m_chart.RecordCount() > 0 && m_chart.GetLastVisibleRecord() != m_chart.RecordCount());
}

void CChartView::OnUpdateRemoveSeries(CCmdUI* cmd) {
  // Names with .close in them are the closing prices, from which the indicators are computed, so
  // they stay.
  cmd->Enable(m_rightClickedObject.Find(".close") < 0);
}

void CChartView::OnUpdateSeriesColour(CCmdUI* cmd) {
  const int type = m_chart.SeriesType(m_rightClickedObject);
  cmd->Enable(m_chart.GetSeriesPanel(m_rightClickedObject) == m_chart.CurrentPanel() &&
              (type == CChartControl::kTypeCloseLine || type == CChartControl::kTypeLine));
}

void CChartView::OnUpdateSelectedObject(CCmdUI* cmd) {
  cmd->Enable(!m_chart.SelectedObjectName().IsEmpty());
}

void CChartView::OnUpdateChartStyle(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  cmd->SetCheck(ChartStyleOf(cmd->m_nID) == m_chartStyle ? 1 : 0);
}

void CChartView::OnUpdatePriceStyle(CCmdUI* cmd) {
  const SPriceStyleRow* row = FindPriceStyle(cmd->m_nID);
  // The same test as in OnPriceStyle, so an enabled item is one that will act.
  cmd->Enable(row && (!row->needsVolume || m_hasVolume));
  cmd->SetCheck(row && row->style == m_priceStyle ? 1 : 0);
}

void CChartView::OnUpdateInterval(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  cmd->SetCheck(kIntervalOfCommand[cmd->m_nID - kCmdFirstInterval] == m_interval ? 1 : 0);
}

void CChartView::OnUpdateInfoPanel(CCmdUI* cmd) {
  cmd->Enable(m_chart.RecordCount() > 0);
  // The check mark follows the chart and not m_settings, so it shows the state the chart itself
  // holds.
  cmd->SetCheck(m_chart.InfoPanel ? 1 : 0);
}

void CChartView::OnUpdateDarvas(CCmdUI* cmd) {
  cmd->Enable(m_chart.RecordCount() > 0);
  cmd->SetCheck(m_chart.DarvasBoxes ? 1 : 0);
}
