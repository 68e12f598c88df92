#pragma once
// CZevIdavView: the main window's list of the station's accounts, one row per account with 48
// columns of its figures (names, profit and loss, shares and dollars traded, exposures, limits,
// status) and an empty filler column at the right. Rows carry the account's totals record,
// which the cache owns; texts and colours are read from the records when a row is drawn. The
// columns are a table (ZevIdavColumns.h); the list keeps every one of them at the index of its
// id, a hidden one at width 0.
//
// Settings live in the main window's section of the layout file. The main frame's timers 9 and
// 10 refresh and re-sort the list at the periods the settings choose.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "manager/core/filter/CbFilter.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavColumns.h"
#include "manager/core/lists/ListWindowView.h"
#include "platform/base/String.h"

class CAcctItem;
class CDC;
class CMgrGeneralPg;
class CMgrHilitePg;
class CSymLookupDlg;
class CGlobal;
class CItemInfo;

// The account list's options as its section of the layout file keeps them (columns, sort,
// filters, font, highlight colours and the main window's bars apart); the initial values are
// the defaults.
struct SMainListSettings {
  bool activeOnly = false;
  int theme = 9;
  bool decimals = true;
  bool gridLines = false;
  bool hiliteRowExp = false;
  int sortInterval = -1;
  int updateInterval = 0;
  bool restoreFilter = false;
  int expHiliteType = 0;
  int pnlHiliteType = 0;
  int expWarningLevel = 75;
  int expCriticalLevel = 95;
  int pnlWarningLevel = 75;
  int pnlCriticalLevel = 95;
  bool hiliteExpStat = false;
  int maxTotalExp = 0;
  bool hiliteRowPnl = false;
  bool hiliteRowBal = false;
  int balHiliteType = 0;
  int doubleClick = 1;
  // The filter file opened at start while restoreFilter is on, and the one last loaded.
  CString startupFilter;
  CString lastFilter;
};

class CZevIdavView : public CListWindowView, public IFilterHost {
  DECLARE_DYNCREATE(CZevIdavView)

 public:
  static constexpr int kDataColumns = AcctList::kColumnCount;
  static constexpr int kFillerColumn = AcctList::kColumnCount;
  static constexpr int kFillerWidth = 70;
  static constexpr UINT_PTR kUpdateTimer = 9;
  static constexpr UINT_PTR kSortTimer = 10;
  // The row menu's commands on the selected account: its status, its limits, its quotes.
  static constexpr UINT kCmdLossLimit = 33304;
  static constexpr UINT kCmdMaintExcess = 32872;
  static constexpr UINT kCmdWatchQuotes = 33286;
  static constexpr UINT kCmdStopWatchingQuotes = 33285;
  static constexpr UINT kCmdFilterByCell = 33168;
  static constexpr UINT kCmdSymbolLookup = 32878;
  // The header's filter commands.
  static constexpr UINT kCmdFilterEdit = 32845;
  static constexpr UINT kCmdFilterRemove = 32846;
  static constexpr UINT kCmdFilterClear = 32841;

  // The colours of one theme and of the highlights.
  struct SColors {
    COLORREF text, background, alternate, up, down, grid, status2;
    COLORREF expWarnText, expWarnBack, expCritText, expCritBack;
    COLORREF pnlWarnText, pnlWarnBack, pnlCritText, pnlCritBack;
    COLORREF balCritText, balCritBack;
  };
  // The highlight colours, their keys in the layout file and their defaults, in the order of
  // the settings sheet's highlight page.
  static constexpr std::array<COLORREF SColors::*, 10> kHiliteColors = {
      &SColors::expWarnText, &SColors::expWarnBack, &SColors::expCritText, &SColors::expCritBack,
      &SColors::pnlWarnText, &SColors::pnlWarnBack, &SColors::pnlCritText, &SColors::pnlCritBack,
      &SColors::balCritText, &SColors::balCritBack};
  static constexpr std::array<const char*, 10> kHiliteColorKeys = {
      "ExpWarnText", "ExpWarnBack", "ExpCritText", "ExpCritBack", "PnlWarnText",
      "PnlWarnBack", "PnlCritText", "PnlCritBack", "BalCritText", "BalCritBack"};
  static constexpr std::array<const char*, 10> kHiliteColorDefaults = {
      "0 0 0",     "255 255 0",   "255 255 255", "255 0 0",     "0 0 0",
      "255 255 0", "255 255 255", "255 0 0",     "255 255 255", "255 0 0"};

  CZevIdavView();
  ~CZevIdavView() override;

  void OnInitialUpdate() override;
  void SaveSettings();
  // Amounts with cents.
  bool ShowsDecimals() const { return m_settings.decimals; }
  // The settings sheet's list and highlight pages: filled from the list; taken back after the
  // sheet's OK (the font, theme, columns, periods, switches, double-click action and highlights
  // applied, the rows redone when active-only changed) and kept in the layout file.
  void FillSettingsPages(CMgrGeneralPg& page, CMgrHilitePg& hilite) const;
  void ApplySettings(const CMgrGeneralPg& page, const CMgrHilitePg& hilite);
  void SetupTimers();
  void OnSortTimer();
  // `moved`: the recalculation may have changed the accounts' figures (CycleMoved).
  void OnUpdateTimer(bool moved = true);
  // Theme 1 to 11; any other number draws as theme 10.
  void ApplyTheme(int theme);
  static SColors ThemeColors(int theme);

  CString GetCellText(const CItemInfo* row, int column) const;
  double GetCellValue(const CItemInfo* row, int column) const;
  // The text colour; `background` is set when the cell has a background of its own.
  COLORREF GetCellColors(const CItemInfo* row, int column, COLORREF* background) const;
  // Sorts by the column now, with the header's marks (a heading's click sorts through the base's
  // SortByColumn).
  void SortRows(int column, bool ascending);
  // The width that shows every text of the column: the widest, heading included, plus 12.
  int FittingWidth(int column);

  bool InsertRow(CItemInfo* row, bool checkDuplicate);
  void Rebuild();
  void RefilterRows();
  void ClearRows();
  // An account added while the station runs: its row, unless only accounts with positions show.
  void OnAccountAdded(CItemInfo* row);
  // A position arrived for the account: its first one lists it when only accounts with
  // positions are listed.
  void OnFirstPosition(CItemInfo* row);
  // An account deleted while the station runs: its row goes before the cache retires its record.
  void OnAccountDeleted(const CItemInfo* row);
  // The cache is about to drop its account records: no row keeps one (the rows stay, empty,
  // until the list is built again), nothing stays selected or right-clicked.
  void ForgetAccounts();
  bool IsListed(const CItemInfo* row) const { return m_listed.count(row) != 0; }
  CString GetSelectedAccount() const;
  // The tab-separated text of the selected rows, CR LF between rows.
  CString GetCopyText() const;
  // The rows' exposures for the status panes: long, short, total.
  std::array<double, 3> SumExposures() const;
  void UpdateStatusTexts();
  // The status bar's texts of which accounts are listed and of how many rows there are.
  CString ShownAccountsText() const;
  CString RowCountText() const;
  // The first row whose account starts with what was typed within a second becomes the only
  // selected row.
  void TypeAhead(char ch);

  CCbFilter& GetFilter() { return m_filter; }
  // The one selected row and its account record; null unless exactly one row is selected.
  const CItemInfo* SelectedRow() const;
  const CAcctItem* SelectedAccount() const;
  // The header's right button: a click shows the filter menu for the column under it, a drag
  // moves the main window.
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  void OnHeaderPressed(int index) override { SetFilterColumn(index); }
  // The account menu at a point of the list, after the cell under it is remembered.
  void ShowRowMenu(CPoint client);
  // The cell last right-clicked: the row's item, its column, its record.
  int GetClickedColumn() const { return m_clickedColumn; }
  CSymLookupDlg* GetSymbolLookup() const { return m_symLookup.get(); }
  BOOL OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) override;
  int GetSortColumn() const { return m_sortIndex; }
  int GetTheme() const { return m_settings.theme; }
  const SColors& GetColors() const { return m_colors; }
  UINT GetUpdatePeriodMs() const;
  // 0 when the list is not re-sorted on its own.
  UINT GetSortPeriodMs() const;

  // IFilterHost
  CString GetColumnHeader(int column) const override;
  void SetColumnHeader(int column, const CString& text, bool filtered) override;
  int GetColumnCount() const override { return kFillerColumn + 1; }
  void RebuildRows() override { Rebuild(); }
  void ShowFilterFile(const CString& fileName) override;
  int GetFilterColumn() const override { return m_filterColumn; }
  void SetFilterColumn(int column) { m_filterColumn = column; }
  bool EditCondition(const CString& title, int kind, int valueSource,
                     CFilterItem& condition) override;
  HWND GetDialogOwner() const override;
  std::intptr_t RunFileDialog(CFileDialog& dialog) override;
  bool IsColumnFiltered(int column) const { return m_header.GetFiltered(column); }

  // Settings read at start (public for the settings sheet).
  SMainListSettings m_settings;

 protected:
  void OnPaintStart() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  // Every column sorts on a click; one the table does not compare keeps the rows' order.
  bool CanSortBy(int id) const override { return id >= 0 && id < kDataColumns; }
  void OnSortClicked() override;
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  // A double click on a header divider fits the column to its widest text.
  void OnDividerDoubleClick(NMHDR* header, LRESULT* result);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  // Ctrl with Tab or the arrows steps to the other windows.
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  // The selected rows' text, dragged to another window or program as a copy.
  CString BuildDragText() const override;
  void OnCopy();
  void OnSelectAll();
  void OnFilterEdit();
  void OnFilterRemove();
  void OnFilterClear();
  void OnFilterOpen();
  void OnFilterSave();
  void OnFilterSaveAs();
  void OnFilterToggle();
  void OnSymbolLookup();
  LRESULT OnSymbolLookupClosed(WPARAM, LPARAM);
  void OnRButtonDown(UINT flags, CPoint pt);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateColumns();
  // The header marks the column the timer re-sorts by.
  void MarkAutoSort(int column);
  void LoadSettings();
  SFilterValue FilterValue(const CItemInfo* row, int column) const;
  bool Passes(const CItemInfo* row) const;
  bool HasPosition(const CItemInfo* row) const;
  void DeleteRow(int item);
  CString FormatMoney(double value) const;
  const CString& Section() const;
  CString LayoutFile() const;
  void ShowHeaderMenu(CPoint screen);
  // The rule of a command of the list: whether it is enabled and its check mark (-1 none);
  // false for a command that is not the list's.
  bool CommandRule(UINT id, bool& enabled, int& check) const;
  bool RunAccountCommand(UINT id);
  void AdjustAccountValue(const CAcctItem& acct, bool lossLimit);
  void WatchQuotes(bool watch);
  void FilterByCell();
  void CloseSymbolLookup();

  // Hands the lookup replies to the open lookup window.
  class CLookupReplies : public CReplyTaker {
   public:
    explicit CLookupReplies(CZevIdavView& view) : m_view(view) {}
    void TakeReply(CBaseMsg& reply) override;

   private:
    CZevIdavView& m_view;
  };

  CGlobal* m_global = nullptr;
  CCbFilter m_filter;
  // The list's own font, which the settings page's Defaults button gives back.
  LOGFONT m_defaultFont{};
  AcctList::SCellContext m_cellContext{this};
  // The table bound to m_cellContext, made where the rows' type is known.
  std::unique_ptr<CColumnSet> m_boundColumns;
  int m_autoSortColumn = -1;
  SColors m_colors{};
  std::unordered_set<const CItemInfo*> m_listed;
  int m_filterColumn = -1;
  bool m_mainActive = true;
  CString m_typed;
  std::int64_t m_lastTypedMs = 0;
  int m_clickedItem = -1;
  int m_clickedColumn = -1;
  const CItemInfo* m_clickedRow = nullptr;
  std::unique_ptr<CSymLookupDlg> m_symLookup;
  CLookupReplies m_lookupReplies{*this};
};
