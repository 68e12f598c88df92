#pragma once
// CActivityLogView: the log's rows, one per entry, each drawn in the colour of its kind (buy,
// sell, short sale, basket, notification) on the theme's background. Only the time column
// sorts; its direction is the "newest first" setting and decides where pushed entries go.
// Supervising stations may show where each entry came from (station, host, address). The order
// history lists its rows the same way (COrderHistoryView); the frame's SLogWindowTraits say
// where the two differ.

#include <memory>
#include <vector>

#include "guilib/ColumnTable.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/maint/ActLogRows.h"

class CBaseMsg;
struct CPrintInfo;
class CLogWindowFrame;
class CLogListRplyMsg;

// What the log's cells read besides their row.
struct SActLogContext {
  bool originColumns = false;
  // The time column shows the entry's date too.
  bool datedTime = false;
};

// The log's layout settings, in the frame's section.
struct SActLogSettings {
  int theme = -1;  // -1: the program's log theme
  bool newestFirst = true;
  bool originColumns = false;
  int timeWidth = 70;
  int msgWidth = 400;
  int stationWidth = 70;
  int hostWidth = 70;
  int ipWidth = 70;
};

class CActivityLogView : public CListWindowView {
  DECLARE_DYNCREATE(CActivityLogView)

 public:
  enum ColumnId : int { kTimeColumn, kMsgColumn, kStationColumn, kHostColumn, kIpColumn };

  CActivityLogView();
  ~CActivityLogView() override;

  void OnInitialUpdate() override;

  // A pushed message, as a row when the mode keeps it.
  virtual void ApplyMessage(const CBaseMsg& msg);
  // A copy of the item as a row: at the end when sorting oldest first or loading a page, else
  // at the top.
  void AddRow(const CLogItem& item, bool bulk);
  // A page of the log: its entries with a text become rows (the reply is left empty); after
  // the last page the rows are sorted once. The number of the page's last entry, from which the
  // next page starts.
  int AddLogList(CLogListRplyMsg& reply, bool lastPage);
  // Every row goes and the log is asked for afresh.
  void Reload();
  void SaveSettings();
  void ApplyTheme(int theme);
  void SetOriginColumns(bool shown);

  bool IsNewestFirst() const { return m_settings.newestFirst; }
  int GetTheme() const { return m_theme; }
  bool HasOriginColumns() const { return m_ctx.originColumns; }
  int GetRowCount() const;
  const CLogItem* RowAt(int item) const;
  // The selected rows as a copy carries them.
  CString BuildCopyText() const;
  // The history of the one selected row's order or basket (Enter, a double click, the menu).
  void OpenOrderHistory();
  // The selected rows are dragged out as the text a copy carries.
  CString BuildDragText() const override { return BuildCopyText(); }

 protected:
  bool CanSortBy(int id) const override { return id == kTimeColumn; }
  void SortList(int index, bool ascending) override;
  void OnSortClicked() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  void OnCopy();
  void OnSelectAll();
  void OnUpdateHasSelection(CCmdUI* cmd);
  void OnUpdateHasRows(CCmdUI* cmd);
  void OnThemeDark();
  void OnThemeLight();
  void OnUpdateThemeDark(CCmdUI* cmd);
  void OnUpdateThemeLight(CCmdUI* cmd);
  void OnUpdateOrderHistory(CCmdUI* cmd);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnToggleOriginColumns();
  void OnUpdateOriginColumns(CCmdUI* cmd);
  void OnChooseFont();
  void OnSendToOrderWindow();
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnSize(UINT type, int cx, int cy);
  // Printing: the selected rows, or all, a page header and the ruled column titles on each page.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  DECLARE_MESSAGE_MAP()

  // The rows of a window whose time column shows the date too.
  explicit CActivityLogView(bool datedTime);
  CLogWindowFrame* LogFrame() const { return m_frame; }
  // Every row goes; the list is empty.
  void RemoveAllRows();

 private:
  void LoadSettings();
  void BuildColumns();
  void StretchFiller();
  void AddOwnedRow(std::unique_ptr<ActLog::SRow> row, bool bulk);
  // The rows in time order by their numeric keys; false (nothing done) when a row's time has no
  // key or rows are marked, for the list's own sort to do it.
  bool SortByTimeKeys(bool ascending);
  // The selected row when it is the only one and belongs to an order or basket.
  const CLogItem* HistoryRow() const;

  CLogWindowFrame* m_frame = nullptr;
  SActLogSettings m_settings;
  int m_theme = 0;
  bool m_supervising = false;
  ActLog::CColourTable m_colours{};
  SActLogContext m_ctx;
  CBoundColumns<ActLog::SRow, SActLogContext> m_columns;
  std::unique_ptr<CFont> m_printFont;
  int m_rowsPerPage = 1;
  bool m_printSelection = false;
  std::vector<std::unique_ptr<ActLog::SRow>> m_rows;
};
