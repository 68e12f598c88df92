// The news service window's article list and its settings dialog.

#include <algorithm>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/Global.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kNewsServiceHeadings[] = {9001, 9030, 9031, 9003};
constexpr UINT kTextNewsServiceRefreshChoices[] = {9018, 9019, 9020, 9021, 9022};
constexpr UINT kTextNewsServiceLimit = 9016;
constexpr UINT kTextNewsServiceSettingsCaption = 9038;
constexpr UINT kTextNewsServiceAutomatic = 2600;
constexpr int kNewsServiceFillerWidth = 70;
constexpr int kNewsServiceInset = 4;

struct SNewsServiceSortOrder {
  int column;
  bool ascending;
};

int CompareNewsServiceRows(LPARAM first, LPARAM second, LPARAM order) {
  const auto* a = reinterpret_cast<const CRssFeedItem*>(first);
  const auto* b = reinterpret_cast<const CRssFeedItem*>(second);
  const auto* o = reinterpret_cast<const SNewsServiceSortOrder*>(order);
  int result = 0;
  switch (o->column) {
    case CSeekingAlphaListView::kDateColumn:
      result = a->published < b->published ? -1 : (a->published > b->published ? 1 : 0);
      break;
    case CSeekingAlphaListView::kAuthorColumn:
      result = a->author.Compare(b->author);
      break;
    case CSeekingAlphaListView::kSymbolsColumn:
      result = a->symbolText.Compare(b->symbolText);
      break;
    case CSeekingAlphaListView::kTitleColumn:
      result = a->title.Compare(b->title);
      break;
    default:
      break;
  }
  return o->ascending ? result : -result;
}

}  // namespace

IMPLEMENT_DYNCREATE(CSeekingAlphaListView, CReportListView)

BEGIN_MESSAGE_MAP(CSeekingAlphaListView, CReportListView)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CSeekingAlphaListView::CSeekingAlphaListView() = default;
CSeekingAlphaListView::~CSeekingAlphaListView() = default;

CSeekingAlphaFrame* CSeekingAlphaListView::Frame() const {
  return dynamic_cast<CSeekingAlphaFrame*>(GetParentFrame());
}

void CSeekingAlphaListView::OnInitialUpdate() {
  CReportListView::OnInitialUpdate();
  SetUpList(false);
  CSeekingAlphaFrame* frame = Frame();
  if (frame) frame->SetListView(this);
  if (frame && HasGlobal()) {
    const CSettingsSection section(TheGlobal().GetLayoutFileName(), frame->GetSection());
    BuildColumns(&section);
  } else {
    BuildColumns(nullptr);
  }
}

void CSeekingAlphaListView::BuildColumns(const CSettingsSection* section) {
  std::array<int, kColumnCount + 1> widths{-1, -1, -1, -1, -1};
  std::array<int, kColumnCount + 1> order{0, 1, 2, 3, 4};
  int ordered = 0;
  if (section) {
    section->IntList("ColWidths", "", widths.data(), kColumnCount + 1);
    section->IntList("RssColWidths", "", widths.data(), kColumnCount + 1);
    ordered = section->IntList("RssColumns", "", order.data(), kColumnCount);
  }
  std::copy_n(widths.begin(), kColumnCount, m_widths.begin());
  CRect client;
  GetClientRect(&client);
  const std::array<int, kColumnCount> defaults = {120, 115, 75,
                                                  std::max(client.Width() - 2 - 310, 150)};
  CListCtrl& list = GetListCtrl();
  for (int column = 0; column < kColumnCount; ++column) {
    const auto at = static_cast<std::size_t>(column);
    list.InsertColumn(column, LoadResText(kNewsServiceHeadings[at]), LVCFMT_LEFT,
                      m_widths[at] < 0 ? defaults[at] : m_widths[at]);
  }
  list.InsertColumn(kColumnCount, "", LVCFMT_LEFT, kNewsServiceFillerWidth);
  // Places not read keep their own column.
  for (int i = std::max(ordered, 0); i < kColumnCount; ++i) order[static_cast<std::size_t>(i)] = i;
  // Taken only when it names each column once.
  unsigned seen = 0;
  for (int i = 0; i < kColumnCount; ++i) {
    const int column = order[static_cast<std::size_t>(i)];
    if (column >= 0 && column < kColumnCount) seen |= 1u << column;
  }
  if (seen == (1u << kColumnCount) - 1) list.SetColumnOrderArray(kColumnCount + 1, order.data());
  m_columnsBuilt = true;
  ShowSortMark(m_sortColumn, m_ascending);
}

std::array<int, CSeekingAlphaListView::kColumnCount> CSeekingAlphaListView::ColumnWidths() const {
  std::array<int, kColumnCount> widths = m_widths;
  if (!m_columnsBuilt) return widths;
  for (int column = 0; column < kColumnCount; ++column) {
    widths[static_cast<std::size_t>(column)] = GetListCtrl().GetColumnWidth(column);
  }
  return widths;
}

void CSeekingAlphaListView::SetColumnWidth(int column, int width) {
  m_widths[static_cast<std::size_t>(column)] = width;
  if (m_columnsBuilt) GetListCtrl().SetColumnWidth(column, width);
}

void CSeekingAlphaListView::SaveColumns(const CSettingsSection& section) const {
  if (!m_columnsBuilt) return;
  std::array<int, kColumnCount + 1> order{0, 1, 2, 3, 4};
  GetListCtrl().GetColumnOrderArray(order.data(), kColumnCount + 1);
  section.SetIntListNonNeg("RssColumns", order.data(), kColumnCount);
  const std::array<int, kColumnCount> widths = ColumnWidths();
  section.SetIntList("RssColWidths", widths.data(), kColumnCount);
  if (const CSeekingAlphaFrame* frame = Frame()) {
    section.SetColour("ItemBg", frame->Settings().itemBg);
    section.SetColour("ItemText", frame->Settings().itemText);
  }
}

void CSeekingAlphaListView::ApplyColours() {
  const CSeekingAlphaFrame* frame = Frame();
  if (!frame) return;
  GetListCtrl().SetBkColor(frame->Settings().itemBg);
  GetListCtrl().SetTextBkColor(frame->Settings().itemBg);
  GetListCtrl().SetTextColor(frame->Settings().itemText);
  Invalidate();
}

int CSeekingAlphaListView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

CRssFeedItem* CSeekingAlphaListView::ItemAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<CRssFeedItem*>(GetListCtrl().GetItemData(row));
}

void CSeekingAlphaListView::AddItem(CRssFeedItem* item) {
  const CSeekingAlphaFrame* frame = Frame();
  if (!item || !frame ||
      !NewsServiceItemShown(*item, frame->Settings().multiSymbol, frame->EnteredSymbol(),
                            frame->SymbolSet())) {
    return;
  }
  CListCtrl& list = GetListCtrl();
  const int row = list.InsertItem(list.GetItemCount(), "");
  if (row >= 0) list.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
}

void CSeekingAlphaListView::RefillList() {
  GetListCtrl().DeleteAllItems();
  CSeekingAlphaFrame* frame = Frame();
  if (frame && HasGlobal()) {
    for (const auto& [key, channel] : frame->Channels()) {
      for (const auto& [link, item] : channel->items) AddItem(item.get());
    }
  }
  SortByColumn(m_sortColumn, false);
}

void CSeekingAlphaListView::SortByColumn(int column, bool flip) {
  PushWaitCursor();
  if (flip) m_ascending = !m_ascending;
  m_sortColumn = column;
  SNewsServiceSortOrder order{column, m_ascending};
  GetListCtrl().SortItems(CompareNewsServiceRows, reinterpret_cast<DWORD_PTR>(&order));
  if (m_columnsBuilt) ShowSortMark(column, m_ascending);
  Invalidate();
  PopWaitCursor();
}

void CSeekingAlphaListView::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* view = reinterpret_cast<const NMLISTVIEW*>(header);
  if (view->iSubItem < kColumnCount) SortByColumn(view->iSubItem, true);
}

CString CSeekingAlphaListView::DateText(const CRssFeedItem& item) {
  if (item.published == UndatedTime()) return item.pubDate;
  return CString(FormatLocalTime(item.published, "%m/%d/%Y %H:%M ").c_str());
}

CString CSeekingAlphaListView::CellText(int row, int column) const {
  const CRssFeedItem* item = ItemAt(row);
  if (!item) return CString();
  switch (column) {
    case kDateColumn:
      return DateText(*item);
    case kAuthorColumn:
      return item->author;
    case kSymbolsColumn:
      return item->symbolText;
    case kTitleColumn:
      return item->title;
    default:
      return CString();
  }
}

void CSeekingAlphaListView::DrawRow(CDC* dc, int row, const CRect& rowRect) {
  const CRssFeedItem* item = ItemAt(row);
  const CSeekingAlphaFrame* frame = Frame();
  if (!item || !frame) return;
  const bool selected = (GetListCtrl().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : frame->Settings().itemBg;
  const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : frame->Settings().itemText;
  dc->FillSolidRect(rowRect, back);
  CFont* unread = item->read ? nullptr : m_unreadFont.Get(*dc, frame->Settings().unreadStyle);
  CFont* old = unread ? dc->SelectObject(unread) : nullptr;
  for (const SCell& cell : LayOutCells()) {
    if (cell.column >= kColumnCount) continue;
    const CRect rect(rowRect.left + cell.left, rowRect.top, rowRect.left + cell.left + cell.width,
                     rowRect.bottom);
    DrawCellText(*dc, rect, CellText(row, cell.column), fore, DT_LEFT, kNewsServiceInset);
  }
  if (old) dc->SelectObject(old);
}

void CSeekingAlphaListView::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (!(change->uChanged & LVIF_STATE)) return;
  // Read once the trader has moved off it.
  if ((change->uOldState & LVIS_FOCUSED) && !(change->uNewState & LVIS_FOCUSED)) {
    if (CRssFeedItem* item = ItemAt(change->iItem); item && !item->read) {
      MarkItemRead(*item);
      Invalidate();
    }
  }
}

void CSeekingAlphaListView::MarkSelected(bool read) {
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list.GetNextItem(row, LVNI_SELECTED)) {
    list.SetItemState(row, 0, LVIS_FOCUSED);
    if (CRssFeedItem* item = ItemAt(row)) {
      if (read) {
        MarkItemRead(*item);
      } else {
        MarkItemUnread(*item);
      }
    }
  }
  Invalidate();
}

void CSeekingAlphaListView::OpenSelectedItem() {
  CRssFeedItem* item = ItemAt(GetListCtrl().GetSelectionMark());
  if (!item) return;
  MarkItemRead(*item);
  Invalidate();
  OpenFeedLink(this, item->link);
}

void CSeekingAlphaListView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OpenSelectedItem();
}

void CSeekingAlphaListView::DeleteSelected() {
  CListCtrl& list = GetListCtrl();
  if (list.GetNextItem(-1, LVNI_SELECTED) < 0) return;
  PushWaitCursor();
  int focusedAt = 0;
  const OrvTime now = GetClock().Now();
  for (int row = 0; row < list.GetItemCount();) {
    const UINT state = list.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    if (!(state & LVIS_SELECTED)) {
      ++row;
      continue;
    }
    if (state & LVIS_FOCUSED) focusedAt = row;
    CRssFeedItem* item = ItemAt(row);
    list.DeleteItem(row);
    if (item) DeleteFeedItem(*item, now, true);
  }
  if (focusedAt < list.GetItemCount()) {
    list.SetItemState(focusedAt, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(focusedAt);
  }
  PopWaitCursor();
}

void CSeekingAlphaListView::OnRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMenu menu;
  if (!menu.LoadMenu(CSeekingAlphaFrame::kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  CPoint point;
  GetCursorPos(&point);
  if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, Frame());
}

void CSeekingAlphaListView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_DELETE) {
    DeleteSelected();
    return;
  }
  CReportListView::OnKeyDown(key, repeat, flags);
}

// --- Settings ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSeekingAlphaSettingsDlg, CDialog)
ON_BN_CLICKED(CSeekingAlphaSettingsDlg::kDefaults, OnDefaults)
END_MESSAGE_MAP()

CSeekingAlphaSettingsDlg::CSeekingAlphaSettingsDlg(const SNewsServiceSettings& current,
                                                   CWnd* parent)
    : CDialog(kTemplate, parent), settings(current) {}

BOOL CSeekingAlphaSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_background.SubclassDlgItem(kBackground, this);
  m_background.SetDefaultColor(RGB(24, 24, 24));
  m_background.SetDefaultText(LoadResText(kTextNewsServiceAutomatic));
  m_text.SubclassDlgItem(kText, this);
  m_text.SetDefaultColor(RGB(230, 230, 230));
  m_text.SetDefaultText(LoadResText(kTextNewsServiceAutomatic));
  m_columns.SubclassDlgItem(kColumnList, this);
  for (const UINT heading : kNewsServiceHeadings) m_columns.AddString(LoadResText(heading));
  // The title is always shown.
  m_columns.Enable(CSeekingAlphaListView::kTitleColumn, FALSE);
  if (auto* refresh = static_cast<CComboBox*>(GetDlgItem(kRefresh))) {
    for (const UINT text : kTextNewsServiceRefreshChoices) refresh->AddString(LoadResText(text));
  }
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCacheSpin))) spin->SetRange(0, 14);
  ShowValues();
  return TRUE;
}

void CSeekingAlphaSettingsDlg::ShowValues() {
  m_background.SetColor(settings.itemBg);
  m_text.SetColor(settings.itemText);
  for (int entry = 0; entry < CSeekingAlphaListView::kColumnCount; ++entry) {
    m_columns.SetCheck(entry, settings.columns[static_cast<std::size_t>(entry)] ? 1 : 0);
  }
  if (auto* refresh = static_cast<CComboBox*>(GetDlgItem(kRefresh))) {
    refresh->SetCurSel(std::clamp(settings.refreshChoice, 0, 4));
  }
  SetDlgItemInt(kCacheEdit, static_cast<UINT>(settings.cacheLimit), FALSE);
  CheckRadioButton(kBold, kItalic, settings.unreadStyle == 0 ? kBold : kItalic);
  CheckDlgButton(kMultiSymbol, settings.multiSymbol ? BST_CHECKED : BST_UNCHECKED);
}

void CSeekingAlphaSettingsDlg::OnDefaults() {
  settings.itemBg = m_background.GetDefaultColor();
  settings.itemText = m_text.GetDefaultColor();
  settings.columns = {true, true, true, true};
  settings.refreshChoice = 0;
  settings.unreadStyle = 0;
  settings.multiSymbol = false;
  settings.cacheLimit = 5;
  ShowValues();
}

void CSeekingAlphaSettingsDlg::OnOK() {
  BOOL number = FALSE;
  const int limit = static_cast<int>(GetDlgItemInt(kCacheEdit, &number, TRUE));
  if (!number || limit < 0 || limit > 14) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNewsServiceLimit),
                LoadResText(kTextNewsServiceSettingsCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* edit = GetDlgItem(kCacheEdit)) edit->SetFocus();
    return;
  }
  settings.itemBg = m_background.GetColor();
  settings.itemText = m_text.GetColor();
  for (int entry = 0; entry < CSeekingAlphaListView::kColumnCount; ++entry) {
    settings.columns[static_cast<std::size_t>(entry)] = m_columns.GetCheck(entry) != 0;
  }
  settings.columns[CSeekingAlphaListView::kTitleColumn] = true;
  if (const auto* refresh = static_cast<const CComboBox*>(GetDlgItem(kRefresh))) {
    settings.refreshChoice = std::max(refresh->GetCurSel(), 0);
  }
  settings.unreadStyle = IsDlgButtonChecked(kItalic) == BST_CHECKED ? 1 : 0;
  settings.multiSymbol = IsDlgButtonChecked(kMultiSymbol) == BST_CHECKED;
  settings.cacheLimit = limit;
  CDialog::OnOK();
}
