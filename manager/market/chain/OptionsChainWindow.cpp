/*
 * Runs the options chain window: a frame with the chain view above a spread pane, and grid cells
 * that draw from the chain's rows. Loading goes in steps, each reply asking for the next: the
 * underlying's snapshot, its option series, then the strikes' quotes. Live updates mostly mark
 * rows, grids or models, and the frame's timers redraw and recompute them. The cells keep pointers
 * to the chain's rows, so ShowLines must follow every change of the lines. Settings live in a
 * section per window, with number 0 as the template for new ones.
 */
#include "manager/market/chain/OptionsChainWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/chain/ChainSettings.h"
#include "manager/market/chain/ChainSettingsSheet.h"
#include "manager/market/chain/ChainVolatility.h"
#include "manager/market/chain/SpreadPane.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextChainAllAccounts = 6265;
// The spread pane button's pictures: the pane shows (a click hides it), or is hidden.
constexpr UINT kIconSpreadPaneShown = 9330;
constexpr UINT kIconSpreadPaneHidden = 9331;
constexpr UINT kTextRemoveTab = 9322;
// The click menu's popups of the chain's own menu.

// The default headings and widths of the three column sets.
struct SChainColumnDef {
  // A text resource id, loaded when the heading cell is filled.
  UINT header;
  // A width of 0 keeps the column in the grid and in the saved order without showing it.
  int width;
};
// Sizes, volumes and their headings take a little more than a price; a series' symbol and a
// price of four decimals take more than the fifty pixels a narrower font was given.
constexpr SChainColumnDef kChainSideColumns[chain_col::kSideCount] = {
    {2619, 76}, {8200, 60}, {2843, 64}, {2853, 64}, {7333, 60}, {7334, 60}, {2854, 64}, {2840, 64},
    {6266, 64}, {6267, 32}, {6268, 44}, {6269, 56}, {2796, 0},  {6270, 0},  {6271, 0},  {6272, 0},
    {6273, 0},  {6274, 0},  {6275, 0},  {6264, 0},  {8203, 0},  {2612, 0},  {2835, 0},  {8201, 0},
    {8202, 0},  {6279, 0},  {8204, 0},  {6280, 0},  {6281, 0},  {8205, 0}};
// The order a new window shows the side's columns in.
constexpr int kChainDefaultOrder[chain_col::kSideCount] = {0,  1,  2,  9,  3,  4,  5,  6,  10, 7,
                                                           8,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                           20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
// Prices of the underlying carry up to four decimals.
constexpr SChainColumnDef kChainL1Columns[chain_l1::kCount] = {
    {8200, 70}, {2843, 64}, {2835, 64}, {7333, 70}, {7334, 70}, {2853, 64}, {2854, 64}, {8201, 70},
    {8202, 70}, {2840, 64}, {6269, 60}, {3842, 70}, {6282, 76}, {6283, 70}, {6284, 0},  {6285, 0},
    {6286, 0},  {6287, 0},  {6280, 0},  {8203, 0},  {8204, 0},  {8205, 0}};
constexpr UINT kTextChainStrike = 8206;
constexpr int kChainDescDefaultWidth = 80;

// Tells whether a column shows a figure the pricing model computes. The remainder brings a put's
// id back to the calls' range, and the range test relies on the ids from kDelta to kPosDelta
// standing together. ApplyChainColumns asks this to decide whether the models have to run at all.
bool IsChainModelColumn(int id) {
  const int side = id % chain_col::kPutBase;
  return (side >= chain_col::kDelta && side <= chain_col::kPosDelta) ||
         side == chain_col::kPosGamma || side == chain_col::kPosTheta;
}

UINT ChainColumnAlignment(int id) {
  const int side = id % chain_col::kPutBase;
  if (side == chain_col::kSymbol) return DT_LEFT;
  if (side == chain_col::kLastMarket || side == chain_col::kBidMarket) return DT_CENTER;
  return DT_RIGHT;
}

constexpr UINT kChainCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// Taken from a default palette and not from the window's look, so a group without a date keeps
// this colour whatever colours the trader chose.
constexpr COLORREF kChainUnknownBack = SChainPalette{}.unknown;

// The window's own section when it lists the columns, else the template of new windows.
CSettingsSection ColumnSection(const CString& own, const char* key) {
  const CString file = StationWindows().GetLayoutFileName();
  const CSettingsSection section(file, own);
  // One key decides for the whole section: its ids and widths belong together and must come from
  // the same place.
  return section.Has(key) ? section : CSettingsSection(file, "OptionsChain-0");
}

CString ChainSectionName(int number) { return CBaseFrame::InstanceSection("OptionsChain", number); }

}  // namespace

// --- Cells ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COcCpCell, CGridCell)
IMPLEMENT_DYNCREATE(COcCpDescCell, COcCpCell)
IMPLEMENT_DYNCREATE(COcL1Cell, CGridCell)

namespace {

// The part of a cell the grid shows: a column cut by the grid's edge draws its text, ended by
// an ellipsis, within what is seen of it.
CRect ChainVisibleCell(const CGridCellBase& cell, CRect rect) {
  if (const CGridCtrl* grid = cell.GetGrid(); grid && grid->GetSafeHwnd()) {
    CRect client;
    grid->GetClientRect(&client);
    // Only the right and bottom edges are pulled in. A cell that starts beyond the grid's edge
    // comes out with no width or a negative one, which the cells that draw themselves have to test
    // for.
    rect.right = std::min(rect.right, client.right);
    rect.bottom = std::min(rect.bottom, client.bottom);
  }
  return rect;
}

}  // namespace

BOOL COcCpCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  rect = ChainVisibleCell(*this, rect);
  // The heading cells are of this class too but are given no view, so they draw their plain text
  // here.
  if (!view) return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  const bool callSide = columnId < chain_col::kDescription;
  const COcRow* side = callSide ? call : put;
  const COcRow& underlying = view->Chain().Underlying();
  // The look is worked out at each paint and lent to the cell just for the base class's drawing.
  // The cell's own colours are put back afterwards; otherwise a highlight would stay in the cell
  // after it had run out.
  const COLORREF savedText = GetTextClr();
  const COLORREF savedBack = GetBackClr();
  if (side && side->quoteInfo)
    SetText(ChainCellText(*side, underlying, columnId, view->TextFormat()));
  // Called also for a line that lacks this side, with a null row, so that the empty cell still
  // gets its stripe and back colour.
  const SChainCellLook look = ChainCellLook(side, underlying, columnId, view->Chain().Settings(),
                                            view->Palette(), view->StripeColour(row));
  SetTextClr(look.text);
  SetBackClr(look.back);
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  // Drawn after the base class, whose fill would otherwise cover the frame.
  if (look.framed && dc && !rect.IsRectEmpty()) dc->Draw3dRect(&rect, look.frame, look.frame);
  SetTextClr(savedText);
  SetBackClr(savedBack);
  return drawn;
}

CString COcCpDescCell::HeaderText(const CString& expiry, int kind) {
  // The text is cut by position below, so it must be a valid date first. "20261218" becomes "Dec
  // 18, 26" followed by the suffix of its kind.
  if (!HasGlobal() || !StationSymbols().IsValidDateText(expiry)) {
    return LoadResText(kTextOtherClass);
  }
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The clamp keeps the index into the month table within 0 to 11.
  const int month = std::clamp(atoi(expiry.Mid(4, 2).GetString()), 1, 12);
  CString text;
  text.Format("%s %s, %s", kMonths[month - 1], expiry.Mid(6, 2).GetString(),
              expiry.Mid(2, 2).GetString());
  return text + ExpiryKindSuffix(kind);
}

BOOL COcCpDescCell::Draw(CDC* dc, int, int, CRect rect, BOOL, BOOL) {
  rect = ChainVisibleCell(*this, rect);
  if (!dc || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  const SChainLook look = view ? view->Look() : SChainLook{};
  COLORREF back = look.descBack;
  COLORREF text = look.descText;
  // The shown text itself marks a group without a date, since the cell keeps no flag for it.
  // HeaderText has to return exactly this text for the colours to follow.
  if (header && displayText == LoadResText(kTextOtherClass)) {
    back = kChainUnknownBack;
    text = RGB(0, 0, 0);
  }
  CRect fill = rect;
  fill.right += 1;
  fill.bottom += 1;
  dc->FillSolidRect(fill, back);
  if (CFont* font = GetFontObject()) dc->SelectObject(font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  CString shown;
  if (header) {
    // The box that opens and closes the group: a plus while closed, a minus while open.
    const int x = rect.left + 1;
    // The box is 11 pixels square and centred in the row: a row 21 high leaves (21 - 11) / 2 = 5
    // above it.
    const int y = rect.top + (rect.Height() - 11) / 2;
    dc->FillSolidRect(x, y, 11, 11, RGB(255, 255, 255));
    dc->Draw3dRect(x, y, 11, 11, RGB(64, 64, 64), RGB(64, 64, 64));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x + 2, y + 5);
    // LineTo does not paint its end point, so the bar covers offsets 2 to 8 and is centred on 5.
    // The upright stroke is laid out the same way.
    dc->LineTo(x + 9, y + 5);
    if (!expanded) {
      dc->MoveTo(x + 5, y + 2);
      dc->LineTo(x + 5, y + 9);
    }
    // The pen has to leave the device context before it goes out of scope, because GDI does not
    // delete an object that is still selected.
    dc->SelectObject(old);
    shown = displayText;
  } else if (view && ((call && call->quoteInfo) || (put && put->quoteInfo))) {
    // A line shows its strike once either side has a quote; until then the cell is filled but left
    // without text.
    shown = ChainStrikeText(strike);
  }
  CRect textRect = rect;
  // Strikes stand further in than the expiry's text, which itself clears the box of 11 pixels.
  textRect.left += header ? 16 : 24;
  dc->DrawText(shown, &textRect, DT_LEFT | kChainCellFormat);
  return TRUE;
}

BOOL COcL1Cell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  rect = ChainVisibleCell(*this, rect);
  if (!view) return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  const COcRow& underlying = view->Chain().Underlying();
  double sums[3] = {};
  // The three position sums are looked up at each paint, and just for the columns that show one of
  // them. The other columns pass zeros.
  if (HasGlobal() && columnId >= chain_l1::kSumDelta && columnId <= chain_l1::kSumTheta &&
      !underlying.symbol.IsEmpty()) {
    const CPositionStore& positions = StationCache().Positions();
    const CString& account = view->Chain().SelectedAccount();
    sums[0] = positions.SumUnderlyingDelta(underlying.symbol, account);
    sums[1] = positions.SumUnderlyingGamma(underlying.symbol, account);
    sums[2] = positions.SumUnderlyingTheta(underlying.symbol, account);
  }
  SetText(ChainLevelOneText(underlying, columnId, view->TextFormat(), sums));
  const COLORREF savedText = GetTextClr();
  const COLORREF text = ChainLevelOneLook(underlying, columnId, view->Palette());
  SetTextClr(text);
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
  SetTextClr(savedText);
  return drawn;
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptionsChainFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(COptionsChainFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_WM_SETCURSOR()
ON_COMMAND(COptionsChainFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(COptionsChainFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(COptionsChainFrame::kCmdLinkMode, OnLinkMode)
END_MESSAGE_MAP()

COptionsChainFrame::COptionsChainFrame() : CBaseFrame(kKind) {
  CString section = ChainSectionName(0);
  if (HasGlobal()) {
    section = ChainSectionName(StationWindows().GetInstanceNumber(kKind));
    // The symbol is kept until the view exists; RefreshView then loads it.
    if (const SWindowArgs* args = StationWindows().GetOpeningArgs()) m_startSymbol = args->symbol;
  }
  SetSection(section);
  // The highlights count down and the values are recomputed on the one-second tick.
  SetPeriodicFlags(GetPeriodicFlags() | kTimer1s);
}

COptionsChainFrame::~COptionsChainFrame() = default;

BOOL COptionsChainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = 366;
  cs.cy = 540;
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    TakeSavedPlace(cs, file, GetSection(), StationWindows().CountWindows(kKind) == 0);
    const SControlBars bars = ReadControlBars(file, GetSection());
    // Only remembered here, since there is no window yet to change; OnCreate applies them.
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

BOOL COptionsChainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // The panes' heights as the window kept them; a new window shows its spreads below the chain.
  m_chainHeight = 330;
  m_spreadHeight = 150;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    int size[2] = {0, 0};
    // The panes are stacked, so of "366 330" just the second number, the height, is used. A list
    // without two numbers leaves the default, and a negative height becomes 0, a closed pane.
    if (section.IntList("ChainSize", "366 330", size, 2) == 2) m_chainHeight = std::max(size[1], 0);
    if (section.IntList("SpreadSize", "366 150", size, 2) == 2)
      m_spreadHeight = std::max(size[1], 0);
  }
  if (!m_splitter.CreateStatic(this, 2, 1) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(COptionsChainView), CSize(366, m_chainHeight),
                             context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(COcSpreadView), CSize(366, m_spreadHeight),
                             context)) {
    return FALSE;
  }
  m_view = dynamic_cast<COptionsChainView*>(m_splitter.GetPane(0, 0));
  m_spreadView = dynamic_cast<COcSpreadView*>(m_splitter.GetPane(1, 0));
  if (!m_view || !m_spreadView) return FALSE;
  // Makes the chain, not the spread pane, the view that is active from the start.
  SetActiveView(m_view);
  return TRUE;
}

BOOL COptionsChainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The station's window hot keys come from the accelerators, with no control.
  if (m_view && lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam), [this](int action) {
        return m_view->RunOwnHotKey(action);
      })) {
    return TRUE;
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

BOOL COptionsChainFrame::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  // Both panes are offered a command before the frame, whichever has the focus. The chain's popup
  // menus are tracked with the frame as their owner, so this is how their commands reach the
  // view's handlers.
  if (m_view && m_view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (m_spreadView && m_spreadView->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CBaseFrame::OnCmdMsg(id, code, extra, handlerInfo);
}

bool COptionsChainFrame::IsSpreadPaneShown() const {
  if (!m_spreadView || !m_spreadView->GetSafeHwnd()) return false;
  CRect client;
  m_spreadView->GetClientRect(&client);
  // Measured from the window and not kept as a flag, so a splitter dragged shut counts as hidden
  // as well.
  return client.Height() > 0 && m_spreadView->IsWindowVisible();
}

void COptionsChainFrame::OnToggleSpreads() {
  if (!m_view || !m_splitter.GetSafeHwnd()) return;
  CRect chain;
  m_view->GetClientRect(&chain);
  // Hiding asks for more height than a window has, which leaves the lower row nothing. Showing
  // takes 200 pixels from the chain but leaves it at least 10: a height of 540 becomes 340, one of
  // 150 becomes 10.
  m_splitter.SetRowInfo(0, IsSpreadPaneShown() ? 99999 : std::max(chain.Height() - 200, 10), 10);
  m_splitter.RecalcLayout();
}

int COptionsChainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  return 0;
}

void COptionsChainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place the window goes back to is the one it had before.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

void COptionsChainFrame::SaveWindowPos() {
  if (!HasGlobal()) return;
  const CString file = StationWindows().GetLayoutFileName();
  const CString templateSection = ChainSectionName(0);
  WriteWindowPos(*this, file, GetSection(), templateSection);
  // The template gets the pane sizes too, so the next new window opens with the panes divided as
  // they were last saved.
  for (const CString& section : {GetSection(), templateSection}) {
    WritePaneSize(m_view, file, section, "ChainSize");
    WritePaneSize(m_spreadView, file, section, "SpreadSize");
  }
}

void COptionsChainFrame::OnClose() {
  if (IsSavingInProgress()) return;
  // The trader's close leaves its look to the next new window.
  if (WillSaveOnClose()) SetSection(ChainSectionName(0));
  // Quotes and positions are given up while the view and its chain still exist, because the cancel
  // is built from the chain's rows. The base class's close therefore comes last.
  if (m_view && !m_view->Chain().Underlying().symbol.IsEmpty()) {
    SubscribeUnderlying(m_view->Chain().Underlying().symbol, false);
  }
  RegisterPositions(false);
  CBaseFrame::OnClose();
}

void COptionsChainFrame::OnOpenArgs(const SWindowArgs& args) {
  if (!args.symbol.IsEmpty()) m_startSymbol = args.symbol;
}

void COptionsChainFrame::OnFrameReady() {
  SetWindowTitle(LoadResText(kTextChainTitle));
  RegisterPositions(true);
  RefreshView();
  if (m_view) m_view->SymbolBox().SetFocus();
}

void COptionsChainFrame::RefreshView() {
  if (!m_view) return;
  const CString current = m_view->Chain().Underlying().symbol;
  // Once a reply has been seen, a refresh loads the shown symbol again by force. Before that it
  // uses the symbol the window was opened with, or the saved one when nothing is shown yet. A
  // first request still waiting for its reply is not sent twice, as there is then no symbol left
  // to load.
  if (m_replySeen && !current.IsEmpty()) {
    LoadSymbol(current, true, false);
    return;
  }
  CString symbol = m_startSymbol;
  if (symbol.IsEmpty() && current.IsEmpty()) symbol = SavedSymbol();
  // The start symbol serves once; a later refresh goes by what the chain shows.
  m_startSymbol.Empty();
  if (symbol.IsEmpty()) return;
  m_view->SetSymbolText(symbol);
  LoadSymbol(CString(), false, false);
}

bool COptionsChainFrame::CancelsAllowed() const {
  return !HasGlobal() || (StationConfig().Features3 & kNoQuoteCancels) == 0;
}

void COptionsChainFrame::LoadSymbol(const CString& text, bool force, bool notify) {
  if (!m_view || !HasGlobal()) return;
  // An empty `text` means the symbol box. The test comes before the trim, so a text of blanks is
  // not replaced by the box and ends as an empty symbol, which unloads the chain.
  CString symbol = text.IsEmpty() ? m_view->GetSymbolText() : text;
  symbol.Trim();
  symbol.MakeUpper();
  COcRow& underlying = m_view->Chain().Underlying();
  if (!force && symbol == underlying.symbol) return;
  // The order matters. The old subscription is cancelled while the chain still has the rows whose
  // symbols the cancel needs, then the chain is cleared, and then the new symbol is set and asked
  // for. An empty symbol ends after the clearing, as SubscribeUnderlying returns at once for it.
  SubscribeUnderlying(underlying.symbol, false);
  m_view->SetSymbolText(symbol);
  m_view->ClearChain();
  SubscribeUnderlying(symbol, true);
  // Loads made by the trader pass `notify`. Loads that come from the link group, from a refresh or
  // from the settings do not, or linked windows would send the same symbol back and forth.
  if (notify && GetLinkGroup() > 0 && !symbol.IsEmpty()) {
    StationHub().BroadcastLinkSymbol(symbol, CString(), GetLinkGroup(), nullptr, this, false, 0.0,
                                     0);
  }
}

void COptionsChainFrame::SubscribeUnderlying(const CString& text, bool subscribe) {
  // A copy is needed: LoadSymbol and OnClose pass the chain's own underlying symbol, which is
  // emptied below before the cancel is built from it.
  CString symbol = text;
  symbol.Trim();
  if (symbol.IsEmpty() || !m_view || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  COcRow& underlying = m_view->Chain().Underlying();
  if (subscribe) {
    // Set before the request goes out, because the view tells its replies from others by comparing
    // them with this symbol.
    underlying.symbol = symbol;
  } else {
    underlying.Reset();
    underlying.symbol.Empty();
    underlying.quoteInfo.reset();
    // With `subscribe` false the text is not used: all the options the chain holds are detached
    // and cancelled. This happens after the underlying's row has let go of its quote.
    RequestOptionQuotes(CString(), false);
  }
  // The wire form is the root, "@" and the share class, with "*" for none: root XYZ gives "XYZ@*",
  // and with class A "XYZ@A".
  const CString wire = root + "@" + (shareClass.IsEmpty() ? CString("*") : shareClass);
  if (!subscribe) {
    // A spread leg of the underlying's shares keeps the window's subscription.
    CancelQuotes({wire});
  } else {
    CQuoteRqstMsg request;
    request.Level = 1;
    request.Registering = true;
    request.SnapQuote = true;
    request.FundamentalData = 17;
    request.AddSym(wire, "");
    StationHub().SendQuoteRequest(request, this, false, false);
  }
  // The underlying's name comes with its snapshot.
  SetWindowTitle(subscribe ? symbol : LoadResText(kTextChainTitle));
}

void COptionsChainFrame::RequestOptionQuotes(const CString& text, bool subscribe) {
  if (!HasGlobal() || !m_view) return;
  if (subscribe) {
    CString underlying = text;
    underlying.Trim();
    if (underlying.IsEmpty()) return;
    // This asks for the list of the underlying's option series, not for their live quotes. The
    // reply names the underlying, by which the view knows it, and the quotes of the chosen strikes
    // are then asked for through SendStrikeRequest.
    CQuoteRqstMsg request;
    request.Level = 1;
    request.SnapQuote = true;
    request.Instrument = 'O';
    request.SpecialInst = 2;
    request.AddSym(underlying, "$");
    StationHub().SendQuoteRequest(request, this, false, false);
    return;
  }
  SendStrikeRequest(m_view->Chain().DetachAll(), false);
}

void COptionsChainFrame::SendStrikeRequest(const std::vector<CString>& wireSymbols,
                                           bool subscribe) {
  if (!HasGlobal() || wireSymbols.empty()) return;
  // Cancelling has its own path because a symbol may still be in use by one of the panes, which
  // registering need not ask about.
  if (!subscribe) return CancelQuotes(wireSymbols);
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.FundamentalData = 1;
  for (const CString& sym : wireSymbols) request.AddSym(sym, "");
  StationHub().SendQuoteRequest(request, this, false, false);
}

void COptionsChainFrame::CancelQuotes(const std::vector<CString>& wireSymbols) {
  if (!HasGlobal() || wireSymbols.empty() || !CancelsAllowed()) return;
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = false;
  request.SnapQuote = false;
  request.FundamentalData = 1;
  for (const CString& wire : wireSymbols) {
    // The two panes share the frame's subscription, so a symbol that either still uses is left
    // out; cancelling it would stop the other's quotes. Rows must therefore be detached or their
    // group closed before the cancel, or the chain would still claim them.
    const CString key = CFrameHub::RecordKeyOf(wire);
    if (m_spreadView && m_spreadView->UsesQuote(key)) continue;
    if (m_view && m_view->Chain().Shows(key)) continue;
    request.AddSym(wire, "");
  }
  // Every symbol may have been kept, and then there is nothing to send.
  if (request.GetSymCount() > 0) StationHub().SendQuoteRequest(request, this, false, false);
}

void COptionsChainFrame::QueueCancel(const std::vector<CString>& wireSymbols) {
  // The symbols wait here for the next call of the frame's own OnQuoteReply, which sends them in
  // one request.
  m_pendingCancels.insert(m_pendingCancels.end(), wireSymbols.begin(), wireSymbols.end());
}

void COptionsChainFrame::UpdateTitle() {
  if (!m_view || !HasGlobal()) return;
  const COcRow& underlying = m_view->Chain().Underlying();
  if (!underlying.quoteInfo) return;
  const CString description = underlying.quoteInfo->Description();
  if (description.IsEmpty()) {
    SetWindowTitle(underlying.symbol);
    return;
  }
  const bool symbolFirst = StationSettings().General.SymOnLeft;
  // With the setting on, a title reads "[XYZ] Name", otherwise "Name [XYZ]".
  SetWindowTitle(symbolFirst ? "[" + underlying.symbol + "] " + description
                             : description + " [" + underlying.symbol + "]");
}

void COptionsChainFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || !m_view) return;
  // Set for every message, whatever its type, so the upper grid is drawn again at the next fast
  // tick. The chain's rows are marked one by one instead, as there can be many of them.
  m_gridDirty = true;
  if (msg->MsgType == MsgTypes::QuoteMsg) {
    m_view->OnQuoteMsg(*static_cast<CQuoteMsg*>(msg));
    if (m_spreadView) m_spreadView->OnQuoteUpdate(*static_cast<CQuoteMsg*>(msg));
  }
  // A position: the rows of its symbol find its totals and are drawn again; the spreads of its
  // account open or close their legs by it.
  if (msg->MsgType == MsgTypes::PositionMsg) {
    m_view->OnPositionMsg(*static_cast<CPositionMsg*>(msg));
    if (m_spreadView) m_spreadView->OnAccountChanged(static_cast<CPositionMsg*>(msg)->Acct);
  }
  // An account changed at the desk may now let the trader choose open or close, or no longer.
  if (msg->MsgType == MsgTypes::AcctUpdateMsg && m_spreadView)
    m_spreadView->OnAccountChanged(static_cast<CAcctMaintRqstMsg*>(msg)->Acct);
}

void COptionsChainFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || msg->MsgType != MsgTypes::QuoteRplyMsg || !m_view) return;
  const auto* reply = static_cast<CQuoteRplyMsg*>(msg);
  // The spread legs' quotes are the spread pane's alone.
  if (reply->RqstId == COcSpreadView::kRequestId) {
    if (m_spreadView) m_spreadView->OnQuoteReply(*reply);
    return;
  }
  // From now on RefreshView loads the shown symbol again instead of looking for a start symbol.
  // Replies for the spread pane returned above and do not count.
  m_replySeen = true;
  m_view->OnQuoteReply(*static_cast<CQuoteRplyMsg*>(msg));
  m_gridDirty = true;
}

void COptionsChainFrame::OnQuoteReply(CQuoteRplyMsg*) {
  if (m_pendingCancels.empty()) return;
  std::vector<CString> cancels;
  // Taken out before sending, so that symbols queued meanwhile go into a fresh list and none is
  // cancelled twice.
  cancels.swap(m_pendingCancels);
  SendStrikeRequest(cancels, false);
}

void COptionsChainFrame::OnFastTimer2() {
  if (!m_view) return;
  // The marks gather what came in between two ticks, so a burst of quotes costs one redraw. Each
  // mark is cleared before its work, so that one set during the work is kept for the next tick.
  if (m_gridDirty) {
    m_gridDirty = false;
    if (CGridCtrl* grid = m_view->GetLevelOneGrid(); grid && grid->GetSafeHwnd())
      grid->Invalidate();
  }
  if (m_replyPost) {
    m_replyPost = false;
    // Runs before the rows are flushed: it can change the lines and marks rows of its own, and
    // these are then drawn in the same tick.
    m_view->PostReplyPass();
  }
  m_view->FlushDirtyRows();
  if (m_spreadView) m_spreadView->RefreshDirtySpreads();
}

void COptionsChainFrame::OnTimer1s() {
  if (!m_view) return;
  m_view->CountDownHighlights();
  // Trades of the underlying only mark the models as due, so however fast they come, they cause at
  // most one recalculation a second.
  if (!m_modelsDue) return;
  m_modelsDue = false;
  m_view->RecalcAllModels();
}

void COptionsChainFrame::OnAccountsRecalculated() {
  if (m_view) m_view->RecalcPositions(PositionsMoved());
}

void COptionsChainFrame::OnAccountsLoaded() {
  if (m_view) m_view->FillAccountCombo();
}

void COptionsChainFrame::OnAccountsReset() {
  if (m_view) m_view->ForgetPositions();
}

void COptionsChainFrame::RegisterPositions(bool on) {
  if (!HasGlobal()) return;
  RegisterForAccounts(this, on, {MsgTypes::PositionMsg});
}

void COptionsChainFrame::OnInterestRatesChanged(const std::map<CString, double>&) {
  if (m_view) m_view->RecalcAllModels();
}

void COptionsChainFrame::OnSettingsChanged(const SSettingsChange&) {
  if (!m_view) return;
  // Destinations may have been switched on or off; the chain's own look stays as it was kept,
  // only re-applied.
  if (m_spreadView) m_spreadView->RefreshDestinationChoices();
  m_view->ApplyColours();
  m_view->RecalcAllModels();
  UpdateTitle();
}

void COptionsChainFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                                      double, int) {
  if (group != GetLinkGroup() || !m_view) return;
  // A symbol with ".O" in it is taken as an option's, and its underlying then comes as the second
  // text. The sender in this view, OnSendToLinkGroup, fills the two in that way.
  const CString linked = symbol.Find(".O") >= 0 ? second : symbol;
  if (linked.IsEmpty() || linked == m_view->Chain().Underlying().symbol) return;
  m_view->SetSymbolText(linked);
  // Loaded without notifying, since the group already has this symbol.
  LoadSymbol(CString(), false, false);
}

void COptionsChainFrame::OnLinkMode() {
  if (HasGlobal()) {
    // The same command ends a link mode that is already on.
    if (CMainFrame* main = StationWindows().GetMainWindow(); main && main->IsLinkMode()) {
      StationHub().EndLinkMode();
      return;
    }
  }
  // The symbol is offered to the group only when its quote record is there; otherwise linking
  // starts with none.
  StartLinkMode(m_view && m_view->Chain().Underlying().quoteInfo
                    ? m_view->Chain().Underlying().symbol
                    : CString());
}

BOOL COptionsChainFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void COptionsChainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE && m_view) {
    // Clicked into while a link group forms: the chain joins it and shows its underlying.
    CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
    if (main && main->IsLinkMode()) {
      // The window takes the group being formed before it loads the symbol, so it belongs to the
      // group from then on. The load is silent, because the symbol came from the group itself.
      SetLinkGroup(StationWindows().GetLinkGroup());
      const CString& link = main->GetLinkSymbol();
      const CString symbol =
          link.Find(".O") >= 0 && !main->GetLinkText().IsEmpty() ? main->GetLinkText() : link;
      if (!symbol.IsEmpty()) {
        m_view->SetSymbolText(symbol);
        LoadSymbol(CString(), false, false);
      }
    }
  }
  if (m_view && m_view->GetChainGrid()) m_view->GetChainGrid()->Invalidate();
}

void COptionsChainFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void COptionsChainFrame::SaveInstance(int number) {
  // SaveSettings writes to whatever section is set at the time, so the section has to change
  // first.
  SetSection(ChainSectionName(number));
  SaveSettings();
}

void COptionsChainFrame::SaveSettings() {
  if (!m_view || !HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  // The symbol is the window's own: the template of new windows keeps none.
  const CString& symbol = m_view->Chain().Underlying().symbol;
  if (!symbol.IsEmpty() && !section.IsTemplate()) section.SetText("Symbol", symbol);
  // Caption and menu; the chain keeps no status bar.
  CString bars;
  // Four numbers, of which the chain uses the first two: a window with a caption and no menu gives
  // "1,0,0,0".
  bars.Format("%d,%d,0,0", (GetStyle() & WS_CAPTION) != 0 ? 1 : 0, GetMenu() != nullptr ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetText("SymbolList", FormatSymbolList(m_view->SymbolTabTexts()));
  // The first window also gives new windows its look and columns (never its spreads).
  std::vector<CSettingsSection> sections = {section};
  // Column layout, look and font go through the same loop for both sections. What must not reach
  // the template is held back inside it, by asking each section whether it is the template.
  if (GetSection() == ChainSectionName(1))
    sections.emplace_back(StationWindows().GetLayoutFileName(), ChainSectionName(0));
  for (const CSettingsSection& to : sections) {
    WriteChainLook(to, m_view->Look());
    LOGFONT font{};
    if (m_view->HasOwnFont() && m_view->GetChainFont(font)) to.SetFont(font, nullptr);
    m_view->SaveColumns(to);
    // A window's own spreads; the template of new windows keeps only their look.
    if (m_spreadView) m_spreadView->WriteSettings(to, !to.IsTemplate());
  }
  // The rectangle of a minimised or maximised window is not the place to go back to. That place
  // was saved by OnSysCommand before the window left it.
  if (!IsIconic() && !IsZoomed()) SaveWindowPos();
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptionsChainView, CFormView)

BEGIN_MESSAGE_MAP(COptionsChainView, CFormView)
ON_WM_SIZE()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_NOTIFY(NM_CLICK, COptionsChainView::kChainGridId, OnChainClick)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_CBN_SELCHANGE(COptionsChainView::kAccountBoxId, OnAccountChosen)
ON_CBN_SELENDOK(COptionsChainView::kSymbolBoxId, OnSymbolChosen)
ON_CBN_KILLFOCUS(COptionsChainView::kSymbolBoxId, OnSymbolBoxKillFocus)
ON_COMMAND(COptionsChainView::kCmdSetVolatility, OnSetVolatility)
ON_UPDATE_COMMAND_UI(COptionsChainView::kCmdSetVolatility, OnUpdateSetVolatility)
ON_COMMAND(COptionsChainView::kCmdAllImplied, OnAllImplied)
ON_COMMAND(COptionsChainView::kCmdAllAtMoney, OnAllAtMoney)
ON_COMMAND(COptionsChainView::kCmdAllUnderlying, OnAllUnderlying)
ON_BN_CLICKED(COptionsChainView::kRecalcButton, OnRecalc)
ON_BN_CLICKED(COptionsChainView::kSpreadPaneButton, OnSpreadPaneButton)
ON_UPDATE_COMMAND_UI(COptionsChainView::kSpreadPaneButton, OnUpdateSpreadPaneButton)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_NOTIFY(NM_DBLCLK, COptionsChainView::kChainGridId, OnChainDoubleClick)
ON_NOTIFY(NM_RCLICK, COptionsChainView::kChainGridId, OnChainRightClick)
ON_NOTIFY(LVN_BEGINDRAG, COptionsChainView::kChainGridId, OnChainBeginDrag)
ON_NOTIFY(TCN_SELCHANGE, COptionsChainView::kTabsId, OnTabSelected)
ON_NOTIFY(NM_RCLICK, COptionsChainView::kTabsId, OnTabRightClick)
ON_COMMAND(COptionsChainView::kCmdRemoveTab, OnRemoveTab)
ON_COMMAND(COptionsChainView::kCmdRemoveAllTabs, OnRemoveAllTabs)
ON_COMMAND(COptionsChainView::kCmdOpenAllExpiries, OnOpenAllExpiries)
ON_COMMAND(COptionsChainView::kCmdCloseAllExpiries, OnCloseAllExpiries)
ON_COMMAND(COptionsChainView::kCmdSettings, OnChainSettings)
ON_COMMAND(COptionsChainView::kCmdReopenAllStrikes, OnReopenAllStrikes)
ON_COMMAND(COptionsChainView::kCmdReopenExpiry, OnReopenExpiry)
ON_UPDATE_COMMAND_UI(COptionsChainView::kCmdReopenAllStrikes, OnUpdateReopenExpiry)
ON_UPDATE_COMMAND_UI(COptionsChainView::kCmdReopenExpiry, OnUpdateReopenExpiry)
ON_COMMAND(COptionsChainView::kCmdOptionOrderEntry, OnOptionOrderEntry)
ON_UPDATE_COMMAND_UI(COptionsChainView::kCmdOptionOrderEntry, OnUpdateOptionOrderEntry)
ON_COMMAND(COptionsChainView::kCmdToOrderWindow, OnSendToOrderWindow)
ON_COMMAND(COptionsChainView::kCmdToLinkGroup, OnSendToLinkGroup)
ON_UPDATE_COMMAND_UI(COptionsChainView::kCmdToLinkGroup, OnUpdateSendToLinkGroup)
ON_COMMAND_RANGE(COptionsChainView::kCmdFirstSpread, COptionsChainView::kCmdLastSpread,
                 OnCreateSpread)
ON_UPDATE_COMMAND_UI_RANGE(COptionsChainView::kCmdFirstSpread, COptionsChainView::kCmdLastSpread,
                           OnUpdateCreateSpread)
END_MESSAGE_MAP()

namespace {

SChainServices ChainServicesOfStation() {
  // Looked up at each call: the view is made before the station hands it anything.
  SChainServices services;
  // Each service has an answer for when there is no station: null for a record or position, 0 for
  // a rate, false for a date test, and the symbol unchanged where one is converted.
  services.findQuote = [](const CString& key) -> CQuoteInfo* {
    return HasGlobal() ? StationCache().FindQuoteInfo(key) : nullptr;
  };
  services.joinClass = [](const CString& sym, char letter) {
    return HasGlobal() ? StationSymbols().JoinShareClass(sym, letter) : sym;
  };
  services.root = [](const CString& sym) {
    return HasGlobal() ? StationSymbols().GetSymbolRoot(sym) : sym;
  };
  services.isDate = [](const CString& date) {
    return HasGlobal() && StationSymbols().IsValidDateText(date);
  };
  services.rateOfMonth = [](const CString& month) {
    return HasGlobal() ? StationCache().GetModelRate(month) : 0.0;
  };
  services.findHolder = [](const CString& key) -> CItemInfo* {
    return HasGlobal() ? StationCache().Positions().FindSymbolHolder(key) : nullptr;
  };
  services.findPosition = [](const CString& sym, const CString& acct,
                             char instrument) -> CPositionItemEx* {
    return HasGlobal() ? StationCache().Positions().FindPositionItem(sym, acct, instrument)
                       : nullptr;
  };
  return services;
}

}  // namespace

COptionsChainView::COptionsChainView()
    : CFormView(kFormTemplate), m_chain(ChainServicesOfStation()) {}

COptionsChainView::~COptionsChainView() = default;

void COptionsChainView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSymbolBoxId, m_symbolBox);
  DDX_Control(dx, kAccountBoxId, m_accountBox);
  DDX_Control(dx, kTabsId, m_tabs);
}

CString COptionsChainView::GetSymbolText() const {
  CString text;
  m_symbolBox.GetWindowText(text);
  text.Trim();
  text.MakeUpper();
  return text;
}

void COptionsChainView::SetSymbolText(const CString& text) {
  if (m_symbolBox.GetSafeHwnd()) m_symbolBox.SetWindowText(text);
}

void COptionsChainView::ReadTextFormat() {
  if (!HasGlobal()) return;
  CAppSettings& settings = StationSettings();
  m_format.formatting = &StationFormatting();
  m_format.precision = settings.General.Precision;
  m_format.minPrecision = settings.General.MinPrecision;
  m_format.showLastTick = settings.General.ShowLastTick;
  m_format.sizeHundreds = settings.General.SizeHundreds;
}

void COptionsChainView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_frame = dynamic_cast<COptionsChainFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  ReadTextFormat();
  for (auto* grid : {&m_l1Grid, &m_chainGrid}) {
    *grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
    const UINT id = grid == &m_l1Grid ? kLevelOneGridId : kChainGridId;
    (*grid)->Create(CRect(0, 30, 200, 200), this, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    CGridCtrl& g = **grid;
    // A symbol dropped on either grid goes to the view.
    g.EnableOrvDragAndDrop(TRUE);
    g.SetEditable(FALSE);
    g.SetListMode(TRUE);
    g.SetRowResize(FALSE);
    g.GetDefaultCell(FALSE, FALSE)->SetFormat(DT_RIGHT | kChainCellFormat);
    for (const BOOL fixedCol : {FALSE, TRUE}) {
      CGridDefaultCell* fixed = g.GetDefaultCell(TRUE, fixedCol);
      fixed->SetBackClr(RGB(0, 0, 0));
      fixed->SetTextClr(RGB(255, 255, 255));
    }
  }
  // Ctrl and Shift clicks pick several lines; an option pressed and moved is dragged out of the
  // chain.
  m_chainGrid->SetDragOnPress(TRUE);
  // The look comes before the columns and tabs. It brings the font and with it the row height that
  // ShowLines uses, and the sorting choice that decides where AddSymbolTab puts each tab read
  // below.
  ReadLook();
  BuildLevelOneColumns();
  BuildChainColumns();
  if (HasGlobal() && m_frame) {
    // The template of new windows keeps no tabs for them.
    if (m_frame->GetSection().Find("-0") < 0) {
      LoadSymbolList(CSettingsSection(StationWindows().GetLayoutFileName(), m_frame->GetSection())
                         .Text("SymbolList"));
    }
  }
  FillAccountCombo();
  m_dropTarget.Register(this);
  CRect client;
  GetClientRect(&client);
  // Size messages that came before the grids existed were ignored by OnSize, so the first layout
  // is done by hand.
  OnSize(0, client.Width(), client.Height());
}

DROPEFFECT COptionsChainView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL COptionsChainView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  CString text;
  if (!data || !data->ReadUnicodeText(text, kMaxExternalDropBytes)) return FALSE;
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  // An option's row names its underlying second: the chain of the underlying loads.
  CString symbol = info.SecondTexts.IsEmpty() ? CString() : info.SecondTexts.GetHead();
  // Trim changes the text in place, so a second text of blanks counts as empty here and the first
  // symbol is taken instead.
  if (symbol.Trim().IsEmpty() && !info.Symbols.IsEmpty()) symbol = info.Symbols.GetHead();
  if (symbol.Trim().IsEmpty() || !m_frame) return TRUE;
  m_frame->LoadSymbol(symbol, false, true);
  return TRUE;
}

BOOL COptionsChainView::PreTranslateMessage(MSG* msg) {
  // The right button dragged over either grid moves the window; released where it went down it
  // is a click, which the grid reports.
  for (CGridCtrl* grid : {m_chainGrid.get(), m_l1Grid.get()}) {
    if (grid && m_mouse.TrackChild(*grid, m_frame, *msg)) return TRUE;
  }
  // Enter in the symbol box loads the typed underlying (before the form takes it as its OK).
  const HWND box = m_symbolBox.GetSafeHwnd();
  // The box is a combo whose edit field is a window of its own, so messages for its children count
  // as well.
  const bool inBox = box && (msg->hwnd == box || ::IsChild(box, msg->hwnd));
  // Backspace starts a new symbol: the box empties, then the key goes on as typed.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_BACK && inBox) m_symbolBox.SetWindowText("");
  // Bit 30 of lParam, tested below, is set when the key was already down, which is how repeats of
  // a held key are told from the first press. Repeats are swallowed too, or the form would take
  // them as its OK.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_frame && inBox) {
    // Enter held down loads once.
    if ((msg->lParam & 0x40000000) == 0) m_frame->LoadSymbol(CString(), false, true);
    return TRUE;
  }
  return CFormView::PreTranslateMessage(msg);
}

void COptionsChainView::OnSize(UINT, int cx, int cy) {
  // Windows sends sizes before OnInitialUpdate has made the grids.
  if (!m_l1Grid || !m_l1Grid->GetSafeHwnd() || !m_chainGrid) return;
  constexpr int kTop = 32;
  // Room for the heading, the row and the scroll bar a narrow window shows under them.
  const int l1Height = m_l1Grid->GetRowHeight(0) + std::max(m_l1Grid->GetRowHeight(1), 0) +
                       GetSystemMetrics(SM_CYHSCROLL) + 4;
  m_l1Grid->MoveWindow(CRect(0, kTop, std::max(cx, 10), kTop + l1Height));
  // The symbol tabs along the bottom, the chain between.
  int bottom = cy;
  if (m_tabs.GetSafeHwnd()) {
    constexpr int kTabHeight = 24;
    // The tabs sit at the bottom edge but stay at least 12 pixels below the upper grid. With that
    // grid 60 high and a client height of 400 they start at max(376, 104) = 376; in a very low
    // window they run out of sight rather than over the grid.
    bottom = std::max(cy - kTabHeight, kTop + l1Height + 12);
    // The spread pane button keeps its size in the bottom-right corner, the tabs beside it.
    int tabsRight = std::max(cx, 10);
    if (CWnd* button = GetDlgItem(kSpreadPaneButton)) {
      CRect size;
      button->GetWindowRect(&size);
      button->MoveWindow(CRect(cx - size.Width() - 1, cy - size.Height() + 1, cx - 1, cy + 1));
      tabsRight = std::max(cx - size.Width() - 1, 10);
      ShowSpreadPaneButtonIcon();
    }
    m_tabs.MoveWindow(CRect(0, bottom, tabsRight, bottom + kTabHeight));
  }
  // The chain starts 2 pixels under the upper grid and keeps at least 10 pixels of height, which
  // matches the 12 left for it above the tabs.
  m_chainGrid->MoveWindow(
      CRect(0, kTop + l1Height + 2, std::max(cx, 10), std::max(bottom, kTop + l1Height + 12)));
}

void COptionsChainView::OnSpreadPaneButton() {
  if (!m_frame) return;
  m_frame->OnToggleSpreads();
  ShowSpreadPaneButtonIcon();
}

LRESULT COptionsChainView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // Runs the update handlers of the view's controls; FALSE leaves controls without a handler
  // enabled.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void COptionsChainView::OnUpdateSpreadPaneButton(CCmdUI* cmd) {
  if (!m_frame) return;
  // m_pOther is set when the update is for a control and null for a menu item, so one handler can
  // serve both.
  if (cmd->m_pOther) {
    // A splitter dragged shut hides the pane too.
    ShowSpreadPaneButtonIcon();
    return;
  }
  // The View menu's item of the same number.
  cmd->SetCheck(m_frame->IsSpreadPaneShown());
}

void COptionsChainView::ShowSpreadPaneButtonIcon() {
  auto* button = static_cast<CButton*>(GetDlgItem(kSpreadPaneButton));
  if (!button || !m_frame) return;
  // Set only when it changes: the update pass runs whenever the window is idle.
  const UINT icon = m_frame->IsSpreadPaneShown() ? kIconSpreadPaneShown : kIconSpreadPaneHidden;
  if (icon == m_spreadButtonIcon) return;
  m_spreadButtonIcon = icon;
  button->SetIcon(LoadResIcon(icon));
}

void COptionsChainView::BuildLevelOneColumns() {
  if (!m_l1Grid || !m_l1Grid->GetSafeHwnd()) return;
  std::vector<COrvColumn> columns(chain_l1::kCount);
  // The defaults are filled in first, so the reads from the settings start from a complete set of
  // columns.
  for (int i = 0; i < chain_l1::kCount; ++i) columns[i].Set(i, kChainL1Columns[i].width);
  if (HasGlobal() && m_frame) {
    const CSettingsSection own = ColumnSection(m_frame->GetSection(), "L1Cols");
    own.ColumnIds("L1Cols", "", columns.data(), chain_l1::kCount);
    own.ColumnWidths("L1Widths", columns.data(), chain_l1::kCount);
  }
  ApplyLevelOneColumns(columns);
}

void COptionsChainView::ApplyLevelOneColumns(const std::vector<COrvColumn>& columns) {
  CGridCtrl& grid = *m_l1Grid;
  grid.DeleteAllItems();
  grid.SetColumnCount(chain_l1::kCount);
  grid.SetRowCount(2);
  grid.SetFixedRowCount(1);
  m_l1Ids.clear();
  for (int index = 0; index < chain_l1::kCount; ++index) {
    const int id = columns[static_cast<std::size_t>(index)].ColumnId;
    if (id < 0 || id >= chain_l1::kCount) continue;
    m_l1Ids.push_back(id);
    const UINT align =
        id >= chain_l1::kDividend1 && id <= chain_l1::kDividend4 ? DT_LEFT : DT_RIGHT;
    grid.SetCellType(0, index, RUNTIME_CLASS(COcL1Cell));
    grid.SetItemText(0, index, LoadResText(kChainL1Columns[id].header));
    grid.SetItemFormat(0, index, DT_CENTER | kChainCellFormat);
    grid.SetColumnWidth(index, std::max(columns[static_cast<std::size_t>(index)].Width, 0));
    grid.SetCellType(1, index, RUNTIME_CLASS(COcL1Cell));
    // The cast holds because the cell's type was set on the line before. The heading cell above
    // gets no view and so draws its plain text.
    auto* cell = static_cast<COcL1Cell*>(grid.GetCell(1, index));
    cell->columnId = id;
    cell->view = this;
    grid.SetItemFormat(1, index, align | kChainCellFormat);
  }
  // The heading is a quarter higher than the data row: 20 pixels give 25.
  grid.SetRowHeight(0, grid.GetRowHeight(1) * 125 / 100);
}

void COptionsChainView::BuildChainColumns() {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) return;
  std::vector<COrvColumn> calls(chain_col::kSideCount);
  std::vector<COrvColumn> puts(chain_col::kSideCount);
  for (int i = 0; i < chain_col::kSideCount; ++i) {
    const int id = kChainDefaultOrder[i];
    calls[i].Set(id, kChainSideColumns[id].width);
    // A put's column id is the call's plus kPutBase, so an id alone tells the side, in the cells
    // as well as in the settings.
    puts[i].Set(id + chain_col::kPutBase, kChainSideColumns[id].width);
  }
  m_descWidth = kChainDescDefaultWidth;
  if (HasGlobal() && m_frame) {
    const CSettingsSection own = ColumnSection(m_frame->GetSection(), "CallCols");
    own.ColumnIds("CallCols", "", calls.data(), chain_col::kSideCount);
    own.ColumnWidths("CallWidths", calls.data(), chain_col::kSideCount);
    own.ColumnIds("PutCols", "", puts.data(), chain_col::kSideCount);
    own.ColumnWidths("PutWidths", puts.data(), chain_col::kSideCount);
    m_descWidth = own.Int("DescWidth", kChainDescDefaultWidth);
    // The description column holds the boxes that open and close the expiries, so a saved width of
    // 0 or less must not hide it.
    if (m_descWidth < 1) m_descWidth = kChainDescDefaultWidth;
  }
  ApplyChainColumns(calls, puts);
}

void COptionsChainView::ApplyChainColumns(const std::vector<COrvColumn>& calls,
                                          const std::vector<COrvColumn>& puts) {
  // The two tables turn a column id into its place in the grid, with -1 for a column that is not
  // placed. They have to be filled before ShowLines at the end, which sets up each row's cells by
  // them.
  m_callColumns.assign(chain_col::kSideCount, -1);
  m_putColumns.assign(chain_col::kSideCount, -1);
  CGridCtrl& grid = *m_chainGrid;
  grid.DeleteAllItems();
  // The calls' columns, then the description, then the puts': 30 a side make 61.
  grid.SetColumnCount(2 * chain_col::kSideCount + 1);
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  m_modelColumns = false;
  auto place = [&](int index, const COrvColumn& column, std::vector<int>& positions, int base) {
    const int id = column.ColumnId - base;
    if (id < 0 || id >= chain_col::kSideCount) return;
    positions[static_cast<std::size_t>(id)] = index;
    grid.SetCellType(0, index, RUNTIME_CLASS(COcCpCell));
    grid.SetItemText(0, index, LoadResText(kChainSideColumns[id].header));
    grid.SetItemFormat(0, index, DT_CENTER | kChainCellFormat);
    grid.SetColumnWidth(index, std::max(column.Width, 0));
    // A model column of width 0 does not count, so a chain that shows none skips the model runs
    // altogether.
    if (column.Width > 0 && IsChainModelColumn(id)) m_modelColumns = true;
  };
  for (int i = 0; i < chain_col::kSideCount; ++i) place(i, calls[i], m_callColumns, 0);
  grid.SetCellType(0, kDescColumn, RUNTIME_CLASS(COcCpCell));
  grid.SetItemText(0, kDescColumn, LoadResText(kTextChainStrike));
  grid.SetItemFormat(0, kDescColumn, DT_CENTER | kChainCellFormat);
  grid.SetColumnWidth(kDescColumn, m_descWidth);
  for (int i = 0; i < chain_col::kSideCount; ++i) {
    place(kDescColumn + 1 + i, puts[i], m_putColumns, chain_col::kPutBase);
  }
  grid.SetFrozenColumn(kDescColumn);
  // Rebuilding the columns deletes the rows, so the lines are shown again at the end to set up the
  // cells of every row.
  grid.SetRowHeight(0, grid.GetRowHeight(0) * 144 / 100);
  ShowLines();
}

int COptionsChainView::GridColumnOf(int id) const {
  const bool put = id >= chain_col::kPutBase;
  const int side = put ? id - chain_col::kPutBase : id;
  if (side == chain_col::kDescription) return kDescColumn;
  const std::vector<int>& positions = put ? m_putColumns : m_callColumns;
  if (side < 0 || side >= static_cast<int>(positions.size())) return -1;
  // -1 tells the caller that no grid column shows this id.
  return positions[static_cast<std::size_t>(side)];
}

std::vector<COrvColumn> COptionsChainView::CurrentSideColumns(bool put) const {
  std::vector<COrvColumn> columns(chain_col::kSideCount);
  const std::vector<int>& positions = put ? m_putColumns : m_callColumns;
  const int first = put ? kDescColumn + 1 : 0;
  // Turns the table round, from place to column, taking the widths as they are in the grid now,
  // dragged ones included. Places count from the side's first column: for the puts that is 31, so
  // grid column 33 becomes entry 2.
  for (int id = 0; id < chain_col::kSideCount; ++id) {
    const int at = positions[static_cast<std::size_t>(id)];
    if (at < 0) continue;
    columns[static_cast<std::size_t>(at - first)].Set(id + (put ? chain_col::kPutBase : 0),
                                                      m_chainGrid->GetColumnWidth(at));
  }
  return columns;
}

std::vector<COrvColumn> COptionsChainView::CurrentLevelOneColumns() const {
  std::vector<COrvColumn> columns(m_l1Ids.size());
  for (std::size_t at = 0; at < m_l1Ids.size(); ++at) {
    columns[at].Set(m_l1Ids[at], m_l1Grid->GetColumnWidth(static_cast<int>(at)));
  }
  return columns;
}

LRESULT COptionsChainView::OnColumnDropped(WPARAM id, LPARAM places) {
  const int from = LOWORD(places);
  const int to = HIWORD(places);
  if (id == kLevelOneGridId && m_l1Grid) {
    std::vector<COrvColumn> columns = CurrentLevelOneColumns();
    const int count = static_cast<int>(columns.size());
    // `to` is a gap counted before the column is lifted out. To the right of it the gaps move down
    // by one, so 2 dropped at 5 lands at place 4, while a move to the left keeps its number.
    const int place = to > from ? to - 1 : to;
    if (from < 0 || from >= count || place < 0 || place >= count || place == from) return 0;
    const COrvColumn moved = columns[static_cast<std::size_t>(from)];
    columns.erase(columns.begin() + from);
    columns.insert(columns.begin() + place, moved);
    // The grid is rebuilt in the new order, so that cells, headings and m_l1Ids stay in step.
    ApplyLevelOneColumns(columns);
    return 0;
  }
  SChainColumnMove move;
  if (id != kChainGridId || !m_chainGrid || !PlaceChainColumn(from, to, move)) return 0;
  std::vector<COrvColumn> calls = CurrentSideColumns(false);
  std::vector<COrvColumn> puts = CurrentSideColumns(true);
  // A column moves within its own side; the other side's columns go back in as they were.
  std::vector<COrvColumn>& side = move.side == 0 ? calls : puts;
  const COrvColumn moved = side[static_cast<std::size_t>(move.from)];
  side.erase(side.begin() + move.from);
  side.insert(side.begin() + move.place, moved);
  // Read before the rebuild, which sets the description column from m_descWidth and would
  // otherwise undo a width the trader dragged.
  m_descWidth = m_chainGrid->GetColumnWidth(kDescColumn);
  ApplyChainColumns(calls, puts);
  return 0;
}

void COptionsChainView::SaveColumns(const CSettingsSection& section) const {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) return;
  // Taken from the grids and not from what was loaded, so that moved columns and dragged widths
  // are what gets saved.
  const std::vector<COrvColumn> calls = CurrentSideColumns(false);
  const std::vector<COrvColumn> puts = CurrentSideColumns(true);
  const std::vector<COrvColumn> levelOne = CurrentLevelOneColumns();
  section.SetColumnIds("L1Cols", levelOne.data(), static_cast<int>(levelOne.size()));
  section.SetColumnWidths("L1Widths", levelOne.data(), static_cast<int>(levelOne.size()), true);
  section.SetColumnIds("CallCols", calls.data(), chain_col::kSideCount);
  section.SetColumnWidths("CallWidths", calls.data(), chain_col::kSideCount, true);
  section.SetColumnIds("PutCols", puts.data(), chain_col::kSideCount);
  section.SetColumnWidths("PutWidths", puts.data(), chain_col::kSideCount, true);
  section.SetInt("DescWidth", m_chainGrid->GetColumnWidth(kDescColumn));
}

void COptionsChainView::ReadLook() {
  if (!m_frame || !HasGlobal()) return;
  // Each key from the window's section, else from the template of new windows.
  const CString file = StationWindows().GetLayoutFileName();
  const CSettingsSection templateSection(file, ChainSectionName(0));
  ReadChainLook(templateSection, m_look);
  if (m_frame->GetSection() != templateSection.Name())
    ReadChainLook(CSettingsSection(file, m_frame->GetSection()), m_look);
  SetLook(m_look);
  // The chain's font, when the section keeps one.
  LOGFONT font{};
  bool found = templateSection.Font(font, nullptr);
  // The window's own font replaces the template's, and `found` stays true when just the template
  // had one. The read stands first in the condition, or the `||` would skip it whenever the
  // template had a font.
  if (m_frame->GetSection() != templateSection.Name())
    found = CSettingsSection(file, m_frame->GetSection()).Font(font, nullptr) || found;
  if (found) SetChainFont(font);
}

bool COptionsChainView::GetChainFont(LOGFONT& font) const {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) return false;
  CFont* object = m_chainGrid->GetDefaultCell(FALSE, FALSE)->GetFontObject();
  return object && object->GetLogFont(&font);
}

void COptionsChainView::SetChainFont(const LOGFONT& font) {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) return;
  m_hasFont = true;
  CGridCtrl& grid = *m_chainGrid;
  grid.GetDefaultCell(FALSE, FALSE)->SetFont(&font);
  LOGFONT bold = font;
  // The heading takes the same font in bold, so the two change together.
  bold.lfWeight = FW_BOLD;
  grid.GetDefaultCell(TRUE, FALSE)->SetFont(&bold);
  // The rows as high as the font's text, the heading a little higher.
  CFont made;
  made.CreateFontIndirect(&font);
  CClientDC dc(&grid);
  CFont* old = dc.SelectObject(&made);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);
  // A font 16 pixels high without extra leading gives rows of 20 and a heading of 20 * 144 / 100 =
  // 28.
  m_rowHeight = metrics.tmHeight + metrics.tmExternalLeading + 4;
  grid.SetRowHeight(0, m_rowHeight * 144 / 100);
  ShowLines();
}

void COptionsChainView::SetLook(const SChainLook& look) {
  // Worked out before the members are overwritten: the tabs are sorted when the choice is switched
  // on, not each time a look is applied.
  const bool sortNow = look.sortTabs && !m_sortTabs;
  m_look = look;
  ApplyChainLook(m_look, m_chain.Settings(), m_palette);
  m_doubleClick = m_look.doubleClick;
  m_sortTabs = m_look.sortTabs;
  if (sortNow && m_tabs.GetSafeHwnd()) {
    // The tabs sorted at once, the shown symbol's tab still chosen.
    std::vector<CString> tabs = SymbolTabTexts();
    std::sort(tabs.begin(), tabs.end());
    LoadSymbolList(FormatSymbolList(tabs));
    // Loading the list leaves the tab added last chosen. Adding the shown symbol once more finds
    // its tab and just selects it.
    if (!m_chain.Underlying().symbol.IsEmpty()) AddSymbolTab(m_chain.Underlying().symbol);
  }
  ApplyColours();
}

void COptionsChainView::OnChainSettings() {
  if (!HasGlobal() || !m_frame) return;
  // The pages work on copies of the look, the columns and the font, so cancelling the sheet leaves
  // the chain untouched.
  SChainLook look = m_look;
  CSwSettingsSheet sheet(ChainSettingsTitle().GetString(), this);
  COcGeneralPg general(look);
  general.columns = {CurrentLevelOneColumns(), CurrentSideColumns(false), CurrentSideColumns(true)};
  // Each list shows its grid's headings in the grid's order.
  const auto headings = [](const CGridCtrl& grid, int first, std::size_t count) {
    std::vector<CString> texts;
    for (std::size_t i = 0; i < count; ++i)
      texts.push_back(grid.GetItemText(0, first + static_cast<int>(i)));
    return texts;
  };
  general.titles = {headings(*m_l1Grid, 0, general.columns[0].size()),
                    headings(*m_chainGrid, 0, general.columns[1].size()),
                    headings(*m_chainGrid, kDescColumn + 1, general.columns[2].size())};
  general.hasFont = GetChainFont(general.font);
  COcMiscPg misc(look);
  sheet.AddPage(&general);
  sheet.AddPage(&misc);
  // The sheet runs its own message loop, in which the window can be closed. The guard has to be
  // asked before any member is used again.
  CWndGuard guard(this);
  if (StationWindows().DoModalSheet(&sheet) != IDOK || !guard.IsAlive()) return;
  ApplyLevelOneColumns(general.columns[0]);
  m_descWidth = m_chainGrid->GetColumnWidth(kDescColumn);
  ApplyChainColumns(general.columns[1], general.columns[2]);
  if (general.fontChosen) SetChainFont(general.font);
  CRect client;
  GetClientRect(&client);
  // The choice of columns and font can change the row heights, and the upper grid's height is
  // worked out from them.
  OnSize(0, client.Width(), client.Height());
  SetLook(look);
  // Loaded again: the expiries and strikes it opens and the options it asks for may differ.
  const CString symbol = m_chain.Underlying().symbol;
  // Forced, because the symbol is the one already shown and would otherwise be passed over.
  if (!symbol.IsEmpty()) m_frame->LoadSymbol(symbol, true, false);
}

void COptionsChainView::ApplyColours() {
  for (CGridCtrl* grid : {m_l1Grid.get(), m_chainGrid.get()}) {
    if (!grid || !grid->GetSafeHwnd()) continue;
    grid->SetGridBkColor(m_look.second);
    grid->SetGridLineColor(m_look.grid);
    grid->SetGridLines(m_look.gridLines ? GVL_BOTH : GVL_NONE);
    CGridDefaultCell* normal = grid->GetDefaultCell(FALSE, FALSE);
    normal->SetBackClr(m_look.second);
    normal->SetTextClr(m_look.text);
    grid->Invalidate();
  }
}

COLORREF COptionsChainView::StripeColour(int gridRow) const {
  // Counted over the shown lines only: the 3rd shown line is striped like the 1st.
  int shown = 0;
  // Grid row r is line r - 1, row 0 being the heading. The first shown line counts 1 and gets the
  // second colour, the next counts 2 and gets the first. Lines of closed groups are left out, so
  // the stripes keep alternating across them.
  const auto& lines = m_chain.Lines();
  for (int row = 1; row <= gridRow && row <= static_cast<int>(lines.size()); ++row) {
    if (lines[static_cast<std::size_t>(row - 1)].shown) ++shown;
  }
  return shown % 2 == 0 ? m_look.first : m_look.second;
}

void COptionsChainView::SetupChainRow(int gridRow, const SChainLine& line) {
  CGridCtrl& grid = *m_chainGrid;
  for (int id = 0; id < chain_col::kSideCount; ++id) {
    // Each id is placed up to twice in a row, once for the calls and once for the puts. Both cells
    // get both options of the line, and the column id tells a cell which of them to draw.
    for (const int column : {m_callColumns[static_cast<std::size_t>(id)],
                             m_putColumns[static_cast<std::size_t>(id)]}) {
      if (column < 0) continue;
      grid.SetCellType(gridRow, column, RUNTIME_CLASS(COcCpCell));
      auto* cell = static_cast<COcCpCell*>(grid.GetCell(gridRow, column));
      cell->columnId = column > kDescColumn ? id + chain_col::kPutBase : id;
      cell->call = line.call;
      cell->put = line.put;
      cell->view = this;
      grid.SetItemFormat(gridRow, column, ChainColumnAlignment(id) | kChainCellFormat);
    }
  }
  grid.SetCellType(gridRow, kDescColumn, RUNTIME_CLASS(COcCpDescCell));
  auto* desc = static_cast<COcCpDescCell*>(grid.GetCell(gridRow, kDescColumn));
  desc->columnId = chain_col::kDescription;
  // These point into the chain's own rows. They hold until the chain changes its lines, after
  // which ShowLines has to set them anew.
  desc->call = line.call;
  desc->put = line.put;
  desc->view = this;
  desc->header = line.header;
  desc->expanded = line.expanded;
  desc->strike = line.strike;
  if (line.header) desc->displayText = COcCpDescCell::HeaderText(line.headerText, line.expiryKind);
  LOGFONT bold{};
  // Starts from the grid's present default font, so the description follows a font the trader
  // chooses.
  if (CFont* font = grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()) font->GetLogFont(&bold);
  bold.lfWeight = FW_BOLD;
  desc->SetFont(&bold);
}

void COptionsChainView::ShowLines() {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_chainGrid;
  const auto& lines = m_chain.Lines();
  // Drawing is off while the cells are set up, so the grid is not painted with half its rows done.
  grid.SetRedraw(FALSE);
  grid.SetRowCount(static_cast<int>(lines.size()) + 1);
  // The font's row height when one was set, else the upper grid's, else 20 pixels.
  const int height = m_rowHeight > 0                           ? m_rowHeight
                     : m_l1Grid && m_l1Grid->GetRowCount() > 1 ? m_l1Grid->GetRowHeight(1)
                                                               : 20;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int gridRow = static_cast<int>(i) + 1;
    SetupChainRow(gridRow, lines[i]);
    // The lines of a closed group stay in the grid with no height. Grid rows and chain lines
    // therefore differ by exactly one throughout, which every row lookup in this view relies on.
    grid.SetRowHeight(gridRow, lines[i].shown ? height : 0);
  }
  grid.SetRedraw(TRUE, TRUE);
  grid.Invalidate();
}

void COptionsChainView::ClearChain() {
  // The marks are row numbers of the old lines and would mean other rows later. ShowLines then
  // follows the clearing at once, so that no cell is left with a pointer to a row that is gone.
  m_dirtyRows.clear();
  m_chain.Clear();
  ShowLines();
  if (m_l1Grid && m_l1Grid->GetSafeHwnd()) m_l1Grid->Invalidate();
}

void COptionsChainView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  if (reply.RqstId == -4 || !HasGlobal() || !m_frame) return;
  CBaseCache& cache = StationCache();
  CSymbolTests& symbols = StationSymbols();
  COcRow& underlying = m_chain.Underlying();
  CString root;
  CString shareClass;
  // Replies are matched against the symbol loaded now. A series reply that comes late, for an
  // underlying the trader has left, has another root and is dropped.
  symbols.SplitShareClass(underlying.symbol, root, shareClass);
  const auto& items = reply.GetQuoteItems();
  m_chain.SetToday(GetClock().Now());
  if (!reply.Underlying.IsEmpty()) {
    // The option series of the underlying.
    if (reply.Underlying != root) return;
    std::vector<const CQuoteItem*> series;
    series.reserve(items.size());
    for (const auto& item : items) series.push_back(item.get());
    m_chain.TakeSeries(series);
    const std::vector<CString> wanted = m_chain.FinishBuild();
    ShowLines();
    // The lines are built and shown before their quotes are asked for, so the replies find their
    // rows.
    m_frame->SendStrikeRequest(wanted, true);
    return;
  }
  if (items.empty()) return;
  const CQuoteItem& first = *items.front();
  // A class of one letter counts as it is and anything else as '*'. An item with letter 0 is read
  // as '*' too, so having no class matches on both sides.
  const char letter = shareClass.GetLength() == 1 ? shareClass[0] : '*';
  const char itemLetter = first.MarketLetter == 0 ? '*' : first.MarketLetter;
  if (first.Sym == root && first.Instrument != 'O' && itemLetter == letter) {
    // The underlying's snapshot: its record, then the series.
    underlying.symbol = symbols.JoinShareClass(root, letter);
    underlying.quoteInfo = cache.HoldQuote(cache.FindQuoteInfo(underlying.symbol));
    bool p1 = false;
    bool p2 = false;
    const int code = first.MarketCode;
    StationConfig().GetMarketPermission(&code, p1, p2);
    underlying.Set(CSwRow::kQuotesPermitted, p1);
    underlying.Set(CSwRow::kHiliteSymbol, m_chain.Settings().finiteHilite);
    if (underlying.quoteInfo) m_chain.SetSpotReference(underlying.quoteInfo->LastPrice);
    RecalcPositions();
    SetSymbolText(underlying.symbol);
    // The box's list keeps the underlyings shown, the latest first.
    if (m_symbolBox.GetSafeHwnd()) m_symbolBox.AddStringToHistory();
    m_frame->UpdateTitle();
    if (m_l1Grid && m_l1Grid->GetSafeHwnd()) m_l1Grid->Invalidate();
    if (COcSpreadView* spreads = m_frame->GetSpreadView())
      spreads->SetSymbolFilter(spreads->GetSymbolFilter());
    AddSymbolTab(underlying.symbol);
    // Starts the next step of the load: the reply to this request names the underlying and so
    // takes the first branch above.
    m_frame->RequestOptionQuotes(root, true);
    return;
  }
  // The quotes of the strikes asked for.
  bool attached = false;
  for (const auto& item : items) {
    const CString sym = symbols.JoinShareClass(item->Sym, item->MarketLetter);
    CQuoteInfo* record = cache.FindQuoteInfo(sym);
    COcRow* row = m_chain.FindRow(sym);
    // An item is used only when the cache has its record and the chain a row for it. Options the
    // chain has dropped since the request fall out here.
    if (!record || !row) continue;
    bool p1 = false;
    bool p2 = false;
    const int code = item->MarketCode;
    StationConfig().GetMarketPermission(&code, p1, p2);
    row->Set(CSwRow::kQuotesPermitted, p1);
    // The two permissions are kept apart, the first through Set and the second as a bit of
    // rowFlags2. That bit is cleared as well as set, since the row may have it from before.
    row->rowFlags2 = static_cast<BYTE>(p2 ? (row->rowFlags2 | CSwRow::kQuotesPermitted2)
                                          : (row->rowFlags2 & ~CSwRow::kQuotesPermitted2));
    // AttachQuote stands on the left of the `||` so that it runs for every item, not just until
    // the first success.
    attached = m_chain.AttachQuote(sym, cache.HoldQuote(record)) || attached;
  }
  if (!attached) return;
  ShowLines();
  // The heavier work is left to the fast timer, so several replies close together share one pass.
  m_frame->MarkReplyPost();
}

void COptionsChainView::PostReplyPass() {
  if (!m_frame) return;
  // The order counts. Options without a bid are dropped first, so headers, positions and lines are
  // worked out for what remains. The volatilities then go to the options still shown, and the
  // models come last because they compute with them.
  m_frame->QueueCancel(m_chain.DropZeroBids());
  m_chain.RefreshExpiryHeaders();
  RecalcPositions();
  ShowLines();
  LoadVolatilities();
  RecalcAllModels();
}

double COptionsChainView::UnderlyingVolatility() const {
  const CQuoteInfo* q = m_chain.Underlying().quoteInfo.get();
  // 0 stands for not known; the functions of ChainVolatility.cpp then take the default of 0.35.
  return q ? q->Volatility() : 0;
}

void COptionsChainView::LoadVolatilities() {
  const COcRow& underlying = m_chain.Underlying();
  if (underlying.symbol.IsEmpty() || !underlying.quoteInfo) return;
  ApplyVolatilityFile(m_chain, CSettingsSection(kVolatilityFile, underlying.symbol),
                      UnderlyingVolatility());
}

void COptionsChainView::SetChainMode(int mode) {
  const COcRow& underlying = m_chain.Underlying();
  if (underlying.symbol.IsEmpty() || !underlying.quoteInfo) return;
  SetChainVolatilityMode(m_chain, CSettingsSection(kVolatilityFile, underlying.symbol), mode,
                         UnderlyingVolatility());
  RecalcAllModels();
}

bool COptionsChainView::OptionAt(int row, int col, std::size_t& line, bool& call) const {
  if (row < 1 || col < 0 || col == kDescColumn) return false;
  // The two results are written before the last tests, so a caller may use them only when this
  // returns true.
  line = static_cast<std::size_t>(row - 1);
  if (line >= m_chain.Lines().size() || m_chain.Lines()[line].header) return false;
  call = col < kDescColumn;
  const SChainLine& chosen = m_chain.Lines()[line];
  return (call ? chosen.call : chosen.put) != nullptr;
}

bool COptionsChainView::FocusedOption(std::size_t& line, bool& call) const {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) return false;
  const CCellID focus = m_chainGrid->GetFocusCell();
  return OptionAt(focus.row, focus.col, line, call);
}

CString COptionsChainView::OptionDragText(int row, int col) const {
  std::size_t line = 0;
  bool call = true;
  if (!OptionAt(row, col, line, call)) return {};
  const SChainLine& chosen = m_chain.Lines()[line];
  const COcRow* option = call ? chosen.call : chosen.put;
  if (!option->quoteInfo || option->symbol.IsEmpty()) return {};
  CString underlying = option->quoteInfo->Underlying;
  underlying.Trim();
  CDragAndDropInfo info;
  info.Symbols.AddTail(option->symbol);
  // The second text is the underlying, which a chain loads when the option is dropped on it.
  // Without one the option's own symbol fills the place, so both lists keep the same length.
  info.SecondTexts.AddTail(underlying.IsEmpty() ? option->symbol : underlying);
  return info.IncodeFixString();
}

void COptionsChainView::OnChainBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* drag = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // The row the grid names, the column under the pointer: the option the trader pressed on.
  CPoint at;
  GetCursorPos(&at);
  m_chainGrid->ScreenToClient(&at);
  const CString text = OptionDragText(drag->iRow, m_chainGrid->GetCellFromPt(at).col);
  if (text.IsEmpty()) return;
  COleDataSource source;
  if (!source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) return;
  source.DoDragDrop(DROPEFFECT_COPY);
}

COptionsChainView::SPickedOption COptionsChainView::PickedOption() const {
  SPickedOption picked;
  std::size_t line = 0;
  bool call = true;
  if (!FocusedOption(line, call)) return picked;
  const SChainLine& chosen = m_chain.Lines()[line];
  picked.option = call ? chosen.call : chosen.put;
  const CCellID focus = m_chainGrid->GetFocusCell();
  const auto* cell = dynamic_cast<const COcCpCell*>(m_chainGrid->GetCell(focus.row, focus.col));
  const CQuoteInfo* quote = picked.option->quoteInfo.get();
  // The option is already filled in at this point but has neither price nor market. Callers that
  // need its quote therefore test quoteInfo themselves.
  if (!cell || !quote) return picked;
  const int id = cell->columnId % chain_col::kPutBase;
  if (id == chain_col::kBidSize || id == chain_col::kBid || id == chain_col::kLastMarket) {
    picked.bidSide = true;
    picked.price = quote->BidPrice;
    picked.market = static_cast<unsigned char>(quote->BidMarket);
  } else if (id == chain_col::kAsk || id == chain_col::kAskSize || id == chain_col::kBidMarket) {
    picked.price = quote->AskPrice;
    picked.market = static_cast<unsigned char>(quote->AskMarket);
  }
  return picked;
}

void COptionsChainView::OnChainDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  switch (m_doubleClick) {
    case kClickLink:
      OnSendToLinkGroup();
      return;
    case kClickOrderWindow:
      OnSendToOrderWindow();
      return;
    case kClickEntry:
      OnOptionOrderEntry();
      return;
    default:
      return;
  }
}

void COptionsChainView::OnOptionOrderEntry() {
  const SPickedOption picked = PickedOption();
  if (!picked.option || !picked.option->quoteInfo || picked.option->symbol.IsEmpty() ||
      !HasGlobal()) {
    return;
  }
  SWindowArgs args;
  args.symbol = picked.option->symbol;
  args.instrument = 'O';
  // Without a price above zero the order window is opened with none, which is also the case when a
  // column outside the two quote sides was picked.
  if (picked.price > 0) args.price = StationFormatting().FormatPrice(picked.price);
  // Which side of the quote was clicked and where that side is quoted.
  args.numbers = {picked.bidSide ? 1 : 0, picked.market};
  StationWindows().OpenOptionsOeWindow(args);
}

void COptionsChainView::OnUpdateOptionOrderEntry(CCmdUI* cmd) {
  cmd->Enable(PickedOption().option ? TRUE : FALSE);
}

void COptionsChainView::OnSendToOrderWindow() {
  const SPickedOption picked = PickedOption();
  if (!picked.option || !HasGlobal()) return;
  StationHub().SendToOrderWindow(nullptr, m_frame, picked.option->symbol);
}

void COptionsChainView::OnSendToLinkGroup() {
  const SPickedOption picked = PickedOption();
  // A link group below 1 means that the window is in none.
  if (!m_frame || m_frame->GetLinkGroup() < 1 || !picked.option || !picked.option->quoteInfo ||
      picked.option->symbol.IsEmpty() || !HasGlobal()) {
    return;
  }
  // The option goes out with its underlying as the second text, which is what a linked chain loads
  // in OnLinkSymbol.
  StationHub().BroadcastLinkSymbol(picked.option->symbol, picked.option->quoteInfo->Underlying,
                                   m_frame->GetLinkGroup(), nullptr, m_frame, picked.bidSide,
                                   picked.price, picked.market);
}

void COptionsChainView::OnUpdateSendToLinkGroup(CCmdUI* cmd) {
  cmd->Enable(m_frame && m_frame->GetLinkGroup() > 0 && PickedOption().option ? TRUE : FALSE);
}

void COptionsChainView::OnUpdateSetVolatility(CCmdUI* cmd) {
  std::size_t line = 0;
  bool call = true;
  cmd->Enable(FocusedOption(line, call) ? TRUE : FALSE);
}

void COptionsChainView::OnSetVolatility() {
  std::size_t line = 0;
  bool call = true;
  const COcRow& underlying = m_chain.Underlying();
  if (!FocusedOption(line, call) || underlying.symbol.IsEmpty()) return;
  const SChainLine& chosen = m_chain.Lines()[line];
  // The rows keep fractions and the dialog shows percent: 0.25 is offered as 25.00, and an answer
  // of 30 comes back as 0.30.
  COcVolatilityDlg dialog((call ? chosen.call : chosen.put)->volUsed * 100, this);
  const std::intptr_t answer =
      HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (answer != IDOK) return;
  SetFixedVolatility(m_chain, CSettingsSection(kVolatilityFile, underlying.symbol), line, call,
                     dialog.BothSides(), dialog.Scope(), dialog.Percent() / 100);
  // Changing a volatility does not recompute anything by itself, so the models are run here.
  RecalcAllModels();
}

void COptionsChainView::RecalcAllModels() {
  // With no visible column that shows a model figure, the whole run is skipped.
  if (!m_modelColumns || !HasGlobal()) return;
  const CAppSettings& settings = StationSettings();
  m_chain.RecalcAllModels(GetClock().Now(), settings.General.GreekModel,
                          settings.General.BinomSteps);
  if (m_chainGrid && m_chainGrid->GetSafeHwnd()) m_chainGrid->Invalidate();
}

void COptionsChainView::OnQuoteMsg(const CQuoteMsg& update) {
  if (!HasGlobal() || !m_frame) return;
  if (update.MarketCode != 127 && !StationSession().HasMarketPermission(update.MarketCode)) return;
  const CString sym = StationSymbols().JoinShareClass(update.Sym, update.MarketLetter);
  COcRow* row = m_chain.FindRow(sym);
  COcRow& underlying = m_chain.Underlying();
  // An option's row comes first; the update counts as the underlying's only when no row has the
  // symbol.
  const bool isUnderlying = !row && !underlying.symbol.IsEmpty() && sym == underlying.symbol;
  if (!row && !isUnderlying) return;
  COcRow& target = row ? *row : underlying;
  // Nothing is drawn here. The row's number waits for FlushDirtyRows, and the upper grid was
  // already marked by the frame's OnUpdateMsg. The cells read the prices from the quote record
  // when they draw.
  if (row && row->rowIndex > 0) m_dirtyRows.insert(row->rowIndex);
  const SChainSettings& settings = m_chain.Settings();
  const bool expire = target.Is(CSwRow::kHiliteSymbol);
  // Only fields the update really brings start a highlight. The counter is set to the full
  // duration again each time, so quick updates prolong it, and CountDownHighlights takes one off
  // each second.
  if (update.Presence[0] & CQuoteMsg::kHasLast) {
    if (expire) target.hiliteLast = settings.hiliteDuration;
    // The chain decides whether the trade matters to the models. If so, they are marked as due and
    // run on the one-second timer, not once for each trade.
    if (isUnderlying && m_chain.TakeUnderlyingTrade(update.LastPrice)) m_frame->MarkModelsDue();
  }
  if (expire && (update.Presence[0] & CQuoteMsg::kHasBid))
    target.hiliteBid = settings.hiliteDuration;
  if (expire && (update.Presence[0] & CQuoteMsg::kHasAsk))
    target.hiliteAsk = settings.hiliteDuration;
}

void COptionsChainView::OnPositionMsg(const CPositionMsg& position) {
  RecalcPositions();
  if (!HasGlobal()) return;
  // A row linked before shows the new figure only once drawn again.
  const char letter = position.Instrument == 'O' ? 'O' : 0;
  const COcRow* row = m_chain.FindRow(StationSymbols().JoinShareClass(position.Sym, letter));
  // A row linked to neither a holder nor a position has no figure that this message could change.
  if (row && row->rowIndex > 0 && (row->itemInfo || row->positionItem)) {
    m_dirtyRows.insert(row->rowIndex);
  }
  const COcRow& underlying = m_chain.Underlying();
  if (underlying.quoteInfo && underlying.quoteInfo->Sym == position.Sym && m_frame)
    m_frame->MarkGridDirty();
}

void COptionsChainView::OnSymbolChosen() {
  const int chosen = m_symbolBox.GetCurSel();
  if (chosen < 0 || !m_frame) return;
  CString symbol;
  m_symbolBox.GetLBText(chosen, symbol);
  if (symbol.IsEmpty()) return;
  m_frame->LoadSymbol(symbol, false, true);
}

void COptionsChainView::OnSymbolBoxKillFocus() {
  if (!m_frame) return;
  // A box left empty shows again what the chain shows: leaving it is no request for nothing.
  if (GetSymbolText().IsEmpty()) {
    SetSymbolText(m_chain.Underlying().symbol);
    return;
  }
  // Leaving the box with the shown symbol in it costs nothing, since LoadSymbol returns for an
  // unchanged symbol.
  m_frame->LoadSymbol(CString(), false, true);
}

void COptionsChainView::RecalcPositions(bool moved) {
  const std::vector<int> linked = m_chain.LinkPositions();
  for (const int row : linked) {
    // Row 0 is the heading, so 0 or less means that the option has no row in the grid.
    if (row > 0) m_dirtyRows.insert(row);
  }
  // The rows linked before show figures only a cycle that moved them changes.
  if (m_frame && (moved || !linked.empty())) m_frame->MarkGridDirty();
}

void COptionsChainView::FillAccountCombo() {
  if (!m_accountBox.GetSafeHwnd() || !HasGlobal()) return;
  m_accountBox.ResetContent();
  for (const auto& [key, acct] : StationCache().GetAccounts()) {
    if (!key.IsEmpty()) m_accountBox.AddString(key);
  }
  // Has to be the last entry: OnAccountChosen knows it by its place, not by its text.
  m_accountBox.AddString(LoadResText(kTextChainAllAccounts));
  m_accountBox.SetCurSel(0);
  // Selecting from code sends no CBN_SELCHANGE, so the handler is called by hand to give the chain
  // its account.
  OnAccountChosen();
}

void COptionsChainView::OnAccountChosen() {
  const int chosen = m_accountBox.GetCurSel();
  CString account;
  // The last entry stands for every account.
  if (chosen >= 0 && chosen + 1 < m_accountBox.GetCount()) m_accountBox.GetLBText(chosen, account);
  // An empty account stands for all of them. With three accounts the list has four entries, and
  // the last, index 3, fails 3 + 1 < 4 and leaves the text empty.
  m_chain.SelectAccount(account);
  if (m_chainGrid && m_chainGrid->GetSafeHwnd()) m_chainGrid->Invalidate();
  if (m_l1Grid && m_l1Grid->GetSafeHwnd()) m_l1Grid->Invalidate();
}

void COptionsChainView::ForgetPositions() {
  m_chain.ForgetPositions();
  if (m_chainGrid && m_chainGrid->GetSafeHwnd()) m_chainGrid->Invalidate();
  if (m_frame) m_frame->MarkGridDirty();
}

void COptionsChainView::FlushDirtyRows() {
  if (!m_chainGrid || !m_chainGrid->GetSafeHwnd()) {
    // Without a grid the marks are dropped, or they would pile up.
    m_dirtyRows.clear();
    return;
  }
  for (const int row : m_dirtyRows) {
    // A row marked before the chain became shorter may no longer exist.
    if (row < m_chainGrid->GetRowCount()) m_chainGrid->RedrawRow(row);
  }
  m_dirtyRows.clear();
}

void COptionsChainView::CountDownHighlights() {
  // Without finite highlights no counter runs, and no row is redrawn for them.
  if (!m_chain.Settings().finiteHilite) return;
  auto countDown = [](COcRow& row) {
    bool ended = false;
    for (int* counter : {&row.hiliteLast, &row.hiliteBid, &row.hiliteAsk, &row.hiliteHigh,
                         &row.hiliteLow, &row.hiliteNotify}) {
      // True only on the step from 1 to 0, so a row is redrawn once, when a highlight ends, and
      // not on every second of it: a counter of 3 asks for a redraw on the third tick.
      if (*counter > 0 && --*counter == 0) ended = true;
    }
    return ended;
  };
  for (const SChainLine& line : m_chain.Lines()) {
    for (COcRow* row : {line.call, line.put}) {
      if (row && countDown(*row)) m_dirtyRows.insert(row->rowIndex);
    }
  }
  if (countDown(m_chain.Underlying()) && m_frame) m_frame->MarkGridDirty();
}

void COptionsChainView::SetAllExpiries(bool open) {
  if (!m_frame) return;
  std::vector<CString> symbols;
  for (std::size_t line = 0; line < m_chain.Lines().size(); ++line) {
    const SChainLine& l = m_chain.Lines()[line];
    if (!l.header || l.expanded == open) continue;
    const std::vector<CString> group = m_chain.ToggleExpiry(line);
    // The symbols of all groups are gathered, so that one request and one rebuild of the grid
    // serve them all.
    symbols.insert(symbols.end(), group.begin(), group.end());
  }
  if (symbols.empty()) return;
  ShowLines();
  // Opening subscribes and closing cancels. The groups must have been toggled by now, because the
  // cancel leaves out every symbol the chain still shows.
  m_frame->SendStrikeRequest(symbols, open);
}

void COptionsChainView::ReopenFocusedExpiry(bool all) {
  if (!m_frame || !m_chainGrid) return;
  const CCellID focus = m_chainGrid->GetFocusCell();
  if (focus.row < 1) return;
  const std::size_t header = m_chain.HeaderOf(static_cast<std::size_t>(focus.row - 1));
  if (header == std::string::npos) return;
  std::vector<CString> cancels;
  const std::vector<CString> wanted = m_chain.ReopenExpiry(header, all, cancels);
  // A strike asked for again is not cancelled: its new snapshot shows it again.
  std::erase_if(cancels, [&](const CString& sym) {
    return std::find(wanted.begin(), wanted.end(), sym) != wanted.end();
  });
  ShowLines();
  // The cancels go out before the new requests. The two lists no longer overlap, so the order
  // cannot undo a subscription just made.
  m_frame->SendStrikeRequest(cancels, false);
  m_frame->SendStrikeRequest(wanted, true);
}

void COptionsChainView::OnUpdateReopenExpiry(CCmdUI* cmd) {
  const int row = m_chainGrid ? m_chainGrid->GetFocusCell().row : -1;
  cmd->Enable(row >= 1 && m_chain.HeaderOf(static_cast<std::size_t>(row - 1)) != std::string::npos);
}

bool COptionsChainView::RunOwnHotKey(int action) {
  // Here the key sends the focused option, as the chain's menu does.
  if (action != hotkeys::kActionBackToSender) return false;
  OnSendToOrderWindow();
  return true;
}

void COptionsChainView::OnChainClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  if (click->iRow < 1 || click->iColumn != kDescColumn || !m_frame) return;
  const auto line = static_cast<std::size_t>(click->iRow - 1);
  if (line >= m_chain.Lines().size() || !m_chain.Lines()[line].header) return;
  // Read before ToggleExpiry turns it round; it decides whether the group's quotes are asked for
  // or cancelled.
  const bool opening = !m_chain.Lines()[line].expanded;
  // A header is not picked: the next click on its box opens or closes the group again.
  m_chainGrid->ResetSelectedRange();
  m_chainGrid->SetFocusCell(-1, -1);
  const std::vector<CString> symbols = m_chain.ToggleExpiry(line);
  ShowLines();
  m_frame->SendStrikeRequest(symbols, opening);
}

// --- Spreads from the chain ----------------------------------------------------------------------

SSpread COptionsChainView::BuildSpreadFromChain(int type, std::size_t line, bool call,
                                                int optionLegs, bool stock) const {
  // Legs are found by walking the chain's lines from the picked option. A leg with no matching
  // option is still added, with an empty symbol, so the spread keeps its number of legs, their
  // sides and their ratios.
  const std::vector<SChainLine>& lines = m_chain.Lines();
  const auto side = [&](int at, bool calls) -> const COcRow* {
    // Index -1 is what the searches below return for nothing found. Accepting it here lets their
    // results be used without a test in between. Header lines and options without a quote give
    // null as well.
    if (at < 0 || at >= static_cast<int>(lines.size())) return nullptr;
    const SChainLine& l = lines[static_cast<std::size_t>(at)];
    const COcRow* row = calls ? l.call : l.put;
    return !l.header && row && row->quoteInfo ? row : nullptr;
  };
  const COcRow* picked = side(static_cast<int>(line), call);
  // The neighbours are options of the picked one's root (the chain's lines pair by it).
  const CString root = picked ? picked->symbolRoot : CString();
  const auto sameRoot = [&](const COcRow* row) { return row && row->symbolRoot == root; };
  // The next option of a column with a strike above (or below) that of line `from`, within its
  // expiry.
  const auto nextStrike = [&](int from, bool calls, bool up) {
    if (from < 0) return -1;
    const double strike = lines[static_cast<std::size_t>(from)].strike;
    const int step = up ? 1 : -1;
    // The first match is taken as the nearest, which holds because the lines of an expiry run by
    // rising strike. From 100 upwards the line of 105 is found before that of 110, and lines with
    // the same strike are stepped over. A header ends the search, so it stays within the expiry.
    for (int at = from + step; at >= 0 && at < static_cast<int>(lines.size()); at += step) {
      const SChainLine& l = lines[static_cast<std::size_t>(at)];
      if (l.header) break;
      if (!sameRoot(side(at, calls))) continue;
      if (up ? l.strike > strike : l.strike < strike) return at;
    }
    return -1;
  };
  // A later expiry's option of the column: the same strike, or a higher one.
  const auto laterExpiry = [&](int from, bool calls, bool higher) {
    const SChainLine& base = lines[static_cast<std::size_t>(from)];
    for (int at = from + 1; at < static_cast<int>(lines.size()); ++at) {
      const SChainLine& l = lines[static_cast<std::size_t>(at)];
      // The expiry texts start with the year, so comparing them as texts compares the dates. Every
      // line that is not of a later expiry is passed over, as is an option of another root.
      if (l.header || l.expiry <= base.expiry || !sameRoot(side(at, calls))) continue;
      // Equal strikes are compared with a tolerance, being floating-point numbers. If the next
      // expiry has no match, the search goes on into the ones after it.
      if (higher ? l.strike > base.strike : std::fabs(l.strike - base.strike) < 1e-10) return at;
    }
    return -1;
  };
  const bool buy = SpreadTypeSide(type) == 'B';
  // The shapes below are written once for both directions: `same` follows the spread's side and
  // `opposite` is the other. A vertical of calls at 100 and 105 is B 100, S 105 when bought and S
  // 100, B 105 when sold.
  const char same = buy ? 'B' : 'S';
  const char opposite = buy ? 'S' : 'B';
  SSpread spread;
  spread.type = type;
  spread.side = SpreadTypeSide(type);
  spread.underlying = m_chain.Underlying().symbol;
  const auto optionLeg = [&](int at, bool calls, char legSide, int ratio) {
    SSpreadLeg leg;
    leg.side = legSide;
    leg.ratio = ratio;
    if (const COcRow* row = side(at, calls)) leg.symbol = row->symbol;
    spread.legs.push_back(leg);
  };
  const auto stockLeg = [&](char legSide, int ratio, bool locked) {
    SSpreadLeg leg;
    leg.side = legSide;
    leg.ratio = ratio;
    leg.stock = true;
    leg.locked = locked;
    leg.symbol = m_chain.Underlying().symbol;
    spread.legs.push_back(leg);
  };
  const int p = static_cast<int>(line);
  // Out of the money lies at higher strikes for calls and at lower ones for puts.
  const bool outwardUp = call;
  // The picked option and the next three strikes of its column, up or down: the outer two on
  // the spread's side, the inner two on the other.
  const auto fourStrikes = [&](bool up) {
    // Each strike is searched from the one before. Once a search fails the later ones get -1 and
    // fail as well, which leaves the remaining legs empty. Calls picked at 100 in steps of 5 give,
    // when bought, B 100, S 105, S 110, B 115.
    const int second = nextStrike(p, call, up);
    const int third = nextStrike(second, call, up);
    optionLeg(p, call, same, 1);
    optionLeg(second, call, opposite, 1);
    optionLeg(third, call, opposite, 1);
    optionLeg(nextStrike(third, call, up), call, same, 1);
  };
  switch (SpreadShape(type)) {
    case ESpreadShape::kRatio:
      // One picked option stands against two of the next strike outward: bought with a call of
      // 100, that is S 1 x 100 and B 2 x 105.
      optionLeg(p, call, opposite, 1);
      optionLeg(nextStrike(p, call, outwardUp), call, same, 2);
      break;
    case ESpreadShape::kButterfly:
      // The picked option is the middle: bought around 100 in steps of 5, the legs are B 95, S 2 x
      // 100 and B 105.
      optionLeg(nextStrike(p, call, false), call, same, 1);
      optionLeg(p, call, opposite, 2);
      optionLeg(nextStrike(p, call, true), call, same, 1);
      break;
    case ESpreadShape::kCalendar:
      // The picked option is the near leg, and the far one has the same strike in a later expiry.
      optionLeg(p, call, opposite, 1);
      optionLeg(laterExpiry(p, call, false), call, same, 1);
      break;
    case ESpreadShape::kCollar:
      optionLeg(p, call, same, 1);
      optionLeg(nextStrike(p, !call, true), !call, opposite, 1);
      stockLeg(buy ? 'B' : 'T', 100, false);
      break;
    case ESpreadShape::kCondor:
      fourStrikes(true);
      break;
    case ESpreadShape::kCoveredCall:
      optionLeg(p, call, opposite, 1);
      // The ratio is in shares: 100 of them go with one option contract.
      stockLeg(same, 100, false);
      break;
    case ESpreadShape::kDiagonal:
      optionLeg(p, call, same, 1);
      optionLeg(laterExpiry(p, call, true), call, opposite, 1);
      break;
    case ESpreadShape::kIronCondor:
      fourStrikes(outwardUp);
      break;
    case ESpreadShape::kStraddle:
      // Both legs come from the same line, so they share strike and expiry. If the line lacks the
      // other side, that leg is left empty.
      optionLeg(p, call, same, 1);
      optionLeg(p, !call, same, 1);
      break;
    case ESpreadShape::kStrangle:
      // The picked option itself is not a leg. A call picked at 100 in steps of 5 gives the call
      // of 105 and the put of 95.
      optionLeg(nextStrike(p, call, true), call, same, 1);
      optionLeg(nextStrike(p, !call, false), !call, same, 1);
      if (!buy) stockLeg('B', 100, true);
      break;
    case ESpreadShape::kVertical:
      optionLeg(p, call, same, 1);
      optionLeg(nextStrike(p, call, outwardUp), call, opposite, 1);
      break;
    case ESpreadShape::kCustom:
      optionLeg(p, call, same, 1);
      // The first leg is the picked option, and the index -1 makes the others empty ones. Asking
      // for 3 legs adds two such. The clamp guards the number from the dialog.
      for (int leg = 1; leg < std::clamp(optionLegs, 1, kMaxSpreadOptionLegs); ++leg)
        optionLeg(-1, call, same, 1);
      if (stock) stockLeg(same, 1, false);
      break;
    case ESpreadShape::kNone:
      break;
  }
  return spread;
}

void COptionsChainView::OnUpdateCreateSpread(CCmdUI* cmd) {
  std::size_t line = 0;
  bool call = true;
  const bool focused = FocusedOption(line, call);
  const SChainLine* chosen = focused ? &m_chain.Lines()[line] : nullptr;
  const COcRow* option = chosen ? (call ? chosen->call : chosen->put) : nullptr;
  // The menu's command ids are the spread types themselves, so no table stands between them;
  // OnCreateSpread relies on the same.
  const int type = static_cast<int>(cmd->m_nID);
  // Complex option orders, or covered calls alone, as the station may send them.
  const std::uint32_t rights = HasGlobal() ? StationConfig().Features3 : 0;
  // Either right is enough, but the second one opens just the covered call types. Without a
  // station there are no rights and the items stay disabled.
  const bool allowed =
      (rights & COcSpreadView::kComplexOptions) != 0 ||
      ((rights & COcSpreadView::kCoveredCallsOnly) != 0 && IsCoveredCallType(type));
  cmd->Enable(SpreadShape(type) != ESpreadShape::kNone && allowed && option && option->quoteInfo
                  ? TRUE
                  : FALSE);
}

void COptionsChainView::ShowWindowMenu(CPoint screen, bool expiries) {
  // The chain's commands and its view menu, then the window's own commands; over the strikes'
  // heading, opening and closing every expiry first.
  constexpr SClickMenuPopup kPopups[] = {{0, kTextCommandsMenu}, {2, kTextViewMenu}};
  constexpr SClickMenuItem kExpiries[] = {{kCmdOpenAllExpiries, kTextExpandAll},
                                          {kCmdCloseAllExpiries, kTextCollapseAll}};
  if (!m_frame) return;
  ShowWindowClickMenu(
      *m_frame, COptionsChainFrame::kTemplate, kPopups, screen,
      expiries ? std::span<const SClickMenuItem>(kExpiries) : std::span<const SClickMenuItem>());
}

void COptionsChainView::OnRButtonDown(UINT flags, CPoint point) {
  // The tracker turns a right drag into a move of the window. A message goes on to the form only
  // when the tracker did not take it.
  if (!m_mouse.Press(*this, m_frame, point)) CFormView::OnRButtonDown(flags, point);
}

void COptionsChainView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_mouse.Move(*this, point)) CFormView::OnMouseMove(flags, point);
}

void COptionsChainView::OnRButtonUp(UINT flags, CPoint point) {
  std::optional<CPoint> click;
  if (!m_mouse.Release(*this, point, click)) CFormView::OnRButtonUp(flags, point);
  // `click` is filled when the button came up without a drag; the menu opens for that case alone.
  if (click) ShowWindowMenu(*click, false);
}

void COptionsChainView::OnChainRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // Row 0 is the headings and gets the window's menu, with the commands for all expiries when
  // clicked over the strikes. A click below it gets the option's menu.
  if (click->iRow == 0) {
    CPoint at;
    GetCursorPos(&at);
    ShowWindowMenu(at, click->iColumn == kDescColumn);
    return;
  }
  if (click->iRow < 1 || !m_frame) return;
  CMenu menu;
  if (!menu.LoadMenu(kOptionMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CPoint at;
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, m_frame);
}

void COptionsChainView::OnCreateSpread(UINT id) {
  const int type = static_cast<int>(id);
  std::size_t line = 0;
  bool call = true;
  COcSpreadView* pane = m_frame ? m_frame->GetSpreadView() : nullptr;
  if (SpreadShape(type) == ESpreadShape::kNone || !pane || !HasGlobal() ||
      !FocusedOption(line, call)) {
    return;
  }
  const SChainLine& chosen = m_chain.Lines()[line];
  const COcRow* option = call ? chosen.call : chosen.put;
  if (!option || !option->quoteInfo) return;
  CDestServices& dests = StationDests();
  // Tested before the dialog opens, so the trader does not fill it in for a spread that cannot be
  // added.
  if (pane->GetSpreadCount() >= kMaxSpreads) {
    XMessageBox(GetSafeHwnd(), "The maximum number of spreads are already being monitored.",
                LoadResText(kTextChainTitle), MB_OK | MB_ICONEXCLAMATION, nullptr);
    return;
  }
  COcCustomSpreadDlg dialog(this);
  dialog.name = SpreadTypeName(type);
  dialog.type = type;
  // A custom spread starts with two legs, which the dialog may change; the other types bring their
  // own number.
  dialog.legCount = IsCustomSpreadType(type) ? 2 : SpreadTypeOptionLegs(type);
  dialog.stock = SpreadTypeHasStock(type) ? TRUE : FALSE;
  dialog.delimiter = COcSpreadView::Delimiter();
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  SSpread spread = BuildSpreadFromChain(type, line, call, dialog.legCount, dialog.stock != FALSE);
  spread.name = dialog.name;
  spread.quantity = 1;
  const CQuoteInfo* underlying = m_chain.Underlying().quoteInfo.get();
  // The destination listed for 'S' is tried first, and the one for 'O' is asked for only when that
  // is blank. The account and the time in force then follow from whichever was found.
  CString dest = dests.GetListExchDest(underlying, 'S');
  dest.Trim();
  if (dest.IsEmpty()) dest = dests.GetListExchDest(underlying, 'O');
  spread.destination = dest;
  spread.account = dests.GetDestInfoText(dest, 'O');
  // No account of this station as the destination's default: the account the chain shows, else
  // the station's first.
  const auto& accounts = StationCache().GetAccounts();
  if (accounts.find(spread.account) == accounts.end()) {
    spread.account = m_chain.SelectedAccount();
    if (spread.account.IsEmpty() && !accounts.empty()) spread.account = accounts.begin()->first;
  }
  spread.tif = dests.GetDestInfoTif(dest, 'O');
  // "*" (the instrument's default) or nothing: a day order.
  if (TifStringToCode(spread.tif) == '?') spread.tif = "DAY";
  // A buy pays the ask, a sell takes the bid.
  spread.price = LoadResText(spread.side == 'B' ? 2704 : 2703);
  // The spread is handed over whole, so all its fields must be set before this line.
  pane->AddSpread(std::move(spread));
}

// --- Symbol tabs ---------------------------------------------------------------------------------

std::vector<CString> ParseSymbolList(const CString& text) {
  std::vector<CString> symbols;
  int start = 0;
  // A symbol counts only with its comma behind it: "AAA,BBB" gives just AAA, and "AAA,,BBB," ends
  // at the empty place and gives AAA too.
  for (int comma = text.Find(',', start); comma >= 0; comma = text.Find(',', start)) {
    if (comma == start) break;  // an empty symbol ends the list
    symbols.push_back(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return symbols;
}

CString FormatSymbolList(const std::vector<CString>& symbols) {
  CString text;
  for (const CString& symbol : symbols) text += symbol + ",";
  // When the text is too long, the last symbol can be cut in two. It then has no comma behind it,
  // and ParseSymbolList leaves it out instead of reading half a symbol.
  return text.LeftWhole(kMaxSymbolListChars);
}

int SymbolTabPlace(const std::vector<CString>& tabs, const CString& symbol, bool sorted) {
  if (sorted) {
    // The new tab goes before the first greater one, which assumes that the tabs are already in
    // order: BBB among AAA and CCC gets place 1. Unsorted, or greater than all, it goes to the
    // end.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i].Str() > symbol.Str()) return static_cast<int>(i);
    }
  }
  return static_cast<int>(tabs.size());
}

std::vector<CString> COptionsChainView::SymbolTabTexts() const {
  std::vector<CString> texts;
  if (!m_tabs.GetSafeHwnd()) return texts;
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
    texts.push_back(m_tabs.GetItemText(i).LeftWhole(255));
  }
  return texts;
}

void COptionsChainView::AddSymbolTab(const CString& symbol) {
  if (!m_tabs.GetSafeHwnd() || symbol.IsEmpty()) return;
  const std::vector<CString> tabs = SymbolTabTexts();
  const auto found = std::find(tabs.begin(), tabs.end(), symbol);
  // A symbol that has a tab just gets it selected, so no symbol is added twice. Selecting from
  // code sends no TCN_SELCHANGE and so does not load the symbol again.
  if (found != tabs.end()) {
    m_tabs.SetCurSel(static_cast<int>(found - tabs.begin()));
    return;
  }
  const int place = SymbolTabPlace(tabs, symbol, m_sortTabs);
  m_tabs.InsertItem(place, symbol);
  m_tabs.SetCurSel(place);
}

void COptionsChainView::LoadSymbolList(const CString& text) {
  if (!m_tabs.GetSafeHwnd()) return;
  m_tabs.DeleteAllItems();
  // Goes through AddSymbolTab, so doubles in the saved list are dropped and the sorting choice
  // applies. The tab added last stays selected, though its symbol is not loaded.
  for (const CString& symbol : ParseSymbolList(text)) AddSymbolTab(symbol);
}

void COptionsChainView::OnTabSelected(NMHDR*, LRESULT* result) {
  *result = 0;
  const int chosen = m_tabs.GetCurSel();
  if (chosen < 0 || !m_frame) return;
  m_frame->LoadSymbol(m_tabs.GetItemText(chosen).LeftWhole(255), false, true);
}

void COptionsChainView::OnTabRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // Forgets the tab of an earlier menu, so that a click beside the tabs cannot remove one.
  m_contextTab = -1;
  CMenu menu;
  if (!menu.LoadMenu(kTabMenu) || !m_frame) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CPoint at;
  GetCursorPos(&at);
  // The notification does not say which tab was hit, so the pointer is compared with each tab's
  // rectangle, both in screen coordinates.
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
    CRect tab;
    if (!m_tabs.GetItemRect(i, &tab)) continue;
    m_tabs.ClientToScreen(&tab);
    if (tab.PtInRect(at)) {
      m_contextTab = i;
      break;
    }
  }
  if (m_contextTab >= 0 && m_contextTab == m_tabs.GetCurSel()) {
    // The tab shown stays while it is shown.
    popup->DeleteMenu(kCmdRemoveTab, MF_BYCOMMAND);
  } else if (m_contextTab >= 0) {
    popup->ModifyMenu(kCmdRemoveTab, MF_BYCOMMAND | MF_STRING, kCmdRemoveTab,
                      FormatResText(kTextRemoveTab, m_tabs.GetItemText(m_contextTab).GetString()));
  }
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, m_frame);
}

void COptionsChainView::OnRemoveTab() {
  // Tested again at the command: -1 means the click hit no tab, and by now the tabs may be fewer
  // or another may be selected. The selected tab is kept, since the chain still shows its symbol.
  if (m_contextTab < 0 || m_contextTab >= m_tabs.GetItemCount() ||
      m_contextTab == m_tabs.GetCurSel()) {
    return;
  }
  m_tabs.DeleteItem(m_contextTab);
  m_contextTab = -1;
}

void COptionsChainView::OnRemoveAllTabs() {
  m_tabs.DeleteAllItems();
  m_contextTab = -1;
  // A blank and not an empty text, which LoadSymbol would replace by what the symbol box holds.
  // Trimmed, it becomes an empty symbol: the old underlying is cancelled, the chain cleared and
  // nothing new asked for.
  if (m_frame) m_frame->LoadSymbol(" ", true, false);
}
