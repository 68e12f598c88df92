#pragma once
// The news service window (kind 159): the articles of the research service's RSS feed with the
// stock symbols each is about, narrowed to the symbol in the filter bar (or to a set of symbols),
// following the symbol of linked windows. Its one channel comes from "SeekingAlpha.xml", where
// the trader keeps the service's feed address; it is fetched on a timer and merged like the
// feed reader's channels, and written back when the window closes.

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "guilib/SettingsDialog.h"
#include "manager/core/cache/FeedChannels.h"
#include "manager/market/feeds/FeedWindowParts.h"
#include "manager/market/news/NewsWindow.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CSeekingAlphaListView;
class CSettingsSection;

// "SymbolList": each symbol ends at a comma; an empty one or text after the last comma ends it.
std::vector<CString> ParseNewsServiceSymbolList(const CString& text);
// Whether the list shows `item`: not deleted, and in single-symbol mode holding `entered` (any
// item when it is empty), in multi-symbol mode holding a symbol of `set` (any when it is empty).
bool NewsServiceItemShown(const CRssFeedItem& item, bool multiSymbol, const CString& entered,
                          const std::set<CString>& set);
// The address fetched for a stored link: the counter keeps caches on the way from answering
// an old copy.
CString NewsServiceFetchAddress(const CString& link, std::int32_t counter);
// The stored link an answer belongs to: the address up to its first "?".
CString NewsServiceChannelKey(const CString& address);

struct SNewsServiceSettings {
  int refreshChoice = 0;  // 0 to 4: 1, 5, 10, 30 or 60 minutes
  int unreadStyle = 0;    // 0: bold, else italic
  int cacheLimit = 5;     // days, 0 to 14
  bool multiSymbol = false;
  COLORREF itemBg = RGB(255, 255, 255);
  COLORREF itemText = RGB(0, 0, 0);
  std::array<bool, 4> columns{true, true, true, true};
  SFeedFont itemsFont;
  SFeedFont defaultFont;  // the station's list font, which the dialog's defaults restore
};

class CSeekingAlphaFrame : public CFeedFrame {
  DECLARE_DYNCREATE(CSeekingAlphaFrame)

 public:
  static constexpr int kKind = 159;
  static constexpr UINT kTemplate = 696;
  static constexpr UINT kContextMenu = 106;
  static constexpr UINT kSymbolListTemplate = 142;
  static constexpr UINT kCmdRefresh = 40002;
  static constexpr UINT kCmdOpen = 40006;
  static constexpr UINT kCmdSettings = 40007;
  static constexpr UINT kCmdMarkUnread = 40008;
  static constexpr UINT kCmdMarkRead = 40009;
  static constexpr UINT kCmdDelete = 40010;
  static constexpr UINT kCmdToggleFilterBar = 40011;
  static constexpr UINT kCmdSymbolList = 40012;
  static constexpr UINT kCmdToOrderWindow = 32851;

  CSeekingAlphaFrame();
  ~CSeekingAlphaFrame() override;

  CSeekingAlphaListView* GetListView() const { return m_listView; }
  void SetListView(CSeekingAlphaListView* view) { m_listView = view; }
  CNewsFilterBar* GetFilterBar() const { return m_filterBar.get(); }
  const SNewsServiceSettings& Settings() const { return m_settings; }
  const CString& AppliedSymbol() const { return m_appliedSymbol; }
  CString EnteredSymbol() const;
  const std::set<CString>& SymbolSet() const { return m_symbolSet; }
  const CString& CompanyName() const { return m_companyName; }
  CRssChannelMap& Channels() override;

  void RefreshAll() override;
  void MergeFetched(const CString& url, const CRssChannel& fetched) override;
  void ShowFetchProblems() override;
  CString ChannelKeyOf(const CString& url) const override { return NewsServiceChannelKey(url); }
  // The store's channel put into the map and shown in every news window, then fetched.
  void TakeStore(SFeedStoreLoad& load) override;
  // The entered symbol applied: the list refilled, the link group told (when `broadcast`) and
  // the company name asked for.
  void ApplyFilter(bool broadcast);
  void AddEnteredSymbol();
  void RemoveSymbol(const CString& symbol);
  void ClearSymbols();
  void ApplySettings(const SNewsServiceSettings& settings);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void SetWindowTitle(const CString& text) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int CacheLimit() const override { return m_settings.cacheLimit; }
  CFeedListView* FeedList() const override;
  void WriteSettings(const CSettingsSection& section) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnRefresh() { RefreshAll(); }
  void OnSettings();
  void OnListCommand();
  void OnToggleFilterBar();
  void OnUpdateToggleFilterBar(CCmdUI* cmd);
  void OnSymbolList();
  void OnUpdateSymbolList(CCmdUI* cmd);
  void OnAddSymbol() { AddEnteredSymbol(); }
  void OnRemoveSymbol() { RemoveSymbol(CString()); }
  void OnClearSymbols();
  void OnToOrderWindow();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadSettings(const CSettingsSection& section);
  void AddToSymbolSet(const CString& symbol);
  void ShowCompanyTitle();
  void RequestCompanyName();

  std::unique_ptr<CNewsFilterBar> m_filterBar;
  CSeekingAlphaListView* m_listView = nullptr;
  SNewsServiceSettings m_settings;
  CString m_appliedSymbol;
  std::set<CString> m_symbolSet;
  CString m_companyName;
  // The title last given, before a fetch problem is added to it.
  CString m_titleText;
};

class CSeekingAlphaListView : public CFeedListView {
  DECLARE_DYNCREATE(CSeekingAlphaListView)

 public:
  enum Column : int { kDateColumn, kAuthorColumn, kSymbolsColumn, kTitleColumn };

  CSeekingAlphaListView();
  ~CSeekingAlphaListView() override;

  void AddItem(CRssFeedItem* item);
  void RefillList();
  // Sorted by `column`; `flip` turns the direction first (a heading's click).
  void SortByColumn(int column, bool flip);
  CString CellText(int row, int column) const override;
  void DeleteSelected() override { DeleteSelectedRows(true); }
  void OpenSelected() override;
  void ShowColours();
  void SaveColumns(const CSettingsSection& section) const;

  static CString DateText(const CRssFeedItem& item, const SFeedLocale& locale);

 protected:
  void OnInitialUpdate() override;
  void RowLook(COLORREF& back, COLORREF& text, int& unreadStyle) const override;
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnHeaderClick(CPoint screen) override;
  DECLARE_MESSAGE_MAP()

 private:
  CSeekingAlphaFrame* Frame() const;
};

// The list's colours, unread style, columns, refresh period, item age and multi-symbol mode.
class CSeekingAlphaSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 771;
  static constexpr UINT kColumnList = 1970;
  static constexpr UINT kBackground = 1012;
  static constexpr UINT kText = 1013;
  static constexpr UINT kBold = 1020;
  static constexpr UINT kItalic = 1021;
  static constexpr UINT kRefresh = 1019;
  static constexpr UINT kCacheEdit = 1025;
  static constexpr UINT kCacheSpin = 1024;
  static constexpr UINT kMultiSymbol = 1022;
  static constexpr UINT kDefaults = 1041;
  static constexpr UINT kFont = 1006;
  static constexpr UINT kFontText = 1015;

  CSeekingAlphaSettingsDlg(const SNewsServiceSettings& settings, CWnd* parent);
  SNewsServiceSettings settings;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDefaults();
  void OnFont() { ChooseFeedFont(*this, kFontText, settings.itemsFont); }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  CColourButton m_background;
  CColourButton m_text;
  CCheckListBox m_columns;
};
