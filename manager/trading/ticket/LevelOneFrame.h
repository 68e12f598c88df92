#pragma once
// CLevelOneFrame: the level-1 order ticket's window. It owns what is not a control of the form:
// the symbol, its quote subscription and the quote row the quote bar shows, the account context
// (position, borrow flags), the registrations for the accounts' orders, trades, positions and
// log lines, the lists that fill the form's boxes and the defaults it proposes. The form, the
// view CLevelOneView, builds and sends the order.
//
// Quote updates only mark the quote line; the 250 ms fast tick repaints it, so a burst of quotes
// costs one repaint.

#include <array>
#include <memory>
#include <optional>

#include "manager/core/frame/BaseFrame.h"
#include "manager/quotes/SwRow.h"
#include "manager/trading/ticket/FrameRightDrag.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "manager/trading/ticket/L1Rules.h"
#include "manager/trading/ticket/L1Settings.h"
#include "platform/base/String.h"

class CAlert2Msg;
class CBaseMsg;
class CL1QuoteDlgBar;
class CL1StatusDlgBar;
class CLevelOneView;
class CLevelOneViewEx;
struct CRuntimeClass;
class CQuoteRplyMsg;
class CQuoteMsg;
class CPositionMsg;
class CComboBox;
class CHotKeyRow;
class CDataSocket;
class COleDataObject;
class COrderMsg;
class COrderUpdateItem;
class CCmdUI;
class CControlBar;
class CMenu;
class CSettingsSection;
namespace hotkeys {
struct SSymbolCancel;
}

class CLevelOneFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CLevelOneFrame)

 public:
  static constexpr int kKind = 101;
  static constexpr UINT kTemplate = 376;
  // Posted to switch to the extended layout, and to switch and then run the current hot key.
  static constexpr UINT kMsgSwitchLayout = 0x8207;
  static constexpr UINT kMsgSwitchAndRunHotKey = 0x8208;

  CLevelOneFrame();
  ~CLevelOneFrame() override;

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  // The quote side came back: the symbol's quote is asked for again.
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnFastTimer2() override;
  void OnTimer1s() override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnDestinationsChanged() override;
  // A new station configuration: the lists and boxes its rights shape, and the quote again.
  void OnStationConfig() override;
  // Brought forward by the link group's window stepping, the ticket tells its group its symbol.
  CString GetLinkStepSymbol() const override;
  // A symbol sent to the order-target window: the ticket comes forward and loads it.
  void OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                           const CString& symbol) override;
  void OnAccountsLoaded() override;
  void OnStartupComplete() override;
  void OnAccountsReset() override;
  void OnMailIndicatorChanged() override;
  void ApplySymbolEntry() override;
  bool IsValidSymbolEntry() override;
  bool PreparePriceStep() override { return ReplacePriceKeyword(); }
  void SaveInstance(int number) override;
  void SaveSettings() override;

  // ---- The window's section of the layout file
  // From the file (the own section, and its order defaults unless it is a template section)
  // when `fromFile`; the program-wide order defaults named by `defaults` first.
  void LoadSettings(bool fromFile, COrderDefaults defaults);
  // Into the own section, or with `toTemplate` into "OrderEntry-0" when this is the first
  // window of a saved layout; `defaultsOnly` writes only the packed order defaults.
  void SaveSettings(bool closing, bool toTemplate, bool defaultsOnly);
  void SaveWindowPos();
  bool openEx = false;
  // Where the order attributes dialog last stood ("RqDlgPos"; negative: centred over the
  // ticket). Kept by the window, so both layouts share it.
  CPoint requestDlgPos{-1, -1};

  // ---- The symbol
  // Makes `symbol` (the symbol box's text when empty) the ticket's symbol; nothing when it is
  // already, unless forced.
  void LoadSymbol(const CString& symbol, bool force, bool broadcast);
  // Loads the box's text (or `text`) when it differs from the row's symbol.
  void ApplySymbolIfChanged(const CString& text);
  void RequestQuote(const CString& symbol, bool subscribe);
  // Asks for the level-1 quote of `symbol` (share class split off) for `requester`, with its
  // snapshot and subscription, or ends them. The reply carries `requestId` back.
  static void SendLevelOneRequest(CBaseFrame* requester, const CString& symbol, bool subscribe,
                                  int requestId = 0);
  void RegisterForUpdates(bool on);
  // The symbol again after a refresh (its quote requested anew), else the opener's symbol or the
  // one the window's section kept.
  void RefreshSymbol();
  CString GetDisplaySymbol() const;
  void UpdateTitle(const CString& account);

  // ---- Account context and defaults
  void SetAccountContext(bool chosen, CString symbol, CString account);
  void SelectDefaults();
  CString GetDefaultDest(const CString& symbol) const;
  CString GetDefaultAccount(const CString& symbol, const CString& dest);
  void RequestBorrowInfo();
  // The default quantity and price for `sideText` (the side box's when empty).
  void ApplyDefaults(CString sideText, bool skipQuantity, bool useOpenerQuantity);
  void ApplyDefaultPrice(const CString& sideText);
  // Before a key steps the price: a price word the key cannot step becomes the side's default
  // price (with the price defaults on); true when the price may then be stepped.
  bool ReplacePriceKeyword();
  int GetDefaultQuantity(const CString& sideText, const CString& symbol, bool useOpenerQuantity);
  // The side and quantity the position proposes (after a position change).
  void ApplyPositionRule(bool selectSide);

  // ---- Orders built outside the form
  // The completeness of an order about to be sent (side, quantity, symbol, price, account,
  // destination, time in force in that order); the first fault is shown and false returned.
  bool ValidateOrder(COrderMsg& order);
  UINT GetLastOrderFault() const { return m_lastOrderFault; }

  // ---- Keys, quick order entry and the mouse
  // Quick order entry: every key goes to the quantity and price keys, B and S pick the side.
  void ToggleQuickOeMode();
  bool IsQuickOeMode() const { return m_quickOeMode; }
  // Enter in the symbol box: back to the quantity or price a typed letter came from, else the
  // box's symbol loads.
  void ReturnFromSymbolBox();
  void ClearFocusTarget() { m_focusTarget = nullptr; }
  // The trader's tab order of the form's controls ([VUR-LevelOne] "TabOrder"); the first control
  // with a tab stop takes the focus.
  void ApplyTabOrder();
  CWnd* GetFirstTabStop() const { return m_firstTabStop; }
  // The extended layout offers FUNARI for a Japanese symbol only.
  void AdjustFunariType(const CString& symbol);
  // The symbol box's colours: quick entry, a typed symbol not loaded yet, or plain.
  void PaintSymbolBox();
  COLORREF GetSymbolBoxText() const { return m_symbolBoxText; }
  COLORREF GetSymbolBoxBack() const { return m_symbolBoxBack; }
  HBRUSH GetSymbolBoxBrush() const;
  // A dragged symbol row dropped on the form: its second text, else its symbol, is loaded;
  // false when the drop holds no text.
  bool DropSymbol(COleDataObject* data);
  // The symbol a drop carries (a row's second text before its symbol; may be empty); none when
  // the data holds no readable text.
  static std::optional<CString> DroppedSymbol(COleDataObject* data);
  // The ticket's menus and the window commands at the pointer (a right click on the form).
  void ShowContextMenu(CPoint screen);
  // The window commands a fixed-size ticket offers: never sizing or maximising; moving only a
  // normal window, minimising one that is not, restoring one that is minimised or maximised.
  static void EnableWindowCommands(CMenu& menu, bool minimized, bool maximized) {
    EnableOrderWindowCommands(menu, minimized, maximized);
  }
  bool IsDragging() const { return m_rightDrag.IsDragging(); }
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- Cancels of the symbol's open orders
  // The cancel of a menu command or window key, after its question when the trader asks to
  // confirm. Without a symbol nothing is cancelled (an empty symbol would mean every symbol of
  // the account) and the trader is told so. False when nothing was asked of the cache.
  bool CancelSymbolOrders(const hotkeys::SSymbolCancel& cancel);

  // ---- The form's lists and colours
  void FillAccountCombo();
  void FillDestinationCombo(const CString& symbol);
  void FillPriceCombo();
  // The extended layout's lists: order types and times in force by the station's rights and
  // the configured lists, and the commission names.
  void FillTypeCombo();
  void FillTifCombo();
  void FillCommissionBox();
  // The account's (the account box's when empty) commission name in the extended layout.
  void SelectCommission(CString account);
  // Shows the form of `viewClass` in place of the active one, carrying the form's texts over;
  // false when the new form could not be made (the old one stays).
  bool SwitchLayout(const CRuntimeClass* viewClass);
  void ApplySideColors();
  void ApplyTickSizes(const CString& symbol);
  void ApplyRoundLot(const CString& symbol);

  // ---- What the bars and the form read and set
  CSwRow& GetRow() { return m_row; }
  const l1::SHilite& GetHilite() const { return m_hilite; }
  const l1::SFormat& GetCellFormat() const { return m_format; }
  // The quote line's texts as the next paint shows them: the cells that quotes reached since
  // the last paint are formatted now, once, however many quotes came.
  const l1::CellTexts& GetCellTexts();
  void RefreshCellTexts() { m_dirtyCells = l1::kAllCells; }
  int GetPosition() const { return m_position; }
  bool GetBorrowFlag1() const { return m_borrowFlag1; }
  bool GetBorrowFlag2() const { return m_borrowFlag2; }
  void ClearBorrowFlags() { m_borrowFlag1 = m_borrowFlag2 = false; }
  const CString& GetAccount() const { return m_account; }
  const CString& GetLastMessage() const { return m_lastMessage; }
  bool IsRowDirty() const { return m_rowDirty; }
  CL1QuoteDlgBar* GetQuoteBar() const { return m_quoteBar.get(); }
  // A click on the status icons: the news icon opens the news, the alert icon is cleared, any
  // other acknowledges the symbol's states and opens the market-status window.
  void AcknowledgeStatusClick(int offset);
  CL1StatusDlgBar* GetStatusBar() const { return m_statusBar.get(); }
  CLevelOneView* GetView() const;
  // The active form when it is the extended layout.
  CLevelOneViewEx* GetViewEx() const;
  void SetFormPrice(const CString& price);
  void SetFormQuantity(int quantity);
  void ChooseSide(const CString& sideText);
  COLORREF GetSideTextColor() const { return m_sideText; }
  COLORREF GetSideBackColor() const { return m_sideBack; }
  HBRUSH GetSideBrush() const;

  // The order defaults (the settings dialog and the settings file set them).
  l1::SQuantityRule quantityRule;
  bool priceDef = false;
  bool priceAsNum = false;
  bool updatePrice = false;
  int buyStp = 0;
  int sellStp = 0;
  double buyInc = 0;
  double sellInc = 0;
  CString buyPrice;
  CString sellPrice;
  CString flatPrice;
  CString defListed;
  CString defOtc;
  CString defAcct = "*";
  CString defDest = "*";

  // The opener's values and the form's state the view reads and sets.
  CString openerSymbol;
  CString openerSide;
  CString openerAccount;
  CString openerDest;
  CString openerPrice;
  CString openerTif;
  // An order handed over by another window (the window opens on it in the extended layout), and
  // the record id of an order the ticket changes (the opener's first number).
  std::unique_ptr<COrderMsg> openerOrderMsg;
  int changeOrderNumber = 0;
  bool openerFlag = false;
  const COrderUpdateItem* ChangeOrderRecord() const;
  // The form filled from the order being changed (at its symbol's first quote) or from the
  // handed-over order (at opening).
  void ApplyOrderRecord();
  void ApplyOrderMsg();
  // The handed-over order's source and display size, and the changed order as the new one's
  // parent when symbol and side agree.
  void ApplyOpenerFields(COrderMsg& order) const;
  void ApplyChangeParent(COrderMsg& order) const;
  // Whether the ticket was opened for one order, which closes it after the send.
  bool IsOneOrderTicket() const;
  int openerQuantity = 0;
  int openerCount = 1;
  bool useOpenerTexts = false;
  bool symbolChanged = true;
  bool quantityPending = false;
  bool submitOnQuote = false;
  bool multiSendActive = false;
  // The hot key being carried out, and the row waiting for its symbol's quote (to load or send).
  WORD currentHotKey = 0;
  bool applyHotKeyOnQuote = false;
  bool submitHotKeyOnQuote = false;
  bool firstUpdate = true;
  // The stop type (1 stop, 2 second stop) a default price asked for, chosen in the extended
  // layout when the form switches to it.
  int pendingTypeChoice = 0;
  // Set when a station-list reply has filled the extended layout's station box.
  bool stationListLoaded = false;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  // Hot-key commands of both ranges become their rows; every other command goes on.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHotKey(WORD id, bool send);
  void ExecuteWindowHotKey(const CHotKeyRow& row);
  // The window keys that work on the form (focus, steps, clear, attributes; nothing without
  // a form); false for any other key.
  bool DoFormHotKey(int action, CLevelOneView* view);
  void OnCancelCommand(UINT id);
  void OnToggleQuoteBar();
  void OnUpdateToggleQuoteBar(CCmdUI* cmd);
  void OnResetQuoteColumns();
  void OnChooseQuoteColumns();
  void OnOrderDefaults();
  void OnParentNotify(UINT message, LPARAM lParam);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  // The keys of the quick order-entry and keypad settings; true when one was taken.
  bool TranslateEntryKey(const MSG& msg);
  void StepDestination(bool next);
  void OnToggleStatusBar();
  void OnUpdateToggleStatusBar(CCmdUI* cmd);
  void ToggleBar(CControlBar* bar);
  // The menu bar and the title bar come and go; the window keeps fitting its form.
  void OnToggleMenuBar();
  void OnUpdateToggleMenuBar(CCmdUI* cmd);
  void OnToggleTitleBar();
  void OnUpdateToggleTitleBar(CCmdUI* cmd);
  // Link mode from this ticket: windows activated meanwhile join its link group.
  void OnLinkMode();
  // The menu's exit closes the program through its main window.
  void OnAppExit();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  LRESULT OnSwitchLayoutMsg(WPARAM, LPARAM);
  LRESULT OnSwitchAndRunHotKey(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // A reply without a record to the symbol's own request: the quote server does not know the
  // symbol, which the status line says. False for any other reply.
  bool ShowUnknownSymbol(const CQuoteRplyMsg& reply);
  void ApplyQuoteReply(const CQuoteRplyMsg& reply);
  void ApplyQuoteUpdate(const CQuoteMsg& quote);
  // The tick colours and hilite countdowns of the quote's fields (`trade`: a last sale came).
  void MarkQuoteTicks(const CQuoteMsg& quote, bool trade);
  void UpdatePosition(const CPositionMsg& msg);
  void ShowLine(const CString& text, COLORREF color);
  // A pushed market alert of the symbol: the row's status bits and limit prices.
  void ApplyAlert(const CAlert2Msg& alert);
  // The symbol's accumulated status from the cache, when the quote arrives.
  void ApplyStatusItem();
  void FormatLimitTexts();
  // "SSR" while the symbol's short-sale state restricts short sales.
  void ShowShortSaleState();
  void CopyGlobalDefaults(COrderDefaults defaults);
  void LoadInstanceSettings(const CSettingsSection& section);
  l1::SDefPrices CurrentPrices() const;
  // The side's default price written into the form, the stop type chosen; the stop preset.
  int WriteDefaultPrice(bool buy);
  CString LayoutFile() const;
  CComboBox* AccountBox() const;
  CComboBox* DestBox() const;
  CComboBox* SideBox() const;

  CSwRow m_row;
  std::unique_ptr<CL1QuoteDlgBar> m_quoteBar;
  std::unique_ptr<CL1StatusDlgBar> m_statusBar;
  l1::SHilite m_hilite;
  l1::SFormat m_format;
  l1::CellTexts m_cellTexts;
  std::uint32_t m_dirtyCells = l1::kAllCells;
  int m_position = 0;
  CString m_account;
  CString m_positionSymbol;
  CString m_lastMessage;
  bool m_accountChosen = true;
  UINT m_lastOrderFault = 0;
  bool m_quoteReplied = false;
  bool m_firstReply = true;
  // The request of the symbol's quote: its reply without a record says the quote server does
  // not know the symbol (an earlier symbol's reply carries another number).
  int m_quoteRequestId = 0;
  bool m_rowDirty = false;
  bool m_borrowFlag1 = false;
  bool m_borrowFlag2 = false;
  bool m_firstOfKind = false;
  bool m_showQuote = true;
  bool m_showStatus = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_widthsSaved = false;
  std::array<int, l1::kAllColumns> m_columnOrder{};
  std::array<int, l1::kAllColumns> m_columnWidths{};
  bool m_quickOeMode = false;
  // The control a letter typed into the quantity or price came from.
  CWnd* m_focusTarget = nullptr;
  CWnd* m_firstTabStop = nullptr;
  // The window whose order tickets open where the last one stood, and the window to centre on
  // (wire ids: either may have closed meanwhile).
  int m_placeOwnerId = 0;
  // The window or program that sent the ticket its last symbol (a hot key goes back to it).
  long m_senderId = 0;
  int m_centreOnId = 0;
  void CentreOverOpener();
  // With the opener's wish the pointer goes to the send button once the ticket is ready, and
  // back where it was when the ticket goes.
  bool m_centreCursor = false;
  bool m_cursorCentred = false;
  CPoint m_savedCursor;
  void CentreCursorOnSend();
  CFrameRightDrag m_rightDrag;
  COLORREF m_symbolBoxText = 0;
  COLORREF m_symbolBoxBack = 0;
  std::unique_ptr<class CBrush> m_symbolBrush;
  COLORREF m_sideText = 0;
  COLORREF m_sideBack = 0;
  std::unique_ptr<class CBrush> m_sideBrush;
};
