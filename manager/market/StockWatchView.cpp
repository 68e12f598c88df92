/*
 * Runs the stock watch's list: its rows of symbols, spreads, text lines and blanks, their
 * subscriptions, the list files and the stored settings. Each list item carries a heap-allocated
 * CSwRow as its item data, freed when the list reports the item's deletion. Typed or loaded
 * symbols become rows, are subscribed at the station, and are found again through maps keyed by
 * symbol, quote symbol and root. The maps hold bare row pointers, so they have to be cleared or
 * rebuilt whenever rows go away. Without a station the list can still be edited and saved, but
 * nothing is subscribed.
 */
#include "manager/market/StockWatchView.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/QuoteRequestSettings.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/SwColumns.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"

IMPLEMENT_DYNCREATE(CStockWatchView, CListWindowView)

BEGIN_MESSAGE_MAP(CStockWatchView, CListWindowView)
ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_RBUTTONDOWN()
ON_MESSAGE(kMsgBeginEdit, OnBeginEditMessage)
ON_MESSAGE(kMsgFitHeader, OnFitHeader)
ON_WM_WINDOWPOSCHANGED()
ON_COMMAND(kCmdNewList, OnNewList)
ON_COMMAND(kCmdOpenList, OnOpenList)
ON_COMMAND(kCmdSaveList, OnSaveList)
ON_COMMAND_RANGE(kCmdSaveListAs, kCmdSaveListAs, OnCommandRange)
ON_COMMAND_RANGE(kCmdInsertText, kCmdLinkSymbol, OnCommandRange)
ON_COMMAND_RANGE(kCmdToggleHilite, kCmdToggleHeader, OnCommandRange)
ON_COMMAND(kCmdSettings, EditSettings)
ON_COMMAND(kCmdSpreadList, PickSpread)
ON_COMMAND_RANGE(kCmdBuy, kCmdShort, OnOrderCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdBuy, kCmdShort, OnUpdateOrderCommand)
ON_UPDATE_COMMAND_UI(kCmdInsertBlank, OnUpdateCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdMoveUp, kCmdLinkSymbol, OnUpdateCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdToggleHilite, kCmdToggleHeader, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(kCmdCancelAll, OnUpdateCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdCancelBuys, kCmdCancelSellsAndShorts, OnUpdateCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdCloseNow, kCmdClose, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(kCmdClose75, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(kCmdClose50, OnUpdateCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdClose25, kCmdCloseShortRows, OnUpdateCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdCloseCallRows, kCmdClosePutRows, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(kCmdResetSelectedAlerts, OnUpdateCommand)
ON_COMMAND_RANGE(kCmdAddSymbol, kCmdAddSymbol, OnCommandRange)
ON_COMMAND_RANGE(kCmdSendToOrderWindow, kCmdSendToOrderWindow, OnCommandRange)
ON_COMMAND_RANGE(kCmdCancelAll, kCmdCancelAll, OnCommandRange)
ON_COMMAND_RANGE(kCmdCancelBuys, kCmdCancelSellsAndShorts, OnCommandRange)
ON_COMMAND_RANGE(kCmdCloseNow, kCmdClose, OnCommandRange)
ON_COMMAND_RANGE(kCmdClose75, kCmdClose75, OnCommandRange)
ON_COMMAND_RANGE(kCmdClose50, kCmdClose50, OnCommandRange)
ON_COMMAND_RANGE(kCmdClose25, kCmdCloseShortRows, OnCommandRange)
ON_COMMAND_RANGE(kCmdCloseCallRows, kCmdClosePutRows, OnCommandRange)
ON_COMMAND_RANGE(kCmdResetSelectedAlerts, kCmdResetSelectedAlerts, OnCommandRange)
ON_COMMAND_RANGE(kCmdResetAlerts, kCmdResetAlerts, OnCommandRange)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStockWatchViewCaption = 251;
constexpr UINT kStockWatchViewLimitReached = 6001;
constexpr UINT kTextSpreadLimit = 6067;
constexpr UINT kTextFileLimit = 6070;
constexpr UINT kTextSaveNewList = 6069;
constexpr UINT kTextSaveList = 6071;
// Marks a text line both when typed and in list files; the row itself stores the text without it,
// and SaveListFile puts it back.
constexpr char kTextLinePrefix = '*';

// Symbols in the order first seen, each once, however many lines: a watch may have 100,000.
class CDistinctWatchSymbols {
 public:
  // The set tells whether a key is new, the vector keeps the order: ABC, XYZ, ABC gives ABC, XYZ.
  void Add(const CString& key) {
    if (m_seen.insert(key).second) m_list.push_back(key);
  }
  const std::vector<CString>& List() const { return m_list; }

 private:
  std::unordered_set<CString> m_seen;
  std::vector<CString> m_list;
};

}  // namespace

// The station's services are taken only when there is one, so code using m_ctx must allow for a
// view without them. The settings pointer refers to a member and holds as long as the view does.
CStockWatchView::CStockWatchView() {
  m_station = HasGlobal();
  if (m_station) {
    m_ctx.formatting = &StationFormatting();
    m_ctx.appSettings = &StationSettings();
    m_ctx.cache = &StationCache();
  }
  m_ctx.settings = &m_settings;
}

CStockWatchView::~CStockWatchView() {
  // Clears the frame's pointer only if it still names this view, so that a view set in its place
  // is not lost.
  if (m_frame && m_frame->GetView() == this) m_frame->SetView(nullptr);
}

BOOL CStockWatchView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<DWORD>(LVS_ICON | 0x0002);
  // LVS_EDITLABELS is what makes the list send the label edit notices handled in the message map;
  // LVS_SHOWSELALWAYS keeps the selected row visible while another window has the focus.
  cs.style |= WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS;
  // Without the report lists' border: the window's frame is the list's edge.
  return CListView::PreCreateWindow(cs);  // NOLINT(bugprone-parent-virtual-call)
}

// The order matters: the frame comes first because it names the settings section, the list's own
// font is noted before a stored one replaces it, and the settings are loaded before the columns
// take their widths from them.
void CStockWatchView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  UseColumns(&m_boundColumns);
  if (!m_frame) {
    if (auto* frame = dynamic_cast<CStockWatchFrame*>(GetParentFrame())) {
      m_frame = frame;
      frame->SetView(this);
    }
  }
  GetListCtrl().SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  m_dropTarget.Register(this);
  if (CHeaderCtrl* header = GetListCtrl().GetHeaderCtrl()) {
    m_header.SubclassWindow(header->GetSafeHwnd());
    // Its mouse posts come here under an id of its own, for the menu and the window drag.
    m_header.SetIsListCtrl(false);
    m_header.SetDlgCtrlID(kHeaderId);
  }
  CFont* listFont = GetListCtrl().GetFont();
  // A control that was never given a font answers null, so the stock GUI font stands in for it.
  if (!listFont)
    listFont = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  if (listFont) m_hasDefaultFont = listFont->GetLogFont(&m_defaultFont) != 0;
  LoadSettings(true);
  ApplyListFont();
  CreateColumns();
  ApplyGridColors();
  ShowSortMarks();
  if (m_frame) {
    // The header flag is the frame's and not part of m_settings, so it is applied to the list's
    // style separately.
    if (!m_frame->IsHeaderShown()) ModifyStyle(0, LVS_NOCOLUMNHEADER);
    m_frame->ApplySortInterval();
  }
}

CString CStockWatchView::LayoutFile() const {
  return m_station ? StationWindows().GetLayoutFileName() : CString(CAppSettings::kLastLayoutFile);
}

// Without a frame the view works on the template section that new windows share.
CString CStockWatchView::Section() const {
  return m_frame ? m_frame->GetSection() : CString(SSwSettings::kTemplateSection);
}

void CStockWatchView::Warn(UINT text, const CString& arg) {
  // An empty argument means the text has no placeholder and is shown as it stands.
  const CString message = arg.IsEmpty() ? LoadResText(text) : FormatResText(text, arg.GetString());
  XMessageBox(GetSafeHwnd(), message, LoadResText(kStockWatchViewCaption), MB_OK | MB_ICONWARNING,
              nullptr);
}

// --- Rows -------------------------------------------------------------------------------------

int CStockWatchView::GetRowCount() const { return GetListCtrl().GetItemCount(); }

CSwRow* CStockWatchView::GetRow(int item) const {
  // An index past the end has no data: the list answers 0.
  if (item < 0) return nullptr;
  // The row still belongs to the list: the pointer is good only until that item is deleted.
  // Callers have to check for null.
  return reinterpret_cast<CSwRow*>(GetListCtrl().GetItemData(item));
}

// Inserts a copy of the row and returns the list's own copy, or null if the list refuses it. A
// position below 0 or past the end appends. The symbol maps are only marked stale, so the caller
// rebuilds them; with renumber false it must also call RenumberRows once its last row is in.
CSwRow* CStockWatchView::InsertRow(const CSwRow& row, bool renumber, int position) {
  CListCtrl& list = GetListCtrl();
  if (position < 0 || position > list.GetItemCount()) position = list.GetItemCount();
  // Held by a unique_ptr until the list has accepted the item, so a failed insertion frees the
  // copy.
  auto owned = std::make_unique<CSwRow>(row);
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = position;
  // The list stores no text of its own and asks for each cell when it draws it, so a changed row
  // needs only a redraw.
  item.pszText = LPSTR_TEXTCALLBACK;
  item.lParam = reinterpret_cast<LPARAM>(owned.get());
  if (list.InsertItem(&item) < 0) return nullptr;
  // The list owns the row from here; its deletion notice frees it.
  CSwRow* inserted = owned.release();
  m_modified = true;
  m_symbolMapsStale = true;
  if (renumber) RenumberRows();
  return inserted;
}

// The one place where rows are freed, for single deletions and for DeleteAllItems alike. Answering
// TRUE to LVN_DELETEALLITEMS would suppress these notices and leak the rows.
void CStockWatchView::OnDeleteItem(NMHDR* header, LRESULT* result) {
  const auto* notice = reinterpret_cast<NMLISTVIEW*>(header);
  delete reinterpret_cast<CSwRow*>(notice->lParam);
  m_symbolMapsStale = true;
  *result = 0;
}

int CStockWatchView::SymbolLimit() {
  return CSettingsSection(CAppSettings::kValuesFile, "SpecialValues")
      .Int("MaxStocks", kDefaultSymbolLimit);
}

// Counts distinct keys, spreads included, and passes over text lines and blanks: ABC, ABC, XYZ and
// a text line make 2.
int CStockWatchView::LimitCount() const {
  CDistinctWatchSymbols keys;
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    const CSwRow* row = GetRow(i);
    if (!row || row->Is(CSwRow::kTextLine) || row->symbolKey.IsEmpty()) continue;
    keys.Add(row->symbolKey);
  }
  return static_cast<int>(keys.List().size());
}

// Walks the rows instead of asking m_rowsBySymbol, since that map leaves out quote rows which have
// no quoteInfo yet.
bool CStockWatchView::HasKey(const CString& key) const {
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    const CSwRow* row = GetRow(i);
    if (row && !row->Is(CSwRow::kTextLine) && row->symbolKey == key) return true;
  }
  return false;
}

// The answer points into the map and is good only until the maps next change. Null means no mapped
// row, which may also be a quote row still waiting for its quoteInfo.
const std::vector<CSwRow*>* CStockWatchView::RowsOfSymbol(const CString& key) const {
  auto it = m_rowsBySymbol.find(key);
  return it == m_rowsBySymbol.end() ? nullptr : &it->second;
}

bool CStockWatchView::AddEnteredRow(const CString& typed) {
  CString text = typed;
  text.Trim();
  if (text.IsEmpty()) return false;
  const bool textLine = text[0] == kTextLinePrefix;
  const CString key = textLine ? text.Mid(1) : text;
  // The same symbol again costs nothing more against the limit.
  if (!textLine && !HasKey(key) && LimitCount() >= SymbolLimit()) {
    Warn(kStockWatchViewLimitReached);
    return false;
  }
  CListCtrl& list = GetListCtrl();
  // With exactly one row selected the new row goes in above it, otherwise at the end.
  const int position = list.GetSelectedCount() == 1 ? list.GetSelectionMark() : -1;
  CSwRow blank;
  // The kind is set before the text arrives, because ApplyEnteredText takes it from the row to
  // decide whether to strip the prefix and whether to subscribe.
  if (textLine) blank.Set(CSwRow::kTextLine, true);
  if (!InsertRow(blank, true, position)) return false;
  // An appended row is now the last: a list that had 10 rows counts 11, and the new one is item
  // 10.
  ApplyEnteredText(position < 0 ? list.GetItemCount() - 1 : position, text);
  return true;
}

// Gives an existing row a new text: the old subscription is dropped if no other row needs it, the
// row is emptied and refilled, and the new symbol is subscribed. A row keeps its kind as text
// line, whatever is typed into it, but whether it is a spread is decided anew.
void CStockWatchView::ApplyEnteredText(int item, const CString& typed) {
  CSwRow* row = GetRow(item);
  if (!row) return;
  CString text = typed;
  if (row->Is(CSwRow::kTextLine) && !text.IsEmpty() && text[0] == kTextLinePrefix) {
    text = text.Mid(1);
  }
  // Unchanged text must stop here, or the row would lose its values and be subscribed again for
  // nothing.
  if (text == row->symbol) return;
  // Needs the old key and kind, so it has to come before the reset.
  if (!row->symbol.IsEmpty()) DropSubscriptionIfLast(*row);
  const bool textLine = row->Is(CSwRow::kTextLine);
  // These belong to the row's place in the list and not to its symbol, so they are carried over
  // the reset.
  const int index = row->rowIndex;
  const int refreshKey = row->refreshKey;
  row->Reset();
  row->Set(CSwRow::kTextLine, textLine);
  row->rowIndex = index;
  row->refreshKey = refreshKey;
  row->symbol = text;
  row->symbolKey = text;
  m_symbolMapsStale = true;
  if (!textLine && m_station && StationCache().IsSpreadName(text)) {
    row->Set(CSwRow::kSpreadRow, true);
  }
  GetListCtrl().RedrawItems(item, item);
  if (!textLine && !text.IsEmpty()) {
    if (row->Is(CSwRow::kSpreadRow)) {
      // A spread the cache already knows is passed to its rows during the subscription, so this
      // row has to be in the maps before.
      RebuildSymbolMaps();
      SubscribeSpreads({text}, true);
    } else {
      RequestQuote(text, true);
    }
  }
  RebuildSymbolMaps();
  m_modified = true;
}

bool CStockWatchView::AddSpreadRow(const CString& name) {
  if (name.IsEmpty()) return false;
  // A spread counts against the same limit as the symbols; a name already in the list passes even
  // when the limit is reached.
  if (!HasKey(name) && LimitCount() >= SymbolLimit()) {
    Warn(kTextSpreadLimit);
    return false;
  }
  CSwRow row;
  row.symbol = row.symbolKey = name;
  row.Set(CSwRow::kSpreadRow, true);
  CListCtrl& list = GetListCtrl();
  const int position = list.GetSelectedCount() == 1 ? list.GetSelectionMark() : -1;
  if (!InsertRow(row, true, position)) return false;
  // Mapped before subscribing for the same reason as in ApplyEnteredText: a value may come at
  // once.
  RebuildSymbolMaps();
  SubscribeSpreads({name}, true);
  return true;
}

// Unsubscribes only when no other row shows the same symbol. With ABC on two rows, removing the
// first sends nothing and removing the second ends the subscription. The row must still hold its
// old key, and is told from the others by its address.
void CStockWatchView::DropSubscriptionIfLast(const CSwRow& row) {
  if (row.Is(CSwRow::kTextLine) || row.symbolKey.IsEmpty()) return;
  const bool spread = row.Is(CSwRow::kSpreadRow);
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    const CSwRow* other = GetRow(i);
    if (!other || other == &row || other->Is(CSwRow::kTextLine)) continue;
    // The kind is compared too, as quotes and spreads are subscribed by separate calls: a spread
    // does not keep a quote of the same name alive.
    if (other->Is(CSwRow::kSpreadRow) == spread && other->symbolKey == row.symbolKey) return;
  }
  if (spread) {
    SubscribeSpreads({row.symbolKey}, false);
  } else {
    RequestQuote(row.symbolKey, false);
  }
}

// With deleteItem false only the subscription is dropped and the row stays. It acts on a single
// selected row, not on a group.
void CStockWatchView::DeleteSelectedRow(bool deleteItem) {
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 1) {
    const int item = list.GetSelectionMark();
    if (const CSwRow* row = GetRow(item)) {
      DropSubscriptionIfLast(*row);
      if (deleteItem) {
        // Deleting the item frees the row, so the subscription had to be dropped earlier, and the
        // maps, which still hold its pointer, must be rebuilt right after.
        list.DeleteItem(item);
        RenumberRows();
        RebuildSymbolMaps();
        Invalidate();
      }
    }
  }
  m_modified = true;
}

// Keeps rowIndex equal to the item's position, which has to be restored after any insertion, move
// or deletion.
void CStockWatchView::RenumberRows() {
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    if (CSwRow* row = GetRow(i)) row->rowIndex = i;
  }
  // Indexes queued before the move would name other rows now.
  for (int index : m_changed) m_queued[static_cast<std::size_t>(index)] = 0;
  m_changed.clear();
  Invalidate();
}

// Removes the pointers without touching the rows, so it can be called just before the rows are
// freed.
void CStockWatchView::ClearSymbolMaps() {
  m_rowsBySymbol.clear();
  m_rowsByQuoteSymbol.clear();
  m_rowsByRoot.clear();
  m_symbolMapsStale = true;
}

// Builds all three maps anew from the list. A spread is entered under its key only. A quote row is
// entered under its root when there is a station, and under its symbol and quote symbol once it
// has quoteInfo.
void CStockWatchView::RebuildSymbolMaps() {
  ClearSymbolMaps();
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    CSwRow* row = GetRow(i);
    if (!row || row->symbolKey.IsEmpty() || row->Is(CSwRow::kTextLine)) continue;
    if (row->Is(CSwRow::kSpreadRow)) {
      m_rowsBySymbol[row->symbolKey].push_back(row);
      continue;
    }
    if (m_station) {
      CString root;
      CString shareClass;
      StationSymbols().SplitShareClass(row->symbolKey, root, shareClass);
      // Done for rows without quoteInfo as well, which makes the root the only way to find a quote
      // row that is still waiting for its quote.
      m_rowsByRoot[root].push_back(row);
    }
    MapBoundRow(*row);
  }
  m_symbolMapsStale = false;
}

// Must be called while quoteInfo still refers to the old quote, as its Sym is the key to remove.
// The root map stays as it is, since it does not depend on the quote.
void CStockWatchView::UnmapBoundRow(CSwRow& row) {
  if (!row.quoteInfo) return;
  const auto drop = [&row](std::unordered_map<CString, std::vector<CSwRow*>>& map,
                           const CString& key) {
    auto it = map.find(key);
    if (it == map.end()) return;
    std::erase(it->second, &row);
    // An emptied entry is removed, so RowsOfSymbol answers null and not an empty list.
    if (it->second.empty()) map.erase(it);
  };
  drop(m_rowsBySymbol, row.symbolKey);
  drop(m_rowsByQuoteSymbol, row.quoteInfo->Sym);
}

// Does not look for the row first: mapping it twice would list it twice, so a bound row has to be
// unmapped before it is mapped again.
void CStockWatchView::MapBoundRow(CSwRow& row) {
  if (!row.quoteInfo || row.symbolKey.IsEmpty()) return;
  m_rowsBySymbol[row.symbolKey].push_back(&row);
  m_rowsByQuoteSymbol[row.quoteInfo->Sym].push_back(&row);
}

// --- Subscriptions ----------------------------------------------------------------------------

void CStockWatchView::RequestQuote(const CString& keySymbol, bool subscribe) {
  CString key = keySymbol;
  key.Trim();
  if (key.IsEmpty()) return;
  SendQuoteRequest({key}, subscribe);
}

// Starts or ends the quotes of all the given keys with a single message, so a long list does not
// cost one request per row. Does nothing without a station or without keys.
void CStockWatchView::SendQuoteRequest(const std::vector<CString>& keys, bool subscribe) {
  if (!m_station || keys.empty()) return;
  CQuoteRqstMsg request;
  request.RqstId = kQuoteRequestCode;
  request.Level = 1;
  request.Registering = subscribe;
  // A snapshot is asked for only when subscribing, so that a new row can be filled without waiting
  // for the next change.
  request.SnapQuote = subscribe;
  ApplyClosePriceSetting(request, StationCache().IsUseClosePrice());
  for (const CString& key : keys) {
    CString root;
    CString shareClass;
    // The request takes the root and the share class apart, split in the same way as for
    // m_rowsByRoot.
    StationSymbols().SplitShareClass(key, root, shareClass);
    request.AddSym(root, shareClass);
  }
  StationHub().SendQuoteRequest(request, m_frame, subscribe, subscribe);
}

void CStockWatchView::SubscribeSpreads(const std::vector<CString>& names, bool subscribe) {
  if (!m_station || names.empty()) return;
  StationHub().SubscribeSpreadList(names, m_frame, subscribe);
  if (!subscribe) return;
  // A spread the cache already computes shows its value at once.
  for (const CString& name : names) {
    auto& spreads = StationCache().GetSpreads();
    if (auto it = spreads.find(name); it != spreads.end()) UpdateSpreadRows(it->second.get());
  }
}

// Works from the rows in the list, so it has to run before they are deleted. Each symbol is sent
// once, however many rows show it, with quotes and spreads going out separately.
void CStockWatchView::UpdateQuoteSubscriptions(bool subscribe) {
  CDistinctWatchSymbols keys;
  CDistinctWatchSymbols spreads;
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    const CSwRow* row = GetRow(i);
    if (!row || row->Is(CSwRow::kTextLine) || row->symbolKey.IsEmpty()) continue;
    (row->Is(CSwRow::kSpreadRow) ? spreads : keys).Add(row->symbolKey);
  }
  SendQuoteRequest(keys.List(), subscribe);
  SubscribeSpreads(spreads.List(), subscribe);
}

// --- List files -------------------------------------------------------------------------------

bool CStockWatchView::LoadListFile(const CString& path, bool clear, bool insert) {
  if (path.IsEmpty()) return false;
  // The file is opened by its path; the working folder never moves.
  Utf16TextReader reader;
  // A file that cannot be opened ends the load before anything has changed: the old rows, title
  // and file name remain.
  if (!reader.Open(path)) {
    Warn(kTextFileNotOpened, path);
    return false;
  }
  m_settings.stockFile = path;
  SetTitleFromFile();
  if (clear) {
    // The maps go before the rows they point to are freed, and the unsubscribing comes before the
    // deletion because it reads its symbols from the rows.
    ClearSymbolMaps();
    UpdateQuoteSubscriptions(false);
    GetListCtrl().DeleteAllItems();
  }
  const int limit = SymbolLimit();
  // Counts the symbol lines of this file, repeats included; text lines and blanks are free. With a
  // limit of 3 the fourth symbol line gives the warning and ends the reading, while the lines
  // before it stay and are subscribed.
  int symbolLines = 0;
  CDistinctWatchSymbols keys;
  CDistinctWatchSymbols spreads;
  CString line;
  while (reader.ReadLine(line)) {
    if (line.IsEmpty()) continue;
    CSwRow row;
    // Told apart as a typed line is, past the blanks before it: otherwise " *Tech" would be read
    // as the symbol "*Tech" and saved as the text line "Tech".
    CString lead = line;
    lead.TrimLeft();
    CString trimmed = lead;
    trimmed.TrimRight();
    // Leaves the row without a symbol, which SaveListFile writes as the same marker again. A truly
    // empty line in the file was skipped above and makes no row.
    if (trimmed == kBlankLineText) {
      // A blank separator.
    } else if (!lead.IsEmpty() && lead[0] == kTextLinePrefix) {
      row.Set(CSwRow::kTextLine, true);
      // Only the blanks in front are cut, so " *Tech " gives "Tech " with its last blank kept; a
      // symbol is trimmed at both ends.
      row.symbol = row.symbolKey = lead.Mid(1);
    } else {
      line = trimmed;
      if (++symbolLines > limit) {
        Warn(kTextFileLimit);
        break;
      }
      row.symbol = row.symbolKey = line;
      // Spread names are known only to the station's cache, so without a station such a line
      // becomes an ordinary symbol row.
      if (m_station && StationCache().IsSpreadName(line)) {
        row.Set(CSwRow::kSpreadRow, true);
        spreads.Add(line);
      } else {
        keys.Add(line);
      }
    }
    // Renumbering after each row would walk the whole list every time, so it is left to the single
    // call below. With insert false the symbols are still gathered and subscribed, but no row is
    // added.
    if (insert) InsertRow(row, false, -1);
  }
  RenumberRows();
  // The rows must be in the maps before the subscriptions, as a spread already in the cache is
  // shown at once.
  RebuildSymbolMaps();
  SendQuoteRequest(keys.List(), true);
  SubscribeSpreads(spreads.List(), true);
  // InsertRow marked the list as changed with each row; loading is not an edit, so the mark is
  // taken off at the end.
  m_modified = false;
  return true;
}

// Writes the lines in the form LoadListFile reads: a marker for a blank row, the prefix before a
// text, and a symbol as it is. The empty symbol is tested first, so a text line without text comes
// back as a blank row.
bool CStockWatchView::SaveListFile(const CString& path) {
  std::vector<CString> lines;
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    const CSwRow* row = GetRow(i);
    if (!row) continue;
    if (row->symbol.IsEmpty()) {
      lines.emplace_back(kBlankLineText);
    } else if (row->Is(CSwRow::kTextLine)) {
      lines.push_back(CString(kTextLinePrefix) + row->symbol);
    } else {
      lines.push_back(row->symbol);
    }
  }
  // If writing fails, the list stays marked as changed and keeps its former file name.
  if (!WriteUtf16TextFile(path, lines)) {
    Warn(kTextFileNotOpened, path);
    return false;
  }
  m_settings.stockFile = path;
  SetTitleFromFile();
  m_modified = false;
  return true;
}

// Answers whether the caller may go on. An unchanged list passes at once; otherwise yes and no
// both let the caller continue, and cancelling stops it.
bool CStockWatchView::QuerySaveList(bool cancelChoice, bool ask) {
  if (!m_modified) return true;
  // Nobody is left to answer, before or while asking: the list is kept all the same.
  if (IsAskingStopped()) return SaveListUnasked();
  const UINT buttons = (cancelChoice ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION;
  if (!m_settings.stockFile.IsEmpty()) {
    // With ask false a list that already has a file is saved to it without a question; a new list
    // still asks, as it has no name yet.
    if (!ask) {
      SaveListFile(m_settings.stockFile);
      return true;
    }
    const CString question =
        FormatResText(kTextSaveList, FileNameOf(m_settings.stockFile).GetString());
    const int answer =
        XMessageBox(GetSafeHwnd(), question, LoadResText(kStockWatchViewCaption), buttons, nullptr);
    if (IsAskingStopped()) return SaveListUnasked();
    if (answer == IDYES) SaveListFile(m_settings.stockFile);
    return answer == IDYES || answer == IDNO;
  }
  // A new list without rows has nothing worth keeping, even if it was changed on the way.
  if (GetRowCount() == 0) return true;
  const int answer = XMessageBox(GetSafeHwnd(), LoadResText(kTextSaveNewList),
                                 LoadResText(kStockWatchViewCaption), buttons, nullptr);
  // A cancelled file dialog still lets the caller go on.
  if (answer == IDYES) SaveListAs();
  if (IsAskingStopped()) return SaveListUnasked();
  return answer == IDYES || answer == IDNO;
}

void CStockWatchView::SetTitleFromFile() {
  if (!m_frame) return;
  CString title = LoadResText(kStockWatchViewCaption);
  if (!m_settings.stockFile.IsEmpty()) title += " - [" + FileNameOf(m_settings.stockFile) + "]";
  // Through the document, so that the link group and the station's marks stay in the caption.
  m_frame->SetWindowTitle(title);
}

// Answers a symbol only for a single selected quote row; text lines, spreads and multiple
// selections give an empty string.
CString CStockWatchView::GetSelectedSymbol() const {
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1) return CString();
  const CSwRow* row = GetRow(list.GetSelectionMark());
  if (!row || row->Is(CSwRow::kTextLine) || row->Is(CSwRow::kSpreadRow)) return CString();
  return row->symbol;
}

// --- Settings ---------------------------------------------------------------------------------

void CStockWatchView::LoadSettings(bool fromSection) {
  // With false the settings in memory stay and only the precision below is worked out again, as
  // needed after they were changed in place.
  if (fromSection) {
    const CString file = LayoutFile();
    m_settings.Load(file, Section());
    // A section whose name contains "-0" keeps no place of its own, so the link group, tab stop
    // and topmost state are left alone. SaveSettings makes the same test.
    if (m_frame && (Section().Find("-0") < 0)) {
      SSwFrameSettings place;
      place.Load(file, Section());
      m_frame->SetLinkGroup(place.linkGroup);
      m_frame->SetTabStop(place.tabStop);
      m_frame->SetTopmost(place.topmost);
      if (m_frame->GetSafeHwnd()) m_frame->ApplyTopmost();
      if (place.hasOrderDialogPos) m_oeDlgPos = place.orderDialogPos;
    }
  }
  // The program's precision is only the starting point, 2 without a station; DisplayPrecision lets
  // the window's own settings have their say.
  const int programPrecision = m_station ? StationSettings().General.Precision : 2;
  m_ctx.precision = m_settings.DisplayPrecision(programPrecision);
}

// Takes the shared defaults into a window that is already open. The precision is worked out before
// the rows are formatted again, and the columns are rebuilt before the final save, which reads its
// widths from the list.
void CStockWatchView::ApplySharedSettings() {
  m_settings.LoadShared(CAppSettings::kDefaultsFile);
  LoadSettings(false);
  ApplyListFont();
  UpdateHiliteFlags();
  ReformatAllRows();
  CreateColumns();
  ApplyGridColors();
  ShowSortMarks();
  if (m_frame) m_frame->ApplySortInterval();
  SaveSettings(false, false);
}

// Writes the window's own section, or with templateSection the one new windows start from. Of all
// windows only "StockWatch-1" may write the template; the others return before doing anything,
// even the unsubscribing.
void CStockWatchView::SaveSettings(bool unsubscribeFirst, bool templateSection) {
  CString section = Section();
  if (templateSection) {
    if (section != "StockWatch-1") return;
    section = SSwSettings::kTemplateSection;
  }
  if (unsubscribeFirst) UpdateQuoteSubscriptions(false);
  const CString file = LayoutFile();
  if (section.Find("-0") < 0 && m_frame) {
    SSwFrameSettings place;
    place.linkGroup = m_frame->GetLinkGroup();
    place.topmost = m_frame->IsTopmost();
    place.tabStop = m_frame->IsTabStop();
    place.orderDialogPos = m_oeDlgPos;
    place.SavePlace(file, section);
  }
  // The list holds the widths and order as the user left them, so they are read back before
  // m_settings is written.
  SaveColumnWidths();
  m_settings.Save(file, section);
  if (m_frame) {
    SSwFrameSettings shown;
    const COrvStatusBar* status = m_frame->GetStatusBar();
    // The flags are told apart by position: caption, menu, a fixed 0, status bar, header.
    shown.bars = {(m_frame->GetStyle() & WS_CAPTION) ? 1 : 0, m_frame->GetMenu() ? 1 : 0, 0,
                  status && status->IsWindowVisible() ? 1 : 0, m_frame->IsHeaderShown() ? 1 : 0};
    shown.SaveBars(file, section);
    // A minimized or maximized window has no useful normal position at this moment, so the one
    // saved earlier is kept.
    if (!m_frame->IsIconic() && !m_frame->IsZoomed()) m_frame->SaveWindowPos();
  }
}

void CStockWatchView::CreateColumns() {
  std::array<int, SSwSettings::kDataColumns> widths{};
  for (int id = 0; id < SSwSettings::kDataColumns; ++id) {
    const int stored = m_settings.widths[static_cast<std::size_t>(id)];
    // A negative width means none was ever stored and gives the column's default; 0 is a hidden
    // column and must stay 0. So -1 becomes the default, while 0 and 90 are used as they are.
    widths[static_cast<std::size_t>(id)] = stored < 0 ? SwColumns().Width(id) : stored;
  }
  BuildEveryColumn(widths, m_settings.columns, SwColumns().Width(swcol::kFiller));
}

void CStockWatchView::SaveColumnWidths() {
  CListCtrl& list = GetListCtrl();
  // Without a window or a header there are no real widths, and reading them would overwrite the
  // stored ones.
  if (!list.GetSafeHwnd() || list.GetHeaderCtrl() == nullptr) return;
  std::array<int, SSwSettings::kColumnSlots> order{};
  // The stored order is replaced only if the list could report the whole order; the widths below
  // are taken either way.
  if (list.GetColumnOrderArray(order.data(), SSwSettings::kColumnSlots)) m_settings.columns = order;
  for (int id = 0; id < SSwSettings::kColumnSlots; ++id) {
    m_settings.widths[static_cast<std::size_t>(id)] = list.GetColumnWidth(id);
  }
}

// Ignores columns outside the data columns, the filler among them, whose width is not the user's
// choice.
void CStockWatchView::TakeColumnWidth(int column) {
  if (column < 0 || column >= SSwSettings::kDataColumns) return;
  m_settings.widths[static_cast<std::size_t>(column)] = GetListCtrl().GetColumnWidth(column);
  Invalidate();
}

void CStockWatchView::OnWindowPosChanged(WINDOWPOS* pos) {
  CListWindowView::OnWindowPosChanged(pos);
  if (pos && (pos->flags & SWP_FRAMECHANGED) && GetListCtrl().GetItemCount() > 0) {
    // Posted and not done here, so that the last column is fitted after the list has finished its
    // own change of size.
    PostMessage(kMsgFitHeader);
  }
}

LRESULT CStockWatchView::OnFitHeader(WPARAM, LPARAM) {
  if (m_header.GetSafeHwnd()) m_header.ResizeLastColumn();
  return 0;
}

void CStockWatchView::ApplyGridColors() {
  GetListCtrl().SetBkColor(m_settings.firstColor);
  Invalidate();
}

void CStockWatchView::OnCommandRange(UINT id) {
  // The closing commands are tried first; whatever they handle, or refuse, goes no further.
  if (RunCloseCommand(id)) return;
  CListCtrl& list = GetListCtrl();
  switch (id) {
    case kCmdSaveListAs:
      SaveListAs();
      break;
    case kCmdInsertText:
      InsertTextRow();
      break;
    case kCmdInsertBlank:
      InsertBlankRow(list.GetSelectionMark());
      break;
    case kCmdEditSymbol:
      EditSelectedRowSymbol();
      break;
    case kCmdMoveUp:
      MoveSelectedRow(-1);
      break;
    case kCmdMoveDown:
      MoveSelectedRow(1);
      break;
    case kCmdDeleteRow:
      DeleteSelectedRow(true);
      break;
    case kCmdLinkSymbol:
      LinkSelectedSymbol();
      break;
    case kCmdToggleHilite:
      ToggleSelectedHilite();
      break;
    case kCmdToggleHeader:
      ToggleHeader();
      break;
    case kCmdAddSymbol:
      AddSymbolRow();
      break;
    case kCmdSendToOrderWindow:
      SendSymbolToOrderWindow();
      break;
    case kCmdCancelAll:
    case kCmdCancelBuys:
    case kCmdCancelSells:
    case kCmdCancelShorts:
    case kCmdCancelSellsAndShorts:
      // The five commands share one handler, which tells from the id which orders to cancel.
      CancelOrders(id);
      break;
    case kCmdResetSelectedAlerts:
      ResetAlerts(true);
      break;
    case kCmdResetAlerts:
      ResetAlerts(false);
      break;
    default:
      break;
  }
}

// Returns true for every closing command, even one that is refused, and false only when the id
// belongs to something else.
bool CStockWatchView::RunCloseCommand(UINT id) {
  // Of the selected line: at once, or after a question, this share of the position.
  struct SSelectedClose {
    UINT command;
    int percent;
    bool confirm;
  };
  // One line for each command on the selected row: kCmdClose75, for example, closes 75 percent
  // after a question, while the two "Now" commands act without asking.
  static constexpr SSelectedClose kSelectedCloses[] = {
      {kCmdCloseNow, 100, false}, {kCmdCloseHalfNow, 50, false}, {kCmdClose, 100, true},
      {kCmdClose75, 75, true},    {kCmdClose50, 50, true},       {kCmdClose25, 25, true},
  };
  for (const SSelectedClose& close : kSelectedCloses) {
    if (close.command != id) continue;
    ClosePositions(kCloseAll, close.percent, close.confirm);
    return true;
  }
  constexpr UINT kEveryLineCloses[] = {kCmdCloseAllRows, kCmdCloseLongRows, kCmdCloseShortRows,
                                       kCmdCloseCallRows, kCmdClosePutRows};
  if (std::find(std::begin(kEveryLineCloses), std::end(kEveryLineCloses), id) ==
      std::end(kEveryLineCloses)) {
    return false;
  }
  // Of every line: a supervising station closes nothing from here.
  if (m_station && StationSession().GetLoginStationType() == 'S') return true;
  CListCtrl& list = GetListCtrl();
  // The closing works on selected rows, so all of them are selected first, and they stay selected
  // afterwards.
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  // The id is passed on to say which rows are meant, long, short, calls or puts; closing all rows
  // is turned into kCloseAll. The whole position is closed, and always after a question.
  ClosePositions(id == kCmdCloseAllRows ? kCloseAll : id, 100, true);
  return true;
}
