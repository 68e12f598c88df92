#pragma once
// CLevelOneView: the basic form of the level-1 ticket. Symbol, side, quantity, price (a number
// or a price word with an offset), account and destination; the send button checks the entries
// in a fixed order (the first fault is shown and gets the focus), builds one new order per
// round the opener asked for, or one per destination of a multi-destination list, and hands
// each to the order checks. Once the orders left the form does what "AfterAction" says; one the
// trader declined or the checks refused ends the send and leaves the form as it was typed.

#include <cstdint>
#include <optional>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/OrderCombos.h"
#include "guilib/OrvButton.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/trading/ticket/L1Rules.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

class CCmdUI;
class CHotKeyRow;
class CLevelOneFrame;
class COrderMsg;
class CQuoteInfo;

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
  // The extended layout shows the fields this one leaves to defaults.
  virtual bool IsExtended() const { return false; }

  // The send button: a multi-destination list is walked, else one SendFormOrder.
  void SubmitFormOrder();
  void SendFormOrder();
  // Alt+R (command 18): the order attributes for the form's next order, which it then sends.
  void ShowOrderAttributes();
  static constexpr UINT kCmdOrderAttributes = 18;
  // The checks of the form in their order; false after showing the first fault.
  virtual bool ValidateForm();
  bool ShowFieldError(UINT textId, CWnd* control);
  virtual void ClearEntry(bool clearPrice);
  virtual void RestoreDefaults();
  // An all-or-none destination has its box only in the extended layout.
  bool DestinationNeedsExtended();
  // Hands the form to the extended layout (the command, a destination or a hot key asks).
  void SwitchToExtendedLayout();
  // The form's controls by the numbers the trader's tab order stores them under.
  enum OrderField : std::uint8_t {
    kFieldSide = 0,
    kFieldQuantity = 1,
    kFieldSymbol = 2,
    kFieldPrice = 3,
    kFieldAccount = 4,
    kFieldDestination = 5,
    // The first of the instruction boxes, which stay together in the tab order.
    kFieldInstructions = 6,
    kFieldType = 7,
    kFieldStop = 8,
    kFieldTif = 9,
    kFieldBroker = 10,
    kFieldSend = 11,
    kFieldClear = 12,
    kFieldCommission = 19,
    kFieldStation = 20,
    kFieldCurrency = 24,
  };
  // The control of a tab-order field (none for a field the layout lacks), and the tab stop of
  // the price box with its inner windows.
  virtual CWnd* GetOrderControl(int index);
  void SetPriceTabStop(bool on);
  // The price label words what the price box takes (none for a swipe); the extended layout also
  // enables its type and stop controls.
  virtual void UpdateControlStates();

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
  // The destinations a send of the fields to `dest` walks: the named list's first non-empty
  // entries up to the station's cap, empty ones not counted (perhaps none at all); nothing when
  // `dest` is no list or the station has no such lists.
  static std::optional<std::vector<CString>> MultiListDestinations(const CString& dest);

  // ---- Hot keys: the row of the frame's current hot key
  // Loads the row's values into the form; nothing is sent. The basic layout hands a row it
  // cannot show over to the extended one, which loads it again.
  virtual void LoadPendingHotKey();
  // Builds and sends the row's orders, one per destination of a multi-destination list.
  void RunPendingHotKey();
  // The row's orders to one destination (`override`, else the row's); false when the hot key
  // ends (a refused question, a faulty order or a closed window).
  bool SendHotKeyOrder(const CHotKeyRow& row, const CString& override);
  CString ResolveHotKeyDestination(const CHotKeyRow& row);

  // Symbols dragged from other windows load here.
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  // The symbol box's symbol dragged out to other windows, as the text they take a dragged
  // symbol row in. The form itself does not take its own symbol back.
  DROPEFFECT BeginSymbolDrag();

  // The last fault the checks showed (0: none), for the caller that wants to know.
  UINT GetLastFault() const { return m_lastFault; }

 protected:
  explicit CLevelOneView(UINT templateId);
  // The texts of the extended layout's own boxes, which hot-key rows may name as current.
  struct SExtendedTexts {
    CString tif;
    CString currency;
    CString broker;
    CString stop;
  };
  virtual std::optional<SExtendedTexts> ExtendedTexts() { return std::nullopt; }
  // The checks only the extended layout makes, at their places in the order of the checks: the
  // texts read back, before the price, whether a price of 0 stands (a stop-limit's stop), the
  // text for an empty account, and after the destination.
  virtual void TrimLayoutTexts() {}
  virtual bool CheckBeforePrice() { return true; }
  virtual bool ZeroPriceAllowed() { return false; }
  virtual UINT NoAccountText() const;
  virtual bool CheckAfterDestination() { return true; }
  // The fields of a form order that depend on the layout (time in force, broker, commission and
  // in the extended layout the instructions, station and date), then the price and type.
  virtual void ApplyLayoutFields(COrderMsg& order, const CString& root);
  // The quote record of the symbol the form sends: the shown one while the symbol box names
  // it, else the cache's record of what was typed (none when the station has no quote of it).
  CQuoteInfo* SentSymbolQuote() const;
  // Whether the layout carries an all-or-none box of its own (the extended form).
  virtual bool HasOwnAllOrNone() const { return false; }
  // The tip of a control that has one of its own (the extended layout's instruction boxes).
  virtual UINT ToolTipTextId(UINT /*controlId*/) const { return 0; }
  // A label takes a text only when it reads otherwise (the idle update runs often).
  void SetLabel(UINT labelId, UINT textId);
  // A character typed into the account box: the account context follows the text.
  virtual void OnAccountTyped();
  // Steps of loading a hot-key row that both layouts share: the frame's current row (null when
  // there is none), its destination and account; `destination` gets the box's destination.
  const CHotKeyRow* LoadHotKeyTarget(CString& destination);
  // Shows the quantity a row asks for (a row that keeps the form's quantity leaves it).
  void LoadHotKeyQuantity(const CHotKeyRow& row, char side, const CString& symbol);
  // The text a price field shows for a row's keyword and offset, under the "as number" rule.
  CString HotKeyPriceText(const CString& keyword, double offset) const;
  // The form takes dropped symbols.
  void RegisterDrops() { m_dropTarget.Register(this); }
  // The price box over the placeholder's place, after the quantity in the tab order.
  void CreatePriceBox();
  // An empty price with default prices on: the side's default price (none for a short sale).
  void FillDefaultPrice();
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Tips for the account and destination boxes (their whole text) and the boxes with a text.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT OnIdleUpdate(WPARAM, LPARAM);
  void OnSendClicked();
  void OnClearClicked();
  void OnSideChange();
  void OnSideChosen();
  void OnAccountChange();
  void OnDestChange();
  void OnSymbolChosen();
  void OnSymbolKillFocus();
  void OnSymbolEdited();
  void OnQuantityStep(NMHDR* header, LRESULT* result);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 protected:
  void AfterSend();
  struct SDefaultPrice {
    CString keyword;
    double offset = 0;
    int type = 0;
    CString text;
  };
  // The window's default price of a side, before the opening trade its pre-market form.
  SDefaultPrice DefaultPrice(char side) const;
  // What the hot-key order builder asks of the ticket: its boxes and its frame's defaults.
  class CHotKeySource;
  l1::SHotKeyQuantitySources QuantitySources(char side, const CString& symbol);
  // One order of the form through the checks; false when it did not leave.
  bool SendOneRound(const CString& root);
  void OnSwitchCommand();
  virtual void OnBasicCommand();
  virtual void OnUpdateBasicCommand(CCmdUI* cmd);
  virtual void OnUpdateExtendedCommand(CCmdUI* cmd);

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
  CViewDropTarget m_dropTarget;
  int m_quantity = 0;
  CString m_accountText;
  CString m_sideText;
  CString m_destText;
  CString m_symbolText;
  bool m_active = true;
  bool m_draggingSymbol = false;
  CSymbolBoxDrag m_symbolDrag;
  bool m_stopSends = false;
  UINT m_lastFault = 0;
};
