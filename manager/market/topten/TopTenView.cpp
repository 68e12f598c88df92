/*
 * Shows a ranked list of symbols as a fixed number of self-painted rows and opens order, chart,
 * news and status windows from them. A ranking arrives first and decides which symbols get quote
 * subscriptions; replies, updates and alerts then fill the rows, which hold ready-made texts for
 * the painter. Quote updates, alerts and ending highlights only note a row's position in m_dirty,
 * and RepaintDirtyRows later turns those positions into repaints. Column ids double as list
 * subitem indexes, with one filler column behind them, so dragging a heading changes the display
 * order but not the id. Settings must be loaded before the columns are built, and the live column
 * layout is read back before settings are edited or saved.
 */
#include <algorithm>
#include <optional>

#include "guilib/ColumnTable.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/InstrumentWindow.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/market/topten/TopTenSettingsDlg.h"
#include "manager/market/topten/TopTenWindow.h"
#include "manager/quotes/SwStatusIcons.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataSource.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// This is only the starting width of the filler; the header then resizes its last column after
// each layout change made here.
constexpr int kTopTenFillerWidth = 70;
// A column the settings dialog shows again.
constexpr int kTopTenShownWidth = 70;
// The inset applies at both sides of a cell, so FittingWidth adds it twice: a widest text of 58
// pixels asks for a column of 70.
constexpr int kTopTenCellInset = 6;
// Cells narrower than this get neither content nor a highlight frame, which also covers hidden
// columns of width 0. Their background still comes from the row fill.
constexpr int kTopTenNarrowest = 13;
// The least countdown a new high or low gets. A set duration of 3 becomes 5, while one of 8 stays
// 8.
constexpr int kTopTenHighLowMarks = 5;
constexpr SClickMenuPopup kTopTenMenuPopups[] = {{0, kTextCommandsMenu}, {1, kTextViewMenu}};

UINT TopTenAlign(int column) { return DrawTextFormat(TopTenColumns().Align(column)); }

// Turns the sign of a change into the tick letters that the rows use for colouring: 0.25 gives
// 'U', -0.25 gives 'D' and exactly 0 gives '?'.
char TopTenSignTick(double value) {
  if (value > 0) return 'U';
  return value < 0 ? 'D' : '?';
}

}  // namespace

// Creation by run-time class calls the default constructor, so the view takes no arguments and
// gets its frame and settings only in OnInitialUpdate.
IMPLEMENT_DYNCREATE(CTopTenView, CReportListView)

BEGIN_MESSAGE_MAP(CTopTenView, CReportListView)
ON_WM_SIZE()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_NOTIFY_REFLECT(NM_CLICK, OnListClick)
ON_NOTIFY(HDN_DIVIDERDBLCLICK, 0, OnDividerDoubleClick)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
ON_COMMAND(CTopTenView::kCmdChooseList, OnChooseList)
ON_COMMAND(CTopTenView::kCmdSettings, OnSettings)
ON_COMMAND(CTopTenView::kCmdLinkSymbol, OnLinkSymbol)
ON_UPDATE_COMMAND_UI(CTopTenView::kCmdLinkSymbol, OnUpdateOneRow)
ON_COMMAND(CTopTenView::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND_RANGE(CTopTenView::kCmdBuy, CTopTenView::kCmdShort, OnOrder)
ON_UPDATE_COMMAND_UI_RANGE(CTopTenView::kCmdBuy, CTopTenView::kCmdShort, OnUpdateOrder)
// The list commands are spread over this range; the others in it pass on.
ON_COMMAND_EX_RANGE(CTopTenView::kFirstListCommand, CTopTenView::kLastListCommand, OnListCommand)
END_MESSAGE_MAP()

CTopTenView::CTopTenView() = default;

CTopTenView::~CTopTenView() = default;

// The order matters here: the default font is set first as the fallback for a section without one,
// the settings come next because they hold the column widths and order, and the rows are inserted
// last. The list items stay fixed from then on; a new ranking changes what m_rows holds at a
// position, not the number of items.
void CTopTenView::OnInitialUpdate() {
  CReportListView::OnInitialUpdate();
  // The cast gives null under another kind of frame. The methods that use m_frame therefore test
  // it first.
  m_frame = dynamic_cast<CTopTenFrame*>(GetParentFrame());
  if (m_frame) {
    m_frame->SetView(this);
    if (!m_frame->ShowsStatus() && m_frame->GetStatusBar()) {
      m_frame->GetStatusBar()->ShowWindow(SW_HIDE);
    }
  }
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_font);
  // The control must be set up before LoadSettings, which already applies the font to it and to
  // its header.
  SetUpList(false);
  LoadSettings();
  BuildColumns();
  CListCtrl& list = GetListCtrl();
  for (int i = 0; i < CTopTenRows::kRows; ++i) list.InsertItem(i, LPSTR_TEXTCALLBACK);
  list.SetBkColor(m_settings.firstColor);
}

// --- Settings ------------------------------------------------------------------------------------

void CTopTenView::LoadSettings() {
  // Without the station there is no layout file to read, so the view keeps its initial settings
  // and the default font.
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_settings.Read(section);
  // Link group, tab stop and topmost belong to one particular window. A window that starts from
  // the template section must not inherit them, and SaveSettings leaves them out of the template
  // in the same way.
  if (!section.IsTemplate()) {
    m_frame->SetLinkGroup(section.Int("LinkGroup", 0));
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    m_frame->ApplyTopmost();
  }
  // The decimals are kept in a member because price texts are formatted when quotes arrive, not
  // when they are painted. A change of precision therefore needs RefillRows as well.
  m_decimals = TopTenDecimals(m_settings.localPrec, StationSettings().General.Precision);
  CClientDC dc(this);
  LOGFONT font{};
  // A failed read leaves m_font at the default GUI font set by OnInitialUpdate.
  if (section.Font(font, &dc)) m_font = font;
  UseListFont(m_font);
  // The chosen font is meant for the rows; a null font puts the header back to the system default.
  // ApplySettings repeats this after changing the list font.
  m_header.SetFont(nullptr, FALSE);
}

// Writes either the window's own section or, with `toTemplate`, the section that new windows start
// from. ApplySettings calls it once for each; the template call does nothing unless this window is
// "TopTen-1".
void CTopTenView::SaveSettings(bool toTemplate) {
  if (!HasGlobal() || !m_frame) return;
  const CString file = StationWindows().GetLayoutFileName();
  CString target = m_frame->GetSection();
  if (toTemplate) {
    // Only the first window of a layout refreshes what new windows start from.
    if (target != "TopTen-1") return;
    target = "TopTen-0";
  }
  const CSettingsSection section(file, target);
  if (!section.IsTemplate()) {
    section.SetInt("LinkGroup", m_frame->GetLinkGroup());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    CString pos;
    pos.Format("%d %d", m_settings.oeDlgPos[0], m_settings.oeDlgPos[1]);
    section.SetText("OeDlgPos", pos);
  }
  // The three flags are caption, menu and status bar, with a fixed 0 in third place. A window with
  // caption and menu but a hidden status bar writes "1,1,0,0".
  const COrvStatusBar* status = m_frame->GetStatusBar();
  CString bars;
  bars.Format("%d,%d,0,%d", (m_frame->GetStyle() & WS_CAPTION) != 0 ? 1 : 0,
              m_frame->GetMenu() != nullptr ? 1 : 0,
              status && status->GetSafeHwnd() && status->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  // Widths and order that the user dragged exist only in the control until this call, so it has to
  // come before the settings are written.
  CollectColumnLayout();
  m_settings.Write(section);
  // A minimised or maximised frame does not have its normal rectangle, so the position stored
  // earlier is left alone.
  if (!m_frame->IsIconic() && !m_frame->IsZoomed()) {
    WriteWindowPos(*m_frame, file, target, "TopTen-0");
  }
  CClientDC dc(this);
  section.SetFont(m_font, &dc);
}

// Hands the dialog copies of the values, so Cancel needs no undo. The layout is collected first
// for two reasons: the shown flags are derived from the widths, and after OK the returned settings
// replace m_settings as a whole, widths included.
void CTopTenView::OnSettings() {
  if (!HasGlobal()) return;
  CollectColumnLayout();
  CTtSettingsDlg::SValues values;
  values.settings = m_settings;
  values.font = m_font;
  std::array<CString, kColumns> titles;
  for (int id = 0; id < kColumns; ++id) {
    const std::size_t at = static_cast<std::size_t>(id);
    titles[at] = TopTenColumns().Title(id);
    // Visibility has no flag of its own in the settings: a width of 0 means hidden, and a positive
    // width means shown.
    values.shown[at] = m_settings.widths[at] > 0 ? 1 : 0;
  }
  LOGFONT defaultFont{};
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &defaultFont);
  CTtSettingsDlg dialog(values, titles, defaultFont, StationCmdLine().ListOE, this);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  ApplySettings(dialog.Values().settings, dialog.Values().font, dialog.Values().shown);
}

// Takes over the dialog's values, then saves them. The new font and the refilled texts must be in
// place before the columns are handled, since FittingWidth measures with both. The new widths go
// to the control only; SaveSettings collects them from there into m_settings.
void CTopTenView::ApplySettings(const STopTenSettings& settings, const LOGFONT& font,
                                const std::array<int, kColumns>& shown) {
  m_settings = settings;
  m_font = font;
  UseListFont(m_font);
  m_header.SetFont(nullptr, FALSE);
  RefillRows();
  CListCtrl& list = GetListCtrl();
  // The count includes the filler. Any other count means the columns are not fully built, and
  // setting widths by id would then be meaningless.
  if (list.GetSafeHwnd() && GetHeadingCount() == kColumns + 1) {
    list.SetBkColor(m_settings.firstColor);
    for (int id = 0; id < kColumns; ++id) {
      const bool on = shown[static_cast<std::size_t>(id)] != 0;
      if (!on) {
        // Hiding sets the width to 0 instead of deleting the column, so ids and subitem indexes
        // stay equal.
        list.SetColumnWidth(id, 0);
      } else if (list.GetColumnWidth(id) <= 0) {
        // Only a column that was hidden gets a new width, at least 70 pixels and more if its texts
        // need it. A column already visible keeps the width the user gave it.
        list.SetColumnWidth(id, std::max(kTopTenShownWidth, FittingWidth(id)));
      }
    }
    m_header.ResizeLastColumn();
  }
  SaveSettings(false);
  SaveSettings(true);
}

// --- Columns -------------------------------------------------------------------------------------

void CTopTenView::BuildColumns() {
  CListCtrl& list = GetListCtrl();
  if (!list.GetSafeHwnd()) return;
  // Deleting index 0 until the call fails removes the columns whatever their number, because the
  // remaining ones move down each time.
  while (list.DeleteColumn(0)) {
  }
  for (int id = 0; id < kColumns; ++id) {
    const int width = m_settings.widths[static_cast<std::size_t>(id)];
    // The heading of the centred column stays right-aligned.
    const bool left = TopTenColumns().Align(id) == ColumnAlign::kLeft;
    list.InsertColumn(id, TopTenColumns().Title(id), left ? LVCFMT_LEFT : LVCFMT_RIGHT,
                      std::max(width, 0));
  }
  // The stored order names only the data columns, so it is applied while the list has exactly
  // kColumns of them. The filler is inserted afterwards and gets the id kColumns.
  list.SetColumnOrderArray(kColumns, m_settings.order.data());
  list.InsertColumn(kColumns, "", LVCFMT_LEFT, kTopTenFillerWidth);
  m_header.ResizeLastColumn();
  m_header.SetOwnerDrawn(true);
}

// Copies the control's current order and widths into m_settings. If the columns are not fully
// built it returns without touching them, so loaded values are not overwritten by an empty list.
void CTopTenView::CollectColumnLayout() {
  const CListCtrl& list = GetListCtrl();
  if (!list.GetSafeHwnd() || GetHeadingCount() != kColumns + 1) return;
  std::array<int, kColumns + 1> order{};
  list.GetColumnOrderArray(order.data(), kColumns + 1);
  int next = 0;
  for (const int id : order) {
    // The filler's id is kColumns and it may stand anywhere in the order. It is skipped, and the
    // data ids close up without a gap: 2, filler, 0 is stored as 2, 0.
    if (id < kColumns) m_settings.order[static_cast<std::size_t>(next++)] = id;
  }
  for (int id = 0; id < kColumns; ++id) {
    m_settings.widths[static_cast<std::size_t>(id)] = list.GetColumnWidth(id);
  }
}

// Measures the heading and the text of the fixed rows in the chosen font and returns the widest
// plus both insets. Rows scrolled out of view count too, so the result does not depend on the
// scroll position.
int CTopTenView::FittingWidth(int column) {
  CClientDC dc(this);
  CFont* font = GetChosenFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int widest =
      column >= 0 && column < GetHeadingCount() ? dc.GetTextExtent(GetHeadingText(column)).cx : 0;
  for (int i = 0; i < CTopTenRows::kRows; ++i) {
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(CellText(i, column)).cx));
  }
  // The old font goes back before the device context is destroyed, because a font must not stay
  // selected in a context that is going away.
  if (old) dc.SelectObject(old);
  return widest + 2 * kTopTenCellInset;
}

void CTopTenView::OnDividerDoubleClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<const NMHEADER*>(header)->iItem;
  *result = 1;
  // The filler is refused here: its width is not chosen but follows from the room the data columns
  // leave.
  if (column < 0 || column >= kColumns) return;
  GetListCtrl().SetColumnWidth(column, FittingWidth(column));
  m_header.ResizeLastColumn();
  Invalidate();
}

void CTopTenView::OnSize(UINT type, int cx, int cy) {
  CReportListView::OnSize(type, cx, cy);
  // Size messages can arrive while the window is still being created, before the header and
  // columns exist, hence both tests.
  if (m_header.GetSafeHwnd() && GetHeadingCount() == kColumns + 1) m_header.ResizeLastColumn();
}

// --- The list and its quotes ---------------------------------------------------------------------

void CTopTenView::ApplyListChoice(bool force) {
  if (!m_frame) return;
  const STopTenChoice choice = BuildTopTenChoice(m_settings.searchType, m_settings.marketSearch);
  m_frame->SetWindowTitle(choice.title);
  if (choice.code == m_frame->GetListCode() && !force) return;
  // The old list is given up before the new one is selected, while GetListCode still names the old
  // one.
  m_frame->SelectList(m_frame->GetListCode(), false);
  m_frame->SelectList(choice.code, true);
}

void CTopTenView::ChooseList(int kind, int market) {
  m_settings.searchType = kind;
  m_settings.marketSearch = market;
  ApplyListChoice(false);
}

// A reply brings a complete ranking and subscribes the symbols that TakeReply returns. An update
// is merged with the present rows, so only the symbols that left or joined change their
// subscription.
void CTopTenView::OnTopTenList(const std::vector<CString>& ranking, bool reply) {
  if (!m_frame) return;
  if (reply) {
    m_frame->SubscribeQuotes(m_rows.TakeReply(ranking), true);
  } else {
    const CTopTenRows::SMerge merge = m_rows.TakeUpdate(ranking);
    // The quotes of symbols that left go before those of the new ones are asked for.
    m_frame->SubscribeQuotes(merge.drop, false);
    m_frame->SubscribeQuotes(merge.add, true);
  }
  Invalidate();
}

// Fills rows from the full quotes that follow a subscription. Items that are null or whose symbol
// is no longer ranked are skipped, as the ranking may have moved on since the request.
void CTopTenView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  if (!HasGlobal()) return;
  CBaseCache& cache = StationCache();
  for (const auto& item : reply.GetQuoteItems()) {
    CSwRow* row = item ? m_rows.Find(item->Sym) : nullptr;
    if (!row) continue;
    // The reset comes before permissions, symbol and quote are set, so nothing of an earlier
    // symbol stays in the row.
    row->Reset();
    row->Set(CSwRow::kQuotesPermitted, StationSession().HasMarketPermission(item->MarketCode));
    row->rowFlags2 =
        StationSession().HasMarketPermission(item->MarketCode) ? CSwRow::kQuotesPermitted2 : 0;
    row->symbol = item->Sym;
    row->quoteInfo = cache.HoldQuote(cache.FindQuoteInfo(item->Sym));
    // A row without a cached quote keeps its symbol and permissions but gets no texts; a later
    // OnQuoteUpdate can attach the record.
    if (!row->quoteInfo) continue;
    row->Set(CSwRow::kHiliteSymbol, m_settings.hiliteType != 1 && m_settings.finiteHilite);
    FillRowTexts(*row);
    if (const CMdxInfo* status = cache.FindMdxInfo(item->Sym)) {
      row->ApplyStatusItem(*status);
    }
  }
  // A row's refreshKey must equal its list position, because m_dirty stores these keys and
  // RepaintDirtyRows uses them as item indexes. They are set again here after the rows were reset.
  for (int i = 0; i < CTopTenRows::kRows; ++i) m_rows.At(i).refreshKey = i;
  Invalidate();
}

// Writes the display texts of the groups named in `parts`, so that a quote touching one field need
// not format the whole row. Close, indication and band texts are written only with kAllTexts,
// which also clears the old texts first.
void CTopTenView::FillRowTexts(CSwRow& row, unsigned parts) {
  if (!row.quoteInfo || !HasGlobal()) return;
  const CQuoteInfo& r = *row.quoteInfo;
  const CFormatting& formatting = StationFormatting();
  const auto& general = StationSettings().General;
  const auto price = [&](double value) { return formatting.FormatPriceEx(value, m_decimals); };
  const auto change = [&](double value) {
    return QuoteToString(value, false, m_decimals, 0, false, general.MinPrecision);
  };
  const auto percent = [](double value) {
    CString text;
    text.Format("%.2lf", value);
    return text;
  };
  if (parts == kAllTexts) row.ClearDisplayTexts();
  if ((parts & kTradeTexts) != 0) {
    row.netChangeTick = TopTenSignTick(r.NetChange);
    CString& last = row.texts[CSwRow::kTxtLast];
    last = price(r.LastPrice);
    // The sign before the price shows the direction of the last tick, not of the day's change. A
    // tick other than 'U' or 'D' adds nothing.
    if (general.ShowLastTick && (r.LastTick == 'U' || r.LastTick == 'D')) {
      last = (r.LastTick == 'U' ? "+ " : "- ") + last;
    }
    row.texts[CSwRow::kTxtNetChange] = change(r.NetChange);
    row.texts[CSwRow::kTxtNetChangePct] = percent(r.NetChangePct);
    row.texts[CSwRow::kTxtVolume] = formatting.FormatQuantity(std::max(0, r.Volume));
    row.texts[CSwRow::kTxtLastSize] = TopTenSizeText(std::max(0, r.LastSize), general.SizeHundreds);
    row.texts[CSwRow::kTxtLastSale] = TopTenHundredsText(std::max(0, r.LastSize)) + "  " + last;
  }
  // The change since the open depends on both the last and the open price, so either group
  // rewrites it.
  if ((parts & (kTradeTexts | kOpenTexts)) != 0) {
    row.altChangeTick = TopTenSignTick(r.OpenChange);
    row.texts[CSwRow::kTxtChange1] = change(r.OpenChange);
    row.texts[CSwRow::kTxtChangePct1] = percent(r.OpenChangePct);
  }
  if ((parts & kOpenTexts) != 0) row.texts[CSwRow::kTxtOpen] = price(r.OpenPrice);
  if ((parts & kHighText) != 0) row.texts[CSwRow::kTxtHigh] = price(r.HighPrice);
  if ((parts & kLowText) != 0) row.texts[CSwRow::kTxtLow] = price(r.LowPrice);
  if (parts != kAllTexts) return;
  row.texts[CSwRow::kTxtClose] = price(r.ClosePrice);
  // A price of 0 counts as no limit here and leaves the cell empty instead of showing a zero.
  const auto limit = [&](double value) { return value != 0 ? price(value) : CString(); };
  row.texts[CSwRow::kTxtIndBid] = limit(row.indBidPrice);
  row.texts[CSwRow::kTxtIndAsk] = limit(row.indAskPrice);
  row.texts[CSwRow::kTxtBandHigh] = limit(row.bandHighPrice);
  row.texts[CSwRow::kTxtBandLow] = limit(row.bandLowPrice);
}

// Needed after a settings change, since the stored texts were formatted with the former number of
// decimals. Rows without a quote are passed over by FillRowTexts.
void CTopTenView::RefillRows() {
  if (HasGlobal()) {
    m_decimals = TopTenDecimals(m_settings.localPrec, StationSettings().General.Precision);
  }
  for (int i = 0; i < CTopTenRows::kRows; ++i) FillRowTexts(m_rows.At(i));
  Invalidate();
}

// Applies one quote to its row: it marks the row for repainting, moves tick colours along, starts
// highlight countdowns and rewrites the affected texts. The texts are read from `record`, while
// `quote` tells which fields arrived.
void CTopTenView::OnQuoteUpdate(const CQuoteMsg& quote, CQuoteInfo* record) {
  if (!record || !HasGlobal()) return;
  // Market code 127 passes without a permission test; OnAlert treats that entitlement the same
  // way.
  if (quote.MarketCode != 127 && !StationSession().HasMarketPermission(quote.MarketCode)) return;
  CSwRow* row = m_rows.Find(quote.Sym);
  if (!row || row->Is(CSwRow::kSpreadRow)) return;
  // The row holds the cache record it displays. If the update comes with a different record, the
  // row switches to it before FillRowTexts reads from it.
  if (!row->quoteInfo.Holds(record)) row->quoteInfo = StationCache().HoldQuote(record);
  m_dirty.insert(row->refreshKey);
  const BYTE presence = quote.Presence[0];
  const bool prePost = StationSettings().General.PrePostTrades;
  // An alternative last price counts as a trade only if the user has pre- and post-market trades
  // turned on.
  const bool trade =
      (presence & CQuoteMsg::kHasLast) || (prePost && (presence & CQuoteMsg::kHasAltLast));
  const int duration = m_settings.hiliteDuration;
  const bool eligible = row->Is(CSwRow::kHiliteSymbol);
  // The previous values are pulled before the new tick is pushed. A quote with a size but no price
  // takes the second branch, so the previous price stays untouched while the cell is still
  // highlighted.
  if (trade) {
    row->PullPrevLastPrice();
    row->PullPrevLastTick();
    row->PushLastTickColor(quote.LastTick);
    if (eligible) row->hiliteLast = duration;
  } else if (quote.LastSize >= 0) {
    row->PullPrevLastSize();
    row->PullPrevLastTick();
    row->PushLastTickColor(quote.LastTick);
    if (eligible) row->hiliteLast = duration;
  }
  if ((presence & CQuoteMsg::kHasBid) != 0) {
    row->PushBidTickColor(record->BidTick);
    if (eligible) row->hiliteBid = duration;
  }
  if ((presence & CQuoteMsg::kHasAsk) != 0) {
    row->PushAskTickColor(record->AskTick);
    if (eligible) row->hiliteAsk = duration;
  }
  // High and low marks run only when the finite highlighting is switched off and the highlight
  // type is not 1.
  const bool marks =
      m_settings.hiliteHiLow && m_settings.hiliteType != 1 && !m_settings.finiteHilite;
  if (marks && (presence & CQuoteMsg::kHasHigh) != 0) {
    row->hiliteHigh = std::max(duration, kTopTenHighLowMarks);
  }
  if (marks && (presence & CQuoteMsg::kHasLow) != 0) {
    row->hiliteLow = std::max(duration, kTopTenHighLowMarks);
  }
  // Only the texts of what the quote carries; bid and ask are written when painted.
  unsigned parts = quote.Presence[1] != 0 ? kAllTexts : 0u;
  // Trade texts include the last size, so a size without a price refreshes them too.
  if (trade || quote.LastSize >= 0) parts |= kTradeTexts;
  if ((presence & CQuoteMsg::kHasOpen) != 0) parts |= kOpenTexts;
  if ((presence & CQuoteMsg::kHasHigh) != 0) parts |= kHighText;
  if ((presence & CQuoteMsg::kHasLow) != 0) parts |= kLowText;
  if (parts != 0) FillRowTexts(*row, parts);
}

void CTopTenView::OnAlert(const CAlert2Msg& alert) {
  if (!HasGlobal()) return;
  if (alert.Entitlement != 127 && !StationSession().HasMarketPermission(alert.Entitlement)) return;
  CSwRow* row = m_rows.Find(alert.Symbol);
  if (!row || !row->IsQuoted()) return;
  row->ApplyStatusMsg(alert);
  // Indication and band prices appear only in a full refill, so the row is written anew when the
  // alert leaves an indication on it.
  if (row->Indication() != 0) FillRowTexts(*row);
  m_dirty.insert(row->refreshKey);
}

// Repaints the rows collected since the last call. m_dirty is a set of positions, so several
// quotes for one symbol cost a single repaint. It keeps its content if the window does not exist
// yet.
void CTopTenView::RepaintDirtyRows() {
  if (m_dirty.empty() || !GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  for (const int position : m_dirty) {
    CRect rect;
    // The background is not erased, because DrawRow fills the whole row itself; erasing first
    // would flicker.
    if (list.GetItemRect(position, &rect, LVIR_BOUNDS) != FALSE) InvalidateRect(&rect, FALSE);
  }
  m_dirty.clear();
  UpdateWindow();
}

// Takes one step off each running countdown. Set to 3, a highlight survives two calls; the third
// brings it to 0 and marks the row, so that it is painted again without the frame. Finished
// countdowns stay at 0.
void CTopTenView::CountDownHighlights() {
  if (m_settings.hiliteType == 1 || (!m_settings.finiteHilite && !m_settings.hiliteHiLow)) return;
  for (const auto& [symbol, row] : m_rows.BySymbol()) {
    bool ended = false;
    for (int* countdown : {&row->hiliteLast, &row->hiliteBid, &row->hiliteAsk, &row->hiliteHigh,
                           &row->hiliteLow, &row->hiliteNotify}) {
      if (*countdown > 0 && --*countdown == 0) ended = true;
    }
    if (ended) m_dirty.insert(row->refreshKey);
  }
}

// Cuts the links from the rows to item and position records, for empty rows as well. The quotes
// and their texts remain.
void CTopTenView::ForgetAccounts() {
  for (int i = 0; i < CTopTenRows::kRows; ++i) {
    m_rows.At(i).itemInfo = nullptr;
    m_rows.At(i).positionItem = nullptr;
  }
}

// --- Painting ------------------------------------------------------------------------------------

CString CTopTenView::CellText(int position, int column) const {
  if (position < 0 || position >= CTopTenRows::kRows) return {};
  // Without the station, null is passed for formatting and settings, and the column table gets
  // only the row and the decimals.
  const bool station = HasGlobal();
  const STopTenCells cells{station ? &StationFormatting() : nullptr,
                           station ? &StationSettings() : nullptr, m_decimals};
  return TopTenColumns().Text(m_rows.At(position), column, cells);
}

void CTopTenView::DrawPicture(CDC& dc, const CSwRow& row, int column, const CRect& box) const {
  const bool quotes = row.Is(CSwRow::kQuotesPermitted) && row.quoteInfo;
  const bool quotes2 = (row.rowFlags2 & CSwRow::kQuotesPermitted2) != 0 && row.quoteInfo;
  if (column == 14 && quotes) {
    DrawSwHistory(&dc, box, row.lastColors);
  } else if (column == 15 && quotes2) {
    // The bid history takes the upper half and the ask history the lower, overlapping by four
    // pixels around the middle. In a box from 0 to 16 the middle is 8, so they cover 0 to 10 and 6
    // to 16.
    const int middle = box.top + box.Height() / 2;
    DrawSwHistory(&dc, CRect(box.left, box.top, box.right, middle + 2), row.bidColors);
    DrawSwHistory(&dc, CRect(box.left, middle - 2, box.right, box.bottom), row.askColors);
  } else if (column == 12) {
    const int top = box.CenterPoint().y - kSwIconSize / 2;
    int left = box.left + 1;
    for (const SwIcon icon : TopTenStatusIcons(row)) {
      // An icon that would cross the right edge is left out, together with those after it, so none
      // is painted into the next column.
      if (left + kSwIconSize > box.right) break;
      DrawSwIcon(&dc, CPoint(left, top), icon);
      left += kSwIconStep;
    }
  }
}

void CTopTenView::DrawSizes(CDC& dc, const CSwRow& row, const CRect& box, COLORREF colour) const {
  const CQuoteInfo* r = row.quoteInfo.get();
  if (!r || (row.rowFlags2 & CSwRow::kQuotesPermitted2) == 0 || !HasGlobal()) return;
  const bool hundreds = StationSettings().General.SizeHundreds;
  const CString bid = TopTenSizeText(r->BidSize, hundreds);
  // The "x" sits at the middle of the cell, whatever the two sizes' lengths.
  const int left = box.CenterPoint().x - static_cast<int>(dc.GetTextExtent(bid).cx) -
                   static_cast<int>(dc.GetTextExtent(CString("x")).cx) / 2;
  // With a cell from 0 to 100, a bid 20 wide and an "x" 6 wide, the text starts at 50 - 20 - 3 =
  // 27 and the "x" covers 47 to 53. A bid too long for its half starts at the left edge instead,
  // which pushes the "x" to the right.
  CRect text = box;
  text.left = std::max(box.left, left);
  DrawCellText(dc, text, bid + "x" + TopTenSizeText(r->AskSize, hundreds), colour, DT_LEFT, 0);
}

// Paints in layers: row background, cells, grid lines, then highlight frames, so that the frames
// lie on top of the grid. Cell boxes are remembered by column id in the first pass, because the
// frames name columns and not screen positions.
void CTopTenView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  if (item < 0 || item >= CTopTenRows::kRows) return;
  const CSwRow& row = m_rows.At(item);
  // The selection colours appear only while this frame is the active window, so a selection in an
  // inactive window looks like an ordinary row.
  const bool selected = GetListCtrl().GetItemState(item, LVIS_SELECTED) != 0 && m_frame &&
                        ::GetActiveWindow() == m_frame->GetSafeHwnd();
  const COLORREF rowBack = selected   ? ::GetSysColor(COLOR_HIGHLIGHT)
                           : item % 2 ? m_settings.secondColor
                                      : m_settings.firstColor;
  dc->FillSolidRect(rowRect, rowBack);
  dc->FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + 2, rowRect.bottom),
                    m_settings.firstColor);
  CGridLines grid;
  std::array<CRect, kColumns + 1> boxes{};
  for (const SCell& cell : LayOutCells()) {
    const CRect box(rowRect.left + cell.left, rowRect.top, rowRect.left + cell.left + cell.width,
                    rowRect.bottom);
    grid.AddVertical(box.left, rowRect.top, rowRect.bottom - 1);
    if (cell.column >= 0 && cell.column <= kColumns) {
      boxes[static_cast<std::size_t>(cell.column)] = box;
    }
    // The box and grid line are recorded before this test, so narrow columns and the filler still
    // get their line, and the filler's box can limit the row frame below.
    if (cell.column >= kColumns || cell.width < kTopTenNarrowest) continue;
    auto [text, back] = TopTenCellColours(m_settings, row, cell.column, rowBack);
    // A selected row overrides the cell's own colours, as their text could be unreadable on the
    // selection background.
    if (selected) {
      text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      back = rowBack;
    }
    if (back != rowBack) dc->FillSolidRect(box, back);
    if (cell.column == 12 || cell.column == 14 || cell.column == 15) {
      if (!row.symbol.IsEmpty()) DrawPicture(*dc, row, cell.column, box);
      continue;
    }
    if (cell.column == 6) {
      DrawSizes(*dc, row, box, text);
      continue;
    }
    DrawCellText(*dc, box, CellText(item, cell.column), text, TopTenAlign(cell.column),
                 kTopTenCellInset);
  }
  if (m_settings.gridLines) {
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_settings.gridColor);
  }
  for (const STopTenFrame& frame : TopTenHighlightFrames(m_settings, row)) {
    // A negative column asks for a frame round the whole row. Index 0 is then only a valid
    // placeholder, and the box is replaced below.
    CRect box = boxes[static_cast<std::size_t>(frame.column < 0 ? 0 : frame.column)];
    if (frame.column < 0) {
      // Every data column: from the strip at the left to the filler.
      const CRect& filler = boxes[kColumns];
      box = CRect(rowRect.left + 2, rowRect.top, filler.IsRectEmpty() ? rowRect.right : filler.left,
                  rowRect.bottom);
    }
    if (box.Width() >= kTopTenNarrowest) dc->Draw3dRect(&box, frame.colour, frame.colour);
  }
}

// --- Commands and mouse --------------------------------------------------------------------------

CSwRow* CTopTenView::SelectedRow() const {
  const CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1) return nullptr;
  const int item = list.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0 || item >= CTopTenRows::kRows) return nullptr;
  CSwRow& row = const_cast<CTopTenRows&>(m_rows).At(item);
  return row.IsQuoted() && !row.symbol.IsEmpty() ? &row : nullptr;
}

void CTopTenView::OnUpdateOneRow(CCmdUI* cmd) {
  // Linking also needs a link group above 0, since OnLinkSymbol does nothing without one. Other
  // commands sent here would need the row alone.
  const bool linked = cmd->m_nID != kCmdLinkSymbol || (m_frame && m_frame->GetLinkGroup() > 0);
  cmd->Enable(linked && SelectedRow() != nullptr);
}

void CTopTenView::OpenOrder(const CSwRow& row, UINT sideText) {
  if (!HasGlobal() || !row.quoteInfo) return;
  SWindowArgs args;
  args.symbol = row.symbol;
  args.side = LoadResText(sideText);
  OpenInstrumentWindow(StationWindows(), row.quoteInfo->Instrument, args, true);
}

void CTopTenView::OnOrder(UINT id) {
  // The index is the distance from kCmdBuy, so the command ids must be consecutive and in the
  // order of these texts: kCmdBuy + 2 picks 2711.
  static constexpr UINT kSides[] = {2709, 2710, 2711};
  OrderSelected(kSides[id - kCmdBuy]);
}

// One selected row opens a single order if the OeWnd setting is 0. Several rows, or one row under
// another setting, go into a list order, provided that the command line allows those.
void CTopTenView::OrderSelected(UINT sideText) {
  if (!HasGlobal()) return;
  const CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 1 && StationSettings().General.OeWnd == 0) {
    if (const CSwRow* row = SelectedRow()) OpenOrder(*row, sideText);
    return;
  }
  if (!StationCmdLine().ListOE || list.GetSelectedCount() == 0) return;
  // One list order for the selected rows, in the list's order; futures trade elsewhere.
  std::vector<CString> symbols;
  for (int i = 0; i < CTopTenRows::kRows; ++i) {
    if ((list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    const CSwRow& row = m_rows.At(i);
    if (!row.quoteInfo || row.symbol.IsEmpty() ||
        StationSymbols().IsFuturesSymbol(row.symbol, false)) {
      continue;
    }
    symbols.push_back(row.symbol);
  }
  if (!symbols.empty()) StationWindows().OpenLoeWindow(LoadResText(sideText), symbols);
}

void CTopTenView::OnUpdateOrder(CCmdUI* cmd) {
  const bool listOrders = HasGlobal() && StationCmdLine().ListOE;
  // With list orders any selection will do. Without them the command needs the one usable row that
  // SelectedRow demands.
  cmd->Enable(listOrders ? GetListCtrl().GetSelectedCount() > 0 : SelectedRow() != nullptr);
}

void CTopTenView::OnLinkSymbol() {
  const CSwRow* row = SelectedRow();
  if (!row || !m_frame || m_frame->GetLinkGroup() <= 0 || !HasGlobal()) return;
  StationHub().BroadcastLinkSymbol(row->symbol, row->quoteInfo->Description(),
                                   m_frame->GetLinkGroup(), nullptr, m_frame, false, 0, 0);
}

void CTopTenView::OnToOrderWindow() {
  if (!HasGlobal()) return;
  const CSwRow* row = SelectedRow();
  // With no usable row selected, the order window still opens, with an empty symbol.
  StationHub().SendToOrderWindow(nullptr, m_frame, row ? row->symbol : CString());
}

void CTopTenView::OnChooseList() {
  if (!HasGlobal()) return;
  CSelectTopTenDlg dialog(m_settings.searchType, m_settings.marketSearch, this);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  ChooseList(dialog.Kind(), dialog.Market());
}

void CTopTenView::OnLButtonDblClk(UINT flags, CPoint point) {
  // The base class handles the click first, so that SelectedRow sees the selection it leaves.
  CReportListView::OnLButtonDblClk(flags, point);
  CSwRow* row = SelectedRow();
  if (!row || !HasGlobal()) return;
  switch (m_settings.doubleClkAct) {
    case 1:
      OnLinkSymbol();
      return;
    case 2:
      OnToOrderWindow();
      return;
    case 3:
      OpenOrder(*row, 2709);
      return;
    case 4: {
      // Options and futures open their own order windows.
      SWindowArgs args;
      args.symbol = row->symbol;
      OpenInstrumentWindow(StationWindows(), row->quoteInfo->Instrument, args, false);
      return;
    }
    case 5: {
      const char instrument = row->quoteInfo->Instrument;
      // Instruments 'O' and 'F' take the normal order path; the small order window is opened for
      // the others.
      if (instrument == 'O' || instrument == 'F') {
        OpenOrder(*row, 2709);
      } else {
        StationWindows().OpenMiniOeWindow(row->symbol);
      }
      return;
    }
    case 6:
      StationWindows().StartChartProgram(false, row->symbol);
      return;
    case 7:
      StationWindows().OpenChartWindow(row->symbol);
      return;
    case 8:
      StationWindows().OpenMdxWindow(row->symbol);
      return;
    case 9: {
      LVHITTESTINFO hit{};
      hit.pt = point;
      // The hit test gives the subitem, which equals the column id even after the headings were
      // rearranged. The side of the order follows from that column and the rules.
      GetListCtrl().SubItemHitTest(&hit);
      const auto& vur = StationSettings().VurGeneral;
      const STopTenSideRules rules{m_settings.colDblClk, vur.TakeJoin,
                                   vur.FlatPrice == LoadResText(kTextFlatPrice)};
      OrderSelected(TopTenDoubleClickSide(hit.iSubItem, rules));
      return;
    }
    default:
      return;
  }
}

void CTopTenView::OnListClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // Only the status column reacts to single clicks. A click below the rows reports item -1 and is
  // dropped by the range test.
  if (click->iItem < 0 || click->iItem >= CTopTenRows::kRows || click->iSubItem != 12) return;
  CRect cell;
  if (!GetListCtrl().GetSubItemRect(click->iItem, 12, LVIR_BOUNDS, cell)) return;
  CSwRow& row = m_rows.At(click->iItem);
  // The click is passed as a distance from the cell's left edge, which makes it independent of
  // scrolling and column order: a click at 130 in a cell starting at 100 gives 30.
  const TopTenStatusClick asked = ClickTopTenStatus(row, click->ptAction.x - cell.left);
  if (asked == TopTenStatusClick::kNothing) return;
  // The cell is repainted before the station is tested, so the status shown is brought up to date
  // even if no window can be opened.
  InvalidateRect(&cell, FALSE);
  if (!HasGlobal()) return;
  if (asked == TopTenStatusClick::kNews) StationWindows().OpenNewsWindow(row.symbol);
  if (asked == TopTenStatusClick::kMarketStatus) StationWindows().OpenMdxWindow(row.symbol);
}

// Packs the selected rows into two lists that must stay in step, one entry each per row. Selected
// rows without a quote or symbol are left out, and an empty result tells OnBeginDrag not to start
// a drag.
CString CTopTenView::DragText() const {
  CDragAndDropInfo info;
  const CListCtrl& list = GetListCtrl();
  for (int i = 0; i < CTopTenRows::kRows; ++i) {
    if ((list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    const CSwRow& row = m_rows.At(i);
    if (!row.quoteInfo || row.symbol.IsEmpty()) continue;
    // Windows that take a drop load its second text: the symbol to trade, never a name.
    const CString& underlying = row.quoteInfo->Underlying;
    info.Symbols.AddTail(row.symbol);
    info.SecondTexts.AddTail(underlying.IsEmpty() ? row.symbol : underlying);
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

void CTopTenView::OnBeginDrag(NMHDR*, LRESULT* result) {
  *result = 0;
  const CString text = DragText();
  if (text.IsEmpty()) return;
  COleDataSource source;
  if (!source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) return;
  // The call returns only when the drag has ended, so the source can live on the stack.
  source.DoDragDrop(DROPEFFECT_COPY);
}

void CTopTenView::ShowMenu(CPoint screen) {
  if (m_frame) ShowWindowClickMenu(*m_frame, CTopTenFrame::kTemplate, kTopTenMenuPopups, screen);
}

void CTopTenView::OnRButtonDown(UINT flags, CPoint point) {
  // The mouse helper sees the right button first, as it can move the window with it. What it does
  // not take goes on to the list.
  if (!m_mouse.Press(*this, m_frame, point)) CReportListView::OnRButtonDown(flags, point);
}

void CTopTenView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_mouse.Move(*this, point)) CReportListView::OnMouseMove(flags, point);
}

void CTopTenView::OnRButtonUp(UINT flags, CPoint point) {
  std::optional<CPoint> click;
  if (!m_mouse.Release(*this, point, click)) CReportListView::OnRButtonUp(flags, point);
  // The click is tested apart from the return value: the helper sets it only when the release
  // should open the menu. Its point is in screen coordinates, as ShowMenu expects.
  if (click) ShowMenu(*click);
}

BOOL CTopTenView::OnListCommand(UINT id) {
  int kind = -1;
  int market = -1;
  // FALSE lets the command travel on to other handlers, which the ids in this range that choose no
  // list depend on.
  if (!TopTenChoiceOfCommand(id, kind, market)) return FALSE;
  ChooseList(kind, market);
  return TRUE;
}

BOOL CTopTenView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // An lParam of 0 marks a menu or accelerator command. Notifications from controls carry their
  // window handle there and must not be taken for hot keys.
  if (lParam == 0 && m_frame && RunWindowHotKeyCommand(*m_frame, LOWORD(wParam))) return TRUE;
  // The header hands on its right-button presses: it moves the window and opens the menu too.
  std::optional<CPoint> click;
  if (m_mouse.HeaderCommand(m_header, m_frame, wParam, lParam, click)) {
    if (click) ShowMenu(*click);
    return TRUE;
  }
  return CReportListView::OnCommand(wParam, lParam);
}
