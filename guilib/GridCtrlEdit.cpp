// The grid's editing with the owner's veto, its clipboard text, sorting, filter marks,
// enabling, the saved selection across row changes, and its text file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "guilib/GridCtrl.h"
#include "guilib/InPlaceEdit.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"

// --- Editing ---

void CGridCtrl::OnEditCell(int row, int col, CPoint point, UINT ch) {
  m_TitleTip.Hide();
  if (!IsValid(row, col) || !IsCellEditable(row, col)) return;
  EnsureVisible(row, col);
  CRect rect;
  if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return;
  m_nextEditLimit = 0;
  if (SendMessageToParent(row, col, static_cast<int>(LVN_BEGINLABELEDIT)) < 0) return;
  const int limit = std::exchange(m_nextEditLimit, 0);
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  cell->Edit(row, col, rect, point, IDC_INPLACE_CONTROL, ch);
  if (auto* edit = limit > 0 ? dynamic_cast<CEdit*>(cell->GetEditWnd()) : nullptr) {
    edit->SetLimitText(static_cast<UINT>(limit));
  }
}

void CGridCtrl::EndEditing() {
  CGridCellBase* cell =
      IsValid(m_idCurrentCell) ? GetCell(m_idCurrentCell.row, m_idCurrentCell.col) : nullptr;
  if (cell) cell->EndEdit();
}

BOOL CGridCtrl::ValidateEdit(int row, int col, const char* text) {
  CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->ValidateEdit(text) : TRUE;
}

void CGridCtrl::OnEndEditCell(int row, int col, const CString& text) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  const CString old = cell->GetText();
  if (old != text) {
    cell->SetText(text);
    if (ValidateEdit(row, col, text) &&
        SendMessageToParent(row, col, static_cast<int>(LVN_ENDLABELEDIT)) >= 0) {
      SetModified(TRUE, row, col);
      RedrawCell(row, col);
    } else if ((cell = GetCell(row, col)) != nullptr) {
      cell->SetText(old);
    }
  }
  if ((cell = GetCell(row, col)) != nullptr) cell->OnEndEdit();
}

BOOL CGridCtrl::ValidateAndModifyCellContents(int row, int col, const char* text) {
  if (!IsCellEditable(row, col)) return FALSE;
  if (SendMessageToParent(row, col, static_cast<int>(LVN_BEGINLABELEDIT)) < 0) return FALSE;
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return FALSE;
  const CString old = cell->GetText();
  if (old == text) return FALSE;
  cell->SetText(text);
  if (ValidateEdit(row, col, text) &&
      SendMessageToParent(row, col, static_cast<int>(LVN_ENDLABELEDIT)) >= 0) {
    SetModified(TRUE, row, col);
    RedrawCell(row, col);
    return TRUE;
  }
  if ((cell = GetCell(row, col)) != nullptr) cell->SetText(old);
  return FALSE;
}

bool CGridCtrl::IsChildGrid(HWND hwnd) const {
  CWnd* child = CWnd::FromHandle(hwnd);
  return child && child->IsKindOf(RUNTIME_CLASS(CGridCtrl)) && child->GetOwner() == this;
}

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const UINT code = header ? NarrowGridCode(header->code) : 0;
  if (header && header->idFrom == IDC_INPLACE_CONTROL && code == LVN_ENDLABELEDIT) {
    if (!GetSafeHwnd()) return TRUE;
    const auto* info = reinterpret_cast<const GV_DISPINFO*>(lParam);
    OnEndEditCell(info->item.row, info->item.col, info->item.strText);
    const auto key = static_cast<UINT>(info->item.lParam);
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) HandleKey(key);
    if (result) *result = 0;
    return TRUE;
  }
  // A child grid's clicks, edits and column sizing go on to this grid's owner, from the child.
  if (header && header->idFrom == kChildGridId && IsChildGrid(header->hwndFrom) &&
      (code == NM_CLICK || code == NM_RCLICK || code == LVN_ENDLABELEDIT || code == HDN_ENDTRACK)) {
    const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    const LRESULT answer = SendMessageToParent(nm->iRow, nm->iColumn, static_cast<int>(code),
                                               reinterpret_cast<UINT_PTR>(header->hwndFrom));
    if (result) *result = answer;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

void CGridCtrl::ClearCells(CCellRange range) {
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row)
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col)
      if (IsCellVisible(row, col)) ValidateAndModifyCellContents(row, col, "");
  Refresh();
}

// --- Clipboard ---

CString CGridCtrl::SelectionText() {
  const CCellRange range = GetSelectedCellRange();
  CString text;
  if (!IsValid(range)) return text;
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
    if (GetRowHeight(row) <= 0) continue;
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
      if (GetColumnWidth(col) <= 0) continue;
      if (IsCellSelected(row, col)) text += GetItemText(row, col);
      if (col != range.GetMaxCol()) text += "\t";
    }
    if (row != range.GetMaxRow()) text += "\r\n";
  }
  return text;
}

COleDataSource* CGridCtrl::CopyTextFromGrid() {
  const CCellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return nullptr;
  SendCacheHint(range);
  const CString text = SelectionText();
  SendCacheHint(CCellRange());
  auto source = std::make_unique<COleDataSource>();
  if (!source->CacheGlobalData(CF_TEXT, GlobalAllocText(text))) return nullptr;
  return source.release();
}

void CGridCtrl::CutSelectedText() {
  if (!m_bEditable) return;
  const SelectionMap selected = m_SelectedCellMap;
  for (const auto& [key, cell] : selected) ValidateAndModifyCellContents(cell.row, cell.col, "");
}

BOOL CGridCtrl::PasteTextToGrid(CCellID cell, const CString& text, BOOL selectPasted) {
  if (!IsValid(cell) || !IsCellEditable(cell)) return FALSE;
  CCellRange pasted(cell.row, cell.col, -1, -1);
  int row = cell.row;
  int start = 0;
  const std::string& s = text.Str();
  while (start <= static_cast<int>(s.size()) && row >= 0 && row < m_nRows) {
    while (row < m_nRows && GetRowHeight(row) <= 0) ++row;
    if (row >= m_nRows) break;
    std::size_t end = s.find('\n', static_cast<std::size_t>(start));
    if (end == std::string::npos) end = s.size();
    const std::string line =
        s.substr(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
    int col = cell.col;
    std::size_t from = 0;
    while (from <= line.size()) {
      std::size_t to = line.find_first_of("\t,", from);
      if (to == std::string::npos) to = line.size();
      while (col < m_nCols && GetColumnWidth(col) <= 0) ++col;
      if (col >= m_nCols) break;
      CString value(line.substr(from, to - from).c_str());
      value.Trim();
      ValidateAndModifyCellContents(row, col, value);
      SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
      pasted.SetMaxRow(std::max(pasted.GetMaxRow(), row));
      pasted.SetMaxCol(std::max(pasted.GetMaxCol(), col));
      ++col;
      from = to + 1;
    }
    start = static_cast<int>(end) + 1;
    ++row;
    if (end >= s.size()) break;
  }
  if (selectPasted) {
    SetSelectedRange(pasted, TRUE, TRUE);
  } else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

void CGridCtrl::OnEditCopy() {
  if (COleDataSource* source = CopyTextFromGrid()) source->SetClipboard();
}

void CGridCtrl::OnEditCut() {
  if (!m_bEditable) return;
  OnEditCopy();
  CutSelectedText();
}

void CGridCtrl::OnEditPaste() {
  if (!m_bEditable) return;
  CCellID target;
  const CCellRange range = GetSelectedCellRange();
  if (IsValid(range)) {
    target = range.GetTopLeft();
  } else if (IsValid(m_idCurrentCell)) {
    target = m_idCurrentCell;
  } else {
    target = GetTopleftNonFixedCell();
  }
  if (!IsValid(target)) return;
  CGridCellBase* cell = GetCell(target.row, target.col);
  if (cell && cell->IsEditing() && cell->GetEditWnd()) {
    cell->GetEditWnd()->SendMessage(WM_PASTE, 0, 0);
    return;
  }
  COleDataObject data;
  if (!data.AttachClipboard() || !data.IsDataAvailable(CF_TEXT)) return;
  CString text;
  if (!ReadTextBlock(data.GetGlobalData(CF_TEXT), CF_TEXT, kMaxExternalClipboardBytes, text))
    return;
  PasteTextToGrid(target, text);
}

void CGridCtrl::OnEditSelectAll() {
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col,
                      static_cast<int>(LVN_ITEMCHANGING));
  SelectAllCells();
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(LVN_ITEMCHANGED));
}

// --- Sorting ---

BOOL CGridCtrl::SortItems(int col, BOOL ascending, LPARAM data) {
  SetSortColumn(col);
  SetSortAscending(ascending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  // The owner sorts, calling back with its compare function and its own user value.
  (void)data;
  if (!m_pfnCompare) return FALSE;
  SendMessageToParent(0, col, static_cast<int>(LVN_COLUMNCLICK));
  return TRUE;
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE compare, LPARAM data, BOOL ascending, LPARAM) {
  return SortItems(compare, m_nSortColumn, ascending, data, m_nFixedRows, -1);
}

namespace {

// A sort column's cell with the place of its row.
struct SortEntry {
  LPARAM cell;
  int row;
};

// Sorts entries [first, last) in place, stable, with scratch as room for a left half. The
// halving keeps each part's cells in the nearer caches once it is small enough, the depth is the
// logarithm of the count, and parts already in order cost one comparison.
// A cell's text usually lies within its first 48 bytes, which may cross into a second line.
inline void FetchCell(LPARAM cell) {
  const auto* bytes = reinterpret_cast<const char*>(cell);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 47);
}

template <typename After>
void MergeSort(SortEntry* entries, SortEntry* scratch, std::size_t first, std::size_t last,
               std::size_t total, const After& after) {
  if (last - first < 2) return;
  // Parts are first met smallest, in order: a small part asks for the next one's cells.
  constexpr std::size_t kSmall = 16;
  if (last - first <= kSmall && (last - first) * 2 > kSmall)
    for (std::size_t i = last; i < last + kSmall && i < total; ++i) FetchCell(entries[i].cell);
  const std::size_t middle = first + (last - first) / 2;
  MergeSort(entries, scratch, first, middle, total, after);
  MergeSort(entries, scratch, middle, last, total, after);
  if (!after(entries[middle - 1], entries[middle])) return;
  // The left half moves aside; scratch holds at most half the entries.
  std::copy(entries + first, entries + middle, scratch);
  // Cells lie scattered on the heap, a cache miss each: ask for those the merge reaches soon.
  constexpr std::size_t kFetchAhead = 16;
  const std::size_t leftCount = middle - first;
  std::size_t l = 0;
  std::size_t r = middle;
  std::size_t out = first;
  while (l < leftCount && r < last) {
    if (after(scratch[l], entries[r])) {
      entries[out++] = entries[r++];
      if (r + kFetchAhead < last) FetchCell(entries[r + kFetchAhead].cell);
    } else {
      entries[out++] = scratch[l++];
      if (l + kFetchAhead < leftCount) FetchCell(scratch[l + kFetchAhead].cell);
    }
  }
  std::copy(scratch + l, scratch + leftCount, entries + out);
}

}  // namespace

bool CGridCtrl::SortableRange(int col, int low, int& high) const {
  if (col < 0 || col >= m_nCols || m_bVirtualMode) return false;
  if (high == -1) high = m_nRows - 1;
  return low >= 0 && high < m_nRows && low < high;
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data, int low,
                          int high) {
  if (!compare || !SortableRange(col, low, high)) return FALSE;
  // The owner's compare function is the cost: a merge sort asks it about a third fewer questions
  // than a quicksort and never exchanges rows that compare equal. It runs on the sort column's
  // cells gathered with their rows' places; the rows follow in one pass at the end.
  const auto count = static_cast<std::size_t>(high) - static_cast<std::size_t>(low) + 1;
  std::vector<SortEntry> entries(count);
  constexpr std::size_t kFetchAhead = 16;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = static_cast<std::size_t>(low) + i;
    if (i + kFetchAhead < count) __builtin_prefetch(m_RowData[row + kFetchAhead].data() + col);
    entries[i] = {reinterpret_cast<LPARAM>(m_RowData[row][static_cast<std::size_t>(col)]),
                  static_cast<int>(row)};
  }
  // Ascending, a goes after b when it compares greater; descending, when it compares less.
  const auto after = [&](const SortEntry& a, const SortEntry& b) {
    const int c = compare(a.cell, b.cell, data);
    return ascending ? c > 0 : c < 0;
  };
  std::vector<SortEntry> scratch(count / 2 + 1);
  MergeSort(entries.data(), scratch.data(), 0, count, count, after);
  std::vector<int> rows(count);
  for (std::size_t i = 0; i < count; ++i) rows[i] = entries[i].row;
  MoveRowsInto(low, rows);
  return TRUE;
}

template <typename Entry, typename MakeEntry, typename Less>
BOOL CGridCtrl::SortRowsByKeys(const MakeEntry& make, const Less& less, BOOL ascending) {
  const int col = m_nSortColumn;
  const int low = m_nFixedRows;
  int high = -1;
  if (!SortableRange(col, low, high)) return FALSE;
  const auto count = static_cast<std::size_t>(high) - static_cast<std::size_t>(low) + 1;
  std::vector<Entry> entries(count);
  // Each key costs a miss on the row's cell list and one on the cell: both asked for ahead.
  constexpr std::size_t kFetchAhead = 16;
  const auto column = static_cast<std::size_t>(col);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = static_cast<std::size_t>(low) + i;
    if (i + 2 * kFetchAhead < count)
      __builtin_prefetch(m_RowData[row + 2 * kFetchAhead].data() + col);
    if (i + kFetchAhead < count)
      FetchCell(reinterpret_cast<LPARAM>(m_RowData[row + kFetchAhead][column]));
    entries[i] = make(m_RowData[row][column], static_cast<int>(row));
  }
  // A stable sort: rows with equal keys keep their order both ways, as the merge sort keeps
  // those that compare equal.
  if (ascending) {
    std::stable_sort(entries.begin(), entries.end(), less);
  } else {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return less(b, a); });
  }
  std::vector<int> rows(count);
  for (std::size_t i = 0; i < count; ++i) rows[i] = entries[i].row;
  MoveRowsInto(low, rows);
  return TRUE;
}

BOOL CGridCtrl::SortItemsByKey(PFNGRIDSORTKEY key, LPARAM data, BOOL ascending) {
  if (!key) return FALSE;
  struct Entry {
    double key;
    int row;
  };
  const auto make = [&](const CGridCellBase* cell, int row) {
    const double k = key(cell, data);
    return Entry{std::isnan(k) ? -std::numeric_limits<double>::infinity() : k, row};
  };
  return SortRowsByKeys<Entry>(
      make, [](const Entry& a, const Entry& b) { return a.key < b.key; }, ascending);
}

BOOL CGridCtrl::SortItemsByText(BOOL ascending) {
  // The first eight bytes as one number in byte order, which decides most comparisons; the rest
  // of a longer text is compared only between rows whose first eight bytes are the same.
  struct Entry {
    std::uint64_t head;
    const char* rest;  // null when the text ended within its first eight bytes
    int row;
  };
  const auto make = [](const CGridCellBase* cell, int row) {
    const char* text = cell ? cell->GetText() : "";
    if (!text) text = "";
    std::uint64_t head = 0;
    int n = 0;
    for (; n < 8 && text[n] != '\0'; ++n) {
      head |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[n])) << (56 - 8 * n);
    }
    return Entry{head, n == 8 ? text + 8 : nullptr, row};
  };
  // Equal heads with a NUL in them are equal texts; without one, both texts go on.
  const auto less = [](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    return a.rest && b.rest && std::strcmp(a.rest, b.rest) < 0;
  };
  return SortRowsByKeys<Entry>(make, less, ascending);
}

BOOL CGridCtrl::RotateRows(int first, int last, int by) {
  if (m_bVirtualMode || first < m_nFixedRows || last >= m_nRows || first > last) return FALSE;
  const int count = last - first + 1;
  const int shift = ((by % count) + count) % count;
  if (shift == 0) return TRUE;
  constexpr UINT kPlaceStates = GVIS_FOCUSED | GVIS_SELECTED | GVIS_DROPHILITED;
  auto placeState = [&](int row, int col) {
    const CGridCellBase* cell =
        m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    return cell ? cell->GetState() & kPlaceStates : 0U;
  };
  // Only the places that hold such a state are put back; most rows hold none.
  std::vector<std::pair<CCellID, UINT>> held;
  for (int row = first; row <= last; ++row)
    for (int col = 0; col < m_nCols; ++col)
      if (const UINT state = placeState(row, col)) held.emplace_back(CCellID(row, col), state);
  const auto begin = m_RowData.begin() + first;
  std::rotate(begin, begin + (count - shift), begin + count);
  const auto heights = m_arRowHeights.begin() + first;
  std::rotate(heights, heights + (count - shift), heights + count);
  auto setPlaceState = [&](int row, int col, UINT state) {
    CGridCellBase* cell = m_RowData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell) cell->SetState((cell->GetState() & ~kPlaceStates) | state);
  };
  for (const auto& [at, state] : held)
    setPlaceState(first + (at.row - first + shift) % count, at.col, 0);
  for (const auto& [at, state] : held) setPlaceState(at.row, at.col, state);
  return TRUE;
}

void CGridCtrl::MoveRowsInto(int low, std::vector<int>& rows) {
  // Each cycle of the permutation moves its rows along once; a place is marked done by its
  // entry becoming -1.
  const std::size_t count = rows.size();
  for (std::size_t start = 0; start < count; ++start) {
    if (rows[start] < 0) continue;
    const std::size_t first = static_cast<std::size_t>(low) + start;
    GridRow held = std::move(m_RowData[first]);
    const int heldHeight = m_arRowHeights[first];
    std::size_t at = start;
    for (;;) {
      const auto from = static_cast<std::size_t>(rows[at]);
      rows[at] = -1;
      const std::size_t place = static_cast<std::size_t>(low) + at;
      if (from == first) {
        m_RowData[place] = std::move(held);
        m_arRowHeights[place] = heldHeight;
        break;
      }
      m_RowData[place] = std::move(m_RowData[from]);
      m_arRowHeights[place] = m_arRowHeights[from];
      at = from - static_cast<std::size_t>(low);
    }
  }
}

// --- Filter marks ---

BOOL CGridCtrl::SetFiltered(int col, bool filtered) {
  if (col < 0 || col >= kGridFilterColumns) return FALSE;
  m_bFiltered[col] = filtered;
  return TRUE;
}

bool CGridCtrl::GetFiltered(int col) const {
  return col >= 0 && col < kGridFilterColumns && m_bFiltered[col];
}

void CGridCtrl::ClearFiltered() {
  for (bool& mark : m_bFiltered) mark = false;
}

// --- Enabling ---

BOOL CGridCtrl::SetItemEnable(int row, int col, BOOL enable) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  if (enable) {
    cell->SetState(cell->GetState() & ~GVIS_READONLY);
    cell->SetCanBeEnabled(TRUE);
  } else {
    cell->SetState(cell->GetState() | GVIS_READONLY);
  }
  return TRUE;
}

BOOL CGridCtrl::SetItemCanBeEnabled(int row, int col, BOOL can) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
  if (!cell) return FALSE;
  cell->SetCanBeEnabled(can);
  return TRUE;
}

BOOL CGridCtrl::CanCellBeEnabled(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->CanBeEnabled() : FALSE;
}

// --- Saved selection ---

void CGridCtrl::SaveSelectedRows(std::vector<int>& rows) const {
  rows.clear();
  for (int row = 0; row < m_nRows; ++row)
    if (IsCellSelected(row, 0)) rows.push_back(row);
}

void CGridCtrl::RestoreSelectedRows(const std::vector<int>& rows, int row, BOOL deleted) {
  for (int saved : rows) {
    if (deleted) {
      if (saved == row) continue;
      if (saved > row) --saved;
    } else if (saved >= row) {
      ++saved;
    }
    if (saved >= 0 && saved < m_nRows) SelectRow(saved, TRUE);
  }
}

// --- Files ---

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void ReportFileError(const char* fileName) {
  CString text;
  text.Format("%s could not be opened.", fileName ? fileName : "");
  AppMessageBox(text, MB_ICONEXCLAMATION);
}

// One line, whole, without its newline; false at the end of the file. A line longer than
// `limit` sets `tooLong`.
bool ReadLine(std::FILE* f, std::string& line, std::size_t limit, bool& tooLong) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() >= limit) {
      tooLong = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// The tokens of a line: an empty token at the very end ends the line; one between two
// separators is empty text.
std::vector<CString> Tokens(const std::string& line, char separator) {
  std::vector<CString> tokens;
  std::size_t from = 0;
  while (from < line.size()) {
    std::size_t to = line.find(separator, from);
    if (to == std::string::npos) to = line.size();
    tokens.emplace_back(line.substr(from, to - from).c_str());
    from = to + 1;
  }
  return tokens;
}
}  // namespace

BOOL CGridCtrl::Save(const char* fileName, char separator) {
  File f(fileName ? std::fopen(fileName, "w") : nullptr);
  if (!f) {
    ReportFileError(fileName);
    return FALSE;
  }
  bool ok = true;
  for (int row = 0; row < m_nRows && ok; ++row)
    for (int col = 0; col < m_nCols && ok; ++col) {
      ok = std::fputs(GetItemText(row, col), f.get()) >= 0 &&
           std::fputc(col == m_nCols - 1 ? '\n' : separator, f.get()) != EOF;
    }
  ok = ok && std::fflush(f.get()) == 0;
  if (!ok) {
    AppMessageBox("Unable to save grid list", MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

BOOL CGridCtrl::Load(const char* fileName, char separator) {
  if (m_bVirtualMode) return FALSE;
  File f(fileName ? std::fopen(fileName, "r") : nullptr);
  if (!f) {
    ReportFileError(fileName);
    return FALSE;
  }
  DeleteAllItems();
  std::string line;
  bool tooLong = false;
  bool first = true;
  while (ReadLine(f.get(), line, kGridMaxLineLength, tooLong)) {
    const std::vector<CString> tokens = Tokens(line, separator);
    if (first) {
      for (const CString& heading : tokens)
        InsertColumn(heading, DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1);
      first = false;
      continue;
    }
    const int row = InsertRow(tokens.empty() ? "" : tokens[0].GetString(), -1);
    for (std::size_t i = 1; i < tokens.size() && static_cast<int>(i) < m_nCols; ++i)
      SetItemText(row, static_cast<int>(i), tokens[i]);
  }
  if (tooLong || std::ferror(f.get())) {
    AppMessageBox("Unable to load grid data", MB_ICONEXCLAMATION);
    return FALSE;
  }
  AutoSizeColumns(m_nAutoSizeColumnStyle);
  return TRUE;
}
