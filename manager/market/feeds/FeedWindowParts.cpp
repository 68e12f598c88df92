// What the two news windows share: the fetching frame and the item list.

#include "manager/market/feeds/FeedWindowParts.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/clock/ClockSettings.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Shell.h"

namespace {

constexpr UINT kTextFeedLinkRefused = 9007;
// One, five, ten, thirty and sixty minutes; the stored choice is the index.
constexpr UINT kFeedRefreshPeriods[] = {60000, 300000, 600000, 1800000, 3600000};
constexpr int kFeedFillerWidth = 70;
// A hidden column shown again comes back this wide, not at its former width.
constexpr int kFeedShownAgainWidth = 70;
constexpr int kFeedCellInset = 4;

// An http or https link, in any case of its scheme.
bool IsWebLink(const CString& link) {
  CString lower = link;
  lower.MakeLower();
  return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

// Compares the fields by which CUnreadFont tells whether the font it keeps still fits the one in
// use.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

}  // namespace

// Derives the font for unread items from the one now selected into the DC: bold for style 0,
// italic for the others. It is built again when the base font or the style changes, which destroys
// the former one, so a caller must not keep the pointer. It must also not be called with the
// derived font still selected, or that would be taken as the base. Null means that the row is
// drawn in the current font.
CFont* CUnreadFont::Get(CDC& dc, int style) {
  LOGFONT base{};
  CFont* current = dc.GetCurrentFont();
  if (!current || !current->GetLogFont(&base)) return nullptr;
  if (m_font && m_style == style && SameFont(m_base, base)) return m_font.get();
  // Kept before the bold or italic is put in, because the next call compares it with the plain
  // font of the DC.
  m_base = base;
  if (style == 0) {
    base.lfWeight = FW_BOLD;
  } else {
    base.lfItalic = TRUE;
  }
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&base)) return nullptr;
  m_font = std::move(font);
  m_style = style;
  return m_font.get();
}

SFeedFont FontOfWindow(const CWnd& window) {
  SFeedFont font;
  const CFont* current = window.GetFont();
  // A window never given a font draws with the stock one.
  if (!current)
    current = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  font.has = current && current->GetLogFont(&font.font) != 0;
  return font;
}

// Reads into a copy, so a read that fails halfway cannot leave a mixture: the caller gets the
// stored font or the fallback unchanged.
SFeedFont ReadFeedFont(const CSettingsSection& section, CWnd& window, const char* prefix,
                       const SFeedFont& fallback) {
  SFeedFont read = fallback;
  CClientDC dc(&window);
  if (section.Font(read.font, &dc, prefix)) {
    read.has = true;
    return read;
  }
  return fallback;
}

void WriteFeedFont(const CSettingsSection& section, CWnd& window, const char* prefix,
                   const SFeedFont& font) {
  // Without a font the stored keys stay as they are.
  if (!font.has) return;
  CClientDC dc(&window);
  section.SetFont(font.font, &dc, prefix);
}

void ShowFeedFontText(CWnd& dialog, UINT textId, const SFeedFont& font) {
  dialog.SetDlgItemText(
      textId, font.has ? FontDescriptionText(font.font, FontPoints(font.font)) : CString());
}

// When the dialog is cancelled, both the font and the text in the settings dialog keep their
// former state.
bool ChooseFeedFont(CWnd& dialog, UINT textId, SFeedFont& font) {
  const std::optional<SChosenFont> chosen =
      ChooseSettingsFont(&dialog, font.has ? &font.font : nullptr);
  if (!chosen) return false;
  font.font = chosen->font;
  font.has = true;
  ShowFeedFontText(dialog, textId, font);
  return true;
}

// Works out the order of day, month and year from a strftime format by comparing where each first
// appears. In "%d/%m/%Y" the codes stand at 1, 4 and 7, so it is day, month, year; "%m/%d/%y" has
// the month at 1 and the day at 4 and gives month, day, year. A format that lacks one of the three
// gives None.
SFeedLocale::DateOrder DateOrderOfFormat(const CString& format) {
  using Order = SFeedLocale::DateOrder;
  // Where each of day, month and year first shows in the format.
  int day = -1;
  int month = -1;
  int year = -1;
  const auto note = [](int& at, int position) {
    // The first place counts: a later code for the same part, such as a month name after its
    // number, changes nothing.
    if (at < 0) at = position;
  };
  const char* text = format.GetString();
  for (int i = 0; text[i]; ++i) {
    if (text[i] != '%' || !text[i + 1]) continue;
    // The code letter is consumed along with its percent sign, so in "%%d" the second sign is the
    // code and the d is plain text, not a day.
    char code = text[++i];
    // Modifiers: "%Ey", "%Od", "%-d".
    while ((code == 'E' || code == 'O' || code == '-' || code == '_' || code == '0') &&
           text[i + 1]) {
      code = text[++i];
    }
    switch (code) {
      case 'd':
      case 'e':
        note(day, i);
        break;
      case 'm':
      case 'b':
      case 'B':
      case 'h':
        note(month, i);
        break;
      case 'y':
      case 'Y':
      case 'C':
      case 'G':
        note(year, i);
        break;
      case 'D':
        // One code stands for all three parts, here month, day, year. The added 1 and 2 are no
        // real places in the text, they just keep the parts in their order.
        note(month, i);
        note(day, i + 1);
        note(year, i + 2);
        break;
      case 'F':
        note(year, i);
        note(month, i + 1);
        note(day, i + 2);
        break;
      default:
        break;
    }
  }
  if (day < 0 || month < 0 || year < 0) return Order::None;
  if (year < month && month < day) return Order::YearMonthDay;
  if (year < day && day < month) return Order::YearDayMonth;
  // The year does not come first here, so the day and the month alone decide; a year between them
  // is treated as if it came last.
  if (day < month) return Order::DayMonthYear;
  return Order::MonthDayYear;
}

// Read once and kept for the life of the process, so a changed user locale shows after a restart.
// If the locale cannot be opened, the defaults of SFeedLocale stand.
const SFeedLocale& UserFeedLocale() {
  static const SFeedLocale locale = [] {
    SFeedLocale read;
    // A locale object of its own leaves the process's locale alone. The texts of nl_langinfo_l
    // belong to it, so both are read before it is freed.
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return read;
    read.order = DateOrderOfFormat(CString(nl_langinfo_l(D_FMT, user)));
    read.hours12 = !TimeFormatShows24Hours(CString(nl_langinfo_l(T_FMT, user)));
    freelocale(user);
    return read;
  }();
  return locale;
}

// The fifth of March 2024 is "05/03/2024", "2024/03/05", "2024/05/03" or "03/05/2024". The last
// form also serves None, when the user's order could not be told.
CString FeedDateText(OrvTime time, SFeedLocale::DateOrder order) {
  using Order = SFeedLocale::DateOrder;
  const char* format = order == Order::DayMonthYear   ? "%d/%m/%Y"
                       : order == Order::YearMonthDay ? "%Y/%m/%d"
                       : order == Order::YearDayMonth ? "%Y/%d/%m"
                                                      : "%m/%d/%Y";
  return CString(FormatLocalTime(time, format).c_str());
}

// In the 12-hour form 00:05 is "12:05 AM", 12:00 is "12:00 PM" and 13:30 is "01:30 PM". The half
// of the day is added by hand because %p is empty in many locales.
CString FeedClockText(OrvTime time, bool hours12) {
  if (!hours12) return CString(FormatLocalTime(time, "%H:%M").c_str());
  const char* half = ToLocalParts(time).hour >= 12 ? " PM" : " AM";
  return CString(FormatLocalTime(time, "%I:%M").c_str()) + half;
}

// Choice 3 gives 1800000 ms, half an hour. Zero and values outside the table, as a damaged setting
// may hold, give one minute.
UINT FeedRefreshPeriodMs(int choice) {
  return choice >= 1 && choice <= 4 ? kFeedRefreshPeriods[choice] : kFeedRefreshPeriods[0];
}

bool OpenFeedLink(CWnd* owner, const CString& link) {
  const HWND h = owner ? owner->GetSafeHwnd() : nullptr;
  // The link is text from a feed, and the shell's "open" takes files and programs as well as web
  // pages, so what is not http or https is refused with a message.
  if (!IsWebLink(link)) {
    XMessageBox(h, LoadResText(kTextFeedLinkRefused) + "\n" + link, LoadResText(kTextFeedCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return false;
  }
  // ShellExecute reports success by a value above 32; smaller values are error codes.
  return ShellExecute(h, "open", link, nullptr, nullptr, SW_SHOWNORMAL) > 32;
}

// --- The frame -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFeedFrame, CMarketFrame)

BEGIN_MESSAGE_MAP(CFeedFrame, CMarketFrame)
ON_WM_CLOSE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CFeedFrame::CFeedFrame(int kind, const char* name, UINT menuId, CSize size, FeedFamily family)
    : CMarketFrame(kind, name, menuId, size), m_family(family) {
  // Without a message loop on this thread both stay null. Then FetchLater does nothing and the
  // store is read on the spot in LoadStoreLater.
  if (CMsgLoop* loop = CMsgLoop::Current()) {
    m_fetcher = std::make_unique<CFeedFetcher>(*loop);
    m_worker = std::make_unique<CFeedWorker>(*loop);
  }
}

namespace {
// The families whose store a window is reading (GUI thread only).
std::set<FeedFamily>& StoresLoading() {
  static std::set<FeedFamily> loading;
  return loading;
}
}  // namespace

CFeedFrame::~CFeedFrame() {
  // The answer will not come: another window may read the store again.
  if (m_loadingStore) StoresLoading().erase(m_family);
}

bool CFeedFrame::IsStoreLoading(FeedFamily family) { return StoresLoading().contains(family); }

// Reads the family's store for this window, at most one read per family at a time: a second window
// that asks meanwhile returns at once. The context is gathered here, before the work is handed on,
// because it comes from the window.
void CFeedFrame::LoadStoreLater() {
  if (IsStoreLoading(m_family)) return;
  const std::string path = m_family == FeedFamily::Reader ? kReaderStoreFile : kNewsStoreFile;
  const SFeedReadContext context = ReadContext();
  if (!m_worker) {
    SFeedStoreLoad load = LoadFeedStoreFile(path, context);
    TakeStore(load);
    return;
  }
  StoresLoading().insert(m_family);
  m_loadingStore = true;
  // A store of tens of megabytes takes seconds to read.
  m_worker->Run([this, path, context]() -> CFeedWorker::Then {
    // This half is the slow one and uses its own copies of path and context. The frame and the set
    // of loading stores are touched in the returned function alone, and the shared pointer carries
    // the result there.
    auto load = std::make_shared<SFeedStoreLoad>(LoadFeedStoreFile(path, context));
    return [this, load] {
      // The marks are cleared before TakeStore, as SaveChannels writes nothing while the family
      // still counts as loading.
      StoresLoading().erase(m_family);
      m_loadingStore = false;
      TakeStore(*load);
    };
  });
}

SFeedReadContext CFeedFrame::ReadContext() const {
  SFeedReadContext context;
  context.family = m_family;
  context.cacheLimit = CacheLimit();
  context.now = GetClock().Now();
  return context;
}

void CFeedFrame::SaveChannels() {
  // Written now, the store would lose what is still being read from it.
  if (!HasGlobal() || IsStoreLoading(m_family)) return;
  // The file must be chosen by the family just as LoadStoreLater does it, or one window's channels
  // would land in the other's store.
  SaveFeedStoreFile(m_family == FeedFamily::Reader ? kReaderStoreFile : kNewsStoreFile, Channels(),
                    ReadContext());
}

void CFeedFrame::StartRefreshTimer(int choice) {
  // Setting the same timer id again replaces the running period, so a changed choice needs no stop
  // first.
  if (GetSafeHwnd()) SetTimer(kRefreshTimer, FeedRefreshPeriodMs(choice), nullptr);
}

void CFeedFrame::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    RefreshAll();
    return;
  }
  CMarketFrame::OnTimer(id);
}

void CFeedFrame::FetchLater(const CString& address) {
  if (!m_fetcher) return;
  // The callback may hold the bare frame pointer because the frame owns the fetcher, and pending
  // fetches go with it.
  const int id = m_fetcher->Fetch(
      address, [this](const CString& url, SFeedResponse& response) { OnFetched(url, response); });
  if (id == 0) NoteFetch(address, "the fetch could not start");
}

// Turns an answer into a channel in two steps: one parses the body, the other touches the window.
// A failed transfer goes straight to NoteFetch.
void CFeedFrame::OnFetched(const CString& url, const SFeedResponse& response) {
  if (!HasGlobal()) return;
  if (!response.ok) {
    NoteFetch(url, response.error.IsEmpty() ? CString("the fetch failed") : response.error);
    return;
  }
  const long status = response.status;
  // Captures its values by copy and not the frame, so it can run in the worker. The status is
  // looked at only when parsing fails: a feed sent with 404 is still taken, while an error page
  // gives "the server answered 404".
  const auto read = [url, status, context = ReadContext()](const std::string& body,
                                                           CString& problem) {
    std::unique_ptr<CRssChannel> channel = ReadFeedDocument(body, url, context, &problem);
    // An error page is no feed; the status says more than the page's markup.
    if (!channel && status >= 400) problem.Format("the server answered %ld", status);
    return channel;
  };
  const auto take = [this, url](const std::shared_ptr<CRssChannel>& channel,
                                const CString& problem) {
    // A channel that could be read passes an empty problem, which NoteFetch takes as working
    // again.
    NoteFetch(url, channel ? CString() : problem);
    if (channel) MergeFetched(url, *channel);
  };
  if (!m_worker) {
    CString problem;
    take(read(response.body, problem), problem);
    return;
  }
  // A feed of megabytes takes longer to read than the windows may stand still.
  m_worker->Run([read, take, body = response.body]() -> CFeedWorker::Then {
    // Problem and channel are shared so that they outlive this step. The body was copied into the
    // job for the same reason, as the response is freed once the fetch callback has returned.
    auto problem = std::make_shared<CString>();
    std::shared_ptr<CRssChannel> channel = read(body, *problem);
    return [take, channel, problem] { take(channel, *problem); };
  });
}

// Keeps the channel's last problem and writes to the log only when it changes: three timeouts in a
// row give one line, and the next good fetch gives another. A channel removed while its fetch was
// under way is no longer found, and nothing is noted.
void CFeedFrame::NoteFetch(const CString& url, const CString& problem) {
  if (!HasGlobal()) return;
  const auto found = Channels().find(ChannelKeyOf(url));
  if (found == Channels().end() || !found->second) return;
  CRssChannel& channel = *found->second;
  if (channel.fetchProblem == problem) return;
  // Told once when it starts failing, again when the reason changes and when it is read again.
  CString line;
  if (problem.IsEmpty()) {
    line.Format("News feed \"%s\" (%s) is read again", channel.title.GetString(),
                channel.link.GetString());
  } else {
    line.Format("News feed \"%s\" (%s) not fetched: %s", channel.title.GetString(),
                channel.link.GetString(), problem.GetString());
  }
  StationSession().WriteLog(line);
  channel.fetchProblem = problem;
  ShowFetchProblems();
}

// List rows hold bare pointers to the items, so before items are freed their rows must go from all
// open windows of the same family, not just from this one.
void CFeedFrame::LetGoOfItems(const std::vector<std::unique_ptr<CRssFeedItem>>& items) {
  if (items.empty() || !HasGlobal()) return;
  std::unordered_set<const CRssFeedItem*> gone;
  for (const auto& item : items) gone.insert(item.get());
  for (CBaseFrame* frame : StationWindows().GetFrameList()) {
    auto* feeds = dynamic_cast<CFeedFrame*>(frame);
    if (!feeds || feeds->m_family != m_family) continue;
    if (CFeedListView* list = feeds->FeedList()) list->RemoveRowsOf(gone);
  }
}

void CFeedFrame::RunListCommand(UINT id, const SFeedListCommands& ids) {
  CFeedListView* list = FeedList();
  if (!list) return;
  if (id == ids.open) {
    list->OpenSelected();
  } else if (id == ids.markRead || id == ids.markUnread) {
    list->MarkSelected(id == ids.markRead);
  } else if (id == ids.remove) {
    list->DeleteSelected();
  }
}

void CFeedFrame::WritePlace(const CSettingsSection& section) const {
  // Minimised or maximised, the rectangle is not the place to come back to, so the key keeps its
  // former value. Otherwise a window at 40, 240 that is 400 wide and 200 high is written as "40
  // 240 440 440".
  if (IsIconic() || IsZoomed()) return;
  CRect place;
  GetWindowRect(&place);
  CString pos;
  pos.Format("%d %d %d %d", place.left, place.top, place.right, place.bottom);
  section.SetText("WindowPos", pos);
}

void CFeedFrame::OnClose() {
  // The store is written whichever way the window closes.
  if (!IsSavingInProgress()) SaveChannels();
  // Comes after the saving because the base class may go on to destroy the window and its
  // channels.
  CMarketFrame::OnClose();
}

void CFeedFrame::SaveInstance(int number) {
  if (!HasGlobal()) return;
  // Saved with a layout, each window gets a numbered section, while SaveSettings writes to the one
  // template section shared by new windows.
  UseInstanceSection(number);
  WriteSettings(OwnSection());
}

void CFeedFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (!HasGlobal()) return;
  SetSection(TemplateSection());
  WriteSettings(OwnSection());
}

// --- The item list -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFeedListView, CReportListView)

BEGIN_MESSAGE_MAP(CFeedListView, CReportListView)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CFeedListView::CFeedListView() = default;
CFeedListView::~CFeedListView() = default;

void CFeedListView::SetUpFeedList() {
  SetUpList(false);
  m_header.SetIsListCtrl(false);
}

int CFeedListView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

// The item comes from the row's data, where AppendRow put it. The list does not own it. Null for a
// row out of range, -1 included.
CRssFeedItem* CFeedListView::ItemAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<CRssFeedItem*>(GetListCtrl().GetItemData(row));
}

void CFeedListView::RemoveRowsOf(const std::unordered_set<const CRssFeedItem*>& items) {
  CListCtrl& list = GetListCtrl();
  bool removed = false;
  // Goes from the last row up, because deleting a row moves those below it: after row 2 goes, the
  // old row 3 is row 2, and a forward loop would skip it.
  for (int row = list.GetItemCount() - 1; row >= 0; --row) {
    if (items.contains(ItemAt(row))) {
      list.DeleteItem(row);
      removed = true;
    }
  }
  if (removed) OnMarksChanged();
}

void CFeedListView::AppendRow(CListCtrl& list, CRssFeedItem* item) {
  LVITEM row{};
  row.mask = LVIF_TEXT | LVIF_PARAM;
  row.iItem = list.GetItemCount();
  row.pszText = const_cast<char*>("");
  // The text is left empty because DrawRow asks CellText for it; all that the row carries is its
  // item pointer.
  row.lParam = reinterpret_cast<LPARAM>(item);
  list.InsertItem(&row);
}

// Creates the columns with their stored widths, then applies the stored order. A negative width
// means that none was stored and the default applies, while 0 is a real value and keeps the column
// hidden. One untitled filler column follows the others.
void CFeedListView::BuildColumns(const FeedColumnTable& table,
                                 const std::array<int, kColumnCount>& defaults, const int* order,
                                 int ordered) {
  CListCtrl& list = GetListCtrl();
  for (int column = 0; column < kColumnCount; ++column) {
    const auto at = static_cast<std::size_t>(column);
    list.InsertColumn(column, table.Title(column), ListColumnFormat(table.Align(column)),
                      m_widths[at] < 0 ? defaults[at] : m_widths[at]);
  }
  list.InsertColumn(kColumnCount, "", LVCFMT_LEFT, kFeedFillerWidth);
  // Taken only when it names each of the columns once; places not read keep their column.
  std::array<int, kColumnCount + 1> places{0, 1, 2, 3, 4};
  unsigned seen = 0;
  for (int i = 0; i < kColumnCount; ++i) {
    // With four columns the bits must add up to 15. The order 2,0,1,3 does and is taken; 2,2,1,3
    // gives 14 and the columns stay as created. A short order is filled from the column numbers:
    // 1,0 becomes 1,0,2,3.
    const int column = i < ordered ? order[i] : i;
    places[static_cast<std::size_t>(i)] = column;
    // The range test also keeps a damaged setting from shifting by a negative or too large number.
    if (column >= 0 && column < kColumnCount) seen |= 1u << column;
  }
  if (seen == (1u << kColumnCount) - 1) list.SetColumnOrderArray(kColumnCount + 1, places.data());
  // From here on the widths are read from the control, where the trader can drag them, and no
  // longer from m_widths alone.
  m_columnsBuilt = true;
  ShowSortMark(m_sortColumn, m_ascending);
}

// Before the columns exist these are the stored widths, which may still be negative for a default.
std::array<int, CFeedListView::kColumnCount> CFeedListView::ColumnWidths() const {
  std::array<int, kColumnCount> widths = m_widths;
  if (!m_columnsBuilt) return widths;
  for (int column = 0; column < kColumnCount; ++column) {
    widths[static_cast<std::size_t>(column)] = GetListCtrl().GetColumnWidth(column);
  }
  return widths;
}

std::array<bool, CFeedListView::kColumnCount> CFeedListView::ShownColumns() const {
  const std::array<int, kColumnCount> widths = ColumnWidths();
  std::array<bool, kColumnCount> shown{};
  // Hidden means a width of exactly 0, so a negative width, not yet replaced by its default,
  // counts as shown.
  for (std::size_t i = 0; i < widths.size(); ++i) shown[i] = widths[i] != 0;
  return shown;
}

// Touches only the columns whose state changes: one that is already visible keeps the width the
// trader gave it, and one at 0 comes back at 70.
void CFeedListView::ShowColumns(const std::array<bool, kColumnCount>& shown) {
  const std::array<int, kColumnCount> widths = ColumnWidths();
  for (int column = 0; column < kColumnCount; ++column) {
    const auto at = static_cast<std::size_t>(column);
    if (!shown[at]) {
      SetColumnWidth(column, 0);
    } else if (widths[at] == 0) {
      SetColumnWidth(column, kFeedShownAgainWidth);
    }
  }
}

void CFeedListView::SetColumnWidth(int column, int width) {
  m_widths[static_cast<std::size_t>(column)] = width;
  if (m_columnsBuilt) GetListCtrl().SetColumnWidth(column, width);
}

void CFeedListView::WriteColumns(const CSettingsSection& section, COLORREF back,
                                 COLORREF text) const {
  // A window closed before its columns were built has nothing of its own to store, and the keys
  // keep their former values.
  if (!m_columnsBuilt) return;
  std::array<int, kColumnCount + 1> order{0, 1, 2, 3, 4};
  GetListCtrl().GetColumnOrderArray(order.data(), kColumnCount + 1);
  // The array has room for the filler because the control reports it too, but its place is left
  // out of the stored order.
  section.SetIntListNonNeg("RssColumns", order.data(), kColumnCount);
  const std::array<int, kColumnCount> widths = ColumnWidths();
  section.SetIntList("RssColWidths", widths.data(), kColumnCount);
  section.SetColour("ItemBg", back);
  section.SetColour("ItemText", text);
}

void CFeedListView::ApplyColours(COLORREF back, COLORREF text) {
  GetListCtrl().SetBkColor(back);
  GetListCtrl().SetTextBkColor(back);
  GetListCtrl().SetTextColor(text);
  Invalidate();
}

void CFeedListView::ApplyFont(const SFeedFont& font) {
  if (font.has && UseListFont(font.font)) Invalidate();
}

void CFeedListView::MarkSelected(bool read) {
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list.GetNextItem(row, LVNI_SELECTED)) {
    // The focus is taken away before the mark is set. An item that loses the focus while unread is
    // marked read by TakeFocusChange, so the other order would undo a mark as unread, at once or
    // when the trader moves on.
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
  OnMarksChanged();
}

// An item counts as read when the focus leaves it, not when it arrives, so the item being looked
// at stays unread until the trader goes on to another.
void CFeedListView::TakeFocusChange(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return;
  if ((change.uOldState & LVIS_FOCUSED) && !(change.uNewState & LVIS_FOCUSED)) {
    if (CRssFeedItem* item = ItemAt(change.iItem); item && !item->read) {
      MarkItemRead(*item);
      Invalidate();
      OnMarksChanged();
    }
  }
}

void CFeedListView::DeleteSelectedRows(bool stampUndated) {
  CListCtrl& list = GetListCtrl();
  if (list.GetNextItem(-1, LVNI_SELECTED) < 0) return;
  PushWaitCursor();
  int focusedAt = 0;
  const OrvTime now = GetClock().Now();
  // The row number moves on only past rows that are kept. With rows 1 and 2 selected, row 1 goes,
  // the old row 2 is now row 1 and goes as well, and then the old row 3 is looked at as row 1.
  for (int row = 0; row < list.GetItemCount();) {
    const UINT state = list.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    if (!(state & LVIS_SELECTED)) {
      ++row;
      continue;
    }
    // Counted after the deletions above it, so it is the place where the next remaining row will
    // stand. With rows 1 and 2 deleted and the focus on 2, the focus ends at 1, on the old row 3.
    if (state & LVIS_FOCUSED) focusedAt = row;
    // Fetched before the row goes, since its data goes with it. The item itself is deleted after
    // its row, so no row points to it by then.
    CRssFeedItem* item = ItemAt(row);
    list.DeleteItem(row);
    if (item) DeleteFeedItem(*item, now, stampUndated);
  }
  // When the last rows were deleted, this place is beyond the end and nothing is selected. When no
  // deleted row had the focus, it is 0 and the first row is taken.
  if (focusedAt < list.GetItemCount()) {
    list.SetItemState(focusedAt, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(focusedAt);
  }
  Invalidate();
  OnMarksChanged();
  PopWaitCursor();
}

// Draws a row in the window's own look, which RowLook may change from black on white. The
// highlight colours are put in after it, so a selected row looks the same in both news windows.
void CFeedListView::DrawRow(CDC* dc, int row, const CRect& rowRect) {
  const CRssFeedItem* item = ItemAt(row);
  if (!item) return;
  COLORREF back = RGB(255, 255, 255);
  COLORREF fore = RGB(0, 0, 0);
  int unreadStyle = 0;
  RowLook(back, fore, unreadStyle);
  if (GetListCtrl().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
    back = GetSysColor(COLOR_HIGHLIGHT);
    fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  dc->FillSolidRect(rowRect, back);
  CFont* unread = item->read ? nullptr : m_unreadFont.Get(*dc, unreadStyle);
  CFont* old = unread ? dc->SelectObject(unread) : nullptr;
  for (const SCell& cell : LayOutCells()) {
    // The filler has no text; the row's background already covers it.
    if (cell.column >= kColumnCount) continue;
    const CRect rect(rowRect.left + cell.left, rowRect.top, rowRect.left + cell.left + cell.width,
                     rowRect.bottom);
    DrawCellText(*dc, rect, CellText(row, cell.column), fore, DT_LEFT, kFeedCellInset);
  }
  // The former font must go back into the DC, or the next unread row would derive its font from
  // the bold or italic one.
  if (old) dc->SelectObject(old);
}

// The commands go to the owner, not to this list. If the menu cannot be loaded, nothing is shown.
void CFeedListView::ShowRowMenu(UINT menuId, CWnd* owner) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  CMenu* popup = menu.GetSubMenu(0);
  CPoint point;
  GetCursorPos(&point);
  if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
}

void CFeedListView::ShowHeaderMenu(UINT menuId, std::span<const SClickMenuPopup> popups,
                                   CPoint screen) {
  if (auto* frame = dynamic_cast<CBaseFrame*>(GetParentFrame())) {
    ShowWindowClickMenu(*frame, menuId, popups, screen);
  }
}

BOOL CFeedListView::OnCommand(WPARAM wParam, LPARAM lParam) {
  std::optional<CPoint> click;
  // A command that belongs to the header ends here whether or not it was a click. Only with a
  // click position is OnHeaderClick called.
  if (m_headerMouse.HeaderCommand(m_header, GetParentFrame(), wParam, lParam, click)) {
    if (click) OnHeaderClick(*click);
    return TRUE;
  }
  return CReportListView::OnCommand(wParam, lParam);
}

void CFeedListView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_DELETE) {
    // The same call as the menu's remove command in RunListCommand, so key and menu delete alike.
    DeleteSelected();
    return;
  }
  CReportListView::OnKeyDown(key, repeat, flags);
}
