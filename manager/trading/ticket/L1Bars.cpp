/*
 * Implements the two bars of a level-one order window: a list with a single quote line, and a
 * strip of status fields. Both read what they show from the frame behind m_frame and fall back to
 * blanks or neutral values without one. The quote line keeps no text of its own; the list asks for
 * text and colours while it paints, so a repaint is enough to show new data. Clicks travel the
 * other way, into the frame's price, side and quantity.
 */
#include "manager/trading/ticket/L1Bars.h"

#include "guilib/CodeTables.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/quotes/SwRow.h"
#include "manager/quotes/SwStatusIcons.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

constexpr UINT kTextLong = 2856;
constexpr UINT kTextShort = 2857;
constexpr UINT kTextFlat = 2858;

}  // namespace

// --- Quote bar -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CL1QuoteDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CL1QuoteDlgBar, CDialogBar)
ON_NOTIFY(LVN_GETDISPINFO, CL1QuoteDlgBar::kListId, OnGetDispInfo)
ON_NOTIFY(NM_CUSTOMDRAW, CL1QuoteDlgBar::kListId, OnCustomDraw)
ON_NOTIFY(NM_CLICK, CL1QuoteDlgBar::kListId, OnClick)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CL1QuoteDlgBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  if (!m_list.SubclassDlgItem(kListId, this)) return FALSE;
  // Starts with the natural order, which overwrites whatever m_order held. A saved order therefore
  // has to be put in after Create and before SetupColumns.
  for (int i = 0; i < l1::kAllColumns; ++i) m_order[static_cast<std::size_t>(i)] = i;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_HEADERDRAGDROP);
  m_list.SetBkColor(RGB(0, 0, 0));
  m_list.SetTextColor(RGB(255, 255, 255));
  m_list.SetTextBkColor(RGB(0, 0, 0));
  m_list.SetFixed(false);
  LOGFONT lf{};
  // The list's own font is copied and only its height (11 pixels, as a negative character height)
  // and weight change. The new font is a member because the list uses the handle without owning
  // it.
  if (CFont* font = m_list.GetFont()) font->GetLogFont(&lf);
  lf.lfHeight = -11;
  lf.lfWeight = 700;
  m_boldFont.CreateFontIndirect(&lf);
  m_list.SetFont(&m_boldFont);
  // The only item, at index 0, which the repaint and the column setup rely on. Its parameter is
  // the address of the frame's row, or null if no frame is set by now.
  m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, LPSTR_TEXTCALLBACK, 0, 0, 0,
                    reinterpret_cast<LPARAM>(m_frame ? &m_frame->GetRow() : nullptr));
  return TRUE;
}

// Rebuilds all columns from scratch: delete, choose widths, insert, apply the saved order, add the
// filler. m_columnsReady is false from the first deletion to the end, because the list is
// incomplete in between. With `reset` the saved widths are ignored and then replaced by the
// defaults.
void CL1QuoteDlgBar::SetupColumns(bool reset) {
  m_columnsReady = false;
  // The columns after a deleted one move down, so index 0 is deleted until the call fails on an
  // empty list.
  while (m_list.DeleteColumn(0)) {
  }
  CRect list;
  m_list.GetWindowRect(&list);
  // The defaults are fitted to the present width of the list, so the window needs its size before
  // this runs.
  std::array<int, l1::kAllColumns> widths =
      l1::DefaultWidths(list.Width(), GetSystemMetrics(SM_CXEDGE));
  if (!reset && m_useSavedWidths) {
    for (int i = 0; i < l1::kQuoteColumns; ++i)
      widths[static_cast<std::size_t>(i)] = m_widths[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < l1::kQuoteColumns; ++i) {
    const l1::SColumnDef& def = l1::ColumnDef(i);
    const CString header = def.header ? LoadResText(def.header) : CString(def.text);
    m_list.InsertColumn(i, header, def.format, widths[static_cast<std::size_t>(i)]);
  }
  m_widths = widths;
  // A layout file from elsewhere may name a column twice: the list then keeps its own order.
  std::array<bool, l1::kQuoteColumns> named{};
  bool permutation = true;
  for (int i = 0; i < l1::kQuoteColumns; ++i) {
    const int column = m_order[static_cast<std::size_t>(i)];
    // The range tests have to come first, as `column` then serves as an index into `named`. An
    // order such as 0, 2, 2 stops at the second 2.
    if (column < 0 || column >= l1::kQuoteColumns || named[static_cast<std::size_t>(column)]) {
      permutation = false;
      break;
    }
    named[static_cast<std::size_t>(column)] = true;
  }
  // Applied before the filler exists, because m_order covers just the quote columns and the count
  // must match the columns in the list. The filler then lands at the end.
  if (permutation) m_list.SetColumnOrderArray(l1::kQuoteColumns, m_order.data());
  m_list.InsertColumn(l1::kFillerColumn, "", LVCFMT_LEFT, 70);
  // Every cell asks for its text as it is painted.
  for (int i = 0; i < l1::kQuoteColumns && m_list.GetItemCount() > 0; ++i) {
    m_list.SetItemText(0, i, LPSTR_TEXTCALLBACK);
  }
  m_columnsReady = true;
}

// Without a window nothing is read, so the layout already held is kept. Widths are stored by
// column index, not by the place a column was dragged to.
void CL1QuoteDlgBar::SaveColumnLayout() {
  if (!m_list.GetSafeHwnd()) return;
  m_list.GetColumnOrderArray(m_order.data(), l1::kQuoteColumns);
  for (int i = 0; i < l1::kQuoteColumns; ++i) {
    m_widths[static_cast<std::size_t>(i)] = m_list.GetColumnWidth(i);
  }
}

// One tick of the highlight timers. Returns true if at least one counter reached zero on this
// tick, which is when a colour has to go back and the line needs painting. A counter at 2 drops to
// 1 without a report, and the next tick reports it.
bool CL1QuoteDlgBar::CountDown() {
  if (!m_frame) return false;
  const l1::SHilite& hilite = m_frame->GetHilite();
  // With alerts off, the counters run only if the highlight type is not 1 and highlights either
  // expire or mark highs and lows. Otherwise they stay as they are.
  if (!hilite.alerts && !(hilite.hiliteType != 1 && (hilite.finite || hilite.hiLow))) return false;
  CSwRow& row = m_frame->GetRow();
  bool ended = false;
  for (int* counter : {&row.hiliteLast, &row.hiliteBid, &row.hiliteAsk, &row.hiliteHigh,
                       &row.hiliteLow, &row.alertCountdown}) {
    // The first test keeps a finished counter at 0; without it the value would turn negative. The
    // loop does not stop at the first hit, so all the counters keep pace.
    if (*counter > 0 && --*counter == 0) ended = true;
  }
  return ended;
}

void CL1QuoteDlgBar::RepaintLine() {
  if (m_list.GetSafeHwnd()) m_list.RedrawItems(0, 0);
}

void CL1QuoteDlgBar::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  if (!m_frame || !(info->item.mask & LVIF_TEXT)) return;
  const int column = info->item.iSubItem;
  // The filler column lies past the quote columns and has no text in the frame's array.
  if (column < 0 || column >= l1::kQuoteColumns) return;
  // The list gets a pointer into the frame's strings and not a copy, so they must stay unchanged
  // while the notification is handled. The cast only satisfies the structure's type.
  info->item.pszText =
      const_cast<char*>(m_frame->GetCellTexts()[static_cast<std::size_t>(column)].GetString());
}

// The list asks in stages, and each answer requests the next: first the items, then the cells. If
// either request were missing, the cell stage would not come and the colours would be lost.
void CL1QuoteDlgBar::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      *result = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const l1::SCellColors colors =
          m_frame ? l1::CellColors(m_frame->GetRow(), draw->iSubItem, m_frame->GetHilite())
                  : l1::SCellColors();
      draw->clrText = colors.text;
      draw->clrTextBk = colors.back;
      *result = DrawPictureCell(draw->nmcd.hdc, draw->nmcd.rc, draw->iSubItem, colors)
                    ? CDRF_SKIPDEFAULT
                    : CDRF_DODEFAULT;
      return;
    }
    default:
      *result = CDRF_DODEFAULT;
  }
}

// Returns true only if the cell has been painted in full, which makes the caller suppress the
// list's own drawing. False leaves the cell to be drawn as text in the colours already set.
bool CL1QuoteDlgBar::DrawPictureCell(HDC hdc, const CRect& cell, int column,
                                     const l1::SCellColors& colors) {
  if (!m_frame || !hdc) return false;
  const CSwRow& row = m_frame->GetRow();
  CDC* dc = CDC::FromHandle(hdc);
  switch (column) {
    case l1::kColStatus:
      // With no status to show, the cell falls back to its text.
      if (!row.HasStatus()) return false;
      dc->FillSolidRect(cell, colors.back);
      DrawSwStatusIcons(dc, cell, row);
      return true;
    case l1::kColGraph:
    case l1::kColGraph2: {
      // Text lines and spreads have no ticks to draw.
      if (row.Is(CSwRow::kTextLine) || row.Is(CSwRow::kSpreadRow)) return false;
      dc->FillSolidRect(cell, RGB(0, 0, 0));
      if (column == l1::kColGraph) {
        DrawSwHistory(dc, cell, row.lastColors);
      } else {
        // Bid ticks take the upper half and ask ticks the lower, overlapping by two pixels either
        // side of the middle. In a cell from 0 to 20 the middle is 10, so bid covers 0 to 12 and
        // ask 8 to 20.
        const int middle = cell.top + cell.Height() / 2;
        DrawSwHistory(dc, CRect(cell.left, cell.top, cell.right, middle + 2), row.bidColors);
        DrawSwHistory(dc, CRect(cell.left, middle - 2, cell.right, cell.bottom), row.askColors);
      }
      return true;
    }
    default:
      return false;
  }
}

void CL1QuoteDlgBar::OnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  LVHITTESTINFO hit{};
  hit.pt = click->ptAction;
  // A click beside the line or below it hits no item and is ignored.
  if (m_list.SubItemHitTest(&hit) < 0) return;
  CRect cell;
  m_list.GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_BOUNDS, cell);
  // The offset is counted from the left edge of the cell, and only the status column uses it, to
  // tell where in the cell the click fell.
  ClickColumn(hit.iSubItem, hit.pt.x - cell.left);
}

void CL1QuoteDlgBar::ClickColumn(int column, int offset) {
  // Without a quote behind the row there is no price to take over, so the click does nothing, in
  // the status column too.
  if (!m_frame || !m_frame->GetRow().quoteInfo) return;
  const CQuoteInfo& quote = *m_frame->GetRow().quoteInfo;
  const l1::SFormat& format = m_frame->GetCellFormat();
  switch (column) {
    case l1::kColLast:
      // The last price may carry marks around the number. They are trimmed from both ends, as the
      // price field needs the bare number.
      m_frame->SetFormPrice(l1::CellText(m_frame->GetRow(), l1::kColLast, format).Trim("*+- "));
      break;
    case l1::kColBid:
      m_frame->SetFormPrice(l1::CellText(m_frame->GetRow(), l1::kColBid, format));
      // The side depends on the position held: 100 gives 'S', while 0 or a negative position gives
      // 'T'.
      m_frame->ChooseSide(OrvGuiOrderSideCodeToString(m_frame->GetPosition() > 0 ? 'S' : 'T'));
      break;
    case l1::kColAsk:
      m_frame->SetFormPrice(l1::CellText(m_frame->GetRow(), l1::kColAsk, format));
      m_frame->ChooseSide(OrvGuiOrderSideCodeToString('B'));
      break;
    case l1::kColStatus:
      m_frame->AcknowledgeStatusClick(offset);
      break;
    default:
      break;
  }
  (void)quote;
}

void CL1QuoteDlgBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  // Size messages can arrive while the bar is still being created, before the list is attached.
  if (m_list.GetSafeHwnd()) m_list.MoveWindow(0, 0, cx, cy);
}

// --- Status bar ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CL1StatusDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CL1StatusDlgBar, CDialogBar)
ON_WM_CTLCOLOR()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {
// The index here is also the index into m_rightGap, so both must keep the same order. The position
// field has to stay first, because OnSize uses gap 0 to limit the message field.
constexpr UINT kRightAligned[] = {CL1StatusDlgBar::kPositionId, CL1StatusDlgBar::kMailId,
                                  CL1StatusDlgBar::kEtbId, CL1StatusDlgBar::kSsrId,
                                  CL1StatusDlgBar::kTppId};
}  // namespace

BOOL CL1StatusDlgBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  m_positionBack = GetSysColor(COLOR_BTNFACE);
  m_positionText = m_messageColor = GetSysColor(COLOR_MENUTEXT);
  m_positionBrush.CreateSolidBrush(m_positionBack);
  // The right-hand fields keep their distance from the bar's right edge as laid out.
  for (std::size_t i = 0; i < std::size(kRightAligned); ++i) {
    if (CWnd* item = GetDlgItem(kRightAligned[i])) {
      CRect r;
      item->GetWindowRect(&r);
      ScreenToClient(&r);
      // Measured against the width of the template, not the present window, so the result does not
      // depend on how wide the bar is now. A field the template lacks leaves its gap unset, and
      // OnSize skips it as well.
      m_rightGap[i] = kTemplateWidth - r.left;
    }
  }
  for (UINT id : {kEtbId, kSsrId, kTppId}) SetItemText(id, "");
  ShowMailIcon();
  return TRUE;
}

// Returns the icon now in use, which the caller keeps and passes in next time as `shown`, so an
// unchanged state costs no message and no repaint. Without a session or a main window the state
// counts as no mail.
UINT UpdateMailIconOf(CWnd* item, UINT shown) {
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  const UINT icon =
      main && main->IsNewMail() ? CL1StatusDlgBar::kIconNewMail : CL1StatusDlgBar::kIconNoMail;
  if (icon == shown) return shown;
  if (item) {
    item->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadResIcon(icon, 16, 16)));
    item->Invalidate();
  }
  return icon;
}

void CL1StatusDlgBar::ShowMailIcon() {
  m_mailIcon = UpdateMailIconOf(GetDlgItem(kMailId), m_mailIcon);
}

// `point` is in the bar's client coordinates while the item's rectangle comes in screen
// coordinates, so the rectangle is converted before the test.
bool CL1StatusDlgBar::ItemHit(UINT id, CPoint point) const {
  CWnd* item = GetDlgItem(id);
  if (!item) return false;
  CRect r;
  item->GetWindowRect(&r);
  ScreenToClient(&r);
  return r.PtInRect(point) != FALSE;
}

void CL1StatusDlgBar::OnLButtonDblClk(UINT flags, CPoint point) {
  CDialogBar::OnLButtonDblClk(flags, point);
  if (ItemHit(kMailId, point) && HasGlobal()) StationWindows().OpenMailWindow();
}

CString CL1StatusDlgBar::ItemText(UINT id) const {
  CString text;
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text;
}

void CL1StatusDlgBar::SetItemText(UINT id, const CString& text) {
  if (CWnd* item = GetDlgItem(id)) {
    item->SetWindowText(text);
    item->Invalidate();
  }
}

// The sign is carried by the wording and the colour, and the number itself is shown positive: 300
// is a long 300 on blue, -300 a short 300 on red. Zero takes the system colours, so the field
// blends into the bar.
SPositionLook PositionLook(int position) {
  if (position >= 1)
    return {FormatResText(kTextLong, position), RGB(0, 0, 255), RGB(255, 255, 255)};
  if (position < 0)
    return {FormatResText(kTextShort, -position), RGB(255, 0, 0), RGB(255, 255, 255)};
  return {LoadResText(kTextFlat), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_MENUTEXT)};
}

void CL1StatusDlgBar::ShowPosition() {
  const SPositionLook look = PositionLook(m_frame ? m_frame->GetPosition() : 0);
  m_positionBack = look.back;
  m_positionText = look.fore;
  // The old brush is released before the member takes a new one. Setting the text comes last
  // because it triggers the repaint, in which OnCtlColor must already find the new colours.
  m_positionBrush.DeleteObject();
  m_positionBrush.CreateSolidBrush(m_positionBack);
  SetItemText(kPositionId, look.text);
}

void CL1StatusDlgBar::ShowMessage(const CString& text, COLORREF color) {
  // Set before the text for the same reason: the repaint asks for the colour.
  m_messageColor = color;
  SetItemText(kMessageId, text);
}

void CL1StatusDlgBar::ShowEtb() {
  SetItemText(kEtbId, m_frame && m_frame->GetBorrowFlag1() ? "ETB" : "");
}

void CL1StatusDlgBar::ShowTpp() {
  SetItemText(kTppId, m_frame && m_frame->GetBorrowFlag2() ? "TPP" : "");
}

void CL1StatusDlgBar::ShowSsr(bool restricted) { SetItemText(kSsrId, restricted ? "SSR" : ""); }

void CL1StatusDlgBar::Reset() {
  SetItemText(kMessageId, "");
  SetItemText(kPositionId, "");
  // The flags have to be cleared before the next two calls, which read them back from the frame
  // and so blank their fields. The SSR field is left as it is.
  if (m_frame) m_frame->ClearBorrowFlags();
  ShowEtb();
  ShowTpp();
  Invalidate();
}

HBRUSH CL1StatusDlgBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  if (!wnd) return brush;
  if (wnd->GetDlgCtrlID() == static_cast<int>(kPositionId)) {
    // The background colour lies behind the letters and the brush fills the rest of the field, so
    // both have to hold the same colour. The brush stays owned by the bar.
    dc->SetTextColor(m_positionText);
    dc->SetBkColor(m_positionBack);
    return m_positionBrush;
  }
  // The message field changes only its text colour and keeps the default background.
  if (wnd->GetDlgCtrlID() == static_cast<int>(kMessageId)) dc->SetTextColor(m_messageColor);
  return brush;
}

void CL1StatusDlgBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  for (std::size_t i = 0; i < std::size(kRightAligned); ++i) {
    CWnd* item = GetDlgItem(kRightAligned[i]);
    if (!item || m_rightGap[i] == 0) continue;
    CRect r;
    item->GetWindowRect(&r);
    ScreenToClient(&r);
    // With a gap of 100, a bar widened to 500 puts the field at 400; its top and size stay the
    // same.
    item->MoveWindow(cx - m_rightGap[i], r.top, r.Width(), r.Height());
  }
  if (CWnd* message = GetDlgItem(kMessageId)) {
    CRect r;
    message->GetWindowRect(&r);
    ScreenToClient(&r);
    // The message ends 4 pixels before the position field, or at the bar's edge if that field is
    // absent. On a very narrow bar the width is held at 0 and does not turn negative.
    const int right = m_rightGap[0] ? cx - m_rightGap[0] - 4 : cx;
    message->MoveWindow(r.left, r.top, std::max(0, right - r.left), r.Height());
  }
}

void CL1StatusDlgBar::OnLButtonDown(UINT flags, CPoint point) {
  CDialogBar::OnLButtonDown(flags, point);
  if (m_frame && ItemHit(kPositionId, point)) {
    // The quantity that would close the position: both 300 and -300 fill in 300.
    m_frame->SetFormQuantity(std::abs(m_frame->GetPosition()));
  }
}
