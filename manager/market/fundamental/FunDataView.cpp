/*
 * Shows a fixed set of lines, each with a label and value of the fundamental block and of the
 * quote block, and keeps them current. kFunColumns says where a cell gets its text and colour, and
 * DrawRow paints from it out of the texts in m_cells. A quote reply picks the cache record and
 * fills every cell; later updates repaint just the quote values that changed. Look, layout and
 * font live in the settings section named by the frame, so OnInitialUpdate finds the frame before
 * it loads them.
 */
#include <algorithm>
#include <optional>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "manager/market/news/NewsWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr SClickMenuPopup kFunMenuPopups[] = {{0, kTextCommandsMenu}, {1, kTextViewMenu}};
// The lead column before the table's and the filler after them.
constexpr int kFunLeadWidth = 0;
constexpr int kFunFillerWidth = 70;
constexpr int kFunCellInset = 4;
// The labels of the two blocks by line; 0 is the IPO line's own label.
constexpr UINT kFunFundamentalLabels[CFunDataCells::kLines] = {5013, 5014, 5015, 5020, 8400, 5022,
                                                               5023, 4595, 3563, 5025, 0};
// Indexed by line like the table above. A larger kLines needs a new entry in both, since the
// language fills a missing one with 0.
constexpr UINT kFunQuoteLabels[CFunDataCells::kLines] = {8401, 3524, 8402, 8403, 2609, 8404,
                                                         8405, 2842, 2612, 2840, 4828};

using FunLine = SFunDataLine;
using FunCtx = SFunDataCellContext;

// The column table uses this as its test for a line. It accepts exactly the range that the label
// tables can be indexed with, and FunAt relies on that because it casts without checking.
bool FunLineShown(const FunLine& line) {
  return line.line >= 0 && line.line < CFunDataCells::kLines;
}
std::size_t FunAt(const FunLine& line) { return static_cast<std::size_t>(line.line); }
bool FunLabelColour(const FunLine&, const FunCtx& ctx, COLORREF& colour) {
  colour = ctx.look->text;
  return true;
}
bool FunValueColour(const FunLine&, const FunCtx& ctx, COLORREF& colour) {
  colour = ctx.look->valueText;
  return true;
}

// A label and a value of the fundamental block, then of the quote block; each wide enough for
// what it holds.
const SColumn<FunLine, FunCtx> kFunColumns[] = {
    {kFunFundamentalLabel,
     5011U,
     ColumnAlign::kLeft,
     90,
     {.text =
          [](const FunLine& line, const FunCtx&) {
            const UINT label = kFunFundamentalLabels[FunAt(line)];
            return label ? LoadResText(label) : CString("IPO");
          },
      .colour = &FunLabelColour}},
    {kFunFundamentalValue,
     5012U,
     ColumnAlign::kRight,
     70,
     {.text =
          [](const FunLine& line, const FunCtx& ctx) {
            return ctx.cells->Text(CFunDataCells::FundamentalCell(line.line));
          },
      .colour = &FunValueColour}},
    {kFunQuoteLabel,
     5011U,
     ColumnAlign::kLeft,
     90,
     {.text = [](const FunLine& line,
                 const FunCtx&) { return LoadResText(kFunQuoteLabels[FunAt(line)]); },
      .colour = &FunLabelColour}},
    {kFunQuoteValue,
     5012U,
     ColumnAlign::kRight,
     100,
     {.text =
          [](const FunLine& line, const FunCtx& ctx) {
            return ctx.cells->Text(CFunDataCells::QuoteCell(line.line));
          },
      // The change shows its sign by its colour.
      .colour =
          [](const FunLine& line, const FunCtx& ctx, COLORREF& colour) {
            if (CFunDataCells::QuoteCell(line.line) != CFunDataCells::kChange) {
              return FunValueColour(line, ctx, colour);
            }
            // A change of 0 counts as a gain: 0 and 0.25 take posText, -0.25 takes negText.
            colour = ctx.cells->Change() >= 0 ? ctx.look->posText : ctx.look->negText;
            return true;
          }}},
};

}  // namespace

const FunDataColumnTable& FunDataColumns() {
  // Built on the first call and shared by the views from then on; it is constant and holds nothing
  // that belongs to one window.
  static const FunDataColumnTable table{kFunColumns, {.present = &FunLineShown}};
  return table;
}

// The keys must match those in WriteFunDataLook, or a saved value would not be found again. The
// second arguments are the fallbacks, with colours written as red, green and blue. They are
// separate from the values of the dialog's Defaults button.
SFunDataLook ReadFunDataLook(const CSettingsSection& section) {
  SFunDataLook look;
  look.showHeader = section.Switch("ShowHeader", true);
  look.back = section.Colour("BackColor", "0 0 0");
  look.posText = section.Colour("PosTextColor", "0 255 0");
  look.negText = section.Colour("NegTextColor", "255 0 0");
  look.text = section.Colour("TextColor", "200 200 200");
  look.valueText = section.Colour("ValueTextColor", "255 255 255");
  look.grid = section.Colour("GridColor", "48 48 48");
  look.gridLines = section.Switch("GridLines", true);
  return look;
}

void WriteFunDataLook(const CSettingsSection& section, const SFunDataLook& look) {
  section.SetSwitch("ShowHeader", look.showHeader);
  section.SetColour("BackColor", look.back);
  section.SetColour("PosTextColor", look.posText);
  section.SetColour("NegTextColor", look.negText);
  section.SetColour("TextColor", look.text);
  section.SetColour("ValueTextColor", look.valueText);
  section.SetColour("GridColor", look.grid);
  section.SetSwitch("GridLines", look.gridLines);
}

IMPLEMENT_DYNCREATE(CFunDataView, CReportListView)

BEGIN_MESSAGE_MAP(CFunDataView, CReportListView)
ON_WM_SIZE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_COMMAND(CFunDataView::kCmdToggleHeader, OnToggleHeader)
ON_UPDATE_COMMAND_UI(CFunDataView::kCmdToggleHeader, OnUpdateToggleHeader)
ON_COMMAND(CFunDataView::kCmdToggleSymbolBar, OnToggleSymbolBar)
ON_UPDATE_COMMAND_UI(CFunDataView::kCmdToggleSymbolBar, OnUpdateToggleSymbolBar)
ON_COMMAND(CFunDataView::kCmdToOrderWindow, OnToOrderWindow)
END_MESSAGE_MAP()

CFunDataView::CFunDataView() = default;

CFunDataView::~CFunDataView() = default;

// Copies the station's options anew on each call, so a fill or an update works with the options of
// that moment. Without the global state the defaults of SFunDataFormat stand.
SFunDataFormat CFunDataView::Format() const {
  SFunDataFormat format;
  if (!HasGlobal()) return format;
  const auto& general = StationSettings().General;
  format.showLastTick = general.ShowLastTick;
  format.sizeHundreds = general.SizeHundreds;
  format.minPrecision = general.MinPrecision;
  format.prePostTrades = general.PrePostTrades;
  format.precision = general.Precision;
  return format;
}

// The order matters: the frame is needed by LoadSettings, the default font must be in m_font
// before a saved one may replace it, and BuildColumns uses the widths, order and look that
// LoadSettings has read.
void CFunDataView::OnInitialUpdate() {
  CReportListView::OnInitialUpdate();
  m_frame = dynamic_cast<CFunDataFrame*>(GetParentFrame());
  if (m_frame) {
    m_frame->SetView(this);
    if (!m_frame->ShowsStatus() && m_frame->GetStatusBar()) {
      m_frame->GetStatusBar()->ShowWindow(SW_HIDE);
    }
  }
  if (HasGlobal()) m_cells.SetFormatting(&StationFormatting());
  m_dropTarget.Register(this);
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_font);
  SetUpList(false);
  LoadSettings();
  BuildColumns();
  CListCtrl& list = GetListCtrl();
  for (int line = 0; line < CFunDataCells::kLines; ++line) {
    // The rows go in once and hold no text of their own, so new or cleared values need a repaint
    // but no change to the list.
    list.InsertItem(line, LPSTR_TEXTCALLBACK);
  }
  list.SetBkColor(m_look.back);
}

// --- Settings ------------------------------------------------------------------------------------

void CFunDataView::LoadSettings() {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  m_showSymbolBar = section.Switch("ShowSymbolBar", true);
  if (CFunDataSymbolBar* bar = m_frame->GetSymbolBar()) {
    m_frame->ShowControlBar(bar, m_showSymbolBar, FALSE);
  }
  m_look = ReadFunDataLook(section);
  // These belong to a single window. SaveSettings leaves them out of the template too, so a new
  // window does not start in somebody's link group or on top.
  if (!section.IsTemplate()) {
    m_frame->SetLinkGroup(section.Int("LinkGroup", 0));
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    m_frame->ApplyTopmost();
  }
  section.IntList("Widths", "", m_widths.data(), kColumnCount);
  const int read = section.IntList("Columns", "", m_order.data(), kColumnCount);
  // Places that were not saved get their own index. After three saved entries, for example, the
  // entries from index 3 on become 3, 4 and so forth; if that repeats a column, BuildColumns
  // notices and drops the order. A negative count is taken as none.
  for (int i = std::max(read, 0); i < kColumnCount - 1; ++i)
    m_order[static_cast<std::size_t>(i)] = i;
  CClientDC dc(this);
  LOGFONT font{};
  // Read into a local record, so the default font stays when the section holds none.
  if (section.Font(font, &dc)) m_font = font;
  UseListFont(m_font);
  m_header.SetFont(nullptr, FALSE);
  m_frame->RecalcLayout();
}

// Writes to the section the frame names at this moment, which is why the frame's SaveInstance and
// SaveSettings set it before they call. With toDefaults the same values go to the template section
// instead.
void CFunDataView::SaveSettings(bool toDefaults) {
  if (!HasGlobal() || !m_frame) return;
  const CString file = StationWindows().GetLayoutFileName();
  CString target = m_frame->GetSection();
  if (toDefaults) {
    // Only the first window refreshes what new windows start from.
    if (target != "FunData-1") return;
    target = "FunData-0";
  }
  const CSettingsSection section(file, target);
  const CFunDataSymbolBar* bar = m_frame->GetSymbolBar();
  const COrvStatusBar* status = m_frame->GetStatusBar();
  // Read from the window and not from m_showSymbolBar. IsWindowVisible is also false while a
  // parent is hidden, so saving a hidden frame would record its bars as switched off.
  section.SetSwitch("ShowSymbolBar", bar && bar->GetSafeHwnd() && bar->IsWindowVisible());
  WriteFunDataLook(section, m_look);
  section.SetSwitch("ShowTitle", (m_frame->GetStyle() & WS_CAPTION) != 0);
  section.SetSwitch("ShowMenu", m_frame->GetMenu() != nullptr);
  section.SetSwitch("ShowStatus", status && status->GetSafeHwnd() && status->IsWindowVisible());
  const CString key = m_frame->GetKey();
  // With no symbol loaded the entry is not touched, so a symbol saved earlier stays in the
  // section.
  if (!key.IsEmpty()) section.SetText("Symbol", key);
  if (!section.IsTemplate()) {
    section.SetInt("LinkGroup", m_frame->GetLinkGroup());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
  }
  // A minimised or maximised frame does not have its normal place; the frame's OnSysCommand saved
  // that before it changed state.
  if (!m_frame->IsIconic() && !m_frame->IsZoomed()) m_frame->SaveWindowPos();
  // Takes in columns the user has dragged or resized before the lists are written. The filler
  // column is left out of both lists, as BuildColumns adds it by itself.
  ReadColumnLayout();
  section.SetIntListNonNeg("Columns", m_order.data(), kColumnCount - 1);
  section.SetIntList("Widths", m_widths.data(), kColumnCount - 1);
  CClientDC dc(this);
  section.SetFont(m_font, &dc);
}

void CFunDataView::ReadColumnLayout() {
  const CListCtrl& list = GetListCtrl();
  // Before the full set of columns exists the list has no layout worth reading, and the loaded
  // order and widths must not be overwritten.
  if (!list.GetSafeHwnd() || GetHeadingCount() != kColumnCount) return;
  list.GetColumnOrderArray(m_order.data(), kColumnCount);
  for (int i = 0; i < kColumnCount - 1; ++i) {
    m_widths[static_cast<std::size_t>(i)] = list.GetColumnWidth(i);
  }
}

void CFunDataView::SetLook(const SFunDataLook& look) {
  m_look = look;
  // This also applies the header switch. The list gets the background colour separately because
  // DrawRow fills the rows and not the empty area around them.
  BuildColumns();
  GetListCtrl().SetBkColor(m_look.back);
  Invalidate();
}

void CFunDataView::SetFontRecord(const LOGFONT& font) {
  m_font = font;
  UseListFont(m_font);
  // A null font puts the header on the system font, so the chosen font shows in the rows only.
  m_header.SetFont(nullptr, FALSE);
}

// --- Columns and cells ---------------------------------------------------------------------------

void CFunDataView::BuildColumns() {
  CListCtrl& list = GetListCtrl();
  if (!list.GetSafeHwnd()) return;
  // Deletes the first column until the call fails, which happens when none is left.
  while (list.DeleteColumn(0)) {
  }
  const FunDataColumnTable& table = FunDataColumns();
  list.InsertColumn(0, "", LVCFMT_LEFT, kFunLeadWidth);
  for (const FunDataColumnTable::Column& column : table.Columns()) {
    // The column id serves both as the index in the list and as the index into m_widths, so ids
    // and insertion order have to stay in step. A negative width means none was saved and gives
    // the column's own; 0 is a real width and is kept.
    const int saved = m_widths[static_cast<std::size_t>(column.id)];
    list.InsertColumn(column.id, column.title.Text(), ListColumnFormat(column.align),
                      saved >= 0 ? saved : column.width);
  }
  // A saved order that does not hold every column once gives the plain one.
  std::array<int, kColumnCount - 1> order{};
  std::array<bool, kColumnCount - 1> seen{};
  bool valid = true;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int column = m_order[i];
    // An order of 0, 1, 1 fails at the third entry because column 1 has been seen, and valid then
    // stays false for the rest. The range tests come before the lookup in seen, which keeps a bad
    // saved number from indexing outside the array.
    valid = valid && column >= 0 && column < kColumnCount - 1 &&
            !seen[static_cast<std::size_t>(column)];
    if (valid) seen[static_cast<std::size_t>(column)] = true;
    order[i] = valid ? column : 0;
  }
  // Windows wants the order to name every column present, so it is set while the filler is still
  // missing. Added afterwards, the filler lands at the end.
  if (valid) list.SetColumnOrderArray(kColumnCount - 1, order.data());
  list.InsertColumn(kColumnCount - 1, "", LVCFMT_LEFT, kFunFillerWidth);
  m_header.ResizeLastColumn();
  m_header.SetOwnerDrawn(true);
  if (m_look.showHeader) {
    ModifyStyle(LVS_NOCOLUMNHEADER, 0);
  } else {
    ModifyStyle(0, LVS_NOCOLUMNHEADER);
  }
}

CString CFunDataView::CellText(int line, int column) const {
  return FunDataColumns().Text(SFunDataLine{line}, column, CellContext());
}

COLORREF CFunDataView::TextColour(int line, int column) const {
  COLORREF colour = m_look.valueText;
  FunDataColumns().Colour(SFunDataLine{line}, column, CellContext(), colour);
  return colour;
}

// Paints the whole row itself, background first. The grid lines are collected along with the cells
// but drawn last, so that no cell covers them; with the grid switched off they are simply dropped.
void CFunDataView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  dc->FillSolidRect(rowRect, m_look.back);
  CGridLines grid;
  for (const SCell& cell : LayOutCells()) {
    const CRect box(rowRect.left + cell.left, rowRect.top, rowRect.left + cell.left + cell.width,
                    rowRect.bottom);
    const UINT align = DrawTextFormat(FunDataColumns().Align(cell.column));
    DrawCellText(*dc, box, CellText(item, cell.column), TextColour(item, cell.column), align,
                 kFunCellInset);
    grid.AddVertical(box.left, rowRect.top - 1, rowRect.bottom - 1);
  }
  if (!m_look.gridLines) return;
  // Neighbouring rows share a line: for rows from 0 to 16 and from 16 to 32, the lower one's top
  // line and the upper one's bottom line both fall on 15.
  grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.top - 1);
  grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
  grid.Draw(*dc, m_look.grid);
}

// --- Quotes --------------------------------------------------------------------------------------

void CFunDataView::ClearValues() {
  // The record stays held here; LoadSymbol drops it through ForgetRecord, or the next FillValues
  // would bring the old values back.
  m_cells.Clear();
  if (GetSafeHwnd()) Invalidate();
}

void CFunDataView::FillValues() {
  // The cells are emptied before the record is tested, so a window without a record ends up blank.
  // The permission used below was remembered from the last reply, which lets a settings change
  // refill the cells without a new request.
  m_cells.SetFormat(Format());
  m_cells.Clear();
  if (const CQuoteInfo* record = m_record.get()) {
    m_cells.Fill(*record, m_quotesPermitted, m_quotesPermitted);
  }
  if (GetSafeHwnd()) Invalidate();
}

void CFunDataView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  const CQuoteItem* item = reply.GetQuoteItems().empty() ? nullptr : reply.GetQuoteItems()[0].get();
  // Only the first item counts, and its symbol must be the root last asked for. A late reply for
  // the previous symbol stops here, as does one that comes after the request was withdrawn.
  if (!item || !m_frame || !HasGlobal() || item->Sym != m_frame->GetRequestedRoot()) return;
  CQuoteInfo* record = StationCache().FindQuoteInfo(StationSymbols().JoinShareClass(
      item->Sym, item->MarketLetter == '*' ? 0 : item->MarketLetter));
  if (!record) return;
  m_record = StationCache().HoldQuote(record);
  // The share class comes first because the title and the box text below are both made from
  // GetKey. If the wildcard was asked for and the item says 'B', the key now names class B.
  m_frame->SetShareClass(item->MarketLetter);
  m_companyName = reply.CompanyName;
  m_frame->ShowCompanyTitle(m_companyName);
  if (CFunDataSymbolBar* bar = m_frame->GetSymbolBar()) {
    // Writing the key back makes the box equal to the loaded symbol, so its mark goes out and
    // leaving the box does not load again.
    bar->SetSymbolText(m_frame->GetKey());
    bar->SymbolBox().AddStringToHistory();
    bar->SetDlgItemText(CFunDataSymbolBar::kCompanyText, m_companyName);
  }
  // Must be set before FillValues, which passes it on to the cells.
  m_quotesPermitted = StationSession().HasMarketPermission(item->MarketCode);
  FillValues();
}

void CFunDataView::OnQuoteUpdate(const CQuoteMsg& quote, CQuoteInfo* record) {
  // Tested before the record is taken: an update for another symbol leaves the window alone.
  if (!record || !m_frame || !HasGlobal()) return;
  const bool permitted =
      quote.MarketCode == 127 || StationSession().HasMarketPermission(quote.MarketCode);
  // The class has to match as well as the root. The reply has set it to the letter of its item, so
  // updates for another class of the same root are ignored.
  if (!permitted || quote.Sym != m_frame->GetRequestedRoot() ||
      quote.MarketLetter != m_frame->GetShareClass()) {
    return;
  }
  if (!m_record.Holds(record)) m_record = StationCache().HoldQuote(record);
  m_cells.SetFormat(Format());
  // Gives one flag per line, so the loop below repaints just the quote values that changed.
  const std::array<bool, CFunDataCells::kLines> changed = m_cells.Update(quote, *record);
  if (!GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  for (int line = 0; line < CFunDataCells::kLines; ++line) {
    CRect cell;
    if (changed[static_cast<std::size_t>(line)] &&
        list.GetSubItemRect(line, kFunQuoteValue, LVIR_BOUNDS, cell) != FALSE) {
      // No erasing is needed, because DrawRow fills the background itself; that avoids flicker on
      // frequent updates.
      InvalidateRect(&cell, FALSE);
    }
  }
  // Paints at once instead of waiting until the message queue is empty.
  UpdateWindow();
}

// --- Commands, mouse and drops -------------------------------------------------------------------

void CFunDataView::OnSize(UINT type, int cx, int cy) {
  CReportListView::OnSize(type, cx, cy);
  // Size messages also arrive while the window is being made, before BuildColumns has put in the
  // filler that this stretches.
  if (m_header.GetSafeHwnd() && GetHeadingCount() == kColumnCount) m_header.ResizeLastColumn();
}

void CFunDataView::OnToggleHeader() {
  m_look.showHeader = !m_look.showHeader;
  if (m_look.showHeader) {
    ModifyStyle(LVS_NOCOLUMNHEADER, 0);
  } else {
    ModifyStyle(0, LVS_NOCOLUMNHEADER);
  }
}

void CFunDataView::OnUpdateToggleHeader(CCmdUI* cmd) { cmd->SetCheck(m_look.showHeader ? 1 : 0); }

void CFunDataView::OnToggleSymbolBar() {
  if (!m_frame || !m_frame->GetSymbolBar()) return;
  m_showSymbolBar = !m_showSymbolBar;
  m_frame->ShowControlBar(m_frame->GetSymbolBar(), m_showSymbolBar, FALSE);
  m_frame->RecalcLayout();
}

void CFunDataView::OnUpdateToggleSymbolBar(CCmdUI* cmd) { cmd->SetCheck(m_showSymbolBar ? 1 : 0); }

void CFunDataView::OnToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, m_frame, CString());
}

void CFunDataView::ShowMenu(CPoint screen) {
  if (m_frame) ShowWindowClickMenu(*m_frame, CFunDataFrame::kTemplate, kFunMenuPopups, screen);
}

void CFunDataView::OnRButtonDown(UINT flags, CPoint point) {
  if (!m_mouse.Press(*this, m_frame, point)) CReportListView::OnRButtonDown(flags, point);
}

void CFunDataView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_mouse.Move(*this, point)) CReportListView::OnMouseMove(flags, point);
}

void CFunDataView::OnRButtonUp(UINT flags, CPoint point) {
  std::optional<CPoint> click;
  // click is filled when the release should open the menu. It is looked at after the base call, so
  // the menu does not open before the message has been dealt with.
  if (!m_mouse.Release(*this, point, click)) CReportListView::OnRButtonUp(flags, point);
  if (click) ShowMenu(*click);
}

BOOL CFunDataView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The header hands on its right-button presses: it moves the window and opens the menu too.
  std::optional<CPoint> click;
  if (m_mouse.HeaderCommand(m_header, m_frame, wParam, lParam, click)) {
    if (click) ShowMenu(*click);
    return TRUE;
  }
  return CReportListView::OnCommand(wParam, lParam);
}

DROPEFFECT CFunDataView::OnDragOver(COleDataObject* data, DWORD, CPoint) {
  return TextDropEffect(data);
}

BOOL CFunDataView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  // FALSE is returned only when there is no Unicode text to read. After that the drop counts as
  // handled, even if the text is too long or names no symbol.
  if (!data || !data->IsDataAvailable(CF_UNICODETEXT)) return FALSE;
  CString text;
  if (!data->ReadUnicodeText(text, kMaxExternalDropBytes)) return TRUE;
  const CString symbol = NewsDroppedSymbol(text);
  if (symbol.IsEmpty() || !m_frame || !m_frame->GetSymbolBar()) return TRUE;
  m_frame->GetSymbolBar()->SetSymbolText(symbol);
  // The box is filled first because LoadSymbol does not write to it. Passing true lets a linked
  // group follow the dropped symbol.
  m_frame->LoadSymbol(symbol, true);
  return TRUE;
}
