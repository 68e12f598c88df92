#pragma once
// CLevelOneView: the basic form of the level-1 ticket. Symbol, side, quantity, price (a number
// or a price word with an offset), account and destination; the send button checks the entries
// in a fixed order (the first fault is shown and gets the focus), builds one new order per
// round the opener asked for, or one per destination of a multi-destination list, and hands
// each to the order checks. After the send the form does what "AfterAction" says.

#include "guilib/OrderCombos.h"
#include "guilib/OrvButton.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/trading/ticket/L1Rules.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

class CHotKeyRow;
class CLevelOneFrame;
class COrderMsg;

class CLevelOneView : public CFormView {
  DECLARE_DYNCREATE(CLevelOneView)

 public:
  static constexpr UINT kTemplate = 219;
  static constexpr UINT kSymbolId = 1008;
  static constexpr UINT kClearId = 1206;
  static constexpr UINT kSendId = 1002;
  static constexpr UINT kPricePlaceId = 1259;
  static constexpr UINT kQuantityId = 1607;
  static constexpr UINT kAccountId = 1260;
  static constexpr UINT kDestId = 1262;
  static constexpr UINT kSideId = 1606;
  static constexpr UINT kSpinId = 1620;
  static constexpr UINT kPriceId = 1310;

  CLevelOneView();
  ~CLevelOneView() override;

  void OnInitialUpdate() override;

  // The send button: a multi-destination list is walked, else one SendFormOrder.
  void SubmitFormOrder();
  void SendFormOrder();
  // Alt+R (command 18): the order attributes for the form's next order, which it then sends.
  void ShowOrderAttributes();
  static constexpr UINT kCmdOrderAttributes = 18;
  // The checks of the form in their order; false after showing the first fault.
  bool ValidateForm();
  bool ShowFieldError(UINT textId, CWnd* control);
  void ClearEntry(bool clearPrice);
  void RestoreDefaults();

  CSymbolCombo& SymbolBox() { return m_symbolBox; }
  CBuySellCombo& SideBox() { return m_sideBox; }
  CQtyEdit& QuantityField() { return m_quantityField; }
  CPriceSpinCombo& PriceBox() { return m_priceBox; }
  CAcctCombo& AccountBox() { return m_accountBox; }
  CDestCombo& DestBox() { return m_destBox; }
  COrvButton& SendButton() { return m_sendButton; }
  CString GetPriceText() const;
  void SetPriceText(const CString& text);
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  // The list a destination text names ("[NAME]" or NAME) among the multi-destination lists.
  static const CStringList* FindMultiList(const CString& dest);

  // ---- Hot keys: the row of the frame's current hot key
  // Loads the row's values into the form; nothing is sent.
  void LoadPendingHotKey();
  // Builds and sends the row's orders, one per destination of a multi-destination list.
  void RunPendingHotKey();
  // The row's orders to one destination (`override`, else the row's); false when the hot key
  // ends (a refused question, a faulty order or a closed window).
  bool SendHotKeyOrder(const CHotKeyRow& row, const CString& override);
  CString ResolveHotKeyDestination(const CHotKeyRow& row);

  // The last fault the checks showed (0: none), for the caller that wants to know.
  UINT GetLastFault() const { return m_lastFault; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnSendClicked();
  void OnClearClicked();
  void OnSideChange();
  void OnSideChosen();
  void OnAccountChange();
  void OnDestChange();
  void OnSymbolChosen();
  void OnSymbolKillFocus();
  void OnQuantityStep(NMHDR* header, LRESULT* result);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()
  // Where the attributes dialog last stood (negative: centred).
  CPoint m_attributesPosition{-1, -1};

 private:
  void AfterSend();
  struct SDefaultPrice {
    CString keyword;
    double offset = 0;
    int type = 0;
    CString text;
  };
  // The window's default price of a side, before the opening trade its pre-market form.
  SDefaultPrice DefaultPrice(char side) const;
  l1::SHotKeyQuantitySources QuantitySources(char side, const CString& symbol);
  bool SendOneRound(const CString& root);

  CLevelOneFrame* m_frame = nullptr;
  CSymbolCombo m_symbolBox;
  COrvButton m_clearButton;
  COrvButton m_sendButton;
  COrvEdit m_pricePlace;
  CQtyEdit m_quantityField;
  CAcctCombo m_accountBox;
  CDestCombo m_destBox;
  CBuySellCombo m_sideBox;
  CSpinButtonCtrl m_quantitySpin;
  CPriceSpinCombo m_priceBox;
  int m_quantity = 0;
  CString m_accountText;
  CString m_sideText;
  CString m_destText;
  CString m_symbolText;
  bool m_active = true;
  bool m_stopSends = false;
  UINT m_lastFault = 0;
};
