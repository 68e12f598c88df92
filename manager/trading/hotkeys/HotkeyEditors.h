#pragma once
// The hot-key page's editors: CAddEditHotkeyDlg defines an order key (add mode stays open for
// the next key), CEditSpecialHotkeyDlg changes the key and label of a window key, and
// CEditSpecialHotkeyExDlg does the same for the cancel key and chooses which order it cancels
// first. They write into the row only on OK, after every check has passed.

#include "guilib/OrderCombos.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/core/session/HotKeyTable.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CHotkeysPage;

// What all three share: the hot-key control, which also takes Escape and Space.
class CHotkeyEditorBase : public CDialog {
 public:
  static constexpr int kHotKey = 1377;
  static constexpr int kLabel = 1142;

  // The key of the hot-key control: code and row modifiers (1 Shift, 2 Ctrl, 4 Alt).
  void GetKey(int& keyCode, int& modifiers) const;
  void SetKey(int keyCode, int modifiers);

 protected:
  CHotkeyEditorBase(UINT templateId, CHotKeyRow* row, CHotkeysPage* page, CWnd* parent);
  BOOL PreTranslateMessage(MSG* msg) override;
  // Whether Tab is taken as a key too.
  virtual bool TakesTab() const { return false; }
  // The checks of a changed key and label against the page's rows; false after the warning.
  bool KeyAndLabelAreFree(int keyCode, int modifiers, const CString& label, UINT caption,
                          bool addMode);
  void Warn(UINT text, UINT caption, int focus);

  CHotKeyRow* m_row;
  CHotkeysPage* m_page;
};

class CEditSpecialHotkeyDlg : public CHotkeyEditorBase {
 public:
  static constexpr UINT kTemplate = 133;
  static constexpr int kKeyText = 1383;
  static constexpr int kActionText = 1382;
  static constexpr int kDescription = 1527;
  static constexpr int kNote = 1528;

  CEditSpecialHotkeyDlg(CHotKeyRow* row, CHotkeysPage* page, UINT templateId = kTemplate);
  // The description and note texts of a window action (0 for none).
  static std::pair<UINT, UINT> ActionTexts(int action);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool TakesTab() const override { return true; }
  // Extra checks of a derived editor before the row is written.
  virtual bool ReadExtra() { return true; }
};

class CEditSpecialHotkeyExDlg : public CEditSpecialHotkeyDlg {
 public:
  static constexpr UINT kTemplate = 134;
  static constexpr int kCancelOrder = 1651;

  CEditSpecialHotkeyExDlg(CHotKeyRow* row, CHotkeysPage* page, bool cxlSeqLifo);
  bool m_cxlSeqLifo;

 protected:
  BOOL OnInitDialog() override;
  bool TakesTab() const override { return false; }
  bool ReadExtra() override;
};

class CAddEditHotkeyDlg : public CHotkeyEditorBase {
 public:
  static constexpr UINT kTemplate = 178;
  static constexpr int kAction = 1606;
  static constexpr int kSymbol = 1008;
  static constexpr int kQuantity = 1529;
  static constexpr int kPrice = 1278;
  static constexpr int kSecondPrice = 502;
  static constexpr int kOrderType = 1582;
  static constexpr int kAccount = 1260;
  static constexpr int kDestination = 1262;
  static constexpr int kTif = 1317;
  static constexpr int kCurrency = 1161;
  static constexpr int kUpperCode = 1524;
  static constexpr int kSecondQuantity = 1880;
  static constexpr int kExecStyle = 1418;
  static constexpr int kDecimal = 1449;
  static constexpr int kRepeat = 2164;
  static constexpr int kPricePlace = 1447;
  static constexpr int kSecondPricePlace = 1448;
  static constexpr int kPriceLabel = 1324;
  static constexpr int kTypeLabel = 1327;
  static constexpr int kSecondPriceLabel = 1328;

  // Add mode without a row: OK adds a row to the page and the dialog stays open.
  CAddEditHotkeyDlg(CHotKeyRow* row, CHotkeysPage* page);
  bool IsAddMode() const { return m_row == nullptr; }
  // The quantity of a quantity text for an action (0 for the actions without one).
  static int QuantityOfText(const CString& text, int action);
  // The two prices, spin combos made in the places of their placeholders.
  CPriceSpinCombo& PriceBox() { return m_price; }
  CPriceSpinCombo& SecondPriceBox() { return m_secondPrice; }
  // A control's text (the price boxes' edits for their ids), trimmed; and setting it.
  CString Text(int id) const;
  void SetText(int id, const CString& text);
  // Brings the labels, the order-type set and the enabling up to the fields' values.
  void UpdateControls();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Fill();
  // The price boxes' keywords, and the accounts and destinations (with the routes the station
  // may use), each with the markers.
  void FillPriceBoxes(const CString& current, const CString& byDefault);
  void FillRoutes(const CString& current, const CString& byDefault, DWORD features,
                  DWORD features2);
  // The order types offered for the first price: the peg types while it is PEG, else the stop
  // types the station may send; refilled only when the wanted set is not there.
  void FillOrderTypes();
  void ShowRow(const CHotKeyRow& row);
  CPriceSpinCombo* PriceBoxOf(int id);
  const CPriceSpinCombo* PriceBoxOf(int id) const;

  CBuySellCombo m_action;
  CSymbolCombo m_symbol;
  CQtyCombo m_quantity;
  COrvCombo m_account;
  CDestCombo m_destination;
  CUpperCombo m_upperCode;
  COrvCombo m_secondQuantity;
  COrvCombo m_execStyle;
  CTypeCombo m_type;
  CTifCombo m_tif;
  CCurrencyCombo m_currency;
  CPriceSpinCombo m_price;
  CPriceSpinCombo m_secondPrice;
  CBrush m_actionBrush;
  COLORREF m_actionColour = 0;
};
