// The feed reader's panes: the channel tree, the item list and the item page.

#include <algorithm>
#include <utility>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "platform/base/Time.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/RichEditDefs.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextAllChannels = 9000;
constexpr UINT kTextFailed = 9041;
constexpr UINT kTextNotFetched = 9043;
constexpr UINT kTextRssOpenArticle = 9006;
constexpr UINT kTextRssFeedsMenu = 9039;
constexpr UINT kTextRssItemsMenu = 9040;
// Each pair ties a popup's position in the menu to the text that names it; OnHeaderClick passes
// the table on.
constexpr SClickMenuPopup kRssHeaderMenu[] = {
    {0, kTextRssFeedsMenu}, {1, kTextRssItemsMenu}, {2, kTextViewMenu}};

// "&", "<", ">" and quotes as entities: a feed's text shows as written.
CString EscapeFeedHtml(const CString& text) {
  // Each byte is looked at once and the output is never scanned again, so an entity already in the
  // text is escaped too: the five characters "&amp;" come out as nine. Single quotes pass
  // unchanged, so an attribute built from this text must stand in double quotes, as in
  // FeedItemPage.
  CString out;
  for (const char* p = text.GetString(); *p; ++p) {
    switch (*p) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += *p;
        break;
    }
  }
  return out;
}

// A COLORREF keeps red in its lowest byte, so 0x0000FF gives rgb(255,0,0).
CString RgbText(COLORREF colour) {
  CString text;
  text.Format("rgb(%u,%u,%u)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

using Item = CRssFeedItem;
using Ctx = SFeedCellContext;
constexpr ColumnAlign kRssLeft = ColumnAlign::kLeft;

// The date and the channel sort; the title and the description keep the order. The title and
// the description share what the window's width leaves (0 here).
const SColumn<Item, Ctx> kRssColumns[] = {
    {CRssFeedListView::kDateColumn,
     9001U,
     kRssLeft,
     100,
     {.text = [](const Item& item,
                 const Ctx& ctx) { return CRssFeedListView::DateText(item, ctx.now, ctx.locale); },
      .compare =
          [](const Item& a, const Item& b, const Ctx&) {
            // Compares instead of subtracting, so a large gap between two times cannot overflow
            // the int result.
            return a.published < b.published ? -1 : (a.published > b.published ? 1 : 0);
          }}},
    {CRssFeedListView::kChannelColumn,
     9002U,
     kRssLeft,
     100,
     {.text = [](const Item& item,
                 const Ctx&) { return item.channel ? item.channel->title : CString(); },
      .compare =
          [](const Item& a, const Item& b, const Ctx&) {
            return a.channel && b.channel ? a.channel->title.Compare(b.channel->title) : 0;
          }}},
    {CRssFeedListView::kTitleColumn,
     9003U,
     kRssLeft,
     0,
     {.text = [](const Item& item, const Ctx&) { return item.title; }}},
    {CRssFeedListView::kDescriptionColumn,
     9004U,
     kRssLeft,
     0,
     {.text =
          [](const Item& item, const Ctx&) {
            // Markup is not shown in the list: the text up to its first tag.
            const int tag = item.description.Find('<');
            // The text "Rates up" followed by a tag shows as "Rates up"; a description that begins
            // with a tag gives an empty cell.
            return tag < 0 ? item.description : item.description.Left(tag);
          }}},
};

}  // namespace

// The table is built on the first call and then shared by the list views and by CompareFeedItems,
// so widths, texts and sort rules come from one place.
const FeedColumnTable& RssColumns() {
  static const FeedColumnTable table{kRssColumns, {.present = &FeedItemListed}};
  return table;
}

// Puts the title on the first line and the article's link at the end. COrvHtmlView::ShowItem
// depends on both places when it sets the bold type and the colour.
CString FeedItemPage(const CRssFeedItem& item, COLORREF text, COLORREF back) {
  CString page = "<body bgcolor=\"" + RgbText(back) + "\"><font color=\"" + RgbText(text) + "\">";
  page += "<b>" + EscapeFeedHtml(item.title) + "</b>";
  page += "<br><font size=\"1\">" + EscapeFeedHtml(item.pubDate) + "</font>";
  // The description is a feed's HTML: shown as text with its links, nothing in it runs.
  page += "<br><br>" + item.description;
  // This must remain the last link of the page, because ShowItem colours the text up to where the
  // last link starts.
  page += "<br><br><a href=\"" + EscapeFeedHtml(item.link) + "\">" +
          EscapeFeedHtml(LoadResText(kTextRssOpenArticle)) + "</a></font></body>";
  return page;
}

// --- The item page -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COrvHtmlView, CHtmlView)

void COrvHtmlView::ShowNotice(const CString& notice, COLORREF text, COLORREF back) {
  // Without a window there is no control to fill, so the call does nothing.
  if (!GetSafeHwnd()) return;
  // FALSE tells the control to use the given colour and not the system's. The colour is set here
  // as well as in the body, so the control and the page agree.
  GetRichEditCtrl().SetBackgroundColor(FALSE, back);
  LoadFromString("<body bgcolor=\"" + RgbText(back) + "\"><font color=\"" + RgbText(text) + "\">" +
                 EscapeFeedHtml(notice) + "</font></body>");
}

// Loads the page and then formats it by position in the shown text. The formatting has to follow
// the load, since the positions come from the text and links the control then holds.
void COrvHtmlView::ShowItem(const CRssFeedItem* item, COLORREF text, COLORREF back) {
  if (!GetSafeHwnd()) return;
  CRichEditCtrl& rich = GetRichEditCtrl();
  rich.SetBackgroundColor(FALSE, back);
  // No item gives an empty page in the background colour, so nothing of the last item stays on
  // show.
  if (!item) {
    LoadFromString("<body bgcolor=\"" + RgbText(back) + "\"></body>");
    return;
  }
  LoadFromString(FeedItemPage(*item, text, back));
  // The page's colour up to its link, and its first line (the title) bold.
  const CString shown = GetText();
  LONG titleEnd = 0;
  for (const char* p = shown.GetString(); *p && *p != '\r' && *p != '\n'; ++p) {
    // The control counts characters while the string holds UTF-8 bytes, so continuation bytes,
    // those of the form 10xxxxxx, are not counted. "Ölpreis" has 8 bytes and gives 7; counting
    // bytes would carry the bold type past the title.
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++titleEnd;
  }
  // As the end of a selection, -1 means the end of the text, so a page without links is coloured
  // throughout. Links inside the description lie before the last one and take the text colour as
  // well.
  const LONG linkStart = GetLinks().empty() ? -1 : GetLinks().back().first;
  CHARFORMAT format{};
  // The mask limits each pass to one attribute: the first changes only the colour, the second only
  // the weight. That way the bold pass leaves the colour just set.
  format.dwMask = CFM_COLOR;
  format.crTextColor = text;
  rich.SetSel(0, linkStart);
  rich.SetSelectionCharFormat(format);
  format.dwMask = CFM_BOLD;
  format.dwEffects = CFE_BOLD;
  rich.SetSel(0, titleEnd);
  rich.SetSelectionCharFormat(format);
  // Puts the caret back at the start, so the title is not left selected.
  rich.SetSel(0, 0);
}

void COrvHtmlView::OnBeforeNavigate2(const CString& url, BOOL* cancel) {
  // The desktop's browser opens web links only; the trader hears why another is not opened.
  *cancel = TRUE;
  OpenFeedLink(this, url);
}

CString COrvHtmlView::GetText() const {
  CString text;
  GetRichEditCtrl().GetWindowText(text);
  return text;
}

// --- The channel tree ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRssFeedTreeView, COrvTreeView)

BEGIN_MESSAGE_MAP(CRssFeedTreeView, COrvTreeView)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CRssFeedTreeView::CRssFeedTreeView() = default;
CRssFeedTreeView::~CRssFeedTreeView() = default;

// Null when the parent is not a reader frame. The callers test for that before they use the
// settings or the other panes.
CRssFeedFrame* CRssFeedTreeView::Frame() const {
  return dynamic_cast<CRssFeedFrame*>(GetParentFrame());
}

void CRssFeedTreeView::OnInitialUpdate() {
  COrvTreeView::OnInitialUpdate();
  // The last of these styles keeps the chosen channel marked while the list has the focus, so it
  // stays clear whose items are shown.
  ModifyStyle(0, TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS);
}

void CRssFeedTreeView::ApplyColours() {
  const CRssFeedFrame* frame = Frame();
  if (!frame) return;
  GetTreeCtrl().SetBkColor(frame->Settings().channelBg);
  GetTreeCtrl().SetTextColor(frame->Settings().channelText);
  Invalidate();
}

// A channel "Oil" with 3 unread items reads "Oil (3)", and with none just "Oil". A failed fetch
// wraps that whole text, so the count stays visible.
CString CRssFeedTreeView::EntryText(CRssChannel& channel) const {
  CString name = channel.IsAllChannels() ? LoadResText(kTextAllChannels) : channel.title;
  const int unread = channel.GetUnreadCount();
  CString text = name;
  if (unread >= 1) text.Format("%s (%d)", name.GetString(), unread);
  // The entry says when the channel's feed was not fetched; the page says why.
  if (!channel.fetchProblem.IsEmpty()) {
    CString failed;
    failed.Format(LoadResText(kTextFailed).GetString(), text.GetString());
    return failed;
  }
  return text;
}

// Builds the tree anew from the shared map, with the entry for all channels as root and the others
// below it by title. The selection is lost, so callers follow with SelectChannel.
void CRssFeedTreeView::FillTree() {
  CRssFeedFrame* frame = Frame();
  CTreeCtrl& tree = GetTreeCtrl();
  // Removing entries can report a change of selection, and the old entries may point at channels
  // that no longer exist. The flag keeps OnSelChanged from following such a pointer.
  m_filling = true;
  tree.DeleteAllItems();
  if (frame && HasGlobal()) {
    CRssChannelMap& channels = frame->Channels();
    const auto all = channels.find(kAllChannelsTitle);
    if (all != channels.end()) {
      const HTREEITEM root = tree.InsertItem(LoadResText(kTextAllChannels));
      tree.SetItemData(root, reinterpret_cast<DWORD_PTR>(all->second.get()));
      std::vector<CRssChannel*> sorted;
      for (const auto& [key, channel] : channels) {
        if (key != kAllChannelsTitle) sorted.push_back(channel.get());
      }
      // Channels with the same title keep the order of the map, so their places do not change from
      // one fill to the next.
      std::stable_sort(
          sorted.begin(), sorted.end(),
          [](const CRssChannel* a, const CRssChannel* b) { return a->title < b->title; });
      for (CRssChannel* channel : sorted) {
        const HTREEITEM entry = tree.InsertItem(channel->title, root);
        tree.SetItemData(entry, reinterpret_cast<DWORD_PTR>(channel));
      }
      // Can only be done once the children are there. It is also needed later, as SelectChannel
      // does not find entries under a collapsed root.
      tree.Expand(root, TVE_EXPAND);
    }
  }
  m_filling = false;
  UpdateCounts();
}

// Renews the totals, then the text and style of each entry; the entries themselves stay where they
// are. It reads a channel pointer from each one, so an erased channel's entry must be gone before
// this runs.
void CRssFeedTreeView::UpdateCounts() {
  CRssFeedFrame* frame = Frame();
  if (!frame || !HasGlobal()) return;
  CRssChannelMap& channels = frame->Channels();
  const auto all = channels.find(kAllChannelsTitle);
  if (all != channels.end()) {
    int total = 0;
    for (const auto& [key, channel] : channels) {
      // The entry for all channels is left out of the sum, or its former total would be counted
      // again. Two channels with 3 and 4 unread give it 7, and the total is stored before the loop
      // below writes the texts.
      if (key != kAllChannelsTitle) total += channel->GetUnreadCount();
    }
    all->second->SetUnreadCount(total);
  }
  CTreeCtrl& tree = GetTreeCtrl();
  const UINT unread = frame->Settings().unreadFont != 0 ? TVIS_ITALIC : TVIS_BOLD;
  for (HTREEITEM entry = tree.GetRootItem(); entry;) {
    auto* channel = reinterpret_cast<CRssChannel*>(tree.GetItemData(entry));
    if (channel) {
      tree.SetItemText(entry, EntryText(*channel));
      // A channel with unread items stands out in the unread style of the settings.
      tree.SetItemState(entry, channel->GetUnreadCount() > 0 ? unread : 0, TVIS_BOLD | TVIS_ITALIC);
    }
    // Goes to the first child, then the next sibling, then the parent's next sibling. Climbing one
    // level is enough for the two levels FillTree makes; after the last channel the root has no
    // sibling and the walk ends.
    HTREEITEM next = tree.GetChildItem(entry);
    if (!next) next = tree.GetNextSiblingItem(entry);
    if (!next && tree.GetParentItem(entry))
      next = tree.GetNextSiblingItem(tree.GetParentItem(entry));
    entry = next;
  }
  Invalidate();
}

// Null when nothing is selected. The pointer belongs to the map and is good only until its channel
// is erased.
CRssChannel* CRssFeedTreeView::GetSelectedChannel() const {
  const HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
  return selected ? reinterpret_cast<CRssChannel*>(GetTreeCtrl().GetItemData(selected)) : nullptr;
}

// Chooses the entry of this channel and fills the list with it. Null, or a channel that is not
// found, removes the selection and empties the list.
void CRssFeedTreeView::SelectChannel(const CRssChannel* channel) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM found = nullptr;
  for (HTREEITEM entry = tree.GetFirstVisibleItem(); channel && entry && !found;
       entry = tree.GetNextVisibleItem(entry)) {
    if (reinterpret_cast<const CRssChannel*>(tree.GetItemData(entry)) == channel) found = entry;
  }
  if (!found) {
    tree.SelectItem(nullptr);
    if (CRssFeedFrame* frame = Frame(); frame && frame->GetListView()) {
      frame->GetListView()->Clear();
    }
    return;
  }
  tree.SelectItem(found);
  if (CRssFeedFrame* frame = Frame(); frame && frame->GetListView()) {
    // SelectItem reports no change if the entry was already selected, so the list is filled here
    // and does not wait for OnSelChanged.
    frame->GetListView()->ShowChannel(GetSelectedChannel());
  }
}

void CRssFeedTreeView::OnSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // While entries are being removed or refilled, the code doing so sets the list itself once it
  // has finished.
  if (m_filling) return;
  if (CRssFeedFrame* frame = Frame(); frame && frame->GetListView()) {
    frame->GetListView()->ShowChannel(GetSelectedChannel());
  }
}

// A right click does not move the selection by itself, so the entry under the mouse is selected
// first and the menu's commands then act on it. A click beside the entries leaves the selection as
// it was.
void CRssFeedTreeView::OnRButtonDown(UINT, CPoint point) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (const HTREEITEM hit = tree.HitTest(point)) tree.SelectItem(hit);
  CMenu menu;
  if (!menu.LoadMenu(CRssFeedFrame::kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(1);
  // HitTest wanted client coordinates and the menu wants screen ones, so the point is converted
  // only now. The menu's commands go to the frame, whose handlers call back into this tree.
  ClientToScreen(&point);
  if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, Frame());
}

void CRssFeedTreeView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_DELETE) {
    DeleteSelectedChannel();
    return;
  }
  COrvTreeView::OnKeyDown(key, repeat, flags);
}

void CRssFeedTreeView::EditSelectedChannel() {
  CRssChannel* channel = GetSelectedChannel();
  CRssFeedFrame* frame = Frame();
  if (!channel || channel->IsAllChannels() || !frame) return;
  CRssFeedEditDlg dialog(frame, channel->title, channel->link);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  // Only the title is taken back from the dialog. The link is the channel's key in the map, so
  // changing it here would leave the channel under the wrong key.
  channel->title = dialog.title;
  UpdateCounts();
  // The list's channel column shows the title, so the rows are rebuilt. The entry keeps its place
  // in the tree until the next FillTree sorts again.
  if (frame->GetListView()) frame->GetListView()->ShowChannel(channel);
}

// Removes from the outside in: first the rows that point at the channel's items, then the tree
// entry that points at the channel, and last the channel itself. Another order would leave a pane
// with a pointer to something already freed.
void CRssFeedTreeView::DeleteSelectedChannel() {
  CRssChannel* channel = GetSelectedChannel();
  CRssFeedFrame* frame = Frame();
  if (!channel || channel->IsAllChannels() || !frame) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextRssDeleteChannel),
                  LoadResText(kTextRssDeleteChannelTitle), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  if (frame->GetListView()) frame->GetListView()->Clear();
  // Deleting the selected entry makes the tree choose another and report it. The flag holds that
  // report back until the channel is gone, and the last line then shows the new choice.
  m_filling = true;
  GetTreeCtrl().DeleteItem(GetTreeCtrl().GetSelectedItem());
  m_filling = false;
  // The link is copied because the original sits inside the channel this call destroys.
  frame->Channels().erase(CString(channel->link));
  UpdateCounts();
  if (frame->GetListView()) frame->GetListView()->ShowChannel(GetSelectedChannel());
}

// --- The item list -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRssFeedListView, CFeedListView)

BEGIN_MESSAGE_MAP(CRssFeedListView, CFeedListView)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

CRssFeedListView::CRssFeedListView() = default;
CRssFeedListView::~CRssFeedListView() = default;

CRssFeedFrame* CRssFeedListView::Frame() const {
  return dynamic_cast<CRssFeedFrame*>(GetParentFrame());
}

void CRssFeedListView::OnInitialUpdate() {
  CFeedListView::OnInitialUpdate();
  SetUpFeedList();
  // There is room for one number more than there are columns. Five stored numbers are read, but
  // the min passed to BuildColumns uses only four; with none stored the count is 0.
  std::array<int, kColumnCount + 1> order{0, 1, 2, 3, 4};
  int ordered = 0;
  if (HasGlobal()) {
    if (const CRssFeedFrame* frame = Frame()) {
      const CSettingsSection section(StationWindows().GetLayoutFileName(), frame->GetSection());
      LoadLayout(section);
      ordered = section.IntList("RssColumns", "", order.data(), kColumnCount + 1);
    }
  }
  CRect client;
  GetClientRect(&client);
  // The window may still be very narrow at this point, so the widths are worked out from at least
  // 400.
  const int width = std::max(client.Width(), 400);
  const FeedColumnTable& table = RssColumns();
  // Of the width less 102, the title takes one third and the description two thirds. A width of
  // 602 leaves 500, which gives 166 and 333 after rounding down.
  BuildColumns(table,
               {table.Width(kDateColumn), table.Width(kChannelColumn), (width - 102) / 3,
                (2 * (width - 2) - 200) / 3},
               order.data(), std::min(ordered, static_cast<int>(kColumnCount)));
}

// Tries the reader's own key first and turns to ColWidths only if that yields no number. Widths
// not stored stay at -1, and a fifth number is dropped.
void CRssFeedListView::LoadLayout(const CSettingsSection& section) {
  std::array<int, kColumnCount + 1> widths{-1, -1, -1, -1, -1};
  if (section.IntList("RssColWidths", "", widths.data(), kColumnCount + 1) == 0) {
    section.IntList("ColWidths", "", widths.data(), kColumnCount + 1);
  }
  std::copy_n(widths.begin(), kColumnCount, m_widths.begin());
}

void CRssFeedListView::SaveLayout(const CSettingsSection& section) const {
  if (const CRssFeedFrame* frame = Frame()) {
    WriteColumns(section, frame->Settings().itemBg, frame->Settings().itemText);
  }
}

void CRssFeedListView::ShowColours() {
  if (const CRssFeedFrame* frame = Frame()) {
    ApplyColours(frame->Settings().itemBg, frame->Settings().itemText);
  }
}

// Without a reader frame the three values stay as the caller set them.
void CRssFeedListView::RowLook(COLORREF& back, COLORREF& text, int& unreadStyle) const {
  if (const CRssFeedFrame* frame = Frame()) {
    back = frame->Settings().itemBg;
    text = frame->Settings().itemText;
    unreadStyle = frame->Settings().unreadFont;
  }
}

// A mark set or cleared in the list changes the unread counts in the tree, but not which rows are
// shown.
void CRssFeedListView::OnMarksChanged() {
  if (CRssFeedFrame* frame = Frame(); frame && frame->GetTreeView()) {
    frame->GetTreeView()->UpdateCounts();
  }
}

// The rows go first, so that ShowItem finds no item and empties the page or shows the channel's
// fetch problem.
void CRssFeedListView::Clear() {
  GetListCtrl().DeleteAllItems();
  ShowItem();
}

void CRssFeedListView::AddItem(CRssFeedItem* item) {
  // An item marked as deleted can still be in its channel, so it is held back here, for a full
  // listing as well as for newly fetched items.
  if (item && !item->deleted) AddRow(item);
}

// Empties the list and fills it from one channel or, for the entry for all channels, from the
// whole map. Null leaves the list empty. The rows point at items the channels own, so the list
// must be cleared before a channel is deleted.
void CRssFeedListView::ShowChannel(CRssChannel* channel) {
  PushWaitCursor();
  GetListCtrl().DeleteAllItems();
  CRssFeedFrame* frame = Frame();
  if (channel && frame && HasGlobal()) {
    if (channel->IsAllChannels()) {
      for (const auto& [key, each] : frame->Channels()) {
        for (const auto& [link, item] : each->items) AddItem(item.get());
      }
    } else {
      for (const auto& [link, item] : channel->items) AddItem(item.get());
    }
  }
  // The items arrive in the order of the map, so they are sorted once at the end, keeping the
  // present column and direction.
  Sort(m_sortColumn, false);
  ShowItem();
  PopWaitCursor();
}

int CompareFeedItems(const CRssFeedItem& a, const CRssFeedItem& b, int column) {
  // An empty context will do, because the comparisons for date and channel do not look at it.
  return RssColumns().Compare(a, b, column, SFeedCellContext{});
}

// The list control passes the two rows' item data, which must therefore be the pointers to their
// items. Falling order just turns the sign, so equal rows stay equal.
int CompareFeedRows(LPARAM first, LPARAM second, LPARAM order) {
  const auto* o = reinterpret_cast<const SFeedSortOrder*>(order);
  const int result = CompareFeedItems(*reinterpret_cast<const CRssFeedItem*>(first),
                                      *reinterpret_cast<const CRssFeedItem*>(second), o->column);
  return o->ascending ? result : -result;
}

// A column click passes flip as true; refills and merges pass false to keep the direction. The
// direction is shared by the columns: with dates rising, a click on the channel column sorts the
// channels falling.
void CRssFeedListView::Sort(int column, bool flip) {
  if (flip) m_ascending = !m_ascending;
  m_sortColumn = column;
  // May live on the stack, as SortItems is finished with it when it returns.
  SFeedSortOrder order{column, m_ascending};
  GetListCtrl().SortItems(CompareFeedRows, reinterpret_cast<DWORD_PTR>(&order));
  if (m_columnsBuilt) ShowSortMark(column, m_ascending);
  Invalidate();
}

void CRssFeedListView::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* view = reinterpret_cast<const NMLISTVIEW*>(header);
  if (view->iSubItem < kColumnCount) Sort(view->iSubItem, true);
}

CString CRssFeedListView::DateText(const CRssFeedItem& item, OrvTime now,
                                   const SFeedLocale& locale) {
  // An item without a usable date shows the feed's own date text as it came.
  if (item.published == UndatedTime()) return item.pubDate;
  if (ToLocalParts(item.published).day == ToLocalParts(now).day) {
    return FeedClockText(item.published, locale.hours12) + " " + item.timeZone;
  }
  return FeedDateText(item.published, locale.order);
}

CString CRssFeedListView::CellText(int row, int column) const {
  const CRssFeedItem* item = ItemAt(row);
  if (!item) return CString();
  // The clock and the locale are asked for on each call, so a date cell follows the time at which
  // it is drawn.
  return RssColumns().Text(*item, column, SFeedCellContext{GetClock().Now(), UserFeedLocale()});
}

void CRssFeedListView::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The control reports many kinds of change. Moving from row 2 to row 3 reports that one lost the
  // focus and the other gained it, and only the gain loads a page.
  if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_FOCUSED) &&
      !(change->uOldState & LVIS_FOCUSED)) {
    ShowItem();
  }
  // Gets every change, not just those that moved the page.
  TakeFocusChange(*change);
}

// Shows the focused row or, if none has the focus, the row of the selection mark. Other methods
// call it after changing rows, settings or fetch results, so it works out the item afresh each
// time.
void CRssFeedListView::ShowItem() {
  CRssFeedFrame* frame = Frame();
  if (!frame || !frame->GetPageView()) return;
  const int focused = GetListCtrl().GetNextItem(-1, LVNI_FOCUSED);
  const int row = focused >= 0 ? focused : GetListCtrl().GetSelectionMark();
  const CRssFeedItem* item = ItemAt(row);
  const CRssChannel* channel =
      frame->GetTreeView() ? frame->GetTreeView()->GetSelectedChannel() : nullptr;
  if (!item && channel && !channel->fetchProblem.IsEmpty()) {
    // No item to show: the page says why the chosen channel's feed was not fetched.
    CString notice;
    notice.Format(LoadResText(kTextNotFetched).GetString(), channel->title.GetString(),
                  channel->fetchProblem.GetString());
    frame->GetPageView()->ShowNotice(notice, frame->Settings().pageText, frame->Settings().pageBg);
    return;
  }
  frame->GetPageView()->ShowItem(item, frame->Settings().pageText, frame->Settings().pageBg);
}

void CRssFeedListView::OpenSelected() {
  // Goes by the selection mark, not by the focused row that ShowItem prefers.
  const CRssFeedItem* item = ItemAt(GetListCtrl().GetSelectionMark());
  if (item) OpenFeedLink(this, item->link);
}

void CRssFeedListView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OpenSelected();
}

void CRssFeedListView::DeleteSelected() {
  DeleteSelectedRows(false);
  // The page may still show an item just deleted, so it is set again from the rows that are left.
  ShowItem();
}

void CRssFeedListView::OnHeaderClick(CPoint screen) {
  ShowHeaderMenu(CRssFeedFrame::kTemplate, kRssHeaderMenu, screen);
}

void CRssFeedListView::OnRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // The frame is named as the target, so a chosen command arrives at its OnListCommand.
  ShowRowMenu(CRssFeedFrame::kContextMenu, Frame());
}
