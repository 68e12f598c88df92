#pragma once
// The trade summary window (kind 129): the day's trading of the user's accounts, one row per
// account, symbol, side and instrument (the model, TradeSumModel.h), over four totals rows. The
// frame holds a two-row splitter: the executions view above, the totals view below. Everything
// the window looks like is kept in its section of the layout file, "TradeSummary-<n>"; the
// section "TradeSummary-0" is where a new window starts from.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/market/tradesum/TradeSumModel.h"
#include "manager/market/tradesum/TradeSumText.h"
#include "manager/market/tradesum/TsFilter.h"
#include "platform/base/String.h"
#include "platform/ui/bars/SplitterWnd.h"
#include "platform/ui/draw/GdiObjects.h"

class COrvStatusBar;
class CPositionItemEx;
class CPositionMsg;
class CQuoteRplyMsg;
class CTradeSumTotalView;
class CTradeSumView;
struct CTradeUpdateFields;

// The executions view's columns; the number is the column's place in the saved lists.
enum TsColumnId : int {
  kTsAcctColumn,
  kTsSideColumn,
  kTsSymbolColumn,
  kTsSharesColumn,
  kTsAvgPriceColumn,
  kTsAmountColumn,
  kTsNameColumn,
  kTsTradeDateColumn,
  kTsSettleDateColumn,
  kTsBoAcctColumn,
  kTsCommissionColumn,
  kTsSecFeeColumn,
  kTsNetAmountColumn,
  kTsDescriptionColumn,
  kTsCurrencyColumn,
  kTsTicketsColumn,
};
constexpr int kTsColumnCount = 16;
constexpr int kTsTotalColumnCount = 4;

// The window's look: colours, grid, decimals, export and filter switches, font.
struct STsLook {
  enum Colour : std::size_t {
    kFirst,
    kSecond,
    kThird,
    kBuyText,
    kSellText,
    kShortText,
    kTotalText,
    kGrid,
    kColourCount
  };
  std::array<COLORREF, kColourCount> colours{};
  bool gridLines = false;
  bool totalDecimals = true;
  int avgDecimals = 4;
  bool sameExpFile = false;
  bool restoreFilter = false;
  // The lists' font; without one the list's own.
  bool hasFont = false;
  LOGFONT font{};
};

// What the cells read besides the row.
struct STsContext {
  int avgDecimals = 4;
  bool totalDecimals = true;
  // The station may see back-office accounts.
  bool boShown = false;
};

// One of the four totals rows.
struct STsTotalRow {
  CString label;
  int shares = 0;
  double amount = 0;
  int tickets = 0;
  // The Total row: no amount, its own colours.
  bool total = false;
};

// The title of a column of the executions view, and of the totals view.
CString TsColumnTitle(int id);
CString TsTotalColumnTitle(int id);

class CTradeSumFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CTradeSumFrame)

 public:
  static constexpr int kKind = 129;
  static constexpr UINT kTemplate = 382;
  static constexpr UINT kCmdExport = 32924;
  static constexpr UINT kCmdSettings = 32883;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdEditFilter = 32845;
  static constexpr UINT kCmdRemoveFilter = 32846;
  static constexpr int kMailPane = 1;
  static constexpr const char* kTemplateSection = "TradeSummary-0";
  // A column ticked again in the settings comes back at least this wide.
  static constexpr int kShownAgainWidth = 70;

  CTradeSumFrame();
  ~CTradeSumFrame() override;

  CTradeSumView* GetView() const { return m_view; }
  CTradeSumTotalView* GetTotalView() const { return m_totalView; }
  void SetView(CTradeSumView* view) { m_view = view; }
  void SetTotalView(CTradeSumTotalView* view) { m_totalView = view; }
  const STsLook& Look() const { return m_look; }
  const STsContext& Context() const { return m_ctx; }
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }

  // Writes both lists to the file; false (after telling the trader) when it could not be written.
  bool ExportToFile(const CString& path);
  // The grid pen's colour and both lists' background, repainted.
  void ApplyColors();
  // The look chosen in the settings dialog, taken by both views and written.
  void ApplyLook(const STsLook& look);
  // Both lists in the look's font (nothing without one).
  void ApplyLoadedFont();
  // The section's settings written; with the first window also into the template section.
  void WriteSettings(const CString& section);
  // Asks once for the quotes of these symbols, for their names; the window keeps no
  // registration for them once answered.
  void RequestQuotes(const std::vector<CString>& symbols);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnTradeListLoaded(char instrument) override;
  void OnAccountsRecalculated() override;
  void OnAccountsReset() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnExport();
  void OnSettings();
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnEditFilter();
  void OnRemoveFilter();
  void OnUpdateRemoveFilter(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadLook();
  void Register();

  CSplitterWnd m_splitter;
  CTradeSumView* m_view = nullptr;
  CTradeSumTotalView* m_totalView = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CFont m_listFont;
  STsLook m_look;
  STsContext m_ctx;
  bool m_firstWindow = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
  int m_ordersHeight = 100;
  int m_totalsHeight = 200;
};

// What both panes share: their columns at the index of their ids (hidden ones 0 wide) with the
// filler last, rows painted in the window's colours, the copy, the row menu and the header that
// moves the window.
class CTsPaneView : public CListWindowView {
  DECLARE_DYNAMIC(CTsPaneView)

 public:
  static constexpr UINT kRowMenu = 383;
  static constexpr int kRowSubmenu = 0;
  static constexpr UINT kCmdToOrderWindow = 32851;

  ~CTsPaneView() override;
  int GetItemCount() const;
  // The cells of an item at the first display places, one per data column (hidden ones too),
  // with their widths.
  CTradeSumLine LineOf(int item) const;
  // The selected items' cells as the clipboard takes them.
  std::u16string CopyText() const;
  // The data columns' widths by column, and every column's display order (the filler's too).
  std::vector<int> Widths() const;
  void SetWidths(const std::vector<int>& widths);
  void ApplyFont(CFont* font);
  // The width a hidden column is shown again at: 70, or its heading's when that is wider.
  int ShownAgainWidth(int column) const;
  // The columns from "<colsKey>" and "<widthsKey>" of the section, the table's widths where
  // none is stored.
  void LoadLayout(const CString& section, const char* colsKey, const char* widthsKey);
  void SaveLayout(const CString& section, const char* colsKey, const char* widthsKey) const;

 protected:
  CTsPaneView();
  virtual int DataColumns() const = 0;
  // The item's background and text colours.
  virtual void RowColours(int item, COLORREF& back, COLORREF& text) const = 0;
  // The symbol handed to the order window.
  virtual CString SymbolForOrderWindow() const { return {}; }
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  CWnd* HeaderWindow() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnCopy();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnSelectAll();
  void OnToOrderWindow();
  DECLARE_MESSAGE_MAP()

  void StretchFiller();

  CTradeSumFrame* m_frame = nullptr;
  std::unique_ptr<CColumnSet> m_columns;
};

// The executions: one list item per listed row of the model.
class CTradeSumView : public CTsPaneView {
  DECLARE_DYNCREATE(CTradeSumView)

 public:
  CTradeSumView();
  ~CTradeSumView() override;

  void OnInitialUpdate() override;
  CTradeSumModel* Model() const { return m_model.get(); }
  const CTsFilter& Filter() const { return m_filter; }
  // Rows from the cache, names asked for, totals and sort.
  void BuildSummary();
  void OnTradeUpdate(const CTradeUpdateFields& trade, char instrument);
  void OnPositionUpdate(const CPositionMsg& msg, const CPositionItemEx& item);
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void AttachCachedTrades();
  // Every row of the model that passes the filter listed afresh, totals and sort again.
  void RefillList();
  // The totals counted again and handed to the totals view, and the page repainted.
  void RecalcTotals();
  const CTsSummaryRow* RowAt(int item) const;
  CString& ExportFile() { return m_exportFile; }
  // The column-0 condition: edited in the dialog, or removed.
  void EditFilter();
  void RemoveFilter();
  void SaveSettings(const CString& section) const;

 protected:
  int DataColumns() const override { return kTsColumnCount; }
  void RowColours(int item, COLORREF& back, COLORREF& text) const override;
  CString SymbolForOrderWindow() const override;
  CString BuildDragText() const override;
  SHeaderMenu HeaderMenu() const override;

 private:
  void ResortKeepingDirection();
  void InsertRow(CTsSummaryRow& row);
  void DeleteRowItem(const CTsSummaryRow& row);
  void SendNameRequests();
  void MarkFilterHeading();

  std::unique_ptr<CTradeSumModel> m_model;
  CTsFilter m_filter;
  CString m_exportFile;
  // Symbols whose names were asked for since the last request went out.
  std::vector<CString> m_namesWanted;
};

// The four totals rows: Buy, Sell, Short and Total.
class CTradeSumTotalView : public CTsPaneView {
  DECLARE_DYNCREATE(CTradeSumTotalView)

 public:
  CTradeSumTotalView();
  ~CTradeSumTotalView() override;

  void OnInitialUpdate() override;
  // The figures of the model's totals.
  void UpdateTotals(const STradeSumTotals& totals);
  const STsTotalRow& Row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }

 protected:
  int DataColumns() const override { return kTsTotalColumnCount; }
  void RowColours(int item, COLORREF& back, COLORREF& text) const override;
  bool CanSortBy(int) const override { return false; }
  SHeaderMenu HeaderMenu() const override;

 private:
  std::array<STsTotalRow, 4> m_rows;
};
