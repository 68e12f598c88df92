#pragma once
// The feed reader (kind 152): the trader's RSS channels in a tree on the left, the chosen
// channel's items in a list on the right, the focused item as a small page below it. The
// channels live in the cache (every reader window shows the same ones) and in "rss.xml" between
// runs; they are fetched on a timer, one minute to an hour apart, without holding the window.

#include <array>
#include <memory>
#include <vector>

#include "guilib/SettingsDialog.h"
#include "manager/core/app/OrvTreeView.h"
#include "manager/core/cache/FeedChannels.h"
#include "manager/market/feeds/FeedWindowParts.h"
#include "platform/ui/bars/SplitterWnd.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/HtmlView.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CRssFeedTreeView;
class CRssFeedListView;
class COrvHtmlView;
class CSettingsSection;

// What the reader's settings dialog edits.
struct SRssReaderSettings {
  int refresh = 2;     // 0 to 4: 1, 5, 10, 30 or 60 minutes
  int unreadFont = 0;  // 0: unread rows in bold, else in italic
  int cacheLimit = 5;  // days, 0 to 14
  COLORREF channelText = RGB(0, 0, 0);
  COLORREF channelBg = RGB(255, 255, 255);
  COLORREF itemText = RGB(0, 0, 0);
  COLORREF itemBg = RGB(255, 255, 255);
  COLORREF pageText = RGB(0, 0, 0);
  COLORREF pageBg = RGB(255, 255, 255);
  std::array<bool, 4> columns{true, true, true, true};
  SFeedFont channelFont;  // the tree's
  SFeedFont itemFont;     // the list's
  SFeedFont defaultFont;  // the station's list font, which the dialog's defaults restore
};

class CRssFeedFrame : public CFeedFrame {
  DECLARE_DYNCREATE(CRssFeedFrame)

 public:
  static constexpr int kKind = 152;
  static constexpr UINT kTemplate = 641;
  static constexpr UINT kCmdManage = 40001;
  static constexpr UINT kCmdRefresh = 40002;
  static constexpr UINT kCmdSettings = 40010;
  static constexpr UINT kCmdOpenLink = 40011;
  static constexpr UINT kCmdMarkUnread = 40012;
  static constexpr UINT kCmdMarkRead = 40013;
  static constexpr UINT kCmdEditChannel = 40014;
  static constexpr UINT kCmdDeleteChannel = 40015;
  static constexpr UINT kCmdDeleteItems = 40016;
  static constexpr UINT kContextMenu = 105;

  CRssFeedFrame();
  ~CRssFeedFrame() override;

  CRssFeedTreeView* GetTreeView() const { return m_treeView; }
  CRssFeedListView* GetListView() const { return m_listView; }
  COrvHtmlView* GetPageView() const { return m_pageView; }
  const SRssReaderSettings& Settings() const { return m_settings; }
  CRssChannelMap& Channels() override;

  // The channel at `url`, read from an answer waited for (the window keeps drawing), or null
  // with `problem` saying why (and logged).
  std::unique_ptr<CRssChannel> FetchChannelNow(const CString& url, CString& problem);
  // Every channel fetched at once; each answer is merged as it comes.
  void RefreshAll() override;
  // A fetched channel merged into the cached one (nothing when it has gone meanwhile); the views
  // show what it added and let go of what it pushed out.
  void MergeFetched(const CString& url, const CRssChannel& fetched) override;
  void ShowFetchProblems() override;
  // The store's channels put into the map (a channel added meanwhile is kept) and shown in
  // every reader window, then fetched.
  void TakeStore(SFeedStoreLoad& load) override;
  // The tree filled again with the pseudo channel chosen.
  void ShowChannels();
  void ApplySettings(const SRssReaderSettings& settings);
  void ShowSettings();
  void ManageChannels();

  // ---- CBaseFrame
  void OnFrameReady() override;

 protected:
  int CacheLimit() const override { return m_settings.cacheLimit; }
  CFeedListView* FeedList() const override;
  void WriteSettings(const CSettingsSection& section) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnRefresh() { RefreshAll(); }
  void OnSettings() { ShowSettings(); }
  void OnManage() { ManageChannels(); }
  void OnUpdatePickedChannel(CCmdUI* cmd);
  void OnEditChannel();
  void OnDeleteChannel();
  void OnListCommand();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadSettings(const CSettingsSection& section);
  void ApplyFonts();

  CSplitterWnd m_outer;
  CSplitterWnd m_inner;
  CRssFeedTreeView* m_treeView = nullptr;
  CRssFeedListView* m_listView = nullptr;
  COrvHtmlView* m_pageView = nullptr;
  SRssReaderSettings m_settings;
  std::array<int, 6> m_paneSizes{-1, -1, -1, -1, -1, -1};
  std::unique_ptr<CFont> m_treeFont;
};

class CRssFeedTreeView : public COrvTreeView {
  DECLARE_DYNCREATE(CRssFeedTreeView)

 public:
  CRssFeedTreeView();
  ~CRssFeedTreeView() override;

  void FillTree();
  CRssChannel* GetSelectedChannel() const;
  // Selects the entry of `channel` (null: none, and the list is emptied).
  void SelectChannel(const CRssChannel* channel);
  // Texts and fonts again: the unread counts changed.
  void UpdateCounts();
  // The entry's text: the channel's name, with its unread count when it has unread items.
  CString EntryText(CRssChannel& channel) const;
  void EditSelectedChannel();
  void DeleteSelectedChannel();
  void ApplyColours();

 protected:
  void OnInitialUpdate() override;
  void OnSelChanged(NMHDR* header, LRESULT* result);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  CRssFeedFrame* Frame() const;
  bool m_filling = false;
};

class CRssFeedListView : public CFeedListView {
  DECLARE_DYNCREATE(CRssFeedListView)

 public:
  enum Column : int { kDateColumn, kChannelColumn, kTitleColumn, kDescriptionColumn };

  CRssFeedListView();
  ~CRssFeedListView() override;

  void ShowChannel(CRssChannel* channel);
  void AddItem(CRssFeedItem* item);
  void Sort(int column, bool flip);
  void Clear();
  CString CellText(int row, int column) const override;
  void OpenSelected() override;
  void DeleteSelected() override;
  // The focused item on the page (or the blank page).
  void ShowItem();
  void ShowColours();
  void LoadLayout(const CSettingsSection& section);
  void SaveLayout(const CSettingsSection& section) const;

  // The date column's text: the time on the item's day of the month, else the date, as the
  // locale writes them.
  static CString DateText(const CRssFeedItem& item, OrvTime now, const SFeedLocale& locale);

 protected:
  void OnInitialUpdate() override;
  void OnMarksChanged() override;
  void RowLook(COLORREF& back, COLORREF& text, int& unreadStyle) const override;
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnHeaderClick(CPoint screen) override;
  DECLARE_MESSAGE_MAP()

 private:
  CRssFeedFrame* Frame() const;
};

// The item page: the focused item as text, its title bold, its link live.
class COrvHtmlView : public CHtmlView {
  DECLARE_DYNCREATE(COrvHtmlView)

 public:
  void ShowItem(const CRssFeedItem* item, COLORREF text, COLORREF back);
  // A line of the window's own in place of an item.
  void ShowNotice(const CString& notice, COLORREF text, COLORREF back);
  void OnBeforeNavigate2(const CString& url, BOOL* cancel) override;
  CString GetText() const;
};

// The item list's columns, their ids CRssFeedListView::Column.
const FeedColumnTable& RssColumns();
// The list's order of two items by a column: the date, or the channel's title; other columns
// keep the order (0).
int CompareFeedItems(const CRssFeedItem& a, const CRssFeedItem& b, int column);
// The list control's comparison over rows whose data are items; `order` points at the column
// and direction.
struct SFeedSortOrder {
  int column;
  bool ascending;
};
int CompareFeedRows(LPARAM first, LPARAM second, LPARAM order);

// The page of an item as HTML: its texts are escaped, so a feed's markup shows as text.
CString FeedItemPage(const CRssFeedItem& item, COLORREF text, COLORREF back);

// A feed's address.
class CRssFeedAddDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 768;
  static constexpr UINT kAddress = 1001;
  explicit CRssFeedAddDlg(CWnd* parent) : CDialog(kTemplate, parent) {}
  CString address;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// A channel's title (its link is shown, not changed).
class CRssFeedEditDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 769;
  static constexpr UINT kTitle = 1142;
  static constexpr UINT kLink = 1002;
  CRssFeedEditDlg(CWnd* parent, CString title_, CString link_)
      : CDialog(kTemplate, parent), title(std::move(title_)), link(std::move(link_)) {}
  CString title;
  CString link;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The channels: added by address (fetched at once), renamed, deleted.
class CRssFeedManageDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 767;
  static constexpr UINT kList = 2309;
  static constexpr UINT kAdd = 1090;
  static constexpr UINT kEdit = 1091;
  static constexpr UINT kDelete = 1092;
  CRssFeedManageDlg(CRssFeedFrame& frame, CWnd* parent)
      : CDialog(kTemplate, parent), m_frame(frame) {}

 protected:
  BOOL OnInitDialog() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  CRssChannel* SelectedChannel() const;
  CRssFeedFrame& m_frame;
  bool m_descending = false;
};

// The reader's colours, unread style, columns, refresh period and how long items are kept.
class CRssSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 770;
  static constexpr UINT kColumnList = 1970;
  static constexpr UINT kRefresh = 1019;
  static constexpr UINT kCacheEdit = 1025;
  static constexpr UINT kCacheSpin = 1024;
  static constexpr UINT kBold = 1020;
  static constexpr UINT kItalic = 1021;
  static constexpr UINT kDefaults = 1041;
  static constexpr UINT kChannelFont = 1009;
  static constexpr UINT kItemFont = 1010;
  static constexpr UINT kChannelFontText = 1015;
  static constexpr UINT kItemFontText = 1016;
  // Tree text and background, list text and background, page text and background.
  static constexpr std::array<UINT, 6> kColourButtons = {1003, 1004, 1005, 1006, 1007, 1008};

  CRssSettingsDlg(const SRssReaderSettings& settings, CWnd* parent);
  SRssReaderSettings settings;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDefaults();
  void OnChannelFont() { ChooseFeedFont(*this, kChannelFontText, settings.channelFont); }
  void OnItemFont() { ChooseFeedFont(*this, kItemFontText, settings.itemFont); }
  DECLARE_MESSAGE_MAP()

 private:
  std::array<COLORREF*, 6> Colours();
  std::array<CColourButton, 6> m_buttons;
  CCheckListBox m_columns;
};
