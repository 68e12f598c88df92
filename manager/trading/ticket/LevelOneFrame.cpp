/*
 * Runs the level-one order ticket: a frame with a quote bar above, a status bar below and an
 * exchangeable order form between them. A symbol goes from the form through LoadSymbol and
 * RequestQuote to the station's hub; the reply binds the quote record and then fills in
 * destination, account, quantity and price. Pushed messages update the row and mark it dirty, and
 * a timer repaints it. Flags such as symbolChanged, useOpenerTexts and submitOnQuote carry the
 * intent of a load across the wait for its reply. Settings are read in the constructor, before any
 * window exists, and saved per instance and to a template section.
 */
#include "manager/trading/ticket/LevelOneFrame.h"

#include <cctype>
#include <cstdio>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/L1ColumnsDlg.h"
#include "manager/trading/ticket/L1Settings.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "utility/OrderText.h"

namespace {

constexpr char kTemplateSection[] = "OrderEntry-0";
// Passed as the default of an integer key, so that a missing key can be told from a stored one, a
// stored 0 included.
constexpr int kAbsent = -99999;
constexpr UINT kTextNothingToCancel = 7453;
constexpr UINT kCmdToggleQuoteBar = 32779;
constexpr UINT kCmdResetColumns = 32780;
constexpr UINT kCmdChooseColumns = 32777;
constexpr UINT kCmdToggleStatusBar = 32781;
constexpr UINT kCmdOrderDefaults = 32906;
constexpr UINT kCmdToggleMenuBar = 32804;
constexpr UINT kCmdToggleTitleBar = 32920;
constexpr UINT kCmdLinkMode = 32886;

// The ticket menu's cancels and the window keys that cancel alike.
constexpr UINT kCmdCancelAll = 32961;
constexpr UINT kCmdCancelBuys = 32966;
constexpr UINT kCmdCancelSells = 32967;
constexpr UINT kCmdCancelShorts = 32968;
constexpr UINT kCmdCancelSellsAndShorts = 32969;
struct SCancelCommand {
  UINT id;
  int action;
};
// Maps a menu command to the hot-key action that does the same work. The message map routes these
// ids to OnCancelCommand in three ranges, so a new id needs a row here and a place in the map.
constexpr SCancelCommand kCancelCommands[] = {
    {kCmdCancelAll, hotkeys::kActionCancelAll},
    {kCmdCancelBuys, hotkeys::kActionCancelBuys},
    {kCmdCancelSells, hotkeys::kActionCancelSells},
    {kCmdCancelShorts, hotkeys::kActionCancelShorts},
    {kCmdCancelSellsAndShorts, hotkeys::kActionCancelSellsAndShorts},
};
constexpr UINT kTextUnknownSymbol = 9761;
constexpr UINT kLevelOneFrameFlatBuys = 2821;

// Zero counts as neither direction and gives '?', as does a value that is not a number.
char SignTick(double value) { return value > 0 ? 'U' : value < 0 ? 'D' : '?'; }

l1::SideFamily FamilyOfText(const CString& sideText) {
  return l1::FamilyOf(OrvGuiOrderSideStringToCode(sideText));
}

}  // namespace

IMPLEMENT_DYNCREATE(CLevelOneFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CLevelOneFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND_RANGE(kCmdCancelAll, kCmdCancelAll, OnCancelCommand)
ON_COMMAND_RANGE(kCmdCancelBuys, kCmdCancelShorts, OnCancelCommand)
ON_COMMAND_RANGE(kCmdCancelSellsAndShorts, kCmdCancelSellsAndShorts, OnCancelCommand)
ON_COMMAND(kCmdToggleQuoteBar, OnToggleQuoteBar)
ON_UPDATE_COMMAND_UI(kCmdToggleQuoteBar, OnUpdateToggleQuoteBar)
ON_COMMAND(kCmdResetColumns, OnResetQuoteColumns)
ON_COMMAND(kCmdChooseColumns, OnChooseQuoteColumns)
ON_COMMAND(kCmdOrderDefaults, OnOrderDefaults)
ON_COMMAND(kCmdToggleStatusBar, OnToggleStatusBar)
ON_UPDATE_COMMAND_UI(kCmdToggleStatusBar, OnUpdateToggleStatusBar)
ON_WM_PARENTNOTIFY()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_COMMAND(kCmdToggleMenuBar, OnToggleMenuBar)
ON_UPDATE_COMMAND_UI(kCmdToggleMenuBar, OnUpdateToggleMenuBar)
ON_COMMAND(kCmdToggleTitleBar, OnToggleTitleBar)
ON_UPDATE_COMMAND_UI(kCmdToggleTitleBar, OnUpdateToggleTitleBar)
ON_COMMAND(kCmdLinkMode, OnLinkMode)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_WM_SETCURSOR()
ON_WM_SYSCOMMAND()
ON_WM_ACTIVATE()
ON_MESSAGE(CLevelOneFrame::kMsgSwitchLayout, OnSwitchLayoutMsg)
ON_MESSAGE(CLevelOneFrame::kMsgSwitchAndRunHotKey, OnSwitchAndRunHotKey)
END_MESSAGE_MAP()

CLevelOneFrame::CLevelOneFrame() : CBaseFrame(kKind) {
  SetPeriodicFlags(kTimer1s);
  // The section must be named before LoadSettings runs at the end of the constructor, because that
  // reads from GetSection().
  SetInstanceSection("OrderEntry", HasGlobal() ? StationWindows().GetInstanceNumber(kKind) : 0);
  // The base has listed this window already.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kKind) <= 1;
  m_sideText = GetSysColor(COLOR_WINDOWTEXT);
  m_sideBack = GetSysColor(COLOR_WINDOW);
  for (int i = 0; i < l1::kAllColumns; ++i) m_columnOrder[static_cast<std::size_t>(i)] = i;
  LoadSettings(true, COrderDefaults::OfTickets());
}

// Puts the pointer back where CentreCursorOnSend found it, but only when that method moved it.
CLevelOneFrame::~CLevelOneFrame() {
  if (m_cursorCentred) SetCursorPos(m_savedCursor.x, m_savedCursor.y);
}

// Without the station's shared parts the name is relative and resolves against the current
// directory.
CString CLevelOneFrame::LayoutFile() const {
  return HasGlobal() ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// Copies just the order defaults flagged in `defaults`; a price word travels together with its
// offset and stop preset. The half-quantity rule and the number format further down are refreshed
// whatever the flags say.
void CLevelOneFrame::CopyGlobalDefaults(COrderDefaults defaults) {
  if (!HasGlobal()) return;
  const CAppSettings& settings = StationSettings();
  const auto& general = settings.VurGeneral;
  using enum OrderDefault;
  if (defaults.Has(QtyToOpen)) quantityRule.qtyToOpen = general.QtyToOpen;
  if (defaults.Has(FlatPrice)) flatPrice = general.FlatPrice;
  if (defaults.Has(QtyToInc)) quantityRule.qtyToInc = general.QtyToInc;
  if (defaults.Has(QtyToClose)) quantityRule.qtyToClose = general.QtyToClose;
  if (defaults.Has(QtyIsClose)) quantityRule.qtyIsClose = general.QtyIsClose;
  if (defaults.Has(BuyPrice)) {
    buyPrice = general.BuyPrice;
    buyInc = general.BuyInc;
    buyStp = general.BuyStp;
  }
  if (defaults.Has(SellPrice)) {
    sellPrice = general.SellPrice;
    sellInc = general.SellInc;
    sellStp = general.SellStp;
  }
  if (defaults.Has(PriceAsNum)) priceAsNum = general.PriceAsNum;
  if (defaults.Has(PriceDef)) priceDef = general.PriceDef;
  const CFormatting& formatting = StationFormatting();
  // Both captures are references, so the station's formatting and settings must outlive this
  // ticket. RoundUp is read at each call, which makes a changed setting count without building the
  // rule again.
  quantityRule.half = [&formatting, &settings](int position) {
    return formatting.HalfQuantity(position, settings.Misc.RoundUp);
  };
  m_format.formatting = &formatting;
  m_format.precision = settings.General.Precision;
  m_format.minPrecision = settings.General.MinPrecision;
  m_format.showLastTick = settings.General.ShowLastTick;
  m_format.sizeHundreds = settings.General.SizeHundreds;
}

// The station's defaults go in first and the ticket's own section is laid over them. With
// `fromFile` false the section is not read again, so a settings change leaves the ticket's
// columns, layout flags and link group alone. A template section skips the instance settings.
void CLevelOneFrame::LoadSettings(bool fromFile, COrderDefaults defaults) {
  CopyGlobalDefaults(defaults);
  const CString file = LayoutFile();
  const CSettingsSection section(file, GetSection());
  if (fromFile) {
    openEx = section.Switch("OpenEx", false);
    updatePrice = section.Switch("UpdatePrice", false);
    m_showQuote = section.Switch("ShowQuote", true);
    m_widthsSaved = section.Switch("WindowPosSaved", false);
    l1::ParseIntList(section.Text("ColWidths"), m_columnWidths.data(), l1::kAllColumns);
    l1::ParseColumnOrder(section.Text("Columns"), m_columnOrder);
    if (!section.IsTemplate()) LoadInstanceSettings(section);
  }
  m_hilite = l1::ReadHilite(CSettingsSection(file, "StockWatch-0"));
}

void CLevelOneFrame::LoadInstanceSettings(const CSettingsSection& section) {
  const int group = section.Int("LinkGroup", 0);
  if (group > 0) SetLinkGroup(group);
  SetOrderTarget(section.Switch("FocusWnd", false));
  SetTabStop(section.Switch("Tabstop", false));
  SetTopmost(section.Switch("Topmost", false));
  // The call is a toggle, so it may run only while the mode is off; otherwise a stored "on" would
  // switch it off.
  if (section.Switch("QuickOeMode", false) && !m_quickOeMode) {
    ToggleQuickOeMode();
  }
  // Both coordinates have to scan. One number alone leaves the dialog's place as it was.
  int place[2] = {requestDlgPos.x, requestDlgPos.y};
  if (l1::ParseIntList(section.Text("RqDlgPos").Left(255), place, 2) == 2) {
    requestDlgPos = CPoint(place[0], place[1]);
  }
  // -99999: the packed keys hold the order defaults.
  if (section.Int("QtyToOpen", kAbsent) != kAbsent) {
    // When the separate QtyToOpen key exists, the separate keys win and the packed ones are not
    // read at all, hence the return below. A full SaveSettings on this section removes the
    // separate keys, after which the packed ones take over.
    quantityRule.qtyToOpen = section.Int("QtyToOpen", quantityRule.qtyToOpen);
    quantityRule.qtyToClose = section.Int("QtyToClose", quantityRule.qtyToClose);
    quantityRule.qtyToInc = section.Int("QtyToInc", quantityRule.qtyToInc);
    quantityRule.qtyIsClose = section.Switch("QtyIsClose", quantityRule.qtyIsClose);
    buyStp = section.Int("BuyStp", buyStp);
    sellStp = section.Int("SellStp", sellStp);
    priceAsNum = section.Switch("PriceAsNum", priceAsNum);
    priceDef = true;
    flatPrice = section.Text("FlatPrice", flatPrice).LeftWhole(255);
    buyPrice = section.Text("BuyPrice", buyPrice).LeftWhole(255);
    sellPrice = section.Text("SellPrice", sellPrice).LeftWhole(255);
    return;
  }
  l1::SDefQuantities quantities{quantityRule.qtyToOpen, quantityRule.qtyToClose,
                                quantityRule.qtyToInc, quantityRule.qtyIsClose};
  if (l1::ParseDefQuantities(section.Text("DefQuantities"), quantities)) {
    quantityRule.qtyToOpen = quantities.toOpen;
    quantityRule.qtyToClose = quantities.toClose;
    quantityRule.qtyToInc = quantities.toInc;
    quantityRule.qtyIsClose = quantities.isClose;
  }
  // A star means no fixed choice: GetDefaultDest and GetDefaultAccount then look one up for each
  // symbol.
  defAcct = section.Text("DefAcct", "*").LeftWhole(255);
  defDest = section.Text("DefDest", "*").LeftWhole(255);
  priceDef = section.Switch("PriceDef", priceDef);
  l1::SDefPrices prices = CurrentPrices();
  if (l1::ParseDefPrices(section.Text("DefPrices"), prices)) {
    flatPrice = prices.flat;
    buyPrice = prices.buy;
    sellPrice = prices.sell;
    buyInc = prices.buyInc;
    sellInc = prices.sellInc;
    buyStp = prices.buyStp;
    sellStp = prices.sellStp;
    priceAsNum = prices.asNumber;
  }
  // The results may be ignored, since a text that does not parse leaves the broker as it was.
  l1::ParseDefBroker(section.Text("DefListed"), defListed);
  l1::ParseDefBroker(section.Text("DefOtc"), defOtc);
}

l1::SDefPrices CLevelOneFrame::CurrentPrices() const {
  return {flatPrice, buyPrice, sellPrice, buyInc, sellInc, buyStp, sellStp, priceAsNum};
}

// The flags choose target and extent. `toTemplate` redirects the write to the template section,
// `defaultsOnly` stops after the packed order defaults, and `closing` also ends the quote
// subscription. Packed defaults, link group and window switches are left out of a template,
// matching LoadSettings, which does not read them from one.
void CLevelOneFrame::SaveSettings(bool closing, bool toTemplate, bool defaultsOnly) {
  CString target = GetSection();
  if (toTemplate) {
    // Only the first window of a saved layout leaves its layout to new windows.
    if (target != "OrderEntry-1") return;
    target = kTemplateSection;
  }
  const CSettingsSection section(LayoutFile(), target);
  const bool templateSection = section.IsTemplate();
  if (!templateSection) {
    section.SetText("DefQuantities",
                    l1::FormatDefQuantities({quantityRule.qtyToOpen, quantityRule.qtyToClose,
                                             quantityRule.qtyToInc, quantityRule.qtyIsClose}));
    section.SetText("DefPrices", l1::FormatDefPrices(CurrentPrices()));
    section.SetSwitch("PriceDef", priceDef);
    section.SetText("DefListed", l1::FormatDefBroker(defListed));
    section.SetText("DefOtc", l1::FormatDefBroker(defOtc));
  }
  if (defaultsOnly) return;
  section.SetText("DefAcct", defAcct);
  section.SetText("DefDest", defDest);
  if (!templateSection) {
    section.SetInt("LinkGroup", GetLinkGroup());
    section.SetSwitch("FocusWnd", IsOrderTarget());
    section.SetSwitch("Tabstop", IsTabStop());
    section.SetSwitch("Topmost", IsTopmost());
    section.SetSwitch("QuickOeMode", m_quickOeMode);
    CString place;
    place.Format("%d %d", requestDlgPos.x, requestDlgPos.y);
    section.SetText("RqDlgPos", place);
  }
  // Unsubscribing drops the quote record but not m_row.symbol, so the Symbol key can still be
  // written below.
  if (closing) RequestQuote(GetDisplaySymbol(), false);
  if (GetSafeHwnd()) {
    CString bars;
    // Title, menu, a constant 0, status bar. A ticket with a title and a status bar but no menu
    // writes "1,0,0,1".
    bars.Format("%d,%d,0,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0,
                m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
    section.SetText("ControlBars", bars);
  }
  // Without a view, openEx keeps the value it had when the settings were loaded or last saved.
  if (const CLevelOneView* view = GetView()) openEx = view->IsExtended();
  section.SetSwitch("OpenEx", openEx);
  section.SetSwitch("ShowQuote", m_quoteBar && m_quoteBar->IsWindowVisible());
  section.SetSwitch("UpdatePrice", updatePrice);
  if (!m_row.symbol.IsEmpty()) section.SetText("Symbol", m_row.symbol);
  // The bar is asked to store its layout first, so that the order and widths copied here are those
  // on the screen and not the ones loaded at start-up.
  if (m_quoteBar) {
    m_quoteBar->SaveColumnLayout();
    m_columnOrder = m_quoteBar->GetColumnOrder();
    m_columnWidths = m_quoteBar->GetColumnWidths();
  }
  section.SetText("Columns", l1::FormatIntList(m_columnOrder.data(), l1::kQuoteColumns));
  section.SetText("ColWidths", l1::FormatIntList(m_columnWidths.data(), l1::kQuoteColumns));
  // A minimised or maximised window has no ordinary rectangle to keep. OnSysCommand has saved the
  // place before the window got into that state.
  if (GetSafeHwnd() && !IsIconic() && !IsZoomed()) SaveWindowPos();
  for (const char* legacy :
       {"ShowTitle", "ShowMenu",   "ShowTool", "ShowStatus", "QtyToOpen",  "QtyToClose",
        "QtyToInc",  "QtyIsClose", "BuyStp",   "SellStp",    "PriceAsNum", "FlatPrice",
        "BuyInc",    "SellInc",    "BuyPrice", "SellPrice",  "ListAcct",   "ListDest",
        "ListTif",   "OtcAcct",    "OtcDest",  "OtcTif",     "Tif"}) {
    section.Remove(legacy);
  }
}

// The WindowPosSaved mark matters as much as the place: PreCreateWindow takes the full saved
// rectangle only when it is set, and LoadSettings passes it on as the sign that the column widths
// are saved ones.
void CLevelOneFrame::SaveWindowPos() {
  if (!GetSafeHwnd()) return;
  const CString file = LayoutFile();
  WriteWindowPos(*this, file, GetSection(), kTemplateSection);
  CSettingsSection(file, GetSection()).SetText("WindowPosSaved", "1");
}

// Saves twice under the new number: once to the ticket's own section and once towards the
// template. The second call returns at once unless the section is "OrderEntry-1".
void CLevelOneFrame::SaveInstance(int number) {
  SetInstanceSection("OrderEntry", number);
  SaveSettings(false, false, false);
  SaveSettings(false, true, false);
}

void CLevelOneFrame::SaveSettings() {
  // A ticket the user closes leaves its settings as the defaults of the next one.
  SetSection(kTemplateSection);
  SaveSettings(true, false, false);
}

BOOL CLevelOneFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CString file = LayoutFile();
    const CString section = GetSection();
    const CSettingsSection stored(file, section);
    // With the mark, the stored place is taken whole under the bounds of WindowPlaceRules. Without
    // it, just the first two numbers are used, as left and top, and the size stays as the caller
    // set it.
    if (stored.Switch("WindowPosSaved", false)) {
      TakeSavedPlace(cs, file, section, m_firstOfKind, l1::WindowPlaceRules());
    } else {
      // Without the mark, only the place was saved.
      const CString pos = stored.Text("WindowPos").Left(80);
      int xy[2] = {};
      if (l1::ParseIntList(pos, xy, 2) == 2 && OpensAtSavedPlace(section, m_firstOfKind)) {
        cs.x = xy[0];
        cs.y = xy[1];
      }
    }
    // Only remembered here, because bars and menu can be hidden only once they exist; OnCreate
    // acts on the three flags.
    const SControlBars bars = ReadControlBars(file, section);
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    m_showStatus = bars.status;
    // The window that opened the ticket keeps where its last ticket stood.
    const SWindowArgs* args = StationWindows().GetOpeningArgs();
    // Comes after the saved place so that it overrides it. A negative coordinate means that the
    // owner has no place to give, and then the saved one stands.
    if (args && args->placeOwner) {
      const CPoint place = args->placeOwner->GetTicketPlace();
      if (place.x >= 0 && place.y >= 0) {
        cs.x = place.x;
        cs.y = place.y;
      }
    }
  }
  // The ticket has a fixed size.
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  return CBaseFrame::PreCreateWindow(cs);
}

int CLevelOneFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  // Each bar is made in a local and moved to its member only after Create succeeded. A non-null
  // member therefore has had its window created, which is why the other methods test just the
  // pointer. Returning -1 refuses the creation of the frame.
  auto quote = std::make_unique<CL1QuoteDlgBar>(this);
  if (!quote->Create(this, CL1QuoteDlgBar::kTemplate, CBRS_TOP, CL1QuoteDlgBar::kBarId)) return -1;
  m_quoteBar = std::move(quote);
  auto status = std::make_unique<CL1StatusDlgBar>(this);
  if (!status->Create(this, CL1StatusDlgBar::kTemplate, CBRS_BOTTOM, CL1StatusDlgBar::kBarId)) {
    return -1;
  }
  m_statusBar = std::move(status);
  // Order, widths and the saved-widths flag are handed over before SetupColumns is called, so that
  // it finds the loaded layout and not the bar's initial one.
  m_quoteBar->SetColumnOrder(m_columnOrder);
  m_quoteBar->SetColumnWidths(m_columnWidths);
  m_quoteBar->SetUseSavedWidths(m_widthsSaved);
  m_quoteBar->SetupColumns(false);
  if (!m_showTitle) ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  // With several instances running, the caption shows which one this is.
  if (HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
  // The menu is detached before it is destroyed, so the window at no point refers to a menu that
  // is gone.
  if (!m_showMenu) {
    if (CMenu* menu = GetMenu()) {
      SetMenu(nullptr);
      menu->DestroyMenu();
    }
  }
  if (!m_showQuote) m_quoteBar->ShowWindow(SW_HIDE);
  if (!m_showStatus) m_statusBar->ShowWindow(SW_HIDE);
  m_statusBar->ShowPosition();
  // Runs after the bars were hidden, so that the form is laid out with the room they gave up.
  RecalcLayout();
  return 0;
}

void CLevelOneFrame::OnClose() {
  // A close that arrives while a save is running is dropped, and the window stays open.
  if (IsSavingInProgress()) return;
  if (WillSaveOnClose()) SaveSettings();
  // The owner is found by its id and not through a kept pointer, as it may have closed first. It
  // receives the ticket's last corner, which PreCreateWindow uses for the next ticket it opens.
  if (CBaseFrame* owner = HasGlobal() && m_placeOwnerId
                              ? StationWindows().FindFrameByWireId(m_placeOwnerId)
                              : nullptr) {
    CRect r;
    GetWindowRect(&r);
    owner->SetTicketPlace(r.TopLeft());
  }
  // If SaveSettings above has already unsubscribed, GetDisplaySymbol is empty and this call merely
  // refreshes the title. It is needed for the close that saves nothing.
  RequestQuote(GetDisplaySymbol(), false);
  CBaseFrame::OnClose();
}

// Null while no form is active, for example during construction, so callers test the result.
CLevelOneView* CLevelOneFrame::GetView() const {
  return dynamic_cast<CLevelOneView*>(GetActiveView());
}

// Null while the plain layout is shown. Other methods use it both to reach the extra fields and as
// the test for the extended layout.
CLevelOneViewEx* CLevelOneFrame::GetViewEx() const {
  return dynamic_cast<CLevelOneViewEx*>(GetActiveView());
}

CComboBox* CLevelOneFrame::AccountBox() const {
  CLevelOneView* view = GetView();
  return view ? &view->AccountBox() : nullptr;
}
CComboBox* CLevelOneFrame::DestBox() const {
  CLevelOneView* view = GetView();
  return view ? &view->DestBox() : nullptr;
}
CComboBox* CLevelOneFrame::SideBox() const {
  CLevelOneView* view = GetView();
  return view ? &view->SideBox() : nullptr;
}

// --- Start-up ------------------------------------------------------------------------------------

void CLevelOneFrame::OnOpenArgs(const SWindowArgs& args) {
  // These texts are only stored here. They reach the form once the frame is ready and the first
  // quote has come, as long as useOpenerTexts is set.
  openerSymbol = args.symbol;
  openerAccount = args.account;
  openerSide = args.side;
  openerPrice = args.price;
  openerDest = args.destination;
  openerTif = args.timeInForce;
  // A count or quantity of 0 means that the opener gave none, and the member keeps its value.
  if (args.count > 0) openerCount = args.count;
  if (args.quantity > 0) openerQuantity = args.quantity;
  changeOrderNumber = args.Number(0);
  if (args.order) {
    // The message is copied, so the ticket does not depend on how long the opener keeps its own.
    openerOrderMsg = std::make_unique<COrderMsg>(*args.order);
    if (openerSymbol.IsEmpty() && HasGlobal()) {
      openerSymbol = args.order->Sym;
    }
  }
  if (args.linkGroup > 0) SetLinkGroup(args.linkGroup);
  // Windows are remembered by id, because either of them may close while the ticket stays open.
  if (args.placeOwner) m_placeOwnerId = args.placeOwner->GetWireId();
  if (args.centreOn) m_centreOnId = args.centreOn->GetWireId();
  m_centreCursor = args.centreCursor;
}

void CLevelOneFrame::OnFrameReady() {
  CentreOverOpener();
  // Order defaults read from legacy keys are written back in their packed form at once.
  SaveSettings(false, false, true);
  ApplyTopmost();
  // The lists are filled before a symbol or an order is applied, since the later selections look
  // for entries in these boxes.
  FillAccountCombo();
  FillDestinationCombo("");
  FillPriceCombo();
  ApplySideColors();
  RegisterForUpdates(true);
  UpdateTitle("");
  // A handed-over order or a change shows every field of the order.
  if (openEx || openerOrderMsg || changeOrderNumber > 0) {
    SwitchLayout(RUNTIME_CLASS(CLevelOneViewEx));
  } else {
    ApplyTabOrder();
  }
  // Loading a symbol or an order can lead to the ticket being closed. The guard notices this, and
  // no member may be touched after it reports the window gone.
  CWndGuard guard(this);
  if (openerOrderMsg) {
    ApplyOrderMsg();
  } else {
    RefreshSymbol();
  }
  if (!guard.IsAlive()) return;
  if (m_centreCursor) CentreCursorOnSend();
  // Menus and bars show the new window's state at once.
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

// Moves the pointer to the middle of the Send button. A button from 100 to 180 across and 40 to 60
// down gives the point 140, 50.
void CLevelOneFrame::CentreCursorOnSend() {
  CLevelOneView* view = GetView();
  if (!view || !view->SendButton().GetSafeHwnd()) return;
  CRect button;
  view->SendButton().GetWindowRect(&button);
  // The old position is stored on the first move only. A second call would otherwise record the
  // button itself as the place to return to.
  if (!m_cursorCentred) GetCursorPos(&m_savedCursor);
  m_cursorCentred = true;
  SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

void CLevelOneFrame::RefreshView() {
  // The form keeps what the trader has in it: no defaults until another symbol loads.
  symbolChanged = false;
  RefreshSymbol();
}

void CLevelOneFrame::RefreshSymbol() {
  // A ticket whose quote has been answered just renews its subscription. Before that, the opener's
  // symbol comes first, and a ticket without one takes the symbol saved in its section, unless
  // that section is number 0.
  if (m_quoteReplied) {
    RequestQuote(m_row.symbol, true);
    return;
  }
  CLevelOneView* view = GetView();
  if (!openerSymbol.IsEmpty() && view) {
    view->SetSymbolText(openerSymbol);
    useOpenerTexts = true;
    // With automatic quick entry the mode comes on, which loads the symbol.
    if (HasGlobal() && StationSettings().QuickOE.AutoEnable && !m_quickOeMode) {
      ToggleQuickOeMode();
    } else {
      LoadSymbol("", false, true);
    }
  } else if (m_row.symbol.IsEmpty() && view && GetSection().Find("-0") < 0) {
    // The restored symbol is loaded without a broadcast, so opening a saved layout does not push
    // symbols to the link group; the opener's symbol above is broadcast.
    const CString saved =
        CSettingsSection(LayoutFile(), GetSection()).Text("Symbol").LeftWhole(255);
    if (!saved.IsEmpty()) {
      view->SetSymbolText(saved);
      useOpenerTexts = true;
      LoadSymbol("", false, false);
    }
  }
}

void CLevelOneFrame::RegisterForUpdates(bool on) {
  if (!HasGlobal()) return;
  RegisterForAccounts(this, on,
                      {MsgTypes::LogMsg, MsgTypes::PositionMsg, MsgTypes::OrderUpdateMsg,
                       MsgTypes::TradeUpdateMsg});
  // Alerts are registered under a fixed object name and not per account, so they need a
  // registration of their own. The same path with `on` false withdraws it.
  CRegisterMsg alerts;
  alerts.Registering = on;
  alerts.AddObject("-ALERT-", false);
  alerts.AddMsgType(MsgTypes::Alert2Msg);
  StationHub().SendRegistration(&alerts, this);
}

// --- The symbol ----------------------------------------------------------------------------------

CString CLevelOneFrame::GetDisplaySymbol() const {
  // Names the symbol whose quote is bound, which is empty between a request and its reply.
  // m_row.symbol holds the symbol that was asked for, so comparing the two tells whether the
  // answer has come.
  if (!m_row.quoteInfo || !HasGlobal()) return CString();
  return StationSymbols().JoinShareClass(m_row.quoteInfo->Sym, m_row.quoteInfo->ShareClass());
}

// Drops the old symbol, empties the row and asks for the new quote; the form's defaults follow
// when the reply arrives. An empty argument takes the form's text. `force` reloads even the same
// symbol and clears the entry, while `broadcast` passes the symbol on to the link group.
void CLevelOneFrame::LoadSymbol(const CString& symbolArg, bool force, bool broadcast) {
  CLevelOneView* view = GetView();
  CString symbol = symbolArg;
  if (symbol.IsEmpty() && view) symbol = view->GetSymbolText();
  symbol.Trim();
  // Both comparisons are needed. If the symbol was requested but has no quote yet, the second
  // differs and entering it again sends a new request.
  if (!force && m_row.symbol == symbol && GetDisplaySymbol() == symbol) return;
  // Has to precede the reset of the row, because the name to unsubscribe comes from the record
  // that the row holds.
  RequestQuote(GetDisplaySymbol(), false);
  m_rowDirty = true;
  m_row.Reset();
  m_row.symbol = symbol;
  m_dirtyCells = l1::kAllCells;
  // Opens the gate for SelectDefaults, ApplyDefaults and ApplyPositionRule, which do nothing while
  // this is false.
  symbolChanged = true;
  m_lastMessage.Empty();
  if (m_statusBar) {
    m_statusBar->Reset();
    m_statusBar->ShowSsr(false);
  }
  FillDestinationCombo(symbol);
  AdjustFunariType(symbol);
  if (force && view) view->ClearEntry(true);
  // The old symbol's position must not size an order for the new one. SetAccountContext looks the
  // real one up later.
  m_position = 0;
  m_quoteReplied = false;
  RequestQuote(symbol, true);
  // Callers that received the symbol from the group pass false, which keeps linked windows from
  // sending it back and forth.
  if (broadcast && GetLinkGroup() > 0 && HasGlobal()) {
    StationHub().BroadcastLinkSymbol(symbol, "", GetLinkGroup(), nullptr, this, false, 0, 0);
  }
  if (m_quoteBar) m_quoteBar->RepaintLine();
}

void CLevelOneFrame::ApplySymbolIfChanged(const CString& text) {
  CLevelOneView* view = GetView();
  CString symbol = text.IsEmpty() && view ? view->GetSymbolText() : text;
  symbol.Trim();
  // An empty text or the symbol already asked for changes nothing, so this may be called
  // repeatedly while the trader moves through the form.
  if (symbol.IsEmpty() || symbol == m_row.symbol) return;
  if (view) view->SetSymbolText(symbol);
  LoadSymbol(symbol, false, true);
}

// Sends either half of a subscription. Subscribing records the symbol and a fresh request id;
// unsubscribing releases the quote record, so a caller that wants to renew must copy
// GetDisplaySymbol() first.
void CLevelOneFrame::RequestQuote(const CString& symbolArg, bool subscribe) {
  CString symbol = symbolArg;
  symbol.Trim();
  if (symbol.IsEmpty() || !HasGlobal()) {
    UpdateTitle("");
    return;
  }
  if (subscribe) {
    m_row.symbol = symbol;
    // Numbered per ticket and request, never 0 (a reply that names no request).
    static int lastRequestId = 0;
    // After 1000000 comes 1000000 % 1000000 + 1 = 1, so the counter wraps without passing 0. It is
    // static and thus shared by the tickets, which gives two tickets asking in turn different
    // numbers.
    lastRequestId = lastRequestId % 1000000 + 1;
    m_quoteRequestId = lastRequestId;
  }
  SendLevelOneRequest(this, symbol, subscribe, subscribe ? m_quoteRequestId : 0);
  if (!subscribe) {
    // Without the record GetDisplaySymbol is empty and pushed updates are ignored, so late
    // messages for the old symbol find nothing to change.
    m_row.quoteInfo.reset();
    m_dirtyCells = l1::kAllCells;
  }
  UpdateTitle("");
}

void CLevelOneFrame::SendLevelOneRequest(CBaseFrame* requester, const CString& symbol,
                                         bool subscribe, int requestId) {
  if (!HasGlobal()) return;
  CString root;
  CString shareClass;
  // The request names the root and the share class separately, while the ticket works with the
  // joined text.
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  request.RqstId = requestId;
  request.AddSym(root, shareClass);
  StationHub().SendQuoteRequest(request, requester, subscribe, subscribe);
}

void CLevelOneFrame::UpdateTitle(const CString& accountArg) {
  if (!GetSafeHwnd()) return;
  const CString symbol = GetDisplaySymbol();
  const CString description = m_row.quoteInfo ? m_row.quoteInfo->Description() : CString();
  CString account = accountArg;
  // The caller's account wins; an empty argument means the text now in the account box.
  if (account.IsEmpty() && AccountBox()) AccountBox()->GetWindowText(account);
  CString title = SymbolTitle(symbol, description, account);
  // A ticket without a symbol is named after its kind.
  if (symbol.IsEmpty() && description.IsEmpty()) title = LoadResText(kTextDomeCaption);
  if (GetLinkGroup() > 0) {
    CString link;
    link.Format(" - (%d)", GetLinkGroup());
    title += link;
  }
  // The station's mode and demo notices, as every window's title carries them.
  title = WithTitleMarks(title);
  if (CDocument* doc = GetActiveDocument()) doc->SetTitle(title);
  // Set after the document's title, so the caption ends up as this exact text whatever the
  // document does to its frames.
  SetWindowText(title);
}

void CLevelOneFrame::ApplySymbolEntry() {
  // Handles three cases: an empty text brings a message and returns the focus, a symbol whose
  // quote is already loaded submits the form, and another symbol is loaded first and submitted
  // when its quote arrives.
  CLevelOneView* view = GetView();
  if (!view) return;
  CString text = view->GetSymbolText();
  text.Trim();
  if (text.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAddEmpty), LoadResText(kTextDomeCaption),
                MB_ICONEXCLAMATION, nullptr);
    view->SymbolBox().SetFocus();
    return;
  }
  if (text == m_row.symbol && m_row.quoteInfo) {
    view->SubmitFormOrder();
    return;
  }
  // Set before the load, so the reply cannot be handled without it. SelectDefaults also reads it
  // and then leaves the price and quantity defaults to OnReplyMsg.
  submitOnQuote = true;
  view->SetSymbolText(text);
  LoadSymbol("", false, true);
}

bool CLevelOneFrame::IsValidSymbolEntry() {
  CLevelOneView* view = GetView();
  // True only while the box still shows the loaded symbol and its quote is bound. Text typed but
  // not yet loaded fails the comparison.
  return view && m_row.quoteInfo && view->GetSymbolText().Trim() == m_row.symbol;
}

void CLevelOneFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                                  double, int) {
  // Group 0 means not linked, so a message for group 0 is refused even though the numbers match.
  if (group != GetLinkGroup() || group <= 0) return;
  // For a symbol that contains ".O" the second text sent along is the one to load. The load does
  // not broadcast, because the symbol came from the group.
  const CString chosen = symbol.Find(".O") >= 0 ? second : symbol;
  if (CLevelOneView* view = GetView()) view->SetSymbolText(chosen);
  LoadSymbol("", false, false);
}

// --- Replies and pushed updates ------------------------------------------------------------------

void CLevelOneFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  m_rowDirty = true;
  switch (msg->MsgType) {
    case MsgTypes::QuoteRplyMsg: {
      // Asked first, because a reply without items has nothing for ApplyQuoteReply to bind, and
      // the actions waiting for a quote must not run on it.
      if (ShowUnknownSymbol(*static_cast<CQuoteRplyMsg*>(msg))) break;
      ApplyQuoteReply(*static_cast<CQuoteRplyMsg*>(msg));
      m_quoteReplied = true;
      if (CLevelOneView* view = GetView()) view->SymbolBox().AddStringToHistory();
      // At most one waiting action runs per reply: filling the form from a hot key goes before
      // running the hot key, and both go before a plain submit.
      if (applyHotKeyOnQuote) {
        if (CLevelOneView* view = GetView()) view->LoadPendingHotKey();
      } else if (submitHotKeyOnQuote) {
        if (CLevelOneView* view = GetView()) view->RunPendingHotKey();
      } else if (submitOnQuote) {
        // Cleared before submitting, so that a later reply for the same symbol cannot send the
        // order again. Account context and defaults come next because SelectDefaults skipped the
        // defaults while the flag was set.
        submitOnQuote = false;
        SetAccountContext(false, "", "");
        ApplyDefaults("", false, false);
        if (CLevelOneView* view = GetView()) view->SubmitFormOrder();
      }
      // The command states follow the quote at once (the form may have closed the ticket).
      if (HasGlobal()) StationWindows().RunIdleOnce();
      break;
    }
    case MsgTypes::StationListRplyMsg: {
      CStationListRplyMsg reply(msg);
      if (!reply.OrvDecode()) break;
      if (CLevelOneViewEx* view = GetViewEx()) view->FillStationBox(reply);
      stationListLoaded = true;
      break;
    }
    case MsgTypes::EtbInfoRplyMsg: {
      CGeneralMsg reply(msg);
      if (!reply.OrvDecode()) break;
      const l1::SBorrowFlags flags = l1::ParseBorrowReply(reply.Value, m_account, m_positionSymbol);
      m_borrowFlag1 = flags.easyToBorrow;
      m_borrowFlag2 = flags.secondLocate;
      // The second borrow flag is an input of the price field's tick sizes, so they are set again
      // as soon as it changes.
      ApplyTickSizes(m_row.symbol);
      if (m_statusBar) {
        m_statusBar->ShowEtb();
        m_statusBar->ShowTpp();
      }
      break;
    }
    default:
      break;
  }
}

bool CLevelOneFrame::ShowUnknownSymbol(const CQuoteRplyMsg& reply) {
  // A reply counts as "unknown symbol" only if it has no items, carries the id of this ticket's
  // latest request and finds no record bound. An empty answer to an earlier request is thus not
  // reported against the present symbol.
  if (reply.GetQuoteItemCount() > 0 || m_quoteRequestId == 0 || reply.RqstId != m_quoteRequestId ||
      m_row.quoteInfo) {
    return false;
  }
  // The request is answered even though nothing was found, so RefreshSymbol will ask for this
  // symbol again and not start over with the opener's.
  m_quoteReplied = true;
  // What waited for the symbol's quote has nothing to trade.
  submitOnQuote = false;
  applyHotKeyOnQuote = false;
  submitHotKeyOnQuote = false;
  ShowLine(FormatResText(kTextUnknownSymbol, m_row.symbol.GetString()), RGB(255, 0, 0));
  PaintSymbolBox();
  UpdateTitle("");
  return true;
}

void CLevelOneFrame::ApplyQuoteReply(const CQuoteRplyMsg& reply) {
  if (!HasGlobal() || reply.GetQuoteItems().empty()) return;
  const CQuoteItem& item = *reply.GetQuoteItems().front();
  CString root;
  CString shareClass;
  const CSymbolTests& symbols = StationSymbols();
  symbols.SplitShareClass(m_row.symbol, root, shareClass);
  // A zero letter and '*' both mean no particular share class; they are made equal before the
  // comparison below.
  const char itemClass = item.MarketLetter ? item.MarketLetter : '*';
  // The item must be the one the row asked for, in root and in class. A reply that arrives after
  // the trader has moved to another symbol is dropped here.
  if (item.Sym != root || shareClass.GetLength() != 1 || shareClass[0] != itemClass) return;
  bool first = false;
  bool second = false;
  const int code = item.MarketCode;
  StationConfig().GetMarketPermission(&code, first, second);
  m_row.Set(CSwRow::kQuotesPermitted, first);
  m_row.rowFlags2 = static_cast<BYTE>(second ? (m_row.rowFlags2 | CSwRow::kQuotesPermitted2)
                                             : (m_row.rowFlags2 & ~CSwRow::kQuotesPermitted2));
  const CString key = symbols.JoinShareClass(item.Sym, itemClass);
  // The cache key keeps the class letter in every case, while the symbol shown leaves it out when
  // it is '*'.
  m_row.symbol = symbols.JoinShareClass(item.Sym, shareClass[0] == '*' ? 0 : itemClass);
  m_row.symbolKey = key;
  CLevelOneView* view = GetView();
  if (view) view->SetSymbolText(m_row.symbol);
  CBaseCache& cache = StationCache();
  // From here on the row has its quote record. Much of the frame takes an empty quoteInfo as "no
  // quote", so the steps that read the record follow this line.
  m_row.quoteInfo = cache.HoldQuote(cache.FindQuoteInfo(key));
  if (m_row.quoteInfo) {
    m_row.netChangeTick = SignTick(m_row.quoteInfo->NetChange);
    m_row.altChangeTick = SignTick(m_row.quoteInfo->OpenChange);
  }
  ApplyStatusItem();
  RefreshCellTexts();
  if (m_quoteBar) m_quoteBar->RepaintLine();
  // Exactly one source fills the form: a pending hot key, the order to be changed, a handed-over
  // order that is already in the form, or the symbol's defaults. The order and handed-over cases
  // hold for the first reply only.
  if (applyHotKeyOnQuote || submitHotKeyOnQuote) {
    // The hot key fills the form itself.
  } else if (m_firstReply && ChangeOrderRecord()) {
    ApplyOrderRecord();
  } else if (!(m_firstReply && openerOrderMsg)) {  // else the form holds the handed-over order
    // The first symbol gets the full defaults in any case. Later ones do so only with SymAcctChg
    // at 0; otherwise the chosen account and destination stay and just the account context is
    // renewed.
    if (m_firstReply || StationSettings().LevelOne.SymAcctChg == 0) {
      SelectDefaults();
    } else {
      SetAccountContext(true, "", "");
    }
  }
  // Cleared after the choice above, which reads it.
  m_firstReply = false;
  PaintSymbolBox();
  UpdateTitle("");
  // Both use m_row.symbol, which was rewritten above from the item, and so they have to come after
  // it.
  ApplyTickSizes(m_row.symbol);
  ApplyRoundLot(m_row.symbol);
}

void CLevelOneFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg) return;
  m_rowDirty = true;
  // The bound record serves as the filter: text lines for other symbols, or arriving while no
  // quote is bound, are not shown. It may be null, and each case below tests it or calls a method
  // that does.
  const CQuoteInfo* record = m_row.quoteInfo.get();
  switch (msg->MsgType) {
    case MsgTypes::QuoteMsg:
      ApplyQuoteUpdate(*static_cast<CQuoteMsg*>(msg));
      break;
    case MsgTypes::OrderUpdateMsg: {
      auto* update = static_cast<COrderUpdateMsg*>(msg);
      if (record && record->Sym == update->Sym && !update->LogMsg.IsEmpty() &&
          update->SubType != 'C') {
        ShowLine(update->LogMsg, RGB(0, 0, 0));
      }
      break;
    }
    case MsgTypes::TradeUpdateMsg: {
      auto* update = static_cast<CTradeUpdateMsg*>(msg);
      if (!record || record->Sym != update->Sym || update->LogMsg.IsEmpty() ||
          update->SubType == 'C') {
        break;
      }
      const COLORREF color = l1::TradeLineColor(update->SubType, update->Side, RGB(0, 0, 0));
      ShowLine(update->LogMsg, color);
      break;
    }
    case MsgTypes::LogMsg: {
      CLogMsg log(msg);
      // The message may already be a decoded log object or still be a raw one. Only the raw form
      // is decoded, and a failed decode drops the line.
      auto* typed = dynamic_cast<CLogMsg*>(msg);
      if (!typed && !log.OrvDecode()) break;
      const CLogMsg& line = typed ? *typed : log;
      if (!record || record->Sym.IsEmpty() || line.SubType == 'C' ||
          !l1::LogLineNamesSymbol(line.LogMsg, record->Sym)) {
        break;
      }
      ShowLine(line.LogMsg, (line.Flags & 0x1) ? RGB(196, 98, 0) : RGB(0, 0, 0));
      break;
    }
    case MsgTypes::PositionMsg:
      UpdatePosition(*static_cast<CPositionMsg*>(msg));
      break;
    case MsgTypes::Alert2Msg:
      if (auto* alert = dynamic_cast<CAlert2Msg*>(msg)) ApplyAlert(*alert);
      break;
    default:
      break;
  }
  (void)context;
}

void CLevelOneFrame::ApplyAlert(const CAlert2Msg& alert) {
  if (!HasGlobal() || !m_row.quoteInfo || m_row.quoteInfo->Sym != alert.Symbol) return;
  // Entitlement 127 passes without a permission check; any other value needs the session's right
  // to that market.
  if (alert.Entitlement != 127 && !StationSession().HasMarketPermission(alert.Entitlement)) return;
  if (m_row.Is(l1::kRowMarked) && m_row.Is(l1::kRowNoCellTicks)) return;
  m_row.ApplyStatusMsg(alert);
  FormatLimitTexts();
  ShowShortSaleState();
  m_dirtyCells = l1::kAllCells;
  m_rowDirty = true;
}

void CLevelOneFrame::ApplyStatusItem() {
  if (!HasGlobal() || !m_row.quoteInfo) return;
  // No cached status is a normal case: the limit texts are then left alone, yet the short-sale
  // mark is still refreshed from the row.
  if (const CMdxInfo* status = StationCache().FindMdxInfo(m_row.quoteInfo->Sym)) {
    m_row.ApplyStatusItem(*status);
    FormatLimitTexts();
  }
  ShowShortSaleState();
}

void CLevelOneFrame::ShowShortSaleState() {
  if (m_statusBar) {
    m_statusBar->ShowSsr(m_row.quoteInfo && COrderChecker::IsShortSaleRestricted(m_row.Halt()));
  }
}

void CLevelOneFrame::AcknowledgeStatusClick(int offset) {
  if (!HasGlobal()) return;
  // Marks are drawn as slots 14 wide from the left, and a mark that is absent takes no room. With
  // both the news and the notice mark set, offset 5 hits the news, 20 the notice and 30 the status
  // part. Without news, the notice answers to offsets 0 to 13.
  constexpr int kSlot = 14;
  int slot = 0;
  const CString symbol = GetDisplaySymbol();
  if (m_row.Is(CSwRow::kNewsMark)) {
    if (offset < kSlot) {
      m_row.Set(CSwRow::kNewsMark, false);
      m_rowDirty = true;
      StationWindows().OpenNewsWindow(symbol);
      return;
    }
    slot += kSlot;
  }
  if (m_row.Is(CSwRow::kNotifyMark) && offset >= slot && offset < slot + kSlot) {
    m_row.Set(CSwRow::kNotifyMark, false);
    m_rowDirty = true;
    return;
  }
  // With no halt, indication or imbalance on the row there is nothing to acknowledge, and the
  // click opens no window.
  if (!m_row.Indication() && !m_row.Halt() && !m_row.RegImbalance() && !m_row.InfoImbalance() &&
      !m_row.OpeningImbalance()) {
    return;
  }
  m_row.AcknowledgeStatus();
  m_rowDirty = true;
  StationWindows().OpenMdxWindow(symbol);
}

void CLevelOneFrame::FormatLimitTexts() {
  // A price of 0 means that no band is set and gives an empty text instead of a zero price.
  const auto text = [this](double price) {
    return price == 0 || !HasGlobal()
               ? CString()
               : StationFormatting().FormatPriceEx(price, m_format.precision);
  };
  m_row.texts[CSwRow::kTxtBandLow] = text(m_row.bandLowPrice);
  m_row.texts[CSwRow::kTxtBandHigh] = text(m_row.bandHighPrice);
}

void CLevelOneFrame::ShowLine(const CString& text, COLORREF color) {
  m_lastMessage = text;
  if (m_statusBar) m_statusBar->ShowMessage(text, color);
}

void CLevelOneFrame::UpdatePosition(const CPositionMsg& msg) {
  // The message must match the account and the root symbol that SetAccountContext stored, and also
  // the bound record; positions of other accounts pass by.
  if (msg.Sym != m_positionSymbol || msg.Acct != m_account || !m_row.quoteInfo ||
      m_row.quoteInfo->Sym != msg.Sym) {
    return;
  }
  // Signed shares, negative when short: 300 bought, 100 sold and an opening position of 50 give
  // 250.
  const int position = msg.SharesBot - msg.SharesSld + msg.OpeningPosition;
  if (position == m_position) return;
  m_position = position;
  // With PosChg at 0 a changed position also picks side and quantity in the form again.
  // ApplyPositionRule still does nothing once symbolChanged has been cleared.
  if (HasGlobal() && StationSettings().LevelOne.PosChg == 0) ApplyPositionRule(true);
  if (m_statusBar) m_statusBar->ShowPosition();
}

// Matches a pushed quote to the row, records its ticks and marks the cells it touches. Neither
// painting nor formatting happens here, so a burst of quotes costs little until the timer
// repaints.
void CLevelOneFrame::ApplyQuoteUpdate(const CQuoteMsg& quote) {
  if (!HasGlobal() || !m_row.quoteInfo) return;
  if (quote.MarketCode != 127 && !StationSession().HasMarketPermission(quote.MarketCode)) return;
  const CQuoteInfo& record = *m_row.quoteInfo;
  const char letter = quote.MarketLetter ? quote.MarketLetter : '*';
  const char recordLetter = record.MarketLetter ? record.MarketLetter : '*';
  if (record.Sym != quote.Sym || letter != recordLetter) return;
  const BYTE presence = quote.Presence[0];
  // A trade outside the regular session counts as a trade only when the station's setting asks for
  // it.
  const bool trade = (presence & CQuoteMsg::kHasLast) || (StationSettings().General.PrePostTrades &&
                                                          (presence & CQuoteMsg::kHasAltLast));
  MarkQuoteTicks(quote, trade);
  // A size or volume below 0 was not carried by the message, whereas 0 is a real value and marks
  // its cells.
  m_dirtyCells |= l1::CellsOfQuote(presence, quote.Volume >= 0,
                                   quote.BidSize >= 0 || quote.AskSize >= 0 || quote.LastSize >= 0);
  // Only a default price kept as a number has to follow the market here. ApplyDefaultPrice still
  // checks symbolChanged and priceDef before it writes.
  if (updatePrice && priceAsNum) ApplyDefaultPrice("");
  m_rowDirty = true;
}

void CLevelOneFrame::MarkQuoteTicks(const CQuoteMsg& quote, bool trade) {
  const CQuoteInfo& record = *m_row.quoteInfo;
  const BYTE presence = quote.Presence[0];
  // Countdowns are started only for highlighting that is meant to end; type 1 starts none either.
  const bool eligible = m_hilite.hiliteType != 1 && m_hilite.finite;
  const int duration = m_hilite.duration;
  if (trade) {
    // The previous last price, size and tick are pulled before the new tick is pushed below, so
    // that they still describe the trade before this one.
    m_row.PullPrevLastPrice();
    m_row.PullPrevLastSize();
    m_row.PullPrevLastTick();
    m_row.netChangeTick = SignTick(record.NetChange);
  }
  if (trade || quote.LastSize >= 0) {
    m_row.PushLastTickColor(quote.LastTick);
    if (eligible) m_row.hiliteLast = duration;
  }
  if ((presence & CQuoteMsg::kHasBid) || quote.BidSize >= 0) {
    // Bid and ask ticks are taken from the cached record, while the last trade's tick comes from
    // the message itself.
    m_row.PushBidTickColor(record.BidTick);
    if (eligible) m_row.hiliteBid = duration;
  }
  if ((presence & CQuoteMsg::kHasAsk) || quote.AskSize >= 0) {
    m_row.PushAskTickColor(record.AskTick);
    if (eligible) m_row.hiliteAsk = duration;
  }
  // A new high or low stays lit for at least 5 counts: a duration of 3 becomes 5, one of 8 stays
  // 8.
  if (eligible && (presence & CQuoteMsg::kHasHigh)) m_row.hiliteHigh = std::max(duration, 5);
  if (eligible && (presence & CQuoteMsg::kHasLow)) m_row.hiliteLow = std::max(duration, 5);
  if ((presence & CQuoteMsg::kHasOpen) || trade) m_row.altChangeTick = SignTick(record.OpenChange);
}

const l1::CellTexts& CLevelOneFrame::GetCellTexts() {
  // Texts are formatted on demand, and only for the cells marked since the last call. The
  // reference points at the frame's own cache, whose contents a later call may change.
  if (m_dirtyCells) {
    l1::FormatCells(m_row, m_format, m_dirtyCells, m_cellTexts);
    m_dirtyCells = 0;
  }
  return m_cellTexts;
}

// --- Periodic work -------------------------------------------------------------------------------

void CLevelOneFrame::OnFastTimer2() {
  // The flag stays set while the bar is hidden, so the first tick after it is shown again brings
  // it up to date.
  if (!m_rowDirty || !m_quoteBar || !m_quoteBar->IsWindowVisible()) return;
  m_rowDirty = false;
  m_quoteBar->RepaintLine();
}

void CLevelOneFrame::OnTimer1s() {
  if (m_quoteBar && m_quoteBar->CountDown()) m_rowDirty = true;
}

// --- Events --------------------------------------------------------------------------------------

void CLevelOneFrame::OnSettingsChanged(const SSettingsChange& change) {
  // Passing false keeps what belongs to this ticket; only the order defaults named in the change
  // are taken over, along with formats and highlighting.
  LoadSettings(false, change.pushedDefaults);
  RefreshCellTexts();
  ApplyTabOrder();
  ApplySideColors();
  FillDestinationCombo("");
  FillPriceCombo();
  FillTypeCombo();
  FillTifCombo();
  if (CLevelOneView* view = GetView(); view && HasGlobal()) {
    view->SymbolBox().SetAutoComplete(StationSettings().General.SymAutoComplete);
  }
  if (HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
  // Copied before the unsubscribe, which releases the record and would leave GetDisplaySymbol
  // empty for the request that follows.
  const CString symbol = GetDisplaySymbol();
  RequestQuote(symbol, false);
  m_position = 0;
  RequestQuote(symbol, true);
}

void CLevelOneFrame::OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                                         const CString& symbol) {
  // Several tickets may be open; one that is not marked as the order target ignores the symbol.
  if (!IsOrderTarget()) return;
  BringToFront();
  m_senderId = CFrameHub::SenderIdentity(source, sourceFrame);
  if (!symbol.IsEmpty()) {
    // Written to the form first, because both ways of loading below read the symbol from there.
    if (CLevelOneView* view = GetView()) view->SetSymbolText(symbol);
  }
  // With automatic quick entry a symbol arriving switches the mode on, which loads it.
  if (HasGlobal() && StationSettings().QuickOE.AutoEnable && !m_quickOeMode) {
    ToggleQuickOeMode();
  } else if (!symbol.IsEmpty()) {
    LoadSymbol("", false, true);
  }
}

void CLevelOneFrame::OnDestinationsChanged() {
  FillDestinationCombo("");
  // Refilling can leave the destination unselected. The defaults are chosen again only while
  // symbolChanged holds, so a form the trader is working in keeps its other fields.
  SelectDefaults();
}

void CLevelOneFrame::OnStationConfig() {
  FillPriceCombo();
  FillTypeCombo();
  if (CComboBox* box = DestBox(); box && HasGlobal()) {
    // The entry follows a feature bit of the station: it is added when allowed and absent, and
    // removed when present but no longer allowed, so repeated configurations neither double nor
    // leave it.
    const bool swipe = (StationConfig().Features & 0x20000u) != 0;
    const int at = box->FindStringExact(-1, "SWIPE");
    if (swipe && at < 0) box->AddString("SWIPE");
    if (!swipe && at >= 0) box->DeleteString(static_cast<UINT>(at));
  }
  if (CLevelOneViewEx* extended = GetViewEx()) extended->ApplyStationRights();
  // The symbol is kept across the two calls, since the first one releases the record that it is
  // read from. With no quote bound both calls end early.
  const CString symbol = GetDisplaySymbol();
  RequestQuote(symbol, false);
  RequestQuote(symbol, true);
}

CString CLevelOneFrame::GetLinkStepSymbol() const {
  return GetLinkGroup() > 0 ? GetDisplaySymbol() : CString();
}

void CLevelOneFrame::OnAccountsLoaded() { FillAccountCombo(); }

void CLevelOneFrame::OnStartupComplete() {
  FillAccountCombo();
  // Runs the lookup of position and borrow state again now that start-up has finished.
  SetAccountContext(true, "", "");
}

void CLevelOneFrame::OnMailIndicatorChanged() {
  if (m_statusBar) m_statusBar->ShowMailIcon();
}

void CLevelOneFrame::OnAccountsReset() {
  // The row lets go of its account items here, so that no later use reaches entries from before
  // the reset.
  m_row.itemInfo = nullptr;
  m_row.positionItem = nullptr;
}

// --- Window commands ----------------------------------------------------------------------------

void CLevelOneFrame::ToggleBar(CControlBar* bar) {
  // The layout is recalculated first and the frame then fitted to the form, so the window grows or
  // shrinks by the bar while the form keeps its size.
  if (!bar) return;
  bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
  RecalcLayout();
  if (CLevelOneView* view = GetView()) view->ResizeParentToFit(FALSE);
}

void CLevelOneFrame::OnToggleQuoteBar() { ToggleBar(m_quoteBar.get()); }

void CLevelOneFrame::OnToggleMenuBar() {
  ToggleMenuBar(kTemplate);
  RecalcLayout();
  if (CLevelOneView* view = GetView()) view->ResizeParentToFit(FALSE);
}

void CLevelOneFrame::OnUpdateToggleMenuBar(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void CLevelOneFrame::OnToggleTitleBar() {
  const bool shown = (GetStyle() & WS_CAPTION) != 0;
  // Exactly one of the two style arguments carries WS_CAPTION, which makes the same call remove or
  // add it. The flag makes Windows compute the frame anew after the change.
  ModifyStyle(shown ? WS_CAPTION : 0, shown ? 0 : WS_CAPTION, SWP_FRAMECHANGED);
  RecalcLayout();
  if (CLevelOneView* view = GetView()) view->ResizeParentToFit(FALSE);
}

void CLevelOneFrame::OnUpdateToggleTitleBar(CCmdUI* cmd) {
  cmd->SetCheck((GetStyle() & WS_CAPTION) != 0);
}

void CLevelOneFrame::OnLinkMode() { StartLinkMode(GetDisplaySymbol()); }

void CLevelOneFrame::OnAppExit() {
  if (CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr) {
    // Posted and not sent, so this handler has returned before the main window begins to close the
    // station's windows.
    main->PostMessage(WM_COMMAND, ID_APP_EXIT);
  }
}

BOOL CLevelOneFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CLevelOneFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place kept is the one the window had before it was minimised or maximised.
  const UINT command = id & 0xFFF0;
  // The masked value is compared because Windows uses the low four bits of the id itself. A window
  // that is already minimised or maximised is skipped, as its present rectangle is not the one to
  // keep.
  if ((command == SC_MINIMIZE || command == SC_MAXIMIZE) && !IsIconic() && !IsZoomed()) {
    SaveWindowPos();
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

void CLevelOneFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  // Deactivation, and activation outside link mode, end here, so ordinary window switching does
  // not change the ticket's group.
  if (state == WA_INACTIVE || !main || !main->IsLinkMode()) return;
  // Activated while link mode runs, the ticket joins the group and takes its symbol.
  SetLinkGroup(StationWindows().GetLinkGroup());
  const CString& symbol = main->GetLinkSymbol();
  if (symbol.IsEmpty()) return;
  CLevelOneView* view = GetView();
  if (!view) return;
  // For a symbol with ".O" the main window's link text is preferred when there is one. The load
  // that follows is not broadcast, since the group already has the symbol.
  view->SetSymbolText(symbol.Find(".O") >= 0 && !main->GetLinkText().IsEmpty() ? main->GetLinkText()
                                                                               : symbol);
  LoadSymbol("", false, false);
}
void CLevelOneFrame::OnToggleStatusBar() { ToggleBar(m_statusBar.get()); }

void CLevelOneFrame::OnUpdateToggleQuoteBar(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  cmd->SetCheck(m_quoteBar && m_quoteBar->IsWindowVisible());
}

void CLevelOneFrame::OnUpdateToggleStatusBar(CCmdUI* cmd) {
  cmd->SetCheck(m_statusBar && m_statusBar->IsWindowVisible());
}

void CLevelOneFrame::OnResetQuoteColumns() {
  if (!m_quoteBar) return;
  for (int i = 0; i < l1::kAllColumns; ++i) m_columnOrder[static_cast<std::size_t>(i)] = i;
  // The bar gets the identity order before its columns are built again, so that the rebuild uses
  // it.
  m_quoteBar->SetColumnOrder(m_columnOrder);
  m_quoteBar->SetupColumns(true);
  m_rowDirty = true;
}

void CLevelOneFrame::OnChooseQuoteColumns() {
  if (!m_quoteBar || !HasGlobal()) return;
  // The dialog runs its own message loop, in which the ticket itself can be closed. Members are
  // therefore read again only after the guard has confirmed the window.
  CWndGuard guard(this);
  CL1Settings dialog(this);
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  CFixedListCtrl& list = m_quoteBar->GetList();
  std::array<int, 26> widths{};
  for (int i = 0; i < l1::kQuoteColumns; ++i) {
    widths[static_cast<std::size_t>(i)] = list.GetColumnWidth(i);
  }
  // Derives the widths to show from the ticks in the dialog and the present widths. Only widths
  // change here; the column order stays.
  const std::array<int, 26> shown = CL1Settings::WidthsFor(dialog.checks, widths);
  for (int i = 0; i < l1::kQuoteColumns; ++i) {
    list.SetColumnWidth(i, shown[static_cast<std::size_t>(i)]);
  }
  m_rowDirty = true;
  // Saved at once to the ticket's section and, for the first ticket, to the template too, so the
  // choice does not depend on how the window is closed.
  SaveSettings(false, false, false);
  SaveSettings(false, true, false);
}

void CLevelOneFrame::OnOrderDefaults() {
  if (!HasGlobal()) return;
  CWndGuard guard(this);
  COeSettingsDlg dialog(this);
  // The dialog works on its own copy of the values, and nothing reaches the ticket until OK. The
  // list of copies before and after it must stay matched: a value missing from either one would be
  // lost or reset.
  COeSettingsDlg::SValues& v = dialog.values;
  v.qtyToOpen = quantityRule.qtyToOpen;
  v.qtyToClose = quantityRule.qtyToClose;
  v.qtyToInc = quantityRule.qtyToInc;
  v.qtyIsClose = quantityRule.qtyIsClose;
  v.flatPrice = flatPrice;
  v.buyPrice = buyPrice;
  v.buyInc = buyInc;
  v.sellPrice = sellPrice;
  v.sellInc = sellInc;
  v.buyStp = buyStp;
  v.sellStp = sellStp;
  v.priceAsNum = priceAsNum;
  v.priceDef = priceDef;
  v.updatePrice = updatePrice;
  v.defListed = defListed;
  v.defOtc = defOtc;
  v.defAcct = defAcct;
  v.defDest = defDest;
  // Cancel leaves the old defaults in force. After OK the form is not rewritten here; the new
  // defaults count the next time defaults are applied.
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  quantityRule.qtyToOpen = v.qtyToOpen;
  quantityRule.qtyToClose = v.qtyToClose;
  quantityRule.qtyToInc = v.qtyToInc;
  quantityRule.qtyIsClose = v.qtyIsClose;
  flatPrice = v.flatPrice;
  buyPrice = v.buyPrice;
  buyInc = v.buyInc;
  sellPrice = v.sellPrice;
  sellInc = v.sellInc;
  buyStp = v.buyStp;
  sellStp = v.sellStp;
  priceAsNum = v.priceAsNum;
  priceDef = v.priceDef;
  updatePrice = v.updatePrice;
  defListed = v.defListed;
  defOtc = v.defOtc;
  defAcct = v.defAcct;
  defDest = v.defDest;
  SaveSettings(false, false, false);
  SaveSettings(false, true, false);
}

// --- Orders built outside the form ---------------------------------------------------------------

bool CLevelOneFrame::ValidateOrder(COrderMsg& order) {
  // Trims the order's texts, then tests it field by field. The checks form one chain, so the first
  // failure wins, and its number doubles as the id of the message text; 0 means that the order
  // passed.
  const CString unknown = LoadResText(kTextUnknownCode);
  const auto isUnknown = [&](const CString& word) { return word == unknown || word == "???"; };
  order.Sym.Trim();
  order.Acct.Trim();
  order.Dest.Trim();
  UINT fault = 0;
  // For the destination SWIPE the three price checks are skipped, while side, quantity, symbol,
  // account and time in force are still tested.
  const bool priced = order.Dest != "SWIPE";
  // The side code is tested through its text: a code without a word of its own comes back as one
  // of the two placeholder words.
  if (isUnknown(OrvGuiOrderSideCodeToString(order.Side))) {
    fault = 2888;
  } else if (order.Qty <= 0) {
    fault = 2881;
  } else if (order.Sym.IsEmpty()) {
    fault = 2882;
  } else if (priced && order.PriceType == static_cast<int>(PriceTypes::Lmt) &&
             order.LmtPrice < 1e-10) {
    fault = 2889;
  } else if (priced && order.PriceType == static_cast<int>(PriceTypes::LmtStp) &&
             order.StpPrice < 1e-10) {
    fault = 2890;
  } else if (priced && order.PriceType == 0) {
    fault = 2891;
  } else if (order.Acct.IsEmpty()) {
    fault = 2884;
  } else if (HasGlobal() && !StationCache().FindAccount(order.Acct)) {
    fault = 2885;
  } else if (order.Dest.IsEmpty()) {
    fault = 2883;
  } else if (isUnknown(TifCodeToString(order.Tif, 0, 0))) {
    fault = 2887;
  }
  // Kept after a pass as well, as 0, so the member tells about the latest order checked.
  m_lastOrderFault = fault;
  if (!fault) return true;
  // A refused order may be handed to a ticket for correction. When that succeeds, the message box
  // is left out, but the result is still false.
  if (HasGlobal() && hotkeys::HandRefusedOrderToTicket(order, currentHotKey, this)) {
    return false;
  }
  XMessageBox(GetSafeHwnd(), LoadResText(fault), LoadResText(kTextDomeCaption), MB_ICONEXCLAMATION,
              nullptr);
  return false;
}

// --- Orders the ticket opens on ----------------------------------------------------------------

const COrderUpdateItem* CLevelOneFrame::ChangeOrderRecord() const {
  // Looked up by number at each use and not kept, so a caller sees the record that the cache has
  // now, or null if there is none.
  if (changeOrderNumber <= 0 || !HasGlobal()) return nullptr;
  return StationCache().FindOrderByNumber(changeOrderNumber);
}

void CLevelOneFrame::ApplyOpenerFields(COrderMsg& order) const {
  if (openerOrderMsg) {
    order.Source = 'C';
    order.Display = openerOrderMsg->Display;
  }
  ApplyChangeParent(order);
}

void CLevelOneFrame::ApplyChangeParent(COrderMsg& order) const {
  const COrderUpdateItem* record = ChangeOrderRecord();
  // The link to the original order is made only while symbol and side still match it. If the
  // trader has changed either one, the order goes out without a parent.
  if (!record || record->Sym != order.Sym || record->Side != order.Side) return;
  order.ParentRecordId = record->RecordId;
  order.OrderFlags |= 0x1000000;
  if (openerFlag) order.OrderFlags |= 0x100;
}

bool CLevelOneFrame::IsOneOrderTicket() const {
  return !openerSide.IsEmpty() || changeOrderNumber > 0 || openerOrderMsg != nullptr;
}

namespace {

// What an order puts into the form, from an order record or an order message alike.
struct SOrderTexts {
  CString symbol;
  CString account;
  CString price;
  CString type;
  // Goes into the stop field of the extended form, and only when it is not 0.
  double secondPrice = 0;
  int quantity = 0;
  CString dest;
  char side = 0;
  CString tif;
  CString broker;
  CString station;
  CString commission;
  CString currency;
};

// Writes an order into the form and stops after the common fields when the plain layout is shown.
// What a list does not contain is treated per field: an account is typed in, a destination is
// added, and an unknown side, time in force or currency is left unselected.
void FillForm(CLevelOneView& view, const SOrderTexts& o) {
  if (!o.symbol.IsEmpty()) view.SetSymbolText(o.symbol);
  if (view.AccountBox().SelectString(-1, o.account) < 0) view.AccountBox().SetWindowText(o.account);
  view.SetPriceText(o.price);
  CString quantity;
  quantity.Format("%d", o.quantity);
  view.QuantityField().SetWindowText(quantity);
  if (!o.dest.IsEmpty() && view.DestBox().SelectString(-1, o.dest) < 0) {
    view.DestBox().AddString(o.dest);
    view.DestBox().SelectString(-1, o.dest);
  }
  if (view.SideBox().SelectString(-1, OrvGuiOrderSideCodeToString(o.side)) < 0) {
    view.SideBox().SetCurSel(-1);
  }
  auto* extended = dynamic_cast<CLevelOneViewEx*>(&view);
  if (!extended) return;
  if (extended->TifBox().SelectString(-1, o.tif) < 0) extended->TifBox().SetCurSel(-1);
  // Follows the choice of time in force, on which the rule for the date depends.
  extended->ApplyGoodTilDateRule();
  extended->BrokerField().SetWindowText(o.broker);
  extended->StationBox().SetWindowText(o.station);
  // An empty or unlisted commission falls back to the entry whose text has the id 2861.
  if (o.commission.IsEmpty() || extended->CommissionBox().SelectString(-1, o.commission) < 0) {
    extended->CommissionBox().SelectString(-1, LoadResText(2861));
  }
  if (extended->CurrencyBox().SelectString(-1, o.currency) < 0) {
    extended->CurrencyBox().SetCurSel(-1);
  }
  extended->SelectType(o.type);
  if (o.secondPrice != 0) extended->StopField().SetWindowText(DoubleToDisplayString(o.secondPrice));
}

}  // namespace

void CLevelOneFrame::ApplyOrderRecord() {
  const COrderUpdateItem* record = ChangeOrderRecord();
  CLevelOneView* view = GetView();
  // Needs symbolChanged, so an update for a symbol whose form the trader is already editing does
  // not overwrite it.
  if (!record || !view || !symbolChanged || !HasGlobal()) return;
  SOrderTexts o;
  o.symbol = record->Sym;
  // What the opener passed on goes before the record's own account; price and time in force are
  // treated the same way below.
  o.account = openerAccount.IsEmpty() ? record->Acct : openerAccount;
  GetOrderItemPriceFields(*record, o.price, o.secondPrice, o.type);
  if (!openerPrice.IsEmpty()) o.price = openerPrice;
  o.quantity = record->Qty;
  // The destination of the symbol's exchange is preferred, and the order's original destination
  // serves only when that is empty.
  o.dest = StationDests().GetListExchDest(m_row.quoteInfo.get(), 'E');
  if (o.dest.IsEmpty()) o.dest = record->Dest;
  o.side = record->Side;
  o.tif = openerTif.IsEmpty() ? CString(TifCodeToString(record->Tif, 0, 0)) : openerTif;
  o.broker = record->ExecBroker;
  o.station = record->Station;
  o.commission = record->CommName;
  FillForm(*view, o);
  ApplySideColors();
  // Must be off before SetAccountContext, which would otherwise apply the opener's side with its
  // default quantity and price over the fields just filled.
  useOpenerTexts = false;
  SetAccountContext(false, "", "");
}

void CLevelOneFrame::ApplyOrderMsg() {
  CLevelOneView* view = GetView();
  if (!openerOrderMsg || !view) return;
  const COrderMsg& msg = *openerOrderMsg;
  SOrderTexts o;
  o.symbol = msg.Sym;
  o.account = msg.Acct;
  CFormatting::GetOrderMsgPriceFields(msg, o.price, o.secondPrice, o.type);
  o.quantity = msg.Qty;
  o.dest = msg.Dest;
  o.side = msg.Side;
  o.tif = TifCodeToString(msg.Tif, 0, 0);
  o.broker = msg.ExecBroker;
  o.station = msg.Station;
  o.commission = msg.CommName;
  o.currency = msg.Currency;
  FillForm(*view, o);
  ApplySideColors();
  // The form is already complete at this point. Loading without `force` does not clear it, and
  // ApplyQuoteReply leaves it alone on the first reply because the handed-over order is set.
  if (!o.symbol.IsEmpty()) LoadSymbol(o.symbol, false, true);
  useOpenerTexts = false;
  SetAccountContext(false, "", "");
}

// --- Cancels ------------------------------------------------------------------------------------

void CLevelOneFrame::OnCancelCommand(UINT id) {
  for (const SCancelCommand& command : kCancelCommands) {
    if (command.id != id) continue;
    // An action without a matching cancel gives null, and the command then does nothing.
    if (const hotkeys::SSymbolCancel* cancel = hotkeys::FindSymbolCancel(command.action))
      CancelSymbolOrders(*cancel);
  }
}

bool CLevelOneFrame::CancelSymbolOrders(const hotkeys::SSymbolCancel& cancel) {
  if (!HasGlobal()) return false;
  // A copy, because the question below lets messages run, and the record it comes from may be
  // released meanwhile.
  const CString symbol = m_row.quoteInfo ? m_row.quoteInfo->Sym : CString();
  if (symbol.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNothingToCancel), LoadResText(kTextDomeCaption),
                MB_ICONEXCLAMATION, nullptr);
    return false;
  }
  // The quote may have gone while the question was open.
  if (!hotkeys::ConfirmSymbolCancel(StationSettings(), cancel, symbol, this) || !m_row.quoteInfo)
    return false;
  // The instrument is read from the record only after the question, which is why the test above
  // checks the record once more.
  hotkeys::RunSymbolCancel(StationCache(), cancel, symbol, m_row.quoteInfo->Instrument);
  return true;
}

// --- Account context and defaults ----------------------------------------------------------------

void CLevelOneFrame::SetAccountContext(bool chosen, CString symbol, CString account) {
  CLevelOneView* view = GetView();
  // Rebuilds all that depends on the pair of symbol and account: title, position, status bar,
  // borrow request and, in some cases, side and quantity. Empty arguments are taken from the form.
  if (symbol.IsEmpty() && view) symbol = view->GetSymbolText();
  if (account.IsEmpty() && AccountBox()) AccountBox()->GetWindowText(account);
  symbol.Trim();
  account.Trim();
  // `chosen` counts only during this call; it decides whether a pending quantity is filled in, and
  // the member is set to true again at the end.
  m_accountChosen = chosen;
  UpdateTitle(account);
  if (HasGlobal()) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    // Positions are matched by root symbol without the share class, in UpdatePosition as well as
    // in the lookup below.
    m_positionSymbol = root;
  } else {
    m_positionSymbol = symbol;
  }
  m_account = account;
  // Stays 0 when the cache has no item for this account and symbol.
  m_position = 0;
  if (HasGlobal()) {
    // Without a quote, or with a record that names no instrument, the lookup uses 'E'.
    const char instrument = m_row.quoteInfo ? m_row.quoteInfo->Instrument : 0;
    if (const CPositionItemEx* item = StationCache().Positions().FindPositionItem(
            m_positionSymbol, account, instrument ? instrument : 'E')) {
      m_position = item->Position;
    }
  }
  if (m_statusBar) m_statusBar->ShowPosition();
  if (useOpenerTexts) {
    // An opener that named a side gets that side with its quantity and price. Without a side, the
    // position rule sets the quantity and price but leaves the side box alone.
    if (!openerSide.IsEmpty() && SideBox()) {
      SideBox()->SelectString(-1, openerSide);
      ApplySideColors();
      ApplyDefaults(openerSide, false, true);
      // A price the opener chose (a book row's) stands whatever the default prices say.
      if (!openerPrice.IsEmpty() && GetView()) GetView()->SetPriceText(openerPrice);
    } else {
      ApplyPositionRule(false);
    }
  } else if (m_accountChosen && quantityPending) {
    // A quantity left pending earlier is filled in now that the account's position is known; the
    // flag is cleared below so that this happens once.
    ApplyPositionRule(false);
  }
  m_accountChosen = true;
  quantityPending = false;
  RequestBorrowInfo();
}

void CLevelOneFrame::RequestBorrowInfo() {
  // The old answer belongs to another pair, so the flag is off until the reply arrives in
  // OnReplyMsg. With no account, the star account or no symbol, no request goes out and it stays
  // off.
  m_borrowFlag1 = false;
  if (m_statusBar) m_statusBar->ShowEtb();
  if (!HasGlobal() || m_account.IsEmpty() || m_account == "*" || m_positionSymbol.IsEmpty()) return;
  CStationSession& session = StationSession();
  if (!session.HasMainConnection()) return;
  CGeneralMsg request;
  request.MsgType = MsgTypes::EtbInfoRqstMsg;
  request.Object = m_account;
  // Account and symbol joined by a comma; the reply is later read against the same two members.
  request.Value = m_account + "," + m_positionSymbol;
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
}

CString CLevelOneFrame::GetDefaultDest(const CString& symbol) const {
  // The order of preference is the opener's destination, the symbol's own, and then the ticket's
  // default. A default of "*" means the destination of the symbol's exchange.
  if (useOpenerTexts && !openerDest.IsEmpty()) return openerDest;
  if (!HasGlobal()) return defDest;
  const CDestServices& dests = StationDests();
  CString own = dests.GetSymbolDest(symbol);
  if (!own.IsEmpty()) return own;
  if (defDest == "*") return dests.GetListExchDest(m_row.quoteInfo.get(), 'E');
  return defDest;
}

CString CLevelOneFrame::GetDefaultAccount(const CString& symbol, const CString& dest) {
  // Preference runs from the opener's account over the one tied to the symbol and the one that
  // holds a position to the ticket's default. A default of "*" asks for the account of the
  // destination, so that must be settled before this is called.
  if (symbol.IsEmpty()) return CString();
  if (useOpenerTexts && !openerAccount.IsEmpty()) return openerAccount;
  if (!HasGlobal()) return defAcct == "*" ? CString() : defAcct;
  const CDestServices& dests = StationDests();
  CString own = dests.GetQuoteRecordText(symbol);
  if (!own.IsEmpty()) return own;
  if (CString found = orderlists::AccountByPosition(symbol); !found.IsEmpty()) return found;
  if (defAcct == "*") {
    CString text = dests.GetDestInfoText(dest, 'E');
    // An empty text, a star and a single space all mean that the destination names no account.
    if (!text.IsEmpty() && text != "*" && text != " ") return text;
    // Without any default the first account of the station is proposed.
    CComboBox* box = AccountBox();
    if (box && box->GetCount() > 0) {
      CString first;
      box->GetLBText(0, first);
      return first;
    }
    return CString();
  }
  return defAcct;
}

void CLevelOneFrame::SelectDefaults() {
  // Fills destination, account, broker and commission for a newly loaded symbol, in that order,
  // because the account depends on the destination and the commission on the account.
  if (!symbolChanged) return;
  CLevelOneView* view = GetView();
  if (!view) return;
  CString symbol = view->GetSymbolText();
  symbol.Trim();
  const CString dest = GetDefaultDest(symbol);
  CComboBox& destBox = view->DestBox();
  // An empty text is tested separately, since a list search for an empty prefix can match an
  // entry.
  if (destBox.SelectString(-1, dest) < 0 || dest.IsEmpty()) destBox.SetCurSel(-1);
  // Read back from the box and not taken from `dest`: the search goes by prefix, and the selected
  // entry may be longer than the text looked for, or nothing may be selected.
  CString chosenDest;
  destBox.GetWindowText(chosenDest);
  const CString account = GetDefaultAccount(symbol, chosenDest);
  CComboBox& accountBox = view->AccountBox();
  if (accountBox.SelectString(-1, account) < 0) accountBox.SetWindowText(account);
  if (CLevelOneViewEx* extended = GetViewEx(); extended && HasGlobal()) {
    const bool stock = StationSymbols().IsStockSymbol(symbol, m_row.quoteInfo.get());
    extended->BrokerField().SetWindowText(stock ? defListed : defOtc);
    extended->StationBox().SetCurSel(-1);
    extended->UpdateTifDefault();
    extended->UpdateCurrencyDefault();
  }
  SelectCommission("");
  SetAccountContext(true, "", "");
  // With opener texts, SetAccountContext above has already set the quantity and price, and with
  // submitOnQuote the reply handler applies the defaults itself. The opener's texts are then used
  // up and do not return for the next symbol.
  if (!useOpenerTexts && !submitOnQuote) ApplyDefaults("", false, false);
  useOpenerTexts = false;
}

int CLevelOneFrame::GetDefaultQuantity(const CString& sideText, const CString& symbol,
                                       bool useOpenerQuantity) {
  // The signed position, the side and the symbol's lot sizes are handed to the shared rule. The
  // opener's quantity takes part only when the caller asks for it, so it does not come back on
  // later symbols.
  l1::SQuantitySources sources;
  if (useOpenerQuantity) sources.opener = openerQuantity;
  if (HasGlobal()) {
    const CSymbolTests& symbols = StationSymbols();
    sources.lotSize = symbols.GetSymbolLotSize(symbol);
    sources.roundLot = symbols.GetSymbolRoundLot(symbol);
  }
  return l1::DefaultQuantity(FamilyOfText(sideText) == l1::SideFamily::Buy, m_position,
                             quantityRule, sources);
}

void CLevelOneFrame::ApplyDefaults(CString sideText, bool skipQuantity, bool useOpenerQuantity) {
  // Once symbolChanged is off, as after RefreshView, what the trader typed stays untouched.
  if (!symbolChanged) return;
  CLevelOneView* view = GetView();
  if (!view) return;
  if (sideText.IsEmpty()) view->SideBox().GetWindowText(sideText);
  if (!skipQuantity) {
    SetFormQuantity(GetDefaultQuantity(sideText, view->GetSymbolText(), useOpenerQuantity));
  }
  ApplyDefaultPrice(sideText);
}

void CLevelOneFrame::ApplyDefaultPrice(const CString& sideTextArg) {
  // priceDef switches the default price off as a whole; the field then keeps its text, while
  // quantities are still filled in.
  if (!symbolChanged || !priceDef) return;
  CLevelOneView* view = GetView();
  if (!view) return;
  CString sideText = sideTextArg;
  if (sideText.IsEmpty()) view->SideBox().GetWindowText(sideText);
  WriteDefaultPrice(FamilyOfText(sideText) == l1::SideFamily::Buy);
}

// Writes the default price for one side and returns the stop preset behind it, which
// ReplacePriceKeyword needs to decide on the layout.
int CLevelOneFrame::WriteDefaultPrice(bool buy) {
  CLevelOneView* view = GetView();
  if (!view) return 0;
  // With a reference price the ticket's own words and offsets count. Without one, for instance
  // before the first trade or with no quote, the station's separate presets replace word, offset
  // and stop together.
  const bool quoted = m_row.quoteInfo && GetQuoteRefPrice(m_row.quoteInfo.get()) != 0;
  CString keyword;
  double offset = 0;
  int stop = 0;
  if (quoted) {
    keyword = buy ? buyPrice : sellPrice;
    offset = buy ? buyInc : sellInc;
    stop = buy ? buyStp : sellStp;
  } else if (HasGlobal()) {
    const auto& general = StationSettings().VurGeneral;
    keyword = buy ? general.BuyPricePre : general.SellPricePre;
    offset = buy ? general.BuyIncPre : general.SellIncPre;
    stop = buy ? general.BuyStpPre : general.SellStpPre;
  }
  // The stop preset chooses the extended form's order type, now or when the form switches.
  pendingTypeChoice = stop;
  if (CLevelOneViewEx* extended = GetViewEx()) {
    extended->StopField().SetWindowText("");
    // Preset 1 picks the order type with text id 2823, preset 2 the one with 2824, and any other
    // value hands over an empty text.
    extended->SelectType(stop == 1 ? LoadResText(2823) : stop == 2 ? LoadResText(2824) : CString());
  }
  CString text = PriceAndIncToStr(keyword, offset);
  if (useOpenerTexts && !openerPrice.IsEmpty()) text = openerPrice;
  // A word is turned into a number only if it yields more than 0; otherwise the word stays in the
  // field.
  if (priceAsNum && HasGlobal() && !text.IsEmpty() && !CFormatting::IsNumericPriceText(text)) {
    const double value = StationFormatting().ParsePriceText(text, m_row.quoteInfo.get(), nullptr);
    if (value > 0) text = DoubleToDisplayString(value);
  }
  view->SetPriceText(text);
  // When the trader is already in the price field the new text is selected, so that typing
  // replaces it.
  if (GetFocus() == &view->PriceBox().GetCombo().GetEdit()) {
    view->PriceBox().GetCombo().GetEdit().SetSel(0, -1);
  }
  return stop;
}

bool CLevelOneFrame::ReplacePriceKeyword() {
  CLevelOneView* view = GetView();
  if (!view) return false;
  // Prepares the price field for stepping. A text that does not start with a letter is left alone
  // and reported as ready; a bare word is replaced by the default price, and the result tells
  // whether the field now starts with something other than a letter.
  const auto startsWithLetter = [](CString text) {
    text.Trim();
    return !text.IsEmpty() && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
  };
  // A number, or a reference word with its offset, steps as it is.
  if (!startsWithLetter(view->GetPriceText())) return true;
  if (!priceDef) return false;
  CString side;
  view->SideBox().GetWindowText(side);
  const int stop = WriteDefaultPrice(side == LoadResText(2709));
  // The plain form has no order type, so the choice stays pending until the switch. The switch is
  // posted because it destroys the present form, which may still be running the call that led
  // here.
  if ((stop == 1 || stop == 2) && !GetViewEx()) {
    // The stop type lives in the extended layout.
    PostMessage(kMsgSwitchLayout);
  } else {
    pendingTypeChoice = 0;
  }
  return !startsWithLetter(view->GetPriceText());
}

void CLevelOneFrame::ApplyPositionRule(bool selectSide) {
  // Derives side and quantity from the position. It does nothing once symbolChanged is cleared, so
  // position updates do not disturb a form in use.
  if (!symbolChanged) return;
  CLevelOneView* view = GetView();
  if (!view) return;
  const bool flatBuys = flatPrice == LoadResText(kLevelOneFrameFlatBuys);
  const l1::SSideAndQuantity pick = l1::PositionRule(m_position, flatBuys, quantityRule);
  int quantity = pick.quantity;
  if (HasGlobal()) {
    const CSymbolTests& symbols = StationSymbols();
    const CString symbol = view->GetSymbolText();
    // A lot known for the symbol replaces the rule's quantity, and the lot size has the last word:
    // a rule quantity of 300 with a round lot of 100 and a lot size of 10 ends as 10.
    if (const int lot = symbols.GetSymbolRoundLot(symbol); lot > 0) quantity = lot;
    if (const int lot = symbols.GetSymbolLotSize(symbol); lot > 0) quantity = lot;
  }
  // A negative quantity means that the rule has none to offer, and the field is emptied.
  if (quantity >= 0) {
    SetFormQuantity(quantity);
  } else {
    view->QuantityField().SetWindowText("");
  }
  const CString side = OrvGuiOrderSideCodeToString(pick.side);
  // Only the side box depends on `selectSide`; the price is written for the rule's side either
  // way.
  if (selectSide) ChooseSide(side);
  ApplyDefaultPrice(side);
}

// --- The form's lists and colours ----------------------------------------------------------------

void CLevelOneFrame::FillAccountCombo() {
  CComboBox* box = AccountBox();
  if (!box || !HasGlobal()) return;
  CString text;
  // Kept because emptying the list also clears the text. Below it is selected again or, when it is
  // not listed, typed back in, so an account entered by hand survives a refill.
  box->GetWindowText(text);
  box->ResetContent();
  for (const auto& [key, acct] : StationCache().GetAccounts()) {
    if (!key.IsEmpty()) box->AddString(key);
  }
  if (box->SelectString(-1, text) < 0) box->SetWindowText(text);
}

void CLevelOneFrame::FillDestinationCombo(const CString&) {
  CComboBox* box = DestBox();
  if (!box || !HasGlobal()) return;
  CString text;
  box->GetWindowText(text);
  orderlists::FillEquityDestinations(*box, -1);
  // Unlike the account, a destination that is no longer listed is not written back; the box is
  // left without a choice.
  if (text.IsEmpty() || box->SelectString(-1, text) < 0) box->SetCurSel(-1);
}

void CLevelOneFrame::FillPriceCombo() {
  CLevelOneView* view = GetView();
  if (!view) return;
  // Kept across the refill and written back unchanged, so that rebuilding the list does not alter
  // the price.
  CString text = view->GetPriceText();
  view->PriceBox().GetCombo().Fill(false, true);
  view->SetPriceText(text);
}

void CLevelOneFrame::FillTypeCombo() {
  CLevelOneViewEx* view = GetViewEx();
  if (!view || !HasGlobal()) return;
  CComboBox& box = view->TypeBox();
  CString text;
  box.GetWindowText(text);
  box.ResetContent();
  const auto& features = StationConfig().Features;
  const bool extendedTypes = (features & 0x100u) != 0;
  const CStringList& listed = StationSettings().TypeList;
  // An order type is offered only if the station's rights allow it and the user's settings list
  // names it.
  const auto add = [&](UINT id, bool allowed) {
    const CString word = LoadResText(id);
    if (allowed && listed.Find(word)) box.AddString(word);
  };
  // Station type 'L' gets one type at most here, whatever the user's list says. The entry with
  // text id 2681 is added for every station afterwards.
  if (StationSession().GetStationType() == 'L') {
    if (extendedTypes) box.AddString(LoadResText(2824));
  } else {
    add(2823, true);
    add(2712, true);
    add(3064, true);
    add(2824, extendedTypes);
    add(2713, extendedTypes);
    add(2714, (features & 0x10000u) != 0);
  }
  box.AddString(LoadResText(2681));
  AdjustFunariType(m_row.symbol);
  if (text.IsEmpty() || box.SelectString(-1, text) < 0) box.SetCurSel(-1);
}

void CLevelOneFrame::FillTifCombo() {
  CLevelOneViewEx* view = GetViewEx();
  if (!view || !HasGlobal()) return;
  CComboBox& box = view->TifBox();
  CString text;
  box.GetWindowText(text);
  box.ResetContent();
  // Station type 'L' is limited to DAY. Others see the times in force named in the user's list, in
  // the fixed order of the loop, with the last one also needing an option bit.
  if (StationSession().GetStationType() == 'L') {
    box.AddString("DAY");
  } else {
    const CStringList& listed = StationSettings().TifList;
    for (const char* tif : {"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}) {
      if (listed.Find(tif)) box.AddString(tif);
    }
    const CString gtd = LoadResText(5720);
    if ((StationConfig().Options & 0x8) != 0 && listed.Find(gtd)) box.AddString(gtd);
  }
  if (text.IsEmpty() || box.SelectString(-1, text) < 0) box.SetCurSel(-1);
}

void CLevelOneFrame::FillCommissionBox() {
  CLevelOneViewEx* view = GetViewEx();
  if (!view) return;
  orderlists::FillCommissions(view->CommissionBox());
  SelectCommission("");
}

void CLevelOneFrame::SelectCommission(CString account) {
  CLevelOneViewEx* view = GetViewEx();
  // The commission follows the account only while the form still takes defaults; a commission
  // picked for a symbol in progress stays.
  if (!view || !symbolChanged) return;
  if (account.IsEmpty()) view->AccountBox().GetWindowText(account);
  orderlists::SelectAccountCommission(view->CommissionBox(), account);
}

// Exchanges the order form for one of the given class and carries the entered texts over. It
// returns true without work when no class is given or that class is already active, and false when
// the new form cannot be created, in which case the old one stays in place.
bool CLevelOneFrame::SwitchLayout(const CRuntimeClass* viewClass) {
  CLevelOneView* old = GetView();
  if (!viewClass || (old && old->GetRuntimeClass() == viewClass)) return true;
  // The bar stores its columns before the frame is laid out again below.
  if (m_quoteBar) m_quoteBar->SaveColumnLayout();
  // The form's texts as the old layout holds them.
  CString symbol;
  CString dest;
  CString side;
  CString quantity;
  CString account;
  CString price;
  std::vector<CString> history;
  if (old) {
    symbol = old->GetSymbolText();
    old->DestBox().GetWindowText(dest);
    old->SideBox().GetWindowText(side);
    old->QuantityField().GetWindowText(quantity);
    old->AccountBox().GetWindowText(account);
    price = old->GetPriceText();
    CSymbolCombo& box = old->SymbolBox();
    for (int i = 0; i < box.GetCount(); ++i) {
      CString entry;
      box.GetLBText(i, entry);
      history.push_back(entry);
    }
    // Frees the pane id, which the new form needs in order to be laid out in the middle of the
    // frame. If creation fails, the id is given back.
    old->SetDlgCtrlID(0);
  }
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = GetActiveDocument();
  context.m_pCurrentFrame = this;
  auto* view = dynamic_cast<CLevelOneView*>(CreateView(&context, IDW_PANE_FIRST));
  if (!view) {
    if (old) old->SetDlgCtrlID(IDW_PANE_FIRST);
    return false;
  }
  SetActiveView(view, FALSE);
  // The old form's controls go with it.
  m_focusTarget = nullptr;
  // Sent by hand, because creating the view does not do it. It has to come before the fields are
  // filled, as the form prepares its controls at this point.
  view->SendMessage(WM_INITIALUPDATE);
  for (const CString& entry : history) view->SymbolBox().AddString(entry);
  view->SetSymbolText(symbol);
  if (!dest.IsEmpty()) {
    if (view->DestBox().FindStringExact(-1, dest) < 0) view->DestBox().AddString(dest);
    view->DestBox().SelectString(-1, dest);
  }
  if (side.IsEmpty() || view->SideBox().SelectString(-1, side) < 0) view->SideBox().SetCurSel(-1);
  CString count;
  // The quantity goes through the field's own conversion, so a text in another notation arrives in
  // the new form as a plain number.
  count.Format("%d", view->QuantityField().QtyToNum(quantity));
  view->QuantityField().SetWindowText(count);
  if (view->AccountBox().SelectString(-1, account) < 0) view->AccountBox().SetWindowText(account);
  view->SetPriceText(price);
  view->PriceBox().GetCombo().GetEdit().SetDecimal(true);
  if (CLevelOneViewEx* extended = GetViewEx()) {
    extended->StopField().SetDecimal(true);
    extended->UpdateAllOrNoneDefault();
    extended->UpdateTifDefault();
    extended->UpdateCurrencyDefault();
    const bool stock =
        HasGlobal() && StationSymbols().IsStockSymbol(symbol.Trim(), m_row.quoteInfo.get());
    extended->BrokerField().SetWindowText(stock ? defListed : defOtc);
    // Completes what WriteDefaultPrice left pending while the plain form could not show a type. It
    // is cleared afterwards, so the next switch does not choose it again.
    if (pendingTypeChoice == 1 || pendingTypeChoice == 2) {
      extended->SelectType(LoadResText(pendingTypeChoice == 1 ? 2823 : 2824));
    }
    pendingTypeChoice = 0;
    extended->UpdateControlStates();
  }
  ApplyTickSizes(m_row.symbol);
  ApplyRoundLot(m_row.symbol);
  UpdateTitle("");
  ApplyTabOrder();
  ApplySideColors();
  // Refilled after the texts were carried over; both fill methods read the current text and select
  // it again.
  FillAccountCombo();
  FillDestinationCombo("");
  FillCommissionBox();
  RecalcLayout();
  view->ResizeParentToFit(FALSE);
  // Destroyed last, when the new form is active and laid out, so the frame is not left without a
  // form in between.
  if (old) old->DestroyWindow();
  return true;
}

void CLevelOneFrame::CentreOverOpener() {
  if (!HasGlobal() || !m_centreOnId) return;
  const CStationWindows& windows = StationWindows();
  // A place the ticket owner kept wins.
  if (const CBaseFrame* owner =
          m_placeOwnerId ? windows.FindFrameByWireId(m_placeOwnerId) : nullptr;
      owner && owner->GetTicketPlace().x >= 0 && owner->GetTicketPlace().y >= 0) {
    return;
  }
  // The opener may have closed meanwhile, and then the ticket stays where it was created.
  CBaseFrame* over = windows.FindFrameByWireId(m_centreOnId);
  if (!over || !over->GetSafeHwnd()) return;
  CRect area;
  over->GetWindowRect(&area);
  CRect own;
  GetWindowRect(&own);
  // The caption height is passed only when the opener is itself a ticket; for others it is 0. The
  // virtual screen spans the monitors together, and its origin can be negative, which is why
  // origin and size are both handed over.
  const CPoint place = l1::CentredPlace(
      area, own.Size(), over->GetKind() == kKind ? GetSystemMetrics(SM_CYCAPTION) : 0,
      CPoint(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)),
      CSize(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)));
  SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CLevelOneFrame::OnSwitchLayoutMsg(WPARAM, LPARAM) {
  // Does nothing when the extended form is already there, so a message posted twice has no second
  // effect.
  if (CLevelOneView* view = GetView(); view && !view->IsExtended()) {
    view->SwitchToExtendedLayout();
  }
  return 0;
}

LRESULT CLevelOneFrame::OnSwitchAndRunHotKey(WPARAM, LPARAM) {
  CWndGuard guard(this);
  OnSwitchLayoutMsg(0, 0);
  // The switch can end the ticket or fail to produce the extended form. The hot key runs only when
  // the window is alive and that form is active.
  if (!guard.IsAlive() || !GetViewEx()) return 0;
  OnHotKey(currentHotKey, false);
  return 0;
}

void CLevelOneFrame::ApplySideColors() {
  CLevelOneView* view = GetView();
  CString side;
  // With the colour setting off the side text stays empty, which leads to the system colours below
  // just as an unchosen side does.
  if (view && HasGlobal() && StationSettings().LevelOne.ColorCtrls) {
    view->SideBox().GetWindowText(side);
  }
  COLORREF button = GetSysColor(COLOR_BTNFACE);
  const l1::SideFamily family = side.IsEmpty() ? l1::SideFamily::None : FamilyOfText(side);
  if (family == l1::SideFamily::Buy) {
    m_sideBack = button = RGB(0, 0, 255);
    m_sideText = RGB(255, 255, 255);
  } else if (family == l1::SideFamily::Sell) {
    m_sideBack = button = RGB(255, 0, 0);
    m_sideText = RGB(255, 255, 255);
  } else if (family == l1::SideFamily::Short) {
    m_sideBack = button = RGB(192, 0, 192);
    m_sideText = RGB(255, 255, 255);
  } else {
    m_sideBack = GetSysColor(COLOR_WINDOW);
    m_sideText = GetSysColor(COLOR_WINDOWTEXT);
  }
  if (!m_sideBrush) m_sideBrush = std::make_unique<CBrush>();
  // The brush object holds one GDI handle at a time, so the old one is released before the new
  // colour is created; otherwise each change of side would leak a brush.
  m_sideBrush->DeleteObject();
  m_sideBrush->CreateSolidBrush(m_sideBack);
  // The brush and the stored colours are brought up to date even without a form, so one created
  // later finds them ready.
  if (!view) return;
  view->SideBox().Invalidate();
  COrvButton& send = view->SendButton();
  send.m_faceColor = button;
  // White lettering suits only the side colours; with the plain button face the system's button
  // text colour is used.
  send.m_textColor = button == GetSysColor(COLOR_BTNFACE) ? GetSysColor(COLOR_BTNTEXT) : m_sideText;
  send.Invalidate();
}

HBRUSH CLevelOneFrame::GetSideBrush() const {
  // Null until ApplySideColors has run once. The handle changes at each call of that method, so it
  // must not be kept across one.
  return m_sideBrush ? static_cast<HBRUSH>(*m_sideBrush) : nullptr;
}

void CLevelOneFrame::ApplyTickSizes(const CString& symbol) {
  // Run again after a symbol, borrow or layout change, because the sizes depend on the symbol and
  // the second borrow flag and belong to one form's price field.
  if (CLevelOneView* view = GetView()) {
    orderlists::ApplyTickSizes(view->PriceBox().GetCombo().GetEdit(), symbol, m_borrowFlag2);
  }
}

void CLevelOneFrame::ApplyRoundLot(const CString& symbol) {
  if (CLevelOneView* view = GetView()) orderlists::ApplyRoundLot(view->QuantityField(), symbol);
}

void CLevelOneFrame::SetFormPrice(const CString& price) {
  if (CLevelOneView* view = GetView()) view->SetPriceText(price);
}

void CLevelOneFrame::SetFormQuantity(int quantity) {
  CLevelOneView* view = GetView();
  if (!view) return;
  CString text;
  text.Format("%d", quantity);
  view->QuantityField().SetWindowText(text);
  // While the trader is in the field its text is selected, so the next digit replaces the proposed
  // quantity.
  if (GetFocus() == &view->QuantityField()) view->QuantityField().SetSel(0, -1);
}

void CLevelOneFrame::ChooseSide(const CString& sideText) {
  CComboBox* box = SideBox();
  if (!box) return;
  // Selecting from code raises no selection-change notice in Windows, so the colours are set here
  // explicitly.
  box->SelectString(-1, sideText);
  ApplySideColors();
}
