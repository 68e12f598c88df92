/*
 * Puts the time-and-sales tape on screen: a frame keeps the symbol, the subscriptions and the
 * history mode, and its view keeps the tape, the colours and the grid that shows them. Pushed
 * quotes enter at the frame's OnUpdateMsg and go into the view's tape; the grid follows later,
 * when OnFastTimer asks for the new rows. Replies enter at OnQuoteReply and fill the history cache
 * or the live tape, depending on the mode. Requests are built from the settings in force, so a
 * change of settings first gives up the old subscriptions, then replaces the settings, then
 * subscribes again.
 */
#include "manager/market/tas/TasWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCell.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/tas/TasSettingsPages.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/windows/MarketFrameParts.h"
#include "manager/windows/SymbolListDlg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"

namespace {

constexpr UINT kTextTasTitle = 7546;
constexpr UINT kTextTasSeveralSymbols = 7829;
constexpr UINT kTextTasTooManySymbols = 7831;
constexpr UINT kTextTasClearSymbols = 7832;
constexpr UINT kTextTasClearCaption = 7833;
constexpr UINT kTextTasListCut = 7830;
// The width ShowSymbolColumn gives a symbol column that was hidden.
constexpr int kTasColumnWidth = 60;
// A column the trader ticks on the settings sheet comes in this wide.
constexpr int kTasChosenColumnWidth = 70;
// The formatted texts of a row are cut at this length.
constexpr int kTasCellChars = 31;

// Broker names read from the left, while broker codes fall to the default and stand on the right
// with the prices and sizes. BuildColumns adds the single-line and centring flags to this value.
UINT TasColumnAlignment(int id) {
  switch (id) {
    case kTasMarket:
    case kTasBidAskSize:
      return DT_CENTER;
    case kTasSymbol:
    case kTasTime:
    case kTasCondition:
    case kTasBroker1Name:
    case kTasBroker2Name:
      return DT_LEFT;
    default:
      return DT_RIGHT;
  }
}

// The "-0" ending marks the template. TasReadSection, SaveWindowPos and CTasView::SaveSettings
// look for it in a section name, and the two that save write nothing when they find it.
constexpr const char* kTasTemplateSection = "TimeAndSales-0";

// The section a tape reads: its own in the layout once it saved there, else the template new
// windows start from, which the save-as-default command keeps in the defaults file.
CSettingsSection TasReadSection(const CString& name) {
  if (HasGlobal() && name.Find("-0") < 0) {
    CSettingsSection own(StationWindows().GetLayoutFileName(), name);
    // The key "Mode" is the sign that the window has saved here. A section without it counts as
    // never saved, whatever other keys it holds, and the template is read instead.
    if (own.Has("Mode")) return own;
  }
  return CSettingsSection(CAppSettings::kDefaultsFile, kTasTemplateSection);
}

// "left top right bottom" of a window in its normal place; empty when it is minimised,
// maximised or not made.
CString NormalPlaceText(const CWnd& window) {
  // The rectangle of a minimised or maximised window is not its normal place, so none is reported.
  // Callers write nothing for an empty text, and the place saved earlier stays in the settings.
  if (!window.GetSafeHwnd() || window.IsIconic() || window.IsZoomed()) return {};
  CRect rect;
  window.GetWindowRect(&rect);
  CString place;
  place.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  return place;
}

// This and the next two functions are the lookups OnCreate hands to the tape. Without a station
// session they fall back to what the tape does with no lookup at all: every market is permitted,
// brokers have no name, and a symbol stays as it is.
bool TasMarketPermitted(int marketCode) {
  return !HasGlobal() || StationSession().HasMarketPermission(marketCode);
}

CString TasBrokerName(const CString& symbol, const CString& code) {
  return HasGlobal() ? StationDests().LookupBrokerName(symbol, code) : CString();
}

CString TasServerSymbol(const CString& symbol) {
  return HasGlobal() ? StationSymbols().ToServerSymbol(symbol) : symbol;
}

// A price as the trader reads prices everywhere: the decimals of the quote's price display code,
// in the trader's decimal sign.
CString TapePrice(double price, int priceDisplay) {
  const int decimals = PriceDisplayToDecimals(priceDisplay);
  if (HasGlobal()) return StationFormatting().FormatPriceEx(price, decimals);
  // Without a session the point is the sign and the decimals come from the display code alone: at
  // 2 decimals, 12.5 gives "12.50". snprintf cuts the text at 31 characters, so a huge price
  // cannot run past the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, price);
  return text;
}

// A size in round lots of a hundred when the trader reads them so ("5" for 500, "150*" for an
// odd 150), else as it is.
CString TapeSize(int size) {
  // Without a session sizes are shown in hundreds.
  const bool hundreds = !HasGlobal() || StationSettings().General.SizeHundreds;
  return ConvertSize(size, hundreds, false);
}

}  // namespace

// --- The symbol bar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTasSymbolBar, CDialogBar)

CString CTasSymbolBar::GetSymbolText() const {
  // The text comes back trimmed and in capitals; it is empty when the box is empty or does not
  // exist, and ApplySymbol ignores an empty symbol.
  CString text;
  if (const CWnd* box = GetDlgItem(kSymbolId)) box->GetWindowText(text);
  text.Trim();
  text.MakeUpper();
  return text;
}

void CTasSymbolBar::SetSymbolText(const CString& text) {
  if (CWnd* box = GetDlgItem(kSymbolId)) box->SetWindowText(text);
}

// The buttons that edit the symbol set and the history picker exclude each other: one kind shows
// where the other is hidden. The buttons are switched before the picker is looked up, so a bar
// without a picker still gets them right.
void CTasSymbolBar::ShowModeControls(bool several) {
  for (const UINT id : {kAddButton, kRemoveButton, kClearButton}) {
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(several ? SW_SHOW : SW_HIDE);
  }
  auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kTimePicker));
  if (!picker) return;
  picker->ShowWindow(several ? SW_HIDE : SW_SHOW);
  // A hidden picker holds no time: a several-symbol tape has no history.
  if (several) picker->SetTime(static_cast<const SYSTEMTIME*>(nullptr));
}

CString CTasSymbolBar::GetPickedTime() const {
  const auto* picker = static_cast<const CDateTimeCtrl*>(GetDlgItem(kTimePicker));
  SYSTEMTIME time{};
  // An empty result means a live tape. IsWindowVisible is also false when a parent is hidden, so a
  // picker on a hidden symbol bar gives no time either.
  if (!picker || !picker->IsWindowVisible() || picker->GetTime(&time) != GDT_VALID) return {};
  char text[24];
  // Each part is held to two digits, so the result has exactly six characters: 9:05:07 gives
  // "090507". OnPickerChanged tests for that length and RequestSymbol reads the digits by
  // position.
  std::snprintf(text, sizeof text, "%02d%02d%02d", time.wHour % 24, time.wMinute % 60,
                time.wSecond % 60);
  return text;
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTasFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CTasFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CTasFrame::kCmdToggleSymbolBar, OnToggleSymbolBar)
ON_UPDATE_COMMAND_UI(CTasFrame::kCmdToggleSymbolBar, OnUpdateToggleSymbolBar)
ON_COMMAND(CTasFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CTasFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CTasFrame::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CTasSymbolBar::kAddButton, OnAddListSymbol)
ON_COMMAND(CTasSymbolBar::kRemoveButton, OnRemoveListSymbol)
ON_COMMAND(CTasSymbolBar::kClearButton, OnClearListSymbols)
ON_COMMAND(CTasFrame::kCmdSeveralSymbols, OnToggleSeveralSymbols)
ON_UPDATE_COMMAND_UI(CTasFrame::kCmdSeveralSymbols, OnUpdateSeveralSymbols)
ON_NOTIFY(DTN_DATETIMECHANGE, CTasSymbolBar::kTimePicker, OnPickerChanged)
ON_COMMAND(CTasFrame::kCmdLinkMode, OnLinkMode)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CTasFrame::CTasFrame() : CBaseFrame(kKind) {
  CString section = "TimeAndSales-0";
  if (HasGlobal()) {
    CStationWindows& windows = StationWindows();
    section = InstanceSection("TimeAndSales", windows.GetInstanceNumber(kKind));
    // The symbol is only remembered here. It is applied in OnFrameReady, since asking for it needs
    // the view with its settings, and OnOpenArgs may still replace it.
    if (const SWindowArgs* args = windows.GetOpeningArgs()) m_startSymbol = args->symbol;
    // The base has listed this window already.
    m_firstOfKind = windows.CountWindows(kKind) <= 1;
  }
  SetSection(section);
  m_saveOnClose = false;
}

CTasFrame::~CTasFrame() = default;

// The saved place has to go into the creation data before the window exists. The flags for title,
// menu and status bar are only remembered, because OnCreate can apply them once the status bar has
// been made.
BOOL CTasFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CSettingsSection section = TasReadSection(GetSection());
    TakeSavedPlace(cs, section.File(), section.Name(), m_firstOfKind);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    // Without the packed key the status bar stays hidden unless asked for.
    m_showStatus = section.Has("ControlBars") ? bars.status : section.Switch("ShowStatus", false);
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CTasFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeMailStatusBar(*this);
  if (!m_statusBar) return -1;
  SetMailPane(m_statusBar.get(), kMarketMailPane);
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  auto bar = std::make_unique<CTasSymbolBar>();
  if (!bar->Create(this, kSymbolBarTemplate, CBRS_TOP, kSymbolBarId)) return -1;
  // The member takes the bar only after it was created, so a non-null m_symbolBar means a bar with
  // a window behind it. The other methods rely on that when they test the pointer.
  m_symbolBar = std::move(bar);
  // The history picker starts without a time: the tape is live.
  if (auto* picker =
          static_cast<CDateTimeCtrl*>(m_symbolBar->GetDlgItem(CTasSymbolBar::kTimePicker))) {
    picker->SetFormat("HH:mm:ss");
    picker->SetTime(static_cast<const SYSTEMTIME*>(nullptr));
  }
  RecalcLayout();
  return 0;
}

void CTasFrame::OnClose() {
  // A close that comes during a save is dropped, not put off: the base is not called, the
  // subscriptions stay, and the window remains open until it is closed again.
  if (IsSavingInProgress()) return;
  // The window's subscriptions go with it.
  if (IsSeveralSymbols()) ResubscribeAll(false);
  if (!m_root.IsEmpty()) RequestSymbol(GlobalDisplaySymbol(m_root, m_letter), false);
  CBaseFrame::OnClose();
}

void CTasFrame::OnOpenArgs(const SWindowArgs& args) {
  if (!args.symbol.IsEmpty()) m_startSymbol = args.symbol;
}

void CTasFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place is saved before the base carries out the command. Afterwards the window may be
  // minimised or maximised, and NormalPlaceText would return nothing to save.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

void CTasFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CTasFrame::SaveWindowPos() const {
  // A new window's place is kept by the save-as-default command only.
  if (!HasGlobal() || GetSection().Find("-0") >= 0) return;
  const CString place = NormalPlaceText(*this);
  if (!place.IsEmpty()) {
    OwnSection().SetText("WindowPos", place);
  }
}

void CTasFrame::WriteFrameKeys(const CSettingsSection& section, bool asDefaults) const {
  // The packed value holds title, menu, a fixed 0 and status bar, in that order: "1,0,0,1" is a
  // window with a caption, no menu and a visible status bar. PreCreateWindow reads the key back
  // through ReadControlBars.
  CString bars;
  bars.Format("%d,%d,0,%d", (GetStyle() & WS_CAPTION) != 0 ? 1 : 0, GetMenu() ? 1 : 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetSwitch("ShowSymbol", m_symbolBar && m_symbolBar->IsWindowVisible());
  // The symbol, the tab stop, the topmost state and the link group belong to one window, so they
  // are kept out of the template that new windows start from. With no symbol loaded the "Symbol"
  // key is left untouched.
  if (!asDefaults) {
    if (!m_root.IsEmpty()) section.SetText("Symbol", GlobalDisplaySymbol(m_root, m_letter));
    section.SetSwitch("Tabstop", IsTabStop());
    section.SetSwitch("Topmost", IsTopmost());
    section.SetInt("LinkGroup", GetLinkGroup());
  }
  if (const CString place = NormalPlaceText(*this); !place.IsEmpty()) {
    section.SetText("WindowPos", place);
  }
}

void CTasFrame::OnFrameReady() {
  if (m_symbolBar) {
    if (CWnd* box = m_symbolBar->GetDlgItem(CTasSymbolBar::kSymbolId)) box->SetFocus();
  }
  if (m_symbolBar) m_symbolBar->ShowModeControls(IsSeveralSymbols());
  // The view must have loaded its settings by now, since the option for several symbols decides
  // the path; by default it is off. With it on, the saved list is followed and a start symbol is
  // not used. Otherwise a start symbol comes before the saved one.
  if (IsSeveralSymbols()) {
    LoadSymbolList();
    ResubscribeAll(true);
  } else if (!m_startSymbol.IsEmpty()) {
    ApplySymbol(m_startSymbol);
  } else if (m_root.IsEmpty()) {
    // A tape the layout kept comes back with its symbol.
    const CString saved = SavedSymbol();
    if (!saved.IsEmpty()) ApplySymbol(saved);
  }
  ShowTitle();
}

void CTasFrame::ApplySymbol(const CString& text, bool broadcast) {
  CString symbol = text;
  symbol.Trim();
  symbol.MakeUpper();
  if (symbol.IsEmpty() || !HasGlobal()) return;
  // With several symbols a symbol is added to the set and nothing on the tape is cleared; the
  // function ends here, so no broadcast to the link group follows either.
  if (IsSeveralSymbols()) {
    AddListSymbol(symbol);
    return;
  }
  if (!m_root.IsEmpty()) RequestSymbol(GlobalDisplaySymbol(m_root, m_letter), false);
  if (m_symbolBar) m_symbolBar->SetSymbolText(symbol);
  // The tape is emptied before the new request goes out, because an answer held in the cache
  // arrives within the send. Emptying it afterwards would throw away the rows that answer has just
  // filled in.
  if (m_view) m_view->ResetTape();
  m_description.Empty();
  const CString before = GlobalDisplaySymbol(m_root, m_letter);
  RequestSymbol(symbol, true);
  ShowTitle();
  if (broadcast && GetLinkGroup() > 0 && symbol != before) {
    StationHub().BroadcastLinkSymbol(symbol, CString(), GetLinkGroup(), nullptr, this, false, 0.0,
                                     0);
  }
}

void CTasFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool, double,
                             int) {
  // Links of other groups are ignored. For an option `second` carries the underlying; if it is
  // empty, the link changes nothing in this window.
  if (group != GetLinkGroup() || !HasGlobal()) return;
  // An option's window links its underlying, unless the trader wants the option's own tape.
  const bool option = symbol.Find(".O") >= 0 && !StationSettings().Misc.TasLinkOptionsSym;
  const CString linked = option ? second : symbol;
  if (linked.IsEmpty()) return;
  if (m_symbolBar) m_symbolBar->SetSymbolText(linked);
  if (IsSeveralSymbols()) {
    AddListSymbol(linked);
  } else {
    ApplySymbol(linked);
  }
}

void CTasFrame::OnLinkMode() {
  if (HasGlobal()) {
    // The command works as a switch: when the main window is already in link mode it ends that
    // mode, otherwise it starts it with the symbol in the box.
    if (CMainFrame* main = StationWindows().GetMainWindow(); main && main->IsLinkMode()) {
      StationHub().EndLinkMode();
      return;
    }
  }
  StartLinkMode(m_symbolBar ? m_symbolBar->GetSymbolText() : CString());
}

BOOL CTasFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

// '*' stands for no market letter and becomes 0, so the joined symbol carries no share class. The
// method is static and has the signature TypedSymbols expects for `join`, so it also writes the
// symbols of the saved list.
CString CTasFrame::GlobalDisplaySymbol(const CString& root, char letter) {
  if (!HasGlobal()) return root;
  return StationSymbols().JoinShareClass(root, letter == '*' ? 0 : letter);
}

// Sends the snapshot and the tape request for one symbol, or gives both up. Giving up also empties
// m_root and m_letter at the end, so a caller that needs the symbol again must take its display
// text first, as ApplySettings and OnPickerChanged do.
void CTasFrame::RequestSymbol(const CString& symbol, bool subscribe) {
  if (symbol.IsEmpty() || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  // A symbol without a share class gets '*'; of a longer class only the first letter counts.
  const char letter = shareClass.IsEmpty() ? '*' : shareClass[0];
  // Set before sending: a snapshot the cache holds is answered within the send.
  m_root = root;
  m_letter = letter;
  auto snapshot = MakeTasSnapshotRequest(root, letter, subscribe);
  StationHub().SendQuoteRequest(*snapshot, this, subscribe, subscribe);
  if (subscribe && m_history && m_view) {
    // The records up to the picked second, as many as the grid shows.
    m_view->History().Clear();
    // The digits are read by position without a check. That holds because OnPickerChanged stores a
    // time only when it has six characters, and does so before it turns history on. "093015" gives
    // 9, 30 and 15, and TasHistoryTime moves it to one second later so that records of 09:30:15
    // are included.
    const int h = (m_historyTime[0] - '0') * 10 + (m_historyTime[1] - '0');
    const int m = (m_historyTime[2] - '0') * 10 + (m_historyTime[3] - '0');
    const int sec = (m_historyTime[4] - '0') * 10 + (m_historyTime[5] - '0');
    RequestHistoryPage(TasHistoryTime(h, m, sec), '<', m_view->VisibleRows());
  } else {
    // Giving up a symbol comes here in history mode too. OnPickerChanged turns history on before
    // it calls ApplySymbol, so the live stream followed until then still has to be cancelled by
    // this request.
    SendTapeRequest(root, letter, subscribe, false);
  }
  if (!subscribe) {
    m_root.Empty();
    m_letter = 0;
  }
}

void CTasFrame::SendTapeRequest(const CString& root, char letter, bool subscribe, bool several) {
  STasTapeRequest what;
  what.root = root;
  what.letter = letter;
  // The mode is read at the moment of sending. A cancel should carry the mode its subscription was
  // made with, which is why ApplySettings cancels before it stores the new settings. Without a
  // view the request asks for trades only.
  what.mode = m_view ? m_view->Settings().mode : STasSettings::kTradesOnly;
  what.subscribe = subscribe;
  what.several = several;
  auto tape = MakeTasTapeRequest(what);
  StationHub().SendQuoteRequest(*tape, this, false, false);
}

void CTasFrame::RequestHistoryPage(const CString& time, char type, int count) {
  if (m_root.IsEmpty() || !m_view || !HasGlobal()) return;
  STasTapeRequest what;
  what.root = m_root;
  what.letter = m_letter;
  what.mode = m_view->Settings().mode;
  what.history = true;
  what.historyType = type;
  what.recordCount = count;
  what.time = time;
  auto page = MakeTasTapeRequest(what);
  // Set before the send, because the reply may arrive within it and OnQuoteReply clears the flag;
  // set afterwards it could stay on. While it is on, PreTranslateMessage leaves the paging keys
  // alone, so two pages are not asked for at once.
  m_busy = true;
  StationHub().SendQuoteRequest(*page, this, false, false);
}

void CTasFrame::OnPickerChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_symbolBar) return;
  // With several symbols the picker counts as empty, which keeps history off in that mode.
  const CString picked = IsSeveralSymbols() ? CString() : m_symbolBar->GetPickedTime();
  const bool history = picked.GetLength() == 6;
  if (history) m_historyTime = picked;
  // The tape restarts only when history is switched on or off. Another time picked while history
  // is already on is stored and is read at the next RequestSymbol.
  if (history == m_history) return;
  // The tape starts again: live, or the history up to the picked time.
  m_history = history;
  // A page still awaited from the mode just left must not keep the paging keys blocked.
  m_busy = false;
  // Taken before ApplySymbol, which empties m_root when it gives up the old subscription. With no
  // symbol loaded, what was typed in the box is used.
  const CString shown =
      m_root.IsEmpty() ? m_symbolBar->GetSymbolText() : GlobalDisplaySymbol(m_root, m_letter);
  if (m_view && !history) m_view->History().Clear();
  ApplySymbol(shown);
}

bool CTasFrame::IsSeveralSymbols() const {
  return m_view && m_view->Settings().Has(STasSettings::kSeveralSymbols);
}

bool CTasFrame::AddListSymbol(const CString& text) {
  CString symbol = text;
  symbol.Trim();
  symbol.MakeUpper();
  if (!IsSeveralSymbols() || symbol.IsEmpty() || !HasGlobal()) return false;
  if (m_view->Symbols().Size() >= CTasSymbolSet::kMaxSymbols) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextTasTooManySymbols), LoadResText(kTextTasTitle),
                MB_OK | MB_ICONWARNING, nullptr);
    return false;
  }
  RequestListSymbol(symbol, true);
  // True means the symbol was passed on, not that it was new: RequestListSymbol returns nothing,
  // so a symbol the set refused also ends here.
  return true;
}

void CTasFrame::RemoveListSymbol(const CString& text) {
  if (!IsSeveralSymbols() || !m_symbolBar) return;
  // An empty argument means the symbol in the box; the list dialog passes the symbol it wants
  // removed.
  CString symbol = text.IsEmpty() ? m_symbolBar->GetSymbolText() : text;
  symbol.Trim();
  symbol.MakeUpper();
  if (!symbol.IsEmpty()) RequestListSymbol(symbol, false);
}

void CTasFrame::OnClearListSymbols() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextTasClearSymbols),
                  LoadResText(kTextTasClearCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) == IDYES) {
    ClearListSymbols();
  }
}

void CTasFrame::ClearListSymbols() {
  if (!m_view) return;
  // The cancels are sent while the set still holds its roots, since ResubscribeAll takes them from
  // there. With the set cleared first, the server would go on sending.
  ResubscribeAll(false);
  m_view->Symbols().Clear();
  m_view->ResetTape();
}

// The set works by symbol but the stream works by root, so a removal cancels the stream only when
// the root has no letter left. With letters 'Q' and 'N' followed, removing 'Q' sends nothing and
// removing 'N' afterwards gives up the tape.
void CTasFrame::RequestListSymbol(const CString& symbol, bool subscribe) {
  if (!m_view || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  const CTasSymbolSet::SSymbol entry{root, shareClass.IsEmpty() ? '*' : shareClass[0]};
  CTasSymbolSet& symbols = m_view->Symbols();
  if (subscribe) {
    if (!symbols.Add(entry, entry)) return;
  } else if (!symbols.Remove(entry, entry)) {
    // Another symbol of the root still wants its tape.
    return;
  }
  // Letters other than 'O' are not sent on: the stream is asked for with '*', and the tape filters
  // its prints by the letters the set holds for the root.
  SendTapeRequest(root, entry.letter == 'O' ? 'O' : '*', subscribe, true);
}

// Only fills the set and sends nothing. OnFrameReady calls ResubscribeAll afterwards, which asks
// once for each root even when the list names several symbols of it.
void CTasFrame::LoadSymbolList() {
  if (!m_view || !HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  if (section.IsTemplate()) return;
  bool full = false;
  for (const CString& symbol : CTasSymbolSet::ParseList(section.Text("SymbolList"), &full)) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    const CTasSymbolSet::SSymbol entry{root, shareClass.IsEmpty() ? '*' : shareClass[0]};
    m_view->Symbols().Add(entry, entry);
  }
  if (full) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextTasListCut), LoadResText(kTextTasTitle),
                MB_OK | MB_ICONWARNING, nullptr);
  }
}

void CTasFrame::ResubscribeAll(bool subscribe) {
  if (!m_view || !HasGlobal()) return;
  for (const auto& [root, letters] : m_view->Symbols().FollowedRoots()) {
    // The comparison is with the whole letter string: a root followed only as "O" is asked for
    // with 'O', while one with 'O' and a further letter is asked for with '*'.
    SendTapeRequest(root, letters == "O" ? 'O' : '*', subscribe, true);
  }
}

void CTasFrame::SetSeveralSymbols(bool several) {
  if (!m_view || several == IsSeveralSymbols()) return;
  // The change is made on a copy. ApplySettings must still find the old option in the view to know
  // which subscriptions to give up.
  STasSettings edited = m_view->Settings();
  if (several) {
    edited.options |= STasSettings::kSeveralSymbols;
  } else {
    edited.options &= ~STasSettings::kSeveralSymbols;
  }
  ApplySettings(edited);
}

void CTasFrame::ApplySettings(const STasSettings& edited) {
  if (!m_view) return;
  const bool several = edited.Has(STasSettings::kSeveralSymbols);
  const bool wasSeveral = IsSeveralSymbols();
  // Taken now because RequestSymbol empties m_root when it cancels. Both ways below use it to
  // bring the symbol back, either as the first of a set or as the single symbol.
  const CString shown = m_root.IsEmpty() ? CString() : GlobalDisplaySymbol(m_root, m_letter);
  // What the old mode asked for is given up; the new mode asks again.
  if (wasSeveral) {
    ResubscribeAll(false);
  } else if (!m_root.IsEmpty()) {
    RequestSymbol(shown, false);
  }
  // From here IsSeveralSymbols and the request mode answer by the new settings, so everything the
  // old ones subscribed must have been cancelled above.
  m_view->Settings() = edited;
  m_view->ResetTape();
  if (several && !wasSeveral) m_view->ShowSymbolColumn();
  if (several) {
    // A tape of several symbols has no history.
    m_history = false;
    m_view->History().Clear();
    if (wasSeveral) {
      ResubscribeAll(true);
    } else {
      // The symbol shown becomes the first of the set.
      m_description.Empty();
      // With no symbol loaded `shown` is empty; AddListSymbol ignores that and the set starts
      // empty.
      AddListSymbol(shown);
    }
  } else {
    // Coming from several symbols `shown` is empty, because that mode leaves m_root unset, so the
    // window then waits for a symbol. Staying with a single symbol subscribes to it again under
    // the new settings.
    m_view->Symbols().Clear();
    if (!shown.IsEmpty()) ApplySymbol(shown);
  }
  if (m_symbolBar) m_symbolBar->ShowModeControls(several);
  m_view->ApplyColours();
  m_view->FlushRows();
  ShowTitle();
  SaveSettings();
}

void CTasFrame::OnUpdateSeveralSymbols(CCmdUI* cmd) { cmd->SetCheck(IsSeveralSymbols() ? 1 : 0); }

void CTasFrame::ShowTitle() {
  if (IsSeveralSymbols()) {
    SetWindowTitle(LoadResText(kTextTasSeveralSymbols));
    return;
  }
  CString title =
      m_root.IsEmpty() ? LoadResText(kTextTasTitle) : GlobalDisplaySymbol(m_root, m_letter);
  if (!m_description.IsEmpty()) title += " - " + m_description;
  SetWindowTitle(title);
}

void CTasFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  // The type is tested before the cast below, as the cast itself checks nothing. Without a view
  // there is no tape to take the quote.
  if (!msg || msg->MsgType != MsgTypes::QuoteMsg || !m_view) return;
  const auto& quote = *static_cast<CQuoteMsg*>(msg);
  if (IsSeveralSymbols()) {
    if (m_view->OnListQuoteUpdate(quote)) m_dataArrived = true;
    return;
  }
  // The history's page stays as it is while prints arrive.
  if (m_history) return;
  if (quote.Sym != m_root) return;
  // The flag only tells OnFastTimer to look; the grid is not drawn here, so a burst of prints
  // costs one update per tick. A quote the filters drop sets it too, and FlushNewRows then finds
  // nothing added and returns.
  m_dataArrived = true;
  m_view->OnQuoteUpdate(quote);
}

void CTasFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  if (!reply || !HasGlobal()) return;
  // The id -2 leads past both tape branches to the level-1 part below. Other replies go by the
  // mode the window is in when they arrive, not by the mode it had when it asked.
  if (reply->RqstId != -2 && m_history) {
    m_busy = false;
    if (m_view) m_view->OnHistoryReply(*reply);
    return;
  }
  if (reply->RqstId != -2) {
    // A several-symbol tape shows the prints from the moment its symbols were added.
    if (m_view && reply->TimeSalesType != 'N' && !IsSeveralSymbols()) {
      m_view->FillFromReply(*reply);
    }
    return;
  }
  // The level-1 updates of the symbol are not the tape's.
  for (const auto& item : reply->GetQuoteItems()) {
    // The key is the symbol, '@' and the letter the snapshot was asked for with, such as "ABC@*"
    // for a symbol without a letter. The subscription made by the snapshot request is dropped
    // here, once the description has come.
    CString key = item->Sym;
    key += '@';
    key += m_letter;
    StationCache().RegTable.Unregister(key, MsgTypes::QuoteMsg, this);
    // Only the current symbol supplies the description, so a late reply for an earlier one does
    // not change the title.
    if (item->Sym == m_root) m_description = item->TextS1.Get();
  }
  ShowTitle();
}

void CTasFrame::OnFastTimer() {
  if (!m_dataArrived || !m_view || m_history) return;
  // Cleared before the flush, so that a quote arriving from then on sets it again for the next
  // tick.
  m_dataArrived = false;
  m_view->FlushNewRows();
}

void CTasFrame::SaveInstance(int number) {
  SetInstanceSection("TimeAndSales", number);
  SaveSettings();
}

void CTasFrame::SaveSettings() {
  if (m_view) m_view->SaveSettings();
}

void CTasFrame::OnToggleSymbolBar() {
  if (!m_symbolBar) return;
  ShowControlBar(m_symbolBar.get(), !m_symbolBar->IsWindowVisible(), FALSE);
  RecalcLayout();
}

void CTasFrame::OnUpdateToggleSymbolBar(CCmdUI* cmd) {
  cmd->SetCheck(m_symbolBar && m_symbolBar->IsWindowVisible() ? 1 : 0);
}

void CTasFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void CTasFrame::OnToOrderWindow() {
  if (HasGlobal() && m_symbolBar) {
    StationHub().SendToOrderWindow(nullptr, this, m_symbolBar->GetSymbolText());
  }
}

BOOL CTasFrame::PreTranslateMessage(MSG* msg) {
  // The page keys walk the history.
  const bool repeat = msg->message == WM_KEYDOWN && (msg->lParam & (1 << 30)) != 0;
  if (m_history && m_view && !m_busy && msg->message == WM_KEYDOWN && !repeat) {
    const bool newestAtBottom = m_view->Settings().Has(STasSettings::kNewestAtBottom);
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (msg->wParam) {
      case VK_PRIOR:
        // The keys follow the screen, not the time: Page Up leads to what lies above, which is
        // older when the newest record stands at the bottom and newer when it stands at the top.
        newestAtBottom ? m_view->PageOlder() : m_view->PageNewer();
        return TRUE;
      case VK_NEXT:
        newestAtBottom ? m_view->PageNewer() : m_view->PageOlder();
        return TRUE;
      case VK_HOME:
      case VK_END:
        // Only the end where the newest record stands counts: Ctrl+Home with the newest at the top
        // (true != false), Ctrl+End with it at the bottom (false != true). The other combinations
        // go on to the base.
        if (ctrl && (msg->wParam == VK_HOME) != newestAtBottom) {
          // The day's newest records again.
          m_view->History().Clear();
          RequestHistoryPage(kTasNewestHistoryTime, '<', m_view->VisibleRows());
          return TRUE;
        }
        break;
      default:
        break;
    }
  }
  // Enter in the symbol box loads the typed symbol.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_symbolBar &&
      m_symbolBar->GetSafeHwnd() && ::IsChild(m_symbolBar->GetSafeHwnd(), msg->hwnd)) {
    // Enter typed by a person is passed on to the link group, unlike a cancel or a reload of
    // settings. The test above accepts it from any child window of the bar.
    ApplySymbol(m_symbolBar->GetSymbolText(), true);
    return TRUE;
  }
  return CBaseFrame::PreTranslateMessage(msg);
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTasView, CView)

BEGIN_MESSAGE_MAP(CTasView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(kCmdSaveAsDefaults, OnSaveAsDefaults)
ON_COMMAND(kCmdSettings, OnSettings)
ON_COMMAND(kCmdSymbolList, OnSymbolList)
ON_UPDATE_COMMAND_UI(kCmdSymbolList, OnUpdateSymbolList)
ON_COMMAND(kCmdCopy, OnCopy)
ON_COMMAND(kCmdToggleHeader, OnToggleHeader)
ON_UPDATE_COMMAND_UI(kCmdToggleHeader, OnUpdateToggleHeader)
ON_COMMAND(kCmdToggleScroll, OnToggleScroll)
ON_UPDATE_COMMAND_UI(kCmdToggleScroll, OnUpdateToggleScroll)
ON_COMMAND(ID_FILE_PRINT, OnPrintTape)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_NOTIFY(NM_RCLICK, kGridId, OnGridRightClick)
ON_COMMAND(kCmdLinkClicked, OnLinkClicked)
ON_UPDATE_COMMAND_UI(kCmdLinkClicked, OnUpdateLinkClicked)
END_MESSAGE_MAP()

CTasView::CTasView() = default;
CTasView::~CTasView() = default;

int CTasView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  if (!m_grid->Create(CRect(0, 0, 200, 200), this, kGridId, WS_CHILD | WS_VISIBLE)) return -1;
  CGridCtrl& grid = *m_grid;
  grid.SetEditable(FALSE);
  grid.SetListMode(TRUE);
  grid.EnableSelection(FALSE);
  // Drops on the rows reach the view, which takes the symbol.
  grid.EnableOrvDragAndDrop(TRUE);
  grid.SetRowResize(FALSE);
  grid.SetGridLines(GVL_NONE);
  grid.SetGridBkColor(m_colours.colour[STasColours::kBackground]);
  // A heading dragged elsewhere asks the view to move its column (OnColumnDropped).
  grid.SetColumnDrag(TRUE);
  // The tape asks these when a row arrives and stores the answer in the row, so they must be set
  // before the first quote. Rows taken earlier would keep codes without names.
  m_tape.SetBrokerNames(&TasBrokerName);
  m_tape.SetMarketPermission(&TasMarketPermitted);
  m_tape.SetServerSymbol(&TasServerSymbol);
  BuildColumns();
  return 0;
}

// Lays the grid out afresh from the layout. Hidden columns are built too, with width 0, so a grid
// column and the layout entry with the same index belong together; CurrentColumns and FillGridRow
// depend on that.
void CTasView::BuildColumns() {
  const TasColumnLayout& layout = m_tape.Settings().columns;
  m_shown.clear();
  for (const COrvColumn& column : layout) m_shown.push_back(column.ColumnId);
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  // Taken before the counts change and put back afterwards, so that a header hidden with height 0
  // stays hidden. -1 means the grid had no rows yet and there is nothing to restore.
  const int headerHeight = grid.GetRowCount() > 0 ? grid.GetRowHeight(0) : -1;
  grid.SetColumnCount(static_cast<int>(m_shown.size()));
  grid.SetFixedRowCount(1);
  // The grid has 151 rows from the start, the header and one for each row the tape can keep.
  // Prints change only the contents, and FlushNewRows checks for this count before it rotates
  // rows.
  grid.SetRowCount(1 + static_cast<int>(CTasRows::kMaxRows));
  if (headerHeight >= 0) grid.SetRowHeight(0, headerHeight);
  for (int index = 0; index < static_cast<int>(m_shown.size()); ++index) {
    const int id = m_shown[static_cast<std::size_t>(index)];
    const UINT format = TasColumnAlignment(id) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    grid.SetItemText(0, index, TasColumnTitle(id));
    grid.SetItemFormat(0, index, format);
    grid.SetColumnWidth(index, std::max(layout[static_cast<std::size_t>(index)].Width, 0));
    for (int row = 1; row <= static_cast<int>(CTasRows::kMaxRows); ++row) {
      grid.SetItemFormat(row, index, format | DT_END_ELLIPSIS);
      grid.SetItemBkColour(row, index, m_colours.colour[STasColours::kBackground]);
    }
  }
}

int CTasView::GridColumnOf(int id) const {
  const auto at = std::find(m_shown.begin(), m_shown.end(), id);
  return at == m_shown.end() ? -1 : static_cast<int>(at - m_shown.begin());
}

TasColumnLayout CTasView::CurrentColumns() const {
  TasColumnLayout layout = m_tape.Settings().columns;
  if (!m_grid || !m_grid->GetSafeHwnd()) return layout;
  // The trader may have sized columns in the grid since they were built.
  const int count = std::min(m_grid->GetColumnCount(), static_cast<int>(kTasColumnCount));
  for (int index = 0; index < count; ++index) {
    // Grid index and layout index agree because BuildColumns goes through the layout in order.
    // Without this step a width set by dragging would be lost at the next rebuild or save.
    layout[static_cast<std::size_t>(index)].Width = m_grid->GetColumnWidth(index);
  }
  return layout;
}

void CTasView::MoveColumn(int from, int to) {
  // Starts from the widths on the grid, since BuildColumns writes the layout's widths back.
  // FlushRows must follow, because cell texts stay with their grid column and would stand under
  // the wrong headings.
  TasColumnLayout layout = CurrentColumns();
  if (!MoveTasColumn(layout, from, to)) return;
  m_tape.Settings().columns = layout;
  BuildColumns();
  ApplyColours();
  FlushRows();
}

LRESULT CTasView::OnColumnDropped(WPARAM id, LPARAM places) {
  // The low word is the column dragged and the high word the drop place, counted before the move
  // as MoveTasColumn expects.
  if (id == kGridId) MoveColumn(LOWORD(places), HIWORD(places));
  return 0;
}

void CTasView::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // The header gives no valid line in either order: with the newest on top row 0 gives -1, and
  // with it at the bottom it gives 150 live, or the number of rows in history, which the size test
  // below rejects.
  const int line = PrintAgeOfRow(cell->iRow);
  // Only a row that shows a print has a symbol to link, and a menu of its own.
  if (line < 0 || static_cast<std::size_t>(line) >= m_tape.Rows().Size()) return;
  // The text is kept, not the row number: prints may move the rows while the menu is open, and the
  // command must link the symbol that was clicked.
  m_clickedSymbol = CellText(m_tape.Rows().At(static_cast<std::size_t>(line)), kTasSymbol);
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kRowMenu)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    CPoint screen;
    GetCursorPos(&screen);
    // The frame owns the menu, so the chosen command is sent to the frame and routed from there to
    // the view.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
  }
}

void CTasView::OnLinkClicked() {
  if (!m_frame || !HasGlobal() || m_frame->GetLinkGroup() <= 0 || m_clickedSymbol.IsEmpty()) {
    return;
  }
  StationHub().BroadcastLinkSymbol(m_clickedSymbol, CString(), m_frame->GetLinkGroup(), nullptr,
                                   m_frame, false, 0.0, 0);
}

void CTasView::OnUpdateLinkClicked(CCmdUI* cmd) {
  cmd->Enable(m_frame && m_frame->GetLinkGroup() > 0 && !m_clickedSymbol.IsEmpty() ? TRUE : FALSE);
}

// Changes the layout only; ApplySettings calls ApplyColours later, which rebuilds the grid from
// it. A column that already has a width keeps it.
void CTasView::ShowSymbolColumn() {
  for (COrvColumn& column : m_tape.Settings().columns) {
    if (column.ColumnId == kTasSymbol && column.Width <= 0) column.Width = kTasColumnWidth;
  }
}

void CTasView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_frame = dynamic_cast<CTasFrame*>(GetParentFrame());
  // The frame reads the mode and the option for several symbols through this pointer, and
  // LoadSettings needs m_frame for the section name, so both links are made before the settings
  // are read.
  if (m_frame) m_frame->SetView(this);
  LoadSettings();
  m_dropTarget.Register(this);
}

CString TasDroppedSymbol(const CString& dragText) {
  CDragAndDropInfo info;
  info.DecodeFixString(dragText);
  CString symbol = info.Symbols.IsEmpty() ? CString() : info.Symbols.GetHead();
  // Trim changes the text in place, so a first symbol of blanks counts as none and the first of
  // the second texts is tried instead.
  if (symbol.Trim().IsEmpty() && !info.SecondTexts.IsEmpty()) symbol = info.SecondTexts.GetHead();
  return symbol.Trim();
}

DROPEFFECT CTasView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL CTasView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  CString text;
  // The text may come from another program, so the amount read is limited.
  if (!data || !data->ReadUnicodeText(text, kMaxExternalDropBytes)) return FALSE;
  const CString symbol = TasDroppedSymbol(text);
  // Text that holds no symbol still counts as a completed drop; it just changes nothing.
  if (symbol.IsEmpty() || !m_frame) return TRUE;
  m_frame->ApplySymbol(symbol, true);
  return TRUE;
}

void CTasView::LoadSettings() {
  if (!m_frame || !HasGlobal()) return;
  const CSettingsSection section = TasReadSection(m_frame->GetSection());
  ReadTasSettings(section, m_tape.Settings(), m_colours);
  // The template carries no keys of a single window, so the frame's keys are read only from a
  // section of the window's own.
  if (!section.IsTemplate()) ReadFrameKeys(*m_frame, section.File(), section.Name());
  if (CTasSymbolBar* bar = m_frame->GetSymbolBar(); bar && !section.Switch("ShowSymbol", true)) {
    m_frame->ShowControlBar(bar, FALSE, FALSE);
  }
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_font);
  CClientDC dc(this);
  // The stock GUI font loaded just above stays when the section holds none. The font goes in
  // before the colours because the row heights depend on it.
  if (LOGFONT font{}; section.Font(font, &dc)) m_font = font;
  ApplyFont();
  ApplyColours();
}

void CTasView::ApplyFont() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_grid;
  grid.GetDefaultCell(FALSE, FALSE)->SetFont(&m_font);
  LOGFONT bold = m_font;
  bold.lfWeight = FW_BOLD;
  for (const auto& [fixedRow, fixedCol] : {std::pair{TRUE, FALSE}, {TRUE, TRUE}, {FALSE, TRUE}}) {
    grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(&bold);
  }
  // Read after the fonts are set, so that the height fits the new font. ApplyGridLook then derives
  // the header's height from row 1, which is why it comes last.
  const int height = grid.GetDefCellHeight();
  for (int row = 1; row < grid.GetRowCount(); ++row) grid.SetRowHeight(row, height);
  ApplyGridLook();
}

// Rebuilds the columns and paints the backgrounds. Text colours are not set here: FillGridRow
// gives each cell its own, so FlushRows has to follow when rows are on the grid, as in MoveColumn
// and ApplySettings.
void CTasView::ApplyColours() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  BuildColumns();
  ApplyGridLook();
  m_grid->SetGridBkColor(m_colours.colour[STasColours::kBackground]);
  m_grid->SetGridLines(m_tape.Settings().gridLines ? GVL_BOTH : GVL_NONE);
  m_grid->SetGridLineColor(m_colours.colour[STasColours::kGrid]);
  for (int row = 1; row < m_grid->GetRowCount(); ++row) {
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
      m_grid->SetItemBkColour(row, column, m_colours.colour[STasColours::kBackground]);
    }
  }
}

void CTasView::SaveSettings() const {
  // The template of new windows is written only by the save-as-default command.
  if (!m_frame || !HasGlobal() || m_frame->GetSection().Find("-0") >= 0) return;
  WriteSettings(CSettingsSection(StationWindows().GetLayoutFileName(), m_frame->GetSection()),
                false);
}

void CTasView::SaveAsDefaults() const {
  WriteSettings(CSettingsSection(CAppSettings::kDefaultsFile, kTasTemplateSection), true);
}

void CTasView::WriteSettings(const CSettingsSection& section, bool asDefaults) const {
  STasSettings settings = m_tape.Settings();
  // The copy gets the widths as they stand on the grid; the tape's own layout is not changed by
  // saving.
  settings.columns = CurrentColumns();
  WriteTasSettings(section, settings, m_colours);
  // The symbol list belongs to one window. Left out of the template, it does not make new windows
  // follow the same symbols.
  if (!asDefaults) {
    section.SetText("SymbolList", CTasSymbolSet::ListText(
                                      m_symbols.TypedSymbols(&CTasFrame::GlobalDisplaySymbol)));
  }
  if (m_frame) m_frame->WriteFrameKeys(section, asDefaults);
  CClientDC dc(const_cast<CTasView*>(this));
  section.SetFont(m_font, &dc);
}

// Nothing to paint: OnSize stretches the grid over the whole client area, and the grid draws
// itself.
void CTasView::OnDraw(CDC*) {}

void CTasView::OnSize(UINT, int cx, int cy) {
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->MoveWindow(CRect(0, 0, cx, cy));
}

// Drops the rows with their tick and market quotes; the symbol set and the history cache stay, and
// callers clear those themselves.
void CTasView::ResetTape() {
  m_tape.Reset();
  FlushRows();
}

int CTasView::VisibleRows() const {
  if (!m_grid || !m_grid->GetSafeHwnd()) return 1;
  CRect client;
  m_grid->GetClientRect(&client);
  const int rowHeight = std::max(m_grid->GetRowHeight(1), 1);
  // Only whole rows count: a client height of 635 with a header of 28 and rows of 20 gives 607 /
  // 20 = 30. The result is at least 1, so a tiny window still asks for a record, and at most 150,
  // which is what the tape can hold.
  const int rows = (client.Height() - m_grid->GetRowHeight(0)) / rowHeight;
  return std::clamp(rows, 1, static_cast<int>(CTasRows::kMaxRows));
}

void CTasView::OnHistoryReply(const CQuoteRplyMsg& reply) {
  if (!m_frame) return;
  std::vector<const CQuoteItem*> records;
  records.reserve(reply.GetQuoteItems().size());
  for (const auto& item : reply.GetQuoteItems()) records.push_back(item.get());
  m_history.Take(records, reply.RqstType, reply.RecordCnt, m_frame->GetRoot(),
                 m_tape.Settings().mode);
  // The page is shown whatever Take returned, so a reply without records for the symbol leaves the
  // cached page on the grid.
  ShowHistoryPage();
}

void CTasView::ShowHistoryPage() {
  m_tape.ShowHistory(m_history.Page(VisibleRows()));
  FlushRows();
  ScrollToNewest();
}

void CTasView::PageOlder() {
  CTasHistory::SFetch fetch;
  // The cache is tried first. When it runs out, the missing records are asked for and the grid
  // stays as it is until OnHistoryReply shows them; a count of 0 means there is nothing to fetch
  // and the key does nothing.
  if (m_history.PageOlder(VisibleRows(), fetch)) {
    ShowHistoryPage();
  } else if (fetch.count > 0 && m_frame) {
    m_frame->RequestHistoryPage(fetch.time, fetch.type, fetch.count);
  }
}

void CTasView::PageNewer() {
  CTasHistory::SFetch fetch;
  if (m_history.PageNewer(VisibleRows(), fetch)) {
    ShowHistoryPage();
  } else if (fetch.count > 0 && m_frame) {
    m_frame->RequestHistoryPage(fetch.time, fetch.type, fetch.count);
  }
}

bool CTasView::OnListQuoteUpdate(const CQuoteMsg& quote) { return m_tape.Push(quote, m_symbols); }

void CTasView::OnQuoteUpdate(const CQuoteMsg& quote) {
  if (m_frame) m_tape.Push(quote, m_frame->GetRoot(), m_frame->GetMarketLetter());
}

void CTasView::FillFromReply(const CQuoteRplyMsg& reply) {
  if (!m_frame) return;
  const auto& items = reply.GetQuoteItems();
  // A reply for a symbol the window no longer shows fills nothing.
  if (items.empty() || items.front()->Sym != m_frame->GetRoot()) return;
  std::vector<const CQuoteItem*> records;
  records.reserve(items.size());
  for (const auto& item : items) records.push_back(item.get());
  m_tape.Fill(records, m_frame->GetRoot(), m_frame->GetMarketLetter());
  FlushRows();
  ScrollToNewest();
}

CString CTasView::CellText(const STasRow& row, int column) {
  CString text;
  switch (column) {
    case kTasSymbol:
      return row.sym.LeftWhole(kTasCellChars);
    case kTasTime:
      // "093015" becomes "09:30:15". A shorter text leaves the cell blank, which also keeps the
      // pointer steps below inside the string.
      if (row.time.GetLength() >= 6) {
        text.Format("%.2s:%.2s:%.2s", row.time.GetString(), row.time.GetString() + 2,
                    row.time.GetString() + 4);
      }
      break;
    case kTasPrice:
      if (row.tradeMarket != 0 && row.HasTrade())
        text = TapePrice(row.tradePrice, row.priceDisplay);
      break;
    case kTasSize:
      // A size of 0 is a value and is shown; below 0 means the row carries none.
      if (row.tradeMarket != 0 && row.tradeSize >= 0) text = TapeSize(row.tradeSize);
      break;
    case kTasMarket:
      // A print names the centre that printed it; a quote its bid's and its ask's.
      if (row.bySuffix) return row.suffixMarkets.LeftWhole(kTasCellChars);
      if (row.tradeMarket != 0) {
        text.Format("%c", row.tradeMarket);
      } else if (row.bidMarket != 0 || row.askMarket != 0) {
        if (row.bidMarket != 0) text += row.bidMarket;
        // A quote with both sides reads like "QxN"; with one side the 'x' stays and shows which is
        // missing, "Qx" for a bid alone and "xN" for an ask alone.
        text += 'x';
        if (row.askMarket != 0) text += row.askMarket;
      }
      break;
    case kTasCondition:
      // Options carry a letter, the other instruments a number.
      if (row.condition > 0 && row.instrument == 'O') {
        text.Format("%c", row.condition);
      } else if (row.condition > 0) {
        text.Format("%d", row.condition);
      }
      break;
    case kTasBid:
      if (row.bidMarket != 0 && (row.presence & STasRow::kHasBid) != 0) {
        text = TapePrice(row.bidPrice, row.priceDisplay);
      }
      break;
    case kTasAsk:
      if (row.askMarket != 0 && (row.presence & STasRow::kHasAsk) != 0) {
        text = TapePrice(row.askPrice, row.priceDisplay);
      }
      break;
    case kTasBidAskSize: {
      const CString bid =
          row.bidMarket != 0 && row.bidSize >= 0 ? TapeSize(row.bidSize) : CString();
      const CString ask =
          row.askMarket != 0 && row.askSize >= 0 ? TapeSize(row.askSize) : CString();
      // Bid size before the 'x' and ask size after it, as in "5x3"; a lone bid gives "5x". With
      // neither size the cell stays blank instead of showing a bare "x".
      if (!bid.IsEmpty() || !ask.IsEmpty()) text = bid + "x" + ask;
      break;
    }
    // Names come from the broker-code file and may be of any length.
    case kTasBroker1Name:
      return row.broker1Name.LeftWhole(kTasCellChars);
    case kTasBroker1Code:
      return row.broker1Code.LeftWhole(kTasCellChars);
    case kTasBroker2Name:
      return row.broker2Name.LeftWhole(kTasCellChars);
    case kTasBroker2Code:
      return row.broker2Code.LeftWhole(kTasCellChars);
    default:
      break;
  }
  return text.LeftWhole(kTasCellChars);
}

void CTasView::ApplyGridLook() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  const STasSettings& settings = m_tape.Settings();
  // The header stands a little taller than a row.
  const int rowHeight = m_grid->GetRowHeight(1);
  // Multiplied before dividing to keep the fraction in whole numbers: a row of 20 gives 2880 / 100
  // = 28. Height 0 hides the header while its row stays, so grid row numbers do not shift.
  m_grid->SetRowHeight(0, settings.showHeader ? rowHeight * 144 / 100 : 0);
  m_grid->SetShowScrollBars(settings.showScroll ? TRUE : FALSE);
  m_grid->EnableScrollBars(SB_BOTH, settings.showScroll ? TRUE : FALSE);
  m_grid->ResetScrollBars();
  m_grid->Invalidate();
}

void CTasView::OnToggleHeader() {
  m_tape.Settings().showHeader = !m_tape.Settings().showHeader;
  ApplyGridLook();
}

void CTasView::OnUpdateToggleHeader(CCmdUI* cmd) {
  cmd->SetCheck(m_tape.Settings().showHeader ? 1 : 0);
}

void CTasView::OnToggleScroll() {
  m_tape.Settings().showScroll = !m_tape.Settings().showScroll;
  ApplyGridLook();
}

void CTasView::OnUpdateToggleScroll(CCmdUI* cmd) {
  cmd->SetCheck(m_tape.Settings().showScroll ? 1 : 0);
}

CString CTasView::RowsText() const {
  CString text;
  if (!m_grid || !m_grid->GetSafeHwnd()) return text;
  const CGridCtrl& grid = *m_grid;
  // Starts below the header, so headings are not copied, and follows the order on the grid,
  // whichever end holds the newest. Hidden columns are skipped; rows still empty are not.
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    if (row > 1) text += "\r\n";
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
      if (grid.GetColumnWidth(column) <= 0) continue;
      if (column > 0) text += "\t";
      text += grid.GetItemText(row, column);
    }
  }
  return text;
}

void CTasView::OnCopy() {
  if (!OpenClipboard(GetSafeHwnd())) return;
  EmptyClipboard();
  // The clipboard takes over the memory it is given, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, GlobalAllocUnicodeText(RowsText()));
  CloseClipboard();
}

void CTasView::OnSettings() {
  CTasGeneralPage general;
  general.settings = m_tape.Settings();
  // The widths on the grid go in with the settings, because ApplyTasColumnChoice keeps the width
  // of a column that stays shown. The pages work on copies, so Cancel leaves the tape as it was.
  general.settings.columns = CurrentColumns();
  general.font = m_font;
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &general.defaultFont);
  CTasColourPage colour;
  colour.colours = m_colours;
  colour.byTick = m_tape.Settings().Has(STasSettings::kColourByTick);
  colour.gridLines = m_tape.Settings().gridLines;
  CSwSettingsSheet sheet(LoadResText(kTextTasSheetCaption), this);
  sheet.AddPage(&general);
  sheet.AddPage(&colour);
  const std::intptr_t result =
      HasGlobal() ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal();
  if (result != IDOK || !m_frame) return;
  STasSettings edited = general.settings;
  ApplyTasColumnChoice(edited.columns, general.columnsShown, kTasChosenColumnWidth);
  // This choice is made on the colour page but stored as an option bit, so it is merged into the
  // settings from the general page.
  if (colour.byTick) {
    edited.options |= STasSettings::kColourByTick;
  } else {
    edited.options &= ~STasSettings::kColourByTick;
  }
  edited.gridLines = colour.gridLines;
  // Colours and font are not part of STasSettings and are stored here first. ApplySettings then
  // repaints with them and saves everything together.
  m_colours = colour.colours;
  m_font = general.font;
  ApplyFont();
  m_frame->ApplySettings(edited);
}

void CTasView::OnSymbolList() {
  if (!m_frame || !m_frame->IsSeveralSymbols()) return;
  // Taken before the dialog opens, to be compared with the list that comes back. Symbols on both
  // lists are left alone, so their tapes are not interrupted.
  const std::vector<CString> before = m_symbols.TypedSymbols(&CTasFrame::GlobalDisplaySymbol);
  CSymbolListDlg dialog(kSymbolListTemplate, CTasSymbolSet::kMaxSymbols, kTextTasSeveralSymbols,
                        this);
  dialog.SetSymbols(before);
  const std::intptr_t result =
      HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (result != IDOK || !m_frame) return;
  // The tape gives up the symbols taken off the list and follows those put on it.
  const SSymbolListChange change = SymbolListChange(before, dialog.GetSymbols());
  // Removals come first to free places in the set. With 100 symbols followed and one exchanged for
  // another, adding first would be refused as one too many.
  for (const CString& symbol : change.removed) m_frame->RemoveListSymbol(symbol);
  for (const CString& symbol : change.added) {
    if (CTasSymbolBar* bar = m_frame->GetSymbolBar()) bar->SetSymbolText(symbol);
    m_frame->AddListSymbol(symbol);
  }
}

void CTasView::OnUpdateSymbolList(CCmdUI* cmd) {
  cmd->Enable(m_frame && m_frame->IsSeveralSymbols() ? TRUE : FALSE);
}

void CTasView::OnPrintTape() {
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->Print();
}

int CTasView::NewestGridRow() const {
  if (!m_tape.Settings().Has(STasSettings::kNewestAtBottom)) return 1;
  // A history page stands under the header, read down to its newest record; the live tape
  // keeps its newest print on the grid's last row.
  if (m_frame && m_frame->IsHistoryMode()) return static_cast<int>(m_tape.Rows().Size());
  return static_cast<int>(CTasRows::kMaxRows);
}

int CTasView::PrintAgeOfRow(int gridRow) const {
  const bool bottomUp = m_tape.Settings().Has(STasSettings::kNewestAtBottom);
  // Age 0 is the newest print. At the top, row 1 gives 0; at the bottom of a live tape row 150
  // gives 0 and row 1 gives 149. On a history page of 30 records row 31 gives -1, which
  // FillGridRow turns into a blank line.
  return bottomUp ? NewestGridRow() - gridRow : gridRow - 1;
}

void CTasView::ScrollToNewest() {
  if (m_grid && m_grid->GetSafeHwnd() && m_tape.Rows().Size() > 0) {
    m_grid->EnsureVisible(NewestGridRow(), 0);
  }
}

void CTasView::FillGridRow(int gridRow, int age) {
  CGridCtrl& grid = *m_grid;
  const int shown = static_cast<int>(m_shown.size());
  // Ages outside the tape, negative ones included, blank the line, so texts of an earlier, longer
  // tape do not remain. The grid must exist; the callers have checked that.
  const bool filled = age >= 0 && age < static_cast<int>(m_tape.Rows().Size());
  for (int index = 0; index < shown; ++index) {
    const int id = m_shown[static_cast<std::size_t>(index)];
    if (!filled) {
      grid.SetItemText(gridRow, index, "");
      continue;
    }
    const STasRow& row = m_tape.Rows().At(static_cast<std::size_t>(age));
    grid.SetItemText(gridRow, index, CellText(row, id));
    grid.SetItemFgColour(gridRow, index, TasTextColour(row, id, m_colours, m_tape.Settings()));
  }
}

void CTasView::FlushRows() {
  // Made invalid first, so that both early returns below leave it so. The next FlushNewRows then
  // writes the whole grid instead of moving rows it knows nothing about.
  m_flushed.valid = false;
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  const int lines = static_cast<int>(CTasRows::kMaxRows);
  for (int gridRow = 1; gridRow <= lines; ++gridRow) FillGridRow(gridRow, PrintAgeOfRow(gridRow));
  m_grid->Invalidate();
  // A history page is not moved along by prints.
  if (m_frame && m_frame->IsHistoryMode()) return;
  m_flushed = {true,
               m_tape.Rows().Commits(),
               m_tape.Rows().Size(),
               m_tape.Settings().Has(STasSettings::kNewestAtBottom),
               m_shown,
               m_colours};
}

void CTasView::FlushNewRows() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  const CTasRows& rows = m_tape.Rows();
  // The tape's commit count does not go back when rows are cleared and goes on once the tape is
  // full, so the difference is the number of prints since the last flush even when the size stays
  // at 150.
  const std::uint64_t added = rows.Commits() - m_flushed.commits;
  const int lines = static_cast<int>(CTasRows::kMaxRows);
  const bool newestAtBottom = m_tape.Settings().Has(STasSettings::kNewestAtBottom);
  // Only prints added to the rows shown last (nothing cleared, no new columns or colours) move
  // along; a burst that replaces most of the page is as cheap written afresh.
  const bool onlyPrints =
      m_flushed.valid && !(m_frame && m_frame->IsHistoryMode()) &&
      added < static_cast<std::uint64_t>(lines / 2) &&
      std::min<std::size_t>(m_flushed.size + added, CTasRows::kMaxRows) == rows.Size() &&
      m_flushed.newestAtBottom == newestAtBottom && m_flushed.shown == m_shown &&
      m_flushed.colours.colour == m_colours.colour && m_grid->GetRowCount() == lines + 1;
  // The size test finds a cleared tape: 100 rows shown, then a clear and 5 prints, would need 105
  // but finds 5, so all is rewritten. A full tape passes: 150 + 3 is held to 150. From 75 new
  // prints on, the grid is also written afresh.
  if (!onlyPrints) {
    FlushRows();
    return;
  }
  if (added == 0) return;
  const int count = static_cast<int>(added);
  // Newest at the top, the rows move down and the oldest come round to the top for the new
  // prints; newest at the bottom, the other way.
  m_grid->RotateRows(1, lines, newestAtBottom ? -count : count);
  // Only the lines that came round are written. For 3 prints these are rows 1 to 3 with the newest
  // at the top, or rows 150, 149 and 148 with it at the bottom; the others moved with their text.
  for (int age = 0; age < count; ++age) {
    const int gridRow = newestAtBottom ? lines - age : 1 + age;
    FillGridRow(gridRow, age);
  }
  m_grid->Invalidate();
  // Only these two have changed; the order, columns and colours were just found equal to the
  // recorded ones. Without this update the same prints would be counted as new at the next tick.
  m_flushed.commits = rows.Commits();
  m_flushed.size = rows.Size();
}
