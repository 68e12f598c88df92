#pragma once
// The special grid cells: a check box, drop-down lists of free choices, prices and quantities,
// an empty filler, a tree node's expander box, a gradient button, and text cells whose in-place
// editor takes only integers, quantities, decimals or upper case. Each is run-time creatable,
// so windows put them in by class.

#include <vector>

#include "guilib/GridCell.h"
#include "guilib/InPlaceList.h"
#include "platform/base/Time.h"

class CGridCellCheck : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck)

 public:
  // The previous state; the cell repaints where it was last drawn.
  BOOL SetCheck(BOOL checked = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  // The box where the cell was last drawn: at the left beside a text, else centred.
  CRect GetCheckPlacement() const;

  void Assign(const CGridCellBase& source) override;
  CSize GetCellExtent(CDC* dc) override;
  BOOL GetTextRect(CRect* rect) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;
  void OnClick(CPoint relative) override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

 protected:
  BOOL m_bChecked = FALSE;
  CRect m_Rect;      // where the cell was last drawn
  CRect m_drawnBox;  // the box as last drawn there; empty when it did not fit
};

// Draws nothing: the empty cells of tree rows.
class CGridCellFiller : public CGridCell {
  DECLARE_DYNCREATE(CGridCellFiller)

 public:
  BOOL Draw(CDC*, int, int, CRect, BOOL = TRUE, BOOL = TRUE) override { return TRUE; }
  BOOL Edit(int, int, CRect, CPoint, UINT, UINT) override { return TRUE; }
};

// A tree row's expander box: a minus when expanded, a plus when not. The windows set the fields.
class CGridCellNode : public CGridCell {
  DECLARE_DYNCREATE(CGridCellNode)

 public:
  void Assign(const CGridCellBase& source) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;
  BOOL Edit(int, int, CRect, CPoint, UINT, UINT) override { return TRUE; }
  void DrawNode(CDC* dc, CRect rect);
  void DrawLeg(CDC*, CRect) {}

  bool m_bShowExpander = false;
  bool m_bExpanded = false;
  bool m_bTreeFlag = true;  // kept for the windows' tree logic
  int m_nTreeLevel = 0;     // likewise
  COLORREF m_crBoxFrame = RGB(64, 64, 64);
  COLORREF m_crBoxFill = RGB(255, 255, 255);
  COLORREF m_crSign = RGB(0, 0, 0);
  int m_nTreeExtra = 0;  // likewise
};

// A gradient button showing its caption (not the cell's text). The windows set the fields.
class CGridCellButton : public CGridCell {
  DECLARE_DYNCREATE(CGridCellButton)

 public:
  void Assign(const CGridCellBase& source) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;
  BOOL Edit(int, int, CRect, CPoint, UINT, UINT) override { return TRUE; }
  void DrawButton(CDC* dc, CRect rect);

  CString m_strCaption;
  WORD m_topRed = 0, m_topGreen = 0, m_topBlue = 0;  // 16-bit channels, 0xFF00 full
  WORD m_bottomRed = 0, m_bottomGreen = 0, m_bottomBlue = 0;
  COLORREF m_crLowerHalf = 0;
};

// Text cells whose editor filters what is typed.
class CGridCellNumeric : public CGridCell {
  DECLARE_DYNCREATE(CGridCellNumeric)

 public:
  void SetNegative(bool on) { m_bNegative = on; }
  void Assign(const CGridCellBase& source) override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

 protected:
  bool m_bNegative = false;
};

class CGridCellQty : public CGridCell {
  DECLARE_DYNCREATE(CGridCellQty)

 public:
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
};

class CGridCellDouble : public CGridCell {
  DECLARE_DYNCREATE(CGridCellDouble)

 public:
  void SetPrecision(int digits) { m_nPrecision = digits; }
  void SetNegative(bool on) { m_bNegative = on; }
  void Assign(const CGridCellBase& source) override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

 protected:
  int m_nPrecision = 99;
  bool m_bNegative = false;
};

class CGridCellUpper : public CGridCell {
  DECLARE_DYNCREATE(CGridCellUpper)

 public:
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
};

// A cell choosing from a list: a drop button shows while it has the focus, and a click opens
// the list over it (typing opens nothing).
class CGridCellCombo : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCombo)

 public:
  CGridCellCombo();
  void SetOptions(const std::vector<CString>& options) { m_Strings = options; }
  const std::vector<CString>& GetOptions() const { return m_Strings; }
  void SetStyle(DWORD style) { m_dwStyle = style; }
  DWORD GetStyle() const { return m_dwStyle; }

  CSize GetCellExtent(CDC* dc) override;
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  CWnd* GetEditWnd() const override;
  void EndEdit() override;

 protected:
  virtual InPlaceListType ListType() const { return InPlaceListType::Plain; }
  // Called with the open list, for subclasses that set up its edit part.
  virtual void OnListOpened(CInPlaceList&) {}

  std::vector<CString> m_Strings;
  DWORD m_dwStyle;
};

class CGridCellComboPrice : public CGridCellCombo {
  DECLARE_DYNCREATE(CGridCellComboPrice)

 public:
  void SetIncAmt(double amount) { m_price.inc = amount; }
  double GetIncAmt() const { return m_price.inc; }
  void SetIncAmtLR(double amount) { m_price.incLR = amount; }
  double GetIncAmtLR() const { return m_price.incLR; }
  void SetShiftIncAmt(double amount) { m_price.shiftInc = amount; }
  double GetShiftIncAmt() const { return m_price.shiftInc; }
  void SetShiftIncAmtLR(double amount) { m_price.shiftIncLR = amount; }
  double GetShiftIncAmtLR() const { return m_price.shiftIncLR; }
  void SetAllowEdit(bool on) { m_price.allowEdit = on; }
  bool GetAllowEdit() const { return m_price.allowEdit; }
  void SetNegative(bool on) { m_price.negative = on; }
  bool GetNegative() const { return m_price.negative; }

 protected:
  InPlaceListType ListType() const override { return InPlaceListType::Price; }
  void OnListOpened(CInPlaceList& list) override;

  PriceStepping m_price;
};

class CGridCellComboQty : public CGridCellCombo {
  DECLARE_DYNCREATE(CGridCellComboQty)

 protected:
  InPlaceListType ListType() const override { return InPlaceListType::Quantity; }
};

// A time shown as text (the locale's time or short date, by the picker style) and chosen with a
// time picker opened by a click.
class CGridCellDateTime : public CGridCell {
  DECLARE_DYNCREATE(CGridCellDateTime)

 public:
  // The current time; the text stays empty until Init or SetTime.
  CGridCellDateTime();
  explicit CGridCellDateTime(DWORD style);
  // The style, the current time and a vertically centred single-line format with an ellipsis.
  void Init(DWORD style);
  // Stores the time; a time-format (9) or short-date (0) style also writes it as the text.
  void SetTime(CTime time);
  CTime* GetTime() { return &m_cTime; }
  DWORD GetStyle() const { return m_dwStyle; }

  void Assign(const CGridCellBase& source) override;
  CSize GetCellExtent(CDC* dc) override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
  void EndEdit() override;

 protected:
  CTime m_cTime;
  DWORD m_dwStyle = 0;
};
