// The news window's two panes: the headline list and the story.

#include <algorithm>
#include <array>
#include <utility>

#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/news/NewsWindow.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/RichEditDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/Shell.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextNewsHeadlineTitle = 7824;
constexpr UINT kTextNewsSymbolsTitle = 7825;
constexpr UINT kTextNewsServiceTitle = 7826;
constexpr UINT kTextNewsNumberTitle = 7827;
constexpr UINT kTextNewsStorySymbols = 7828;
constexpr int kNewsColumnCount = CNewsHeadlineView::kColumnCount;
// A column the trader shows again comes in this wide.
constexpr int kNewsShownColumnWidth = 70;
constexpr int kNewsFillerWidth = 70;
constexpr int kNewsCellInset = 4;

using NewsColumn = SColumn<SNewsRow, SNewsListContext>;
using NewsTable = CColumnTable<SNewsRow, SNewsListContext>;

// "date hh:mm" of a headline's time stamp.
CString NewsWhenText(const CString& time) {
  return ToDateDisplayGui(time) + " " + ToTimeDisplayGui(time).LeftWhole(5);
}

CString NewsTimeCell(const SNewsRow& row, const SNewsListContext&) {
  return NewsWhenText(row.time);
}
CString NewsHeadlineCell(const SNewsRow& row, const SNewsListContext&) { return row.headline; }
CString NewsSymbolsCell(const SNewsRow& row, const SNewsListContext&) { return row.symbols; }
CString NewsServiceCell(const SNewsRow& row, const SNewsListContext&) { return row.service; }
CString NewsSeqCell(const SNewsRow& row, const SNewsListContext&) { return row.seqNo; }

// The number after the alignment is the column's width while m_widths holds -1 for it;
// BuildColumns prefers a width of 0 or more from m_widths.
constexpr NewsColumn kNewsColumns[] = {
    {CNewsHeadlineView::kTimeColumn,
     kTextDatedTimeTitle,
     ColumnAlign::kLeft,
     120,
     {.text = &NewsTimeCell}},
    {CNewsHeadlineView::kHeadlineColumn,
     kTextNewsHeadlineTitle,
     ColumnAlign::kLeft,
     320,
     {.text = &NewsHeadlineCell}},
    {CNewsHeadlineView::kSymbolsColumn,
     kTextNewsSymbolsTitle,
     ColumnAlign::kLeft,
     64,
     {.text = &NewsSymbolsCell}},
    {CNewsHeadlineView::kServiceColumn,
     kTextNewsServiceTitle,
     ColumnAlign::kLeft,
     50,
     {.text = &NewsServiceCell}},
    // Hidden until the trader widens it.
    {CNewsHeadlineView::kSeqColumn,
     kTextNewsNumberTitle,
     ColumnAlign::kLeft,
     0,
     {.text = &NewsSeqCell}},
};

}  // namespace

// The order of the columns as ids from left to right. With 1 and 0 stored the result is 1, 0, 2,
// 3, 4. With just 1 stored the filling gives 1, 1, 2, 3, 4, which names column 1 twice, so the
// plain order 0 to 4 is returned.
std::array<int, CNewsHeadlineView::kColumnCount> ReadNewsColumnOrder(
    const CSettingsSection& section) {
  std::array<int, CNewsHeadlineView::kColumnCount> order{};
  const int read = section.IntList("NewsColumns", "", order.data(), kNewsColumnCount);
  // Entries not stored keep their own place; an order that does not name each column once is
  // not taken.
  for (int i = std::max(read, 0); i < kNewsColumnCount; ++i) order[static_cast<std::size_t>(i)] = i;
  std::array<bool, kNewsColumnCount> seen{};
  for (const int id : order) {
    // The range is tested first because `id` indexes `seen`. std::exchange marks the column and
    // returns its former mark, which is true from the second time an id turns up.
    if (id < 0 || id >= kNewsColumnCount ||
        std::exchange(seen[static_cast<std::size_t>(id)], true)) {
      for (int i = 0; i < kNewsColumnCount; ++i) order[static_cast<std::size_t>(i)] = i;
      break;
    }
  }
  return order;
}

namespace {

// Built on first use and shared by the views. `rules` is declared before `table` so that it exists
// first and is destroyed last. The rules tell no rows apart: one answers true and the other 0
// whatever the row.
const NewsTable& NewsColumnTable() {
  static const SRowRules<SNewsRow> rules{[](const SNewsRow&) { return true; },
                                         [](const SNewsRow&) { return 0; }};
  static const NewsTable table(kNewsColumns, rules);
  return table;
}

}  // namespace

// --- The headline list ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsHeadlineView, CListWindowView)

BEGIN_MESSAGE_MAP(CNewsHeadlineView, CListWindowView)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(CNewsFrame::kCmdOpenStory, OpenSelectedStory)
ON_UPDATE_COMMAND_UI(CNewsFrame::kCmdOpenStory, OnUpdateOpenStory)
END_MESSAGE_MAP()

CNewsHeadlineView::CNewsHeadlineView() : m_columns(NewsColumnTable(), m_ctx) {}
CNewsHeadlineView::~CNewsHeadlineView() = default;

// The order matters: LoadSettings needs m_frame for the section's name, and BuildColumns and
// SetBkColor use the widths, the order and the colour it loads. m_frame is null under a frame that
// is not a CNewsFrame, which is why the other methods test it.
void CNewsHeadlineView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CNewsFrame*>(GetParentFrame());
  SetUpList(false);
  UseColumns(&m_columns);
  LoadSettings();
  BuildColumns();
  GetListCtrl().SetBkColor(m_back);
  m_dropTarget.Register(this);
}

// The first second text wins if it is more than blanks, else the first symbol is taken: a second
// text of "  " with the symbol "ABC" gives "ABC". Empty when neither names one.
CString NewsDroppedSymbol(const CString& dragText) {
  CDragAndDropInfo info;
  // What could be read before a damaged field still names the symbol.
  info.DecodeFixString(dragText);
  CString symbol = info.SecondTexts.IsEmpty() ? CString() : info.SecondTexts.GetHead();
  if (symbol.Trim().IsEmpty() && !info.Symbols.IsEmpty()) symbol = info.Symbols.GetHead();
  return symbol.Trim();
}

DROPEFFECT CNewsHeadlineView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
  return TextDropEffect(data);
}

BOOL CNewsHeadlineView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  if (!data || !data->IsDataAvailable(CF_UNICODETEXT)) return FALSE;
  // Taken, even when nothing could be read from it: there is nothing else to do with it.
  CString text;
  // The read is bounded by kMaxExternalDropBytes, since dragged text can come from another program
  // and be of whatever length.
  if (!data->ReadUnicodeText(text, kMaxExternalDropBytes)) return TRUE;
  const CString symbol = NewsDroppedSymbol(text);
  if (!symbol.IsEmpty() && m_frame) m_frame->TakeDroppedSymbol(symbol);
  return TRUE;
}

void CNewsHeadlineView::BuildColumns() {
  // The layout starts with one default entry ahead of the five news columns. With the filler
  // handed to BuildListColumns that makes the kNewsColumnCount + 2 entries LiveColumns makes room
  // for.
  std::vector<COrvColumn> layout(1);
  for (const int id : m_order) {
    // Negative means no width is set: the headline column at -1 comes in at the table's 320, at
    // 200 it keeps 200, and at 0 it is hidden.
    const int width = m_widths[static_cast<std::size_t>(id)];
    layout.push_back({id, width >= 0 ? width : m_columns.Width(id)});
  }
  BuildListColumns(layout, {0, kNewsFillerWidth, 70});
  // The list gives a column of no width its natural one: a hidden column is narrowed after.
  for (const int id : m_order) {
    const int index = ColumnIndexOf(id);
    if (m_widths[static_cast<std::size_t>(id)] == 0 && index >= 0) {
      GetListCtrl().SetColumnWidth(index, 0);
    }
  }
  if (GetHeader().GetSafeHwnd()) GetHeader().ResizeLastColumn();
}

// The order and widths as they stand on screen, so that what the trader dragged counts. Before the
// columns are built the members are returned instead, and a width may then still be -1.
CNewsHeadlineView::SColumnState CNewsHeadlineView::LiveColumns() const {
  SColumnState state{m_order, {}};
  for (int id = 0; id < kNewsColumnCount; ++id) {
    state.widths[static_cast<std::size_t>(id)] = m_widths[static_cast<std::size_t>(id)];
  }
  if (!GetSafeHwnd() || !AreColumnsBuilt()) return state;
  std::array<COrvColumn, kNewsColumnCount + 2> layout{};
  CaptureLayout(layout);
  std::size_t place = 0;
  for (const COrvColumn& column : layout) {
    // Entries with an id outside 0 to 4 are not news columns. `place` does not move for them, so
    // the order closes up over them, and its bound keeps the write inside the array.
    if (column.ColumnId < 0 || column.ColumnId >= kNewsColumnCount) continue;
    state.widths[static_cast<std::size_t>(column.ColumnId)] = column.Width;
    if (place < state.order.size()) state.order[place++] = column.ColumnId;
  }
  return state;
}

// Hidden means a width of exactly 0; a width of -1, not set yet, counts as shown.
std::array<int, CNewsHeadlineView::kColumnCount> CNewsHeadlineView::ShownColumns() const {
  const SColumnState state = LiveColumns();
  std::array<int, kColumnCount> shown{};
  for (std::size_t id = 0; id < shown.size(); ++id) shown[id] = state.widths[id] != 0 ? 1 : 0;
  return shown;
}

// Indexed by column id, whatever the order on screen, to match the flags of ShownColumns.
std::array<CString, CNewsHeadlineView::kColumnCount> CNewsHeadlineView::ColumnTitles() const {
  std::array<CString, kColumnCount> titles;
  for (int id = 0; id < kColumnCount; ++id)
    titles[static_cast<std::size_t>(id)] = m_columns.Title(id);
  return titles;
}

// The live state is taken first, or the rebuild would undo the trader's dragging. A shown column
// of 150 keeps 150, a hidden one goes to 0, and one shown again gets 70: its width from before it
// was hidden is not remembered.
void CNewsHeadlineView::ShowColumns(const std::array<int, kColumnCount>& shown) {
  const SColumnState state = LiveColumns();
  m_order = state.order;
  for (std::size_t id = 0; id < shown.size(); ++id) {
    int width = state.widths[id];
    if (shown[id] <= 0) {
      width = 0;
    } else if (width == 0) {
      width = kNewsShownColumnWidth;
    }
    m_widths[id] = width;
  }
  if (GetSafeHwnd()) BuildColumns();
}

void CNewsHeadlineView::LoadSettings() {
  // -1 marks a width as not set, and BuildColumns then takes the table's. Without a frame or the
  // globals the widths stay at -1, and the colours and the order stay as they were.
  m_widths.fill(-1);
  if (!m_frame || !HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_back = section.Colour("NewsBack", "255 255 255");
  m_text = section.Colour("NewsText", "0 0 0");
  m_hotBack = section.Colour("HotBack", "255 255 128");
  section.IntList("NewsWidths", "", m_widths.data(), kNewsColumnCount);
  m_order = ReadNewsColumnOrder(section);
}

// `name` is the section to write, which need not be the frame's own. The colours are members and
// are saved without a window too; the widths and order are written only while there is one, so
// otherwise the stored ones stay.
void CNewsHeadlineView::SaveSettings(const CString& name) const {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  section.SetColour("NewsBack", m_back);
  section.SetColour("NewsText", m_text);
  section.SetColour("HotBack", m_hotBack);
  if (!GetSafeHwnd()) return;
  const SColumnState state = LiveColumns();
  // Widths may still be -1 here if the columns are not built, so they go through the plain writer;
  // the order holds column ids, which are not negative.
  section.SetIntList("NewsWidths", state.widths.data(), kNewsColumnCount);
  section.SetIntListNonNeg("NewsColumns", state.order.data(), kNewsColumnCount);
}

// The control paints the area without rows in its own background colour, while DrawRow reads the
// members; both have to change, and the repaint brings the rows along.
void CNewsHeadlineView::SetColours(COLORREF back, COLORREF text, COLORREF hot) {
  m_back = back;
  m_text = text;
  m_hotBack = hot;
  if (!GetSafeHwnd()) return;
  GetListCtrl().SetBkColor(m_back);
  Invalidate();
}

int CNewsHeadlineView::GetItemCount() const {
  return GetSafeHwnd() ? GetListCtrl().GetItemCount() : 0;
}

// An item's data is the address of its row inside m_rows, so items and rows must change together.
// The rows are in a deque: adding or removing at either end leaves the others where they are, but
// sorting or removing from the middle does not, and the list must then be refilled by ShowAllRows.
const SNewsRow* CNewsHeadlineView::RowAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<const SNewsRow*>(GetListCtrl().GetItemData(item));
}

// Without the globals only code 127 passes.
bool CNewsHeadlineView::Entitled(int code) const {
  // 127: the headline needs no market permission.
  return code == 127 || (HasGlobal() && StationConfig().HasMarketPermission(code));
}

// Add comes last among the tests because it remembers the sequence number: a headline refused
// earlier, say for another symbol, leaves its number free and can still arrive with a later reply.
void CNewsHeadlineView::OnHeadlineMsg(const CNewsHeadlineMsg& headline) {
  if (!m_frame || !GetSafeHwnd()) return;
  // Outside several-symbol mode the set is null, which makes NewsHeadlineWanted compare with the
  // window's one symbol.
  const std::vector<CString>* set =
      m_frame->IsSeveralSymbols() ? &m_frame->GetSymbolSet() : nullptr;
  if (!NewsHeadlineWanted(headline.Key, m_frame->GetCurrentSymbol(), set)) return;
  if (!Entitled(headline.QuoteEntitlement0) || headline.Text.IsEmpty()) return;
  if (!m_rows.Add(NewsRowOf(headline), false, m_frame->GetServiceFilter())) return;
  // The new row is on top; a row the trim took goes from the end of the list.
  CListCtrl& list = GetListCtrl();
  // The item keeps no text of its own, just the address of the row that Add put on top.
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(&m_rows.At(0)));
  // With 500 rows shown the insertion makes 501 items while m_rows stays at 500, so the last item
  // goes. It has to, since the row it points to no longer exists.
  while (list.GetItemCount() > static_cast<int>(m_rows.Size())) {
    list.DeleteItem(list.GetItemCount() - 1);
  }
}

void CNewsHeadlineView::OnHeadlineReply(const CNewsHeadlineRplyMsg& reply) {
  if (!m_frame) return;
  const CString& symbol = m_frame->GetCurrentSymbol();
  // A window on one symbol may have moved on while the request was out: a reply for ABC is dropped
  // once the window shows XYZ. With several symbols, or with an empty symbol, a reply for whatever
  // key is taken.
  if (!m_frame->IsSeveralSymbols() && !symbol.IsEmpty() && reply.Key != symbol) return;
  BeginWaitCursor();
  for (const auto& item : reply.GetItems()) {
    if (!item || !Entitled(item->QuoteEntitlement0)) continue;
    // The result is not needed: an item that is filtered out or already listed simply adds no row,
    // and the list is refilled below in either case.
    m_rows.Add(NewsRowOf(*item), true, m_frame->GetServiceFilter());
  }
  // Sorting moves the rows under the addresses the items hold, so ShowAllRows has to follow before
  // the list is drawn or asked for a row.
  m_rows.SortNewestFirst();
  ShowAllRows();
  EndWaitCursor();
}

// Fills the list afresh, so that item n again points to row n. The selection is lost with the old
// items.
void CNewsHeadlineView::ShowAllRows() {
  if (!GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  list.DeleteAllItems();
  for (std::size_t row = 0; row < m_rows.Size(); ++row) {
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(row), LPSTR_TEXTCALLBACK, 0, 0, 0,
                    reinterpret_cast<LPARAM>(&m_rows.At(row)));
  }
}

void CNewsHeadlineView::Clear() {
  // The items go first, because they point into the rows that m_rows.Clear destroys.
  if (GetSafeHwnd()) GetListCtrl().DeleteAllItems();
  m_rows.Clear();
}

// `symbol` should have left the frame's symbol set before the call, since rows that a symbol in
// the set still keeps are not removed. The list is refilled only if rows went, which otherwise
// spares the selection.
void CNewsHeadlineView::RemoveSymbolRows(const CString& symbol) {
  if (!m_frame) return;
  if (m_rows.RemoveSymbolRows(symbol, m_frame->GetSymbolSet()) > 0) ShowAllRows();
}

// Only asks for the story; the answer is shown later through the story pane's ShowStory. Nothing
// is sent unless exactly one row is selected.
void CNewsHeadlineView::OpenSelectedStory() {
  if (!GetSafeHwnd() || !HasGlobal() || !m_frame) return;
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1) return;
  const SNewsRow* row = RowAt(list.GetNextItem(-1, LVNI_SELECTED));
  if (!row) return;
  // With one pane at a time the previous story is wiped before the pane comes up, or it would
  // stand there as the answer until the new one arrives.
  if (!m_frame->ShowsBothPanes() && m_frame->GetArticleView()) {
    m_frame->GetArticleView()->SetText(CString());
    m_frame->ShowStoryPane();
  }
  auto request = MakeNewsStoryRequest(*row);
  StationSession().SendToQuoteServer(*request, request->Object, m_frame, true);
}

void CNewsHeadlineView::OnUpdateOpenStory(CCmdUI* cmd) {
  cmd->Enable(GetSafeHwnd() && GetListCtrl().GetSelectedCount() == 1);
}

void CNewsHeadlineView::OnCopy() { CopyToClipboard(SelectedCellsText()); }

// Copying takes several selected rows, unlike opening a story, which needs exactly one.
void CNewsHeadlineView::OnUpdateCopy(CCmdUI* cmd) {
  cmd->Enable(GetSafeHwnd() && GetListCtrl().GetSelectedCount() > 0);
}

void CNewsHeadlineView::OnClick(NMHDR*, LRESULT* result) {
  // With the story pane beside the list a click shows the headline's story there; with one pane
  // at a time the double click swaps the list for the story.
  if (m_frame && m_frame->ShowsBothPanes()) OpenSelectedStory();
  *result = 0;
}

void CNewsHeadlineView::OnDoubleClick(NMHDR*, LRESULT* result) {
  // Both panes shown: its first click asked for the story already.
  if (!m_frame || !m_frame->ShowsBothPanes()) OpenSelectedStory();
  *result = 0;
}

// Enter and, with a frame, Tab end here and do not reach the list. Tab goes on to the story and
// Shift+Tab back to the symbol box; the story pane does the reverse, so the keys lead round the
// window.
void CNewsHeadlineView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN) {
    OpenSelectedStory();
    return;
  }
  if (key == VK_TAB && m_frame) {
    // The high bit of GetKeyState says that the key is down; the low bit is just its toggle state.
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0) {
      if (CNewsFilterBar* bar = m_frame->GetFilterBar()) bar->SymbolBox().SetFocus();
    } else if (m_frame->GetArticleView()) {
      m_frame->GetArticleView()->SetFocus();
    }
    return;
  }
  CListWindowView::OnKeyDown(key, repeat, flags);
}

void CNewsHeadlineView::OnSize(UINT type, int cx, int cy) {
  CListWindowView::OnSize(type, cx, cy);
  // Sizes also arrive while the window is being created, before there are columns or a header to
  // fit.
  if (AreColumnsBuilt() && GetHeader().GetSafeHwnd()) GetHeader().ResizeLastColumn();
}

void CNewsHeadlineView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const SNewsRow* row = RowAt(item);
  if (!row) return;
  // A line the pane cuts shows no half letters; scrolling brings it whole.
  CRect client;
  GetClientRect(&client);
  const bool selected = (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  // Selection goes before hot: a selected hot row is drawn in the system's highlight colour, and
  // m_hotBack returns once it is deselected.
  const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : row->hot ? m_hotBack : m_back;
  if (rowRect.bottom > client.bottom) {
    dc->FillSolidRect(rowRect, back);
    return;
  }
  // A strip in the list's colour keeps the rows off its edge.
  DrawPlainRow(*dc, item, rowRect, back, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_text,
               m_back, kNewsCellInset);
}

// --- The story pane ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsArticleView, CRichEditView)

BEGIN_MESSAGE_MAP(CNewsArticleView, CRichEditView)
ON_NOTIFY_REFLECT(EN_LINK, OnLink)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CNewsArticleView::CNewsArticleView() = default;
CNewsArticleView::~CNewsArticleView() = default;

BOOL CNewsArticleView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CRichEditView::PreCreateWindow(cs)) return FALSE;
  // The lines wrap at the pane's width.
  cs.style &= ~(WS_HSCROLL | ES_AUTOHSCROLL);
  return TRUE;
}

void CNewsArticleView::OnInitialUpdate() {
  CRichEditView::OnInitialUpdate();
  m_frame = dynamic_cast<CNewsFrame*>(GetParentFrame());
  CRichEditCtrl& rich = GetRichEditCtrl();
  rich.SetReadOnly(TRUE);
  rich.SetAutoURLDetect(TRUE);
  // The control reports mouse actions on links only with ENM_LINK in its mask, so OnLink depends
  // on this line. The bit is added to the mask so that the events already asked for go on.
  rich.SetEventMask(rich.GetEventMask() | ENM_LINK);
  if (m_frame && HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
    m_back = section.Colour("ArticleBack", "255 255 224");
    m_text = section.Colour("ArticleText", "0 0 0");
  }
  ApplyColours();
}

// Unlike the headline list, this pane saves nothing that needs a window.
void CNewsArticleView::SaveSettings(const CString& name) const {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  section.SetColour("ArticleBack", m_back);
  section.SetColour("ArticleText", m_text);
}

void CNewsArticleView::SetColours(COLORREF back, COLORREF text) {
  m_back = back;
  m_text = text;
  ApplyColours();
}

// Empty keys are passed over: "ABC", "" and "DEF" are shown as "ABC DEF". The closing line break
// puts the headline on a line of its own, and BuildNewsStoryText counts the header into the bold
// part.
CString CNewsArticleView::StoryHeader(const CNewsStoryRplyMsg& story) {
  CString keys;
  for (const CString& key : story.Key) {
    if (!key.IsEmpty()) keys += key + " ";
  }
  keys.TrimRight();
  return NewsWhenText(story.Time) + " " + story.Service + " (" + story.SeqNo + ")  " +
         LoadResText(kTextNewsStorySymbols) + " " + keys + "\r\n";
}

void CNewsArticleView::ShowStory(const CNewsStoryRplyMsg& story) {
  const SNewsStoryText shown = BuildNewsStoryText(story, StoryHeader(story));
  // Stored before the window test and before ApplyColours, which reads it. The text must be in the
  // control by then as well, because the colour and bold are applied to the characters present.
  m_boldEnd = shown.boldEnd;
  if (!GetSafeHwnd()) return;
  SetWindowText(shown.text);
  SetFocus();
  ApplyColours();
}

void CNewsArticleView::SetText(const CString& text) {
  // Bold belongs to the story being replaced; left standing, it would embolden the start of this
  // text at the next ApplyColours.
  m_boldEnd = 0;
  if (GetSafeHwnd()) SetWindowText(text);
}

CString CNewsArticleView::GetText() const {
  CString text;
  if (GetSafeHwnd()) GetWindowText(text);
  return text;
}

// Formats the whole text in m_text first and then the bold run from 0 to m_boldEnd. The order
// counts, as the first pass covers that run too.
void CNewsArticleView::ApplyColours() {
  if (!GetSafeHwnd()) return;
  CRichEditCtrl& rich = GetRichEditCtrl();
  CHARFORMAT format;
  format.dwMask = CFM_COLOR | CFM_BOLD;
  format.crTextColor = m_text;
  rich.SetSel(0, -1);
  rich.SetSelectionCharFormat(format);
  if (m_boldEnd > 0) {
    format.dwEffects = CFE_BOLD;
    rich.SetSel(0, m_boldEnd);
    rich.SetSelectionCharFormat(format);
  }
  // Formatting works through the selection, so it is put back to the start of the text; whatever
  // the reader had selected is lost.
  rich.SetSel(0, 0);
  // FALSE makes the control use the colour given here and not the system's window colour.
  rich.SetBackgroundColor(FALSE, m_back);
  Invalidate();
}

void CNewsArticleView::OnLink(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* link = reinterpret_cast<const ENLINK*>(header);
  // EN_LINK also comes for moves, button presses and other mouse messages over a link. Those leave
  // with result 0, so the control handles them as usual; a release of the left button is answered
  // with 1, which tells it the message is dealt with.
  if (!link || link->msg != WM_LBUTTONUP) return;
  CString text;
  GetRichEditCtrl().GetTextRange(link->chrg.cpMin, link->chrg.cpMax, text);
  // A story comes from a server: web addresses open, nothing else is launched.
  const CString address = NewsLinkTarget(text);
  if (!address.IsEmpty()) {
    ShellExecute(GetSafeHwnd(), "open", address.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  *result = 1;
}

// Enter leads back to the headlines, as Enter there leads to the story. Without a frame both keys
// go to the control like the rest.
void CNewsArticleView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN && m_frame) {
    m_frame->ShowHeadlinePane();
    return;
  }
  if (key == VK_TAB && m_frame) {
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0) {
      if (m_frame->GetHeadlineView()) m_frame->GetHeadlineView()->SetFocus();
    } else if (CNewsFilterBar* bar = m_frame->GetFilterBar()) {
      bar->SymbolBox().SetFocus();
    }
    return;
  }
  CRichEditView::OnKeyDown(key, repeat, flags);
}

void CNewsArticleView::OnLButtonDblClk(UINT flags, CPoint point) {
  // The control gets the double click first, while the pane is still in front; then the frame goes
  // back to the headlines, as on Enter.
  CRichEditView::OnLButtonDblClk(flags, point);
  if (m_frame) m_frame->ShowHeadlinePane();
}
