/*
 * Shows summary rows of executions in an upper list and their totals in a lower one, both inside
 * one frame. The frame receives trade, position and quote messages and hands them to the upper
 * pane, whose model keeps the rows; trade and position changes end with new totals pushed to the
 * lower pane. Both lists draw, copy and save their layout through a shared base, which asks a
 * column table for each cell's text. The look is loaded before the panes are created, and the rows
 * are built only once the frame is ready.
 */
#include "manager/market/tradesum/TradeSumWindow.h"

#include <algorithm>
#include <cstring>

#include "guilib/ColumnTable.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/tradesum/TsSettingsDlg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// With 1 put in, this must give exactly kTsFirstSection: SaveSettings compares the two to decide
// whether the template is written as well.
constexpr const char* kTsSectionFormat = "TradeSummary-%d";
constexpr const char* kTsFirstSection = "TradeSummary-1";
constexpr UINT kTextTsTitle = 382;
constexpr UINT kTextTsShort = 3754;
constexpr UINT kTextTsTotal = 3755;
constexpr UINT kTextTsExportProposed = 8650;
constexpr int kTsFillerWidth = 70;
constexpr int kTsCellInset = 4;
constexpr int kTsMailPaneWidth = 15;
constexpr int kTsProgressRange = 100000;
// The station's right to see back-office accounts.
constexpr std::uint32_t kTsBoAcctRight = 0x01000000;

// The look of a window with no saved settings: the colours as given for a new window.
constexpr std::array<const char*, STsLook::kColourCount> kTsColourKeys = {
    "FirstColor",    "SecondColor",    "ThirdColor",     "BuyTextColor",
    "SellTextColor", "ShortTextColor", "TotalTextColor", "GridColor"};
// Paired by index with kTsColourKeys, and that index is also the place in STsLook's colours. A
// colour added or moved has to change in all of them together, or LoadLook reads one colour under
// the key of another.
constexpr std::array<const char*, STsLook::kColourCount> kTsColourDefaults = {
    "0 0 0", "0 0 0", "0 0 0", "0 255 255", "255 96 96", "255 128 255", "255 255 255", "80 80 80"};

// The header menus: the window menu's popups, the window's own commands, closing and exit.
constexpr SHeaderMenuEntry kTsRowsHeaderMenu[] = {
    HeaderPopup(0, 2613), HeaderPopup(1, 3804),       HeaderPopup(2, 3734),
    HeaderSeparator(),    HeaderPopup(3, 2614),       HeaderWindowCommands(2615),
    HeaderSeparator(),    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};
constexpr SHeaderMenuEntry kTsTotalsHeaderMenu[] = {HeaderPopup(0, 2613),
                                                    HeaderPopup(2, 3734),
                                                    HeaderPopup(3, 2614),
                                                    HeaderWindowCommands(2615),
                                                    HeaderSeparator(),
                                                    HeaderCommand(32905, 2616),
                                                    HeaderCommand(ID_APP_EXIT, 2617)};

// The money columns of both tables come through here, so one decimals switch governs them alike.
// The average price is not among them; it has its own number of decimals.
CString TsAmountText(double amount, const STsContext& ctx) {
  return FormatCurrency(amount, false, ctx.totalDecimals);
}

// Formats one field for showing. TsCompare works on the raw fields instead, so the decimals chosen
// or the way a date is written never change the sort order. An id without a case gives an empty
// text.
CString TsCellText(const CTsSummaryRow& row, const STsContext& ctx, int id) {
  switch (id) {
    case kTsAcctColumn:
      return row.Acct;
    case kTsSideColumn:
      return row.SideText;
    case kTsSymbolColumn:
      return row.Symbol;
    case kTsSharesColumn:
      return FormatQty(row.Qty, true, false);
    case kTsAvgPriceColumn:
      return QuoteToString(row.AvgPrice, false, ctx.avgDecimals, 0, false, false);
    case kTsAmountColumn:
      return TsAmountText(row.Value, ctx);
    case kTsNameColumn:
      return row.SymbolName;
    case kTsTradeDateColumn:
      return ToDateDisplayGui(row.TradeDate);
    case kTsSettleDateColumn:
      return ToDateDisplayGui(row.SettleDate);
    case kTsBoAcctColumn:
      // The column itself stays in the list without the right, so that ids, widths and saved
      // orders fit every station. Only its text goes blank, and copies and exports, which take the
      // same cell text, leave it blank too.
      return ctx.boShown ? row.BoAcct : CString();
    case kTsCommissionColumn:
      return TsAmountText(row.Commission, ctx);
    case kTsSecFeeColumn:
      return TsAmountText(row.SecFee, ctx);
    case kTsNetAmountColumn:
      return TsAmountText(row.NetAmount, ctx);
    case kTsDescriptionColumn:
      return row.AcctDescription;
    case kTsCurrencyColumn:
      return row.Currency;
    case kTsTicketsColumn:
      return FormatQty(row.Tickets(), true, false);
    default:
      return {};
  }
}

// Needs nothing but operator<, so texts, dates and numbers go through the same code. 2 against 5
// gives -1, 5 against 2 gives 1, and two values of which neither is less give 0.
template <class T>
int TsOrder(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares in ascending order only; the direction is handed to SortList on its own. An unknown id
// makes any two rows equal, which leaves them unordered rather than failing.
int TsCompare(const CTsSummaryRow& a, const CTsSummaryRow& b, int id) {
  switch (id) {
    case kTsAcctColumn:
      return TsOrder(a.Acct, b.Acct);
    case kTsSideColumn:
      return TsOrder(a.SideText, b.SideText);
    case kTsSymbolColumn:
      return TsOrder(a.Symbol, b.Symbol);
    case kTsSharesColumn:
      return TsOrder(a.Qty, b.Qty);
    case kTsAvgPriceColumn:
      return TsOrder(a.AvgPrice, b.AvgPrice);
    case kTsAmountColumn:
      return TsOrder(a.Value, b.Value);
    case kTsNameColumn:
      return TsOrder(a.SymbolName, b.SymbolName);
    case kTsTradeDateColumn:
      return TsOrder(a.TradeDate, b.TradeDate);
    case kTsSettleDateColumn:
      return TsOrder(a.SettleDate, b.SettleDate);
    case kTsBoAcctColumn:
      return TsOrder(a.BoAcct, b.BoAcct);
    case kTsCommissionColumn:
      return TsOrder(a.Commission, b.Commission);
    case kTsSecFeeColumn:
      return TsOrder(a.SecFee, b.SecFee);
    case kTsNetAmountColumn:
      return TsOrder(a.NetAmount, b.NetAmount);
    case kTsDescriptionColumn:
      return TsOrder(a.AcctDescription, b.AcctDescription);
    case kTsCurrencyColumn:
      return TsOrder(a.Currency, b.Currency);
    case kTsTicketsColumn:
      return TsOrder(a.Tickets(), b.Tickets());
    default:
      return 0;
  }
}

// The column table holds plain function pointers, which cannot carry a column id along. Making the
// id a template argument gives each column its own function and lets the table be built at compile
// time.
template <int Id>
CString TsCellOf(const CTsSummaryRow& row, const STsContext& ctx) {
  return TsCellText(row, ctx, Id);
}
template <int Id>
int TsCompareOf(const CTsSummaryRow& a, const CTsSummaryRow& b, const STsContext&) {
  return TsCompare(a, b, Id);
}
// Takes text and comparison from the same Id, so that a table entry cannot show one field and sort
// by another.
template <int Id>
constexpr SColumnCells<CTsSummaryRow, STsContext> TsCells() {
  return {.text = &TsCellOf<Id>, .compare = &TsCompareOf<Id>};
}

using TsColumn = SColumn<CTsSummaryRow, STsContext>;
// The number after the alignment is the width LoadLayout falls back on when none is saved. Columns
// with 0 start hidden and appear when they are ticked in the settings dialog, where ShownWidths
// finds them a width.
constexpr TsColumn kTsColumns[] = {
    // Wide enough for its heading with the sort mark it starts with.
    {kTsAcctColumn, 2729, ColumnAlign::kLeft, 72, TsCells<kTsAcctColumn>()},
    {kTsSideColumn, 2723, ColumnAlign::kLeft, 60, TsCells<kTsSideColumn>()},
    {kTsSymbolColumn, 2619, ColumnAlign::kLeft, 60, TsCells<kTsSymbolColumn>()},
    {kTsSharesColumn, 3756, ColumnAlign::kRight, 60, TsCells<kTsSharesColumn>()},
    {kTsAvgPriceColumn, 3757, ColumnAlign::kRight, 60, TsCells<kTsAvgPriceColumn>()},
    // A day's amount of a busy account runs to millions.
    {kTsAmountColumn, 3751, ColumnAlign::kRight, 96, TsCells<kTsAmountColumn>()},
    {kTsNameColumn, 3758, ColumnAlign::kRight, 0, TsCells<kTsNameColumn>()},
    {kTsTradeDateColumn, 3759, ColumnAlign::kLeft, 0, TsCells<kTsTradeDateColumn>()},
    {kTsSettleDateColumn, 8651, ColumnAlign::kLeft, 0, TsCells<kTsSettleDateColumn>()},
    {kTsBoAcctColumn, 3761, ColumnAlign::kLeft, 0, TsCells<kTsBoAcctColumn>()},
    {kTsCommissionColumn, 8652, ColumnAlign::kRight, 0, TsCells<kTsCommissionColumn>()},
    {kTsSecFeeColumn, 8653, ColumnAlign::kRight, 0, TsCells<kTsSecFeeColumn>()},
    {kTsNetAmountColumn, 6072, ColumnAlign::kRight, 0, TsCells<kTsNetAmountColumn>()},
    {kTsDescriptionColumn, 6073, ColumnAlign::kLeft, 0, TsCells<kTsDescriptionColumn>()},
    {kTsCurrencyColumn, 6074, ColumnAlign::kLeft, 0, TsCells<kTsCurrencyColumn>()},
    {kTsTicketsColumn, 2769, ColumnAlign::kRight, 0, TsCells<kTsTicketsColumn>()},
};

// One table serves all windows; it is made on the first call. The rules are declared before it so
// that they exist when it is built and are destroyed after it.
const CColumnTable<CTsSummaryRow, STsContext>& TsColumnTable() {
  static const SRowRules<CTsSummaryRow> rules{
      // A row without a symbol shows nothing.
      [](const CTsSummaryRow& row) { return !row.Symbol.IsEmpty(); },
      [](const CTsSummaryRow&) { return 0; }};
  static const CColumnTable<CTsSummaryRow, STsContext> table(kTsColumns, rules);
  return table;
}

enum TsTotalColumnId : int { kTsTotalLabel, kTsTotalShares, kTsTotalAmount, kTsTotalTickets };

CString TsTotalText(const STsTotalRow& row, const STsContext& ctx, int id) {
  switch (id) {
    case kTsTotalLabel:
      return row.label;
    case kTsTotalShares:
      return FormatQty(row.shares, true, false);
    case kTsTotalAmount:
      // The total row shows no amount. UpdateTotals puts 0 in a row for which the totals hold no
      // amount, and the blank keeps that 0 from being read as a sum.
      return row.total ? CString() : TsAmountText(row.amount, ctx);
    case kTsTotalTickets:
      return FormatQty(row.tickets, true, false);
    default:
      return {};
  }
}
template <int Id>
CString TsTotalTextOf(const STsTotalRow& row, const STsContext& ctx) {
  return TsTotalText(row, ctx, Id);
}

using TsTotalColumn = SColumn<STsTotalRow, STsContext>;
// These columns have no compare function: the lower list's rows keep fixed places, and
// UpdateTotals and RowColours find them by index.
constexpr TsTotalColumn kTsTotalColumns[] = {
    {kTsTotalLabel, 2723, ColumnAlign::kLeft, 80, {.text = &TsTotalTextOf<kTsTotalLabel>}},
    {kTsTotalShares, 3750, ColumnAlign::kRight, 80, {.text = &TsTotalTextOf<kTsTotalShares>}},
    {kTsTotalAmount, 3751, ColumnAlign::kRight, 96, {.text = &TsTotalTextOf<kTsTotalAmount>}},
    {kTsTotalTickets, 7447, ColumnAlign::kRight, 0, {.text = &TsTotalTextOf<kTsTotalTickets>}},
};

const CColumnTable<STsTotalRow, STsContext>& TsTotalColumnTable() {
  static const SRowRules<STsTotalRow> rules{[](const STsTotalRow&) { return true; },
                                            [](const STsTotalRow&) { return 0; }};
  static const CColumnTable<STsTotalRow, STsContext> table(kTsTotalColumns, rules);
  return table;
}

// The widths after the settings dialog: a column untucked hides; one ticked again comes back at
// least wide enough for its heading.
template <class Shown>
std::vector<int> ShownWidths(const CTsPaneView& pane, std::vector<int> widths, const Shown& shown) {
  // Stops at the end of the shorter list. A column that was shown and stays ticked keeps its
  // width: widths 72, 0, 60 with the first two ticked become 72, the width ShownAgainWidth gives
  // for column 1, and 0.
  for (std::size_t column = 0; column < shown.size() && column < widths.size(); ++column) {
    if (!shown[column]) {
      widths[column] = 0;
    } else if (widths[column] <= 0) {
      widths[column] = pane.ShownAgainWidth(static_cast<int>(column));
    }
  }
  return widths;
}

// Takes off the one NUL that TradeSumCopyText closes its text with. A text without it, the empty
// one included, comes back unchanged.
std::u16string TsWithoutEnd(std::u16string text) {
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

}  // namespace

CString TsColumnTitle(int id) { return TsColumnTable().Title(id); }
CString TsTotalColumnTitle(int id) { return TsTotalColumnTable().Title(id); }

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTradeSumFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CTradeSumFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(CTradeSumFrame::kCmdExport, OnExport)
ON_COMMAND(CTradeSumFrame::kCmdSettings, OnSettings)
ON_COMMAND(CTradeSumFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CTradeSumFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CTradeSumFrame::kCmdEditFilter, OnEditFilter)
ON_COMMAND(CTradeSumFrame::kCmdRemoveFilter, OnRemoveFilter)
ON_UPDATE_COMMAND_UI(CTradeSumFrame::kCmdRemoveFilter, OnUpdateRemoveFilter)
END_MESSAGE_MAP()

CTradeSumFrame::CTradeSumFrame() : CBaseFrame(kKind) {
  // Without the station's globals there is no window number to ask for, so the window stays on the
  // template section and keeps the context's own defaults.
  CString section = kTemplateSection;
  if (HasGlobal()) {
    section.Format(kTsSectionFormat, StationWindows().GetInstanceNumber(kKind));
    // Asked now and kept, because PreCreateWindow needs the answer later, when it looks for the
    // saved place.
    m_firstWindow = StationWindows().CountWindows(kKind) == 0;
    // Read once, when the window is made. LoadLook and ApplyLook refresh the decimals in the
    // context but leave this flag as it is.
    m_ctx.boShown = (StationConfig().Features & kTsBoAcctRight) != 0;
  }
  SetSection(section);
}

CTradeSumFrame::~CTradeSumFrame() = default;

// 650 by 400 is set first, so that a saved place can still replace it. The three bar switches are
// only remembered here, since there is no window yet to apply them to; OnCreate does that.
BOOL CTradeSumFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = 650;
  cs.cy = 400;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), m_firstWindow);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    m_showStatus = bars.status;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CTradeSumFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  // Neither pane has a text id of its own. The first stretches over the free width, and the one at
  // kMailPane keeps a fixed width at the end.
  const UINT panes[] = {0, 0};
  status->SetIndicators(panes, 2);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kMailPane, 0, SBPS_NOBORDERS, kTsMailPaneWidth);
  // The member takes the bar over only after it has been created; if Create fails, the local
  // pointer frees it and -1 gives up the whole window.
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  // Showing or hiding the caption, menu and status bar changes the room left for the panes, so the
  // layout is worked out again right after it.
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

// Reads every setting with a default beside it, so an empty section still gives a full look. It
// has to run before the panes are created: their heights come from here, and their first update
// applies the font and colours read here.
void CTradeSumFrame::LoadLook() {
  if (!HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  for (std::size_t i = 0; i < m_look.colours.size(); ++i) {
    m_look.colours[i] = section.Colour(kTsColourKeys[i], kTsColourDefaults[i]);
  }
  m_look.gridLines = section.Switch("GridLines", false);
  m_look.totalDecimals = section.Switch("TotalDecimals", true);
  // A value out of range is pulled to the nearer end: 12 becomes 8 and -1 becomes 0.
  m_look.avgDecimals = std::clamp(section.Int("AvgDecimals", 4), 0, 8);
  m_look.sameExpFile = section.Switch("SameExpFile", false);
  m_look.restoreFilter = section.Switch("RestoreFilter", false);
  CClientDC dc(this);
  m_look.hasFont = section.Font(m_look.font, &dc);
  // The cell formatters read the context, not the look, so the two decimals settings are kept in
  // both places. ApplyLook has to do the same.
  m_ctx.avgDecimals = m_look.avgDecimals;
  m_ctx.totalDecimals = m_look.totalDecimals;
  int size[2] = {0, 0};
  // A size is saved as width and height, but only the height is used, as the panes lie one above
  // the other. A saved "500 3" gives 10, so that a pane cannot open too flat to be seen. Fewer
  // than two numbers leave the member's own height.
  if (section.IntList("OrdersSize", "500 100", size, 2) == 2)
    m_ordersHeight = std::max(size[1], 10);
  if (section.IntList("TotalsSize", "500 200", size, 2) == 2)
    m_totalsHeight = std::max(size[1], 10);
}

// LoadLook comes first because CreateView takes the heights. A splitter or pane that cannot be
// created, or a pane of another class than expected, returns FALSE, so past this point both pane
// pointers are set.
BOOL CTradeSumFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  LoadLook();
  if (!m_splitter.CreateStatic(this, 2, 1) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CTradeSumView), CSize(500, m_ordersHeight),
                             context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CTradeSumTotalView), CSize(500, m_totalsHeight),
                             context)) {
    return FALSE;
  }
  m_view = dynamic_cast<CTradeSumView*>(m_splitter.GetPane(0, 0));
  m_totalView = dynamic_cast<CTradeSumTotalView*>(m_splitter.GetPane(1, 0));
  return m_view && m_totalView;
}

// The five types are the ones OnUpdateMsg has cases for; a type added to one list has to be added
// to the other, or it is either never asked for or falls through to the base class.
void CTradeSumFrame::Register() {
  if (!HasGlobal()) return;
  RegisterForAccounts(
      this, true,
      {MsgTypes::PositionMsg, MsgTypes::TradeUpdateMsg, MsgTypes::OptionsTradeUpdateMsg,
       MsgTypes::FuturesTradeUpdateMsg, MsgTypes::ForexTradeUpdateMsg});
}

// Registering comes before the build, so that updates are already asked for when the rows are
// first put together.
void CTradeSumFrame::OnFrameReady() {
  Register();
  if (m_view) m_view->BuildSummary();
  SetWindowTitle(LoadResText(kTextTsTitle));
}

void CTradeSumFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg || !m_view) return;
  switch (msg->MsgType) {
    case MsgTypes::TradeUpdateMsg:
    case MsgTypes::FuturesTradeUpdateMsg:
    case MsgTypes::OptionsTradeUpdateMsg:
    case MsgTypes::ForexTradeUpdateMsg:
      // The type number alone is not relied on: a message that turns out not to be a
      // CTradeUpdateMsg is dropped here without reaching the model.
      if (const auto* trade = dynamic_cast<const CTradeUpdateMsg*>(msg)) {
        m_view->OnTradeUpdate(*trade, trade->Instrument);
      }
      return;
    case MsgTypes::PositionMsg:
      // The position's item travels in the untyped context. The cast below cannot be checked, so
      // whoever sends a PositionMsg has to pass a CPositionItemEx there; a message without one is
      // skipped.
      if (const auto* position = dynamic_cast<const CPositionMsg*>(msg); position && context) {
        m_view->OnPositionUpdate(*position, *static_cast<const CPositionItemEx*>(context));
      }
      return;
    default:
      CBaseFrame::OnUpdateMsg(msg, context);
  }
}

// Gathers the symbols into one request instead of sending one for each. Blank symbols are skipped,
// and a request left with no symbol is not sent. The answer comes back through OnQuoteReply, which
// ends the registration made here.
void CTradeSumFrame::RequestQuotes(const std::vector<CString>& symbols) {
  if (!HasGlobal() || symbols.empty()) return;
  CQuoteRqstMsg request;
  // Taken by value, because Trim changes the text and the caller's list must stay as it was.
  for (CString symbol : symbols) {
    symbol.Trim();
    if (symbol.IsEmpty()) continue;
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    if (!request.HasSym(root)) request.AddSym(root, shareClass);
  }
  if (request.GetSymCount() == 0) return;
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.FundamentalData = 1;
  if (StationSettings().General.UseClosePrice) request.SpecialInst = 1;
  StationHub().SendQuoteRequest(request, this, true, true);
}

void CTradeSumFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  if (reply && m_view) m_view->OnQuoteReply(*reply);
  // Only the names were wanted: no quote keeps coming.
  if (HasGlobal()) StationCache().RegTable.RemoveFrame(MsgTypes::QuoteMsg, this);
}

void CTradeSumFrame::OnTradeListLoaded(char instrument) {
  if (instrument == 'E' && m_view) m_view->AttachCachedTrades();
}

void CTradeSumFrame::OnAccountsRecalculated() {
  // Trades count in as they come; the cycle changes only the positions' amounts shown.
  if (m_view && PositionsMoved()) m_view->RecalcTotals();
}

void CTradeSumFrame::OnAccountsReset() {
  if (m_view && m_view->Model()) m_view->Model()->OnAccountsReset();
}

void CTradeSumFrame::ApplyColors() {
  for (CTsPaneView* pane :
       {static_cast<CTsPaneView*>(m_view), static_cast<CTsPaneView*>(m_totalView)}) {
    if (!pane || !pane->GetSafeHwnd()) continue;
    // The list paints the space below its last row with this colour, so it is set to the colour of
    // the even rows. The other colours need no call, as they are read from the look whenever a row
    // is drawn.
    pane->GetListCtrl().SetBkColor(m_look.colours[STsLook::kFirst]);
    pane->Invalidate(FALSE);
  }
}

// Does nothing until both panes are known and the look holds a font. A list only uses the font it
// is given and does not own it, so the font object is a member of the frame and has to last as
// long as the lists show it.
void CTradeSumFrame::ApplyLoadedFont() {
  if (!m_look.hasFont || !m_view || !m_totalView) return;
  m_listFont.DeleteObject();
  if (!m_listFont.CreateFontIndirect(&m_look.font)) return;
  m_view->ApplyFont(&m_listFont);
  m_totalView->ApplyFont(&m_listFont);
}

// Takes a new look over while the window is open. RecalcTotals at the end is there for the repaint
// of both panes as much as for the sums, since new decimals change their texts. The font is left
// to the caller, which applies it only if it changed.
void CTradeSumFrame::ApplyLook(const STsLook& look) {
  m_look = look;
  m_ctx.avgDecimals = look.avgDecimals;
  m_ctx.totalDecimals = look.totalDecimals;
  ApplyColors();
  if (m_view) m_view->RecalcTotals();
}

// The name may be the window's own section or the template, so the same code serves both. Nothing
// is written unless both panes exist; otherwise half a window would replace a complete set of
// saved settings.
void CTradeSumFrame::WriteSettings(const CString& name) {
  if (!HasGlobal() || !m_view || !m_totalView) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  // A minimised or maximised window does not have its normal size, so the saved place and pane
  // sizes are left alone. OnSysCommand has stored the place before the window went into that
  // state.
  if (!IsIconic() && !IsZoomed()) {
    WriteWindowPos(*this, section.File(), name, kTemplateSection);
    for (const auto& [pane, key] : {std::pair<CWnd*, const char*>{m_view, "OrdersSize"},
                                    std::pair<CWnd*, const char*>{m_totalView, "TotalsSize"}}) {
      WritePaneSize(pane, section.File(), name, key);
      // The pane sizes go to the template at every save, whatever section is being written, so a
      // new window starts with the sizes used last.
      WritePaneSize(pane, section.File(), kTemplateSection, key);
    }
  }
  CString bars;
  // Caption, menu, a fixed 0 and status bar, each as 1 or 0: a window with caption and status bar
  // but no menu gives "1,0,0,1".
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  for (std::size_t i = 0; i < m_look.colours.size(); ++i) {
    section.SetColour(kTsColourKeys[i], m_look.colours[i]);
  }
  section.SetSwitch("GridLines", m_look.gridLines);
  section.SetSwitch("TotalDecimals", m_look.totalDecimals);
  section.SetInt("AvgDecimals", m_look.avgDecimals);
  section.SetSwitch("SameExpFile", m_look.sameExpFile);
  section.SetSwitch("RestoreFilter", m_look.restoreFilter);
  // A window without a font of its own writes none, so that it goes on following the lists'
  // default.
  if (m_look.hasFont) {
    CClientDC dc(this);
    section.SetFont(m_look.font, &dc);
  }
  m_view->SaveSettings(name);
  m_totalView->SaveLayout(name, "TotalCols", "TotalWidths");
  // These keys belong to one window and are not handed on through the template.
  // CTradeSumView::OnInitialUpdate makes the same exception when it reads them.
  if (!section.IsTemplate()) WriteFrameKeys(*this, section.File(), name);
}

void CTradeSumFrame::SaveSettings() {
  WriteSettings(GetSection());
  // The first window's settings are also where the next new one starts.
  if (GetSection() == kTsFirstSection) WriteSettings(kTemplateSection);
}

// Moves the window to the section of the given number before saving. It stays there, so later
// saves go to the same section.
void CTradeSumFrame::SaveInstance(int number) {
  CString section;
  section.Format(kTsSectionFormat, number);
  SetSection(section);
  SaveSettings();
}

void CTradeSumFrame::OnClose() {
  // A close that arrives while saving is under way is dropped, not put off: the window stays open
  // until it is closed again.
  if (IsSavingInProgress()) return;
  // A window the trader closes leaves its look to the next new one.
  if (WillSaveOnClose()) SetSection(kTemplateSection);
  // Comes last, because the section chosen above has to be in place before the base class goes on
  // with the close.
  CBaseFrame::OnClose();
}

// The place is written while the window still has it; once the base class has carried the command
// out, the normal position can no longer be read from the window.
void CTradeSumFrame::OnSysCommand(UINT id, LPARAM lParam) {
  if (HasGlobal() && LeavesNormalPlace(*this, id)) {
    const CString file = StationWindows().GetLayoutFileName();
    WriteWindowPos(*this, file, GetSection(), kTemplateSection);
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

BOOL CTradeSumFrame::PreTranslateMessage(MSG* msg) {
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

BOOL CTradeSumFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam marks a command from a menu or a key. Notifications from controls carry the
  // control's handle there, and their ids must not be looked up among the hot keys.
  if (lParam == 0 && HasGlobal()) {
    // The window keys of the hot-key table open and arrange windows from here too.
    const CHotKeyRow* row = StationHotKeys().FindCommandRow(static_cast<WORD>(LOWORD(wParam)));
    if (row && row->Category == CHotKeyRow::kCategoryWindow) {
      StationWindows().DoWindowHotKey(*row, this);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CTradeSumFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (OpenMailAt(point)) return;
  CBaseFrame::OnLButtonDblClk(flags, point);
}

void CTradeSumFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CTradeSumFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void CTradeSumFrame::OnEditFilter() {
  if (m_view) m_view->EditFilter();
}

void CTradeSumFrame::OnRemoveFilter() {
  if (m_view) m_view->RemoveFilter();
}

void CTradeSumFrame::OnUpdateRemoveFilter(CCmdUI* cmd) {
  cmd->Enable(m_view && m_view->Filter().Condition() != nullptr);
}

// Fills the choice from the window as it stands, runs the dialog on it and applies the result only
// on OK. The look, widths and font are put in place first and saved together at the end.
void CTradeSumFrame::OnSettings() {
  if (!m_view || !m_totalView) return;
  STsSettingsChoice choice;
  choice.look = m_look;
  // With no font of its own, the window offers the one its list is using now, so the dialog opens
  // on what the trader sees.
  if (!choice.look.hasFont) {
    if (CFont* font = m_view->GetListCtrl().GetFont()) {
      choice.look.hasFont = font->GetLogFont(&choice.look.font) != 0;
    }
  }
  if (CFont* stock = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))) {
    choice.hasDefaultFont = stock->GetLogFont(&choice.defaultFont) != 0;
  }
  // The index here is the column id, not its place on the screen, so columns that were dragged
  // about still match their ticks. A width above 0 is what counts as shown.
  const std::vector<int> widths = m_view->Widths();
  for (int id = 0; id < kTsColumnCount; ++id) {
    choice.rowColumns[static_cast<std::size_t>(id)] = widths[static_cast<std::size_t>(id)] > 0;
  }
  const std::vector<int> totalWidths = m_totalView->Widths();
  for (int id = 0; id < kTsTotalColumnCount; ++id) {
    choice.totalColumns[static_cast<std::size_t>(id)] =
        totalWidths[static_cast<std::size_t>(id)] > 0;
  }
  // Without a font of its own the window shows the lists' default one.
  if (!choice.look.hasFont && choice.hasDefaultFont) {
    choice.look.font = choice.defaultFont;
    choice.look.hasFont = true;
  }
  CTsSettingsDlg dialog(choice, this);
  const INT_PTR answer = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (answer != IDOK) return;
  const STsSettingsChoice& chosen = dialog.GetSettings();
  // The whole LOGFONT is compared byte by byte, so a change in any part of it, such as height,
  // weight or face, counts.
  const bool fontChanged = chosen.look.hasFont && (!choice.look.hasFont ||
                                                   std::memcmp(&chosen.look.font, &choice.look.font,
                                                               sizeof(LOGFONT)) != 0);
  STsLook look = chosen.look;
  // The font in the choice may have been filled in only for the dialog. Unless the trader changed
  // it, the earlier state goes back, or a window without a font of its own would have one saved
  // for it.
  if (!fontChanged) {
    look.hasFont = m_look.hasFont;
    look.font = m_look.font;
  }
  // Starts from the widths taken before the dialog opened, so columns whose tick did not change
  // keep the width the trader gave them.
  m_view->SetWidths(ShownWidths(*m_view, widths, chosen.rowColumns));
  m_totalView->SetWidths(ShownWidths(*m_totalView, totalWidths, chosen.totalColumns));
  ApplyLook(look);
  if (fontChanged) ApplyLoadedFont();
  SaveSettings();
}

// An export goes out without a question only if the look asks for the same file and a path is
// known. Otherwise the dialog opens, with the earlier path proposed if there is one.
void CTradeSumFrame::OnExport() {
  if (!m_view) return;
  CString path = m_view->ExportFile();
  if (!m_look.sameExpFile || path.IsEmpty()) {
    CFileDialog save(FALSE, LoadResText(kTextExportExtension),
                     path.IsEmpty() ? LoadResText(kTextTsExportProposed) : path,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     LoadResText(kTextExportFilter), this);
    // The dialog runs its own message loop, so this window can be destroyed while it is open. The
    // guard is asked before any member is used again.
    CWndGuard guard(this);
    if (save.DoModal() != IDOK || !guard.IsAlive()) return;
    path = save.GetPathName();
    // ExportFile gives access to the view's own path, so this assignment is also what SaveSettings
    // later writes and the next export starts from.
    m_view->ExportFile() = path;
  }
  ExportToFile(path);
}

// All lines are collected first and written in one go. The progress window lives in an inner
// block, so that it is gone before the message box comes up. The result is that of the write,
// whatever the trader answers.
bool CTradeSumFrame::ExportToFile(const CString& path) {
  if (!m_view || !m_totalView) return false;
  std::vector<CTradeSumLine> rows;
  std::vector<CTradeSumLine> totals;
  {
    const int items = m_view->GetItemCount();
    CProgressWnd progress;
    const bool shown = progress.Create(this, LoadResText(kTextTsTitle).GetString());
    // The progress window is a courtesy: if it cannot be created, the export goes on without it.
    if (shown) {
      progress.SetCancellable(false);
      // The 4 stands for the rows of the lower list, which step the bar too. 96 executions give
      // steps of 1000, and the 100 steps fill the range exactly. The large range keeps the
      // whole-number step above zero for any list of up to 99996 rows.
      progress.SetRange(0, kTsProgressRange, kTsProgressRange / (items + 4));
      progress.SetText(LoadResText(kTextExportProgress).GetString());
      progress.Show();
    }
    for (int item = 0; item < items; ++item) {
      rows.push_back(m_view->LineOf(item));
      if (shown) progress.StepIt();
    }
    for (int item = 0; item < m_totalView->GetItemCount(); ++item) {
      totals.push_back(m_totalView->LineOf(item));
      if (shown) progress.StepIt();
    }
  }
  const bool written = ReplaceFileContents(path.GetString(), TradeSumExportBytes(rows, totals));
  XMessageBox(GetSafeHwnd(), LoadResText(written ? kTextExportDone : kTextTsExportFailed),
              LoadResText(kTextTsTitle), MB_OK | (written ? MB_ICONINFORMATION : MB_ICONWARNING),
              nullptr);
  return written;
}

// --- What both panes share -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTsPaneView, CListWindowView)

BEGIN_MESSAGE_MAP(CTsPaneView, CListWindowView)
ON_WM_SIZE()
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_COMMAND(CTsPaneView::kCmdToOrderWindow, OnToOrderWindow)
END_MESSAGE_MAP()

CTsPaneView::CTsPaneView() = default;
CTsPaneView::~CTsPaneView() = default;

int CTsPaneView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

// Widths by column id, without the filler that follows the data columns. Before the window exists
// they are all 0, which reads as every column hidden.
std::vector<int> CTsPaneView::Widths() const {
  std::vector<int> widths(static_cast<std::size_t>(DataColumns()), 0);
  if (!GetSafeHwnd()) return widths;
  for (int column = 0; column < DataColumns(); ++column) {
    widths[static_cast<std::size_t>(column)] = GetListCtrl().GetColumnWidth(column);
  }
  return widths;
}

// A list shorter than the columns changes only the first ones. The filler is fitted afterwards,
// because what is left for it depends on the new widths.
void CTsPaneView::SetWidths(const std::vector<int>& widths) {
  for (int column = 0; column < DataColumns() && column < static_cast<int>(widths.size());
       ++column) {
    GetListCtrl().SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  }
  StretchFiller();
  Invalidate(FALSE);
}

void CTsPaneView::StretchFiller() {
  // The filler takes what the columns leave, so that the heading runs the list's width.
  if (!AreColumnsBuilt() || !m_header.GetSafeHwnd()) return;
  m_header.ResizeLastColumn();
  m_header.Invalidate();
}

// Size messages can arrive before the columns are built; StretchFiller checks for that and
// returns.
void CTsPaneView::OnSize(UINT type, int cx, int cy) {
  CListWindowView::OnSize(type, cx, cy);
  StretchFiller();
}

int CTsPaneView::ShownAgainWidth(int column) const {
  // The heading's text, its insets and the room of the sort mark.
  constexpr int kHeadingRoom = 2 * kTsCellInset + 16;
  // Insets of 4 on both sides and 16 for the mark make 24, so a heading 50 wide asks for 74. It is
  // measured in the list's current font, and kShownAgainWidth is the least a short heading gets.
  const int heading = GetListCtrl().GetStringWidth(GetHeadingText(column).GetString());
  return std::max(CTradeSumFrame::kShownAgainWidth, heading + kHeadingRoom);
}

void CTsPaneView::ApplyFont(CFont* font) {
  if (!font || !GetSafeHwnd()) return;
  GetListCtrl().SetFont(font, TRUE);
  Invalidate(FALSE);
}

// Reads the saved order and widths, mends what does not fit, and builds the columns from them.
// Both arrays have one entry more than there are data columns, for the filler, whose index is
// count. -1 marks an entry for which nothing was read.
void CTsPaneView::LoadLayout(const CString& name, const char* colsKey, const char* widthsKey) {
  const int count = DataColumns();
  std::vector<int> widths(static_cast<std::size_t>(count) + 1, -1);
  std::vector<int> order(static_cast<std::size_t>(count) + 1, -1);
  if (HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
    section.IntList(widthsKey, "", widths.data(), count + 1);
    const int read = section.IntList(colsKey, "", order.data(), count + 1);
    // Places not given, or given a column that is no column, keep their own.
    for (int place = std::max(read, 0); place <= count; ++place) {
      order[static_cast<std::size_t>(place)] = place;
    }
  }
  // Keeps the first mention of each column; repeats and numbers out of range become holes. With
  // three data columns and a saved "2,0", the places not given make it 2, 0, 2, 3, and the second
  // 2 becomes a hole.
  std::vector<bool> used(order.size(), false);
  for (int& column : order) {
    if (column < 0 || column > count || used[static_cast<std::size_t>(column)]) column = -1;
    if (column >= 0) used[static_cast<std::size_t>(column)] = true;
  }
  // Fills each hole with the lowest column not yet placed, so 2, 0, hole, 3 becomes 2, 0, 1, 3.
  // Order and used have the same length and every kept entry marks one column, so there are as
  // many unused columns as holes and the search always finds one.
  for (std::size_t place = 0; place < order.size(); ++place) {
    if (order[place] >= 0) continue;
    const auto unused = std::find(used.begin(), used.end(), false);
    order[place] = static_cast<int>(unused - used.begin());
    *unused = true;
  }
  for (int id = 0; id < count; ++id) {
    int& width = widths[static_cast<std::size_t>(id)];
    // A saved 0 is kept, because it means hidden. Only a width that was not read falls back on the
    // column table.
    if (width < 0) width = m_columns ? m_columns->Width(id) : 0;
  }
  // Drops the filler's entry: its width is passed on its own below and then fitted to the list.
  widths.resize(static_cast<std::size_t>(count));
  BuildEveryColumn(widths, order, kTsFillerWidth);
  StretchFiller();
}

// The counterpart of LoadLayout, under the same keys. The order is written with the filler, as it
// takes a place among the columns; the widths are written without it, since its width follows from
// the others.
void CTsPaneView::SaveLayout(const CString& name, const char* colsKey,
                             const char* widthsKey) const {
  if (!HasGlobal() || !GetSafeHwnd()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  const int count = DataColumns();
  std::vector<int> order(static_cast<std::size_t>(count) + 1, 0);
  GetListCtrl().GetColumnOrderArray(order.data(), count + 1);
  section.SetIntListNonNeg(colsKey, order.data(), count + 1);
  const std::vector<int> widths = Widths();
  section.SetIntList(widthsKey, widths.data(), count);
}

// Goes by place on the screen and looks up the column found there, so the cells follow the order
// the trader dragged them into. Hidden columns are included with width 0: copying leaves them out
// by that width, while the export writes them. The filler has no text and gives an empty cell if
// met here.
CTradeSumLine CTsPaneView::LineOf(int item) const {
  const int count = DataColumns();
  std::vector<int> order(static_cast<std::size_t>(count) + 1, 0);
  GetListCtrl().GetColumnOrderArray(order.data(), count + 1);
  CTradeSumLine line;
  for (int place = 0; place < count; ++place) {
    const int column = order[static_cast<std::size_t>(place)];
    line.push_back({column < count ? CellText(item, column) : CString(),
                    GetListCtrl().GetColumnWidth(column)});
  }
  return line;
}

// Takes the selected items from the top down. An empty selection is answered here, because
// TradeSumCopyText would still return its closing NUL and the text would not look empty.
std::u16string CTsPaneView::CopyText() const {
  std::vector<CTradeSumLine> lines;
  const CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    lines.push_back(LineOf(item));
  }
  return lines.empty() ? std::u16string() : TradeSumCopyText(lines);
}

// The NUL is taken off before the test, so that a selection with nothing to show leaves the
// clipboard as it was.
void CTsPaneView::OnCopy() {
  const std::u16string text = TsWithoutEnd(CopyText());
  if (text.empty()) return;
  std::string utf8;
  Utf16ToUtf8(text, utf8);
  CopyToClipboard(CString(utf8.c_str()));
}

void CTsPaneView::OnUpdateCopy(CCmdUI* cmd) { cmd->Enable(GetListCtrl().GetSelectedCount() > 0); }

void CTsPaneView::OnSelectAll() {
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CTsPaneView::OnToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, m_frame, SymbolForOrderWindow());
}

void CTsPaneView::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kRowMenu)) return;
  CMenu* popup = menu.GetSubMenu(kRowSubmenu);
  if (!popup) return;
  // The click is given in the list's coordinates, while the popup wants the screen's.
  CPoint screen = click->ptAction;
  GetListCtrl().ClientToScreen(&screen);
  // The frame is named as the menu's owner, so it gets the chosen command. The call returns only
  // when the popup is closed, so the local menu lasts long enough.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

CWnd* CTsPaneView::HeaderWindow() const { return m_frame; }

// Commands that come from a control carry its handle in lParam; the header's are taken here first.
// Menu and key commands, with lParam 0, go straight to the base class.
BOOL CTsPaneView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0 && TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CListWindowView::OnCommand(wParam, lParam);
}

// Draws a whole row: background, texts, then the grid on top. The derived pane supplies the
// colours through RowColours, and a selected row replaces both with the system's highlight
// colours.
void CTsPaneView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const bool selected = (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  COLORREF back = 0;
  COLORREF fore = 0;
  RowColours(item, back, fore);
  if (selected) {
    back = GetSysColor(COLOR_HIGHLIGHT);
    fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  dc->FillSolidRect(rowRect, back);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = GetListCtrl().GetFont();
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  const bool grid = m_frame && m_frame->Look().gridLines;
  CRect client;
  GetListCtrl().GetClientRect(&client);
  CGridLines lines;
  // The layout counts from the row's left edge, which moves out of view when the list is scrolled:
  // with the row at -50, a cell at 72 is drawn at 22.
  for (const SCell& layout : LayOutCells()) {
    CRect cell(rowRect.left + layout.left, rowRect.top, rowRect.left + layout.left + layout.width,
               rowRect.bottom);
    // Cells scrolled past the list's edge are not drawn; the last one seen is cut at it.
    if (cell.left >= client.right) break;
    // Noted before the cell is cut at the list's edge, so that the line marks the column's true
    // end and not the edge. The filler gets its line here too, before it is skipped for having no
    // text.
    if (grid) lines.AddVertical(cell.right - 1, cell.top, cell.bottom);
    cell.right = std::min(cell.right, client.right);
    if (layout.column >= DataColumns() || !m_columns) continue;
    DrawCellText(*dc, cell, CellText(item, layout.column), fore,
                 DrawTextFormat(m_columns->Align(layout.column)), kTsCellInset);
  }
  if (grid) {
    lines.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    lines.Draw(*dc, m_frame->Look().colours[STsLook::kGrid]);
  }
  // The DC belongs to the caller, and a font still selected in it could not be deleted properly
  // when ApplyLoadedFont replaces it.
  if (old) dc->SelectObject(old);
}

// --- The executions ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTradeSumView, CTsPaneView)

CTradeSumView::CTradeSumView() = default;
CTradeSumView::~CTradeSumView() = default;

// The order of steps matters. The columns must be bound before the layout is loaded, and the
// headings must exist before the sort mark and filter mark are set on them. The model comes after
// these, as its hooks use the list and the filter. No rows are made here; the frame calls
// BuildSummary when it is ready.
void CTradeSumView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CTradeSumFrame*>(GetParentFrame());
  SetUpList(false);
  if (!m_frame || !HasGlobal()) return;
  m_frame->SetView(this);
  m_columns = std::make_unique<CBoundColumns<CTsSummaryRow, STsContext>>(TsColumnTable(),
                                                                         m_frame->Context());
  UseColumns(m_columns.get());
  CBaseCache& cache = StationCache();
  CStationSession& session = StationSession();
  const CString name = m_frame->GetSection();
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  LoadLayout(name, "OrderCols", "OrderWidths");
  // A saved number that is no column is pulled into range, so the sort mark and the sort always
  // have a column to work on.
  m_sortIndex = std::clamp(section.Int("SortColumn", 0), 0, kTsColumnCount - 1);
  m_ascending = section.Switch("Ascending", true);
  ShowSortMark(m_sortIndex, m_ascending);
  m_exportFile = section.Words("ExportFile", "", 511);
  if (m_frame->Look().restoreFilter) {
    // The text is only one half of a condition; the type saved beside it tells RestoreItem how to
    // read it. An empty text means that there was no filter.
    const CString text = section.Text("FilterCol0");
    if (!text.IsEmpty()) m_filter.RestoreItem(text, section.Int("FilterTypeCol0", 0));
  }
  MarkFilterHeading();
  if (!section.IsTemplate()) {
    ReadFrameKeys(*m_frame, section.File(), name);
    m_frame->ApplyTopmost();
  }
  // The hooks let the model decide which rows are listed without knowing the list control. They
  // capture this view, so the model must not outlive it. The filter is asked at each call, so a
  // changed condition counts without setting new hooks.
  CTradeSumModel::SHooks hooks;
  hooks.Passes = [this](const CTsSummaryRow& row) { return m_filter.Passes(row); };
  hooks.IsVisible = [this](const CTsSummaryRow& row) {
    return FindVisibleItem(reinterpret_cast<DWORD_PTR>(&row)) >= 0;
  };
  hooks.Listed = [this](CTsSummaryRow& row) { InsertRow(row); };
  hooks.Unlisted = [this](CTsSummaryRow& row) { DeleteRowItem(row); };
  // Only notes the name. The model may ask for many in one run, and SendNameRequests sends them
  // together once that run is over.
  hooks.RequestName = [this, &cache](const CString& sym, char instrument) {
    m_namesWanted.push_back(cache.AddInstrumentSuffix(sym, instrument));
  };
  CTradeSumModel::SSessionTexts texts{
      session.GetServerDate(),
      session.GetSettlementDate(),
      {LoadResText(kTextOpenerBuys), LoadResText(kTextTsSell), LoadResText(kTextTsShort)}};
  m_model = std::make_unique<CTradeSumModel>(cache, std::move(hooks), std::move(texts),
                                             StationSettings().SecRate);
  m_frame->ApplyLoadedFont();
  m_frame->ApplyColors();
}

// Only the account column can be filtered, so the mark goes on its heading alone. It has to be
// called after each change of the condition, or the heading shows the earlier state.
void CTradeSumView::MarkFilterHeading() {
  const CString heading = GetHeadingText(kTsAcctColumn);
  SetHeadingText(kTsAcctColumn, m_filter.HeaderCaption(heading), m_filter.Condition() != nullptr);
}

// Each item carries the address of its row, and its text is asked for when needed. The row must
// therefore stay at that address while it is listed, and be taken out through DeleteRowItem before
// it goes. New items are added at the end, whatever the sort.
void CTradeSumView::InsertRow(CTsSummaryRow& row) {
  CListCtrl& list = GetListCtrl();
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(&row));
}

// Sorting moves items about, so the row is searched for by its address and not by a remembered
// position. A row that is not listed, such as one filtered out, changes nothing.
void CTradeSumView::DeleteRowItem(const CTsSummaryRow& row) {
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    if (list.GetItemData(item) == reinterpret_cast<DWORD_PTR>(&row)) {
      list.DeleteItem(item);
      return;
    }
  }
}

// Turns the item's data back into the address InsertRow stored. An index outside the list,
// including the -1 that GetNextItem returns when nothing is found, gives null.
const CTsSummaryRow* CTradeSumView::RowAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<const CTsSummaryRow*>(GetListCtrl().GetItemData(item));
}

void CTradeSumView::SendNameRequests() {
  if (m_frame) m_frame->RequestQuotes(m_namesWanted);
  m_namesWanted.clear();
}

// Puts the list in order again after a fill, since rows are only appended. A negative index means
// that no column is chosen, and the list stays as it is.
void CTradeSumView::ResortKeepingDirection() {
  if (m_sortIndex >= 0) SortList(m_sortIndex, m_ascending);
}

// The build lists its rows through the hooks and notes the missing names, which then go out in one
// request. Sorting comes last, when all the rows are in.
void CTradeSumView::BuildSummary() {
  if (!m_model) return;
  m_model->Build();
  SendNameRequests();
  RecalcTotals();
  ResortKeepingDirection();
}

void CTradeSumView::AttachCachedTrades() {
  if (!m_model) return;
  m_model->AttachCachedTrades();
  RecalcTotals();
}

// The list is not sorted again, here or on a position update, so rows do not jump about under the
// trader's hand. A row new to the list stays at the end until the next sort.
void CTradeSumView::OnTradeUpdate(const CTradeUpdateFields& trade, char instrument) {
  if (!m_model) return;
  m_model->OnTradeUpdate(trade, instrument);
  RecalcTotals();
}

void CTradeSumView::OnPositionUpdate(const CPositionMsg& msg, const CPositionItemEx& item) {
  if (!m_model) return;
  m_model->OnPositionUpdate(msg, item);
  SendNameRequests();
  RecalcTotals();
}

void CTradeSumView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  if (!m_model || !HasGlobal()) return;
  for (const auto& item : reply.GetQuoteItems()) {
    if (!item) continue;
    // Rebuilds the full symbol when the reply carries a share class apart from the root. The quote
    // record and the rows have to be looked up by that form, since RequestQuotes split it.
    const CString sym =
        item->CharC2 != 0 ? StationSymbols().JoinShareClass(item->Sym, item->CharC2) : item->Sym;
    const CQuoteInfo* record = StationCache().Positions().FindQuote(sym, item->Instrument);
    // The name comes from the cache's quote record, not from the reply itself. Without a record
    // the model is given an empty name.
    m_model->OnSymbolName(sym, item->Instrument, record ? record->Description() : CString());
  }
  Invalidate(FALSE);
}

// Makes the list anew from the model's rows after the filter changed. The rows themselves stay,
// hidden ones included, so nothing has to be built or requested again.
void CTradeSumView::RefillList() {
  if (!m_model) return;
  CListCtrl& list = GetListCtrl();
  list.DeleteAllItems();
  for (const auto& [key, row] : m_model->Rows()) {
    if (m_model->Passes(*row)) InsertRow(*row);
  }
  RecalcTotals();
  ResortKeepingDirection();
}

// The model sums first, then the lower pane takes the figures and repaints itself; the last line
// repaints this pane. The lower pane is checked for because the totals may be asked for before it
// has announced itself.
void CTradeSumView::RecalcTotals() {
  if (!m_model) return;
  m_model->RecalcTotals();
  if (m_frame && m_frame->GetTotalView()) m_frame->GetTotalView()->UpdateTotals(m_model->Totals());
  Invalidate(FALSE);
}

void CTradeSumView::EditFilter() {
  if (!m_model) return;
  // The heading may bear the filter's mark, which does not belong in the dialog's title.
  const CString plain = CTsFilter::PlainCaption(GetHeadingText(kTsAcctColumn));
  CFilterColumnDlg dialog(this);
  dialog.columnKind = CFilterItem::kValueSet;
  dialog.valueList = CFilterColumnDlg::kAccountNames;
  dialog.columnTitle = plain;
  // A new condition starts as a set of accounts to be equal to; one already in force replaces this
  // start, so that the trader edits it further.
  dialog.condition.m_kind = CFilterItem::kValueSet;
  dialog.condition.m_operator = CFilterItem::kEqual;
  if (const CFilterItem* current = m_filter.Condition()) dialog.condition = *current;
  const INT_PTR answer = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (answer != IDOK) return;
  m_filter.SetCondition(dialog.condition);
  MarkFilterHeading();
  RefillList();
}

void CTradeSumView::RemoveFilter() {
  // Without a condition there is nothing to undo, and the list is spared a refill that would also
  // lose the selection.
  if (!m_filter.RemoveCondition()) return;
  MarkFilterHeading();
  RefillList();
}

void CTradeSumView::SaveSettings(const CString& name) const {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  section.SetText("ExportFile", m_exportFile);
  // No chosen column is held as a negative index; it is written as 0, the column a new window
  // starts with.
  section.SetInt("SortColumn", std::max(m_sortIndex, 0));
  section.SetInt("Ascending", m_ascending ? 1 : 0);
  if (m_frame->Look().restoreFilter) {
    // One column only; an empty text keeps a stale condition from coming back.
    const CFilterItem* condition = m_filter.Condition();
    CString text;
    // A set is written as its values with commas between them: "A1" and "B2" give "A1,B2". Other
    // kinds already hold their condition as one text. The kind is written beside it for the
    // reading side.
    if (condition && condition->m_kind == CFilterItem::kValueSet) {
      for (const CString& value : condition->GetValues())
        text += (text.IsEmpty() ? "" : ",") + value;
    } else if (condition) {
      text = condition->m_text;
    }
    section.SetText("FilterCol0", text);
    section.SetInt("FilterTypeCol0", condition ? condition->m_kind : 0);
    if (condition) section.SetText("FilterCols", "0");
  }
  SaveLayout(name, "OrderCols", "OrderWidths");
}

// Background goes by position, so the stripes stay even after sorting: items 0, 2, 4 take the
// first colour, 1, 3, 5 the second. Text goes by the row's side code, and a row with none of the
// three codes keeps the total's colour.
void CTradeSumView::RowColours(int item, COLORREF& back, COLORREF& text) const {
  const STsLook& look = m_frame->Look();
  back = look.colours[item % 2 != 0 ? STsLook::kSecond : STsLook::kFirst];
  text = look.colours[STsLook::kTotalText];
  if (const CTsSummaryRow* row = RowAt(item)) {
    if (row->SideCode == "B") text = look.colours[STsLook::kBuyText];
    if (row->SideCode == "S") text = look.colours[STsLook::kSellText];
    if (row->SideCode == "SS") text = look.colours[STsLook::kShortText];
  }
}

// With several rows selected there is no one symbol to send, so the answer is empty, just as with
// none.
CString CTradeSumView::SymbolForOrderWindow() const {
  if (GetListCtrl().GetSelectedCount() != 1) return {};
  const CTsSummaryRow* row = RowAt(GetListCtrl().GetNextItem(-1, LVNI_SELECTED));
  return row ? row->Symbol : CString();
}

// Fills three lists in step: entry n of each belongs to the same row, so a row must add to all
// three or to none. Rows without a symbol are left out, and with no usable row the text is empty.
CString CTradeSumView::BuildDragText() const {
  CDragAndDropInfo info;
  const CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CTsSummaryRow* row = RowAt(item);
    if (!row || row->Symbol.IsEmpty()) continue;
    CString underlying = row->Symbol;
    if (HasGlobal()) {
      // The underlying is known only from an order in the cache. Without such an order, or if it
      // names no underlying, the symbol stands for itself.
      const COrderUpdateItem* order =
          StationCache().FindOrderBySymbol(row->Symbol, row->Instrument);
      if (order && !order->Underlying.IsEmpty()) underlying = order->Underlying;
    }
    info.Symbols.AddTail(row->Symbol);
    info.SecondTexts.AddTail(underlying);
    info.ThirdTexts.AddTail(row->Acct);
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

SHeaderMenu CTradeSumView::HeaderMenu() const {
  return {kTsRowsHeaderMenu, CTradeSumFrame::kTemplate, TPM_LEFTALIGN | TPM_RIGHTBUTTON, true};
}

// --- The totals ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTradeSumTotalView, CTsPaneView)

CTradeSumTotalView::CTradeSumTotalView() = default;
CTradeSumTotalView::~CTradeSumTotalView() = default;

void CTradeSumTotalView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CTradeSumFrame*>(GetParentFrame());
  SetUpList(false);
  if (!m_frame) return;
  m_frame->SetTotalView(this);
  m_columns = std::make_unique<CBoundColumns<STsTotalRow, STsContext>>(TsTotalColumnTable(),
                                                                       m_frame->Context());
  UseColumns(m_columns.get());
  LoadLayout(m_frame->GetSection(), "TotalCols", "TotalWidths");
  // The order of these labels is the order of the figures in the totals and of the colours in
  // RowColours. The first three are the side texts given to the model, so both panes word the
  // sides alike.
  const UINT labels[] = {kTextOpenerBuys, kTextTsSell, kTextTsShort, kTextTsTotal};
  CListCtrl& list = GetListCtrl();
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    m_rows[i].label = LoadResText(labels[i]);
    m_rows[i].total = labels[i] == kTextTsTotal;
    // The item keeps the address of its element in m_rows, so the elements must stay where they
    // are as long as the list is shown.
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), LPSTR_TEXTCALLBACK, 0, 0, 0,
                    reinterpret_cast<LPARAM>(&m_rows[i]));
  }
  m_frame->ApplyLoadedFont();
  m_frame->ApplyColors();
}

// Only stores the figures and repaints. The items were added once with texts asked for on demand,
// so none has to be inserted or changed here.
void CTradeSumTotalView::UpdateTotals(const STradeSumTotals& totals) {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    m_rows[i].shares = totals.Shares[i];
    // There may be fewer amounts than rows; a row past their end gets 0 instead of reading beyond
    // them.
    m_rows[i].amount = i < totals.Amount.size() ? totals.Amount[i] : 0;
    m_rows[i].tickets = totals.Tickets[i];
  }
  Invalidate(FALSE);
}

void CTradeSumTotalView::RowColours(int item, COLORREF& back, COLORREF& text) const {
  const STsLook& look = m_frame->Look();
  back = look.colours[item % 2 != 0 ? STsLook::kSecond : STsLook::kFirst];
  constexpr STsLook::Colour kTexts[] = {STsLook::kBuyText, STsLook::kSellText, STsLook::kShortText,
                                        STsLook::kTotalText};
  // Rows 0 to 3 are buy, sell, short and total, in the order of the labels. The clamp keeps any
  // other index within the four colours.
  text = look.colours[kTexts[std::clamp(item, 0, 3)]];
  if (item == STradeSumTotals::kTotal) back = look.colours[STsLook::kThird];
}

SHeaderMenu CTradeSumTotalView::HeaderMenu() const {
  return {kTsTotalsHeaderMenu, CTradeSumFrame::kTemplate, TPM_LEFTALIGN | TPM_RIGHTBUTTON, true};
}
