#pragma once
// The edits in which a trader types prices, quantities, symbols, accounts, trader ids, decimal
// numbers and filters. Each refuses the characters that cannot belong to its value, steps the
// value with keys where that makes sense, and some pass each typed character on to their parent
// (a posted WM_CHAR), which is how the order-entry combos around them learn of typing.

#include <memory>

#include "platform/base/String.h"
#include "platform/ui/core/StationMessages.h"  // WM_ORV_QTY_REFORMAT, the quantity edit's own
#include "platform/ui/wrappers/Edit.h"

class CToolTipCtrl;

// Moves the focus to the control after `control` in its dialog's tab order; for the edit part
// of a combo box, after the combo. Nothing when there is none.
void GoToNextControl(CWnd* control);

class COrvEdit : public CEdit {
  DECLARE_DYNAMIC(COrvEdit)

 public:
  COrvEdit();
  ~COrvEdit() override;
  // The tip that told of the last character the edit refused; null before the first.
  CToolTipCtrl* GetRefusalTip() const { return m_refusalTip.get(); }

 protected:
  // Ctrl+A selects the whole text, as in every desktop edit, before an edit's character filter
  // could refuse it.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Types `ch` as if the user had typed it.
  void TypeChar(UINT ch, UINT repeat, UINT flags);
  // A text a key of the user's put in (a quantity letter, a step): the edit counts as typed in,
  // which a text set in code does not.
  void SetTypedText(const CString& text);
  // Posts `ch` to the parent as a character message.
  void PassOn(UINT ch);
  // A character the edit will not take: the platform's beep, and a tip below the edit saying
  // what it takes, so that what was typed never changes unseen. The tip stays a few seconds,
  // or until the edit loses the focus.
  void RefuseChar();
  // What that tip says.
  virtual CString RefusedCharText() const;
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  // The selection, as text positions.
  void Selection(int& start, int& end) const { GetSel(start, end); }
  CString Text() const;
  // The account, price, quantity and upper-case edits select their whole text on focus.
  bool m_selectAllOnFocus = false;
  DECLARE_MESSAGE_MAP()

 private:
  void HideRefusal();
  std::unique_ptr<CToolTipCtrl> m_refusalTip;
};

// Letters, digits and the editing keys; for accounts also Enter and "_".
class CAcctEdit : public COrvEdit {
  DECLARE_DYNAMIC(CAcctEdit)

 public:
  CAcctEdit() { m_selectAllOnFocus = true; }
  void SetNotifyParent(bool notify) { m_notifyParent = notify; }

 protected:
  CString RefusedCharText() const override;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual bool Accepts(UINT ch) const;
  bool m_notifyParent = true;
  DECLARE_MESSAGE_MAP()
};

class CTraderEdit : public CAcctEdit {
  DECLARE_DYNAMIC(CTraderEdit)

 public:
  CTraderEdit() { m_selectAllOnFocus = false; }

 protected:
  bool Accepts(UINT ch) const override;
};

// Lower-case letters become capitals; everything is typed and passed on.
class CUpperEdit : public COrvEdit {
  DECLARE_DYNAMIC(CUpperEdit)

 public:
  CUpperEdit() { m_selectAllOnFocus = true; }

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

// Symbols type in capitals unless Caps Lock is on (then Shift-free letters are small), and
// cannot begin with a small letter, ":" or a blank.
class CSymbolEdit : public COrvEdit {
  DECLARE_DYNAMIC(CSymbolEdit)

 public:
  bool GetNotifyParent() const { return m_notifyParent; }
  void SetNotifyParent(bool notify) { m_notifyParent = notify; }
  // In index mode the first character is a mark that focusing leaves unselected.
  void SetIndex(bool index) { m_index = index; }

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnSetFocus(CWnd* oldWnd);
  void OnLButtonDown(UINT flags, CPoint pt);
  bool m_index = false;
  bool m_notifyParent = true;
  DECLARE_MESSAGE_MAP()
};

// A filter that may end in one "*" wildcard.
class CFilterEdit : public COrvEdit {
  DECLARE_DYNAMIC(CFilterEdit)

 public:
  void SetSymbolMode(bool symbolMode) { m_symbolMode = symbolMode; }

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  bool m_symbolMode = false;
  DECLARE_MESSAGE_MAP()
};

// A decimal number with at most `precision` decimals, stepped by IncrementAmt.
class CDoubleEdit : public COrvEdit {
  DECLARE_DYNAMIC(CDoubleEdit)

 public:
  void SetPrecision(int precision) { m_precision = precision; }
  void SetNegative(bool allowed) { m_negative = allowed; }
  bool GetNegative() const { return m_negative; }
  void SetIncAmt(double step) { m_step = step; }
  void SetValue(double value);
  double GetValue() const;
  void IncrementAmt(int direction);

 protected:
  CString RefusedCharText() const override;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  int m_precision = 99;
  bool m_negative = false;
  double m_step = 0.01;
  DECLARE_MESSAGE_MAP()
};

// A price: digits with the user's decimal sign, a market word or a reference price chosen in
// the combo around it (the edit passes the combo's key letters on instead of typing them), and
// arrow keys that step the price.
class CPriceEdit : public COrvEdit {
  DECLARE_DYNAMIC(CPriceEdit)

 public:
  CPriceEdit();
  void SetPrecision(int precision) { m_precision = precision; }
  int GetPrecision() const { return m_precision; }
  void SetIncAmt(double step) { m_incUpDown = step; }
  void SetIncAmtLR(double step) { m_incLeftRight = step; }
  void SetShiftIncAmt(double step) { m_shiftIncUpDown = step; }
  double GetShiftIncAmt() const { return m_shiftIncUpDown; }
  void SetShiftIncAmtLR(double step) { m_shiftIncLeftRight = step; }
  double GetShiftIncAmtLR() const { return m_shiftIncLeftRight; }
  void SetMinPrice(double price) { m_minPrice = price; }
  double GetMinPrice() const { return m_minPrice; }
  // Kept for the owner; the edit does not use it.
  void SetDecimal(bool decimal) { m_decimal = decimal; }
  bool GetDecimal() const { return m_decimal; }
  void SetAllowEdit(bool allow) { m_allowEdit = allow; }
  bool GetAllowEdit() const { return m_allowEdit; }
  void SetNegative(bool allowed) { m_negative = allowed; }
  bool GetNegative() const { return m_negative; }
  void SetArrows(bool arrows) { m_arrows = arrows; }
  bool GetArrows() const { return m_arrows; }
  // One step up (direction >= 1) or down, by the up/down or the left/right step, or their
  // Shift variants; a reference price steps its offset. The parent hears EN_CHANGE.
  void IncrementPrice(int direction, bool upDown, bool shift, bool takeFocus);

 protected:
  CString RefusedCharText() const override;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  bool SeparatorFits(const CString& text, int start, int end) const;

  int m_precision = 99;
  double m_incUpDown = 0.01;
  double m_incLeftRight = 0;
  double m_shiftIncUpDown = 0;
  double m_shiftIncLeftRight = 0;
  bool m_decimal = false;
  bool m_allowEdit = true;
  bool m_negative = false;
  bool m_arrows = true;
  double m_minPrice = 0.01;
  CString m_decimalSeparator;
  DECLARE_MESSAGE_MAP()
};

// A quantity: digits, and the letters F (500), H (hundreds), K (thousands) and M (1000) that
// fill it in and move on to the next control.
class CQtyEdit : public COrvEdit {
  DECLARE_DYNAMIC(CQtyEdit)

 public:
  CQtyEdit();
  // -1 steps by the amount each call names.
  void SetIncAmt(int step) { m_step = step; }
  void SetCommas(bool commas) { m_commas = commas; }
  bool GetCommas() const { return m_commas; }
  void SetArrows(bool arrows) { m_arrows = arrows; }
  bool GetArrows() const { return m_arrows; }
  void SetMinMax(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
  }
  // The number of a quantity text, its thousands separators ignored.
  int QtyToNum(const CString& text) const;
  void IncrementQty(int direction, int amount, int fallback);
  void GoToNextCtrl() { GoToNextControl(this); }

 protected:
  CString RefusedCharText() const override;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  LRESULT OnReformat(WPARAM selectAll, LPARAM);
  void Regroup();

  int m_step = 100;
  int m_max = 2147483647;
  int m_min = 100;
  bool m_commas = false;
  bool m_arrows = false;
  CString m_thousandsSeparator;
  DECLARE_MESSAGE_MAP()
};
