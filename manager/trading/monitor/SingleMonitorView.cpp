/*
 * Shows one of four lists in a single list window (all orders, open orders, trades, prior day's
 * trades) and handles the commands that act on its rows. The rows live in the view and the list's
 * items hold pointers to them, so the list is emptied before rows are freed. Columns, widths and
 * sort code are kept per list: SelectList stores them for the list being left, then builds the
 * columns of the new one and loads or shows its rows. LoadSettings and SaveSettings carry the same
 * state to a section of the layout file, and EditProperties changes it through a property sheet.
 * What needs the logged-in station is guarded by m_station, and the frame supplies tabs, bars and
 * prior-day queries.
 */
#include "manager/trading/monitor/SingleMonitorView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "guilib/ControlPaint.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/TmActionDlg.h"
#include "manager/trading/monitor/TmBars.h"
#include "manager/trading/monitor/TmFilterColumnDlg.h"
#include "manager/trading/monitor/TmPages.h"
#include "manager/trading/monitor/TmPriorDateDlg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "utility/DateTimeText.h"

namespace {

// Section used when the frame has no section name of its own. SaveSettings(true) also writes here,
// so it holds the defaults taken from the first window.
constexpr char kDefaultSection[] = "SingleMonitor-0";
// The one section whose settings SaveSettings(true) copies to the default section; other windows
// leave the defaults alone.
constexpr char kFirstSection[] = "SingleMonitor-1";
// The key arrays for columns, widths and sort are indexed by list kind, 0 to 3, in the order all,
// open, trades, prior. A new kind needs an entry at the same place in each of them.
constexpr const char* kColsKeys[] = {"AllOrderCols", "OpenOrderCols", "TradeCols", "PriorCols"};
constexpr const char* kWidthKeys[] = {"AllOrderWidths", "OpenOrderWidths", "TradeWidths",
                                      "PriorWidths"};
constexpr const char* kSortKeys[] = {"AllSort", "OpenSort", "TradeSort", "PriorSort"};
// Parallel to kClassLetters and to m_classShown: index 2 is "Futures", 'F' and the third switch.
// Reordering one array alone would attach a stored switch to the wrong instrument letter.
constexpr const char* kClassKeys[] = {"Equity", "Options", "Futures", "Forex"};
constexpr char kClassLetters[] = {'E', 'O', 'F', 'X'};
// The printed page's line of what is printed: the selected or all rows of a list, by its name.
constexpr UINT kTextPrintedListNames[] = {3991, 3992, 3993, 3994};
constexpr UINT kTextPrintedSelection = 3995;
constexpr UINT kTextPrintedAll = 3996;
// The row menu's record entry on order lists and on trade lists.
constexpr UINT kTextRowOrder = 7480;
constexpr UINT kTextRowTrade = 7481;

using TmKey = SettingsRow<STmSettings>;

// Both numbers must be read before the position is taken. "120 80" gives the point (120, 80),
// while "120" or an empty text leaves changeDlgPos as it was.
void ParseTmDialogPos(const CString& text, STmSettings& settings) {
  int x = 0, y = 0;
  if (std::sscanf(text.GetString(), "%d %d", &x, &y) == 2) settings.changeDlgPos = CPoint(x, y);
}

// Writes the form ParseTmDialogPos reads back: x, one space, y, as in "120 80".
CString FormatTmDialogPos(const STmSettings& settings) {
  CString text;
  text.Format("%d %d", settings.changeDlgPos.x, settings.changeDlgPos.y);
  return text;
}

// The options in three runs, as they are written between the keys kept apart.
constexpr TmKey kTmLookKeys[] = {
    {"PartialColor", &STmSettings::partialColor},   {"CxlColor", &STmSettings::cxlColor},
    {"StartupFilter", &STmSettings::startupFilter}, {"ExportFile", &STmSettings::exportFile},
    {"LastFilter", &STmSettings::lastFilter},       {"RestoreFilter", &STmSettings::restoreFilter},
    {"SameExpFile", &STmSettings::sameExpFile},     {"ColorBySide", &STmSettings::colorBySide},
    {"ColorPartial", &STmSettings::colorPartial},   {"StartupTab", &STmSettings::startKind},
    {"AbbrevSide", &STmSettings::abbrevSide},       {"SaveSort", &STmSettings::saveSort},
    {"LiveSort", &STmSettings::liveSort},           {"OrangeCxl", &STmSettings::orangeCxl},
    {"ActionPopup", &STmSettings::actionPopup},     {"Theme", &STmSettings::theme},
    {"GridLines", &STmSettings::gridLines},
};
constexpr TmKey kTmAlertKeys[] = {
    {"TradeSound", &STmSettings::tradeSound},
    {"TradePopup", &STmSettings::tradePopup},
    {"TradeBeep", &STmSettings::tradeBeep},
    {"TradeWav", &STmSettings::tradeWav},
    {"PartialTradeWav", &STmSettings::partialTradeWav},
};
// A point is stored as one text value, so this key names its own parse and format functions
// instead of a plain member.
constexpr TmKey kTmPlaceKeys[] = {
    TmKey("OcDlgPos", &ParseTmDialogPos, &FormatTmDialogPos).InstanceOnly(),
};
// LoadSettings reads the runs in a loop, but SaveSettings picks them by index 0, 1 and 2 and
// writes other keys between them. Changing the order here changes the order of keys in a fresh
// section.
constexpr SettingsTable<STmSettings> kTmSettingsKeys[] = {kTmLookKeys, kTmAlertKeys, kTmPlaceKeys};

// Column ids, parted by spaces, for a list whose section stores no columns. The prior list has the
// trade list's columns with 74 put in front; both order lists share the last set.
CString DefaultColumns(int kind) {
  switch (kind) {
    case CSingleMonitorView::kTrade:
      return "50 51 52 53 54 55 56";
    case CSingleMonitorView::kPrior:
      return "74 50 51 52 53 54 55 56";
    default:
      return "28 1 8 5 6 7 9 18 15 16 17";
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CSingleMonitorView, CListWindowView)

namespace {

// The header menu: the window menu's commands, filter, edit and view popups, the window's own
// commands, closing and exit.
constexpr SHeaderMenuEntry kTmHeaderMenu[] = {
    HeaderPopup(0, 2613), HeaderSeparator(),          HeaderPopup(1, 3804),
    HeaderSeparator(),    HeaderPopup(2, 3734),       HeaderSeparator(),
    HeaderPopup(3, 2614), HeaderSeparator(),          HeaderWindowCommands(2615),
    HeaderSeparator(),    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};

}  // namespace

CWnd* CSingleMonitorView::HeaderWindow() const { return m_frame; }

SHeaderMenu CSingleMonitorView::HeaderMenu() const {
  return {kTmHeaderMenu, CSingleMonitorFrame::kTemplate, TPM_LEFTALIGN | TPM_LEFTBUTTON, true};
}

// Commands from menus and accelerators come with lParam 0 and go straight to the base class. With
// a control handle in lParam, the header gets the first chance to take the command.
BOOL CSingleMonitorView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0 && TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CListWindowView::OnCommand(wParam, lParam);
}

// The list sends its notifications to its parent, and the reflect entries bring them back to this
// class. Several ranges start and end on the same command: a range handler receives the command
// id, so one function such as OnCancelFamilyCommand can serve them and tell them apart.
BEGIN_MESSAGE_MAP(CSingleMonitorView, CListWindowView)
ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnItemDeleted)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_MESSAGE(CSingleMonitorView::kHeaderRefreshMsg, OnHeaderRefresh)
ON_MESSAGE(CSingleMonitorView::kPriorShowMsg, OnPriorShow)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdPriorTrades, OnUpdatePriorTrades)
ON_COMMAND(CSingleMonitorView::kCmdPriorTrades, OnPriorTradesCommand)
ON_COMMAND(CSingleMonitorView::kCmdOrderHistory, OpenOrderHistory)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdOrderHistory, OnUpdateOneSelected)
ON_COMMAND(CSingleMonitorView::kCmdMaintenance, OpenMaintenance)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdMaintenance, OnUpdateOneSelected)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_COMMAND(CSingleMonitorView::kCmdProperties, EditProperties)
ON_COMMAND(32845, OnFilterEdit)
ON_COMMAND(32846, OnFilterClear)
ON_COMMAND(32841, OnFilterNew)
ON_COMMAND(32842, OnFilterOpen)
ON_COMMAND(32843, OnFilterSave)
ON_COMMAND(32844, OnFilterSaveAs)
ON_COMMAND(32880, OnFilterToggle)
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdExportAll, CSingleMonitorView::kCmdExportAll, OnExportRows)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdExportSelected, CSingleMonitorView::kCmdExportSelected,
                 OnExportRows)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdExportAll, OnUpdateExportRows)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdExportAllTemplates,
                 CSingleMonitorView::kCmdExportSelectedTemplates, OnExportTemplates)
ON_UPDATE_COMMAND_UI_RANGE(CSingleMonitorView::kCmdExportAllTemplates,
                           CSingleMonitorView::kCmdExportSelectedTemplates, OnUpdateExportTemplates)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdExportSelected, OnUpdateExportRows)
ON_COMMAND(CSingleMonitorView::kCmdQuickChange, QuickChange)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdQuickChange, OnUpdateQuickChange)
ON_COMMAND(CSingleMonitorView::kCmdChangeOrder, OnChangeOrderCommand)
ON_COMMAND(CSingleMonitorView::kCmdChangeSelected, ChangeSelected)
ON_COMMAND(CSingleMonitorView::kCmdQuickFill, QuickFill)
ON_COMMAND(CSingleMonitorView::kCmdCreateOcoGroup, CreateOcoGroup)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdCreateOcoGroup, OnUpdateCreateOcoGroup)
ON_COMMAND(CSingleMonitorView::kCmdDissolveOcoGroup, DissolveOcoGroup)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdDissolveOcoGroup, OnUpdateDissolveOcoGroup)
ON_COMMAND(CSingleMonitorView::kCmdAdjustOrders, AdjustOrders)
ON_COMMAND(CSingleMonitorView::kCmdChangeSelectedTrades, ChangeSelectedTrades)
ON_COMMAND(CSingleMonitorView::kCmdAllocate, AllocateTrades)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdAllocate, OnUpdateAllocate)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdChangeSelectedTrades, OnUpdateChangeSelectedTrades)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdAdjustOrders, OnUpdateAdjustOrders)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdQuickFill, OnUpdateQuickFill)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdChangeSelected, OnUpdateChangeSelected)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdChangeOrder, OnUpdateChangeOrder)
ON_COMMAND(CSingleMonitorView::kCmdReplaceUnchanged, ReplaceUnchanged)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdReplaceUnchanged, OnUpdateReplaceUnchanged)
ON_COMMAND(CSingleMonitorView::kCmdRequestStatus, RequestStatus)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdRequestStatus, OnUpdateRequestStatus)
ON_COMMAND(CSingleMonitorView::kCmdRowRecord, OpenMaintenance)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdRowRecord, OnUpdateOneSelected)
ON_COMMAND(CSingleMonitorView::kCmdCancelOrder, OnCancelOrderCommand)
ON_UPDATE_COMMAND_UI(CSingleMonitorView::kCmdCancelOrder, OnUpdateCancelOrder)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdCancelAll, CSingleMonitorView::kCmdCancelAll,
                 OnCancelFamilyCommand)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdCancelBuys, CSingleMonitorView::kCmdCancelAllSells,
                 OnCancelFamilyCommand)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdCancelSelected, CSingleMonitorView::kCmdCancelSelected,
                 OnCancelFamilyCommand)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdCancelAccount, CSingleMonitorView::kCmdCancelAccount,
                 OnCancelFamilyCommand)
ON_COMMAND_RANGE(CSingleMonitorView::kCmdCancelGroup, CSingleMonitorView::kCmdCancelGroup,
                 OnCancelFamilyCommand)
ON_UPDATE_COMMAND_UI_RANGE(CSingleMonitorView::kCmdCancelAll, CSingleMonitorView::kCmdCancelAll,
                           OnUpdateCancelFamily)
ON_UPDATE_COMMAND_UI_RANGE(CSingleMonitorView::kCmdCancelBuys,
                           CSingleMonitorView::kCmdCancelAllSells, OnUpdateCancelFamily)
ON_UPDATE_COMMAND_UI_RANGE(CSingleMonitorView::kCmdCancelSelected,
                           CSingleMonitorView::kCmdCancelSelected, OnUpdateCancelFamily)
ON_UPDATE_COMMAND_UI_RANGE(CSingleMonitorView::kCmdCancelAccount,
                           CSingleMonitorView::kCmdCancelAccount, OnUpdateCancelFamily)
ON_UPDATE_COMMAND_UI_RANGE(CSingleMonitorView::kCmdCancelGroup, CSingleMonitorView::kCmdCancelGroup,
                           OnUpdateCancelFamily)
END_MESSAGE_MAP()

CSingleMonitorView::CSingleMonitorView() {
  // Fixed for the view's life here: without a station the session, configuration and cache
  // accessors are not touched, and the view falls back to local defaults.
  m_station = HasGlobal();
  // The filter calls back into this view for headings, the condition dialog and the file name in
  // the title.
  m_filter.SetHost(this);
  for (auto& layout : m_layouts) layout.fill(COrvColumn{});
  m_orderRows.reserve(1024);
  m_tradeRows.reserve(1024);
  // The prior list opens on the session's prior trading day until the user picks another date in
  // OnPriorTradesCommand.
  if (m_station) m_priorDate = StationSession().GetPriorTradingDate();
  m_colors = ThemeColors(m_settings.theme);
  // The context points at a member of this view, so it must not be used after the view is gone.
  m_ctx.colours = &m_cellColours;
  RefreshTextContext();
}

CSingleMonitorView::~CSingleMonitorView() {
  // The frame may already show another view. Its pointer is cleared only if it still names this
  // one, so that the frame is not left with a dangling view.
  if (m_frame && m_frame->GetView() == this) m_frame->SetView(nullptr);
  // The list's items point at the rows: they go first.
  if (GetSafeHwnd()) ClearList();
  ClearOrderRows();
  ClearTradeRows();
  ClearPriorTradeRows();
}

// Has to run again after m_settings changes, since the side abbreviation is taken from there.
// LoadSettings and EditProperties both do so. The filter is given the context last, once its
// fields are filled, so that it works from the same texts and symbols as the cells.
void CSingleMonitorView::RefreshTextContext() {
  m_ctx.abbrevSide = m_settings.abbrevSide;
  if (m_station) {
    m_ctx.features = StationConfig().Features;
    m_ctx.features4 = StationConfig().Features4;
    m_ctx.avgPricePrec = StationSettings().General.AvgPricePrec;
    m_ctx.symbols = &StationSymbols();
    m_ctx.dests = &StationDests();
    m_ctx.cache = &StationCache();
  }
  m_filter.SetContext(m_ctx);
}

// Without a station the path is relative, so the file is looked for in the process's current
// directory.
CString CSingleMonitorView::LayoutFile() const {
  return m_station ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

CString CSingleMonitorView::Section() const {
  return m_frame && !m_frame->GetSection().IsEmpty() ? m_frame->GetSection()
                                                     : CString(kDefaultSection);
}

// The order matters. The frame and its bars learn of the view first, the list is set up before
// LoadSettings works on its font and columns, and the instrument bar shows its switches last
// because LoadSettings fills them.
void CSingleMonitorView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  // Null when the parent is another kind of frame, which is why uses of m_frame are tested first.
  m_frame = dynamic_cast<CSingleMonitorFrame*>(GetParentFrame());
  if (m_frame) {
    m_frame->SetView(this);
    if (m_station) m_frame->SetWindowTitle(StationSession().GetUserId());
    if (m_frame->GetTabBar()) m_frame->GetTabBar()->SetView(this);
    if (m_frame->GetInstBar()) m_frame->GetInstBar()->SetView(this);
  }
  SetUpList(true);
  // The sums of the selected rows show over the header.
  if (m_header.GetSafeHwnd() && !m_headerTip.GetSafeHwnd() && m_headerTip.Create(this)) {
    // The tool is the whole header window; which column the cursor is over is worked out in
    // OnNotify when the tip asks for its text.
    m_headerTip.AddTool(&m_header);
    m_headerTip.SetDelayTime(TTDT_INITIAL, 250);
    m_headerTip.Activate(TRUE);
  }
  LoadSettings();
  if (m_frame && m_frame->GetInstBar()) m_frame->GetInstBar()->ShowSwitches();
}

// --- Settings ------------------------------------------------------------------------------------

void CSingleMonitorView::LoadSettings() {
  // Reads the options first, then the instrument switches, sort codes, columns, window switches
  // and font. The text context is refreshed at the end, because it depends on the options just
  // read.
  const CSettingsSection section(LayoutFile(), Section());
  for (SettingsTable<STmSettings> keys : kTmSettingsKeys) ReadSettings(section, keys, m_settings);
  // The stored number is used as a list kind, so a value edited by hand is brought into range: 7
  // becomes 3 and -1 becomes 0.
  m_settings.startKind = std::clamp(m_settings.startKind, 0, 3);
  // A template section carries no instrument switches, and the current ones then stay. In other
  // sections a missing switch counts as shown.
  if (!section.IsTemplate()) {
    for (int i = 0; i < 4; ++i) m_classShown[i] = section.Switch(kClassKeys[i], true);
  }
  // A list without a stored code gets 2, which stands for sort number 0, descending.
  // CodeFromSortState shows how codes are made up.
  for (int kind = 0; kind < 4; ++kind) m_sortCodes[kind] = section.Int(kSortKeys[kind], 2);
  for (int kind = 0; kind < 4; ++kind) {
    // Columns without a stored width start wide enough for what they show.
    ReadShownColumns(section.Name(), kColsKeys[kind], kWidthKeys[kind], DefaultColumns(kind),
                     section.File(), m_layouts[kind], &TmColumns::NaturalWidth);
  }
  if (!section.IsTemplate() && m_frame) {
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    if (m_frame->GetSafeHwnd()) m_frame->ApplyTopmost();
  }
  LOGFONT font{};
  CClientDC dc(this);
  // A stored font is put on the list. Otherwise the list keeps the font it has, and only the
  // italic and bold copies are made from it, so that OnInitialUpdate ends with both copies ready
  // in either case.
  if (section.Font(font, &dc)) {
    ApplyListFont(font);
  } else if (CFont* listFont = GetListCtrl().GetFont();
             listFont && listFont->GetSafeHandle() && listFont->GetLogFont(&font)) {
    DeriveFonts(font);
  }
  RefreshTextContext();
}

// The copies are remade only if the list took the font, which keeps them matched to what the list
// really draws with.
void CSingleMonitorView::ApplyListFont(const LOGFONT& font) {
  if (UseListFont(font)) DeriveFonts(font);
}

void CSingleMonitorView::DeriveFonts(const LOGFONT& font) {
  // The italic copy marks unconfirmed orders; the bold one writes the cancel cells.
  LOGFONT italic = font;
  // The slant is reversed rather than set: with an italic list font the marking copy is upright,
  // so it still stands out from the other rows.
  italic.lfItalic = font.lfItalic ? 0 : 1;
  // A font object holds one handle at a time, so the old font is released before a new one is
  // created in it.
  m_italicFont.DeleteObject();
  m_italicFont.CreateFontIndirect(&italic);
  LOGFONT bold = font;
  bold.lfWeight = 700;
  bold.lfItalic = 0;
  m_boldFont.DeleteObject();
  m_boldFont.CreateFontIndirect(&bold);
}

// Writes the view's state to its own section or, with toDefault, to the default section. The
// default is written only from the first window; from other windows the call returns at once and
// writes nothing.
void CSingleMonitorView::SaveSettings(bool toDefault) {
  const CString current = Section();
  if (toDefault && current != kFirstSection) return;
  const CSettingsSection section(LayoutFile(), toDefault ? CString(kDefaultSection) : current);
  if (m_frame && m_frame->GetSafeHwnd()) {
    CString bars;
    // Five numbers: caption, menu, a fixed 0, status bar, instrument bar. "1,1,0,1,0" is a window
    // with caption, menu and status bar but no instrument bar.
    bars.Format("%d,%d,%d,%d,%d", (m_frame->GetStyle() & WS_CAPTION) ? 1 : 0,
                m_frame->GetMenu() ? 1 : 0, 0, m_frame->ShowsStatus() ? 1 : 0,
                m_frame->ShowsInstBar() ? 1 : 0);
    section.SetText("ControlBars", bars);
  }
  // With restoreFilter off an empty path is stored, which clears a filter path saved by an earlier
  // session.
  m_settings.startupFilter = m_settings.restoreFilter ? m_filter.GetPath() : CString();
  m_settings.lastFilter = m_filter.GetLastPath();
  // The keys go in the order earlier builds wrote them, which a fresh section keeps.
  WriteSettings(section, kTmSettingsKeys[0], m_settings);
  for (int i = 0; i < 4; ++i) section.SetSwitch(kClassKeys[i], m_classShown[i]);
  if (m_station) StationSettings().SaveSection("Allocation");
  WriteSettings(section, kTmSettingsKeys[1], m_settings);
  // CodeFromSortState refreshes the code of the list on show only. The other three were refreshed
  // when SelectList left them, so the four codes are current when written. With saveSort off, the
  // codes in the file stay as they are.
  if (m_settings.saveSort) {
    CodeFromSortState();
    for (int kind = 0; kind < 4; ++kind) section.SetInt(kSortKeys[kind], m_sortCodes[kind]);
  }
  WriteSettings(section, kTmSettingsKeys[2], m_settings);
  if (!section.IsTemplate() && m_frame) {
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
  }
  // While minimised or maximised the window is not at its normal place and size, so the position
  // saved before is kept.
  if (m_frame && m_frame->GetSafeHwnd() && !m_frame->IsIconic() && !m_frame->IsZoomed()) {
    m_frame->SaveWindowPos();
  }
  if (CFont* font = GetSafeHwnd() ? GetListCtrl().GetFont() : nullptr;
      font && font->GetSafeHandle()) {
    LOGFONT lf{};
    font->GetLogFont(&lf);
    CClientDC dc(this);
    section.SetFont(lf, &dc);
  }
  // Widths and order changed with the mouse exist only in the list control until captured. The
  // other lists' layouts were captured when they were left.
  if (GetSafeHwnd() && AreColumnsBuilt()) CaptureLayout();
  for (int kind = 0; kind < 4; ++kind) {
    WriteShownColumns(section.Name(), kColsKeys[kind], kWidthKeys[kind], section.File(),
                      m_layouts[kind]);
  }
  // The bar switches are stored together under ControlBars, so the single keys are taken out of
  // the section.
  for (const char* old : {"ShowTitle", "ShowMenu", "ShowTool", "ShowStatus"}) section.Remove(old);
}

// Copies the settings into the two pages, runs the sheet and copies them back only on IDOK. The
// sort code and layout are captured first, so that the column page starts from what is on the
// screen and the sort survives the rebuild. An option added to the general page needs a line in
// both copying runs.
void CSingleMonitorView::EditProperties() {
  CodeFromSortState();
  if (AreColumnsBuilt()) CaptureLayout();
  CTmGeneralPage general;
  general.gridLines = m_settings.gridLines;
  general.saveSort = m_settings.saveSort;
  general.abbrevSide = m_settings.abbrevSide;
  general.restoreFilter = m_settings.restoreFilter;
  general.sameExpFile = m_settings.sameExpFile;
  general.colorBySide = m_settings.colorBySide;
  general.colorPartial = m_settings.colorPartial;
  general.tradeSound = m_settings.tradeSound;
  general.tradeBeep = m_settings.tradeBeep;
  general.tradePopup = m_settings.tradePopup;
  general.liveSort = m_settings.liveSort;
  general.orangeCxl = m_settings.orangeCxl;
  general.actionPopup = m_settings.actionPopup;
  general.theme = m_settings.theme;
  general.startupList = m_settings.startKind;
  general.partialColor = m_settings.partialColor;
  general.cxlColor = m_settings.cxlColor;
  general.partialSoundPath = m_settings.partialTradeWav;
  general.soundPath = m_settings.tradeWav;
  // The list's own font, else the one it writes in by default.
  if (CFont* font = GetSafeHwnd() ? FontOf(GetListCtrl()) : nullptr;
      font && font->GetSafeHandle()) {
    general.hasListFont = font->GetLogFont(&general.listFont) != 0;
  }
  CTmColumnPage columns;
  columns.layouts = m_layouts;
  columns.features = m_ctx.features;
  columns.features4 = m_ctx.features4;
  CString title = LoadResText(3427);
  title.Replace("%s", CSingleMonitorFrame::KindName());
  CPropertySheet sheet(title, this);
  sheet.AddPage(&general);
  sheet.AddPage(&columns);
  const std::intptr_t result = m_station ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal();
  // Cancelling changes no option. The sort code and layout captured above remain, but they only
  // describe the list as it already is.
  if (result != IDOK) return;
  m_settings.gridLines = general.gridLines;
  m_settings.saveSort = general.saveSort;
  m_settings.abbrevSide = general.abbrevSide;
  m_settings.restoreFilter = general.restoreFilter;
  m_settings.sameExpFile = general.sameExpFile;
  m_settings.colorBySide = general.colorBySide;
  m_settings.colorPartial = general.colorPartial;
  m_settings.tradeSound = general.tradeSound;
  m_settings.tradeBeep = general.tradeBeep;
  m_settings.tradePopup = general.tradePopup;
  m_settings.liveSort = general.liveSort;
  m_settings.orangeCxl = general.orangeCxl;
  m_settings.actionPopup = general.actionPopup;
  m_settings.theme = general.theme;
  m_settings.startKind = general.startupList;
  m_settings.partialColor = general.partialColor;
  m_settings.cxlColor = general.cxlColor;
  m_settings.partialTradeWav = general.partialSoundPath;
  m_settings.tradeWav = general.soundPath;
  if (general.hasListFont) ApplyListFont(general.listFont);
  m_layouts = columns.layouts;
  RefreshTextContext();
  // The list is rebuilt with the new columns; the layout just set is not captured over.
  ForgetColumns();
  SelectList(m_kind);
  ApplyTheme();
  // The sort is kept as a code across the rebuild, because a column's index may change when
  // columns are added, removed or moved. It is turned back into an index once SelectList has built
  // the new columns.
  SortStateFromCode();
  AscendingFromCode();
  // The view's own section is written first; the second call adds the defaults, and does so only
  // for the first window.
  SaveSettings(false);
  SaveSettings(true);
}

// The kind picks the list's name, and a kind out of range falls back to the first name so that the
// index stays inside the array.
CString CSingleMonitorView::PrintedWhat(bool selection) const {
  const CString list = LoadResText(
      kTextPrintedListNames[m_kind >= kAll && m_kind <= kPrior ? static_cast<std::size_t>(m_kind)
                                                               : 0]);
  return FormatResText(selection ? kTextPrintedSelection : kTextPrintedAll, list.GetString());
}

CString CSingleMonitorView::PrintedUser() const {
  return m_station ? StationSession().GetUserId() : CString();
}

// Starts from bright text on a dark ground, and each theme overrides what differs. The background
// colours odd and even have no starting value beyond zero, which is black, so a new theme should
// set both.
CSingleMonitorView::STheme CSingleMonitorView::ThemeColors(int theme) {
  STheme t{};
  t.text = RGB(255, 255, 255);
  t.buy = RGB(0, 255, 255);
  t.sell = RGB(255, 96, 96);
  t.shortSell = RGB(255, 128, 255);
  t.grid = RGB(80, 80, 80);
  // A number outside 0 to 11 is drawn as theme 1. The stored setting itself is not changed.
  if (theme < 0 || theme > 11) theme = 1;
  switch (theme) {
    case 0:
      t.odd = t.even = RGB(0, 0, 0);
      break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 10:
      t.odd = RGB(12, 12, 12);
      t.even = RGB(24, 24, 24);
      t.text = RGB(230, 230, 230);
      t.grid = RGB(45, 45, 45);
      t.buy = RGB(88, 184, 254);
      t.sell = RGB(255, 72, 72);
      t.shortSell = RGB(255, 80, 255);
      break;
    case 5:
      t.odd = RGB(33, 63, 33);
      t.even = RGB(58, 112, 58);
      t.grid = RGB(0, 0, 0);
      t.sell = RGB(255, 192, 192);
      break;
    case 6:
      t.odd = RGB(0, 0, 0);
      t.even = RGB(0, 64, 0);
      t.sell = RGB(255, 192, 192);
      break;
    case 7:
    case 11:
      // The two light themes differ only in the odd rows: grey bands in 7, plain white in 11. Both
      // need dark text and deeper side colours than the common start values.
      t.odd = theme == 7 ? RGB(224, 224, 224) : RGB(255, 255, 255);
      t.even = RGB(255, 255, 255);
      t.text = RGB(0, 0, 0);
      t.grid = RGB(192, 192, 192);
      t.buy = RGB(0, 0, 255);
      t.sell = RGB(255, 0, 0);
      t.shortSell = RGB(192, 0, 192);
      break;
    case 8:
      t.odd = RGB(0, 0, 0);
      t.even = RGB(64, 0, 0);
      break;
    case 9:
      t.odd = RGB(0, 0, 0);
      t.even = RGB(0, 0, 64);
      break;
    default:
      break;
  }
  return t;
}

void CSingleMonitorView::ApplyTheme() {
  // The colours are set before the window test, so a view without a window still holds the right
  // ones for later drawing.
  m_colors = ThemeColors(m_settings.theme);
  if (!GetSafeHwnd()) return;
  // The even row colour also fills the area below the last row.
  GetListCtrl().SetBkColor(m_colors.even);
  GetListCtrl().SetTextColor(m_colors.text);
  Invalidate();
}

// --- Switching lists -----------------------------------------------------------------------------

void CSingleMonitorView::SelectList(int kind) {
  // Switches the view to another list. The list is emptied first, then the old kind's sort and
  // layout are saved, and only after that does m_kind change. After building the columns, rows
  // already held are shown again and missing ones are loaded.
  kind = std::clamp(kind, 0, 3);
  ClearList();
  m_filter.ResetHeaders();
  if (AreColumnsBuilt()) {
    // Both calls write to the slot of m_kind, so they must run before it is changed; otherwise the
    // old list's columns would be stored under the new list. When ForgetColumns was called before,
    // as in EditProperties, this step is skipped.
    CodeFromSortState();
    CaptureLayout();
  }
  m_kind = kind;
  // The tab is moved only if it shows another kind, so a switch that began on the tab bar is not
  // sent back to it.
  if (m_frame && m_frame->GetTabBar() && m_frame->GetTabBar()->GetCurrentTab() != kind) {
    m_frame->GetTabBar()->ShowTab(kind);
  }
  BuildColumns();
  switch (m_kind) {
    case kAll:
    case kOpen:
      // Pending rows count as loaded too. Without that test, a list whose orders are all still
      // pending would be loaded a second time.
      if (m_orderRows.empty() && m_pendingRows.empty()) {
        LoadOrders();
      } else {
        ShowOrders(m_kind == kAll);
      }
      break;
    case kTrade:
      if (m_tradeRows.empty()) {
        LoadTrades();
      } else {
        ShowTrades();
      }
      break;
    default:
      // The prior trades may need a query through the frame, so that work is posted and starts
      // after this switch has finished.
      PostMessage(kPriorShowMsg);
      break;
  }
  UpdateStatusCounts();
  // Posted so that the last column is fitted to the header after the rows and any scroll bar are
  // in place.
  PostMessage(kHeaderRefreshMsg);
}

void CSingleMonitorView::Refill() {
  // Shows the rows already held again, with the same columns and without a new query. The headings
  // are first reset and then marked again from the filter's present state.
  ClearList();
  m_filter.ResetHeaders();
  m_filter.ShowOnHeaders();
  switch (m_kind) {
    case kAll:
      ShowOrders(true);
      break;
    case kOpen:
      ShowOrders(false);
      break;
    case kTrade:
      ShowTrades();
      break;
    default:
      ShowPriorTrades();
      break;
  }
  UpdateStatusCounts();
  PostMessage(kHeaderRefreshMsg);
}

// Runs some time after it was posted, so it tests again that the columns and the header still
// exist.
LRESULT CSingleMonitorView::OnHeaderRefresh(WPARAM, LPARAM) {
  if (AreColumnsBuilt() && m_header.GetSafeHwnd()) m_header.ResizeLastColumn();
  return 0;
}

LRESULT CSingleMonitorView::OnPriorShow(WPARAM, LPARAM) {
  // The date is the one last chosen (at first the prior trading day the login named); its
  // query starts over unless its trades are here already.
  if (m_kind != kPrior || !m_frame) return 0;
  // Rows are reused only if the query has finished and brought some. A finished query with no
  // trades is therefore asked again each time the list is opened.
  if (m_frame->IsPriorComplete() && !m_priorRows.empty()) {
    ShowPriorTrades();
    UpdateStatusCounts();
    return 0;
  }
  m_frame->RequestPriorTrades(m_priorDate, 0, 'E');
  return 0;
}

void CSingleMonitorView::OnUpdatePriorTrades(CCmdUI* cmd) { cmd->Enable(m_kind == kPrior); }

// Asks for a date and starts the query for it. The dialog opens on the date now shown, or on the
// session's prior trading day if none is set.
void CSingleMonitorView::OnPriorTradesCommand() {
  if (m_kind != kPrior || !m_frame || !m_station) return;
  const OrvTime shown = m_priorDate.IsEmpty() ? TextToDate(StationSession().GetPriorTradingDate())
                                              : TextToDate(m_priorDate);
  CTmPriorDateDlg dialog(StationSession().GetPriorTradingDate(), shown, m_frame);
  // The view can be destroyed while the dialog runs its message loop. The guard is checked before
  // members are touched again.
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  // The items go before the rows they point at. The new date is stored before the query, so that a
  // later return to this list asks for the same day.
  ClearList();
  ClearPriorTradeRows();
  m_priorDate = DateToText(dialog.date);
  m_frame->QueryPriorDate(m_priorDate);
  m_frame->SetTabText(kPrior, ToDateDisplay(m_priorDate) + " " + LoadResText(kTextTrades));
  UpdateStatusCounts();
}

// Shows the floating action palette for the clicked order. It appears only when the popup option
// is on, the list shows orders, the click hit a row, and UpdateButtons agrees after the order was
// set.
void CSingleMonitorView::OnRightClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  *result = 0;
  CTmActionDlg* palette = m_frame ? m_frame->GetActionDlg() : nullptr;
  if (!palette || !palette->GetSafeHwnd() || !m_settings.actionPopup || !IsOrderKind() ||
      click->iItem < 0) {
    return;
  }
  palette->SetOrder(reinterpret_cast<const CTmOrderRow*>(GetListCtrl().GetItemData(click->iItem)));
  if (!palette->UpdateButtons()) return;
  // Its bottom edge 6 pixels above the click, kept on the screen.
  CPoint point = click->ptAction;
  ClientToScreen(&point);
  CRect box;
  palette->GetWindowRect(&box);
  const int screenRight =
      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  // The whole desktop over all monitors is the limit. With its right edge at 1920, a click at x
  // 1900 and a box 200 wide give a left of 1720; a click at y 300 and a height of 100 give a top
  // of 194, so the bottom lies at 294.
  int left = std::min(point.x, screenRight - box.Width());
  int top = std::max(point.y - 6 - box.Height(), GetSystemMetrics(SM_YVIRTUALSCREEN));
  palette->SetWindowPos(static_cast<const CWnd*>(nullptr), left, top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Showing the palette and giving the focus back to the list can deactivate it, which would hide
  // it at once. Hiding is therefore switched off until the focus is back.
  palette->SetHideOnDeactivate(false);
  palette->ShowWindow(SW_SHOWNOACTIVATE);
  SetFocus();
  palette->SetHideOnDeactivate(true);
}

// Builds tab-separated text with a title line and one line per selected row, or an empty text if
// nothing is selected.
CString CSingleMonitorView::CopySelectedRows() const {
  CListCtrl& list = GetListCtrl();
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  if (list.GetSelectedCount() == 0 || count == 0) return {};
  // Maps each position on the screen to a column index, so that the text follows the order the
  // user dragged the columns into and not the order they were created in.
  std::vector<int> order(static_cast<std::size_t>(count));
  list.GetColumnOrderArray(order.data(), count);
  // The titles of the shown columns before the filler; the expander's empty title still takes
  // its place, so titles and cells line up under a tab.
  CString text;
  for (int position = 0; position < count; ++position) {
    const int column = order[static_cast<std::size_t>(position)];
    if (column == GetFillerIndex() || list.GetColumnWidth(column) <= 0) continue;
    if (position > 0) text += "\t";
    text += GetHeadingText(column);
  }
  if (!text.IsEmpty()) text += "\r\n";
  bool firstRow = true;
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    const int item = list.GetNextSelectedItem(pos);
    if (!firstRow) text += "\r\n";
    firstRow = false;
    for (int position = 0; position < count; ++position) {
      if (position > 0) text += "\t";
      text += CellText(item, order[static_cast<std::size_t>(position)]);
    }
  }
  return text;
}

void CSingleMonitorView::OnEditCopy() {
  const CString text = CopySelectedRows();
  // An empty text is not copied, which leaves the clipboard's present contents alone when no row
  // is selected.
  if (!text.IsEmpty()) CopyToClipboard(text);
}

void CSingleMonitorView::OnEditSelectAll() { SelectAll(); }

void CSingleMonitorView::OnRButtonDown(UINT flags, CPoint point) {
  // The base handler runs first, because ShowRowMenu works on the focused row that the click
  // leaves behind. The point is turned into screen coordinates, which TrackPopupMenu expects.
  CListWindowView::OnRButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  ShowRowMenu(screen);
}

// Chooses the submenu by the instrument of the focused row. The item data is an order row or a
// trade row depending on the list kind, so IsOrderKind must be asked before the pointer is cast.
void CSingleMonitorView::ShowRowMenu(CPoint screen) {
  CListCtrl& list = GetListCtrl();
  const int item = FocusedItem();
  if (item < 0 || !m_frame) return;
  const DWORD_PTR data = list.GetItemData(item);
  char instrument = 0;
  if (IsOrderKind()) {
    const auto* row = reinterpret_cast<const CTmOrderRow*>(data);
    if (row && row->order) instrument = row->order->Instrument;
  } else {
    const auto* row = reinterpret_cast<const CTmTradeRow*>(data);
    if (row && row->trade) instrument = row->trade->Instrument;
  }
  // Still 0 when the item has no row, or the row has no order or trade; there is then nothing for
  // a menu to act on.
  if (instrument == 0) return;
  CMenu menu;
  if (!menu.LoadMenu(kRowMenu)) return;
  // Submenu 0 serves 'E' and letters not named here; 'O', 'F' and 'X' have 1, 2 and 3. The order
  // must match the submenus in the menu resource.
  const int submenu = instrument == 'O' ? 1 : instrument == 'F' ? 2 : instrument == 'X' ? 3 : 0;
  CMenu* popup = menu.GetSubMenu(submenu);
  if (!popup) return;
  // The menu is loaded afresh on each call, so removing the allocate entry and renaming the record
  // entry affect this one display only.
  if (m_kind != kAll) popup->DeleteMenu(kCmdAllocate, MF_BYCOMMAND);
  popup->ModifyMenu(kCmdRowRecord, MF_BYCOMMAND | MF_STRING, kCmdRowRecord,
                    LoadResText(IsOrderKind() ? kTextRowOrder : kTextRowTrade));
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, m_frame);
}

// --- Columns -------------------------------------------------------------------------------------

void CSingleMonitorView::BuildColumns() {
  // The two order lists share one column set and the two trade lists the other, while the layout
  // stays separate for each kind. The filter marks are put on last, since the headings have just
  // been made anew.
  UseColumns(IsOrderKind() ? static_cast<const CColumnSet*>(&m_orderColumns) : &m_tradeColumns);
  BuildListColumns(m_layouts[m_kind], {ExpanderWidth(), kFillerWidth, kDefaultWidth});
  m_filter.ShowOnHeaders();
}

void CSingleMonitorView::CaptureLayout() { CListWindowView::CaptureLayout(m_layouts[m_kind]); }

// The expander cell is square, as wide as a row is high. An empty list has no row to measure and
// gets 14; trade lists have no legs to expand, so the column shrinks to 0.
int CSingleMonitorView::ExpanderWidth() const {
  if (!IsOrderKind()) return 0;
  CRect label;
  CListCtrl& list = GetListCtrl();
  return list.GetItemCount() > 0 && list.GetItemRect(0, &label, LVIR_LABEL) ? label.Height() : 14;
}

void CSingleMonitorView::SetExpanderWidth() {
  CListCtrl& list = GetListCtrl();
  const int width = ExpanderWidth();
  // Setting a width makes the list redraw, so an unchanged one is left alone.
  if (list.GetColumnWidth(0) != width) list.SetColumnWidth(0, width);
}

// --- Header host ---------------------------------------------------------------------------------

int CSingleMonitorView::GetHeaderCount() const { return GetHeadingCount(); }

CString CSingleMonitorView::GetHeaderText(int position) const { return GetHeadingText(position); }

void CSingleMonitorView::SetHeaderText(int position, const CString& text, bool filtered) {
  SetHeadingText(position, text, filtered);
}

// The title is the user id together with the filter's file name, so without a station there is
// nothing to build it from.
void CSingleMonitorView::ShowFilterFile(const CString& fileName) {
  if (!m_frame || !m_station) return;
  m_frame->SetWindowTitle(TitleWithFile(StationSession().GetUserId(), fileName));
}

bool CSingleMonitorView::EditCondition(int, const CString& title, int kind, int valueList,
                                       bool symbolDialog, CFilterItem& condition) {
  return RunTmConditionDialog(this, title, kind, valueList, symbolDialog, condition);
}

HWND CSingleMonitorView::GetDialogOwner() const { return GetSafeHwnd(); }

// --- Header tooltip and dragging -----------------------------------------------------------------

BOOL CSingleMonitorView::PreTranslateMessage(MSG* msg) {
  // The tip sees the mouse only through these relayed messages. They are passed on to the base
  // class afterwards, so the header still gets its clicks and drags.
  if (msg && m_headerTip.GetSafeHwnd()) {
    switch (msg->message) {
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
        m_headerTip.RelayEvent(msg);
        break;
      default:
        break;
    }
  }
  return CListWindowView::PreTranslateMessage(msg);
}

BOOL CSingleMonitorView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXT && m_header.GetSafeHwnd()) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // With TTF_IDISHWND set, idFrom holds a window handle and not a number. Only the header's own
    // tip is answered here; other tips go on to the base class.
    const bool headerTool = (tip->uFlags & TTF_IDISHWND) != 0 &&
                            reinterpret_cast<HWND>(header->idFrom) == m_header.GetSafeHwnd();
    if (headerTool) {
      CPoint cursor;
      GetCursorPos(&cursor);
      // The text is copied into the tip's own buffer, since the CString is gone by the time the
      // tip is drawn. Text too long for szText is cut off, with the closing zero kept.
      std::snprintf(tip->szText, sizeof tip->szText, "%s", HeaderTotalsTextAt(cursor).GetString());
      tip->lpszText = tip->szText;
      return TRUE;
    }
  }
  return CListWindowView::OnNotify(wParam, lParam, result);
}

CString CSingleMonitorView::HeaderTotalsTextAt(CPoint screen) const {
  if (!m_header.GetSafeHwnd()) return {};
  const int index = m_header.GetItemFromPt(screen);
  return index < 0 ? CString() : HeaderTotalsText(ColumnIdAt(index));
}

// Works on exactly one selected row. On a trade list the trade's OrderRecordId is passed, so the
// window opens on the order the trade came from.
void CSingleMonitorView::OpenOrderHistory() {
  CListCtrl& list = GetListCtrl();
  if (!m_station || list.GetSelectedCount() != 1) return;
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  const DWORD_PTR data = list.GetItemData(list.GetNextSelectedItem(pos));
  if (!data) return;
  SWindowArgs args;
  if (IsOrderKind()) {
    const COrderUpdateItem* order = reinterpret_cast<const CTmOrderRow*>(data)->order.get();
    if (!order) return;
    args.numbers = {order->RecordId};
    args.instrument = order->Instrument;
  } else {
    const CTradeUpdateItem* trade = reinterpret_cast<const CTmTradeRow*>(data)->trade;
    if (!trade) return;
    args.numbers = {trade->OrderRecordId};
    args.instrument = trade->Instrument;
  }
  StationWindows().OpenOrderHistoryWindow(args);
}

// Unlike OpenOrderHistory, a trade row is opened here by its own RecordId and in a window for
// trades. An order row opens the order window.
void CSingleMonitorView::OpenMaintenance() {
  CListCtrl& list = GetListCtrl();
  if (!m_station || list.GetSelectedCount() != 1) return;
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  const DWORD_PTR data = list.GetItemData(list.GetNextSelectedItem(pos));
  if (!data) return;
  if (IsOrderKind()) {
    const COrderUpdateItem* order = reinterpret_cast<const CTmOrderRow*>(data)->order.get();
    if (order)
      StationWindows().OpenOrderMaintWindow(order->RecordId, order->Acct, order->Instrument);
    return;
  }
  const CTradeUpdateItem* trade = reinterpret_cast<const CTmTradeRow*>(data)->trade;
  if (trade) StationWindows().OpenTradeMaintWindow(trade->RecordId, trade->Acct, trade->Instrument);
}

// The same test as at the start of OpenOrderHistory and OpenMaintenance, so a command is greyed
// when it would do nothing.
void CSingleMonitorView::OnUpdateOneSelected(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() == 1);
}

void CSingleMonitorView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OpenOrderHistory();
}

// Packs the symbols of the selected rows for dragging. Rows without a record or symbol are passed
// over, and if none is left the result is empty.
CString CSingleMonitorView::BuildDragText() const {
  CListCtrl& list = GetListCtrl();
  CDragAndDropInfo info;
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  while (pos) {
    const DWORD_PTR data = list.GetItemData(list.GetNextSelectedItem(pos));
    if (!data) continue;
    CString sym, underlying;
    char instrument = 0;
    if (IsOrderKind()) {
      const COrderUpdateItem* o = reinterpret_cast<const CTmOrderRow*>(data)->order.get();
      if (!o) continue;
      sym = o->Sym;
      underlying = o->Underlying;
      instrument = o->Instrument;
    } else {
      const CTradeUpdateItem* t = reinterpret_cast<const CTmTradeRow*>(data)->trade;
      if (!t) continue;
      sym = t->Sym;
      underlying = t->Underlying;
      instrument = t->Instrument;
    }
    if (sym.IsEmpty()) continue;
    // The two lists run in parallel, so both get an entry for every symbol. A row with symbol
    // "ABC" and no underlying adds "ABC" to both. Option symbols get the cache's instrument suffix
    // if a station is there.
    info.Symbols.AddTail(
        instrument == 'O' && m_station ? StationCache().AddInstrumentSuffix(sym, instrument) : sym);
    info.SecondTexts.AddTail(underlying.IsEmpty() ? sym : underlying);
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

void CSingleMonitorView::OnFilterEdit() { m_filter.EditColumn(); }
void CSingleMonitorView::OnFilterClear() { m_filter.ClearColumn(); }
void CSingleMonitorView::OnFilterNew() { m_filter.New(); }
void CSingleMonitorView::OnFilterOpen() { m_filter.Open(); }
void CSingleMonitorView::OnFilterSave() { m_filter.Save(); }
void CSingleMonitorView::OnFilterSaveAs() { m_filter.SaveAs(); }
void CSingleMonitorView::OnFilterToggle() { m_filter.Toggle(); }

// --- Sorting -------------------------------------------------------------------------------------

bool CSingleMonitorView::CanSortBy(int id) const { return TmColumns::SortNumberOf(id) >= 0; }

void CSingleMonitorView::BeforeSort() {
  // Legs are listed only under expanded parents: without parents there is nothing to lift.
  m_legsLifted = IsOrderKind() && !m_parents.empty();
  if (m_legsLifted) RemoveLegRows();
}

void CSingleMonitorView::AfterSort() {
  if (m_legsLifted) ReinsertLegRows();
  m_legsLifted = false;
}

// Sorts the list by its stored code and then, if no row has been marked yet, selects and focuses
// the first one so that keyboard use has a starting point.
void CSingleMonitorView::RestoreSort() {
  SortStateFromCode();
  AscendingFromCode();
  if (m_sortIndex != -1) {
    // The direction is reversed beforehand because SortByColumn reverses it once more. Code 7
    // means ascending: it is set to descending here and the sort turns it back to ascending.
    m_ascending = !m_ascending;
    const int index = m_sortIndex;
    m_sortIndex = index;
    // SortByColumn flips the direction back for the same column.
    SortByColumn(index);
  }
  CListCtrl& list = GetListCtrl();
  if (list.GetItemCount() > 0 && list.GetSelectionMark() == -1) {
    list.SetSelectionMark(0);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

void CSingleMonitorView::SortStateFromCode() {
  const int code = m_sortCodes[m_kind];
  m_sortIndex = -1;
  // Codes outside 1 to 206 mean no sorting, and the index stays -1. Both codes of a pair lead to
  // the same column: 7 and 8 give (7-1)/2 = 3 and (8-1)/2 = 3 in whole numbers.
  if (code < 1 || code > 206) return;
  const int id = TmColumns::ColumnOfSortNumber((code - 1) / 2, IsOrderKind());
  // The sort column may not be among those shown, so the id is looked up in the present columns
  // rather than taken as an index.
  m_sortIndex = id < 0 ? -1 : ColumnIndexOf(id);
}

// Odd codes are ascending and even ones descending, so 0, which means unsorted, also leaves the
// direction descending.
void CSingleMonitorView::AscendingFromCode() { m_ascending = (m_sortCodes[m_kind] % 2) == 1; }

// Packs column and direction into one number: sort number 3 becomes 7 ascending or 8 descending. 0
// is kept free for a column that cannot be sorted by. The result is stored for the current list,
// so call this before m_kind changes.
int CSingleMonitorView::CodeFromSortState() {
  const int k = TmColumns::SortNumberOf(ColumnIdAt(m_sortIndex));
  const int code = k < 0 ? 0 : (m_ascending ? 2 * k + 1 : 2 * k + 2);
  m_sortCodes[m_kind] = code;
  return code;
}

// --- Instrument switches -----------------------------------------------------------------------

bool CSingleMonitorView::IsClassShown(char instrument) const {
  // A letter not in the table counts as shown, so a row with an unknown instrument is not hidden
  // by switches that cannot name it.
  for (int i = 0; i < 4; ++i) {
    if (kClassLetters[i] == instrument) return m_classShown[static_cast<std::size_t>(i)];
  }
  return true;
}

void CSingleMonitorView::SetClassShown(char instrument, bool shown) {
  // An unknown letter changes nothing. Only the switch is set here; the rows on the screen are not
  // refilled by this call.
  for (int i = 0; i < 4; ++i) {
    if (kClassLetters[i] == instrument) m_classShown[static_cast<std::size_t>(i)] = shown;
  }
}
