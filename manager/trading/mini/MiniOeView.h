#pragma once
// CMiniOeView: the mini ticket's form. Six edits hold a whole order (symbol, side, quantity,
// price, account, destination) and four fields show the top of the book. Sending checks the
// fields in a fixed order (the first fault is shown and takes the focus), builds one new order,
// or one per destination of a multi-destination list, and hands it to the order checks.

#include <array>

#include "guilib/OrderEdits.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/trading/mini/MiniRules.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/FormView.h"

class CHotKeyRow;
class COrderMsg;
class CMiniOeFrame;
class CQuoteMsg;
class CQuoteRplyMsg;

class CMiniOeView : public CFormView {
  DECLARE_DYNCREATE(CMiniOeView)

 public:
  static constexpr UINT kTemplate = 281;
  static constexpr UINT kSymbolId = 1093;
  static constexpr UINT kSideId = 1679;
  static constexpr UINT kQuantityId = 1254;
  static constexpr UINT kPriceId = 1258;
  static constexpr UINT kAccountId = 1047;
  static constexpr UINT kDestId = 1008;
  static constexpr UINT kBidSizeId = 1028;
  static constexpr UINT kBidId = 1024;
  static constexpr UINT kAskId = 1025;
  static constexpr UINT kAskSizeId = 1029;
  static constexpr UINT kCmdTransmit = 32859;
  static constexpr UINT kCmdOrderAttributes = 18;
  static constexpr UINT kCmdToolTips = 32856;
  static constexpr UINT kCmdColours = 32785;
  static constexpr UINT kCmdOrderDefaults = 33145;

  CMiniOeView();
  ~CMiniOeView() override;

  void OnInitialUpdate() override;
  // A symbol dragged from another window is loaded (or, with "AutoEnable", switches quick
  // mode on, which loads it).
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  // The fields' tips (shown while "ToolTips" is on).
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Enter reaches the ticket's send keys before the form's own dialog keys.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The send: a multi-destination list is walked, else one order from the fields.
  void Transmit();
  // One order from the fields; false when the checks, the trader or the order checks stopped it.
  bool SendFromFields();
  // The checks in their order; false after showing the first fault.
  bool ValidateFields();
  // Alt+R: the attributes of the next order, which is then sent.
  void OnOrderAttributes();

  // The loaded symbol's first quote; false when the reply names another symbol.
  bool ApplyQuoteReply(const CQuoteRplyMsg& reply);
  void ApplyQuoteUpdate(const CQuoteMsg& quote);
  void ClearQuoteFields();
  // The side takes the buy word, quantity "0", account and destination empty; the price is
  // emptied with `clearPrice`.
  void ClearOrderFields(bool clearPrice);

  CString GetFieldText(UINT id) const;
  void SetFieldText(UINT id, const CString& text);
  CString GetSymbolText() const { return GetFieldText(kSymbolId); }
  CSymbolEdit& SymbolEdit() { return m_symbolEdit; }

  // Colours the side field shows for its word now.
  void UpdateSideColours();
  COLORREF GetSideBack() const { return m_sideBack; }
  // The symbol field's colours: white on black in quick mode, the symbol colours for the loaded
  // symbol, the selection's colours for a typed one not loaded yet.
  void UpdateSymbolColours();
  mini::SColourPair GetSymbolColours() const { return m_activeSymbol; }
  // The field brushes after a colour changed; the form repaints.
  void RecreateBrushes();

  // The section's keys: the program's defaults `copied` first; `fromFile` then the section's
  // own values (a template section gives only colours and options).
  void LoadSettings(bool fromFile, COrderDefaults copied);
  // To the window's own section, or with `toTemplate` to the template, which only the first
  // ticket of a saved layout writes; `defaultsOnly` stops after the order defaults.
  void SaveSettings(bool unsubscribe, bool toTemplate, bool defaultsOnly);
  const mini::STicketSettings& GetSettings() const { return m_settings; }

  // The next order starts afresh: the fields the trader typed in take proposals again.
  void ForgetTyping();

  // Quick order entry: keys make the order; the symbol field shows white on black.
  void ToggleQuickOeMode();
  bool IsQuickOeMode() const { return m_quickOeMode; }

  // ---- What the ticket proposes
  // After a symbol's first quote (and a send that resets the routing): the destination (`dest`
  // or the symbol's default), the account, then the side's or the position's order fields.
  void ResetRouting(bool useSide, bool skipDefaults, CString dest);
  CString DefaultDestination(const CString& symbol) const;
  CString DefaultAccount(const CString& symbol, const CString& dest) const;
  int DefaultQuantity(const CString& sideText, const CString& symbol) const;
  // Side, quantity and (with the price defaults on) price from the position.
  void ApplyPositionDefaults();
  // Quantity (unless kept) and price for a side.
  void ApplySideDefaults(const CString& sideText, bool keepQuantity);
  // The price and quantity fields' steps for the symbol.
  void ApplyStepSizes(const CString& symbol);

  // The colour and order-defaults dialogs; the order defaults are saved at once, the colours
  // with the next save.
  void OnColourSettings();
  void OnOrderDefaults();

  // ---- Hot keys
  // A hot key's command: a window row runs its action; an order row stages the order in the
  // fields (`send` false) or sends it (`send`), after loading the row's symbol when it names
  // another one (its quote reply completes the key, CompletePendingHotKey).
  void OnHotKey(WORD id, bool send);
  // The hot key waiting for the loaded symbol's quote, run now; false when none waited.
  bool CompletePendingHotKey();
  // The row of the last hot key into the fields; the trader sends the order.
  void StageHotKey();
  // The row's orders, to each destination of a multi-destination list the row names.
  void SendHotKeyOrders();
  bool IsHotKeyPending() const { return m_stagePending || m_sendPending; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnSymbolKillFocus();
  void OnSideChanged();
  void OnSymbolChanged();
  // The wheel steps the quantity or the price, whichever has the focus.
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  // The right button moves the window (the frame follows the mouse).
  void OnRButtonDown(UINT flags, CPoint point);
  void OnToggleToolTips();
  void OnUpdateToolTips(CCmdUI* cmd);
  void OnAccountChanged();
  void AfterSend();
  class CHotKeySource;
  bool SendHotKeyOrder(const CHotKeyRow& row, const CString& destination);
  void DoWindowAction(const CHotKeyRow& row);
  // In quick mode every key is the ticket's: B, S, T pick the side, the rest fill the order.
  bool TranslateQuickKey(const MSG& msg);
  // The default price for a side: its price words and offset, and as shown, a text without
  // price words evaluated to its number.
  CString DefaultPriceWords(char side) const;
  CString DefaultPriceFor(char side) const;
  CString NumberOrKeyword(const CString& text) const;
  // The destination's time in force; the day's where it names none.
  char DestinationTif(const CString& dest) const;
  void ShowDefaultQuantity(int quantity);
  // The trader's typing stands: what the ticket proposes fills only the order fields the trader
  // left alone since the symbol loaded or the last order went.
  COrvEdit* OrderField(UINT id);
  bool IsTyped(UINT id);
  void Propose(UINT id, const CString& text);
  // A key of the trader's that fills a field counts as typing there.
  void SetTypedText(UINT id, const CString& text);
  // A focused quantity or price field keeps its new text selected.
  void SelectFocusedField();
  bool HasLoadedSymbol() const;
  // A refused hot-key order (`order`) may go to a level 1 ticket to be corrected instead.
  bool ShowOrderError(UINT textId, CWnd* control, const COrderMsg* order = nullptr);
  void ShowQuoteTexts();
  void ShowQuoteFields(bool bid, bool ask, bool bidSize, bool askSize);
  void ShowQuoteField(UINT id, const CString& text);

  CMiniOeFrame* m_frame = nullptr;
  CSymbolEdit m_symbolEdit;
  COrvEdit m_sideEdit;
  CQtyEdit m_quantityEdit;
  CPriceEdit m_priceEdit;
  CAcctEdit m_accountEdit;
  CUpperEdit m_destEdit;
  CFont m_largeFont;
  CFont m_smallFont;
  CBrush m_sideBrush;
  CBrush m_quotesBrush;
  CBrush m_symbolBrush;
  CBrush m_routingBrush;
  mini::STicketSettings m_settings;
  mini::SColourPair m_activeSymbol;
  CViewDropTarget m_dropTarget;
  bool m_quickOeMode = false;
  COLORREF m_sideBack = 0;
  COLORREF m_sideText = 0;
  // The quote fields' texts as shown: bid size, bid, ask, ask size.
  std::array<CString, 4> m_quoteTexts;
  // A multi-destination send runs: only its last order does the after-send step.
  bool m_multiSendActive = false;
  // The last hot key's command and whether it waits for its symbol's quote to stage or send.
  WORD m_hotKeyId = 0;
  bool m_stagePending = false;
  bool m_sendPending = false;

  DECLARE_MESSAGE_MAP()
};
