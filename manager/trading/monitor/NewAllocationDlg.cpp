/*
 * Runs the dialog in which executions are divided into allocation lines and sent to the server.
 * RunTradeAllocation reduces the trades to record numbers, and OnInitDialog loads the settings
 * into m_book and has it prepare the summary rows. Commands change the book first and then refill
 * a whole list from it, so a list item's index is also its index in the book; selecting, editing,
 * deleting and colouring depend on that. OnOK moves the lines into an equity and an option request
 * and sends those that hold any.
 */
#include "manager/trading/monitor/NewAllocationDlg.h"

#include <algorithm>
#include <span>

#include "guilib/CodeTables.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/AllocLineDlgs.h"
#include "manager/trading/monitor/AllocTemplateDlgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kAllocTextCaption = 3954;
constexpr UINT kAllocTextNoLines = 6421;
constexpr UINT kAllocTextTotalsDiffer = 6422;
constexpr UINT kAllocTextClearQuestion = 6090;
constexpr UINT kAllocTextClearCaption = 6418;
constexpr UINT kAllocTextUnreadable = 3521;
constexpr UINT kAllocTextTemplateCaption = 6388;
constexpr UINT kAllocTextLinesSkipped = 8353;
constexpr UINT kAllocTextBuy = 2709;
constexpr UINT kAllocTextSell = 2710;

// The order must match the cells in ShowRows: column 0 is the side given to InsertItem, and the
// six cells fill columns 1 to 6.
constexpr alloc::SColumn kAllocRowColumns[] = {
    {2723, LVCFMT_LEFT, 1, 10},    {2619, LVCFMT_LEFT, 1, 30},   {2729, LVCFMT_LEFT, 2, 0},
    {6415, LVCFMT_CENTER, 1, -30}, {2724, LVCFMT_RIGHT, 1, -10}, {3757, LVCFMT_RIGHT, 1, 0},
    {2728, LVCFMT_LEFT, 1, 0}};
// Kept in step with ShowLines in the same way: the side, then eleven cells for columns 1 to 11.
constexpr alloc::SColumn kAllocLineColumns[] = {
    {2723, LVCFMT_LEFT, 1, 4},    {2619, LVCFMT_LEFT, 1, 8},   {2729, LVCFMT_LEFT, 2, -4},
    {6415, LVCFMT_CENTER, 1, -8}, {2724, LVCFMT_RIGHT, 1, 8},  {2781, LVCFMT_RIGHT, 1, 11},
    {2728, LVCFMT_LEFT, 1, 8},    {3761, LVCFMT_LEFT, 2, -4},  {3562, LVCFMT_LEFT, 2, -10},
    {6381, LVCFMT_RIGHT, 2, -14}, {6382, LVCFMT_LEFT, 2, -12}, {8352, LVCFMT_CENTER, 1, -12}};
// The column that takes the remainder of the division.
constexpr int kAllocRowRestColumn = 5;
constexpr int kAllocLineRestColumn = 5;

CString AllocLetterText(char16_t letter) {
  // A zero letter gives an empty cell instead of a text holding a null character.
  return letter ? CString(static_cast<char>(letter)) : CString();
}

COLORREF AllocSideColour(bool buy, bool sell) {
  // Buy is tested first and wins if both are set; a side that is neither comes out purple.
  if (buy) return RGB(0, 0, 255);
  return sell ? RGB(255, 0, 0) : RGB(192, 0, 192);
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewAllocationDlg, CDialog)
ON_BN_CLICKED(CNewAllocationDlg::kAddId, OnAdd)
ON_BN_CLICKED(CNewAllocationDlg::kEditId, OnEdit)
ON_BN_CLICKED(CNewAllocationDlg::kDeleteId, OnDelete)
ON_BN_CLICKED(CNewAllocationDlg::kClearId, OnClear)
ON_BN_CLICKED(CNewAllocationDlg::kLoadTemplateId, OnLoadTemplate)
ON_BN_CLICKED(CNewAllocationDlg::kTemplatesId, OnTemplates)
ON_BN_CLICKED(CNewAllocationDlg::kOptionsId, OnOptions)
ON_NOTIFY(NM_DBLCLK, CNewAllocationDlg::kLinesId, OnLinesDoubleClick)
ON_NOTIFY(NM_CUSTOMDRAW, CNewAllocationDlg::kRowsId, OnCustomDraw)
ON_NOTIFY(NM_CUSTOMDRAW, CNewAllocationDlg::kLinesId, OnCustomDraw)
ON_WM_SIZE()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateNeedsLines)
ON_UPDATE_COMMAND_UI(CNewAllocationDlg::kClearId, OnUpdateNeedsLines)
ON_UPDATE_COMMAND_UI(CNewAllocationDlg::kEditId, OnUpdateNeedsOneLine)
ON_UPDATE_COMMAND_UI(CNewAllocationDlg::kDeleteId, OnUpdateNeedsOneLine)
END_MESSAGE_MAP()

CNewAllocationDlg::CNewAllocationDlg(CBaseFrame* opener, const std::vector<int>& tradeIds)
    : CDialog(kTemplate, nullptr),
      m_openerId(opener ? opener->GetWireId() : 0),
      m_openerIcon(opener ? opener->GetIcon(FALSE) : nullptr),
      m_book([&cache = StationCache()](int recordId) { return cache.FindTradeByNumber(recordId); },
             tradeIds) {}

CNewAllocationDlg::~CNewAllocationDlg() = default;

BOOL CNewAllocationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const AllocationKeys& keys = StationSettings().Allocation;
  m_priceDecimals = StationSettings().General.AvgPricePrec;
  m_templatePath = keys.Template;
  // Filled by position: the five values are all bools, so reordering the members of SAllocOptions
  // would still compile but swap the options.
  m_book.options = {keys.AllocNewClear, keys.AllocOldClear, keys.AllocNonClear,
                    keys.AllocEnforceTotalQty, keys.AllocAutoBuyToCvr};
  m_book.markAllowed = alloc::MayMark(StationConfig());
  InitLists();
  // Needs the options set above, and must come before BuildSummary so that the covering and the
  // opening parts are summed as separate executions.
  m_book.SplitBuyToCover();
  m_book.BuildSummary();
  for (const auto& [name, item] : StationCache().GetCommissions()) {
    if (!name.IsEmpty()) m_book.commNames.push_back(name);
  }
  ShowRows();
  ShowLines();
  return TRUE;
}

void CNewAllocationDlg::InitLists() {
  if (m_openerIcon) SetIcon(m_openerIcon, FALSE);
  m_rows.SubclassDlgItem(kRowsId, this);
  m_lines.SubclassDlgItem(kLinesId, this);
  // The columns can go in only after SubclassDlgItem has attached the list objects to their
  // windows.
  alloc::InsertColumns(m_rows, kAllocRowColumns, 8, kAllocRowRestColumn);
  alloc::InsertColumns(m_lines, kAllocLineColumns, 16, kAllocLineRestColumn);
}

void CNewAllocationDlg::ShowRows() {
  m_rows.DeleteAllItems();
  int item = 0;
  for (const auto& row : m_book.Rows()) {
    m_rows.InsertItem(item, row->SideText);
    const CString cells[] = {row->Symbol,
                             row->Acct,
                             AllocLetterText(row->PosEffect),
                             StationFormatting().FormatQuantity(row->Qty),
                             alloc::PriceText(row->AvgPrice, m_priceDecimals),
                             row->Dest};
    // Starts at 1 because InsertItem has already written column 0.
    for (int column = 1; const CString& cell : cells) m_rows.SetItemText(item, column++, cell);
    ++item;
  }
  SetDlgItemText(kExecutedId, CAllocationBook::TotalText(m_book.ExecutedTotal()));
}

void CNewAllocationDlg::ShowLines() {
  // Read before the list is emptied, as DeleteAllItems drops the selection. It is kept by index:
  // after deleting item 2 of five lines, the line that moved up to 2 is selected; after deleting
  // item 4, the last, the index no longer fits and nothing is selected.
  const int selected = SelectedLine();
  m_lines.DeleteAllItems();
  int item = 0;
  for (const auto& line : m_book.Lines()) {
    // Stays empty for a line without a commission type, so no rate is shown where none applies.
    CString rate;
    if (line->CommType == 'G') {
      rate = StationFormatting().FormatNumberGrouped(line->CommRate, 2, 2, true);
    } else if (line->CommType != 0) {
      rate = StationFormatting().FormatNumberGrouped(line->CommRate, 0, 6, false);
    }
    m_lines.InsertItem(item, alloc::LineSideText(*line));
    // The commission name reads "(none)" only when the line has neither a type nor a name. A line
    // with type D and no name gets an empty name cell beside its rate and type.
    const CString cells[] = {
        line->Sym,
        line->Acct,
        AllocLetterText(static_cast<unsigned char>(line->OpenClose)),
        StationFormatting().FormatQuantity(line->Qty),
        alloc::PriceText(line->ExecPrice, m_priceDecimals),
        line->Dest,
        line->BoAcct.IsEmpty() ? alloc::NoneText() : line->BoAcct,
        line->CommType != 0 || !line->CommName.IsEmpty() ? line->CommName : alloc::NoneText(),
        rate,
        alloc::CommTypeToText(line->CommType, true),
        (line->Flags & alloc::kMarkFlag) != 0 ? CString("Y") : CString()};
    for (int column = 1; const CString& cell : cells) m_lines.SetItemText(item, column++, cell);
    ++item;
  }
  if (selected >= 0 && selected < m_lines.GetItemCount()) {
    m_lines.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  SetDlgItemText(kAllocatedId, CAllocationBook::TotalText(m_book.AllocatedTotal()));
}

// Gives an index only when exactly one line is selected, else -1, so callers never have to choose
// among several. The window test covers calls made before the list is attached.
int CNewAllocationDlg::SelectedLine() const {
  if (!m_lines.GetSafeHwnd() || m_lines.GetSelectedCount() != 1) return -1;
  return m_lines.GetNextItem(-1, LVNI_SELECTED);
}

void CNewAllocationDlg::AddLineFromEntry(const SAllocEntry& entry) {
  m_book.AddLine(entry);
  ShowLines();
}

// Opens the add dialog, filled from the summary row if exactly one is selected. The dialog's
// result is not used here: nothing is added to the book by this method, and the list is just shown
// anew afterwards.
void CNewAllocationDlg::OnAdd() {
  CAddAllocDlg dialog(*this, true);
  if (m_rows.GetSelectedCount() == 1) {
    const int item = m_rows.GetNextItem(-1, LVNI_SELECTED);
    const CTsSummaryRow& row = *m_book.Rows()[static_cast<std::size_t>(item)];
    dialog.entry.side = row.SideText;
    dialog.entry.symbol = row.Symbol;
    // The row's whole quantity, not what the existing lines leave of it.
    dialog.entry.qty = row.Qty;
    dialog.entry.price = row.AvgPrice;
    dialog.entry.dest = row.Dest;
  }
  // The nested dialog runs its own message loop, during which this window may be destroyed. The
  // guard tells so, and no member may be touched before asking it.
  CWndGuard guard(this);
  StationWindows().DoModal(&dialog, false);
  if (guard.IsAlive()) ShowLines();
}

void CNewAllocationDlg::OnEdit() {
  const int item = SelectedLine();
  if (item < 0) return;
  CAddAllocDlg dialog(*this, false);
  dialog.entry = CAllocationBook::EntryOf(*m_book.Lines()[static_cast<std::size_t>(item)]);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, false) == IDOK;
  // The index was taken before the nested dialog ran, so it is checked again against the current
  // number of lines, and the line is looked up afresh instead of being held by reference.
  if (!guard.IsAlive() || !ok || static_cast<std::size_t>(item) >= m_book.Lines().size()) return;
  CAllocationBook::FillLine(*m_book.Lines()[static_cast<std::size_t>(item)], dialog.entry);
  ShowLines();
}

void CNewAllocationDlg::OnDelete() {
  const int item = SelectedLine();
  if (item < 0) return;
  m_book.DeleteLine(static_cast<std::size_t>(item));
  ShowLines();
}

void CNewAllocationDlg::OnClear() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kAllocTextClearQuestion),
                  LoadResText(kAllocTextClearCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  m_book.ClearLines();
  ShowLines();
}

bool CNewAllocationDlg::ApplyTemplate(const CString& dest) {
  SAllocTemplate tmpl;
  if (!ReadAllocTemplate(m_templatePath, tmpl)) {
    // An unreadable file leaves no lines at all, so lines from before cannot be mistaken for the
    // result of the chosen template. The list is refreshed before the message appears.
    m_book.ClearLines();
    ShowLines();
    XMessageBox(GetSafeHwnd(), FormatResText(kAllocTextUnreadable, m_templatePath.GetString()),
                LoadResText(kAllocTextTemplateCaption), MB_OK | MB_ICONWARNING, nullptr);
    return false;
  }
  m_book.ApplyTemplate(tmpl, dest);
  ShowLines();
  // The template applied last is offered first next time.
  StationSettings().Allocation.Template = m_templatePath;
  // Skipped lines do not stop the template: the rest is already applied and shown, and the message
  // gives the file name and how many were left out.
  if (!tmpl.skippedLines.empty()) {
    XMessageBox(GetSafeHwnd(),
                FormatResText(kAllocTextLinesSkipped, alloc::FileNameOf(m_templatePath).GetString(),
                              static_cast<int>(tmpl.skippedLines.size())),
                LoadResText(kAllocTextTemplateCaption), MB_OK | MB_ICONWARNING, nullptr);
  }
  return true;
}

// Offers the executions' shared destination and the current template path, and applies whatever
// the user leaves in the dialog. Cancelling changes neither the path nor the lines.
void CNewAllocationDlg::OnLoadTemplate() {
  CLoadAllocTemplateDlg dialog(this);
  dialog.m_strDest = m_book.CommonDestination();
  dialog.m_strPath = m_templatePath;
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, false) == IDOK;
  if (!guard.IsAlive() || !ok) return;
  m_templatePath = dialog.m_strPath;
  ApplyTemplate(dialog.m_strDest);
}

void CNewAllocationDlg::OnTemplates() {
  CAllocTemplateDlg dialog(*this);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, false) == IDOK;
  // OK alone is not enough here: the lines are replaced only if the dialog also asks for the
  // template to be applied.
  if (!guard.IsAlive() || !ok || !dialog.m_bApply) return;
  m_templatePath = dialog.m_strPath;
  ApplyTemplate(m_book.CommonDestination());
}

// Changes the settings in memory only; RunTradeAllocation saves the section once the dialog has
// closed.
void CNewAllocationDlg::StoreOptions() {
  AllocationKeys& keys = StationSettings().Allocation;
  keys.AllocNewClear = m_book.options.newClear;
  keys.AllocOldClear = m_book.options.oldClear;
  keys.AllocNonClear = m_book.options.nonClear;
  keys.AllocEnforceTotalQty = m_book.options.enforceTotalQty;
  keys.AllocAutoBuyToCvr = m_book.options.autoBuyToCvr;
  keys.Template = m_templatePath;
}

void CNewAllocationDlg::OnOptions() {
  CAllocSettingsDlg dialog(m_book.options);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, false) == IDOK;
  if (!guard.IsAlive() || !ok) return;
  // Compared before the options are overwritten, or the change could not be seen. Of the five
  // options only this one rebuilds the summary here; the buys are not split again, and existing
  // lines stay as they are.
  const bool nonClearChanged = dialog.options.nonClear != m_book.options.nonClear;
  m_book.options = dialog.options;
  StoreOptions();
  if (nonClearChanged) {
    m_book.BuildSummary();
    ShowRows();
  }
}

void CNewAllocationDlg::OnLinesDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click beside the lines leaves none selected and so starts a new line.
  if (SelectedLine() >= 0) {
    OnEdit();
  } else {
    OnAdd();
  }
}

void CNewAllocationDlg::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  // The list view reports single cells only if asked at each stage: the first answer requests
  // items, the second their subitems, and the colours are set at the third.
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      *result = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return;
  }
  // Set for each cell, since a colour given to the side column would otherwise carry over to the
  // cells after it.
  draw->clrText = RGB(0, 0, 0);
  draw->clrTextBk = RGB(255, 255, 255);
  if (draw->iSubItem != 0) return;
  const auto item = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
  if (header->idFrom == static_cast<UINT_PTR>(kLinesId)) {
    // A repaint may arrive after the book has changed but before the list is refilled, so the item
    // can lie past the end.
    if (item >= m_book.Lines().size()) return;
    const char side = m_book.Lines()[item]->Side;
    draw->clrText = AllocSideColour(IsBuyOrder(side), IsSellOrder(side));
  } else {
    if (item >= m_book.Rows().size()) return;
    const CString& side = m_book.Rows()[item]->SideText;
    // Summary rows are judged by their side text. The word may stand anywhere in it, so a longer
    // text that contains it gets the same colour.
    draw->clrText = AllocSideColour(side.Find(LoadResText(kAllocTextBuy)) >= 0,
                                    side.Find(LoadResText(kAllocTextSell)) >= 0);
  }
}

void CNewAllocationDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The first size message can come before the controls exist, and the helpers below use
  // GetDlgItem without a null test.
  if (!GetDlgItem(IDOK)) return;
  const auto rectOf = [&](int id) {
    CRect rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
  };
  const auto place = [&](int id, int x, int y, int width, int height) {
    GetDlgItem(id)->SetWindowPos(static_cast<const CWnd*>(nullptr), x, y, width, height,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (int id : {kTemplatesId, kLoadTemplateId, kOptionsId, kAddId, kEditId, kDeleteId, kClearId}) {
    const CRect rect = rectOf(id);
    // Keeps each button 9 pixels from the right edge: with cx 600 and a width of 80 it runs from
    // 511 to 591.
    place(id, cx - 9 - rect.Width(), rect.top, rect.Width(), rect.Height());
  }
  const int optionsWidth = rectOf(kOptionsId).Width();
  const int clearWidth = rectOf(kClearId).Width();
  CRect rect = rectOf(kRowsId);
  // With the list's left edge at 9, cx 600 and a button 80 wide, the width is 493 and the list
  // ends at 502, 9 pixels short of the button.
  place(kRowsId, rect.left, rect.top, cx - 27 - optionsWidth, rect.Height());
  // Each total with its label right before it, against the right edge of its list.
  const auto placeTotal = [&](int total, int label, int buttonWidth) {
    const CRect totalRect = rectOf(total);
    const CRect labelRect = rectOf(label);
    // Gives the total the same right edge as its list: 600 - 18 - 80 = 502 in the case above.
    const int x = cx - 18 - buttonWidth - totalRect.Width();
    place(total, x, totalRect.top, totalRect.Width(), totalRect.Height());
    place(label, x - labelRect.Width(), labelRect.top, labelRect.Width(), labelRect.Height());
  };
  placeTotal(kExecutedId, 2292, optionsWidth);
  rect = rectOf(kLinesId);
  place(kLinesId, rect.left, rect.top, cx - 27 - clearWidth, cy - 9 - rect.top);
  placeTotal(kAllocatedId, 2293, clearWidth);
  const CRect ok = rectOf(IDOK);
  const CRect cancel = rectOf(IDCANCEL);
  // From a height of 432 on, OK and Cancel are stacked at the bottom. With cy 500 and buttons 23
  // high, OK starts at 442 and Cancel at 468, ending 9 above the edge. In a lower window they keep
  // their present top and only follow the right edge.
  const bool tall = cy >= 432;
  place(IDOK, cx - 9 - ok.Width(), tall ? cy - 2 * (ok.Height() + 6) : ok.top, ok.Width(),
        ok.Height());
  place(IDCANCEL, cx - 9 - cancel.Width(), tall ? cy - cancel.Height() - 9 : cancel.top,
        cancel.Width(), cancel.Height());
  for (int id : {2292, 2293, static_cast<int>(IDCANCEL)}) GetDlgItem(id)->Invalidate();
}

LRESULT CNewAllocationDlg::OnKickIdle(WPARAM, LPARAM) {
  // Edit and Delete follow the selection through this idle pass, so no handler for selection
  // changes is needed.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CNewAllocationDlg::OnUpdateNeedsLines(CCmdUI* cmd) { cmd->Enable(!m_book.Lines().empty()); }

void CNewAllocationDlg::OnUpdateNeedsOneLine(CCmdUI* cmd) { cmd->Enable(SelectedLine() >= 0); }

bool CNewAllocationDlg::CheckTotals() {
  const CString executed = CAllocationBook::TotalText(m_book.ExecutedTotal());
  const CString allocated = CAllocationBook::TotalText(m_book.AllocatedTotal());
  // Compares the texts the user sees. Totals of 0 or less both give an empty text and so count as
  // equal. Only the overall sums are compared, not those of each symbol or side.
  if (executed == allocated) return true;
  XMessageBox(GetSafeHwnd(),
              FormatResText(kAllocTextTotalsDiffer, alloc::FileNameOf(m_templatePath).GetString()),
              LoadResText(kAllocTextCaption), MB_OK | MB_ICONWARNING, nullptr);
  return false;
}

void CNewAllocationDlg::OnOK() {
  if (m_book.Lines().empty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kAllocTextNoLines), LoadResText(kAllocTextCaption),
                MB_OK, nullptr);
    return;
  }
  // With the option off, differing totals are sent without a question.
  if (m_book.options.enforceTotalQty && !CheckTotals()) return;
  CTradeAllocRqstMsg equities;
  CTradeAllocRqstMsg options;
  const CQxCmdLineInfo& line = StationCmdLine();
  // Both requests get the same source letter and process number, whichever of them ends up with
  // lines.
  for (CTradeAllocRqstMsg* request : {&equities, &options}) {
    request->Source = line.StartedByManager ? 'M' : 'S';
    request->OriginPid = line.StartedByManager ? line.OriginPid : line.Pid;
  }
  // The book is empty after this, so no path below may return to the open dialog: there would be
  // nothing left to send again.
  m_book.MoveLinesInto(equities, options);
  // Without the order server's connection nothing can take the lines: they are dropped.
  if (StationSession().HasMainConnection()) {
    for (CTradeAllocRqstMsg* request : {&equities, &options}) {
      // When all executions are of one class, the other request has no lines and is not sent.
      if (request->Items.empty()) continue;
      StationSession().StampFromMainConnection(*request);
      // 0 when the dialog was run without an opener.
      request->SourceThreadId = m_openerId;
      StationSession().SendToServer(request);
    }
  }
  EndDialog(IDOK);
}

void RunTradeAllocation(CBaseFrame* opener, const std::vector<const CTradeUpdateItem*>& trades) {
  std::vector<int> ids;
  for (const CTradeUpdateItem* trade : trades) {
    // Null entries are dropped, and only the record numbers are passed on, so no trade pointer is
    // held while the dialog runs.
    if (trade) ids.push_back(trade->RecordId);
  }
  CNewAllocationDlg dialog(opener, ids);
  StationWindows().DoModal(&dialog, true);
  // Runs whichever button closed the dialog, so options and a template path stored before a Cancel
  // are saved too.
  StationSettings().SaveSection("Allocation");
}

// Takes the text from a message that already has the request's type; otherwise builds a request
// from the plain message and decodes it. A null message or a failed decode gives an empty text.
CString ReturnedAllocationText(CBaseMsg* msg) {
  if (!msg) return {};
  if (const auto* typed = dynamic_cast<const CTradeAllocRqstMsg*>(msg)) return typed->Text;
  CTradeAllocRqstMsg returned(msg);
  return returned.OrvDecode() ? returned.Text : CString();
}
