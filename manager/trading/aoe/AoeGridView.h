#pragma once
// The two panes of the advanced order entry share one grid form: CAoeGridView lays out a grid of
// the window's logical columns (AoeRules.h) in the order and widths the layout names, keeps the
// row record each row carries in its Side cell, applies the strategy rules to a row's cells, bands
// and totals the rows, sorts them by a column's own rule and reads a row's algorithm parameters
// into an order. The staged orders (CAoeStagedView) and the live orders (CAoeOrderView) build on
// it.

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "manager/core/cache/RecordRefs.h"
#include "manager/trading/aoe/AoeRules.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/base/Time.h"
#include "platform/ui/frames/FormView.h"

class CAoeFrame;
class CGridCtrl;
class COrderMsg;
class COrderUpdateItem;

// An otherwise empty form view the window's panes derive from.
class CTmView : public CFormView {
  DECLARE_DYNCREATE(CTmView)

 public:
  static constexpr UINT kTemplate = 122;
  CTmView() : CFormView(kTemplate) {}
  explicit CTmView(UINT templateId) : CFormView(templateId) {}
};

// What a row carries besides its cells: the live order it shows (none for a staged row, or once
// the cache let it go) and the order fields no cell shows.
struct CAoeRowData {
  COrderRef order;
  CString user;
  CString batchId;
  int parentRecordId = 0;
  bool flag100 = false;
  bool flag1000000 = false;
};

// The cell texts of numbers and of the yes/no choices.
CString AoeIntText(int value);
CString AoeFixedText(double value, int decimals);
CString AoeYesNoText(bool on);

// How a column's cells sort.
enum class EAoeSort { Check, Text, Integer, Decimal, Time, Aggression, Urgency };

class CAoeGridView : public CTmView {
 public:
  static constexpr COLORREF kBandOdd = 0x000000;
  static constexpr COLORREF kBandEven = 0x181818;
  static constexpr COLORREF kChangedColour = 0xFF0000;  // blue
  static constexpr COLORREF kBuyColour = 0xFFE000;      // (0, 224, 255)
  static constexpr COLORREF kSellColour = 0x4040FF;     // (255, 64, 64)
  static constexpr COLORREF kOtherColour = 0xFF60FF;    // (255, 96, 255)

  CAoeGridView(UINT templateId, UINT gridId, UINT buyTotalId, UINT otherTotalId, bool staged);
  ~CAoeGridView() override;

  CGridCtrl* GetGrid() const { return m_grid.get(); }
  // Rebuilds the grid's columns in the layout's order and widths.
  virtual void ApplyColumnLayout(const std::vector<COrvColumn>& layout) = 0;
  CAoeFrame* GetFrame() const { return m_frame; }
  bool IsStaged() const { return m_staged; }
  // Between grid column and logical column; -1 for none.
  int IndexOf(int logical) const;
  int LogicalOf(int index) const;
  // The layout of the grid's columns, one entry a grid column: its id and width.
  std::vector<COrvColumn> GetColumnLayout() const;
  int GetRowCount() const;  // the rows below the header
  CString Cell(int row, int logical) const;
  void SetCell(int row, int logical, const CString& text);
  // A time cell's moment; no time (0) shows as today's midnight.
  void SetTimeCell(int row, int logical, OrvTime time);
  bool IsCellOpen(int row, int logical) const;
  bool IsChecked(int row) const;
  // Every row below the header, with its record.
  void DeleteAllRows();
  void SetChecked(int row, bool on);
  CAoeRowData* RowData(int row) const;
  CString GetErrorText() const { return m_errorText; }
  CString BuyTotalText() const;
  CString OtherTotalText() const;

  // The four rules the window runs on a row: strategy choices, parameter cells, slices against
  // duration, and (staged grid) the order type by the price.
  void FillStrategyChoices(int row);
  void ApplyStrategyRules(int row);
  void ApplySliceTimingRules(int row);
  void ApplyPriceRules(int row);
  void ApplyAllRules(int row);
  // The choice lists new rows take (destinations, accounts, times in force ...) are made again
  // from the station's lists.
  void ForgetChoices() { m_choices.clear(); }
  // The rules a cell edit calls for: destination, strategy, slices or duration, price.
  void RulesAfterEdit(int row, int logical);

  void Resort();
  void ApplyRowBanding();
  void UpdateTotals();
  // The column's comparison of two cells' texts.
  static int CompareTexts(const CString& a, const CString& b, EAoeSort sort);
  static EAoeSort SortOf(int logical);
  // The grid's comparison: two cells of the logical column `logical`.
  static int CompareCells(LPARAM a, LPARAM b, LPARAM logical);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnSize(UINT type, int cx, int cy);
  // The view's margin outside the grid is a handle too: a right drag there moves the window
  // (no menu).
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void FitGrid();
  // The grid's look and comparison, set once.
  void SetUpGrid();
  // Empties the grid and builds the header of the layout's known columns.
  void BuildColumns(const std::vector<COrvColumn>& layout);
  // The id of a column in this grid's layout, and what it shows: a logical column or -1.
  virtual int ColumnCount() const = 0;
  virtual int LogicalOfId(int id) const = 0;
  virtual CString HeaderOfId(int id) const;
  virtual UINT FormatOfId(int id) const;
  // A new row at `at` (-1 the end) with every cell of its kind; the row record attached.
  int InsertRow(int at);
  void PrepareCells(int row);
  const std::vector<CString>& ChoicesOf(int cellKind);
  void DeleteRowAndRecord(int row);
  void SetSideColour(int row);
  SAoeRowState RowState(int row) const;
  // The cells' algorithm parameters into the order, each only when its cell is open.
  void ReadParameters(int row, COrderMsg& order) const;
  // The window's own checks; false with the reason in the error text.
  bool CheckOrder(COrderMsg& order);
  int ColumnOfId(int id) const;
  virtual UINT ContextMenuId() const = 0;
  // A header click sorts; a right click on a row opens the row menu; a header dragged elsewhere
  // moves its column.
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);

  std::unique_ptr<CGridCtrl> m_grid;
  CAoeFrame* m_frame = nullptr;
  std::array<int, AoeCol::Count> m_positions{};
  // The grid column of each layout id; a few ids of the order grid show no logical column.
  std::vector<int> m_idColumns;
  CString m_errorText;
  UINT m_gridId;
  UINT m_buyTotalId;
  UINT m_otherTotalId;
  bool m_staged;
  int m_gridTop = 30;
  // The header row is a handle the right button moves the window by; a click there opens the
  // window menu.
  CRightDragMover m_drag;
  // The choice list of each cell kind, made once for all the rows.
  std::map<int, std::vector<CString>> m_choices;
  OrvTime m_midnight = 0;
  bool m_dragging = false;

  DECLARE_MESSAGE_MAP()
};
