#pragma once
// What the two news windows share: a frame that fetches its channels on a timer and writes its
// store and settings whichever way it closes, and a list of feed items drawn with the unread
// ones in the unread font, whose rows are marked, deleted and opened alike.

#include <array>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "guilib/ColumnTable.h"
#include "guilib/ReportListView.h"
#include "manager/core/cache/FeedChannels.h"
#include "manager/market/feeds/FeedFetch.h"
#include "manager/market/feeds/FeedWorker.h"
#include "manager/market/feeds/FeedXml.h"
#include "manager/windows/MarketFrame.h"
#include "manager/windows/MarketFrameParts.h"

class CFeedListView;
class CSettingsSection;

// The ids of a window's item commands.
struct SFeedListCommands {
  UINT open;
  UINT markRead;
  UINT markUnread;
  UINT remove;
};

// The font of unread rows: the list's own font, bold (style 0) or italic, made at the first
// paint that needs it and again after the style or the list's font changes.
class CUnreadFont {
 public:
  CFont* Get(CDC& dc, int style);

 private:
  std::unique_ptr<CFont> m_font;
  LOGFONT m_base{};
  int m_style = -1;
};

// A font of a news window's settings; none until the window has read or chosen one.
struct SFeedFont {
  LOGFONT font{};
  bool has = false;
};
// The font `window` draws with now.
SFeedFont FontOfWindow(const CWnd& window);
// The font stored under `prefix` in `section`, else `fallback`.
SFeedFont ReadFeedFont(const CSettingsSection& section, CWnd& window, const char* prefix,
                       const SFeedFont& fallback);
void WriteFeedFont(const CSettingsSection& section, CWnd& window, const char* prefix,
                   const SFeedFont& font);
// A settings dialog's font choice: the description in `textId`; the font dialog started from the
// font, and the description shown again when the trader took one.
void ShowFeedFontText(CWnd& dialog, UINT textId, const SFeedFont& font);
bool ChooseFeedFont(CWnd& dialog, UINT textId, SFeedFont& font);

// How the user's locale writes dates and times in the lists' date columns.
struct SFeedLocale {
  enum class DateOrder { None, DayMonthYear, MonthDayYear, YearMonthDay, YearDayMonth };
  DateOrder order = DateOrder::None;
  bool hours12 = false;
};
// The order of day, month and year in a date format of the C library ("%d.%m.%Y", "%D", "%F");
// None when it names no day, month and year.
SFeedLocale::DateOrder DateOrderOfFormat(const CString& format);
// The locale of the environment, read once.
const SFeedLocale& UserFeedLocale();
// `time` as a local date: "%d/%m/%Y", "%m/%d/%Y", "%Y/%m/%d" or "%Y/%d/%m" by the order (month
// first when there is none).
CString FeedDateText(OrvTime time, SFeedLocale::DateOrder order);
// `time` as a local clock time: "%I:%M" with " AM" or " PM" in 12-hour form, else "%H:%M".
CString FeedClockText(OrvTime time, bool hours12);

// What the lists' cells read besides the item: the time now (an item of today shows its time)
// and how the user's locale writes dates.
struct SFeedCellContext {
  OrvTime now = 0;
  SFeedLocale locale;
};
// A news list's columns: one table of the item's texts and orders, its ids the list's columns.
using FeedColumnTable = CColumnTable<CRssFeedItem, SFeedCellContext>;
// Every item a list holds has its texts.
inline bool FeedItemListed(const CRssFeedItem&) { return true; }

// The refresh period of a choice 0 to 4 (1, 5, 10, 30 or 60 minutes); any other is a minute.
UINT FeedRefreshPeriodMs(int choice);
// Opens an item's link in the desktop's browser; anything but an http or https link is refused
// with a message.
bool OpenFeedLink(CWnd* owner, const CString& link);

class CFeedFrame : public CMarketFrame {
  DECLARE_DYNAMIC(CFeedFrame)

 public:
  static constexpr UINT_PTR kRefreshTimer = 1;

  CFeedFrame(int kind, const char* name, UINT menuId, CSize size, FeedFamily family);
  ~CFeedFrame() override;

  CFeedFetcher* Fetcher() const { return m_fetcher.get(); }
  CFeedWorker* Worker() const { return m_worker.get(); }
  virtual CRssChannelMap& Channels() = 0;
  virtual void RefreshAll() = 0;
  // The store written from the window's channels; not while it is being read.
  void SaveChannels();
  // The store read off the GUI thread; the channels go to TakeStore on the GUI thread. Nothing
  // when another window of the family is reading it already.
  void LoadStoreLater();
  // True while a window of `family` reads its store.
  static bool IsStoreLoading(FeedFamily family);
  // How items are read now, with the window's cache limit.
  SFeedReadContext ReadContext() const;
  // An answer for `url`: read off the GUI thread, then merged into its channel (MergeFetched);
  // a failed fetch or an answer that is no feed is noted on the channel instead (NoteFetch).
  void OnFetched(const CString& url, const SFeedResponse& response);
  // The channel fetched from `url` read (`problem` empty) or not: a change is logged with the
  // channel and the reason, and the window shows it. Nothing when the channel has gone.
  void NoteFetch(const CString& url, const CString& problem);
  // Every window of this family lets go of `items` (taken out of their channel) before they go.
  void LetGoOfItems(const std::vector<std::unique_ptr<CRssFeedItem>>& items);

  // ---- CBaseFrame
  void SaveInstance(int number) override;
  void SaveSettings() override;

 protected:
  virtual int CacheLimit() const = 0;
  virtual CFeedListView* FeedList() const = 0;
  // The item command `id` (one of `ids`) run on the list.
  void RunListCommand(UINT id, const SFeedListCommands& ids);
  virtual void WriteSettings(const CSettingsSection& section) = 0;
  // Timer 1 at the period of `choice`, replacing a running one.
  void StartRefreshTimer(int choice);
  // The window's place as "WindowPos" unless it is minimised or maximised.
  void WritePlace(const CSettingsSection& section) const;
  // Fetches `address`; the answer comes to OnFetched on the loop's thread while the window lives
  // (its fetches go with it).
  void FetchLater(const CString& address);
  // The key in Channels() of the channel fetched from `url`.
  virtual CString ChannelKeyOf(const CString& url) const { return url; }
  // A channel read from the answer for `url`, merged into the cached one; the views show what it
  // added.
  virtual void MergeFetched(const CString& url, const CRssChannel& fetched) = 0;
  // A channel's fetch problem changed: shown again.
  virtual void ShowFetchProblems() = 0;
  // The store's channels, read: put into Channels() and shown.
  virtual void TakeStore(SFeedStoreLoad& load) = 0;
  void OnClose();
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  FeedFamily m_family;
  std::unique_ptr<CFeedFetcher> m_fetcher;
  std::unique_ptr<CFeedWorker> m_worker;
  // This window reads the family's store now.
  bool m_loadingStore = false;
};

class CFeedListView : public CReportListView {
  DECLARE_DYNAMIC(CFeedListView)

 public:
  static constexpr int kColumnCount = 4;

  ~CFeedListView() override;

  int GetItemCount() const;
  CRssFeedItem* ItemAt(int row) const;
  virtual CString CellText(int row, int column) const = 0;
  void AddRow(CRssFeedItem* item) { AppendRow(GetListCtrl(), item); }
  // A row for `item` at the end of `list`, in one insertion.
  static void AppendRow(CListCtrl& list, CRssFeedItem* item);
  int SortColumn() const { return m_sortColumn; }
  bool IsAscending() const { return m_ascending; }
  std::array<int, kColumnCount> ColumnWidths() const;
  void SetColumnWidth(int column, int width);
  void ApplyColours(COLORREF back, COLORREF text);
  // The rows in `font` (unread ones in its bold or italic form).
  void ApplyFont(const SFeedFont& font);
  // Which columns have a width; and columns hidden (width 0) or, shown again, 70 wide.
  std::array<bool, kColumnCount> ShownColumns() const;
  void ShowColumns(const std::array<bool, kColumnCount>& shown);
  // Every selected item read or unread; the focus leaves the rows first.
  void MarkSelected(bool read);
  virtual void DeleteSelected() = 0;
  // The item at the selection mark opened in the desktop's browser.
  virtual void OpenSelected() = 0;
  // The rows of `items` removed (their items are about to go).
  void RemoveRowsOf(const std::unordered_set<const CRssFeedItem*>& items);
  // The row that had the focus was left: its item counts as read.
  void TakeFocusChange(const NMLISTVIEW& change);

 protected:
  CFeedListView();
  // The list's look, with the header's right button handed to this view (not to the splitter
  // the list sits in).
  void SetUpFeedList();
  // The marks of the list's items changed (the tree shows the counts again).
  virtual void OnMarksChanged() {}
  // The colours and unread style of the rows.
  virtual void RowLook(COLORREF& back, COLORREF& text, int& unreadStyle) const = 0;
  // The table's columns with their titles and alignment in the stored widths (negative:
  // `defaults`), the filler after them, and the stored order when it names each column once.
  void BuildColumns(const FeedColumnTable& table, const std::array<int, kColumnCount>& defaults,
                    const int* order, int ordered);
  void WriteColumns(const CSettingsSection& section, COLORREF back, COLORREF text) const;
  // The selected rows' items deleted (`stampUndated`: an undated item takes the time now); the
  // row now where the focused one was is selected.
  void DeleteSelectedRows(bool stampUndated);
  void ShowRowMenu(UINT menuId, CWnd* owner);
  // The window's menu at `screen`, opened by a right click on the header (the caption may be
  // hidden): the frame's menu `menuId` with `popups`, and the window commands.
  void ShowHeaderMenu(UINT menuId, std::span<const SClickMenuPopup> popups, CPoint screen);
  virtual void OnHeaderClick(CPoint screen) = 0;
  // The header hands on its right button: a drag moves the window, a click opens its menu.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

  std::array<int, kColumnCount> m_widths{-1, -1, -1, -1};
  int m_sortColumn = 0;
  bool m_ascending = false;
  bool m_columnsBuilt = false;

 private:
  CUnreadFont m_unreadFont;
  CListRightDrag m_headerMouse;
};
