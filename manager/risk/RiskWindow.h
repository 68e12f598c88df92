#pragma once
// What the options risk and group risk windows share: a frame with a status bar (a stretching
// pane, the row count, the mail mark) and a totals bar above or below the list, kept in a
// section "<Name>-%d" of the layout file; and a list view that owns its rows (SRiskRow), draws
// them itself in a colour theme, keeps a totals row, blank separator rows the trader inserts,
// rows the trader hides or moves, and the column layout, colours and totals settings both
// windows store alike. Each window adds its rows' source and its columns
// (OptionsRiskWindow.h, GroupRiskWindow.h).

#include <memory>
#include <span>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/TotalsBar.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/core/lists/RowDrag.h"
#include "manager/risk/RiskCells.h"
#include "manager/risk/RiskFilter.h"
#include "platform/ui/bars/DialogBar.h"

class CDialog;
class COrvStatusBar;
struct SColumnFilterCell;
class CListCtrl;
class CRiskListView;
class CSettingsSection;

// The one-line list under or over the rows that shows the view's totals row.
class CRiskTotalsBar : public CTotalsBar {
  DECLARE_DYNAMIC(CRiskTotalsBar)

 public:
  static constexpr UINT kBarId = 501;

  // The list's one column and the one item the totals line is drawn on.
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetView(CRiskListView* view) { m_view = view; }
  // Repaints the totals line.
  void Refresh();

 protected:
  // The view draws the totals line across the list's whole width.
  bool PaintItem(CListCtrl& list, CDC& dc, int item, const CRect& rect, bool selected) override;

 private:
  CRiskListView* m_view = nullptr;
};

class CRiskFrame : public CBaseFrame {
  DECLARE_DYNAMIC(CRiskFrame)

 public:
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr int kCountPane = 1;
  static constexpr int kMailPane = 2;

  CRiskListView* GetRiskView() const { return m_view; }
  void SetRiskView(CRiskListView* view) { m_view = view; }
  COrvStatusBar* GetStatusBar() const;
  CRiskTotalsBar* GetTotalsBar() const;
  void SetCountText(const CString& text);
  // The window's own keys and the view's into `section`.
  void WriteSettings(const CString& section);
  // After the settings sheet: the window's section, and the defaults when it is the first window.
  void SaveOwnSettings();
  // Above the list (0), below it (1), or hidden (any other).
  void PlaceTotalsBar(int position);
  const CString& SectionName() const { return m_sectionName; }
  CString LayoutFile() const;
  // The section of a saved instance: "<Name>-<number>".
  CString InstanceSection(int number) const;
  // The window's title, followed by the filter file's name while one is in use.
  void SetBaseTitle(const CString& title) { m_baseTitle = title; }
  // The window's title text with the user's id after it.
  void ShowUserTitle(UINT text);
  UINT MenuTemplate() const { return m_menuTemplate; }
  void ShowTitleWithFile(const CString& fileName);

  // ---- CBaseFrame
  void SetWindowTitle(const CString& text) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Hot keys go to the list, which knows the selected row.
  HWND HotKeyTarget() override;
  // The periodic re-sort: 0 every 5 s, 1 10 s, 2 15 s, 3 30 s, 4 60 s, 5 300 s, other never.
  void SetSortInterval(int interval);
  void OnTimer5s() override { Resort(); }
  void OnTimer10s() override { Resort(); }
  void OnTimer15s() override { Resort(); }
  void OnTimer30s() override { Resort(); }
  void OnTimer60s() override { Resort(); }
  void OnTimer300s() override { Resort(); }

 protected:
  CRiskFrame(int kind, const char* sectionName, UINT menuTemplate);
  ~CRiskFrame() override;


  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Resort();

  CRiskListView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  std::unique_ptr<CRiskTotalsBar> m_totalsBar;
  CString m_sectionName;
  CString m_baseTitle;
  UINT m_menuTemplate = 0;
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
};

// The look and totals settings both windows keep alike.
struct SRiskLook {
  int theme = kRiskDefaultTheme;
  SRiskColours colours;
  bool gridLines = false;
  // Where the totals bar goes: 0 above, 1 below, -1 hidden.
  int totalRowPos = -1;
  // The row count in the status bar.
  bool totalStatus = true;
  // Flat rows the list does not show count towards the totals.
  bool incHidden = false;
  bool restoreFilter = false;
};

class CRiskListView : public CListWindowView {
  DECLARE_DYNAMIC(CRiskListView)

 public:
  static constexpr UINT kCmdMoveUp = 33192;
  static constexpr UINT kCmdMoveDown = 33193;
  static constexpr UINT kCmdInsertBlank = 33194;
  static constexpr UINT kCmdDeleteBlank = 33195;
  static constexpr UINT kCmdHideRows = 33204;
  static constexpr UINT kCmdShowHidden = 33205;
  static constexpr UINT kCmdSettings = 33175;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdFilterClearAll = 32841;
  static constexpr UINT kCmdFilterOpen = 32842;
  static constexpr UINT kCmdFilterSave = 32843;
  static constexpr UINT kCmdFilterSaveAs = 32844;
  static constexpr UINT kCmdFilterToggle = 32880;
  static constexpr UINT kCmdFilterByCell = 33203;
  static constexpr int kDefaultWidth = 60;
  static constexpr int kFillerWidth = 70;

  ~CRiskListView() override;

  const SRiskLook& Look() const { return m_look; }
  int ColumnCount() const { return m_columnCount; }
  CRiskFilter& Filter() { return m_filter; }

  // ---- The filter's questions
  // The value a condition on the column tests in the row; false when the column tests none.
  virtual bool FilterCell(const SRiskRow& row, int id, SColumnFilterCell& cell) const = 0;
  // The kind of condition a column takes (0: none) and the values its dialog offers.
  virtual int FilterKind(int id) const = 0;
  virtual int FilterValueList(int id) const = 0;
  std::intptr_t RunFilterDialog(CDialog& dialog);
  void ShowFilterFile(const CString& fileName);
  // The cell last right-clicked becomes its column's condition.
  void FilterByCellValue();
  // The column whose heading the right button last pressed (-1: none), and the cell last
  // right-clicked.
  int PressedColumn() const { return m_pressedColumn; }
  void SetClickedCell(int item, int id) {
    m_clickedRow = RowAt(item);
    m_clickedColumn = id;
  }
  const SRiskLayout& Layout() const { return m_layout; }
  int GetItemCount() const;
  SRiskRow* RowAt(int item) const;
  // The rows the window knows (listed or not), without blank rows.
  std::size_t KnownRows() const { return m_rows.size(); }
  const std::vector<SRiskRow*>& HiddenRows() const { return m_hidden; }
  int SelectedCount() const;
  int SingleSelection() const;

  // ---- Rows
  // Appends the row when the filter passes it and it is not hidden; whether it was listed.
  bool InsertRow(SRiskRow& row);
  // Every known row offered to the list again, the totals summed and the sort applied.
  void Relist();
  void RenumberRows();
  // The list sorted again by its sort column, when it has one.
  void ResortNow();
  // Removes every blank row from the list (deleting it).
  void RemoveBlankRows();
  void MoveRow(int item, int to);
  void MoveSelectedUp();
  void MoveSelectedDown();
  // A blank row above the selected row (`anywhere`: also above the first row).
  void InsertBlankRow(bool anywhere);
  void DeleteBlankRow();
  void HideSelectedRows();
  void ShowHiddenRows();

  // ---- Dragging on the list (RiskDrag.cpp): with Alt the one selected row moves to where it is
  // dropped; else, with Ctrl up and "ClickDrag" 1, a band selects the rows it crosses; with Ctrl
  // held or "ClickDrag" 0 the selection leaves as the window's drag text.
  void OnRowDrag(int item, CPoint point) override;
  bool IsMovingRow() const { return m_rowDrag.IsMoving(); }
  bool IsBandSelecting() const { return m_rowDrag.IsBanding(); }
  // Escape: a row drag ends where it started, a band leaves no row selected. False when neither
  // was under way.
  bool CancelGesture();

  // ---- Totals and paint
  // The totals row summed again over the listed rows; the count pane and the totals bar redrawn.
  void RecalcTotals();
  // The totals line at the bar's item rectangle, scrolled sideways with the list.
  void DrawTotalsRow(CDC& dc, const CRect& rect);
  void Redraw();
  // Every shown column's text of the totals row and of the selected rows, in display order, tab
  // separated, the totals line first when the totals bar shows.
  CString CopyText() const;
  // A cell of the totals row: empty unless the column is summed.
  virtual CString TotalCellText(int id) const = 0;

  // ---- Settings
  // Before the window's settings are saved: its changed files, after asking when `ask`.
  virtual void SaveFilesIfModified(bool ask) { m_filter.SaveModified(false, ask); }
  void LoadSettings(const CSettingsSection& section);
  void SaveSettings(const CSettingsSection& section);
  // The look after the settings dialog: colours, grid lines, totals bar, summed columns and the
  // shown columns (a column shown again that had no width gets 70 pixels).
  void ApplyLook(const SRiskLook& look, std::span<const int> summed, const std::vector<bool>& shown);
  // The list, its header and the totals line in the trader's font.
  void SetListFont(const LOGFONT& font);

 protected:
  CRiskListView(int columnCount, int shownByDefault);

  CRiskFrame* RiskFrame() const { return m_frame; }
  virtual bool PassesFilter(SRiskRow& row) { return m_filter.RowMatches(row); }
  // Every row is about to be freed, or this one.
  void ForgetRows() { m_clickedRow = nullptr; }
  void ForgetRow(const SRiskRow* row) {
    if (m_clickedRow == row) m_clickedRow = nullptr;
  }
  // A blank row of the window's kind.
  virtual std::unique_ptr<SRiskRow> MakeBlankRow() const = 0;
  virtual void AddRowToTotals(const SRiskRow& row) = 0;
  virtual void PaintTotalsRow(CDC& dc, const CRect& rect) = 0;
  // The menu a right click on a row opens, and what a double click or Enter opens for the row.
  virtual UINT RowMenu() const = 0;
  virtual void OpenRowWindow() = 0;
  // Rows the list does not show that count towards the totals all the same.
  virtual void AddUnlistedToTotals() {}
  virtual void ResetTotals() = 0;
  virtual CString CountText() const = 0;
  virtual void OnLookChanged() {}
  // A row moved by command or a blank row deleted (not a drag, not an insert).
  virtual void OnRowsRearranged() {}
  // The copied text starts with the columns' titles.
  virtual bool CopiesTitles() const { return false; }
  // The window's own keys besides the shared ones.
  virtual void LoadWindowSettings(const CSettingsSection& /*section*/) {}
  virtual void SaveWindowSettings(const CSettingsSection& /*section*/) {}
  // The sections the filter's last file is written into when the window closes.
  virtual std::vector<CString> LastFilterSections() const = 0;
  // Draws a row's cells in each column's colour over `back`, and the row's drop mark.
  void DrawRowCells(CDC& dc, const CRect& rect, COLORREF back, const SRiskRow& row,
                    const std::function<CString(int id)>& textOf,
                    const std::function<COLORREF(int id)>& colourOf);
  bool IsFrameActive() const;

  void OnInitialUpdate() override;
  void BeforeSort() override { RemoveBlankRows(); }
  void AfterSort() override { RenumberRows(); }
  void OnPaintStart() override;
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  CString PrintedUser() const override;
  void OnHeaderPressed(int index) override { m_pressedColumn = ColumnIdAt(index); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int PrintedLeadLines() const override;
  void PrintLeadLines(CRowPrinter& printer) override;
  bool PrintsTitleRules() const override { return true; }

  void OnCopy();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnSelectAll();
  void OnUpdateAnyRow(CCmdUI* cmd);
  void OnMoveUp() { MoveSelectedUp(); }
  void OnMoveDown() { MoveSelectedDown(); }
  void OnUpdateMoveUp(CCmdUI* cmd);
  void OnUpdateMoveDown(CCmdUI* cmd);
  void OnInsertBlank() { InsertBlankRow(false); }
  void OnUpdateInsertBlank(CCmdUI* cmd);
  void OnDeleteBlank() { DeleteBlankRow(); }
  void OnUpdateDeleteBlank(CCmdUI* cmd);
  void OnHideRows() { HideSelectedRows(); }
  void OnUpdateHideRows(CCmdUI* cmd);
  void OnShowHidden() { ShowHiddenRows(); }
  void OnUpdateShowHidden(CCmdUI* cmd);
  void OnToOrderWindow();
  void OnDestroy();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  // One row with figures selected.
  void OnUpdateOneDataRow(CCmdUI* cmd);
  void OnFilterColumn() { m_filter.EditColumn(m_pressedColumn); }
  void OnUpdateFilterColumn(CCmdUI* cmd);
  void OnClearColumnFilter() { m_filter.ClearColumn(m_pressedColumn); }
  void OnUpdateClearColumnFilter(CCmdUI* cmd);
  void OnFilterClearAll() { m_filter.ClearAll(); }
  void OnUpdateFilterClearAll(CCmdUI* cmd);
  void OnFilterOpen() { m_filter.Open(); }
  void OnFilterSave() { m_filter.Save(); }
  void OnFilterSaveAs() { m_filter.SaveAs(); }
  void OnFilterToggle() { m_filter.Toggle(); }
  void OnFilterByCell() { FilterByCellValue(); }
  void OnUpdateFilterByCell(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

  // Settings read by LoadSettings.
  SRiskLook m_look;
  SRiskLayout m_layout;
  std::vector<std::unique_ptr<SRiskRow>> m_rows;
  std::vector<SRiskRow*> m_hidden;
  CRiskFilter m_filter{*this};

 private:
  // Deletes the item; a blank row dies with it.
  void DeleteItem(int item);
  void BuildColumns();
  // The column widths and order as the list shows them now.
  void CaptureColumns();
  void MarkDropRow(int item, bool on, bool below);
  // No row keeps a drop mark, however the rows were listed meanwhile.
  void ClearDropMarks();

  CRiskFrame* m_frame = nullptr;
  int m_columnCount;
  int m_shownByDefault;
  std::vector<std::unique_ptr<SRiskRow>> m_blankRows;
  // The filter file loaded when the window opens.
  CString m_startupFilter;
  int m_pressedColumn = -1;
  // The row last right-clicked; forgotten whenever rows are deleted.
  const SRiskRow* m_clickedRow = nullptr;
  int m_clickedColumn = -1;
  CRowDrag m_rowDrag{*this, GetListCtrl(),
                     [this](int item, bool on, bool below) { MarkDropRow(item, on, below); }};
};
