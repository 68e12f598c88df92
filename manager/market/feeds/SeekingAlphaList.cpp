// The news service window's article list and its settings dialog.

#include <algorithm>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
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

// Shows the cached news items that pass the frame's filter as rows, and lets the user edit the
// window's settings. One column table supplies the titles, cell texts and sort comparisons, and
// its column ids also index the dialog's check boxes. Rows hold plain pointers to items owned by
// the cache, and adding rows leaves them unsorted until SortByColumn runs. The dialog works on its
// own copy of the settings, which the frame takes over only after OK.
constexpr UINT kTextNewsServiceRefreshChoices[] = {9018, 9019, 9020, 9021, 9022};
constexpr UINT kTextNewsServiceSettingsCaption = 9038;
constexpr SClickMenuPopup kNewsServiceHeaderMenu[] = {{0, 2613}, {1, 2614}};

using Item = CRssFeedItem;
using Ctx = SFeedCellContext;
constexpr ColumnAlign kNewsServiceLeft = ColumnAlign::kLeft;

// Builds the text and comparison functions for a column that shows one string field as it stands.
// The field is a template argument, so the lambdas capture nothing.
template <CString CRssFeedItem::*Field>
SColumnCells<Item, Ctx> NewsServiceWords() {
  return {.text = [](const Item& item, const Ctx&) { return item.*Field; },
          .compare = [](const Item& a, const Item& b,
                        const Ctx&) { return (a.*Field).Compare(b.*Field); }};
}

// Every column sorts. The title takes what the window's width leaves (0 here).
const SColumn<Item, Ctx> kNewsServiceColumns[] = {
    {CSeekingAlphaListView::kDateColumn,
     9001U,
     kNewsServiceLeft,
     120,
     {.text = [](const Item& item,
                 const Ctx& ctx) { return CSeekingAlphaListView::DateText(item, ctx.locale); },
      .compare =
          [](const Item& a, const Item& b, const Ctx&) {
            // Compared rather than subtracted, so the difference of two times never has to fit
            // into an int.
            return a.published < b.published ? -1 : (a.published > b.published ? 1 : 0);
          }}},
    {CSeekingAlphaListView::kAuthorColumn, 9030U, kNewsServiceLeft, 115,
     NewsServiceWords<&CRssFeedItem::author>()},
    {CSeekingAlphaListView::kSymbolsColumn, 9031U, kNewsServiceLeft, 75,
     NewsServiceWords<&CRssFeedItem::symbolText>()},
    {CSeekingAlphaListView::kTitleColumn, 9003U, kNewsServiceLeft, 0,
     NewsServiceWords<&CRssFeedItem::title>()},
};

// The table is built on the first call and then kept, so the returned reference stays valid for
// later callers.
const FeedColumnTable& NewsServiceColumns() {
  static const FeedColumnTable table{kNewsServiceColumns, {.present = &FeedItemListed}};
  return table;
}

struct SNewsServiceSortOrder {
  int column;
  bool ascending;
};

// SortItems passes each row's item pointer and the address of the sort order. The empty context is
// enough because none of the column comparisons reads it. Descending order negates the result, so
// equal items stay equal.
int CompareNewsServiceRows(LPARAM first, LPARAM second, LPARAM order) {
  const auto* o = reinterpret_cast<const SNewsServiceSortOrder*>(order);
  const int result = NewsServiceColumns().Compare(*reinterpret_cast<const CRssFeedItem*>(first),
                                                  *reinterpret_cast<const CRssFeedItem*>(second),
                                                  o->column, SFeedCellContext{});
  return o->ascending ? result : -result;
}

}  // namespace

IMPLEMENT_DYNCREATE(CSeekingAlphaListView, CFeedListView)

BEGIN_MESSAGE_MAP(CSeekingAlphaListView, CFeedListView)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

CSeekingAlphaListView::CSeekingAlphaListView() = default;
CSeekingAlphaListView::~CSeekingAlphaListView() = default;

// Null when the parent frame is of another class, so callers check it before use.
CSeekingAlphaFrame* CSeekingAlphaListView::Frame() const {
  return dynamic_cast<CSeekingAlphaFrame*>(GetParentFrame());
}

// Registers the list with its frame and builds the columns from the saved layout. Without a frame
// or the station's global state no layout is read, and the starting values stand.
void CSeekingAlphaListView::OnInitialUpdate() {
  CFeedListView::OnInitialUpdate();
  SetUpFeedList();
  CSeekingAlphaFrame* frame = Frame();
  if (frame) frame->SetListView(this);
  std::array<int, kColumnCount + 1> widths{-1, -1, -1, -1, -1};
  std::array<int, kColumnCount + 1> order{0, 1, 2, 3, 4};
  int ordered = 0;
  if (frame && HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), frame->GetSection());
    section.IntList("ColWidths", "", widths.data(), kColumnCount + 1);
    // Both keys are read into the same array, so widths under RssColWidths replace those under
    // ColWidths. The array has one slot more than there are columns, and the copy below leaves
    // that last value out.
    section.IntList("RssColWidths", "", widths.data(), kColumnCount + 1);
    ordered = section.IntList("RssColumns", "", order.data(), kColumnCount);
  }
  std::copy_n(widths.begin(), kColumnCount, m_widths.begin());
  CRect client;
  GetClientRect(&client);
  const FeedColumnTable& table = NewsServiceColumns();
  BuildColumns(table,
               {table.Width(kDateColumn), table.Width(kAuthorColumn), table.Width(kSymbolsColumn),
                std::max(client.Width() - 2 - 310, 150)},
               order.data(), ordered);
}

void CSeekingAlphaListView::SaveColumns(const CSettingsSection& section) const {
  if (const CSeekingAlphaFrame* frame = Frame()) {
    WriteColumns(section, frame->Settings().itemBg, frame->Settings().itemText);
  }
}

void CSeekingAlphaListView::ShowColours() {
  if (const CSeekingAlphaFrame* frame = Frame()) {
    ApplyColours(frame->Settings().itemBg, frame->Settings().itemText);
  }
}

// Without a frame the three values stay as the caller set them.
void CSeekingAlphaListView::RowLook(COLORREF& back, COLORREF& text, int& unreadStyle) const {
  if (const CSeekingAlphaFrame* frame = Frame()) {
    back = frame->Settings().itemBg;
    text = frame->Settings().itemText;
    unreadStyle = frame->Settings().unreadStyle;
  }
}

// Adds a row only if the item passes the filter, using the symbol in the box or the set, as the
// mode says. The row goes in unsorted, so that a caller adding many items sorts once at the end.
void CSeekingAlphaListView::AddItem(CRssFeedItem* item) {
  const CSeekingAlphaFrame* frame = Frame();
  if (item && frame &&
      NewsServiceItemShown(*item, frame->Settings().multiSymbol, frame->EnteredSymbol(),
                           frame->SymbolSet())) {
    AddRow(item);
  }
}

// Rebuilds the rows from the cache instead of removing those that no longer fit, so any change of
// filter is covered. The final sort keeps the column and direction.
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

// Sorts by the column and remembers it for later refills. With flip the direction turns whichever
// column is given: after an ascending sort by date, a click on the author column sorts descending
// by author.
void CSeekingAlphaListView::SortByColumn(int column, bool flip) {
  PushWaitCursor();
  if (flip) m_ascending = !m_ascending;
  m_sortColumn = column;
  // The order may live on the stack because SortItems returns only when the sort is done.
  SNewsServiceSortOrder order{column, m_ascending};
  GetListCtrl().SortItems(CompareNewsServiceRows, reinterpret_cast<DWORD_PTR>(&order));
  // The list can be sorted before its columns exist, and then there is no header to mark.
  if (m_columnsBuilt) ShowSortMark(column, m_ascending);
  Invalidate();
  PopWaitCursor();
}

void CSeekingAlphaListView::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* view = reinterpret_cast<const NMLISTVIEW*>(header);
  // Ignores a click on a header beyond the known columns, for which the table has no comparison.
  if (view->iSubItem < kColumnCount) SortByColumn(view->iSubItem, true);
}

// An item without a usable date shows the feed's own text. Otherwise the date follows the locale's
// order, and the time has two-digit hours and minutes, such as 09:05.
CString CSeekingAlphaListView::DateText(const CRssFeedItem& item, const SFeedLocale& locale) {
  if (item.published == UndatedTime()) return item.pubDate;
  return FeedDateText(item.published, locale.order) +
         CString(FormatLocalTime(item.published, " %H:%M ").c_str());
}

CString CSeekingAlphaListView::CellText(int row, int column) const {
  const CRssFeedItem* item = ItemAt(row);
  if (!item) return CString();
  return NewsServiceColumns().Text(*item, column, SFeedCellContext{0, UserFeedLocale()});
}

void CSeekingAlphaListView::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  TakeFocusChange(*reinterpret_cast<const NMLISTVIEW*>(header));
}

// Opens the item at the selection mark, and does nothing if there is none. It is marked read
// first, and the repaint lets its row lose the unread look.
void CSeekingAlphaListView::OpenSelected() {
  CRssFeedItem* item = ItemAt(GetListCtrl().GetSelectionMark());
  if (!item) return;
  MarkItemRead(*item);
  Invalidate();
  OpenFeedLink(this, item->link);
}

void CSeekingAlphaListView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OpenSelected();
}

void CSeekingAlphaListView::OnHeaderClick(CPoint screen) {
  ShowHeaderMenu(CSeekingAlphaFrame::kTemplate, kNewsServiceHeaderMenu, screen);
}

void CSeekingAlphaListView::OnRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  ShowRowMenu(CSeekingAlphaFrame::kContextMenu, Frame());
}

// --- Settings ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSeekingAlphaSettingsDlg, CSettingsDialog)
ON_BN_CLICKED(CSeekingAlphaSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CSeekingAlphaSettingsDlg::kFont, OnFont)
END_MESSAGE_MAP()

CSeekingAlphaSettingsDlg::CSeekingAlphaSettingsDlg(const SNewsServiceSettings& current,
                                                   CWnd* parent)
    : CSettingsDialog(kTemplate, parent), settings(current) {}

// Fills the controls with their choices before ShowValues selects among them; a combo box cannot
// select an entry it does not have yet.
BOOL CSeekingAlphaSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The fixed colour passed here is the picker's default, which OnDefaults reads back; the last
  // argument is the colour in use.
  AttachColourPicker(m_background, kBackground, RGB(24, 24, 24), settings.itemBg);
  AttachColourPicker(m_text, kText, RGB(230, 230, 230), settings.itemText);
  m_columns.SubclassDlgItem(kColumnList, this);
  // The titles are added in table order, so an entry's index equals its column id. ShowValues and
  // OnOK rely on this.
  for (const auto& column : NewsServiceColumns().Columns()) {
    m_columns.AddString(column.title.Text());
  }
  // The title is always shown.
  m_columns.Enable(CSeekingAlphaListView::kTitleColumn, FALSE);
  if (auto* refresh = static_cast<CComboBox*>(GetDlgItem(kRefresh))) {
    for (const UINT text : kTextNewsServiceRefreshChoices) refresh->AddString(LoadResText(text));
  }
  // This limits only the arrows. A number can still be typed into the edit field, so OnOK checks
  // the range itself.
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCacheSpin))) spin->SetRange(0, 14);
  ShowValues();
  return TRUE;
}

// Copies settings into the controls, both when the dialog opens and after OnDefaults.
void CSeekingAlphaSettingsDlg::ShowValues() {
  m_background.SetColor(settings.itemBg);
  m_text.SetColor(settings.itemText);
  for (int entry = 0; entry < CSeekingAlphaListView::kColumnCount; ++entry) {
    m_columns.SetCheck(entry, settings.columns[static_cast<std::size_t>(entry)] ? 1 : 0);
  }
  if (auto* refresh = static_cast<CComboBox*>(GetDlgItem(kRefresh))) {
    // The stored choice was read without a range check, so it is brought into 0 to 4 here: 7
    // selects the last entry.
    refresh->SetCurSel(std::clamp(settings.refreshChoice, 0, 4));
  }
  SetDlgItemInt(kCacheEdit, static_cast<UINT>(settings.cacheLimit), FALSE);
  CheckRadioButton(kBold, kItalic, settings.unreadStyle == 0 ? kBold : kItalic);
  ShowCheck(kMultiSymbol, settings.multiSymbol);
  ShowFeedFontText(*this, kFontText, settings.itemsFont);
}

// Resets the dialog's copy and shows it. The window itself does not change until OK, and
// cancelling discards the reset.
void CSeekingAlphaSettingsDlg::OnDefaults() {
  settings.itemBg = m_background.GetDefaultColor();
  settings.itemText = m_text.GetDefaultColor();
  settings.columns = {true, true, true, true};
  settings.refreshChoice = 0;
  settings.unreadStyle = 0;
  settings.multiSymbol = false;
  settings.cacheLimit = 5;
  // The default font is filled in only when the frame had a list to read it from; otherwise the
  // chosen font stays.
  if (settings.defaultFont.has) settings.itemsFont = settings.defaultFont;
  ShowValues();
}

// The day limit is checked before anything is copied, so a refused entry leaves settings untouched
// and the dialog open.
void CSeekingAlphaSettingsDlg::OnOK() {
  BOOL number = FALSE;
  // Read as a signed number, so that -1 arrives as -1 and fails the range check. An empty or
  // non-numeric field is reported through the flag.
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
  // Keeps the title column on whatever its disabled check box reports.
  settings.columns[CSeekingAlphaListView::kTitleColumn] = true;
  if (const auto* refresh = static_cast<const CComboBox*>(GetDlgItem(kRefresh))) {
    // GetCurSel gives -1 when nothing is selected, which becomes the first choice.
    settings.refreshChoice = std::max(refresh->GetCurSel(), 0);
  }
  settings.unreadStyle = IsDlgButtonChecked(kItalic) == BST_CHECKED ? 1 : 0;
  settings.multiSymbol = IsChecked(kMultiSymbol);
  settings.cacheLimit = limit;
  // Ends the dialog, so it comes last: the caller reads settings as soon as the dialog returns.
  CDialog::OnOK();
}
